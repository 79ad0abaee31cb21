#pragma once
// The application's message loop: the session played in the desktop's window, its events and
// its frame timer, until the window is closed.
#include "platform/Window.h"
#include "shell/Session.h"

namespace qb {

// Starts the session, presents its first picture and runs the loop until the window closes,
// then FormDestroy. The dialogs keep the frame timer going while they are open; a lost display
// closes the session as the window's close does. The exit status: 1 when a close nobody could
// answer (a signal, a lost display) failed to save, else 0.
int PlayUntilClosed(Desktop& desktop, Session& session);

}  // namespace qb
