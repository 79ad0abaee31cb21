#include "storage/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Errors.h"

namespace qb {
namespace {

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

}  // namespace

void ReplaceFile(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".new";
  FileDescriptor out;
  out.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out.fd < 0) Fail("Cannot write", path, errno);
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(out.fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = n < 0 ? errno : ENOSPC;
      ::unlink(temporary.c_str());
      Fail("Cannot write", path, error);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(out.fd) != 0 || ::close(out.fd) != 0) {
    int error = errno;
    out.fd = -1;
    ::unlink(temporary.c_str());
    Fail("Cannot write", path, error);
  }
  out.fd = -1;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    Fail("Cannot write", path, error);
  }
}

std::string ReadWholeFile(const std::string& path, const char* what, std::size_t limit) {
  FileDescriptor in;
  in.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in.fd < 0) Fail(std::string("Cannot read ") + what, path, errno);
  std::string content;
  char buffer[65536];
  while (content.size() < limit) {
    ssize_t n = ::read(in.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(std::string("Cannot read ") + what, path, errno);
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  if (content.size() > limit) content.resize(limit);
  return content;
}

}  // namespace qb
