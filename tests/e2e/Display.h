#pragma once
// The tests' hold on a desktop: its windows and pictures, a player's mouse and keys, and the
// waits for what the game shows.
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/Basics.h"
#include "e2e/Desktop.h"
#include "e2e/Pictures.h"

namespace qb::e2e {

class Display {  // the environment's desktop unless told otherwise
 public:
  Display() : desktop_(TheDesktop()) {}
  explicit Display(Desktop& desktop) : desktop_(desktop) {}
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  Rect Screen() const { return desktop_.Screen(); }
  std::vector<Window> Named(const std::string& name) { return desktop_.Named(name); }
  // The first window with exactly this title; 0 when none shows within `limit`.
  Window WaitWindowNamed(const std::string& title, Ms limit);
  // The game's window ("Q.B.", the first to appear); 0 when none shows within `limit`.
  Window WaitGameWindow(Ms limit) { return WaitWindowNamed("Q.B.", limit); }
  std::optional<Rect> Geometry(Window w) { return desktop_.Geometry(w); }
  std::string Class(Window w) { return desktop_.Class(w); }
  Shot Grab(const Rect& r) { return desktop_.Grab(r); }
  void Close(Window w) { desktop_.Close(w); }
  // The mouse and keys of this desktop (the free functions below are the environment's).
  void Click(Window w, int x, int y, int button = 1) { desktop_.Click(w, x, y, button); }
  void MoveMouse(Window w, int x, int y) { desktop_.MoveMouse(w, x, y); }
  void Key(Window w, const std::string& keys) { desktop_.Key(w, keys); }
  void Focus(Window w) { desktop_.Focus(w); }

 private:
  Desktop& desktop_;
};

// Mouse and keys on the environment's desktop, in coordinates of the window. A tool that
// fails fails the test.
void Click(Window w, int x, int y);
void Clicks(Window w, const std::vector<PicturePoint>& points);
void RightClick(Window w, int x, int y);
void MoveMouse(Window w, int x, int y);
void Key(Window w, const std::string& keys);
// xdotool itself, on X11 only: a test that runs on Wayland too says what it does through the
// functions above.
void Xdotool(std::vector<std::string> args);
// The xdotool arguments of a left click, to chain several into one run of xdotool.
std::vector<std::string> ClickAt(Window w, int x, int y);
std::string Id(Window w);

// Polls the region until `changes` new frames have been seen or `limit` has passed; returns
// the last picture seen.
Shot NextFrame(Display& x, const Rect& r, const Shot& before, int changes = 2, Ms limit = Ms(400));
// Polls until the region shows `want` exactly, at most `limit`.
bool WaitForPicture(Display& x, const Rect& r, const Shot& want, Ms limit, Shot* last = nullptr);
// Polls until the region shows a picture `pred` accepts, at most `limit`; `last` is the last
// picture seen.
template <typename Pred>
bool PollPicture(Display& x, const Rect& r, Ms limit, Shot& last, Pred pred) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    last = x.Grab(r);
    if (pred(last)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Ms(30));
  }
}

}  // namespace qb::e2e
