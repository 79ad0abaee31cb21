#pragma once
// What a session's two files are, said once for the recorder that writes them, qb-replay that
// plays them and the watch that shows them: their names, the header a recording begins with,
// how large they may be, and the exit status of each way a replay can end.
#include <cstdint>
#include <ctime>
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
//   # the count of runs at the start (dat/my.dat): 7
// The first line of a recording, with the version of the game that wrote it and the session's
// start (local time).
std::string HeaderFirstLine(std::string_view version, const std::tm& start);
// The line that names the count of runs in dat/my.dat at the start, which a replay of the
// recording starts from.
std::string HeaderPlayCountLine(int playCount);
// What they say, read back: the version, none for a script that does not begin so (a script
// written by hand); the count, none when the header names none.
std::optional<std::string> RecordedVersion(std::string_view scriptText);
std::optional<int> RecordedPlayCount(std::string_view scriptText);

// Far beyond any session a player sits through (an hour is about a megabyte of script), and
// small enough to read whole: a larger file is no script or draws file, and reading it would
// only fill the memory.
inline constexpr std::int64_t kMostSessionFileBytes = std::int64_t{64} << 20;

// How a replay ends, as qb-replay's exit status, and the watch's for the same faults.
inline constexpr int kRanToTheEnd = 0;
inline constexpr int kBadInputStatus = 2;  // a script or draws file that cannot be played
inline constexpr int kOutOfDrawsStatus = 3;
inline constexpr int kShotNotWrittenStatus = 4;  // qb-replay's alone: a watch writes no shot

}  // namespace qb::replay
