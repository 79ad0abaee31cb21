#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Cp932.h"
#include "platform/FileFaults.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/core/CloseSignals.h"
#include "platform/core/Deadline.h"
#include "platform/core/LastWords.h"
#include "platform/core/WindowDialogs.h"
#include "platform/desktop/SdlPads.h"
#include "platform/desktop/SdlWaveMixer.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/desktop/WaylandDesktop.h"
#include "platform/desktop/X11Desktop.h"

namespace qb {

namespace {

constexpr char kX11[] = "x11";
constexpr char kWayland[] = "wayland";
// The name the desktop knows the game's window by: the program's, and its menu entry's.
constexpr char kWindowClass[] = "qb";
constexpr char kEmptyFile[] = "/dev/null";
// A D-Bus address of a kind no library connects to, so that none starts a bus of its own.
constexpr char kNoBus[] = "disabled:";

// The video drivers that put a window on the player's desktop. SDL's others open nothing the
// player can see (offscreen, dummy) or take the whole console (KMSDRM).
bool IsDesktopDriver(const char* name) {
  return name && (std::strcmp(name, kX11) == 0 || std::strcmp(name, kWayland) == 0);
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// How long a Wayland compositor may take to say what it offers before the game counts it as
// not answering.
constexpr int kWaylandAnswerMs = 3000;

// The files SDL and Xlib open for the game by the names the environment gives, read as the
// game's own inputs: a name that stands for anything but a regular file (a FIFO would hold the
// start for ever inside the library's own open, a device would never end) is not handed on.
// Xlib reads XAUTHORITY, or ~/.Xauthority without it; SDL the controller mappings.
void CheckLibraryInputs() {
  static bool checked = false;
  if (checked) return;
  checked = true;
  auto unusable = [](const std::string& path) -> std::optional<std::string> {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    return NotRegularReason(st.st_mode);
  };
  const std::string home = Env("HOME");
  const std::string authority = !Env("XAUTHORITY").empty()
                                    ? Env("XAUTHORITY")
                                    : (home.empty() ? std::string() : home + "/.Xauthority");
  if (const auto why = unusable(authority)) {
    std::fprintf(stderr, "qb: %s %s\n",
                 FileProblem{FileFault::ReadXAuthority, *why, authority}.Text().c_str(),
                 Tr("(the X server is asked without it)"));
    // An authority file that holds nothing: Xlib asks the server without a cookie.
    setenv("XAUTHORITY", "/dev/null", 1);
  }
  const std::string mappings = Env("SDL_GAMECONTROLLERCONFIG_FILE");
  if (const auto why = unusable(mappings)) {
    std::fprintf(stderr, "qb: %s %s\n",
                 FileProblem{FileFault::ReadControllerMappings, *why, mappings}.Text().c_str(),
                 Tr("(the controllers go without it)"));
    unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
  }
}

}  // namespace

void PrepareDesktopEnvironment() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  CheckLibraryInputs();
  // The window's class (X11) and application id (Wayland) are what a desktop matches the
  // running window to its menu entry, qb.desktop, and its icon by. SDL reads them from the
  // environment only, not as hints, and otherwise names the window after the executable's
  // file, whatever a copy of it is called. A player's own setting of either still wins.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  // The game reads no typed text: its keys are presses, never characters. Xlib would
  // still read and parse the locale's whole Compose table when SDL opens the window's
  // input method, a good part of the time before the first frame; an empty one does. A
  // player's own setting stands.
  setenv("XCOMPOSEFILE", kEmptyFile, 0);
  // Without a session bus, SDL's D-Bus library would start one for the display (it forks to
  // run dbus-launch, whose daemon outlives the game), while the font is being looked for on a
  // thread of the game's own; the game needs nothing of a bus the session does not have (its
  // screen saver and input methods are the session's, through the bus the session has). A
  // session's own address stands.
  setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 0);
}

namespace {

// Why neither desktop driver opened, in the terms the player can act on; noWayland is what
// was found wrong with the Wayland compositor before SDL tried it.
std::string NoDesktop(const std::optional<std::string>& noWayland) {
  const std::string display = Env("DISPLAY"), wayland = Env("WAYLAND_DISPLAY");
  const std::string x11 = display.empty()
                              ? std::string(Tr("DISPLAY is not set"))
                              : Filled(Tr("no X server answers at DISPLAY=%1"), {display});
  const std::string onWayland =
      noWayland ? *noWayland
      : wayland.empty()
          ? std::string(Tr("WAYLAND_DISPLAY is not set"))
          : Filled(Tr("no Wayland compositor answers at WAYLAND_DISPLAY=%1"), {wayland});
  return Filled(Tr("no X11 or Wayland display (%1; %2)"), {x11, onWayland});
}

// SDL itself, for the window and its events, on a desktop video driver only. Sound is opened
// on its own, later, so that a machine without a sound device still gets its window.
class SdlLibrary {
 public:
  // `opening` keeps the time of each step that could wait on the display for ever.
  explicit SdlLibrary(Deadline& opening) : opening_(opening) {
    PrepareDesktopEnvironment();
    // The window surface and no accelerated renderer: for a 512 x 384 picture at nine frames
    // a second it costs about 1 % of a core and 10 MB, where OpenGL costs 6 % and 100 MB.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A small window of a slow game has no reason to switch the desktop's compositor off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Q.B.");
    // A click that brings the window to the front is also the player's click on the picture,
    // as it always was on the desktop the game was made for; SDL would otherwise drop a click
    // that comes within moments of the window taking the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) Fail(SDL_GetError());
    NoteCloseSignals();  // over SDL's handlers, which the line above installed
    OpenVideo();
    // The window is made next, on the same display, in the same time again.
    TimeTheStartOf(SDL_GetCurrentVideoDriver());
  }
  ~SdlLibrary() {
    // A sound device still closing on its own thread must not have SDL's sound shut down
    // under it; the rest of SDL goes as usual.
    if (SdlWaveMixer::StillClosing()) {
      SDL_QuitSubSystem(SDL_INIT_EVERYTHING & ~SDL_INIT_AUDIO);
    } else {
      SDL_Quit();
    }
  }

  // What the first frame need not wait for: the controllers and the sound device.
  static void StartTheRest(SdlWaveMixer& sound) {
    // Without SDL's controller layer the game is still played with the mouse and the keys.
    if (!SdlPads::Start()) {
      std::fprintf(stderr, "qb: game controllers are not available: %s\n", SDL_GetError());
    }
    sound.Start();
  }
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;

  bool OnX11() const { return std::strcmp(SDL_GetCurrentVideoDriver(), kX11) == 0; }

 private:
  [[noreturn]] static void Fail(const std::string& reason) {
    SDL_Quit();
    throw std::runtime_error(std::string(Tr("cannot open the window")) + ": " + reason);
  }

  // Xlib's connection waits for ever on an X server that does not answer, and SDL makes it
  // in its own start: the start is given the time a compositor is given.
  void TimeTheStartOf(const char* driver) {
    if (std::strcmp(driver, kX11) == 0) {
      opening_.Restart(kX11AnswerMs, X11DoesNotAnswer());
    } else {
      opening_.Restart(kWaylandAnswerMs, std::string(Tr("cannot open the window")) + ": " +
                                             Filled(Tr("the Wayland compositor at "
                                                       "WAYLAND_DISPLAY=%1 does not answer"),
                                                    {Env("WAYLAND_DISPLAY")}));
    }
  }

  // The desktop drivers in SDL's own order, the first that opens; or the one the player
  // named in SDL_VIDEODRIVER, provided it is one of them.
  void OpenVideo() {
    const std::string named = Env("SDL_VIDEODRIVER");
    if (!named.empty()) {
      if (named == kWayland) {
        if (const auto why = WaylandUnusable(kWaylandAnswerMs)) {
          Fail(Filled(Tr("SDL_VIDEODRIVER=%1, but %2"), {named, *why}));
        }
      }
      TimeTheStartOf(named == kWayland ? kWayland : kX11);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail(SDL_GetError());
      if (!IsDesktopDriver(SDL_GetCurrentVideoDriver())) {
        Fail(Filled(Tr("SDL_VIDEODRIVER=%1 shows no window on the desktop"), {named}));
      }
      return;
    }
    std::optional<std::string> noWayland;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      const char* driver = SDL_GetVideoDriver(i);
      if (!IsDesktopDriver(driver)) continue;
      if (std::strcmp(driver, kWayland) == 0 && (noWayland = WaylandUnusable(kWaylandAnswerMs))) {
        continue;
      }
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
      TimeTheStartOf(driver);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
    }
    Fail(NoDesktop(noWayland));
  }

  Deadline& opening_;
};

// The window as the game sees it: the first frame presented is the moment to start what the
// picture need not wait for, and every frame the moment to let the sound device rest when
// nothing is playing.
class FrameWindow : public Window {
 public:
  FrameWindow(SdlWindow& window, SdlWaveMixer& sound) : window_(window), sound_(sound) {}
  void Present(const Bitmap& picture) override {
    window_.Present(picture);
    if (!shown_) {
      shown_ = true;
      SdlLibrary::StartTheRest(sound_);
    }
    sound_.Rest();
  }
  bool WaitEvent(InputEvent& event, int timeoutMs) override {
    return window_.WaitEvent(event, timeoutMs);
  }
  void FlushInput() override { window_.FlushInput(); }
  void WarpPointer(PicturePoint at) override { window_.WarpPointer(at); }

 private:
  SdlWindow& window_;
  SdlWaveMixer& sound_;
  bool shown_ = false;
};

}  // namespace

struct Desktop::Impl {
  Impl(const std::string& title, int width, int height, const WindowChoice& restore)
      : opening(std::in_place),
        library(*opening),
        window(title, width, height, restore),
        frames(window, mixer),
        dialogs(&window) {}

  // Until the window is up: a start that waits on a display that does not answer ends; each
  // step that could wait gives it its time (the compositor's probe has a time of its own).
  std::optional<Deadline> opening;
  SdlLibrary library;  // first made, last gone
  SdlWindow window;
  SdlWaveMixer mixer;  // silent until the first frame has been shown
  FrameWindow frames;
  WindowDialogs dialogs;
  std::function<bool()> lastWords;
  // The answered box on show, and its pixels, which the window reads while it shows them.
  std::optional<DialogBox> answered;
  Bitmap answeredPixels;
};

Desktop::Desktop(const std::string& title, int width, int height, const WindowChoice& restore)
    : impl_(std::make_unique<Impl>(title, width, height, restore)) {
  Impl* impl = impl_.get();
  // A window that can show nothing any more (on Wayland also a lost connection) ends the game
  // as a lost X display does.
  impl->window.SetGone(
      [impl](const std::string& why) { EndWithoutWindow(why, impl->dialogs, impl->lastWords); });
  if (impl->library.OnX11()) {
    WatchForLostDisplay([impl] { EndWithoutWindow(kDisplayLost, impl->dialogs, impl->lastWords); });
  }
  impl->opening.reset();
  // The window is up: a close signal is a close from now on, within its time, whatever the
  // display does.
  SDL_Window* sdl = impl->window.Handle();
  CloseOnSignals(impl->library.OnX11() ? X11ConnectionOf(sdl) : WaylandConnectionOf(sdl));
}

void Desktop::Closed(int status) { qb::Closed(status); }

Desktop::~Desktop() {
  if (impl_->library.OnX11()) WatchForLostDisplay(nullptr);
}

Window& Desktop::MainWindow() { return impl_->frames; }
WaveMixer& Desktop::Mixer() { return impl_->mixer; }
Dialogs& Desktop::ModalDialogs() { return impl_->dialogs; }
void Desktop::SetModalIdle(std::function<int()> idle) { impl_->dialogs.SetIdle(std::move(idle)); }
void Desktop::SetDisplayLost(std::function<bool()> lastWords) {
  impl_->lastWords = std::move(lastWords);
}
void Desktop::SetWindowIcon(const Bitmap& icon) { impl_->window.SetIcon(icon); }
void Desktop::SetWindowChanged(std::function<void(const WindowChoice&)> changed) {
  impl_->window.SetChanged(std::move(changed));
}
bool BringForwardWindowOf(int pid) {
  CheckLibraryInputs();
  // SDL takes an X display first when there is one, so the running copy's window is there.
  return !Env("DISPLAY").empty() && BringForwardX11WindowOf(pid);
}

void ShowAlone(const std::string& title, const std::string& utf8Text, int pictureWidth,
               int pictureHeight) {
  const std::u32string text = CodePointsFromUtf8(utf8Text);
  // A picture just large enough for the box as it would stand in the game's window.
  const PixelRect frame = DialogBox(BoxKind::Error, text, pictureWidth, pictureHeight).Frame();
  const int margin = DialogBox::kPictureMargin;
  // At its own size: a message, not a picture to enlarge.
  const int w = frame.W + 2 * margin, h = frame.H + 2 * margin;
  Desktop desktop(title, w, h, WindowChoice{false, w, h});
  const Bitmap picture(w, h);
  desktop.MainWindow().Present(picture);
  constexpr int kIdleMs = 250;  // nothing moves behind this box
  desktop.SetModalIdle([&] {
    desktop.MainWindow().Present(picture);
    return kIdleMs;
  });
  desktop.ModalDialogs().ShowError(utf8Text);
}

bool Desktop::CloseUnanswerable() const { return CloseSignalled() || impl_->dialogs.DisplayGone(); }

void Desktop::ShowAnsweredBox(AnsweredBox kind, const std::string& text, DialogResult answer) {
  HideAnsweredBox();
  SdlWindow& window = impl_->window;
  const BoxKind box = kind == AnsweredBox::Confirm   ? BoxKind::Confirm
                      : kind == AnsweredBox::Message ? BoxKind::Message
                                                     : BoxKind::Error;
  const std::u32string codePoints =
      kind == AnsweredBox::Error ? CodePointsFromUtf8(text) : CodePointsFromSjis(text);
  DialogBox& shown =
      impl_->answered.emplace(box, codePoints, window.PictureWidth(), window.PictureHeight());
  // The pointer on what was pressed: the answer's button, or the close box.
  constexpr int kNo = 1;
  PixelRect on = shown.CloseBox();
  if (answer == DialogResult::Yes || kind != AnsweredBox::Confirm) on = shown.Button(0);
  if (answer == DialogResult::No && kind == AnsweredBox::Confirm) {
    BoxInput right;
    right.Kind = BoxInput::Type::Key;
    right.Key = BoxKey::Right;
    shown.Handle(right);
    on = shown.Button(kNo);
  }
  BoxInput hover;
  hover.Kind = BoxInput::Type::Move;
  hover.X = on.X + on.W / 2;
  hover.Y = on.Y + on.H / 2;
  shown.Handle(hover);
  shown.Render(impl_->answeredPixels);
  window.ShowBox(&impl_->answeredPixels, shown.Frame(),
                 [&shown](Bitmap& crisp, int scale) { shown.Render(crisp, scale); });
}

void Desktop::HideAnsweredBox() {
  if (!impl_->answered) return;
  impl_->window.ShowBox(nullptr, {}, {});
  impl_->answered.reset();
}

}  // namespace qb
