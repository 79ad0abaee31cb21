/*
 * Turns click, move, key and close commands into direct calls on the form, runs timer frames
 * against a fixed clock, and maps answer text to dialog results.
 */
#include "replay/Dispatch.h"

#include "shell/Application.h"

namespace qb::replay {

bool DeliverInput(TForm1& form, const Command& c) {
  auto handle = [&form](auto&& f) { RunHandler(form, f); };
  switch (c.Kind) {
    case Command::Type::Click:
      handle([&] { form.cgMouseDown(MouseButton::Left, c.X, c.Y); });
      return true;
    case Command::Type::Middle:
      handle([&] { form.cgMouseDown(MouseButton::Middle, c.X, c.Y); });
      return true;
    case Command::Type::Right:
      handle([&] { form.cgMouseDown(MouseButton::Right, c.X, c.Y); });
      return true;
    case Command::Type::Move: form.cgMouseMove(c.X, c.Y); return true;
    case Command::Type::Key: {
      // A key command carries its code in Y; X plays no part.
      int key = c.Y;
      handle([&] { form.FormKeyDown(key); });
      return true;
    }
    case Command::Type::Close: handle([&] { form.FormClose(); }); return true;
    case Command::Type::Answer:
    case Command::Type::Frame:
    case Command::Type::Dump:
    case Command::Type::Shot: break;
  }
  return false;
}

void RunFrame(TForm1& form, FixedClock& clock) {
  // Interval is in milliseconds: 50 advances the clock 0.05 s, where dividing by an integer 1000
  // could give 0.
  clock.AddSeconds(form.Timer1.Interval / 1000.0);
  RunHandler(form, [&] { form.Timer1Timer(); });
}

DialogResult ReplyOf(const Command& answer) {
  // Any text but "yes" or "no", even an empty one, counts as Closed.
  return answer.Text == "yes"  ? DialogResult::Yes
         : answer.Text == "no" ? DialogResult::No
                               : DialogResult::Closed;
}

}  // namespace qb::replay
