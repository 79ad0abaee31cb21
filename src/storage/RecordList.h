#pragma once
// The play records of a save folder for a player to read: `qb --records`. The records stay
// as the game writes them (code page 932, CR LF): they are read, never touched, and shown
// in the terminal's own encoding.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace qb {

struct RecordFile {
  std::string Name;           // "きろく12.txt"
  std::int64_t Modified = 0;  // nanoseconds since the epoch
  long long Run = 0;
};

// The regular files of the folder that are play records, newest first (the higher run first
// when two are as new).
std::vector<RecordFile> ListRecords(const std::string& folder);

// Writes every record of `folder`, newest first, each under a line with its name and time,
// its text turned from code page 932 into the terminal's encoding (`toTerminal`, from UTF-8)
// with plain line ends; problems go to `err`, naming the file. The exit status: 0, or 1 when
// the folder cannot be read or a record could not be shown.
int WriteRecords(const std::string& folder, std::ostream& out, std::ostream& err,
                 std::string (*toTerminal)(const std::string& utf8));

}  // namespace qb
