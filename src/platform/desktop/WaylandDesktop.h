#pragma once
// What the desktop asks of Wayland beside SDL. libwayland's own headers stay in the .cpp.
#include <SDL.h>

namespace qb {

// Whether the window is on Wayland and its connection to the compositor has broken (the
// compositor ended or dropped the game). SDL reports that only as its quit event, which is
// otherwise a close like any other.
bool WaylandConnectionBroken(SDL_Window* window);

}  // namespace qb
