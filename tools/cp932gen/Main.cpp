// qb-cp932gen HEADER SOURCE: writes the tables of code page 932 that platform/core/Cp932.cpp
// converts with, as C++, read off glibc's own converter. The game's strings are code
// page 932, and a platform without that converter (a browser's C library has none) must
// convert them exactly as the desktop does; a table made from the desktop's converter is the
// one way to be sure of that. The output is the same on every run, so the committed copy can
// be made again and compared.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's value for a failure
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP932");
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // The whole input converted, or none when any of it does not convert.
  std::optional<std::string> Whole(const std::string& in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(64, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft)
      return std::nullopt;
    out.resize(out.size() - dstLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

std::uint32_t Utf32(const std::string& le) {
  const auto* b = reinterpret_cast<const unsigned char*>(le.data());
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::string Hex(unsigned v, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, v);
  return text;
}

// Numbers, a dozen to a line.
template <class T>
void WriteList(std::ostream& out, const std::vector<T>& values, int digits) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << (i % 12 == 0 ? "    " : " ") << Hex(values[i], digits) << ",";
    if (i % 12 == 11 || i + 1 == values.size()) out << "\n";
  }
}

std::string Generate() {
  Iconv decode("UTF-32LE", "CP932");
  Iconv encode("CP932", "UTF-32LE");
  // One byte: the code point, or none (a lead byte, or a byte that is no character).
  std::vector<std::uint16_t> single(256, 0xFFFF);
  for (int b = 0; b < 256; ++b) {
    if (auto cp = decode.Whole(std::string(1, static_cast<char>(b))); cp && cp->size() == 4)
      single[b] = static_cast<std::uint16_t>(Utf32(*cp));
  }
  // Two bytes, lead by lead: each lead's 256 trails, 0 where the pair is no character.
  std::vector<std::uint8_t> leads;
  std::vector<std::uint16_t> pairs;
  for (int lead = 0; lead < 256; ++lead) {
    if (single[lead] != 0xFFFF) continue;
    std::vector<std::uint16_t> row(256, 0);
    bool any = false;
    for (int trail = 0; trail < 256; ++trail) {
      const std::string in{static_cast<char>(lead), static_cast<char>(trail)};
      if (auto cp = decode.Whole(in); cp && cp->size() == 4) {
        const std::uint32_t c = Utf32(*cp);
        if (c > 0xFFFF || c == 0) throw std::runtime_error("a pair outside the table's range");
        row[trail] = static_cast<std::uint16_t>(c);
        any = true;
      }
    }
    if (!any) continue;
    leads.push_back(static_cast<std::uint8_t>(lead));
    pairs.insert(pairs.end(), row.begin(), row.end());
  }
  // Every code point that has a form, past ASCII (which is itself), with that form.
  std::vector<std::uint32_t> encoded;
  std::vector<std::uint32_t> dropped;
  for (std::uint32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string in{static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                         static_cast<char>((c >> 16) & 0xFF), static_cast<char>(c >> 24)};
    auto bytes = encode.Whole(in);
    if (!bytes) continue;
    // glibc writes nothing for the tag characters, and takes them all the same.
    if (bytes->empty()) {
      if (!dropped.empty() && dropped.back() + 1 != c)
        throw std::runtime_error("characters written as nothing, in more than one range");
      dropped.push_back(c);
      continue;
    }
    if (c > 0xFFFF || bytes->size() > 2)
      throw std::runtime_error("a form outside the table's range");
    std::uint32_t form = static_cast<unsigned char>((*bytes)[0]);
    if (bytes->size() == 2) form = (form << 8) | static_cast<unsigned char>((*bytes)[1]);
    encoded.push_back((c << 16) | form);
  }
  for (std::uint32_t c = 0; c < 0x80; ++c) {
    const std::string in{static_cast<char>(c), 0, 0, 0};
    auto bytes = encode.Whole(in);
    if (!bytes || *bytes != std::string(1, static_cast<char>(c)))
      throw std::runtime_error("ASCII that is not itself");
  }

  std::ostringstream out;
  out << "// Made by tools/cp932gen from glibc's converter: do not edit; make it again with\n"
         "//   qb-cp932gen src/platform/core/Cp932Tables.h src/platform/core/Cp932Tables.cpp\n"
         "#include \"platform/core/Cp932Tables.h\"\n\nnamespace qb::cp932 {\n\n"
         "const std::uint16_t kSingle[256] = {\n";
  WriteList(out, single, 4);
  out << "};\n\nconst std::uint8_t kLeads[kLeadCount] = {\n";
  WriteList(out, leads, 2);
  out << "};\n\nconst std::uint16_t kPairs[kLeadCount * 256] = {\n";
  WriteList(out, pairs, 4);
  out << "};\n\nconst std::uint32_t kForms[kFormCount] = {\n";
  WriteList(out, encoded, 8);
  out << "};\n\n}  // namespace qb::cp932\n";
  std::ostringstream header;
  header << "#pragma once\n"
            "// Made by tools/cp932gen from glibc's converter: do not edit; make it again with\n"
            "//   qb-cp932gen src/platform/core/Cp932Tables.h src/platform/core/Cp932Tables.cpp\n"
            "// Code page 932 as tables, private to Cp932.cpp.\n"
            "#include <cstdint>\n\nnamespace qb::cp932 {\n\n"
            "// The lead bytes of the two-byte characters, and how many.\n"
            "inline constexpr int kLeadCount = "
         << leads.size()
         << ";\n"
            "// The code point of each single byte; 0xFFFF where that byte alone is none.\n"
            "extern const std::uint16_t kSingle[256];\n"
            "extern const std::uint8_t kLeads[kLeadCount];\n"
            "// Lead by lead (kLeads' order), the code point of each trail byte; 0 where the pair\n"
            "// is none.\nextern const std::uint16_t kPairs[kLeadCount * 256];\n\n"
            "// Every code point past ASCII that has a form, rising: the code point in the high\n"
            "// half, the form in the low (one byte, or the lead byte above the trail).\n"
            "inline constexpr int kFormCount = "
         << encoded.size()
         << ";\nextern const std::uint32_t kForms[kFormCount];\n"
            "// The characters that take no bytes at all (the tag characters): the converter\n"
            "// drops them.\ninline constexpr char32_t kDroppedFirst = "
         << Hex(dropped.empty() ? 1 : dropped.front(), 5)
         << ";\ninline constexpr char32_t kDroppedLast = "
         << Hex(dropped.empty() ? 0 : dropped.back(), 5) << ";\n\n}  // namespace qb::cp932\n";
  return header.str() + "\x1E" + out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: qb-cp932gen SIZES.h TABLES.cpp\n";
    return 2;
  }
  try {
    const std::string both = Generate();
    const std::size_t cut = both.find('\x1E');
    std::ofstream sizes(argv[1], std::ios::binary | std::ios::trunc);
    sizes << both.substr(0, cut);
    std::ofstream tables(argv[2], std::ios::binary | std::ios::trunc);
    tables << both.substr(cut + 1);
    if (!sizes || !tables) throw std::runtime_error("cannot write the tables");
  } catch (const std::exception& error) {
    std::cerr << "qb-cp932gen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
