#pragma once
// A close that no player can answer: a signal (SIGTERM from a session ending, SIGHUP passed on
// as SIGTERM, SIGINT from a terminal). SDL turns each into its quit event, the same as the
// window's close box; what it does not say is that nobody is there to press a box's button,
// so the game asks here before it shows one.

namespace qb {

// From now on, remembers when SIGTERM or SIGINT came, then hands it to the handler that was
// there before (SDL's, installed when SDL started, which queues the quit).
void NoteCloseSignals();

// Whether such a signal has come.
bool CloseSignalled();

}  // namespace qb
