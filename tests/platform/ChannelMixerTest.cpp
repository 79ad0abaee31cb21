#include "platform/core/ChannelMixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace qb {
namespace {

using Samples = std::vector<std::int16_t>;  // left, right, left, right, ...

WaveHandle MakeWave(const Samples& s) {
  auto w = std::make_shared<WaveData>();
  // The buffer is sized in bytes, two for each sample. An empty wave skips the memcpy because
  // data() may then be null, which memcpy must not be given even for a length of zero.
  w->Samples.resize(s.size() * 2);
  if (!s.empty()) std::memcpy(w->Samples.data(), s.data(), w->Samples.size());
  return w;
}

// A wave whose every sample differs, starting from first.
Samples Ramp(int frames, int first) {
  // Ramp(3, 1) gives 1 to 6, the frames (1, 2), (3, 4), (5, 6), so a lost, repeated or swapped
  // sample shows.
  Samples s(static_cast<std::size_t>(frames) * 2);
  std::iota(s.begin(), s.end(), static_cast<std::int16_t>(first));
  return s;
}

Samples MixFrames(ChannelMixer& mixer, int frames) {
  // Filled with 0xAB so that bytes Mix leaves unwritten cannot pass for silence. A frame takes 4
  // bytes, two for each side.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(frames) * 4, 0xAB);
  mixer.Mix(out.data(), static_cast<int>(out.size()));
  Samples s(out.size() / 2);
  std::memcpy(s.data(), out.data(), out.size());
  return s;
}

TEST(ChannelMixerTest, WavesOnOneChannelFollowEachOtherWithoutAGap) {
  struct Case {
    std::string Name;
    int FirstFrames, SecondFrames;
    std::vector<int> Buffers;  // the frames asked for by each call of the device
  };
  const std::vector<Case> cases = {
      {"one buffer", 3, 2, {8}},
      {"a frame at a time", 3, 2, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"first ends with a buffer", 3, 2, {3, 5}},
      {"first ends inside a buffer", 3, 2, {2, 6}},
      // Longer than the mixer's working chunk, so the seam falls between two chunks.
      {"long waves, one big buffer", 700, 900, {2048}},
      {"long waves, device-sized buffers", 700, 900, {512, 512, 512, 512}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ChannelMixer mixer;
    Samples first = Ramp(c.FirstFrames, 1), second = Ramp(c.SecondFrames, 5000);
    mixer.Queue(0, MakeWave(first));
    mixer.Queue(0, MakeWave(second));

    Samples heard;
    for (int frames : c.Buffers) {
      Samples part = MixFrames(mixer, frames);
      heard.insert(heard.end(), part.begin(), part.end());
    }
    // With waves of 3 and 2 frames and 8 frames asked for, 10 samples are followed by 6 zeros.
    Samples expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    expected.resize(heard.size(), 0);  // then silence
    EXPECT_EQ(heard, expected);
  }
}

TEST(ChannelMixerTest, FinishedWavesAreHandedOverAndNotKept) {
  ChannelMixer mixer;
  WaveHandle a = MakeWave(Ramp(4, 1)), b = MakeWave(Ramp(4, 100));
  // Weak pointers watch the waves without keeping them alive, and the handles are moved into the
  // mixer, so expiry shows that the mixer has let go too.
  std::weak_ptr<const WaveData> watchA = a, watchB = b;
  mixer.Queue(0, std::move(a));
  mixer.Queue(0, std::move(b));

  std::vector<WaveHandle> finished;
  MixFrames(mixer, 6);  // all of a, half of b
  mixer.TakeFinished(finished);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0], watchA.lock());
  EXPECT_EQ(mixer.Waiting(0), 1u);
  finished.clear();
  EXPECT_TRUE(watchA.expired());
  EXPECT_FALSE(watchB.expired());  // still playing

  MixFrames(mixer, 6);
  mixer.TakeFinished(finished);
  finished.clear();
  EXPECT_TRUE(watchB.expired());
  EXPECT_TRUE(mixer.Silent());
}

TEST(ChannelMixerTest, ChannelsAddUpAndClipOnceAtTheEnd) {
  struct Case {
    std::string Name;
    std::vector<std::int16_t> PerChannel;  // one constant frame value per channel
    std::int16_t Expected;
  };
  const std::vector<Case> cases = {
      {"two channels add", {1000, -300}, 700},
      {"too loud clips high", {30000, 30000}, 32767},
      {"too quiet clips low", {-30000, -30000}, -32768},
      {"extremes cancel", {32767, -32768}, -1},
      // Clipping after each channel would give 2767.
      {"clipped only after the sum", {30000, 30000, -30000}, 30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ChannelMixer mixer;
    for (std::size_t ch = 0; ch < c.PerChannel.size(); ++ch) {
      // The values go to channels 0, 2 and 4, so the sum must not depend on neighbouring channels.
      // Each wave is two frames long, which leaves the third frame silent.
      mixer.Queue(static_cast<int>(ch * 2), MakeWave(Samples(4, c.PerChannel[ch])));
    }
    EXPECT_EQ(MixFrames(mixer, 3), (Samples{c.Expected, c.Expected, c.Expected, c.Expected, 0, 0}));
  }
}

TEST(ChannelMixerTest, ClearDropsWhatPlaysAndWaitsOnThatChannelOnly) {
  ChannelMixer mixer;
  mixer.Queue(1, MakeWave(Samples(8, 100)));
  mixer.Queue(1, MakeWave(Samples(8, 200)));
  mixer.Queue(2, MakeWave(Samples(8, 7)));
  // One frame is mixed first so that Clear meets a wave already playing as well as one still
  // waiting.
  MixFrames(mixer, 1);
  mixer.Clear(1);

  std::vector<WaveHandle> finished;
  mixer.TakeFinished(finished);
  EXPECT_EQ(finished.size(), 2u);
  EXPECT_EQ(MixFrames(mixer, 2), (Samples{7, 7, 7, 7}));
}

TEST(ChannelMixerTest, EmptyAndOddSizedWavesNeitherStallNorReadPastTheirEnd) {
  ChannelMixer mixer;
  mixer.Queue(0, MakeWave({}));
  auto odd = std::make_shared<WaveData>();
  // Low byte first, the first four bytes make the frame (1, 1). The two 9s must be dropped, not
  // joined to the next wave.
  odd->Samples = {1, 0, 1, 0, 9, 9};  // one whole frame and half a frame
  mixer.Queue(0, odd);
  mixer.Queue(0, MakeWave({5, 5}));
  EXPECT_EQ(MixFrames(mixer, 3), (Samples{1, 1, 5, 5, 0, 0}));
  EXPECT_TRUE(mixer.Silent());
}

}  // namespace
}  // namespace qb

namespace qb {
namespace {

// The player's volume scales the sum of the channels before it is clipped: a loud pair of
// waves made softer is softer, not a clipped sum made softer; 0 (muted) is exact silence, and
// the waves still play on to their end underneath, so that a sound unmuted goes on in time.
TEST(ChannelMixerTest, TheLevelScalesTheMixBeforeItIsClippedAndZeroIsSilence) {
  struct Case {
    const char* name;
    int level;
    std::int16_t a, b;      // one sample each of two channels
    std::int16_t expected;  // what is heard
  };
  const Case cases[] = {
      {"full", 100, 1000, 2000, 3000},
      {"60 %", 60, 1000, 2000, 1800},
      {"negative samples round towards zero", 60, -1000, -1001, -1200},
      {"a sum beyond a sample, made softer before the clip", 50, 30000, 30000, 30000},
      {"the same at full level clips", 100, 30000, 30000, 32767},
      {"muted", 0, 30000, -5, 0},
      {"out of range below is muted", -20, 1000, 1000, 0},
      {"out of range above is full", 250, 1000, 1000, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChannelMixer mixer;
    mixer.SetLevel(c.level);
    mixer.Queue(0, MakeWave({c.a, c.a, c.a, c.a}));
    mixer.Queue(1, MakeWave({c.b, c.b, c.b, c.b}));
    const Samples heard = MixFrames(mixer, 3);
    EXPECT_EQ(heard, (Samples{c.expected, c.expected, c.expected, c.expected, 0, 0}));
    EXPECT_TRUE(mixer.Silent()) << "played to the end, heard or not";
  }
}

}  // namespace
}  // namespace qb
