#pragma once
// A Japanese locale for the tests of the program's messages, whether or not the machine has
// one: made once with localedef into the build folder (no root needed), and found there
// through LOCPATH.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace qb::test {

inline constexpr char kJapaneseLocale[] = "ja_JP.UTF-8";

// The LOCPATH that holds ja_JP.UTF-8; empty when it could not be made.
inline std::string JapaneseLocalePath() {
  std::string dir = std::string(QB_BINARY_DIR) + "/test-locales";
  const std::string made = dir + "/" + kJapaneseLocale;
  struct stat s;
  if (::stat((made + "/LC_MESSAGES").c_str(), &s) == 0) return dir;
  ::mkdir(dir.c_str(), 0755);
  // Made under a name of its own and renamed into place, so that two tests starting at once
  // never see half a locale.
  const std::string part = made + ".part" + std::to_string(::getpid());
  const std::string command = "localedef -i ja_JP -f UTF-8 '" + part + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) > 1) return {};  // 1: made, with warnings
  if (std::rename(part.c_str(), made.c_str()) != 0 &&
      ::stat((made + "/LC_MESSAGES").c_str(), &s) != 0) {
    return {};
  }
  std::error_code ignored;  // what is left when another test's locale got there first
  std::filesystem::remove_all(part, ignored);
  return dir;
}

}  // namespace qb::test
