#pragma once
// What only the page in a browser has, beside the platform every build shares: the folders
// it plays in and the tab that holds the game. Built in src/platform/web/ alone.
#include "platform/Folders.h"

namespace qb {

// The page's folders: the game's data where the page put what it fetched, the player's files
// where it keeps them in the browser's storage, restored there by AnotherTabHoldsTheGame.
GameFolders PageFolders();

// Another tab of this page, in this browser, plays the game: this one must not play against
// the same files. Waits for the page to know; in the tab that plays, the player's files are in
// their folder once it returns, and not before: it comes before anything touches them.
bool AnotherTabHoldsTheGame();

}  // namespace qb
