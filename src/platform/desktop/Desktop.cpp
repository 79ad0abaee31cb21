#include <SDL.h>
#include <langinfo.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Window.h"
#include "platform/desktop/SdlDialogs.h"
#include "platform/desktop/SdlWaveMixer.h"
#include "platform/desktop/SdlWindow.h"

namespace qb {

std::uint64_t MonotonicMilliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

namespace {

bool CodesetIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// SDL's X11 message box draws its text through the locale, and shows Japanese only in a UTF-8
// one: under LC_ALL=C its text is blank. The box reads the locale from the environment again
// (it calls setlocale(LC_ALL, "")), so when the user's locale is not UTF-8 the environment is
// changed to C.UTF-8 for the character type, not only this process's setting. Only LC_CTYPE is
// taken from the environment here: the number formats stay those of C.
void EnsureUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (CodesetIsUtf8()) return;
  const char* all = std::getenv("LC_ALL");
  ::setenv(all && *all ? "LC_ALL" : "LC_CTYPE", "C.UTF-8", 1);
  if (!std::setlocale(LC_CTYPE, "") || !CodesetIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// SDL itself, for the window and its events. Sound is opened on its own, later, so that a
// machine without a sound device still gets its window.
class SdlLibrary {
 public:
  SdlLibrary() {
    // The window surface and no accelerated renderer: for a 512 x 384 picture at nine frames
    // a second it costs about 1 % of a core and 10 MB, where OpenGL costs 6 % and 100 MB.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A small window of a slow game has no reason to switch the desktop's compositor off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The reset prompt takes the focus from a fullscreen game; the game must stay on screen.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Q.B.");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    }
  }
  ~SdlLibrary() { SDL_Quit(); }
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
};

// The window as the game sees it: every frame presented is also the moment to let the sound
// device rest when nothing is playing.
class FrameWindow : public Window {
 public:
  FrameWindow(SdlWindow& window, SdlWaveMixer* sound) : window_(window), sound_(sound) {}
  void Present(const Bitmap& picture) override {
    window_.Present(picture);
    if (sound_) sound_->PauseWhenSilent();
  }
  bool WaitEvent(InputEvent& event, int timeoutMs) override {
    return window_.WaitEvent(event, timeoutMs);
  }
  void FlushInput() override { window_.FlushInput(); }

 private:
  SdlWindow& window_;
  SdlWaveMixer* sound_;
};

}  // namespace

struct Desktop::Impl {
  Impl(const std::string& title, int width, int height)
      : window(title, width, height), dialogs(window) {
    std::unique_ptr<SdlWaveMixer> sound = SdlWaveMixer::Open();
    SdlWaveMixer* device = sound.get();
    if (sound) {
      mixer = std::move(sound);
    } else {
      mixer = std::make_unique<SilentWaveMixer>();
    }
    frames = std::make_unique<FrameWindow>(window, device);
  }

  SdlLibrary library;  // first made, last gone
  SdlWindow window;
  std::unique_ptr<WaveMixer> mixer;
  std::unique_ptr<FrameWindow> frames;
  SdlDialogs dialogs;
};

Desktop::Desktop(const std::string& title, int width, int height) {
  EnsureUtf8Locale();
  impl_ = std::make_unique<Impl>(title, width, height);
}

Desktop::~Desktop() = default;

Window& Desktop::MainWindow() { return *impl_->frames; }
WaveMixer& Desktop::Mixer() { return *impl_->mixer; }
Dialogs& Desktop::ModalDialogs() { return impl_->dialogs; }
void Desktop::SetModalIdle(std::function<void()> idle) { impl_->dialogs.SetIdle(std::move(idle)); }

}  // namespace qb
