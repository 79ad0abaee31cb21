// The sound device's open, rest and close, on the mixer's own clock: a sound opens or resumes
// it, silence pauses it, a rest closes it off the game's thread, a sound during a close opens
// a new one at once, and quitting waits on a close in flight for a moment only.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/DeviceRest.h"

namespace qb::test {
namespace {

using State = DeviceRest::State;
using Step = DeviceRest::Step;
constexpr std::int64_t kRest = DeviceRest::kRestMs;
constexpr std::int64_t kQuitWait = DeviceRest::kQuitWaitMs;
constexpr std::int64_t kFrame = 111;  // about nine frames a second

enum class Event {
  Sound,      // a sound is asked for
  OpenFails,  // ... and the device that opens for it does not
  Playing,    // a frame while something still plays
  Silent,     // a frame with nothing left to play
  CloseDone,  // the closing thread has finished one close
  Quit,       // the program ends
};

struct Happening {
  Event event;
  std::int64_t at;  // on the mixer's clock; read by the frames and the quit
  Step step;        // what the owner is told to do
  State after;
  int closing;  // closes in flight after it
};

// Plays one happening; an Open step is answered by the device opening, unless it fails.
Step Play(DeviceRest& rest, const Happening& h) {
  switch (h.event) {
    case Event::Sound:
    case Event::OpenFails: {
      const Step step = rest.Sound();
      if (step == Step::Open) rest.Opened(h.event == Event::Sound);
      return step;
    }
    case Event::Playing: return rest.Frame(h.at, false);
    case Event::Silent: return rest.Frame(h.at, true);
    case Event::CloseDone: rest.CloseDone(); return Step::None;
    case Event::Quit: return rest.Quit(h.at);
  }
  return Step::None;
}

TEST(DeviceRest, OpensForASoundRestsInSilenceAndClosesOffTheGamesThread) {
  struct Case {
    const char* what;
    std::vector<Happening> happenings;
  };
  // clang-format off
  const Case cases[] = {
      {"a sound opens the closed device; frames while it plays leave it be",
       {{Event::Sound, 0, Step::Open, State::Playing, 0},
        {Event::Playing, kFrame, Step::None, State::Playing, 0},
        {Event::Sound, 2 * kFrame, Step::None, State::Playing, 0}}},
      {"the first silent frame pauses it, and the rest is counted from there",
       {{Event::Sound, 0, Step::Open, State::Playing, 0},
        {Event::Playing, 500, Step::None, State::Playing, 0},
        {Event::Silent, 1000, Step::Pause, State::Paused, 0},
        {Event::Silent, 1000 + kRest - 1, Step::None, State::Paused, 0},
        {Event::Silent, 1000 + kRest, Step::Close, State::Closed, 1}}},
      {"a sound while it rests resumes it, and the next rest starts afresh",
       {{Event::Sound, 0, Step::Open, State::Playing, 0},
        {Event::Silent, kFrame, Step::Pause, State::Paused, 0},
        {Event::Sound, kFrame + kRest - 1, Step::Resume, State::Playing, 0},
        {Event::Silent, kFrame + kRest, Step::Pause, State::Paused, 0},
        {Event::Silent, kFrame + 2 * kRest - 1, Step::None, State::Paused, 0},
        {Event::Silent, kFrame + 2 * kRest, Step::Close, State::Closed, 1}}},
      {"closed, the frames ask nothing; the close's end is only counted",
       {{Event::Sound, 0, Step::Open, State::Playing, 0},
        {Event::Silent, 0, Step::Pause, State::Paused, 0},
        {Event::Silent, kRest, Step::Close, State::Closed, 1},
        {Event::Silent, kRest + kFrame, Step::None, State::Closed, 1},
        {Event::CloseDone, kRest + 2 * kFrame, Step::None, State::Closed, 0},
        {Event::Silent, 3 * kRest, Step::None, State::Closed, 0}}},
      {"a sound during the close opens a new device at once, beside the closing one",
       {{Event::Sound, 0, Step::Open, State::Playing, 0},
        {Event::Silent, 0, Step::Pause, State::Paused, 0},
        {Event::Silent, kRest, Step::Close, State::Closed, 1},
        {Event::Sound, kRest + 1, Step::Open, State::Playing, 1},
        {Event::Playing, kRest + kFrame, Step::None, State::Playing, 1},
        {Event::CloseDone, kRest + 2 * kFrame, Step::None, State::Playing, 0}}},
      {"a second rest while the first close is still in flight closes the second device too",
       {{Event::Sound, 0, Step::Open, State::Playing, 0},
        {Event::Silent, 0, Step::Pause, State::Paused, 0},
        {Event::Silent, kRest, Step::Close, State::Closed, 1},
        {Event::Sound, kRest + 1, Step::Open, State::Playing, 1},
        {Event::Silent, kRest + 2, Step::Pause, State::Paused, 1},
        {Event::Silent, 2 * kRest + 2, Step::Close, State::Closed, 2},
        {Event::CloseDone, 2 * kRest + 3, Step::None, State::Closed, 1},
        {Event::CloseDone, 2 * kRest + 4, Step::None, State::Closed, 0}}},
      {"a device that fails to open leaves the mixer closed, and the next sound tries again",
       {{Event::OpenFails, 0, Step::Open, State::Closed, 0},
        {Event::Silent, kRest, Step::None, State::Closed, 0},
        {Event::Sound, kRest + 1, Step::Open, State::Playing, 0}}},
      {"quitting while it plays closes it on the closing thread",
       {{Event::Sound, 0, Step::Open, State::Playing, 0},
        {Event::Quit, kFrame, Step::Close, State::Ended, 1}}},
      {"quitting while it rests closes it too",
       {{Event::Sound, 0, Step::Open, State::Playing, 0},
        {Event::Silent, kFrame, Step::Pause, State::Paused, 0},
        {Event::Quit, 2 * kFrame, Step::Close, State::Ended, 1}}},
      {"quitting during a close adds none; after quitting nothing opens or closes again",
       {{Event::Sound, 0, Step::Open, State::Playing, 0},
        {Event::Silent, 0, Step::Pause, State::Paused, 0},
        {Event::Silent, kRest, Step::Close, State::Closed, 1},
        {Event::Quit, kRest + 1, Step::None, State::Ended, 1},
        {Event::Sound, kRest + 2, Step::None, State::Ended, 1},
        {Event::Silent, 3 * kRest, Step::None, State::Ended, 1},
        {Event::Quit, 3 * kRest, Step::None, State::Ended, 1}}},
      {"quitting with nothing ever opened closes nothing",
       {{Event::Quit, 0, Step::None, State::Ended, 0}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceRest rest;
    int n = 0;
    for (const Happening& h : c.happenings) {
      SCOPED_TRACE(testing::Message() << "happening " << n++ << " at " << h.at);
      EXPECT_EQ(Play(rest, h), h.step);
      EXPECT_EQ(rest.Now(), h.after);
      EXPECT_EQ(rest.ClosesInFlight(), h.closing);
    }
  }
}

TEST(DeviceRest, QuittingWaitsOnAClosesInFlightForAMomentAtMost) {
  struct Case {
    const char* what;
    bool closingBeforeQuit;  // a rest's close still in flight when the program ends
    bool openAtQuit;         // a device open when the program ends
    std::int64_t doneAfter;  // when the closes finish after the quit; -1: not in the moment
    std::vector<std::pair<std::int64_t, bool>> waiting;  // after the quit: waiting then?
  };
  const std::int64_t never = -1;
  // clang-format off
  const Case cases[] = {
      {"nothing open, nothing closing: no wait at all", false, false, never, {{0, false}}},
      {"the open device closes quickly: the wait ends with it", false, true, 20,
       {{0, true}, {19, true}, {20, false}, {kQuitWait, false}}},
      {"a slow close of the open device is left after the moment", false, true, never,
       {{0, true}, {kQuitWait - 1, true}, {kQuitWait, false}, {10 * kQuitWait, false}}},
      {"a rest's slow close in flight is left after the moment too", true, false, never,
       {{0, true}, {kQuitWait - 1, true}, {kQuitWait, false}}},
      {"both in flight: the wait lasts until both are done", true, true, 40,
       {{39, true}, {40, false}}},
  };
  // clang-format on
  constexpr std::int64_t kQuitAt = 100000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceRest rest;
    int closes = 0;
    if (c.closingBeforeQuit) {
      rest.Sound();
      rest.Opened(true);
      rest.Frame(0, true);
      ASSERT_EQ(rest.Frame(kRest, true), Step::Close);
      ++closes;
    }
    if (c.openAtQuit) {
      rest.Sound();
      rest.Opened(true);
    }
    if (rest.Quit(kQuitAt) == Step::Close) ++closes;
    bool done = false;
    for (const auto& [after, waiting] : c.waiting) {
      if (!done && c.doneAfter != never && after >= c.doneAfter) {
        for (int i = 0; i < closes; ++i) rest.CloseDone();
        done = true;
      }
      EXPECT_EQ(rest.Waiting(kQuitAt + after), waiting) << after << " ms after the quit";
    }
  }
}

}  // namespace
}  // namespace qb::test
