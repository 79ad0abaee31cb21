#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/Dialogs.h"
#include "platform/core/DialogBox.h"

namespace qb {

class BoxWindow;

// The game's dialog boxes, drawn by the window over its picture, on the calling thread.
//
// Each box runs a modal loop of its own until it is answered: it waits for the window's input,
// which goes to the box alone, and calls the idle function whenever it is due, so that the
// game's frames go on behind the box, as the form toolkit's dialogs kept its timers running.
// Every error also goes to standard error, whole. Without a window (before it exists, once the
// display has gone) or after a signal asked the game to close, no box opens: nobody is there to
// answer it, and a question counts as closed.
class WindowDialogs : public Dialogs {
 public:
  explicit WindowDialogs(BoxWindow* window) : window_(window) {}

  // idle returns the milliseconds it can wait before it wants to run again.
  void SetIdle(std::function<int()> idle) { idle_ = std::move(idle); }
  // The display has gone: nothing can be shown any more.
  void DisplayLost() { displayGone_ = true; }
  bool DisplayGone() const { return displayGone_; }

  DialogResult Confirm(const std::string& text) override;
  void Message(const std::string& text) override;
  void ShowError(const std::string& utf8Text) override;

 private:
  // Whether a box can open now: there is a window, no box is open already (a box opened from
  // the idle function, inside another) and, for a box that waits for the player (a question,
  // a message), the window is not closing. What cannot be shown goes to standard error.
  bool CanShow(bool waitsForPlayer) const;
  // The button pressed, counted from the left, or DialogBox::kClosed.
  int Run(BoxKind kind, std::u32string_view text);

  BoxWindow* window_;
  bool displayGone_ = false;
  std::function<int()> idle_;
  bool open_ = false;
};

}  // namespace qb
