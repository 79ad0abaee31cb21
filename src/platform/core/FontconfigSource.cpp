// The desktop's fonts through fontconfig. Built where the build names no font file.
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/FontSource.h"
#include "platform/core/Owned.h"

namespace qb {
namespace {

// Nothing on Debian knows the face name the game asks for; without this alias fontconfig
// would hand out a Latin-only face, and ":lang=ja" alone would pick a fixed-pitch one where
// the game was drawn with a proportional face.
constexpr const char kAliases[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>ＭＳ Ｐゴシック</family>
    <prefer><family>IPAPGothic</family><family>IPAexGothic</family></prefer>
  </alias>
</fontconfig>
)";

using ConfigOwner = Owned<FcConfig, FcConfigDestroy>;
using PatternOwner = Owned<FcPattern, FcPatternDestroy>;

bool CoversJapanese(FcPattern* font) {
  FcCharSet* cs = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) == FcResultMatch &&
         FcCharSetHasChar(cs, 0x3042) && FcCharSetHasChar(cs, 0x6F22);
}

ConfigOwner LoadConfig() {
  ConfigOwner fc{FcInitLoadConfigAndFonts()};
  if (fc) {
    FcConfigParseAndLoadFromMemory(fc.get(), reinterpret_cast<const FcChar8*>(kAliases), FcTrue);
  }
  return fc;
}

// The font file named by whoever starts the program, as a build for a platform without fonts
// names it: used for every face asked for, and fontconfig never set up. The game draws with one
// face only, so naming the file fontconfig finds for it changes nothing drawn; it spares a short
// run (a replay of a bug report, the suite's hundreds) the reading of the whole configuration,
// most of its start.
constexpr char kFontFileVariable[] = "QB_FONT_FILE";

std::optional<FontFile> NamedFontFile() {
  const char* named = std::getenv(kFontFileVariable);
  if (!named || !*named) return std::nullopt;
  if (::access(named, R_OK) == 0) return FontFile{named};
  static bool told = false;
  if (!told) {
    told = true;
    std::fprintf(stderr,
                 "qb: cannot read the font file %s (%s): %s; the desktop's fonts are used\n", named,
                 kFontFileVariable, std::strerror(errno));
  }
  return std::nullopt;
}

}  // namespace

std::optional<FontFile> FindFontFile(const std::string& utf8Name) {
  if (std::optional<FontFile> named = NamedFontFile()) return named;
  // Loaded once, on first use, for the program's life.
  static const ConfigOwner fc = LoadConfig();
  if (!fc) return std::nullopt;
  auto match = [&](FcPattern* pattern) {
    FcConfigSubstitute(fc.get(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    return PatternOwner(FcFontMatch(fc.get(), pattern, &result));
  };
  PatternOwner wanted(FcPatternCreate());
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8Name.c_str()));
  PatternOwner found = match(wanted.get());
  if (!found || !CoversJapanese(found.get())) {
    PatternOwner fallback(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja")));
    PatternOwner second = match(fallback.get());
    if (second && CoversJapanese(second.get())) found = std::move(second);
  }
  if (!found) return std::nullopt;
  FcChar8* file = nullptr;
  if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  FontFile font{reinterpret_cast<const char*>(file)};
  if (FcPatternGetInteger(found.get(), FC_INDEX, 0, &font.Index) != FcResultMatch) font.Index = 0;
  return font;
}

}  // namespace qb
