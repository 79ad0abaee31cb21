#pragma once
// What the desktop asks of X11 beside SDL: whether a window manager runs, and what happens
// when the connection to the X server breaks. Xlib's own headers stay in the .cpp: their
// macros (None, Bool, Status) clash with ordinary code.
#include <SDL.h>

#include <functional>
#include <string>

#include "platform/core/PadInput.h"

namespace qb {

// Whether a window manager runs on the window's X display. Without one (a bare X server, as
// the tests use) nobody acts on a request for fullscreen, and the window does it itself.
// True for a window that is not on X11: there the platform's own fullscreen is trusted.
bool HasWindowManager(SDL_Window* window);

// How a held key repeats on the window's desktop, for the pads to repeat alike: the X server's
// setting on X11, the usual values elsewhere (SDL does not tell what a Wayland compositor uses).
KeyRepeat DesktopKeyRepeat(SDL_Window* window);

// From now on, when the connection to the X server breaks (the server ends, the session is
// closed), `lost` runs once and the program then ends at once with status 1. Xlib would
// otherwise end the program by itself, from inside whatever call noticed, without a save.
// `lost` must not use the display; a null function only ends the program.
// Asks the X display of DISPLAY to bring forward the window of process `pid` (found by the
// _NET_WM_PID every SDL window carries): through the window manager's activation request
// when one runs, else by raising and focusing it directly. False when there is no X display
// or no such window.
bool BringForwardX11WindowOf(int pid);

void WatchForLostDisplay(std::function<void()> lost);

// The descriptor of the window's connection to its X server; -1 for a window not on X11.
int X11ConnectionOf(SDL_Window* window);

// How long an X server may take to answer the game's connection before the game counts it as
// not answering, and what the player is told then.
inline constexpr int kX11AnswerMs = 3000;
std::string X11DoesNotAnswer();

}  // namespace qb
