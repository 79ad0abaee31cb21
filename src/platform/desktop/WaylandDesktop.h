#pragma once
// What the desktop asks of Wayland beside SDL. libwayland's own headers stay in the .cpp.
#include <SDL.h>

#include <optional>
#include <string>

namespace qb {

// Whether the window is on Wayland and its connection to the compositor has broken (the
// compositor ended or dropped the game). SDL reports that only as its quit event, which is
// otherwise a close like any other.
bool WaylandConnectionBroken(SDL_Window* window);

// The descriptor of the window's connection to its compositor; -1 for a window not on Wayland.
int WaylandConnectionOf(SDL_Window* window);

// Why the Wayland compositor the environment names cannot take the game's window, in the
// terms the player can act on; none when it can. Asked before SDL tries it: without
// XDG_RUNTIME_DIR libwayland only complains on standard error, a compositor that does not
// answer would keep SDL waiting for ever, and one without a seat (no keyboard or pointer at
// all, as a headless compositor may be) makes SDL crash while it opens its video. The
// compositor gets timeoutMs to answer.
std::optional<std::string> WaylandUnusable(int timeoutMs);

}  // namespace qb
