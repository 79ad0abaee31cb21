// The pace of a watched recording and the viewer's controls, with no window: the clock is
// polled as the watch polls it, and the frames it lets through are counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "watch/WatchClock.h"
#include "watch/WatchControls.h"

namespace qb::watch {
namespace {

constexpr int kIntervalMs = 100;  // the game's timer interval in these cases

struct Press {
  int AtMs;
  WatchControl Control;
};

void Apply(WatchClock& clock, WatchControl control, std::uint64_t now) {
  switch (control) {
    case WatchControl::PauseOrResume: clock.PauseOrResume(now); break;
    case WatchControl::Step: clock.Step(now); break;
    case WatchControl::Faster: clock.Faster(now); break;
    case WatchControl::Slower: clock.Slower(now); break;
    case WatchControl::End: break;
  }
}

// Polls the clock every pollMs from fromMs to before untilMs, the presses taken first at their
// moment; the frames it let through.
int FramesTaken(WatchClock& clock, const std::vector<Press>& presses, int untilMs, int pollMs,
                int fromMs = 0) {
  int frames = 0;
  std::size_t next = 0;
  for (int t = fromMs; t < untilMs; t += pollMs) {
    for (; next < presses.size() && presses[next].AtMs <= t; ++next) {
      Apply(clock, presses[next].Control, static_cast<std::uint64_t>(t));
    }
    if (clock.TakeFrame(kIntervalMs, static_cast<std::uint64_t>(t))) ++frames;
  }
  return frames;
}

TEST(WatchClock, SpeedPauseAndStepKeys) {
  using C = WatchControl;
  struct Case {
    const char* what;
    std::vector<Press> presses;
    int frames;  // in one second, polled every millisecond
    int speed;
    bool paused;
  };
  const Case cases[] = {
      {"the game's own pace", {}, 10, 1, false},
      {"+ doubles it", {{0, C::Faster}}, 20, 2, false},
      {"+ three times: 8x", {{0, C::Faster}, {0, C::Faster}, {0, C::Faster}}, 80, 8, false},
      {"no faster than 8x",
       {{0, C::Faster}, {0, C::Faster}, {0, C::Faster}, {0, C::Faster}, {0, C::Faster}},
       80,
       8,
       false},
      {"no slower than 1x", {{0, C::Slower}, {0, C::Slower}}, 10, 1, false},
      {"- goes back a speed", {{0, C::Faster}, {0, C::Faster}, {0, C::Slower}}, 20, 2, false},
      {"a speed changed half way: 5 frames, then 10", {{500, C::Faster}}, 15, 2, false},
      {"Space pauses before the first frame", {{0, C::PauseOrResume}}, 0, 1, true},
      {"Space again goes on, from where it stood",
       {{0, C::PauseOrResume}, {500, C::PauseOrResume}},
       5,
       1,
       false},
      {"Right while paused: one frame a press",
       {{0, C::PauseOrResume}, {200, C::Step}, {300, C::Step}, {301, C::Step}},
       3,
       1,
       true},
      {"two presses at one moment: two frames",
       {{0, C::PauseOrResume}, {200, C::Step}, {200, C::Step}},
       2,
       1,
       true},
      {"Right while playing does nothing", {{250, C::Step}, {550, C::Step}}, 10, 1, false},
      {"steps not taken do not outlast the pause",
       {{0, C::PauseOrResume}, {100, C::Step}, {100, C::PauseOrResume}},
       9,
       1,
       false},
      {"paused at 4x, the speed kept",
       {{0, C::Faster}, {0, C::Faster}, {500, C::PauseOrResume}},
       20,
       4,
       true},
  };
  for (const Case& c : cases) {
    WatchClock clock(0);
    EXPECT_EQ(FramesTaken(clock, c.presses, 1000, 1), c.frames) << c.what;
    EXPECT_EQ(clock.Speed(), c.speed) << c.what;
    EXPECT_EQ(clock.Paused(), c.paused) << c.what;
  }
}

TEST(WatchClock, FramesThatCannotKeepPaceAreNotRushedAfterwards) {
  // At 8x a frame falls due every 12.5 ms; a watch that can only look every 250 ms gets one
  // frame each time, never the ones it missed all at once.
  WatchClock clock(0);
  for (int i = 0; i < 3; ++i) clock.Faster(0);
  EXPECT_EQ(FramesTaken(clock, {}, 1000, 250), 4);
  // Once it keeps up again: the one frame it still owed, then the speed's pace.
  EXPECT_EQ(FramesTaken(clock, {}, 2000, 1, 1000), 1 + 80);
}

TEST(WatchClock, WaitsUntilTheNextFrameOrForAWhileWhenPaused) {
  WatchClock clock(1000);
  EXPECT_TRUE(clock.TakeFrame(kIntervalMs, 1000));
  EXPECT_EQ(clock.WaitMs(1000), 100);
  EXPECT_EQ(clock.WaitMs(1040), 60);
  clock.Faster(1040);
  clock.Faster(1040);
  EXPECT_EQ(clock.WaitMs(1040), 15) << "60 ms of the session at 4x";
  clock.PauseOrResume(1040);
  EXPECT_EQ(clock.WaitMs(5000), WatchClock::kPausedWaitMs);
  clock.Step(5000);
  EXPECT_EQ(clock.WaitMs(5000), 0);
}

TEST(WatchClock, ABoxStandsForAMomentOfTheSessionsTime) {
  struct Case {
    const char* what;
    std::vector<Press> presses;
    int overAtMs;  // -1: not within 2.5 seconds
  };
  using C = WatchControl;
  const Case cases[] = {
      {"at 1x", {}, 1500},
      {"at 2x", {{0, C::Faster}}, 750},
      {"sped up half way", {{500, C::Faster}}, 1000},
      {"paused", {{100, C::PauseOrResume}}, -1},
      {"paused, then stepped", {{100, C::PauseOrResume}, {700, C::Step}}, 700},
      {"paused for a while", {{100, C::PauseOrResume}, {600, C::PauseOrResume}}, 2000},
  };
  for (const Case& c : cases) {
    WatchClock clock(0);
    clock.BeginMoment(1500, 0);
    int over = -1;
    std::size_t next = 0;
    for (int t = 0; t < 2500 && over < 0; ++t) {
      for (; next < c.presses.size() && c.presses[next].AtMs <= t; ++next) {
        Apply(clock, c.presses[next].Control, static_cast<std::uint64_t>(t));
      }
      if (clock.MomentOver(static_cast<std::uint64_t>(t))) over = t;
    }
    EXPECT_EQ(over, c.overAtMs) << c.what;
  }
}

TEST(WatchControls, TheWindowsInputsAndWhatTheyDo) {
  struct Case {
    InputEvent::Type kind;
    int key;
    bool repeat;
    std::optional<WatchControl> control;
    PadButton pad = PadButton::Other;
  };
  using T = InputEvent::Type;
  using C = WatchControl;
  const Case cases[] = {
      {T::KeyDown, VK_SPACE, false, C::PauseOrResume},
      {T::KeyDown, VK_SPACE, true, std::nullopt},  // held: it does not flicker
      {T::KeyDown, VK_RIGHT, false, C::Step},
      {T::KeyDown, VK_RIGHT, true, C::Step},  // held: frame after frame
      {T::KeyDown, VK_OEM_PLUS, false, C::Faster},
      {T::KeyDown, VK_ADD, false, C::Faster},
      {T::KeyDown, VK_OEM_PLUS, true, std::nullopt},
      {T::KeyDown, VK_OEM_MINUS, false, C::Slower},
      {T::KeyDown, VK_SUBTRACT, false, C::Slower},
      {T::KeyDown, VK_ESCAPE, false, C::End},
      {T::Close, 0, false, C::End},
      // The session's own inputs are in the recording: the viewer's reach nothing.
      {T::KeyDown, VK_RETURN, false, std::nullopt},
      {T::KeyDown, VK_F1, false, std::nullopt},
      {T::KeyDown, VK_1, false, std::nullopt},
      {T::MouseDown, 0, false, std::nullopt},
      {T::MouseMove, 0, false, std::nullopt},
      // A controller: south pauses as Space does, the D-pad's right steps as Right does; its
      // other presses are the session's, not the viewer's.
      {T::PadDown, 0, false, C::PauseOrResume, PadButton::South},
      {T::PadDown, 0, true, std::nullopt, PadButton::South},
      {T::PadDown, 0, false, C::Step, PadButton::Right},
      {T::PadDown, 0, true, C::Step, PadButton::Right},
      {T::PadDown, VK_SPACE, false, std::nullopt, PadButton::West},
      {T::PadDown, 0, false, std::nullopt, PadButton::East},
      {T::KeyDown, VK_SPACE, false, C::PauseOrResume, PadButton::West},
  };
  for (const Case& c : cases) {
    InputEvent e;
    e.Kind = c.kind;
    e.Key = c.key;
    e.Repeat = c.repeat;
    e.Pad = c.pad;
    EXPECT_EQ(WatchControlOf(e), c.control)
        << "key " << c.key << " pad " << static_cast<int>(c.pad) << (c.repeat ? " repeating" : "");
  }
}

}  // namespace
}  // namespace qb::watch
