#pragma once
#include <cstdint>
#include <string>

namespace qb {

// What a replacement writes to before it renames: the new content goes to the name of the
// file with this added, beside it.
inline constexpr char kReplacementSuffix[] = ".new";

// The game's files are tiny; a file larger than this is not one of them.
inline constexpr std::int64_t kReadLimit = 1 << 20;

// Replaces the file at path with content, or leaves the old file as it was: the content goes
// to a new file beside it, which is then renamed over the old one, so that a failure half-way
// (a full disk, a crash) never leaves a cut-off file. A symbolic link at path is followed: the
// file it points at is replaced and the link stays; a link to nothing gets its file made. A
// file the user may not write, or anything at the name that is not a regular file, is refused
// and left as it was. Throws FileError naming the file.
void ReplaceFile(const std::string& path, const std::string& content);

// Removes what a replacement of path left when it was cut short before its rename (a kill, a
// crash, the power gone): the new file beside the old one, which still stands as the last
// whole save. Silent when there is nothing to remove or it cannot be removed.
void RemoveUnfinishedReplacement(const std::string& path);

// Nothing at all stands at path: not a file, not a link (even one to nothing).
bool IsMissing(const std::string& path);

// The whole content of a file. Throws FileError naming the file and what it is when it cannot
// be read, when it is not a regular file (it is not opened then, so a FIFO never blocks), and
// when it is larger than limit.
std::string ReadWholeFile(const std::string& path, const char* what,
                          std::int64_t limit = kReadLimit);

}  // namespace qb
