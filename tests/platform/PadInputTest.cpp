// A controller's buttons and left stick as presses: the stick's dead zone at its edges, a
// held button, a held direction repeating as a held key does, two pads at once, a pad pulled
// out, and the keys of a box that the presses stand for.
#include <gtest/gtest.h>

#include "platform/core/PadInput.h"

namespace qb::test {
namespace {

constexpr KeyRepeat kRepeat{500, 30};
using Axis = PadInput::Axis;

PadPress Pressed(PadButton b) { return {b, false}; }
PadPress Repeated(PadButton b) { return {b, true}; }

TEST(PadInput, TheStickPressesPastItsDeadZoneAndLetsGoWellInsideIt) {
  struct Step {
    int value;
    std::optional<PadPress> press;
  };
  struct Case {
    const char* what;
    Axis axis;
    std::vector<Step> steps;  // the axis moved to each value in turn, from rest
  };
  const std::optional<PadPress> none;
  // clang-format off
  const Case cases[] = {
      {"down, just short of the push", Axis::LeftY, {{kStickPush - 1, none}}},
      {"down, at the push",            Axis::LeftY, {{kStickPush, Pressed(PadButton::Down)}}},
      {"up, just short of the push",   Axis::LeftY, {{-kStickPush + 1, none}}},
      {"up, at the push",              Axis::LeftY, {{-kStickPush, Pressed(PadButton::Up)}}},
      {"up, all the way",              Axis::LeftY, {{-32768, Pressed(PadButton::Up)}}},
      {"left and right on the other axis", Axis::LeftX,
       {{-kStickPush, Pressed(PadButton::Left)}, {0, none}, {32767, Pressed(PadButton::Right)}}},
      // Between the rest and the push a held stick stays held: no flicker at the edge.
      {"held down to the edge of the rest", Axis::LeftY,
       {{32767, Pressed(PadButton::Down)}, {kStickRest, none}, {kStickPush, none}}},
      {"let go just inside the rest, then pushed again", Axis::LeftY,
       {{32767, Pressed(PadButton::Down)}, {kStickRest - 1, none},
        {kStickPush, Pressed(PadButton::Down)}}},
      {"let go on the other side of the middle", Axis::LeftY,
       {{-32768, Pressed(PadButton::Up)}, {kStickRest, none}, {kStickPush, Pressed(PadButton::Down)}}},
      {"flicked from one end to the other in one move", Axis::LeftY,
       {{32767, Pressed(PadButton::Down)}, {-32768, Pressed(PadButton::Up)}}},
      {"a wobble inside the dead zone", Axis::LeftY,
       {{kStickRest, none}, {-kStickRest, none}, {kStickPush - 1, none}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PadInput pads(kRepeat);
    for (const Step& s : c.steps) EXPECT_EQ(pads.Stick(7, c.axis, s.value, 0), s.press) << s.value;
  }
}

TEST(PadInput, AButtonHeldPressesOnceAndADirectionHeldRepeatsAsAKey) {
  PadInput pads(kRepeat);
  EXPECT_EQ(pads.Button(0, PadButton::South, true, 0), Pressed(PadButton::South));
  EXPECT_FALSE(pads.RepeatDue()) << "a button repeats";
  EXPECT_FALSE(pads.TakeRepeat(5000));
  EXPECT_EQ(pads.Button(0, PadButton::South, false, 5000), std::nullopt);

  // The D-pad: a press, the first repeat after the delay, then one each interval.
  EXPECT_EQ(pads.Button(0, PadButton::Down, true, 1000), Pressed(PadButton::Down));
  EXPECT_EQ(pads.RepeatDue(), 1500u);
  EXPECT_FALSE(pads.TakeRepeat(1499));
  EXPECT_EQ(pads.TakeRepeat(1500), Repeated(PadButton::Down));
  EXPECT_FALSE(pads.TakeRepeat(1529));
  EXPECT_EQ(pads.TakeRepeat(1530), Repeated(PadButton::Down));
  // After a busy moment the repeats go on from now, without a burst of the missed ones.
  EXPECT_EQ(pads.TakeRepeat(2000), Repeated(PadButton::Down));
  EXPECT_FALSE(pads.TakeRepeat(2000));
  EXPECT_EQ(pads.RepeatDue(), 2030u);
  // A second press of a button already down (SDL never says so twice, a mapping might) is none.
  EXPECT_EQ(pads.Button(0, PadButton::Down, true, 2010), std::nullopt);
  EXPECT_EQ(pads.Button(0, PadButton::Down, false, 2020), std::nullopt);
  EXPECT_FALSE(pads.RepeatDue()) << "repeats after the let-go";
  EXPECT_FALSE(pads.TakeRepeat(9000));

  // The stick held repeats the same way, until it comes back.
  EXPECT_EQ(pads.Stick(0, Axis::LeftY, -32768, 3000), Pressed(PadButton::Up));
  EXPECT_EQ(pads.TakeRepeat(3500), Repeated(PadButton::Up));
  EXPECT_EQ(pads.Stick(0, Axis::LeftY, 0, 3510), std::nullopt);
  EXPECT_FALSE(pads.TakeRepeat(4000));
}

TEST(PadInput, OnlyTheDirectionPressedLastRepeatsOnWhicheverPad) {
  PadInput pads(kRepeat);
  EXPECT_EQ(pads.Button(1, PadButton::Up, true, 0), Pressed(PadButton::Up));
  EXPECT_EQ(pads.Stick(2, Axis::LeftY, 32767, 100), Pressed(PadButton::Down));
  EXPECT_EQ(pads.TakeRepeat(600), Repeated(PadButton::Down));
  // The earlier one let go: the last goes on repeating.
  pads.Button(1, PadButton::Up, false, 610);
  EXPECT_EQ(pads.TakeRepeat(630), Repeated(PadButton::Down));
  // The same direction on the other pad is a press of its own.
  EXPECT_EQ(pads.Button(1, PadButton::Down, true, 640), Pressed(PadButton::Down));
  // The stick of pad 2 let go does not stop pad 1's D-pad, which now repeats.
  pads.Stick(2, Axis::LeftY, 0, 650);
  EXPECT_EQ(pads.TakeRepeat(1140), Repeated(PadButton::Down));
}

TEST(PadInput, APadPulledOutLetsGoOfWhatItHeld) {
  PadInput pads(kRepeat);
  pads.Stick(3, Axis::LeftY, 32767, 0);
  pads.Removed(3);
  EXPECT_FALSE(pads.TakeRepeat(1000)) << "a pad pulled out goes on repeating";
  // Plugged in again under the same number, with its stick still pushed: a new press.
  EXPECT_EQ(pads.Stick(3, Axis::LeftY, 32767, 2000), Pressed(PadButton::Down));
  pads.ReleaseAll();
  EXPECT_FALSE(pads.RepeatDue());
}

TEST(PadInput, InABoxLeftAndRightMoveTheFocusSouthPressesEastCloses) {
  const std::pair<PadButton, BoxKey> cases[] = {
      {PadButton::Left, BoxKey::Left},   {PadButton::Right, BoxKey::Right},
      {PadButton::South, BoxKey::Enter}, {PadButton::Start, BoxKey::Enter},
      {PadButton::East, BoxKey::Escape}, {PadButton::Up, BoxKey::Other},
      {PadButton::Down, BoxKey::Other},  {PadButton::West, BoxKey::Other},
      {PadButton::North, BoxKey::Other}, {PadButton::Back, BoxKey::Other},
      {PadButton::Guide, BoxKey::Other}, {PadButton::LeftShoulder, BoxKey::Other},
  };
  for (const auto& [button, key] : cases)
    EXPECT_EQ(PadBoxKey(button), key) << static_cast<int>(button);
}

}  // namespace
}  // namespace qb::test

namespace qb {
namespace {

// Back and Start held together on one pad are the guide button, the way out: the first of
// them pressed does what it always does, the second only leaves. On two pads, or one after
// the other is let go, they are the two buttons they are.
TEST(PadInput, BackAndStartHeldTogetherPressGuide) {
  struct Step {
    int pad;
    PadButton button;
    bool down;
    std::optional<PadButton> press;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"Back, then Start",
       {{0, PadButton::Back, true, PadButton::Back},
        {0, PadButton::Start, true, PadButton::Guide}}},
      {"Start, then Back",
       {{0, PadButton::Start, true, PadButton::Start},
        {0, PadButton::Back, true, PadButton::Guide}}},
      {"Back let go before Start",
       {{0, PadButton::Back, true, PadButton::Back},
        {0, PadButton::Back, false, std::nullopt},
        {0, PadButton::Start, true, PadButton::Start}}},
      {"on two pads",
       {{0, PadButton::Back, true, PadButton::Back},
        {1, PadButton::Start, true, PadButton::Start}}},
      {"the guide button itself", {{0, PadButton::Guide, true, PadButton::Guide}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PadInput input;
    for (const Step& s : c.steps) {
      const std::optional<PadPress> press = input.Button(s.pad, s.button, s.down, 0);
      EXPECT_EQ(press ? std::optional(press->Button) : std::nullopt, s.press);
    }
  }
  // A pad unplugged holding Back holds nothing: its Start later is only Start.
  PadInput input;
  input.Button(0, PadButton::Back, true, 0);
  input.Removed(0);
  EXPECT_EQ(input.Button(0, PadButton::Start, true, 0)->Button, PadButton::Start);
}

}  // namespace
}  // namespace qb
