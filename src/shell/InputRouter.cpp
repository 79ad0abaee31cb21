#include "shell/InputRouter.h"

#include "shell/Dispatch.h"
#include "shell/KeyboardPlay.h"

namespace qb {

bool InputRouter::Deliver(const InputEvent& e) {
  switch (e.Kind) {
    case InputEvent::Type::MouseDown: MouseDown(e.Button, e.X, e.Y); return true;
    case InputEvent::Type::MouseMove: MouseMove(e.X, e.Y); return true;
    case InputEvent::Type::KeyDown: KeyDown(e.Key, e.Repeat); return true;
    case InputEvent::Type::PadDown:
      // The game and the recording see only the key the press stands for.
      if (const int key = PadKey(e.Pad)) KeyDown(key, e.Repeat);
      return true;
    case InputEvent::Type::Close: Close(); return false;
  }
  return true;
}

void InputRouter::TimerEvent() {
  if (recorder_) recorder_->Frame();
  qb::TimerEvent(form_);
}

bool InputRouter::Close() {
  if (closed_) return !closeFailed_;
  closed_ = true;
  // A save that fails is reported; the window closes all the same.
  closeFailed_ = !Step(replay::Command{.Kind = replay::Command::Type::Close});
  return !closeFailed_;
}

bool InputRouter::Step(const replay::Command& step) {
  if (recorder_) recorder_->BeginStep(step);
  const bool ran = DeliverInput(form_, step);
  if (recorder_) recorder_->EndStep();
  return ran;
}

void InputRouter::MouseDown(MouseButton button, int x, int y) {
  pointer_ = {x, y};
  Step(ClickOf(button, x, y));
}

void InputRouter::MouseMove(int x, int y) {
  pointer_ = {x, y};
  DeliverInput(form_, replay::Command{.Kind = replay::Command::Type::Move, .X = x, .Y = y});
  if (recorder_) recorder_->PointerMoved(x, y);
}

void InputRouter::KeyDown(int key, bool repeat) {
  ChoiceRows rows{};
  for (int r = 1; r <= kAnswerRows; ++r)
    rows[static_cast<std::size_t>(r)] = form_.RowHoldsChoice(r);
  if (std::optional<PointerAction> a = KeyboardAction(key, repeat, form_.MouseY, pointer_, rows)) {
    if (a->Moves) {
      MouseMove(a->At.X, a->At.Y);
      // The move is the game's already (and the recording's); the real pointer follows it.
      if (window_) window_->WarpPointer(a->At);
    }
    if (a->Clicks) MouseDown(a->Button, a->At.X, a->At.Y);
    return;
  }
  // Only F1 means anything to the form's key handler; the other keys it ignores are not
  // worth a line of the recording.
  const replay::Command step{.Kind = replay::Command::Type::Key, .Y = key};
  if (key == VK_F1) {
    Step(step);
  } else {
    DeliverInput(form_, step);
  }
}

}  // namespace qb
