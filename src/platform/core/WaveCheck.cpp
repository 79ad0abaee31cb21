#include "platform/core/WaveCheck.h"

#include <cstring>
#include <optional>

#include "platform/Errors.h"
#include "platform/ReadOnlyFile.h"
#include "platform/core/LittleEndian.h"

namespace qb {

namespace {

// The game's sounds last a second or two. A bigger file is refused rather than converted: at
// the device's rate a small file of low-rate samples can grow twenty-fold.
constexpr std::int64_t kMaxFileBytes = 8 << 20;

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

[[noreturn]] void Fail(const std::string& fileName, const std::string& why) {
  throw SoundError(FileProblem{FileFault::ReadWave, why, fileName});
}

std::vector<std::uint8_t> ReadWhole(const std::string& fileName) {
  ReadOnlyFile in(fileName);
  if (!in.IsOpen()) Fail(fileName, in.Why());
  std::optional<std::string> content = in.ReadAll(kMaxFileBytes);
  if (!content) Fail(fileName, in.Why());
  if (static_cast<std::int64_t>(content->size()) > kMaxFileBytes) {
    Fail(fileName, TooLargeReason("over " + std::to_string(kMaxFileBytes), kMaxFileBytes));
  }
  return std::vector<std::uint8_t>(content->begin(), content->end());
}

// A converter allocates each chunk at the size its header claims, so every chunk is checked
// to lie inside the file before one sees it, and the format is checked to be plain samples.
WaveLayout CheckRiff(const std::string& fileName, const std::vector<std::uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    Fail(fileName, "not a wave file");
  }
  WaveLayout layout;
  bool haveFormat = false, haveData = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint8_t* chunk = b.data() + at;
    const std::uint64_t size = ReadU32(chunk + 4);
    if (size > b.size() - at - 8) Fail(fileName, "the file is cut off");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) Fail(fileName, "its format is cut off");
      const std::uint8_t* f = chunk + 8;
      std::uint32_t tag = ReadU16(f), channels = ReadU16(f + 2), rate = ReadU32(f + 4);
      std::uint32_t align = ReadU16(f + 12), bits = ReadU16(f + 14);
      if (tag == kExtensible && size >= 26) tag = ReadU16(f + 24);  // the sub-format's first bytes
      bool plain = (tag == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                   (tag == kFloat && bits == 32);
      if (!plain) Fail(fileName, "its samples are not plain PCM");
      if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
          align != channels * bits / 8) {
        Fail(fileName, "its format is damaged");
      }
      layout.Float = tag == kFloat;
      layout.Channels = static_cast<int>(channels);
      layout.Rate = static_cast<int>(rate);
      layout.Bits = static_cast<int>(bits);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      layout.DataAt = at + 8;
      layout.DataBytes = static_cast<std::size_t>(size);
      haveData = true;
    }
    at += 8 + size + (size & 1);
  }
  if (!haveFormat || !haveData) Fail(fileName, "the file is cut off");
  return layout;
}

}  // namespace

std::vector<std::uint8_t> ReadCheckedWave(const std::string& fileName, WaveLayout& layout) {
  std::vector<std::uint8_t> file = ReadWhole(fileName);
  layout = CheckRiff(fileName, file);
  return file;
}

}  // namespace qb
