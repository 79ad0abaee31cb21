/*
 * Converts text between UTF-8, code page 932 and code points. Decoding runs through Decode, which
 * asks a reader for one character at a time and carries on past bad bytes with U+FFFD. Sjis, the
 * way into code page 932, is strict instead: malformed UTF-8 or a character without a form throws
 * EncodingError. Both ways find their table entries by binary search, so kLeads and kForms must
 * stay in rising order.
 */
#include "platform/Cp932.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "platform/Errors.h"
#include "platform/core/Cp932Tables.h"

namespace qb {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::uint16_t kNoSingle = 0xFFFF;

// One character read off the front of a string, and how many bytes it took; none when the
// bytes there are no character, and one byte is skipped.
struct Read {
  char32_t CodePoint;
  std::size_t Length;
};

std::uint8_t Byte(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

std::optional<Read> ReadSjis(std::string_view s, std::size_t i) {
  const std::uint8_t first = Byte(s, i);
  if (cp932::kSingle[first] != kNoSingle) return Read{cp932::kSingle[first], 1};
  if (i + 1 >= s.size()) return std::nullopt;
  const std::uint8_t* end = cp932::kLeads + cp932::kLeadCount;
  const std::uint8_t* lead = std::lower_bound(cp932::kLeads, end, first);
  if (lead == end || *lead != first) return std::nullopt;
  // Each lead byte owns 256 entries of kPairs. The lead at index 2 starts at 512, so its trail
  // byte 0x40 is entry 576.
  const std::size_t row = static_cast<std::size_t>(lead - cp932::kLeads) * 256;
  const char32_t c = cp932::kPairs[row + Byte(s, i + 1)];
  if (c == 0) return std::nullopt;
  return Read{c, 2};
}

// UTF-8 as the desktop's C library reads it: the shortest form only, no surrogate halves,
// nothing past U+10FFFF.
std::optional<Read> ReadUtf8(std::string_view s, std::size_t i) {
  const std::uint8_t first = Byte(s, i);
  if (first < 0x80) return Read{first, 1};
  std::size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;
  if ((first & 0xE0) == 0xC0) {
    length = 2, c = first & 0x1F, least = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, c = first & 0x0F, least = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, c = first & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (i + length > s.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const std::uint8_t next = Byte(s, i + k);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // The lower bound refuses overlong forms: C0 AF decodes to 0x2F, which is below the 0x80 a
  // two-byte sequence must reach.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return Read{c, length};
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+3042, for example, splits into 3, 1 and 2 and becomes E3 81 82.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Every character of `in` as `reader` reads it, handed to `take`; each byte that is none,
// handed on as U+FFFD.
template <class Reader, class Take>
void Decode(std::string_view in, Reader reader, Take take) {
  for (std::size_t i = 0; i < in.size();) {
    const std::optional<Read> read = reader(in, i);
    take(read ? read->CodePoint : kReplacement);
    // Skipping just one byte keeps the loop moving and loses no good character behind a bad one:
    // E3 81 41 in UTF-8 gives two U+FFFD and then "A".
    i += read ? read->Length : 1;
  }
}

[[noreturn]] void NoForm(std::string_view utf8) {
  throw EncodingError("no code page 932 form for the text \"" + std::string(utf8) + "\"");
}

}  // namespace

std::string Sjis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<Read> read = ReadUtf8(utf8, i);
    if (!read) NoForm(utf8);
    i += read->Length;
    const char32_t c = read->CodePoint;
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // Skipped before the lookup, since these code points do not fit the 16-bit half of a kForms
    // entry and would throw.
    if (c >= cp932::kDroppedFirst && c <= cp932::kDroppedLast) continue;
    // With the low half zero, the search lands on the first entry for c: U+3042 gives 0x30420000
    // and finds 0x304282A0, the bytes 82 A0. Above U+FFFF the shift loses the top bits, but the
    // check against the whole of c then refuses whatever entry was found.
    const std::uint32_t key = static_cast<std::uint32_t>(c) << 16;
    const std::uint32_t* end = cp932::kForms + cp932::kFormCount;
    const std::uint32_t* form = std::lower_bound(cp932::kForms, end, key);
    if (form == end || (*form >> 16) != c) NoForm(utf8);
    const std::uint16_t bytes = *form & 0xFFFF;
    if (bytes > 0xFF) out += static_cast<char>(bytes >> 8);
    out += static_cast<char>(bytes & 0xFF);
  }
  return out;
}

std::string Utf8FromSjis(std::string_view sjis) {
  std::string out;
  // Two bytes become at most three in UTF-8. Single bytes that grow to three can exceed this, and
  // the string then reallocates.
  out.reserve(sjis.size() * 3 / 2);
  Decode(sjis, ReadSjis, [&](char32_t c) { AppendUtf8(out, c); });
  return out;
}

std::u32string CodePointsFromSjis(std::string_view sjis) {
  std::u32string out;
  // Every step of Decode consumes at least one byte and yields one code point, so the input's size
  // is always enough.
  out.reserve(sjis.size());
  Decode(sjis, ReadSjis, [&](char32_t c) { out += c; });
  return out;
}

std::u32string CodePointsFromUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  Decode(utf8, ReadUtf8, [&](char32_t c) { out += c; });
  return out;
}

}  // namespace qb
