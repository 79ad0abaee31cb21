#pragma once
// A session's commands as the form's own event handlers: the one way a replayed or a watched
// recording reaches the form, as live input reaches it through the InputRouter.
#include "platform/Dialogs.h"
#include "platform/headless/FixedClock.h"
#include "replay/Replay.h"
#include "shell/TForm1.h"

namespace qb::replay {

// Runs the handler of an input command (a click of any button, a move, a key, the close) as
// the application's message loop would run it; false, doing nothing, for any other command,
// which is the driver's own business.
bool DeliverInput(TForm1& form, const Command& command);
// One event of the frame timer: the clock moves on by the timer's interval, as on a desktop
// that keeps up, then Timer1Timer.
void RunFrame(TForm1& form, FixedClock& clock);
// The reply an answer command queues for the next confirmation dialog.
DialogResult ReplyOf(const Command& answer);

}  // namespace qb::replay
