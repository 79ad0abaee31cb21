#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace qb {
namespace {

std::function<void(const std::string&)>& Hook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

}  // namespace

void SetAfterWriteHook(std::function<void(const std::string&)> hook) { Hook() = std::move(hook); }

void AfterWrite(const std::string& path) {
  if (Hook()) Hook()(path);
}

OutputFile OutputFile::CreateNew(const std::string& path, unsigned mode) {
  OutputFile file;
  file.path_ = path;
  // O_EXCL never opens what stands at the name, a link or a FIFO included, so the opening
  // can never wait.
  file.fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                    static_cast<mode_t>(mode));
  if (file.fd_ < 0) file.error_ = errno;
  return file;
}

OutputFile OutputFile::CreateBeside(const std::string& target, unsigned mode) {
  OutputFile file;
  // The first name tried ends in the bare suffix, the second adds .2, the third .3. Only a name
  // already taken leads to the next; any other error would meet them all, so it returns at once.
  for (int n = 1; n <= kMostNewFileNames; ++n) {
    std::string name = target + kNewFileSuffix;
    if (n > 1) name += "." + std::to_string(n);
    file = CreateNew(name, mode);
    if (file.IsOpen() || file.Error() != EEXIST) return file;
  }
  return file;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_), path_(std::move(other.path_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    path_ = std::move(other.path_);
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  // The system may take only part of the bytes: of 10 with 6 taken, the next turn offers the last
  // 4. Empty input writes nothing, yet succeeds and calls the hook.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing and says nothing: the disk is full.
      error_ = n < 0 ? errno : ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  AfterWrite(path_);
  return true;
}

bool OutputFile::Truncate(std::int64_t size) {
  if (fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(size)) == 0) return true;
  error_ = fd_ < 0 ? EBADF : errno;
  return false;
}

bool OutputFile::SetMode(unsigned mode) {
  if (fd_ >= 0 && ::fchmod(fd_, static_cast<mode_t>(mode)) == 0) return true;
  error_ = fd_ < 0 ? EBADF : errno;
  return false;
}

bool OutputFile::SyncAndClose() {
  if (fd_ < 0) return false;
  const bool synced = ::fsync(fd_) == 0;
  // Kept now, because the close below may set errno anew.
  const int syncError = errno;
  const bool closed = ::close(fd_) == 0;
  const int closeError = errno;
  // Given up even when the close failed, so that the destructor cannot close a number that may by
  // then belong to another file.
  fd_ = -1;
  if (!synced) error_ = syncError;
  if (synced && !closed) error_ = closeError;
  return synced && closed;
}

int WriteBeside(const std::string& target, std::string_view content, unsigned mode, bool exactMode,
                std::string& written) {
  OutputFile out = OutputFile::CreateBeside(target, mode);
  if (!out.IsOpen()) return out.Error();
  // The umask would narrow the mode of the file replaced: a record kept private stays
  // private, and one kept readable stays readable.
  if (exactMode) (void)out.SetMode(mode);
  if (out.Write(content) && out.SyncAndClose()) {
    written = out.Path();
    return 0;
  }
  const int error = out.Error();
  ::unlink(out.Path().c_str());  // the new file is the replacement's own
  return error;
}

int RenameOver(const std::string& written, const std::string& target) {
  if (std::rename(written.c_str(), target.c_str()) == 0) {
    AfterWrite(target);
    return 0;
  }
  const int error = errno;
  ::unlink(written.c_str());
  return error;
}

int ReplaceThroughNewFile(const std::string& target, std::string_view content, unsigned mode,
                          bool exactMode) {
  std::string written;
  if (const int error = WriteBeside(target, content, mode, exactMode, written)) return error;
  return RenameOver(written, target);
}

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
#if defined(__GLIBC__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL: a file system that cannot rename without replacing (some network ones).
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  return RenameWithoutReplacingByHand(from, to);
}

int RenameWithoutReplacingByHand(const std::string& from, const std::string& to) {
  // A second name is made only where none stands; the first is then let go.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  // EMLINK: no more names for the file, which is also what the browser's file layer (no
  // second names at all) answers.
  if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP && errno != EMLINK) return errno;
  // No second names here. Nothing else writes into the save folder while the game holds its
  // lock, so a name found free stays free until the rename.
  struct stat there;
  if (::lstat(to.c_str(), &there) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int CreateThroughNewFile(const std::string& target, std::string_view content, unsigned mode) {
  std::string written;
  if (const int error = WriteBeside(target, content, mode, false, written)) return error;
  const int error = RenameWithoutReplacing(written, target);
  if (error == 0) {
    AfterWrite(target);
    return 0;
  }
  ::unlink(written.c_str());
  return error;
}

}  // namespace qb
