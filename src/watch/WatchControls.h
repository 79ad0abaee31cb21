#pragma once
// The viewer's controls while a recording is watched: one line of the table per input of the
// window that does something, so that a new kind of input (a controller's button) is one more
// line.
#include <optional>

#include "platform/InputEvent.h"

namespace qb::watch {

enum class WatchControl { PauseOrResume, Step, Faster, Slower, End };

struct WatchInput {
  InputEvent::Type Kind;
  int Key;       // the virtual key code, for a key
  bool Repeats;  // whether the key (or the pad's direction) held down goes on acting as it repeats
  WatchControl Control;
  PadButton Pad = PadButton::Other;  // for a controller's press
};

// clang-format off
inline constexpr WatchInput kWatchInputs[] = {
    {InputEvent::Type::KeyDown, VK_SPACE,    false, WatchControl::PauseOrResume},
    {InputEvent::Type::KeyDown, VK_RIGHT,    true,  WatchControl::Step},
    {InputEvent::Type::KeyDown, VK_OEM_PLUS, false, WatchControl::Faster},
    {InputEvent::Type::KeyDown, VK_ADD,      false, WatchControl::Faster},
    {InputEvent::Type::KeyDown, VK_OEM_MINUS, false, WatchControl::Slower},
    {InputEvent::Type::KeyDown, VK_SUBTRACT, false, WatchControl::Slower},
    {InputEvent::Type::KeyDown, VK_ESCAPE,   false, WatchControl::End},
    {InputEvent::Type::Close,   0,           false, WatchControl::End},
    // A controller as the keys: south is Space, the D-pad's right is Right.
    {InputEvent::Type::PadDown, 0, false, WatchControl::PauseOrResume, PadButton::South},
    {InputEvent::Type::PadDown, 0, true,  WatchControl::Step,          PadButton::Right},
};
// clang-format on

// What an input of the window does while a recording is watched; nothing for the rest (the
// recording's own clicks and keys are the only ones the game gets).
inline std::optional<WatchControl> WatchControlOf(const InputEvent& e) {
  for (const WatchInput& in : kWatchInputs) {
    if (in.Kind != e.Kind) continue;
    if (in.Kind == InputEvent::Type::KeyDown && (in.Key != e.Key || (e.Repeat && !in.Repeats))) {
      continue;
    }
    if (in.Kind == InputEvent::Type::PadDown && (in.Pad != e.Pad || (e.Repeat && !in.Repeats))) {
      continue;
    }
    return in.Control;
  }
  return std::nullopt;
}

}  // namespace qb::watch
