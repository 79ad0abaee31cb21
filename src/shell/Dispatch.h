#pragma once
// A session's commands as the form's own event handlers: the one way the player's input
// (through the InputRouter), a replayed recording and a watched one reach the form.
#include "platform/Clock.h"
#include "platform/InputEvent.h"
#include "replay/Command.h"
#include "shell/TForm1.h"

namespace qb {

// The command of a press of a mouse button.
replay::Command ClickOf(MouseButton button, int x, int y);

// Runs the handler of an input command (a click of any button, a move, a key, the close) as
// the application's message loop would run it; false when it ended in a file error, which it
// has shown. Any other command is the driver's own business: nothing is done with it here.
bool DeliverInput(TForm1& form, const replay::Command& command);
// One event of the frame timer: Timer1Timer, as the message loop runs it.
void TimerEvent(TForm1& form);
// The same after the timer's interval has passed on the form's clock, as on a desktop that
// keeps up: a clock that stands still (a replay's) is moved by it.
void RunFrame(TForm1& form, Clock& clock);

}  // namespace qb
