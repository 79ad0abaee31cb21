#include "platform/Messages.h"

#include <libintl.h>
#include <sys/stat.h>

#include <clocale>

namespace qb {
namespace {

constexpr char kDomain[] = "qb";

bool IsFolder(const std::string& path) {
  struct stat s;
  return ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

}  // namespace

void UsePlayerLanguage(const std::string& executableDir) {
  // Not LC_ALL: a locale that writes 1,5 for 1.5 or groups digits must not reach the numbers
  // of the save file, the recordings or the replay's output.
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  const std::string beside = executableDir + "/locale";
  const std::string installed = executableDir + "/../share/locale";
  bindtextdomain(kDomain, (IsFolder(beside) ? beside : installed).c_str());
  // The messages go into UTF-8 strings (boxes, standard error) whatever the locale's charset.
  bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* Tr(const char* english) { return dgettext(kDomain, english); }

std::string Filled(const char* pattern, std::initializer_list<std::string> values) {
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    const std::size_t n = p[1] >= '1' && p[1] <= '9' ? static_cast<std::size_t>(p[1] - '1') : 9;
    if (*p == '%' && n < values.size()) {
      out += values.begin()[n];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace qb
