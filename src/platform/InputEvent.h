#pragma once

namespace qb {

enum class MouseButton { Left, Middle, Right };

// Virtual key codes, as the game's key handler knows them. Digits and letters have the codes of
// the digit and the capital letter in ASCII.
constexpr int VK_RETURN = 0x0D;  // Enter, and Enter on the keypad
constexpr int VK_SPACE = 0x20;
constexpr int VK_UP = 0x26;
constexpr int VK_DOWN = 0x28;
constexpr int VK_1 = 0x31;
constexpr int VK_2 = 0x32;
constexpr int VK_3 = 0x33;
constexpr int VK_4 = 0x34;
constexpr int VK_5 = 0x35;
constexpr int VK_I = 0x49;
constexpr int VK_M = 0x4D;        // the sound on and off
constexpr int VK_NUMPAD1 = 0x61;  // the keypad's digits, whatever Num Lock says
constexpr int VK_NUMPAD2 = 0x62;
constexpr int VK_NUMPAD3 = 0x63;
constexpr int VK_NUMPAD4 = 0x64;
constexpr int VK_NUMPAD5 = 0x65;
constexpr int VK_F1 = 0x70;
// The keys of watching a recording.
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_ADD = 0x6B;        // + on the keypad
constexpr int VK_SUBTRACT = 0x6D;   // - on the keypad
constexpr int VK_OEM_PLUS = 0xBB;   // the key with + on it (= + on most layouts)
constexpr int VK_OEM_MINUS = 0xBD;  // the key with - on it

// What a game controller's player pressed, named by where it sits on the pad (South is A on
// most pads, East is B) rather than by its label, which differs from maker to maker. Up to
// Right are the D-pad's and the left stick's, pushed that way.
enum class PadButton {
  South,
  East,
  West,
  North,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  Up,
  Down,
  Left,
  Right,
  Other
};

struct InputEvent {
  enum class Type { MouseDown, MouseMove, KeyDown, PadDown, Close };
  Type Kind = Type::Close;
  int X = 0;  // picture pixels, for the mouse events
  int Y = 0;
  MouseButton Button = MouseButton::Left;
  int Key = 0;          // a virtual key code, for KeyDown
  bool Repeat = false;  // for KeyDown and PadDown: the key or direction is held and repeats
  PadButton Pad = PadButton::Other;  // for PadDown, a press on any controller
};

}  // namespace qb
