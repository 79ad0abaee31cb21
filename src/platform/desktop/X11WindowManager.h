#pragma once
#include <SDL.h>

namespace qb {

// Whether a window manager runs on the window's X display. Without one (a bare X server, as
// the tests use) nobody acts on a request for fullscreen, and the window does it itself.
// True for a window that is not on X11: there the platform's own fullscreen is trusted.
bool HasWindowManager(SDL_Window* window);

}  // namespace qb
