#include "platform/Cp932.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <type_traits>

#include "platform/Errors.h"
#include "platform/core/Owned.h"

namespace qb {
namespace {

// An iconv descriptor, opened once per direction and reused; closed at exit.
iconv_t Open(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's value for a failure
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // EINVAL alone says the conversion is not there; anything else (no descriptor or no
    // memory left) is the system's own reason, which a start that fails here must name. The
    // library loads each conversion from a file and says EINVAL when it cannot open one, so
    // a descriptor is tried before the conversion is blamed.
    int error = errno;
    if (error == EINVAL) {
      const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (probe < 0) error = errno;
      if (probe >= 0) ::close(probe);
    }
    if (error == EINVAL) {
      throw EncodingError(std::string("iconv cannot convert ") + from + " to " + to);
    }
    throw EncodingError(std::string("cannot start converting ") + from + " to " + to + ": " +
                        std::strerror(error));
  }
  return cd;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(Open(to, from)) {}

  // Converts the whole input. On a sequence that does not convert, either throws or, when
  // replacement is given, writes it and skips one input byte.
  std::string Run(std::string_view in, std::string_view replacement, bool strict) {
    iconv(cd_.get(), nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    while (srcLeft > 0) {
      if (iconv(cd_.get(), &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        std::size_t used = static_cast<std::size_t>(dst - out.data());
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dstLeft = out.size() - used;
        continue;
      }
      if (strict) {
        throw EncodingError("no code page 932 form for the text \"" + std::string(in) + "\"");
      }
      if (dstLeft < replacement.size() + 8) {
        std::size_t used = static_cast<std::size_t>(dst - out.data());
        out.resize(out.size() * 2 + replacement.size());
        dst = out.data() + used;
        dstLeft = out.size() - used;
      }
      std::memcpy(dst, replacement.data(), replacement.size());
      dst += replacement.size();
      dstLeft -= replacement.size();
      ++src;
      --srcLeft;
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return out;
  }

 private:
  Owned<std::remove_pointer_t<iconv_t>, iconv_close> cd_;
};

// "SHIFT_JIS" would turn ～ into 〜 and refuse －; CP932 is what the game's strings are.
Converter& ToSjis() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}
Converter& FromSjisToUtf8() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}
Converter& FromSjisToUtf32() {
  thread_local Converter c("UTF-32LE", "CP932");
  return c;
}

Converter& FromUtf8ToUtf32() {
  thread_local Converter c("UTF-32LE", "UTF-8");
  return c;
}

constexpr char kUtf32Replacement[] = {'\xFD', '\xFF', '\0', '\0'};

std::u32string FromUtf32Bytes(const std::string& bytes) {
  std::u32string out(bytes.size() / 4, U'\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
    out[i] = static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (b[3] << 24));
  }
  return out;
}

}  // namespace

std::string Sjis(std::string_view utf8) { return ToSjis().Run(utf8, {}, true); }

std::string Utf8FromSjis(std::string_view sjis) {
  return FromSjisToUtf8().Run(sjis, "\xEF\xBF\xBD", false);
}

std::u32string CodePointsFromSjis(std::string_view sjis) {
  return FromUtf32Bytes(FromSjisToUtf32().Run(sjis, std::string_view(kUtf32Replacement, 4), false));
}

std::u32string CodePointsFromUtf8(std::string_view utf8) {
  return FromUtf32Bytes(FromUtf8ToUtf32().Run(utf8, std::string_view(kUtf32Replacement, 4), false));
}

}  // namespace qb
