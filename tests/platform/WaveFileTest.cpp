#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/WaveMixer.h"
#include "platform/desktop/WaveFile.h"
#include "support/Apart.h"
#include "support/TempDir.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void Add16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Add32(Bytes& b, std::uint32_t v) {
  Add16(b, v & 0xFFFF);
  Add16(b, v >> 16);
}
void AddTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct Format {
  std::uint16_t Tag = 1;
  std::uint16_t Channels = 1;
  std::uint32_t Rate = 22050;
  std::uint16_t Bits = 16;
};

// A RIFF wave of the given format holding the given 16-bit samples; claimedData, when set,
// is the size the data chunk's header gives instead of the true one.
Bytes MakeWav(const Format& f, const std::vector<std::int16_t>& samples,
              std::int64_t claimedData = -1) {
  Bytes b;
  AddTag(b, "RIFF");
  Add32(b, 0);
  AddTag(b, "WAVE");
  AddTag(b, "fmt ");
  Add32(b, 16);
  Add16(b, f.Tag);
  Add16(b, f.Channels);
  Add32(b, f.Rate);
  Add32(b, f.Rate * f.Channels * f.Bits / 8);
  Add16(b, f.Channels * f.Bits / 8);
  Add16(b, f.Bits);
  AddTag(b, "data");
  Add32(b, claimedData >= 0 ? static_cast<std::uint32_t>(claimedData)
                            : static_cast<std::uint32_t>(samples.size() * 2));
  for (std::int16_t s : samples) Add16(b, static_cast<std::uint16_t>(s));
  std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

class WaveFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) {
    return temp_.Write(name, bytes);
  }

  test::TempDir temp_;
  const fs::path& dir_ = temp_.Path();
};

std::vector<std::int16_t> Frames(const WaveHandle& w) {
  std::vector<std::int16_t> s(w->Samples.size() / 2);
  std::memcpy(s.data(), w->Samples.data(), s.size() * 2);
  return s;
}

TEST_F(WaveFileTest, DeviceFormatPassesThroughUnchanged) {
  std::vector<std::int16_t> samples = {1, -1, 300, -300, 32767, -32768};
  WaveHandle w = ReadWaveFile(Write("same.wav", MakeWav({1, 2, 44100, 16}, samples)), 44100);
  EXPECT_EQ(Frames(w), samples);
  EXPECT_EQ(w->FileName, (dir_ / "same.wav").string());
}

TEST_F(WaveFileTest, MonoAtHalfTheRateBecomesStereoAndKeepsItsEnd) {
  // Half a second of a steady level; resampled to twice the rate it must last as long, to the
  // last frames, and play on both sides.
  const int frames = 11025;
  std::vector<std::int16_t> samples(frames, 8000);
  WaveHandle w = ReadWaveFile(Write("mono.wav", MakeWav({1, 1, 22050, 16}, samples)), 44100);
  std::vector<std::int16_t> out = Frames(w);
  ASSERT_EQ(out.size() % 2, 0u);
  const std::size_t stereoFrames = out.size() / 2;
  EXPECT_NEAR(static_cast<double>(stereoFrames), 2.0 * frames, 8.0);
  // Well inside the sound and near its end, both sides carry the level.
  for (std::size_t at : {out.size() / 2, out.size() - 40}) {
    EXPECT_NEAR(out[at], 8000, 400) << "at " << at;
    EXPECT_NEAR(out[at + 1], 8000, 400) << "at " << at;
  }
}

// A FIFO at a wave's name is refused at once, like a missing file: opened the ordinary way
// it would wait for a writer for ever.
TEST_F(WaveFileTest, AFifoIsRefusedWithoutWaiting) {
  const std::string fifo = (dir_ / "fifo.wav").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // The device's reader, and the silent mixer's of a game without a sound device (and of
  // qb-replay), which only looks at the first bytes.
  SilentWaveMixer silent;
  const std::function<void()> readers[] = {[&] { ReadWaveFile(fifo, 44100); },
                                           [&] { silent.LoadWave(fifo); }};
  for (const auto& read : readers) {
    const test::Apart run = test::RunApart([&] {
      try {
        read();
        return std::string("no error");
      } catch (const SoundError& e) {
        return std::string(e.what());
      }
    });
    ASSERT_EQ(run.How, test::Apart::End::Returned) << "the reader hung or crashed";
    EXPECT_NE(run.Text.find("a FIFO, not a regular file: " + fifo), std::string::npos) << run.Text;
  }
}

TEST_F(WaveFileTest, UnusableFilesThrowSoundErrorNamingTheFile) {
  std::vector<std::int16_t> some(200, 1000);
  Bytes hugeFormat = MakeWav({}, some);
  hugeFormat[16] = hugeFormat[17] = hugeFormat[18] = 0xFF;  // fmt claims about 16 MB
  hugeFormat[19] = 0x00;
  Bytes noData = MakeWav({}, {});
  noData.resize(12 + 8 + 16);
  Bytes tooBig = MakeWav({1, 2, 44100, 16}, std::vector<std::int16_t>((9 << 20) / 2, 0));

  struct Case {
    std::string Name;
    std::string Path;
  };
  const std::vector<Case> cases = {
      {"missing", (dir_ / "nowhere.wav").string()},
      {"a directory", dir_.string()},
      {"empty", Write("empty.wav", {})},
      {"text renamed", Write("text.wav", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'})},
      {"data claims 4 GB", Write("claims.wav", MakeWav({}, some, 0xFFFFFFF0))},
      {"cut off", Write("cut.wav", MakeWav({}, some, 4000))},
      {"format chunk claims 16 MB", Write("fmt.wav", hugeFormat)},
      {"no data chunk", Write("nodata.wav", noData)},
      {"compressed samples", Write("adpcm.wav", MakeWav({2, 1, 22050, 4}, some))},
      {"no channels", Write("mute.wav", MakeWav({1, 0, 22050, 16}, some))},
      {"rate zero", Write("rate.wav", MakeWav({1, 1, 0, 16}, some))},
      {"larger than any sound of the game", Write("big.wav", tooBig)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      ReadWaveFile(c.Path, 44100);
      ADD_FAILURE() << "no error";
    } catch (const SoundError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Path), std::string::npos) << e.what();
    }
  }
}

// The silent mixer keeps open the waves it found and only looks at them again when they are
// asked for again: whatever became of the file at the name since, it says what a first
// opening would.
TEST_F(WaveFileTest, TheSilentMixerSaysOfAWaveAskedForAgainWhatAFirstOpeningWould) {
  const Bytes wave = MakeWav({}, std::vector<std::int16_t>(200, 1000));
  const Bytes text{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'};
  const std::string path = Write("1.wav", wave);
  auto overwrite = [&](const char* bytes) {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes, 1, std::strlen(bytes), f);
    std::fclose(f);
  };
  auto putOver = [&](const Bytes& bytes) {  // another file renamed to the name
    fs::rename(Write("other.wav", bytes), path);
  };
  auto replaceBy = [&](const std::function<void()>& make) {
    fs::remove(path);
    make();
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* error;  // a part of the error, or nothing: it loads
  };
  // Each change comes after a load that found a wave, so that it is the one kept.
  const Step steps[] = {
      {"the first time", [] {}, nullptr},
      {"again", [] {}, nullptr},
      {"written over where it stands", [&] { overwrite("not a wave"); }, "not a wave file"},
      {"a wave again, written over where it stands", [&] { overwrite("RIFF"); }, nullptr},
      {"cut to nothing", [&] { fs::resize_file(path, 0); }, "not a wave file"},
      {"another wave put at the name", [&] { putOver(wave); }, nullptr},
      {"a text put at the name", [&] { putOver(text); }, "not a wave file"},
      {"a wave put back", [&] { putOver(wave); }, nullptr},
      {"a folder at the name", [&] { replaceBy([&] { fs::create_directory(path); }); }, "a folder"},
      {"a wave put back after it", [&] { replaceBy([&] { Write("1.wav", wave); }); }, nullptr},
      {"a FIFO at the name", [&] { replaceBy([&] { ::mkfifo(path.c_str(), 0644); }); }, "a FIFO"},
      {"a wave put back after that", [&] { replaceBy([&] { Write("1.wav", wave); }); }, nullptr},
      {"removed", [&] { fs::remove(path); }, "No such file"},
      {"a wave put back at last", [&] { Write("1.wav", wave); }, nullptr},
      {"its permissions changed", [&] { fs::permissions(path, fs::perms(0600)); }, nullptr},
  };
  SilentWaveMixer silent;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    try {
      EXPECT_EQ(silent.LoadWave(path)->FileName, path);
      EXPECT_EQ(s.error, nullptr) << "it loaded";
    } catch (const SoundError& e) {
      ASSERT_NE(s.error, nullptr) << e.what();
      EXPECT_NE(std::string(e.what()).find(s.error), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace qb
