#pragma once
#include <SDL.h>

#include <memory>

namespace qb {

// Makes Escape close SDL's message box on X11 the way its close box does.
//
// SDL's X11 box lets Escape press only a button marked for it, and answers with that button.
// The game's confirmation has no button that is safe for Escape (its last question resets the
// record on No), so no button is marked, and Escape would do nothing. This watcher listens,
// over a display connection of its own, for Escape in the box that belongs to the game window
// and then asks the box to close, which SDL reports as the close box: neither Yes nor No.
//
// It does nothing when the window is not on X11 or libX11 is not loaded.
class X11DialogEscape {
 public:
  explicit X11DialogEscape(SDL_Window* owner);
  ~X11DialogEscape();
  X11DialogEscape(const X11DialogEscape&) = delete;
  X11DialogEscape& operator=(const X11DialogEscape&) = delete;

  // Called every few milliseconds while the box is open.
  void Poll();
  // Closes the box as soon as it is found: for Escape pressed while the game window, not the
  // box, had the keyboard.
  void RequestClose();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb
