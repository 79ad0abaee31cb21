#pragma once
// qb-replay: runs the real form without a window, a sound device, a clock or a dialog, from a
// script of input events and a file of random draws, so that any run can be reproduced.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Folders.h"
#include "replay/Script.h"
#include "replay/SessionFormat.h"

namespace qb::replay {

struct Options {
  std::string Dir;  // empty: the folders of the installed game
  std::string DrawsFile;
  std::optional<std::string> ScriptFile;
  bool Keep = false;  // --keep: the scratch copy stays
  bool Help = false;  // --help: print HelpText() and do nothing else
};

// What qb-replay --help prints.
std::string HelpText();

// Parses the command line; throws BadInput.
Options ParseCommandLine(int argc, char** argv);

// Runs the commands on a fresh form in those folders. Returns the exit status
// (replay/SessionFormat.h): kRanToTheEnd, kOutOfDrawsStatus when the draws ran out,
// kShotNotWrittenStatus when a shot could not be written (the rest of the script is not run),
// after printing its message to err. A script that ends without a close
// is noted on err: the game was not closed, so nothing was saved at its end. A shot never
// writes in the game's own folders, those played in and `playersFolders` (ShotPlaces).
int Run(const GameFolders& folders, const Draws& draws, const Script& commands, std::ostream& out,
        std::ostream& err, const std::vector<std::string>& playersFolders = {});
// The same in a portable program folder, as --dir DIR gives it.
inline int Run(const std::string& dir, const Draws& draws, const Script& commands,
               std::ostream& out, std::ostream& err,
               const std::vector<std::string>& playersFolders = {}) {
  return Run(PortableFolders(dir), draws, commands, out, err, playersFolders);
}

}  // namespace qb::replay
