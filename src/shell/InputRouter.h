#pragma once
// The window's events as the form's event handlers, the keys of keyboard play as the mouse
// events they stand for, and every one that reaches the form told to the recorder, when the
// session is recorded.
#include "platform/InputEvent.h"
#include "platform/Viewport.h"
#include "platform/Window.h"
#include "replay/Command.h"
#include "replay/Recorder.h"
#include "shell/TForm1.h"

namespace qb {

class InputRouter {
 public:
  // recorder may be null: the session is not recorded. When it is, the recording is written
  // ahead of every file the form writes. window, when there is one, has its pointer moved
  // with the keys that move the bar, so that the bar, the pointer and the next click agree.
  InputRouter(TForm1& form, replay::Recorder* recorder, Window* window = nullptr)
      : form_(form), recorder_(recorder), window_(window) {
    if (recorder_) form_.BeforeFileWrite = [this] { recorder_->WriteAhead(); };
  }
  ~InputRouter() { form_.BeforeFileWrite = nullptr; }
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  // Hands one event of the window to the form; false for the close, after FormClose.
  bool Deliver(const InputEvent& event);
  // One event of the frame timer: Timer1Timer.
  void TimerEvent();
  // The window closes: FormClose, once, whether it was asked to or the display went away.
  // False when its save failed (that time and every time after).
  bool Close();

 private:
  void MouseDown(MouseButton button, int x, int y);
  void MouseMove(int x, int y);
  void KeyDown(int key, bool repeat);
  // A click, a key or the close, told to the recorder around its handler; false when the
  // handler ended in a file error.
  bool Step(const replay::Command& step);

  TForm1& form_;
  replay::Recorder* recorder_;
  Window* window_;
  // Where the pointer was last on the picture, by the mouse or by a key.
  PicturePoint pointer_;
  bool closed_ = false;
  bool closeFailed_ = false;
};

}  // namespace qb
