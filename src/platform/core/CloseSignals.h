#pragma once
// A close that no player can answer: a signal (SIGTERM from a session ending, SIGHUP passed on
// as SIGTERM, SIGINT from a terminal). SDL turns each into its quit event, the same as the
// window's close box; what it does not say is that nobody is there to press a box's button,
// so the game asks here before it shows one.
//
// Until the window is up, such a signal ends the program at once, by its default action:
// nothing of the player's is at stake yet, and nothing would read the quit (a start held up by
// a display that does not answer would hold the signal up with it).
//
// Once the window is up, the game has kCloseLimitMs from the signal to end, whatever the
// display does, and a watchdog thread sees to it. The game itself closes on the quit, saving
// as the close box does. If it is still running after kCutDisplayMs, it is waiting on a display
// that does not answer (an X server stopped, a compositor hung): the watchdog cuts the
// connection to the display, and the game, finding it lost, saves and ends as it does when a
// display goes away, on its own thread and at whatever point of a step it stood. If it has not
// ended by kGiveUpMs (it waits on something else: a sound server, a file system), the watchdog
// says on standard error that the session ends unsaved and ends the program with status 1 (a
// save that was under way is then cut as a kill would cut it, which the saves are made for).

namespace qb {

inline constexpr int kCloseLimitMs = 3000;
inline constexpr int kCutDisplayMs = 1000;
inline constexpr int kGiveUpMs = 2500;

// From now on, SIGTERM and SIGINT end the program at once, until CloseOnSignals; then each is
// remembered and handed to the handler that was there before (SDL's, installed when SDL
// started, which queues the quit). A signal ignored since the start (nohup) stays ignored.
void NoteCloseSignals();

// The window is up: a close signal is a close from now on, within kCloseLimitMs.
// `displayConnection` is the descriptor of the connection to the display that the watchdog
// cuts, or -1 for none.
void CloseOnSignals(int displayConnection);

// The game has closed: it has saved, or said why it could not, and ends with `status`. What
// is left of its ending is only tidying up: should it wait on the display, the watchdog's cut
// ends it with that status (ClosedWith), or the watchdog itself at kGiveUpMs.
void Closed(int status);
// That status; -1 until the game has closed.
int ClosedWith();

// Whether such a signal has come.
bool CloseSignalled();

// Whether the watchdog has cut the connection to the display, which was there all along.
bool DisplayCutAfterSignal();

}  // namespace qb
