#pragma once
// The desktop the game's window is on, X11 or Wayland, as the tests see and drive it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/Basics.h"
#include "e2e/Pictures.h"
#include "platform/Viewport.h"

namespace qb::e2e {

// What the tests need of the desktop the game's window is on: its windows, pictures of the
// screen, and a player's pointer and keys in coordinates of a window. One drives an X server
// (Xlib and xdotool), the other a compositor of tests/e2e/wayland.sh (sway's IPC, grim, and the
// virtual pointer and keyboard of the wayvnc attached to it).
class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual Rect Screen() = 0;
  // Every mapped top-level window with this title, in stacking order (bottom first).
  virtual std::vector<Window> Named(const std::string& name) = 0;
  virtual std::optional<Rect> Geometry(Window w) = 0;
  // What a desktop matches the window to its menu entry by: the class of WM_CLASS on X11, the
  // application id on Wayland.
  virtual std::string Class(Window w) = 0;
  // A picture of r. Only the part on the screen can be read; the rest stays black.
  Shot Grab(const Rect& r);
  // Asks the window to close, as its close box (or the compositor's own close) does.
  virtual void Close(Window w) = 0;
  // A press and a release of `button` (1 left, 2 middle, 3 right) at (x, y).
  virtual void Click(Window w, int x, int y, int button) = 0;
  // Left clicks at each point in turn, as quickly as the desktop takes them.
  virtual void Clicks(Window w, const std::vector<PicturePoint>& points) = 0;
  virtual void MoveMouse(Window w, int x, int y) = 0;
  // Keys by xdotool's names, to the window: "F1", "y", "Return", "alt+Return"; several, one
  // after the other, separated by spaces: "plus plus KP_Add".
  virtual void Key(Window w, const std::string& keys) = 0;
  // Gives the window the keyboard's focus, and waits until it has it.
  virtual void Focus(Window w) = 0;

 protected:
  // The pixels of `part`, which lies on the screen; a shot of another size when they cannot
  // be read.
  virtual Shot ReadScreen(const Rect& part) = 0;
};

// The desktop of the environment the tests run in: the compositor of $QB_WAYLAND_NAME when
// WAYLAND_DISPLAY is set and DISPLAY is not, the X server of DISPLAY otherwise. Made on first
// use, for the whole run.
Desktop& TheDesktop();
bool OnWayland();
std::unique_ptr<Desktop> MakeX11Desktop();
// The compositor `wayland.sh start name` runs.
std::unique_ptr<Desktop> MakeWaylandDesktop(const std::string& name);
// tests/e2e/wayland.sh, and what it prints for `env name`: XDG_RUNTIME_DIR=..., one a line.
fs::path WaylandScript();
std::vector<std::string> WaylandEnvironment(const std::string& name);

}  // namespace qb::e2e
