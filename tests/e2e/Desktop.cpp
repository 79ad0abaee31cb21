/*
 * Supplies what both kinds of desktop share: clipping a screenshot to the screen, choosing the
 * desktop from the environment, and running wayland.sh for a compositor's variables. Grab leaves
 * the actual reading to the subclass's ReadScreen.
 */
#include "e2e/Desktop.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "e2e/Process.h"

namespace qb::e2e {

Shot Desktop::Grab(const Rect& r) {
  const Rect screen = Screen();
  const int x0 = std::max(r.X, 0), y0 = std::max(r.Y, 0);
  const int x1 = std::min(r.X + r.W, screen.W), y1 = std::min(r.Y + r.H, screen.H);
  const Rect part{x0, y0, x1 - x0, y1 - y0};
  // Fully on screen, the read is returned as it is; a read of the wrong size falls through to the
  // black picture.
  if (part == r) {
    Shot whole = ReadScreen(part);
    if (whole.Width == r.W && whole.Height == r.H) return whole;
  }
  Shot s;
  s.Width = r.W;
  s.Height = r.H;
  s.Pixels.assign(static_cast<std::size_t>(r.W) * r.H * 3, 0);
  // Equality here means that the read above failed. A rectangle wholly off the screen gives a
  // width or height of zero or less.
  if (part == r || part.W <= 0 || part.H <= 0) return s;
  const Shot read = ReadScreen(part);
  if (read.Width != part.W || read.Height != part.H) return s;
  const std::size_t row = static_cast<std::size_t>(part.W) * 3;
  // With r.X = -10, x0 is 0 and each row lands 10 pixels in, leaving the left strip black.
  for (int y = 0; y < part.H; ++y)
    std::copy_n(
        read.Pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
        s.Pixels.begin() + ((static_cast<std::ptrdiff_t>(y0 - r.Y + y) * r.W) + x0 - r.X) * 3);
  return s;
}

bool OnWayland() { return !Env("WAYLAND_DISPLAY").empty() && Env("DISPLAY").empty(); }

// If the initializer throws, the static stays unset and the next call tries again.
Desktop& TheDesktop() {
  static const std::unique_ptr<Desktop> desktop = [] {
    if (!OnWayland()) return MakeX11Desktop();
    const std::string name = Env("QB_WAYLAND_NAME");
    if (name.empty())
      throw std::runtime_error(
          "WAYLAND_DISPLAY is set but not QB_WAYLAND_NAME, the name of the "
          "tests' compositor (tests/e2e/wayland.sh)");
    return MakeWaylandDesktop(name);
  }();
  return *desktop;
}

fs::path WaylandScript() { return fs::path(QB_SOURCE_DIR) / "tests" / "e2e" / "wayland.sh"; }

std::vector<std::string> WaylandEnvironment(const std::string& name) {
  const std::optional<std::string> out = ToolOutput({WaylandScript().string(), "env", name});
  if (!out) throw std::runtime_error("wayland.sh env " + name + " failed");
  std::vector<std::string> lines;
  std::istringstream in(*out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace qb::e2e
