#pragma once
// Keyboard play, for players on a touchpad and for anyone who would rather not aim: each key
// stands for one thing a player does with the mouse, and the game is given exactly that, down
// the same path as the mouse, so that it cannot tell the two apart. A game controller plays
// through the keys: each of its presses is the key it stands for.
#include <array>
#include <optional>

#include "platform/InputEvent.h"
#include "platform/Viewport.h"
#include "shell/Unit1.h"

namespace qb {

// What a key does with the pointer: moves it to At, then presses Button there, either or both.
// Neither for a key that does nothing at the moment (a click key held down and repeating).
struct PointerAction {
  bool Moves = false;
  bool Clicks = false;
  MouseButton Button = MouseButton::Left;
  PicturePoint At;
  friend bool operator==(const PointerAction&, const PointerAction&) = default;
};

// A key aims at the middle of an answer row: half way down its band, and half way across the
// bar the choices panel draws under it.
constexpr PicturePoint AnswerRowMiddle(int row) {
  return {kAnswerBarWidth / 2, kAnswerRowHeight * row + kAnswerRowHeight / 2};
}

// Which answer rows hold something a click picks in the current scene (an answer, a battle
// command), as the choices panel knows it: entry k for row k, entry 0 unused.
using ChoiceRows = std::array<bool, kAnswerRows + 1>;

// The action of `key` (a virtual key code) when the form's MouseY is `mouseY`, the pointer
// was last at `pointer` on the picture and `rows` hold what they hold; none for a key that
// keyboard play leaves to the form's key handler (F1 among them). Whatever else stands for
// the keys (a game controller's buttons) goes through here too, so it moves the same way.
//
// 1 to 5, on the top row or the keypad, point at the middle of that answer row and click
// there, as a player's mouse would. Up and Down move the pointer to the middle of the next
// row above or below the bar (the row MouseY is in) that holds a choice, stepping over those
// that hold none; with none further that way they go to the nearest one there is (from below
// the last, Down goes to the last), and with no choice on show they do nothing. Enter (the
// keypad's too) and Space click where the pointer was left, I right-clicks there. A click key
// held down clicks once; Up and Down repeat.
std::optional<PointerAction> KeyboardAction(int key, bool repeat, int mouseY, PicturePoint pointer,
                                            const ChoiceRows& rows);

// The key a controller's press stands for, 0 for a press that does nothing: the D-pad and the
// left stick up and down are Up and Down (and repeat as they do); South, A on most pads, is
// Enter, and so is Start, with which a player begins on any console's title; West uses an
// item as I; Back (Select) is F1, the reset prompt on the start screen. East and the rest are
// left alone: nothing in the game goes back, and a press that might answer a question by
// mistake is worse than one that does nothing.
int PadKey(PadButton button);

}  // namespace qb
