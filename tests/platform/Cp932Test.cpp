// The converters of code page 932 read tables, so that a platform whose C library has no code
// page 932 converts as the desktop does; here, on Linux, they must agree with glibc's own
// converter on every character and on strings of every kind, the broken ones included.
#include <iconv.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/Cp932.h"
#include "platform/Errors.h"

namespace qb {
namespace {

// The converters as they were made on glibc: on a sequence that does not convert, either
// nothing (strict) or the replacement written and one byte skipped.
class Glibc {
 public:
  Glibc(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Glibc() { iconv_close(cd_); }
  Glibc(const Glibc&) = delete;
  Glibc& operator=(const Glibc&) = delete;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's value for a failure
  bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> Run(std::string_view in, std::string_view replacement, bool strict) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    std::size_t used = 0;
    while (srcLeft > 0) {
      char* dst = out.data() + used;
      std::size_t dstLeft = out.size() - used;
      const std::size_t result = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      used = static_cast<std::size_t>(dst - out.data());
      if (result != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      if (strict) return std::nullopt;
      if (out.size() - used < replacement.size()) out.resize(out.size() * 2 + replacement.size());
      out.replace(used, replacement.size(), replacement);
      used += replacement.size();
      ++src;
      --srcLeft;
    }
    out.resize(used);
    return out;
  }

 private:
  iconv_t cd_;
};

std::u32string FromUtf32(const std::string& le) {
  std::u32string out;
  for (std::size_t i = 0; i + 3 < le.size(); i += 4) {
    const auto* b = reinterpret_cast<const unsigned char*>(le.data() + i);
    out += static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (b[3] << 24));
  }
  return out;
}

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
constexpr char kUtf32Replacement[] = {'\xFD', '\xFF', '\0', '\0'};

class Cp932AgainstGlibc : public ::testing::Test {
 protected:
  Glibc toSjis_{"CP932", "UTF-8"};
  Glibc sjisToUtf8_{"UTF-8", "CP932"};
  Glibc sjisToUtf32_{"UTF-32LE", "CP932"};
  Glibc utf8ToUtf32_{"UTF-32LE", "UTF-8"};

  void SetUp() override {
    ASSERT_TRUE(toSjis_.Open() && sjisToUtf8_.Open() && sjisToUtf32_.Open() && utf8ToUtf32_.Open())
        << "this system's iconv lacks CP932";
  }

  // Every converter on one string, as glibc does it; false at the first difference.
  ::testing::AssertionResult Agree(const std::string& in) {
    const auto what = [&](const char* name) {
      std::string hex;
      for (unsigned char c : in)
        hex += "0123456789ABCDEF"[c >> 4], hex += "0123456789ABCDEF"[c & 15];
      return ::testing::AssertionFailure() << name << " differs from glibc on " << hex;
    };
    const std::optional<std::string> sjis = toSjis_.Run(in, {}, true);
    try {
      const std::string ours = Sjis(in);
      if (!sjis) return what("Sjis (converted what glibc refuses)");
      if (ours != *sjis) return what("Sjis");
    } catch (const EncodingError&) {
      if (sjis) return what("Sjis (threw)");
    }
    if (Utf8FromSjis(in) != *sjisToUtf8_.Run(in, kUtf8Replacement, false))
      return what("Utf8FromSjis");
    const std::string_view r32(kUtf32Replacement, 4);
    if (CodePointsFromSjis(in) != FromUtf32(*sjisToUtf32_.Run(in, r32, false)))
      return what("CodePointsFromSjis");
    if (CodePointsFromUtf8(in) != FromUtf32(*utf8ToUtf32_.Run(in, r32, false)))
      return what("CodePointsFromUtf8");
    return ::testing::AssertionSuccess();
  }
};

std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
  } else if (c < 0x10000) {
    out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
  } else {
    out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  }
  return out;
}

// Several tests, not one, so that they run side by side: the whole takes half a minute in the
// test build.
TEST_F(Cp932AgainstGlibc, EveryByteAndEveryPairOfBytes) {
  // Alone, between letters, and every pair.
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    ASSERT_TRUE(Agree(one));
    ASSERT_TRUE(Agree("A" + one + "B"));
    for (int second = 0; second < 256; ++second) {
      ASSERT_TRUE(Agree(one + static_cast<char>(second)));
    }
  }
}

// Every code point written in UTF-8, the surrogate halves (which UTF-8 may not hold) too: one
// test a plane.
class Cp932PlaneAgainstGlibc : public Cp932AgainstGlibc,
                               public ::testing::WithParamInterface<char32_t> {};

TEST_P(Cp932PlaneAgainstGlibc, EveryCodePointInUtf8) {
  constexpr char32_t kPlane = 0x10000;
  for (char32_t c = GetParam() * kPlane; c < (GetParam() + 1) * kPlane; ++c) {
    ASSERT_TRUE(Agree(Utf8Of(c)));
  }
}

INSTANTIATE_TEST_SUITE_P(Planes, Cp932PlaneAgainstGlibc,
                         ::testing::Range(char32_t{0}, char32_t{17}));

TEST_F(Cp932AgainstGlibc, TheFormsUtf8Forbids) {
  // Overlong forms, and forms past U+10FFFF.
  for (const char* odd :
       {"\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xF0\x80\x80\x80",
        "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xFC\x84\x80\x80\x80\x80", "\xFE", "\xFF"}) {
    ASSERT_TRUE(Agree(odd));
  }
}

TEST_F(Cp932AgainstGlibc, RandomStrings) {
  // Strings of every kind: the bytes that start and end characters of both, mixed with
  // ASCII, cut anywhere.
  std::mt19937 random(932);
  const unsigned char kinds[] = {0x41, 0x5C, 0x7E, 0x80, 0x81, 0x82, 0x87, 0x9F, 0xA0, 0xA1,
                                 0xC3, 0xDF, 0xE0, 0xE3, 0xED, 0xEE, 0xF0, 0xF4, 0xFA, 0xFC,
                                 0xFD, 0xFF, 0x40, 0x7F, 0xBF, 0x9E, 0x88, 0xE2};
  for (int n = 0; n < 200000; ++n) {
    std::string s(random() % 9, '\0');
    for (char& c : s) {
      c = static_cast<char>(random() % 3 == 0 ? random() % 256
                                              : kinds[random() % (sizeof kinds / sizeof kinds[0])]);
    }
    ASSERT_TRUE(Agree(s));
  }
}

}  // namespace
}  // namespace qb
