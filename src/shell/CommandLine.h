#pragma once
#include <optional>
#include <string>

namespace qb {

// What the player asked for on the command line. The game itself takes no settings: these
// only tell about it, keep this session from being recorded, watch a recorded one, or show
// the play records.
struct CommandLine {
  enum class Action { Play, Help, Version, Watch, Records, Unknown };
  Action What = Action::Play;
  std::string Unknown;  // the option not understood, for Action::Unknown
  bool Record = true;   // false with --no-record
  // For Action::Watch: the recording named after --watch; none for the newest.
  std::optional<std::string> Recording;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help for this copy of the game: `saveFolder` is where it keeps its save file,
// play records and recordings, `settingsFolder` its settings, or each a line that says why it
// cannot tell.
std::string HelpText(const std::string& saveFolder, const std::string& settingsFolder);
// The text of --version.
std::string VersionText();

// The exit status of an unknown option, as command-line programs give it.
constexpr int kUsageStatus = 2;

}  // namespace qb
