#pragma once
// The player's files in the browser's storage, for the rest of the page's platform.
#include <emscripten.h>

#include <optional>

#include "platform/FileFaults.h"

namespace qb {

// While set, every file the game writes goes on to the browser's storage.
void KeepFilesInTheBrowser(bool keep);
// The last failure to keep them there, once: the game's own box says it.
std::optional<FileProblem> StorageFailure();

}  // namespace qb
