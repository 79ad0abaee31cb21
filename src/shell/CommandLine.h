#pragma once
#include <string>

namespace qb {

// What the player asked for on the command line. The game itself takes no settings: these
// only tell about it.
struct CommandLine {
  enum class Action { Play, Help, Version, Unknown };
  Action What = Action::Play;
  std::string Unknown;  // the option not understood, for Action::Unknown
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help for this copy of the game: `saveFolder` is where it keeps its save file
// and play records, or a line that says why it cannot tell.
std::string HelpText(const std::string& saveFolder);
// The text of --version.
std::string VersionText();

// The exit status of an unknown option, as command-line programs give it.
constexpr int kUsageStatus = 2;

}  // namespace qb
