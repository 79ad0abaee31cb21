// The one font file named when the program was built (QB_FONT_FILE): for a platform with no
// fonts of its own to look through, such as a browser, whose page brings the file with it. A
// relative name is in the program's own folder, wherever that was put.
#include "platform/Process.h"
#include "platform/core/FontSource.h"

#ifndef QB_FONT_FILE
#error "a build without fontconfig names its font file in QB_FONT_FILE"
#endif

namespace qb {

std::optional<FontFile> FindFontFile(const std::string& /*utf8Name*/) {
  const std::string named = QB_FONT_FILE;
  if (!named.empty() && named.front() == '/') return FontFile{named};
  return FontFile{ExecutableDirectory() + "/" + named};
}

}  // namespace qb
