#pragma once
// Where the text engine (Fonts.cpp) finds the file of a face. Private to the platform layer.
// Two sources, one chosen when the program is built: on the desktop, fontconfig, which knows
// the fonts the player has installed; elsewhere (a browser has no fonts to look through), the
// one file the build was given, whatever the name asked for.
#include <optional>
#include <string>

namespace qb {

struct FontFile {
  std::string Path;
  int Index = 0;  // the face's number inside the file
};

// The file of the face the game asks for by name (UTF-8); none when there is no font at all.
std::optional<FontFile> FindFontFile(const std::string& utf8Name);

}  // namespace qb
