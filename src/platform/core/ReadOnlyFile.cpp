#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/FileFaults.h"

namespace qb {

void ReadOnlyFile::Fail(int error) {
  error_ = error;
  why_ = SystemReason(error);
}

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  // Looked at before it is opened: opening a device can do something of its own, and a FIFO
  // opened the ordinary way waits for a writer.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    Fail(errno);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    why_ = NotRegularReason(st.st_mode);
    return;
  }
  // Something else may take the name between the look and the opening: the opening does not
  // wait, and what was opened is looked at again.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Fail(errno);
    return;
  }
  if (::fstat(fd, &st) != 0) {
    Fail(errno);
    ::close(fd);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    why_ = NotRegularReason(st.st_mode);
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = st.st_size;
}

ReadOnlyFile::ReadOnlyFile(StandardInputTag) : fd_(STDIN_FILENO), owned_(false) {
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    Fail(errno);
    fd_ = -1;
    return;
  }
  // A folder given as standard input reads as nothing at all; it is said as what it is.
  if (S_ISDIR(st.st_mode)) {
    why_ = NotRegularReason(st.st_mode);
    fd_ = -1;
    return;
  }
  size_ = S_ISREG(st.st_mode) ? st.st_size : 0;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0 && owned_) ::close(fd_);
}

std::optional<std::string> ReadOnlyFile::ReadAll(std::int64_t limit) {
  if (fd_ < 0) return std::nullopt;
  std::string content;
  const std::int64_t most = limit + 1;
  content.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(size_, 0, most)));
  char buffer[65536];
  while (static_cast<std::int64_t>(content.size()) < most) {
    const std::int64_t want =
        std::min<std::int64_t>(sizeof buffer, most - static_cast<std::int64_t>(content.size()));
    ssize_t n = ::read(fd_, buffer, static_cast<std::size_t>(want));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Fail(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

std::optional<std::size_t> ReadOnlyFile::ReadAt(std::int64_t offset, std::uint8_t* to,
                                                std::size_t count) {
  if (fd_ < 0) return std::nullopt;
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd_, to + got, count - got,
                              static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Fail(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

int ReadOnlyFile::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

}  // namespace qb
