#pragma once
// The two files of a session as they are read: the script, one command a line, and the draws,
// the values the game's random draws gave. Both are read whole before the form runs, so that
// a malformed line or number changes nothing.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "replay/Command.h"

namespace qb::replay {

// Thrown for a script or draws file that cannot be used; the message is the whole line
// qb-replay prints.
struct BadInput {
  std::string Message;
};

// Parses the whole script before anything runs, so that a malformed line changes nothing. A
// last line without its line end that reads as no command is the cut end of a recording: it
// is left out, with a note to `notes` when given. A line ends at CR LF, LF or CR alone. A
// refusal quotes at most the first 40 characters of a word.
std::vector<Command> ParseScript(std::string_view text, std::ostream* notes = nullptr);
std::vector<Command> ParseScript(std::istream& in, std::ostream* notes = nullptr);
// Whether draws that ran out while command `running` of the script was under way ran out as
// they do in a recording cut short in its last step: a kill during the step's last save leaves
// the step's line (written ahead of the files it saves) with only the draws made up to there.
// That is the script's last command, and no close.
bool IsCutInItsLastStep(const std::vector<Command>& commands, std::size_t running);

// Whitespace-separated non-negative decimal integers.
std::vector<std::int64_t> ParseDraws(std::string_view text, const std::string& fileName);
std::vector<std::int64_t> ParseDraws(std::istream& in, const std::string& fileName);

}  // namespace qb::replay
