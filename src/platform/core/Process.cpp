#include "platform/Process.h"

#include <fcntl.h>
#include <locale.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace qb {

std::string ExecutableDirectory() {
  std::unique_ptr<char, decltype(&std::free)> path(realpath("/proc/self/exe", nullptr), &std::free);
  if (!path) return ".";
  std::string full(path.get());
  std::size_t slash = full.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return full.substr(0, slash);
}

namespace {

void PassOnAsTerminate(int) { ::raise(SIGTERM); }

}  // namespace

void HangUpAsTerminate() {
  struct sigaction now;
  // A hang-up that is already ignored, as under nohup, stays ignored.
  if (::sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = &PassOnAsTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGHUP, &action, nullptr);
}

std::string ExhaustedResource(int descriptors) {
  std::vector<int> opened;
  int error = 0;
  // Holds the descriptors open together, since opening and closing them one by one would not show
  // a limit. The result is empty when all could be opened, else the reason of the first failure.
  while (static_cast<int>(opened.size()) < descriptors) {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = errno;
      break;
    }
    opened.push_back(fd);
  }
  for (int fd : opened) ::close(fd);
  return error == 0 ? std::string() : std::strerror(error);
}

namespace {

// The calling thread in a locale of its own while it lives; the program's again after.
class OwnLocale {
 public:
  explicit OwnLocale(locale_t locale) : locale_(locale) {
    if (locale_) ::uselocale(locale_);
  }
  ~OwnLocale() {
    if (!locale_) return;
    ::uselocale(LC_GLOBAL_LOCALE);
    ::freelocale(locale_);
  }
  OwnLocale(const OwnLocale&) = delete;
  OwnLocale& operator=(const OwnLocale&) = delete;

 private:
  locale_t locale_;
};

}  // namespace

std::future<bool> AnswerBeside(std::function<bool()> work) {
  // Copied here, on the caller's thread, before anything can change it; null (the program's
  // own locale, then) only where memory has run out.
  auto inCopy = [work = std::move(work)](locale_t copy) {
    OwnLocale own(copy);
    return work();
  };
  locale_t copy = ::duplocale(LC_GLOBAL_LOCALE);
  try {
    return std::async(std::launch::async, inCopy, copy);
  } catch (const std::system_error&) {
    // No thread to be had: done when the answer is taken, on the caller's thread.
    if (copy) ::freelocale(copy);
    return std::async(std::launch::deferred, inCopy, nullptr);
  }
}

}  // namespace qb
