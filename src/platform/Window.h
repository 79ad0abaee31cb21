#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Dialogs.h"
#include "platform/InputEvent.h"
#include "platform/Viewport.h"
#include "platform/WaveMixer.h"

namespace qb {

class Bitmap;

// How the player left the window: fullscreen or not, and its size in a window (not
// maximized), in the desktop's units; 0 when it has none to remember yet.
struct WindowChoice {
  bool Fullscreen = false;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const WindowChoice&, const WindowChoice&) = default;
};

// The one main window on the desktop, showing the picture (Desktop's width and height) at the
// largest whole scale the window has room for, black around it. The player can resize and
// maximize it. Alt+Enter and F11 toggle fullscreen inside this class; they never reach the
// game. A controller's guide button, or its Back and Start held together, closes it as its
// close box does.
class Window {
 public:
  virtual ~Window() = default;
  // Shows the picture; called once per frame.
  virtual void Present(const Bitmap& picture) = 0;
  // Waits up to timeoutMs for the next event of the window. False when none came.
  virtual bool WaitEvent(InputEvent& event, int timeoutMs) = 0;
  // Drops the mouse, key and controller presses that have queued up and not been read.
  virtual void FlushInput() = 0;
  // Puts the desktop's pointer over the middle of a picture pixel, when it is in the window
  // (a pointer elsewhere on the desktop is the player's business); the game hears no move
  // from it, since whoever warps has told the game already.
  virtual void WarpPointer(PicturePoint at) = 0;
};

// Sets what the desktop's libraries read from the environment (and drops what they could not
// use), once; a desktop opened later does it itself if nothing has. Setting the environment
// is not safe while another thread reads it, so a program that starts a thread before its
// window opens calls this first.
void PrepareDesktopEnvironment();

// For a second copy of the game: asks the desktop to bring forward the window of the copy
// that runs as process `pid`. False where the desktop offers no way to (Wayland lets no
// program raise another's window) or that window is not found.
bool BringForwardWindowOf(int pid);

// Shows `utf8Text` as an error box in a small window of its own, which holds nothing else,
// until the player closes it: for a message that has no game window to appear in. The box is
// laid out as it would stand over a picture of pictureWidth x pictureHeight, the game's. The
// text goes to standard error too.
void ShowAlone(const std::string& title, const std::string& utf8Text, int pictureWidth,
               int pictureHeight);

// The desktop platform: the window, the sound device and the dialogs, on SDL.
class Desktop {
 public:
  // Opens the window centred on the screen with the given caption, for a picture of the given
  // size, on an X11 or Wayland desktop: as the player left it last time (`restore`: that size,
  // where the work area still has room for it, and fullscreen again if it was), else at the
  // largest whole scale of the picture that the work area has room for. Throws
  // std::runtime_error, saying why, when there is no desktop or no window can be opened on it.
  Desktop(const std::string& title, int width, int height, const WindowChoice& restore = {});
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  Window& MainWindow();
  // The sound output; silent when no sound device could be opened.
  WaveMixer& Mixer();
  // The dialog boxes, drawn inside the window over the picture.
  Dialogs& ModalDialogs();
  // While a dialog is open, idle is called on the caller's thread whenever it is due, so that
  // the frames go on being drawn, as the form toolkit's modal loop kept its timers running. It
  // returns how many milliseconds may pass before it is due again.
  void SetModalIdle(std::function<int()> idle);
  // Called once if the display goes away while the game runs (the X server ends, the session
  // is closed), just before the program ends: the last moment to save. Nothing can be shown
  // by then; the dialogs write to standard error. It returns false when what it did failed
  // (a save), and the program ends with status 1, else 0.
  void SetDisplayLost(std::function<bool()> lastWords);
  // A close that nobody can answer has come (a signal, or the display has gone): no box
  // opens any more, and what a box would say goes to standard error only.
  bool CloseUnanswerable() const;
  // The game has closed, saved or said why not, and ends with `status`: what is left of its
  // ending may not wait on a display that has stopped answering past the time a close signal
  // gives it.
  void Closed(int status);
  // The icon the desktop shows for the window (its task bar, its switcher); pure black in it
  // is transparent.
  void SetWindowIcon(const Bitmap& icon);
  // Called whenever the player changes the window: toggles fullscreen, or resizes it in a
  // window.
  void SetWindowChanged(std::function<void(const WindowChoice&)> changed);

  // A box that is not the player's to answer, as a recorded session played back shows its
  // own: from now on shown over every picture presented, as it stood when `answer` was given
  // to it (a confirmation's), until HideAnsweredBox. The window's input stays the caller's
  // meanwhile. The text is code page 932, UTF-8 for an error, as the dialogs take them.
  enum class AnsweredBox { Confirm, Message, Error };
  void ShowAnsweredBox(AnsweredBox kind, const std::string& text,
                       DialogResult answer = DialogResult::Closed);
  void HideAnsweredBox();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb
