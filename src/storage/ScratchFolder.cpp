#include "storage/ScratchFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/OutputFile.h"
#include "platform/ReadOnlyFile.h"
#include "storage/SaveFiles.h"

namespace qb {
namespace {

constexpr char kScratchPattern[] = "/qb-scratch-XXXXXX";
// The owner's lock in a scratch folder, and the name it is made under before it is locked.
constexpr char kOwnerLock[] = "scratch.lock";
constexpr char kOwnerLockMade[] = "scratch.lock.made";
// The shipped files are pictures and sounds of a few hundred kilobytes at most.
constexpr std::int64_t kMostShippedFileBytes = 64 << 20;
constexpr unsigned kFolderMode = 0700;
constexpr unsigned kFileMode = 0600;

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw FileError(FileProblem{FileFault::MakeScratchFolder, reason, path});
}

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && tmp[0] == '/') return tmp;
  return "/tmp";
}

// The regular files of one folder of the shipped data, copied into `to` (which is made).
// Whatever else stands there (a folder, a FIFO, the save file, a leftover) is not the game's
// to ship and is left out.
void CopyShipped(const std::string& from, const std::string& to, std::string_view skip) {
  if (::mkdir(to.c_str(), kFolderMode) != 0) Fail(to, SystemReason(errno));
  std::unique_ptr<DIR, DirCloser> dir(::opendir(from.c_str()));
  if (!dir) Fail(from, SystemReason(errno));
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || name == skip) continue;
    names.emplace_back(name);
  }
  for (const std::string& name : names) {
    const std::string source = from + "/" + name;
    struct stat st;
    if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    ReadOnlyFile in(source);
    if (!in.IsOpen()) Fail(source, in.Why());
    std::optional<std::string> content = in.ReadAll(kMostShippedFileBytes);
    if (!content) Fail(source, in.Why());
    if (static_cast<std::int64_t>(content->size()) > kMostShippedFileBytes) {
      Fail(source,
           TooLargeReason("over " + std::to_string(kMostShippedFileBytes), kMostShippedFileBytes));
    }
    OutputFile out = OutputFile::CreateNew(to + "/" + name, kFileMode);
    if (!out.IsOpen() || !out.Write(*content) || !out.SyncAndClose()) {
      Fail(to + "/" + name, SystemReason(out.Error()));
    }
  }
}

// Everything in the folder open at `fd`, then nothing more: links are removed as links, and
// only folders reached without a link are gone into.
void RemoveContents(int fd) {
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
  if (!dir) {
    ::close(fd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  for (const std::string& name : names) {
    struct stat st;
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      const int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) RemoveContents(sub);
      ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    } else {
      ::unlinkat(fd, name.c_str(), 0);
    }
  }
}

// The lock of a new scratch folder, taken before the file stands at its name, so that no
// start that looks for abandoned folders meanwhile finds it unheld. The descriptor, or -1.
int TakeOwnerLock(const std::string& folder) {
  const std::string made = folder + "/" + kOwnerLockMade;
  const int fd = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      ::rename(made.c_str(), (folder + "/" + kOwnerLock).c_str()) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool IsScratchName(std::string_view name) {
  const std::string_view prefix = std::string_view(kScratchPattern).substr(1, 11);  // qb-scratch-
  return name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

}  // namespace

void ScratchFolder::RemoveAbandoned() {
  const std::string tmp = TemporaryFolder();
  const int tmpFd = ::open(tmp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (tmpFd < 0) return;
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(tmpFd));
  if (!dir) {
    ::close(tmpFd);
    return;
  }
  std::vector<std::string> abandoned;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!IsScratchName(entry->d_name)) continue;
    // A folder of this account's own, not a link to one; the name alone proves nothing.
    const int folder =
        ::openat(tmpFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) continue;
    struct stat st;
    const bool own = ::fstat(folder, &st) == 0 && st.st_uid == ::geteuid();
    const int lock =
        own ? ::openat(folder, kOwnerLock, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
    ::close(folder);
    if (lock < 0) continue;
    // Its owner's lock, a file of this account's, that nobody holds: the owner has gone.
    const bool gone = ::fstat(lock, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                      ::flock(lock, LOCK_EX | LOCK_NB) == 0;
    ::close(lock);
    if (gone) abandoned.emplace_back(entry->d_name);
  }
  for (const std::string& name : abandoned) {
    const int folder =
        ::openat(tmpFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) RemoveContents(folder);
    ::unlinkat(tmpFd, name.c_str(), AT_REMOVEDIR);
  }
}

ScratchFolder::ScratchFolder(const std::string& dataDir, int playCount) {
  RemoveAbandoned();
  std::string pattern = TemporaryFolder() + kScratchPattern;
  if (!::mkdtemp(pattern.data())) Fail(pattern, SystemReason(errno));
  path_ = pattern;
  owner_ = TakeOwnerLock(path_);
  try {
    if (owner_ < 0) Fail(path_ + "/" + kOwnerLock, SystemReason(errno));
    CopyShipped(dataDir + "/cg", path_ + "/cg", "");
    const std::string_view saveFile = std::string_view(kSaveFile).substr(5);  // after "/dat/"
    CopyShipped(dataDir + "/dat", path_ + "/dat", saveFile);
    OutputFile count = OutputFile::CreateNew(path_ + kSaveFile, kFileMode);
    if (!count.IsOpen() || !count.Write(CountText(playCount)) || !count.SyncAndClose()) {
      Fail(path_ + kSaveFile, SystemReason(count.Error()));
    }
  } catch (...) {
    Remove();
    if (owner_ >= 0) ::close(owner_);
    throw;
  }
}

ScratchFolder::~ScratchFolder() {
  if (!kept_) Remove();
  if (owner_ >= 0) ::close(owner_);
}

void ScratchFolder::Keep() {
  kept_ = true;
  ::unlink((path_ + "/" + kOwnerLock).c_str());
}

void ScratchFolder::Remove() {
  if (path_.empty()) return;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) RemoveContents(fd);
  ::rmdir(path_.c_str());
  path_.clear();
}

}  // namespace qb
