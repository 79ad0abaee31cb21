// A kill at any instant, made to order: preloaded into a program, this counts every call that
// opens, writes, syncs, closes, renames, links or removes a file in one folder (QB_KILL_DIR,
// absolute, and everything below it; with QB_KILL_PATH only files whose name holds that) and
// ends the process with SIGKILL right before or right after call number QB_KILL_AT (1 the
// first), as QB_KILL_WHEN says ("before" or "after"); "hang" makes that call wait for ever
// instead, as on a file system that has stopped answering. With QB_KILL_LOG it writes one line
// a call into that file, "N call path", so that a test can first run the program whole and see
// which calls there are. Nothing else changes: each call goes on to the library that has it.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace {

// Descriptors opened in the folder, by number, with the file each was opened on and whether
// only for reading.
constexpr int kMostDescriptors = 4096;
std::mutex opened;
std::string openedOn[kMostDescriptors];
bool openedToRead[kMostDescriptors];

std::atomic<long> calls{0};

struct Settings {
  std::string Dir;     // with a trailing '/'
  std::string Within;  // QB_KILL_PATH
  long At = 0;         // 0: never
  bool Before = true;
  bool Hang = false;
  std::string Log;
};

const Settings& Config() {
  static const Settings settings = [] {
    Settings s;
    if (const char* dir = std::getenv("QB_KILL_DIR"); dir && *dir == '/') {
      s.Dir = dir;
      if (s.Dir.back() != '/') s.Dir += '/';
    }
    if (const char* at = std::getenv("QB_KILL_AT")) s.At = std::strtol(at, nullptr, 10);
    if (const char* within = std::getenv("QB_KILL_PATH")) s.Within = within;
    if (const char* when = std::getenv("QB_KILL_WHEN")) {
      s.Before = std::strcmp(when, "after") != 0;
      s.Hang = std::strcmp(when, "hang") == 0;
    }
    if (const char* log = std::getenv("QB_KILL_LOG")) s.Log = log;
    return s;
  }();
  return settings;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The file a descriptor of a folder and a name within it stand for.
std::string Resolved(int dirFd, const char* path) {
  if (!path) return {};
  if (path[0] == '/' || dirFd == AT_FDCWD) {
    if (path[0] == '/') return path;
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : std::string(path);
  }
  char link[64], target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return path;
  return std::string(target, static_cast<std::size_t>(n)) + "/" + path;
}

bool InFolder(const std::string& path) {
  const Settings& s = Config();
  return !s.Dir.empty() && (path.compare(0, s.Dir.size(), s.Dir) == 0 || path + "/" == s.Dir) &&
         (s.Within.empty() || path.find(s.Within) != std::string::npos);
}

bool Tracked(int fd) {
  if (fd < 0 || fd >= kMostDescriptors) return false;
  std::lock_guard<std::mutex> hold(opened);
  return !openedOn[fd].empty();
}

// What a call on a descriptor is logged as: "write" on the file it was opened on; the close
// of one opened only to read is "close-read".
std::pair<std::string, std::string> OnFile(const char* call, int fd) {
  std::lock_guard<std::mutex> hold(opened);
  std::string name = call;
  if (openedToRead[fd]) name += "-read";
  return {name, openedOn[fd]};
}

void Track(int fd, const std::string& path, bool toRead) {
  if (fd < 0 || fd >= kMostDescriptors) return;
  std::lock_guard<std::mutex> hold(opened);
  openedOn[fd] = path;
  openedToRead[fd] = toRead;
}

void Log(long n, const char* call, const std::string& path) {
  const Settings& s = Config();
  if (s.Log.empty()) return;
  static auto realOpen = Next<int (*)(const char*, int, ...)>("open");
  static auto realWrite = Next<ssize_t (*)(int, const void*, size_t)>("write");
  static auto realClose = Next<int (*)(int)>("close");
  const int fd = realOpen(s.Log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string line = std::to_string(n) + " " + call + " " + path + "\n";
  if (realWrite(fd, line.data(), line.size()) < 0) {
    // A log cut short shows as fewer calls than the program made.
  }
  realClose(fd);
}

// One counted call: its number, and the kill before it when that is the one.
long Begin(const char* call, const std::string& path) {
  const long n = ++calls;
  Log(n, call, path);
  if (Config().Hang && n == Config().At) {
    for (;;) ::pause();
  }
  if (Config().Before && n == Config().At) ::kill(::getpid(), SIGKILL);
  return n;
}

void End(long n) {
  if (!Config().Before && n == Config().At) ::kill(::getpid(), SIGKILL);
}

// A call on a path: counted when the path is in the folder.
template <typename Call>
auto OnPath(const char* name, const std::string& path, Call call) {
  if (!InFolder(path)) return call();
  const long n = Begin(name, path);
  auto result = call();
  End(n);
  return result;
}

// A call on a descriptor: counted when it was opened in the folder.
template <typename Call>
auto OnDescriptor(const char* name, int fd, Call call) {
  if (!Tracked(fd)) return call();
  const auto [logged, path] = OnFile(name, fd);
  const long n = Begin(logged.c_str(), path);
  auto result = call();
  End(n);
  return result;
}

int OpenAt(int dirFd, const char* path, int flags, mode_t mode) {
  static auto real = Next<int (*)(int, const char*, int, ...)>("openat");
  const std::string full = Resolved(dirFd, path);
  const bool toRead = (flags & O_ACCMODE) == O_RDONLY && !(flags & O_CREAT);
  const int fd =
      OnPath(toRead ? "open-read" : "open", full, [&] { return real(dirFd, path, flags, mode); });
  if (fd >= 0 && InFolder(full)) Track(fd, full, toRead);
  return fd;
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt(AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt(AT_FDCWD, path, flags, mode);
}
int openat(int dirFd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt(dirFd, path, flags, mode);
}
int openat64(int dirFd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt(dirFd, path, flags, mode);
}
int __open_2(const char* path, int flags) { return OpenAt(AT_FDCWD, path, flags, 0); }
int __open64_2(const char* path, int flags) { return OpenAt(AT_FDCWD, path, flags, 0); }
int __openat_2(int dirFd, const char* path, int flags) { return OpenAt(dirFd, path, flags, 0); }
int creat(const char* path, mode_t mode) {
  return OpenAt(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

ssize_t write(int fd, const void* data, size_t size) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return OnDescriptor("write", fd, [&] { return real(fd, data, size); });
}
ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  return OnDescriptor("write", fd, [&] { return real(fd, data, size, at); });
}
ssize_t pwrite64(int fd, const void* data, size_t size, off_t at) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  return OnDescriptor("write", fd, [&] { return real(fd, data, size, at); });
}
ssize_t writev(int fd, const struct iovec* parts, int count) {
  static auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
  return OnDescriptor("write", fd, [&] { return real(fd, parts, count); });
}
int fsync(int fd) {
  static auto real = Next<int (*)(int)>("fsync");
  return OnDescriptor("fsync", fd, [&] { return real(fd); });
}
int fdatasync(int fd) {
  static auto real = Next<int (*)(int)>("fdatasync");
  return OnDescriptor("fsync", fd, [&] { return real(fd); });
}
int ftruncate(int fd, off_t size) {
  static auto real = Next<int (*)(int, off_t)>("ftruncate");
  return OnDescriptor("ftruncate", fd, [&] { return real(fd, size); });
}
int ftruncate64(int fd, off_t size) {
  static auto real = Next<int (*)(int, off_t)>("ftruncate64");
  return OnDescriptor("ftruncate", fd, [&] { return real(fd, size); });
}
int fchmod(int fd, mode_t mode) {
  static auto real = Next<int (*)(int, mode_t)>("fchmod");
  return OnDescriptor("fchmod", fd, [&] { return real(fd, mode); });
}
int close(int fd) {
  static auto real = Next<int (*)(int)>("close");
  if (!Tracked(fd)) return real(fd);
  const auto [logged, path] = OnFile("close", fd);
  Track(fd, std::string(), false);
  const long n = Begin(logged.c_str(), path);
  const int result = real(fd);
  End(n);
  return result;
}

int rename(const char* from, const char* to) {
  static auto real = Next<int (*)(const char*, const char*)>("rename");
  const std::string a = Resolved(AT_FDCWD, from), b = Resolved(AT_FDCWD, to);
  return OnPath("rename", InFolder(a) ? b : a, [&] { return real(from, to); });
}
int renameat(int fromFd, const char* from, int toFd, const char* to) {
  static auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
  const std::string a = Resolved(fromFd, from), b = Resolved(toFd, to);
  return OnPath("rename", InFolder(a) ? b : a, [&] { return real(fromFd, from, toFd, to); });
}
int renameat2(int fromFd, const char* from, int toFd, const char* to, unsigned flags) {
  static auto real = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  const std::string a = Resolved(fromFd, from), b = Resolved(toFd, to);
  return OnPath("rename", InFolder(a) ? b : a, [&] { return real(fromFd, from, toFd, to, flags); });
}
int link(const char* from, const char* to) {
  static auto real = Next<int (*)(const char*, const char*)>("link");
  return OnPath("link", Resolved(AT_FDCWD, to), [&] { return real(from, to); });
}
int linkat(int fromFd, const char* from, int toFd, const char* to, int flags) {
  static auto real = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  return OnPath("link", Resolved(toFd, to), [&] { return real(fromFd, from, toFd, to, flags); });
}
int unlink(const char* path) {
  static auto real = Next<int (*)(const char*)>("unlink");
  return OnPath("unlink", Resolved(AT_FDCWD, path), [&] { return real(path); });
}
int unlinkat(int dirFd, const char* path, int flags) {
  static auto real = Next<int (*)(int, const char*, int)>("unlinkat");
  return OnPath("unlink", Resolved(dirFd, path), [&] { return real(dirFd, path, flags); });
}
int mkdir(const char* path, mode_t mode) {
  static auto real = Next<int (*)(const char*, mode_t)>("mkdir");
  return OnPath("mkdir", Resolved(AT_FDCWD, path), [&] { return real(path, mode); });
}
int rmdir(const char* path) {
  static auto real = Next<int (*)(const char*)>("rmdir");
  return OnPath("rmdir", Resolved(AT_FDCWD, path), [&] { return real(path); });
}

}  // extern "C"
