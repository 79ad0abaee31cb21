// The program's messages on the desktop: through gettext, in the language of the locale.
#include "platform/Messages.h"

#include <iconv.h>
#include <langinfo.h>
#include <libintl.h>
#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstring>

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

std::string InTerminalEncoding(const std::string& utf8) {
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || std::strcmp(codeset, "UTF-8") == 0) return utf8;
  iconv_t cd = iconv_open(codeset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  while (inLeft > 0) {
    char* o = buffer;
    std::size_t oLeft = sizeof buffer;
    const std::size_t done = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // A character the terminal cannot show: a mark in its place, and on past it.
    out += '?';
    std::size_t skip = 1;
    while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
    in += skip;
    inLeft -= skip;
  }
  iconv_close(cd);
  return out;
}

}  // namespace qb
