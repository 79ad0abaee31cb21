#pragma once
// The one writer of every file the game and qb-replay write: the saves, the recordings, the
// pictures of `shot`, the scratch folder's copies.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/FileFaults.h"

namespace qb {

class OutputFile {
 public:
  OutputFile() = default;
  // A new regular file at path, never anything that stands there already, and never through
  // a link at that name; the opening never waits. Not open, with Error() set, when it cannot
  // be made (EEXIST when the name is taken).
  static OutputFile CreateNew(const std::string& path, unsigned mode);
  // The same beside `target`: `target` + ".new", or when that name is taken by something
  // the game did not make, ".new.2", ".new.3" ... so that nothing standing there is ever
  // opened or removed. Path() says which.
  static OutputFile CreateBeside(const std::string& target, unsigned mode);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  // The errno of the last failure.
  int Error() const { return error_; }

  // Writes all of bytes, however many calls the system needs; false when it cannot.
  bool Write(std::string_view bytes);
  bool Truncate(std::int64_t size);
  bool SetMode(unsigned mode);
  // Everything on the disk, then the descriptor closed; false when either fails.
  bool SyncAndClose();

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string path_;
};

// What a replacement writes first: the new file beside the old one has this name added.
inline constexpr char kNewFileSuffix[] = ".new";
// The names CreateBeside tries after the first one.
inline constexpr int kMostNewFileNames = 99;

// Replaces the regular file (or nothing) at `target` with content, or leaves it as it was:
// the content goes to a new file beside it (WriteBeside), which is then renamed over the
// target (RenameOver), so that a failure half-way (a full disk, a kill) never leaves a cut
// file. Returns 0, or the errno.
int ReplaceThroughNewFile(const std::string& target, std::string_view content, unsigned mode,
                          bool exactMode);
// The same for a file that must be new: the rename never replaces anything that stands at
// `target` (EEXIST then), and the new file beside it goes.
int CreateThroughNewFile(const std::string& target, std::string_view content, unsigned mode);
// Its two halves, for a caller that puts several files in place together. WriteBeside makes
// the new file beside `target` (CreateBeside) with `mode` (exactly, past the umask, when
// `exactMode`: the permissions of a file replaced), writes content and syncs it; its name goes
// to `written`. Nothing of it is left when it fails. RenameOver puts it in place, or removes it
// when it cannot. Each returns 0, or the errno.
int WriteBeside(const std::string& target, std::string_view content, unsigned mode, bool exactMode,
                std::string& written);
int RenameOver(const std::string& written, const std::string& target);

// Renames `from` to `to` unless something stands at `to` already (EEXIST then, and both left
// as they were). Returns 0, or the errno.
int RenameWithoutReplacing(const std::string& from, const std::string& to);
// The same without the system's own no-replace rename, where it has none or the file system
// cannot do it: through a second name, or where there are none (a browser's file system),
// the name checked free first. Called by the above when it must; open for the tests.
int RenameWithoutReplacingByHand(const std::string& from, const std::string& to);

// A point after each whole write and each rename of the writer, told the file written (the
// name renamed to): a test can stop the process there, as a kill at that instant would.
// Nothing by default.
void SetAfterWriteHook(std::function<void(const std::string& path)> hook);
void AfterWrite(const std::string& path);

}  // namespace qb
