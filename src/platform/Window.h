#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/WaveMixer.h"

namespace qb {

class Bitmap;

// The one main window on the desktop: a fixed 512 x 384 client area showing the picture.
// Alt+Enter and F11 toggle fullscreen inside this class; they never reach the game.
class Window {
 public:
  virtual ~Window() = default;
  // Shows the picture; called once per frame.
  virtual void Present(const Bitmap& picture) = 0;
  // Waits up to timeoutMs for the next event of the window. False when none came.
  virtual bool WaitEvent(InputEvent& event, int timeoutMs) = 0;
  // Drops the mouse and key events that queued up while a modal dialog was open.
  virtual void FlushInput() = 0;
};

// Milliseconds of a monotonic clock, for the frame timer.
std::uint64_t MonotonicMilliseconds();

// The desktop platform: the window, the sound device and the dialogs, on SDL.
class Desktop {
 public:
  // Opens the window centred on the screen with the given caption and client size. Throws
  // std::runtime_error when no window can be opened at all.
  Desktop(const std::string& title, int width, int height);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  Window& MainWindow();
  // The sound output; silent when no sound device could be opened.
  WaveMixer& Mixer();
  Dialogs& ModalDialogs();
  // While a dialog is open, idle is called about every 10 ms on the caller's thread, so that
  // the frames go on being drawn, as the form toolkit's modal loop kept its timers running.
  void SetModalIdle(std::function<void()> idle);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb
