#include "storage/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace

SaveFolderLock::SaveFolderLock(const std::string& folder) : folder_(folder) {
  const std::string name = folder + kLockFile;
  // O_NOFOLLOW: a link at the name (even one to nothing) would make or lock a file outside
  // the folder; O_NONBLOCK: a FIFO there is never waited on.
  constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
  fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  // A lock file made by another user is locked just as well through a descriptor for reading.
  if (fd_ < 0 && errno == EACCES) fd_ = ::open(name.c_str(), O_RDONLY | kFlags);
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
    if (heldElsewhere_) holder_ = ReadHolder(fd_);
    if (!heldElsewhere_) problem_.emplace(FileFault::LockSaveFolder, SystemReason(errno), name);
    ::close(fd_);
    fd_ = -1;
    return;
  }
  // Whoever finds the folder taken can then find this copy's window and bring it forward.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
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
