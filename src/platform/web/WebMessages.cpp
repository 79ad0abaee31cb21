// The program's messages in the browser's language: Japanese when the browser's first
// language is, through the same catalogue as the desktop's (po/ja.po, built to qb.mo), which
// the page brings in its locale/ folder; English otherwise. Read by the program itself: the
// browser's C library has no gettext to read it with.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/Messages.h"
#include "platform/ReadOnlyFile.h"

// Process.js.
extern "C" char* qb_program_language();

namespace qb {

namespace {

constexpr std::uint32_t kMoMagic = 0x950412DE;
constexpr std::uint32_t kMoMagicSwapped = 0xDE120495;
// A catalogue of the program's few hundred messages is a few tens of kilobytes.
constexpr std::int64_t kMostCatalogueBytes = 4 << 20;

// The translation of each message, by its English.
std::unordered_map<std::string, std::string>& Catalogue() {
  static std::unordered_map<std::string, std::string> catalogue;
  return catalogue;
}

std::uint32_t Word(const std::string& mo, std::size_t at, bool swapped) {
  if (at + 4 > mo.size()) return 0;
  std::uint32_t v;
  std::memcpy(&v, mo.data() + at, 4);
  return swapped ? __builtin_bswap32(v) : v;
}

// A string of the catalogue's table at `table`, entry i; none when it lies outside the file.
std::optional<std::string> Entry(const std::string& mo, std::uint32_t table, std::uint32_t i,
                                 bool swapped) {
  const std::uint32_t length = Word(mo, table + 8u * i, swapped);
  const std::uint32_t offset = Word(mo, table + 8u * i + 4, swapped);
  if (offset > mo.size() || length > mo.size() - offset) return std::nullopt;
  return mo.substr(offset, length);
}

// A catalogue that cannot be read leaves the messages in English, as a missing one does.
void Load(const std::string& file) {
  ReadOnlyFile in(file);
  if (!in.IsOpen()) return;
  const std::optional<std::string> mo = in.ReadAll(kMostCatalogueBytes);
  if (!mo || mo->size() < 20) return;
  const std::uint32_t magic = Word(*mo, 0, false);
  if (magic != kMoMagic && magic != kMoMagicSwapped) return;
  const bool swapped = magic == kMoMagicSwapped;
  const std::uint32_t count = Word(*mo, 8, swapped);
  const std::uint32_t originals = Word(*mo, 12, swapped), translations = Word(*mo, 16, swapped);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::optional<std::string> english = Entry(*mo, originals, i, swapped);
    std::optional<std::string> translated = Entry(*mo, translations, i, swapped);
    if (!english || !translated || english->empty()) continue;  // the empty one is the header
    // A plural's forms follow its first after a zero byte; the program has none, but its
    // first form would be the one.
    english->resize(std::strlen(english->c_str()));
    translated->resize(std::strlen(translated->c_str()));
    Catalogue()[*english] = *translated;
  }
}

}  // namespace

void UsePlayerLanguage(const std::string& executableDir) {
  char* language = qb_program_language();
  const bool japanese = language && std::strncmp(language, "ja", 2) == 0;
  std::free(language);
  if (japanese) Load(executableDir + "/locale/ja/LC_MESSAGES/qb.mo");
}

const char* Tr(const char* english) {
  const auto& catalogue = Catalogue();
  const auto found = catalogue.find(english);
  return found == catalogue.end() ? english : found->second.c_str();
}

// The browser's console reads UTF-8 alone.
std::string InTerminalEncoding(const std::string& utf8) { return utf8; }

}  // namespace qb
