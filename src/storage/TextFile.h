#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileFaults.h"

namespace qb {

// The game's files are tiny; a file larger than this is not one of them.
inline constexpr std::int64_t kReadLimit = 1 << 20;

// Replaces the file at path with content, or leaves the old file as it was: the content goes
// to a new file beside it, which is then renamed over the old one, so that a failure half-way
// (a full disk, a crash) never leaves a cut-off file. A symbolic link at path is followed: the
// file it points at is replaced and the link stays; a link to nothing gets its file made. The
// new file beside it is always one the save makes itself, under a name no other file has, so
// that nothing standing there is ever written through or removed. A file the user may not
// write, or anything at the name that is not a regular file, is refused and left as it was.
// Throws FileError with `fault`, naming the file.
void ReplaceFile(const std::string& path, const std::string& content, FileFault fault);

// The same in two halves, for a save that puts two files in place together: made, the new
// file is written whole and on the disk beside the file it replaces (or refused, as above);
// Commit renames it over that file. One that goes without its Commit removes its new file.
class Replacement {
 public:
  Replacement(const std::string& path, std::string_view content, FileFault fault);
  ~Replacement();
  Replacement(Replacement&& other) noexcept;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  Replacement& operator=(Replacement&&) = delete;
  // Throws FileError with the fault, naming the file.
  void Commit();

 private:
  std::string target_;   // the name the content goes to, links followed
  std::string named_;    // the name as a message shows it
  std::string written_;  // the new file; empty once renamed or removed
  FileFault fault_;
};

// The name a replacement of path writes to: the links at path followed to the name that is
// not one. Throws FileError with `fault` when they cannot be followed.
std::string ReplacementTarget(const std::string& path, FileFault fault);

// The new files a replacement of `target` cut short before its rename left beside it: regular
// files at the names WriteBeside gives, newest first.
std::vector<std::string> UnfinishedReplacementsOf(const std::string& target);

// Removes what replacements in `folder` left when they were cut short before their rename (a
// kill, a crash, the power gone): the new files beside `name`s for which `isGameName` holds,
// made by the game and still standing as regular files in that folder (a link there is left
// alone, and nothing outside the folder is looked at). Silent when there is nothing to remove
// or it cannot be removed.
void RemoveUnfinishedReplacements(const std::string& folder, bool (*isGameName)(std::string_view));

// Nothing at all stands at path: not a file, not a link (even one to nothing).
bool IsMissing(const std::string& path);

// The whole content of a file. Throws FileError with `fault`, naming the file and what it is,
// when it cannot be read, when it is not a regular file (it is not opened then, so a FIFO
// never blocks), and when it is larger than limit.
std::string ReadWholeFile(const std::string& path, FileFault fault,
                          std::int64_t limit = kReadLimit);

}  // namespace qb
