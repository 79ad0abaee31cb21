// The platform of the page in a browser, behind the same Desktop the game runs on everywhere:
// the canvas as the window (WebWindow), Web Audio as the sound (WebWaveMixer), the game's own
// boxes drawn over the picture (WindowDialogs).
#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Window.h"
#include "platform/core/WindowDialogs.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebWaveMixer.h"
#include "platform/web/WebWindow.h"

namespace qb {

namespace {

// The window as the game sees it: every frame presented is also the moment to let the sound
// rest when nothing is playing.
// Before it waits for input, it says what could not be kept in the browser's storage, in the
// game's own box, as the desktop says a save that failed.
class FrameWindow : public Window {
 public:
  FrameWindow(WebWindow& window, WebWaveMixer* sound, Dialogs& dialogs)
      : window_(window), sound_(sound), dialogs_(dialogs) {}
  void Present(const Bitmap& picture) override {
    window_.Present(picture);
    if (sound_) sound_->RestWhenSilent();
  }
  bool WaitEvent(InputEvent& event, int timeoutMs) override {
    if (std::optional<FileProblem> failed = StorageFailure()) dialogs_.ShowError(failed->Text());
    return window_.WaitEvent(event, timeoutMs);
  }
  void FlushInput() override { window_.FlushInput(); }
  void WarpPointer(PicturePoint at) override { window_.WarpPointer(at); }

 private:
  WebWindow& window_;
  WebWaveMixer* sound_;
  Dialogs& dialogs_;
};

}  // namespace

struct Desktop::Impl {
  Impl(const std::string& title, int width, int height)
      : window(title, width, height), dialogs(&window) {
    std::unique_ptr<WebWaveMixer> sound = WebWaveMixer::Open();
    WebWaveMixer* device = sound.get();
    if (sound) {
      mixer = std::move(sound);
    } else {
      mixer = std::make_unique<SilentWaveMixer>();
    }
    frames = std::make_unique<FrameWindow>(window, device, dialogs);
    // The page's close is its leaving: a box the close's save would open could never be
    // answered, and would hold the page in its loop; what it says goes to the console alone,
    // as when the desktop's display has gone.
    window.SetLeaving([this] { dialogs.DisplayLost(); });
    KeepFilesInTheBrowser(true);
  }
  ~Impl() { KeepFilesInTheBrowser(false); }

  WebWindow window;
  std::unique_ptr<WaveMixer> mixer;
  std::unique_ptr<FrameWindow> frames;
  WindowDialogs dialogs;
};

// The page's size is the browser's, and fullscreen asks for the player's own gesture every
// time: a page has no window to restore, nor one whose changes are worth remembering.
Desktop::Desktop(const std::string& title, int width, int height, const WindowChoice& /*restore*/)
    : impl_(std::make_unique<Impl>(title, width, height)) {}

Desktop::~Desktop() = default;

Window& Desktop::MainWindow() { return *impl_->frames; }
WaveMixer& Desktop::Mixer() { return *impl_->mixer; }
Dialogs& Desktop::ModalDialogs() { return impl_->dialogs; }
void Desktop::SetModalIdle(std::function<int()> idle) { impl_->dialogs.SetIdle(std::move(idle)); }
// A page never loses its display: leaving it is a close the game hears as one (pagehide).
void Desktop::SetDisplayLost(std::function<bool()> /*lastWords*/) {}
void Desktop::SetWindowIcon(const Bitmap& icon) { impl_->window.SetIcon(icon); }
void Desktop::SetWindowChanged(std::function<void(const WindowChoice&)> /*changed*/) {}

// Leaving the page is a close nobody can answer: a box that is open closes, and what it would
// say goes to the console.
bool Desktop::CloseUnanswerable() const { return impl_->window.Leaving(); }
// A page's end waits on no display: the page goes, whatever the game still draws.
void Desktop::Closed(int /*status*/) {}

// The page's libraries read no environment.
void PrepareDesktopEnvironment() {}

// A tab cannot bring another forward.
bool BringForwardWindowOf(int /*pid*/) { return false; }

void ShowAlone(const std::string& title, const std::string& utf8Text, int pictureWidth,
               int pictureHeight) {
  // The page's canvas, black, with the box over it until the player closes the box.
  Desktop desktop(title, pictureWidth, pictureHeight);
  const Bitmap picture(pictureWidth, pictureHeight);
  desktop.MainWindow().Present(picture);
  constexpr int kIdleMs = 250;  // nothing moves behind this box
  desktop.SetModalIdle([&] {
    desktop.MainWindow().Present(picture);
    return kIdleMs;
  });
  desktop.ModalDialogs().ShowError(utf8Text);
}

// The answered boxes are the watch's, which a page has none of: Desktop::ShowAnsweredBox and
// HideAnsweredBox are not built here.

}  // namespace qb
