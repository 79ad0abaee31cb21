#pragma once
// A session's commands as the form's own event handlers: the one way the player's input
// (through the InputRouter), a replayed recording and a watched one reach the form.
#include "platform/InputEvent.h"
#include "platform/headless/FixedClock.h"
#include "replay/Command.h"
#include "shell/TForm1.h"

namespace qb::replay {

// The command of a press of a mouse button.
Command ClickOf(MouseButton button, int x, int y);

// Runs the handler of an input command (a click of any button, a move, a key, the close) as
// the application's message loop would run it; false when it ended in a file error, which it
// has shown. Any other command is the driver's own business: nothing is done with it here.
bool DeliverInput(TForm1& form, const Command& command);
// One event of the frame timer: Timer1Timer, as the message loop runs it.
void TimerEvent(TForm1& form);
// The same with the clock moved on by the timer's interval first, as on a desktop that keeps
// up.
void RunFrame(TForm1& form, FixedClock& clock);

}  // namespace qb::replay
