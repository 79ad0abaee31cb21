#pragma once
#include <functional>
#include <string>

namespace qb {

class WindowDialogs;

// What the player is told when the connection to the display breaks.
inline constexpr char kDisplayLost[] = "the connection to the display was lost";

// The game ends because its window can show nothing any more (the display has gone, or the
// picture cannot be shown): it says `why` on standard error as "qb: <why>", lets the game save
// as a close would (`lastWords`, when there is one; no box opens from it, its errors go to
// standard error too; false when the save failed) and ends at once: with status 0 when the
// display went away (kDisplayLost, a close like a signal's) and the save went well, else 1. No exit
// handlers and no destructors run: they would wait on a display that may be gone, beside SDL's
// sound thread, which is still running. A second call while the first runs (the save itself failing
// to show something) ends at once.
[[noreturn]] void EndWithoutWindow(const std::string& why, WindowDialogs& dialogs,
                                   const std::function<bool()>& lastWords);

}  // namespace qb
