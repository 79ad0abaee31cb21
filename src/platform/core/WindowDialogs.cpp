#include "platform/core/WindowDialogs.h"

#include <cstdio>
#include <exception>

#include "platform/Bitmap.h"
#include "platform/Cp932.h"
#include "platform/core/BoxWindow.h"
#include "platform/core/CloseSignals.h"

namespace qb {

namespace {

// How long a box waits for input at a time when nothing else is due.
constexpr int kIdleWaitMs = 250;

constexpr int kYes = 0;
constexpr int kNo = 1;

}  // namespace

bool WindowDialogs::CanShow(bool waitsForPlayer) const {
  return window_ && !displayGone_ && !CloseSignalled() && !open_ &&
         !(waitsForPlayer && window_->ClosePending());
}

DialogResult WindowDialogs::Confirm(const std::string& text) {
  // Closed, not No: No answers the last question of the reset prompt with a reset.
  if (!CanShow(true)) return DialogResult::Closed;
  const int answer = Run(BoxKind::Confirm, CodePointsFromSjis(text));
  if (answer == kYes) return DialogResult::Yes;
  if (answer == kNo) return DialogResult::No;
  return DialogResult::Closed;
}

void WindowDialogs::Message(const std::string& text) {
  if (!CanShow(true)) {
    std::fprintf(stderr, "qb: %s\n", Utf8FromSjis(text).c_str());
    return;
  }
  Run(BoxKind::Message, CodePointsFromSjis(text));
}

void WindowDialogs::ShowError(const std::string& utf8Text) {
  // Whole, whatever the box has room for, and whether or not a box can show it.
  std::fprintf(stderr, "qb: %s\n", utf8Text.c_str());
  if (!CanShow(false)) return;
  Run(BoxKind::Error, CodePointsFromUtf8(utf8Text));
}

int WindowDialogs::Run(BoxKind kind, std::u32string_view text) {
  BoxWindow& window = *window_;
  DialogBox box(kind, text, window.PictureWidth(), window.PictureHeight());
  Bitmap pixels;
  box.Render(pixels);

  // The box leaves the window on every way out, an exception from the idle function included.
  struct Open {
    WindowDialogs& dialogs;
    BoxWindow& window;
    Open(WindowDialogs& d, BoxWindow& w, const Bitmap& pixels, const DialogBox& box)
        : dialogs(d), window(w) {
      dialogs.open_ = true;
      window.ShowBox(&pixels, box.Frame(),
                     [&box](Bitmap& crisp, int scale) { box.Render(crisp, scale); });
    }
    ~Open() {
      window.ShowBox(nullptr, {}, {});
      // Clicks and keys that queued up for the box are not the player's answer to anything
      // the game shows next.
      window.FlushInput();
      dialogs.open_ = false;
    }
  } open(*this, window, pixels, box);

  std::exception_ptr failure;
  while (!box.Done()) {
    int wait = kIdleWaitMs;
    if (idle_ && !failure) {
      try {
        wait = idle_();
      } catch (...) {
        failure = std::current_exception();  // handed on once the box is closed
      }
    }
    BoxInput input;
    if (window.WaitBoxInput(input, wait) && box.Handle(input)) {
      box.Render(pixels);
      window.BoxChanged();
    }
  }
  if (failure) std::rethrow_exception(failure);
  return box.Answer();
}

}  // namespace qb
