#include "storage/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <string_view>

#include "platform/Messages.h"

namespace qb {
namespace {

constexpr char kLockFile[] = "/qb.lock";

// The process id the holder wrote into the lock file; 0 when it holds none (an older copy,
// a file it could not write).
int ReadHolder(int fd) {
  char text[24] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  int pid = 0;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (pid > 100000000) return 0;
    pid = pid * 10 + (text[i] - '0');
  }
  return pid;
}

// The program a copy of the game runs as.
constexpr std::string_view kGameProgram = "qb";
// How many descriptors of a process are looked at for the lock.
constexpr int kMostDescriptorsLookedAt = 4096;

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

// A file's text, as much of it as fits in a line of /proc.
std::string ProcText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char text[1024];
  const ssize_t n = ::read(fd, text, sizeof text);
  ::close(fd);
  return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

// Whether process `pid` is a copy of the game, run by this account, that holds the lock on
// the file open at `lockFd`. The number in the file alone is no proof of that: a copy that
// crashed leaves it, the system gives it to another process in time, and anyone who can
// write the file can write any number there; a second copy that trusted it would bring some
// other window forward.
bool IsHolder(int pid, int lockFd) {
  if (pid <= 0) return false;
  const std::string process = "/proc/" + std::to_string(pid);
  struct stat st;
  if (::stat(process.c_str(), &st) != 0 || st.st_uid != ::getuid()) return false;
  char exe[PATH_MAX];
  const ssize_t n = ::readlink((process + "/exe").c_str(), exe, sizeof exe);
  if (n <= 0 || static_cast<std::size_t>(n) == sizeof exe) return false;
  std::string_view program(exe, static_cast<std::size_t>(n));
  if (program.ends_with(" (deleted)")) program.remove_suffix(std::string_view(" (deleted)").size());
  program.remove_prefix(std::min(program.size(), program.rfind('/') + 1));
  if (program != kGameProgram) return false;
  struct stat lock;
  if (::fstat(lockFd, &lock) != 0) return false;
  // One of its descriptors is open on the lock file, and holds the lock there.
  std::unique_ptr<DIR, DirCloser> fds(::opendir((process + "/fd").c_str()));
  if (!fds) return false;
  int looked = 0;
  while (const dirent* entry = ::readdir(fds.get())) {
    if (entry->d_name[0] == '.') continue;
    if (++looked > kMostDescriptorsLookedAt) return false;
    struct stat open;
    if (::stat((process + "/fd/" + entry->d_name).c_str(), &open) != 0 ||
        open.st_dev != lock.st_dev || open.st_ino != lock.st_ino) {
      continue;
    }
    const std::string info = ProcText(process + "/fdinfo/" + entry->d_name);
    const std::size_t at = info.find("lock:");
    if (at != std::string::npos && info.find("FLOCK", at) != std::string::npos &&
        info.find("WRITE", at) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

SaveFolderLock::SaveFolderLock(const std::string& folder) : folder_(folder) {
  const std::string name = folder + kLockFile;
  // O_NOFOLLOW: a link at the name (even one to nothing) would make or lock a file outside
  // the folder; O_NONBLOCK: a FIFO there is never waited on.
  constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
  fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  // A lock file made by another user is locked just as well through a descriptor for reading.
  bool readOnly = false;
  if (fd_ < 0 && errno == EACCES) {
    fd_ = ::open(name.c_str(), O_RDONLY | kFlags);
    readOnly = fd_ >= 0;
  }
  // Where no lock file can be made, no save can be made either, and every save says so: the
  // game plays on without the lock.
  if (fd_ < 0) {
    problem_.emplace(FileFault::LockSaveFolder,
                     errno == ELOOP ? LinkNotFollowedReason() : SystemReason(errno), name);
    return;
  }
  struct stat st {};
  const bool looked = ::fstat(fd_, &st) == 0;
  if (!looked || !S_ISREG(st.st_mode)) {
    problem_.emplace(FileFault::LockSaveFolder,
                     looked ? NotRegularReason(st.st_mode) : SystemReason(errno), name);
    ::close(fd_);
    fd_ = -1;
    return;
  }
  int r;
  do {
    r = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    // EWOULDBLOCK: another copy has it. Anything else (a file system without locks): as above.
    heldElsewhere_ = errno == EWOULDBLOCK;
    if (heldElsewhere_) {
      const int named = ReadHolder(fd_);
      holder_ = IsHolder(named, fd_) ? named : 0;
    }
    if (!heldElsewhere_) problem_.emplace(FileFault::LockSaveFolder, SystemReason(errno), name);
    ::close(fd_);
    fd_ = -1;
    return;
  }
  // Whoever finds the folder taken can then find this copy's window and bring it forward.
  // A lock file made by another account is locked all the same, but this copy's number cannot
  // go into it: a second copy then finds the number of nobody who holds the lock, and is
  // refused without a window brought forward.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (readOnly) {
    pidProblem_.emplace(FileFault::WriteLockHolder, SystemReason(EACCES), name);
  } else if (::ftruncate(fd_, 0) != 0 ||
             ::pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    pidProblem_.emplace(FileFault::WriteLockHolder, SystemReason(errno), name);
  }
}

SaveFolderLock::~SaveFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string SaveFolderLock::BroughtForward() const {
  return Filled(Tr("Q.B. is already running with its save file in %1; its window was brought "
                   "forward, and this copy ends without touching any file."),
                {folder_});
}

std::string SaveFolderLock::Refusal() const {
  return Filled(Tr("Q.B. is already running with its save file in %1.\nOnly one copy can play "
                   "from that folder at a time; this one ends without touching any file."),
                {folder_});
}

}  // namespace qb
