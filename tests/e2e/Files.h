#pragma once
// Files the tests write for the game and read of what it left behind.
#include <map>
#include <string>
#include <vector>

#include "e2e/Basics.h"
#include "e2e/Game.h"
#include "testkit/Slurp.h"

namespace qb::e2e {

// A file's bytes as they stand; "" when it cannot be opened.
using test::Slurp;
void WriteFile(const fs::path& file, const std::string& content);
// A new empty folder under the system's temporary folder, named `prefix`-XXXXXX; throws when
// none can be made.
fs::path MakeTempFolder(const std::string& prefix);
// The files of `dir` whose names end in `extension` (".script"), in no set order.
std::vector<fs::path> FilesEndingIn(const fs::path& dir, const std::string& extension);

// The count of runs in the game's save file, without its line end.
std::string SavedCount(const Game& game);
// The run in progress is in the save: the count of runs is `count`, and the record of run
// `count` is there.
void ExpectRunSaved(const Game& game, int count);
// The save file and every play record of a program folder, by name.
std::map<std::string, std::string> SavedFiles(const fs::path& dir);

}  // namespace qb::e2e
