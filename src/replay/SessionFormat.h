#pragma once
// What a session's two files are, said once for the recorder that writes them, qb-replay that
// plays them and the watch that shows them: their names, the header a recording begins with,
// how large they may be, and the exit status of each way a replay can end.
#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace qb::replay {

// A session is the script of what reached the form and the draws its random draws gave: two
// files of one stem.
inline constexpr std::string_view kScriptSuffix = ".script";
inline constexpr std::string_view kDrawsSuffix = ".draws";

// The draws file beside a script: the same stem, with .draws for .script (added after any
// other name).
std::string DrawsFileOf(std::string_view script);
// A recording's name as it is shown: the file's, without its folder and without .script.
std::string SessionNameOf(std::string_view script);

// The header: a recording's first lines, comments the parser passes over.
//   # qb 1.0.0: the session of 2026-12-18 10:11:12
//   # the session's mark, which its draws file names too: 3f9c0a5e7b21d846
//   # the count of runs at the start (dat/my.dat): 7
// and the draws file's first line, which ties the draws to their script:
//   # the draws of the session 3f9c0a5e7b21d846
// The first line of a recording, with the version of the game that wrote it and the session's
// start (local time).
std::string HeaderFirstLine(std::string_view version, const std::tm& start);
// A new session's mark: a number drawn from the system's randomness, in hexadecimal, so that no
// two sessions share one.
std::string NewSessionMark();
// The script's line and the draws file's line that name the session's mark.
std::string HeaderMarkLine(std::string_view mark);
std::string DrawsMarkLine(std::string_view mark);
// The line that names the count of runs in dat/my.dat at the start, which a replay of the
// recording starts from.
std::string HeaderPlayCountLine(int playCount);
// The header is looked for in the recording's first kHeaderLines lines.
inline constexpr int kHeaderLines = 8;

// What a script's header says, read back.
struct Header {
  std::optional<std::string> Version;  // none for a script that does not begin so (by hand)
  std::optional<std::string> Mark;     // none in a recording of a qb before the marks
  std::optional<int> PlayCount;        // none when the header names none
};
// Throws BadInput ("qb-replay: line N: ...") for a count's line whose number does not read as a
// count: not a whole number, or outside the signed 32-bit range that dat/my.dat holds.
Header ReadHeader(std::string_view scriptText);
// The mark a draws file's first line names; none when it names none.
std::optional<std::string> DrawsMark(std::string_view drawsText);

// Whether the draws are the script's own. Throws BadInput (the message naming both files) when
// they are another session's: both marks there and different, or one of the two without a
// mark. A recording of a qb before the marks (a version line and neither mark) plays, with a
// note to `notes`; a script written by hand (no version line) ties nothing.
void CheckDrawsAreTheScripts(const Header& script, std::optional<std::string> drawsMark,
                             const std::string& scriptName, const std::string& drawsName,
                             std::ostream* notes);

// Far beyond any session a player sits through (an hour is about a megabyte of script), and
// small enough to read whole: a larger file is no script or draws file, and reading it would
// only fill the memory.
inline constexpr std::int64_t kMostSessionFileBytes = std::int64_t{64} << 20;
// The frames of a script all together: at the game's nine frames a second, twelve days and
// nights of a session left open, far beyond any recording; a script asking for more (one frame
// command of two thousand million frames costs half a minute of a core in qb-replay, and three
// months in the watch) is refused before anything plays.
inline constexpr std::int64_t kMostScriptFrames = 10'000'000;

// How a replay ends, as qb-replay's exit status, and the watch's for the same faults.
inline constexpr int kRanToTheEnd = 0;
inline constexpr int kBadInputStatus = 2;  // a script or draws file that cannot be played
inline constexpr int kOutOfDrawsStatus = 3;
inline constexpr int kShotNotWrittenStatus = 4;  // qb-replay's alone: a watch writes no shot

}  // namespace qb::replay
