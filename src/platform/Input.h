#pragma once

namespace qb {

enum class MouseButton { Left, Middle, Right };

// Virtual key codes, as the game's key handler knows them.
constexpr int VK_F1 = 0x70;

struct InputEvent {
  enum class Type { MouseDown, MouseMove, KeyDown, Close };
  Type Kind = Type::Close;
  int X = 0;  // picture pixels, for the mouse events
  int Y = 0;
  MouseButton Button = MouseButton::Left;
  int Key = 0;  // a virtual key code, for KeyDown
};

}  // namespace qb
