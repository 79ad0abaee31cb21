#include "storage/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/Errors.h"
#include "platform/InputFile.h"

namespace qb {
namespace {

// A file the game makes for the first time: readable by all, as text files are.
constexpr mode_t kNewFileMode = 0644;

// As many links in a row as the kernel itself follows before it gives up.
constexpr int kMaxLinks = 40;

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw FileError(what + " " + path + ": " + std::strerror(error));
}

// Closes the descriptor when the writing is cut short.
struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// The name a save of path finally goes to: the symbolic links at path followed, one after
// the other, to the name that is not a link (which need not exist yet). Only the last part
// of the name is followed: links among the folders lead to the same folder either way.
std::string SaveTarget(const std::string& path) {
  std::string name = path;
  std::vector<char> buffer(PATH_MAX);
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
    ssize_t n = ::readlink(name.c_str(), buffer.data(), buffer.size());
    if (n < 0) Fail("Cannot write", path, errno);
    if (static_cast<std::size_t>(n) == buffer.size()) Fail("Cannot write", path, ENAMETOOLONG);
    std::string to(buffer.data(), static_cast<std::size_t>(n));
    std::size_t slash = name.rfind('/');
    name = (!to.empty() && to.front() == '/') || slash == std::string::npos
               ? to
               : name.substr(0, slash + 1) + to;
  }
  Fail("Cannot write", path, ELOOP);
}

}  // namespace

void ReplaceFile(const std::string& path, const std::string& content) {
  const std::string target = SaveTarget(path);
  const std::string named = target == path ? path : path + " (" + target + ")";
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0) {
    // A save replaces a save file and nothing else: not a FIFO, a folder, or a device that a
    // link points at.
    if (!S_ISREG(st.st_mode)) throw FileError("Cannot write " + named + ": not a regular file");
    // The rename needs only the folder's permission, so a file the user has protected from
    // writing would be replaced all the same: its own permission is asked first.
    if (::access(target.c_str(), W_OK) != 0) Fail("Cannot write", named, errno);
  } else if (errno != ENOENT) {
    Fail("Cannot write", named, errno);
  }

  const std::string temporary = target + kReplacementSuffix;
  // The new file is always made afresh: whatever stands at its name (a leftover, a link, a
  // FIFO) is removed first, and O_EXCL never opens it through a link.
  ::unlink(temporary.c_str());
  FileDescriptor out;
  const bool replacing = ::lstat(target.c_str(), &st) == 0;
  const mode_t mode = replacing ? (st.st_mode & 0777) : kNewFileMode;
  out.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (out.fd < 0) Fail("Cannot write", named, errno);
  // The file replaced keeps its permissions (a record kept private stays private); the
  // process's umask would otherwise narrow them.
  if (replacing) (void)::fchmod(out.fd, mode);
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(out.fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = n < 0 ? errno : ENOSPC;
      ::unlink(temporary.c_str());
      Fail("Cannot write", named, error);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  const bool synced = ::fsync(out.fd) == 0;
  const int syncError = errno;
  const bool closed = ::close(out.fd) == 0;
  const int closeError = errno;
  out.fd = -1;
  if (!synced || !closed) {
    ::unlink(temporary.c_str());
    Fail("Cannot write", named, synced ? closeError : syncError);
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    Fail("Cannot write", named, error);
  }
}

void RemoveUnfinishedReplacement(const std::string& path) {
  // Beside the name itself, where the game wrote before it followed links, and beside the
  // file a link points at, where it writes now.
  ::unlink((path + kReplacementSuffix).c_str());
  try {
    const std::string target = SaveTarget(path);
    if (target != path) ::unlink((target + kReplacementSuffix).c_str());
  } catch (const FileError&) {
  }
}

bool IsMissing(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

std::string ReadWholeFile(const std::string& path, const char* what, std::int64_t limit) {
  const std::string failure = std::string("Cannot read ") + what + " " + path + ": ";
  InputFile in(path);
  if (!in.IsOpen()) throw FileError(failure + in.Why());
  // Cut at the limit, the file would read as something it does not hold.
  auto tooLarge = [&](const std::string& size) {
    throw FileError(failure + "it is " + size + " bytes, more than the " + std::to_string(limit) +
                    " bytes the game reads");
  };
  if (in.Size() > limit) tooLarge(std::to_string(in.Size()));
  std::optional<std::string> content = in.ReadAll(limit);
  if (!content) throw FileError(failure + in.Why());
  if (static_cast<std::int64_t>(content->size()) > limit) tooLarge("over " + std::to_string(limit));
  return *content;
}

}  // namespace qb
