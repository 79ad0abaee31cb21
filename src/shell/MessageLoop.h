#pragma once
// The application's message loop: the session played in the desktop's window, its events and
// its frame timer, until the window is closed.
#include "platform/Window.h"
#include "shell/PlayerChoices.h"
#include "shell/Session.h"

namespace qb {

// Starts the session, presents its first picture and runs the loop until the window closes,
// then FormDestroy. The dialogs keep the frame timer going while they are open; a lost display
// closes the session as the window's close does. The keys of the player's choices (the sound)
// go to `choices`, never to the game, and the window's changes are remembered there. The exit
// status: 1 when the save of the close failed, whoever closed, else 0.
int PlayUntilClosed(Desktop& desktop, Session& session, PlayerChoices& choices);

}  // namespace qb
