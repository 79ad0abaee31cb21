/*
 * Turns each input command into a call of the matching form handler, so live and replayed input
 * take one path. Clicks, keys and the close hand back RunHandler's result; a move always reports
 * true.
 */
#include "shell/Dispatch.h"

#include "shell/RunHandler.h"

namespace qb {

using replay::Command;

Command ClickOf(MouseButton button, int x, int y) {
  const Command::Type kind = button == MouseButton::Left     ? Command::Type::Click
                             : button == MouseButton::Middle ? Command::Type::Middle
                                                             : Command::Type::Right;
  return Command{.Kind = kind, .X = x, .Y = y};
}

bool DeliverInput(TForm1& form, const Command& c) {
  switch (c.Kind) {
    case Command::Type::Click:
      return RunHandler(form, [&] { form.cgMouseDown(MouseButton::Left, c.X, c.Y); });
    case Command::Type::Middle:
      return RunHandler(form, [&] { form.cgMouseDown(MouseButton::Middle, c.X, c.Y); });
    case Command::Type::Right:
      return RunHandler(form, [&] { form.cgMouseDown(MouseButton::Right, c.X, c.Y); });
    case Command::Type::Move: form.cgMouseMove(c.X, c.Y); break;
    case Command::Type::Key: {
      // The key code travels in Y, where InputRouter::KeyDown puts it.
      int key = c.Y;
      return RunHandler(form, [&] { form.FormKeyDown(key); });
    }
    case Command::Type::Close: return RunHandler(form, [&] { form.FormClose(); });
    // These reach the final true as well, so true does not prove that a handler ran.
    case Command::Type::Answer:
    case Command::Type::Frame:
    case Command::Type::Dump:
    case Command::Type::Shot: break;
  }
  return true;
}

void TimerEvent(TForm1& form) {
  RunHandler(form, [&] { form.Timer1Timer(); });
}

void RunFrame(TForm1& form, Clock& clock) {
  // Passed first, since Timer1Timer reads the clock for its once-a-second check; 70 ms becomes
  // 0.07, where integer division would give 0.
  clock.Pass(form.Timer1.Interval / 1000.0);
  TimerEvent(form);
}

}  // namespace qb
