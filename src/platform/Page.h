#pragma once
// What only the page in a browser has, beside the platform every build shares: the folders
// it plays in and the tab that holds the game. Built in src/platform/web/ alone.
#include "platform/Folders.h"

namespace qb {

// The page's folders: the game's data where the page put what it fetched, the player's files
// where it keeps them in the browser's storage, restored there before the game starts.
GameFolders PageFolders();

// Another tab of this page, in this browser, plays the game: this one must not play against
// the same files.
bool AnotherTabHoldsTheGame();

}  // namespace qb
