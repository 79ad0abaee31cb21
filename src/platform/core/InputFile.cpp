#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qb {

namespace {

std::string NotRegular(mode_t mode) {
  const char* kind = S_ISDIR(mode)                    ? "a folder"
                     : S_ISFIFO(mode)                 ? "a FIFO"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                     : S_ISSOCK(mode)                 ? "a socket"
                                                      : "something else";
  return std::string(kind) + ", not a regular file";
}

}  // namespace

InputFile::InputFile(const std::string& path) {
  // Looked at before it is opened: opening a device can do something of its own, and a FIFO
  // opened the ordinary way waits for a writer.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    why_ = std::strerror(errno);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    why_ = NotRegular(st.st_mode);
    return;
  }
  // Something else may take the name between the look and the opening: the opening does not
  // wait, and what was opened is looked at again.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why_ = std::strerror(errno);
    return;
  }
  if (::fstat(fd, &st) != 0) {
    why_ = std::strerror(errno);
    ::close(fd);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    why_ = NotRegular(st.st_mode);
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = st.st_size;
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> InputFile::ReadAll(std::int64_t limit) {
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
      why_ = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

int InputFile::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

}  // namespace qb
