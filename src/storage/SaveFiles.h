#pragma once
// The names of the files the game writes, relative to the folder it keeps them in.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// The folder of the save file, and the save file itself in it.
inline constexpr char kSaveFolder[] = "/dat";
inline constexpr char kSaveFile[] = "/dat/my.dat";
// The save file's one line ends so, as text files on the game's first desktop did.
inline constexpr char kCountLineEnd[] = "\r\n";

// The play record of run N is kRecordPrefix + N + kRecordSuffix. The name is UTF-8, the
// file-name encoding of Linux desktops, so that a file manager shows it as きろく12.txt.
inline constexpr char kRecordPrefix[] = "/きろく";
inline constexpr char kRecordSuffix[] = ".txt";

// The relative name of the play record of run `run`.
std::string RecordName(int run);

// What the save file holds for a count: the count in decimal and a line end. The count of a
// file holding exactly that, as a save writes it; none for anything else (a file cut short).
std::string CountText(int count);
std::optional<int> CountOfWholeText(std::string_view content);

// A name the game gives a play record (without the folder): the prefix, a run number
// (negative when the save file said so), the suffix, and nothing else.
bool IsRecordName(std::string_view name);
// The names of the play records in a folder, whatever stands at them.
std::vector<std::string> RecordNames(const std::string& folder);

// The recordings of the last sessions, for qb-replay.
inline constexpr char kReplaysFolder[] = "/replays";

}  // namespace qb
