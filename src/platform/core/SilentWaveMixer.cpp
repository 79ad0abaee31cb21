#include <sys/stat.h>

#include <array>
#include <cstring>
#include <optional>

#include "platform/Errors.h"
#include "platform/ReadOnlyFile.h"
#include "platform/WaveMixer.h"

namespace qb {

namespace {
constexpr std::int64_t kRiffTagBytes = 4;
constexpr char kRiffTag[] = "RIFF";

// What a file's opening depends on besides its bytes: which file it is (while it is held open
// its number stays its own), its kind and permissions, its owner, the time they last changed.
using Identity = std::array<std::int64_t, 7>;
Identity IdentityOf(const struct stat& st) {
  return {
      static_cast<std::int64_t>(st.st_dev),         static_cast<std::int64_t>(st.st_ino),
      static_cast<std::int64_t>(st.st_mode),        static_cast<std::int64_t>(st.st_uid),
      static_cast<std::int64_t>(st.st_gid),         static_cast<std::int64_t>(st.st_ctim.tv_sec),
      static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}
}  // namespace

struct SilentWaveMixer::Known {
  ReadOnlyFile File;
  Identity Opened;
  explicit Known(const std::string& name) : File(name) {}
};

// Without a device a wave is still opened, so that a missing file fails here as it would with
// sound: the rest of the game behaves the same either way. Through the game's reader, so that
// a FIFO at a wave's name is refused at once rather than waited on. The game opens a wave at
// every sound it plays (a hundred a run): a name still standing for the file found to be a
// wave before, which is kept open, is only looked at and its first bytes read again, two calls
// instead of five, with the same answer.
WaveHandle SilentWaveMixer::LoadWave(const std::string& fileName) {
  auto known = known_.find(fileName);
  struct stat st;
  std::uint8_t tag[kRiffTagBytes];
  const bool still = known != known_.end() && ::stat(fileName.c_str(), &st) == 0 &&
                     IdentityOf(st) == known->second->Opened &&
                     known->second->File.ReadAt(0, tag, sizeof tag) == sizeof tag &&
                     std::memcmp(tag, kRiffTag, sizeof tag) == 0;
  if (!still) {
    if (known != known_.end()) known_.erase(known);
    auto in = std::make_shared<Known>(fileName);
    if (!in->File.IsOpen()) {
      throw SoundError(FileProblem{FileFault::ReadWave, in->File.Why(), fileName});
    }
    // Only the file's first bytes say whether it is a wave.
    std::optional<std::string> start = in->File.ReadAll(kRiffTagBytes - 1);
    if (!start) throw SoundError(FileProblem{FileFault::ReadWave, in->File.Why(), fileName});
    if (start->substr(0, kRiffTagBytes) != kRiffTag) {
      throw SoundError(FileProblem{FileFault::ReadWave, "not a wave file", fileName});
    }
    if (::fstat(in->File.Descriptor(), &st) == 0) {
      in->Opened = IdentityOf(st);
      known_.emplace(fileName, std::move(in));
    }
  }
  auto wave = std::make_shared<WaveData>();
  wave->FileName = fileName;
  return wave;
}

void SilentWaveMixer::PlayOnChannel(int channel, const WaveHandle& wave, int, int) {
  if (!Activated || channel < 0 || channel > 31 || !(Channels & (1u << channel)) || !wave) {
    throw SoundError("the sound channel is not open");
  }
}

}  // namespace qb
