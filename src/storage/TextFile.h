#pragma once
#include <cstddef>
#include <string>

namespace qb {

// Replaces the file at path with content, or leaves the old file as it was: the content goes
// to a new file beside it, which is then renamed over the old one, so that a failure half-way
// (a full disk, a crash) never leaves a cut-off file. Throws FileError naming the file.
void ReplaceFile(const std::string& path, const std::string& content);

// The content of a file, up to limit bytes (the game's files are tiny; a huge one is not read
// whole). Throws FileError naming the file and what it is when it cannot be read.
std::string ReadWholeFile(const std::string& path, const char* what, std::size_t limit = 1 << 20);

}  // namespace qb
