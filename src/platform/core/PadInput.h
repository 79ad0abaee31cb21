#pragma once
// What a controller's buttons and left stick do, as presses the game and the boxes can take
// like keys: a button presses once however long it is held; a D-pad direction or the stick
// pushed past its dead zone presses, then repeats while held, as a held key does. No SDL here:
// the window feeds it the pads' events and asks when the next repeat is due.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/InputEvent.h"
#include "platform/core/DialogBox.h"

namespace qb {

// How a held key repeats on this desktop: the first repeat after DelayMs, then one every
// IntervalMs. The defaults are the X server's own.
struct KeyRepeat {
  int DelayMs = 660;
  int IntervalMs = 40;
};

struct PadPress {
  PadButton Button = PadButton::Other;
  bool Repeat = false;
  friend bool operator==(const PadPress&, const PadPress&) = default;
};

// The stick's reach is SDL's: -32768 to 32767 on each axis, up and left negative.
constexpr int kStickPush = 16000;  // pushed this far (about half way) it counts as a press
// and it must come back inside this to count as let go, so that a thumb resting near the edge
// does not flicker into a run of presses.
constexpr int kStickRest = 10000;

// The key of a box that a controller's press stands for, Other for none: Left and Right move the
// focus, South (and Start, the confirming button of every console menu) presses the focused
// button, East closes the box as Escape does.
BoxKey PadBoxKey(PadButton button);

class PadInput {
 public:
  enum class Axis { LeftX, LeftY };

  explicit PadInput(KeyRepeat repeat = {}) : repeat_(repeat) {}
  void SetKeyRepeat(KeyRepeat repeat) { repeat_ = repeat; }

  // A button of pad `pad` went down or up at `nowMs`; the press it makes, if any. The D-pad
  // comes as the buttons Up, Down, Left and Right. Back and Start held down together on one
  // pad press Guide, the way out of the game, in place of the second of them.
  std::optional<PadPress> Button(int pad, PadButton button, bool down, std::uint64_t nowMs);
  // The left stick of pad `pad` moved on one axis; the press it makes, if any.
  std::optional<PadPress> Stick(int pad, Axis axis, int value, std::uint64_t nowMs);
  // The pad is gone: whatever it held is let go.
  void Removed(int pad);
  // Held presses are all let go without a press of their own, as when the window loses the
  // pads to another.
  void ReleaseAll();

  // Whether a direction is held down on any pad.
  bool Holding() const { return !held_.empty(); }
  // When the held direction repeats next; none when nothing repeats.
  std::optional<std::uint64_t> RepeatDue() const;
  // The repeat that is due at `nowMs`, if one is.
  std::optional<PadPress> TakeRepeat(std::uint64_t nowMs);

 private:
  // One way of pressing a direction: a D-pad button or a stick's axis.
  enum class Source { DpadUp, DpadDown, DpadLeft, DpadRight, StickX, StickY };
  struct Held {
    int Pad;
    Source From;
    PadButton Button;
  };

  std::optional<PadPress> Press(int pad, Source from, PadButton button, std::uint64_t nowMs);
  void Release(int pad, Source from);
  const Held* Find(int pad, Source from) const;

  KeyRepeat repeat_;
  std::vector<Held> held_;  // the directions held down now, on every pad
  // The pads holding Back, and those holding Start, down now.
  std::vector<int> holdingBack_;
  std::vector<int> holdingStart_;
  // As with keys, only the direction pressed last repeats, and only until it is let go.
  std::optional<Held> repeating_;
  std::uint64_t nextRepeat_ = 0;
};

}  // namespace qb
