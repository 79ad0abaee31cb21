// On Wayland a window shows up together with its first picture: the compositor maps a toplevel
// only once it has a buffer. That picture must be the start screen, whole: a window that comes
// up black, half drawn or never is what a player sees first. (An X server maps the window
// before the first frame, so there the first look may find it black; the run on X11 leaves
// this test out.)
#include <gtest/gtest.h>

#include <thread>

#include "e2e/Harness.h"

namespace qb::e2e {
namespace {

// Every pixel of the shot is `c`.
bool AllOf(const Shot& shot, Rgb c) {
  for (int y = 0; y < shot.Height; ++y)
    for (int x = 0; x < shot.Width; ++x)
      if (!(shot.At(x, y) == c)) return false;
  return true;
}

class FirstPicture : public WindowTest {};

TEST_F(FirstPicture, TheWindowAppearsShowingTheStartPicture) {
  game_.Start();
  // The compositor lists the window a moment before its output first shows it; until then its
  // place shows the desktop's background, as the screen's corner does.
  const Rgb background = x_.Grab(Rect{0, 0, 1, 1}).At(0, 0);
  Window& w = window_.W;  // found by this test's own quicker look
  std::optional<Rect> r;
  Shot first;
  // Looked at as soon as it shows: the next frame comes a ninth of a second later.
  for (const auto deadline = Clock::now() + Ms(10000); Clock::now() < deadline;) {
    if (!w) {
      const std::vector<Window> named = x_.Named("Q.B.");
      if (!named.empty() && (r = x_.Geometry(named.front()))) w = named.front();
    }
    if (w) {
      first = x_.Grab(*r);
      if (!AllOf(first, background)) break;
    }
    std::this_thread::sleep_for(Ms(5));
  }
  ASSERT_NE(w, 0u) << "no window named Q.B. appeared\n" << game_.Errors();
  Keep(first, "first-picture");
  const Shot start = LoadPicture(game_.Dir() / "cg" / "00.bmp");
  EXPECT_EQ(Differences(first, start), 0) << "the first picture is not cg/00.bmp";

  window_.CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace qb::e2e
