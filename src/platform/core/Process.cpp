#include "platform/Process.h"

#include <climits>
#include <cstdlib>
#include <memory>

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

}  // namespace qb
