#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qb {

// A file of the game opened for reading, closed when this goes: the one reader of every file
// the game and qb-replay read. Only a regular file (or a link to one) is opened: a FIFO, a
// device or a folder standing at one of the game's names would make the reading wait for ever
// or read something that never ends, so it is refused at once, the way a file that is not
// there is.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& path);
  // Standard input, as qb-replay reads a script from a pipe: anything that can be read, up to
  // the limit; never closed here.
  struct StandardInputTag {};
  explicit ReadOnlyFile(StandardInputTag);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Why the file is not open, or why the last read failed: the system's reason, or what
  // stands at the name instead of a regular file.
  const std::string& Why() const { return why_; }
  // The errno of that failure; 0 when it was what stands at the name.
  int Error() const { return error_; }
  int Descriptor() const { return fd_; }
  // The file's size when it was opened.
  std::int64_t Size() const { return size_; }

  // Everything from the start to the end of the file, but never more than limit + 1 bytes,
  // so that a caller can tell a file beyond its limit even when it grew after it was opened.
  // Nothing, with Why() set, when reading fails.
  std::optional<std::string> ReadAll(std::int64_t limit);

  // Up to `count` bytes from `offset` on, fewer only at the file's end; nothing, with Why()
  // set, when reading fails. It leaves the file's position alone.
  std::optional<std::size_t> ReadAt(std::int64_t offset, std::uint8_t* to, std::size_t count);

  // Hands the descriptor over to a new owner; this no longer closes it.
  int Release();

 private:
  void Fail(int error);
  int fd_ = -1;
  bool owned_ = true;
  std::int64_t size_ = 0;
  std::string why_;
  int error_ = 0;
};

}  // namespace qb
