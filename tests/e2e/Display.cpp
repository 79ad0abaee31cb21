/*
 * Finds windows by title and waits for pictures by looking again every few milliseconds until a
 * deadline. The free mouse and key functions go to TheDesktop(), whichever desktop a Display
 * holds. NextFrame returns its last picture on timeout as on success, so the caller has to judge
 * it.
 */
#include "e2e/Display.h"

namespace qb::e2e {

Window Display::WaitWindowNamed(const std::string& title, Ms limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    std::vector<Window> w = Named(title);
    if (!w.empty()) return w.front();
    std::this_thread::sleep_for(Ms(20));
  }
  return 0;
}

void Click(Window w, int x, int y) { TheDesktop().Click(w, x, y, 1); }

void Clicks(Window w, const std::vector<PicturePoint>& points) { TheDesktop().Clicks(w, points); }

void RightClick(Window w, int x, int y) { TheDesktop().Click(w, x, y, 3); }

void MoveMouse(Window w, int x, int y) { TheDesktop().MoveMouse(w, x, y); }

void Key(Window w, const std::string& keys) { TheDesktop().Key(w, keys); }

Shot NextFrame(Display& x, const Rect& r, const Shot& before, int changes, Ms limit) {
  const auto deadline = Clock::now() + limit;
  Shot last = before;
  int seen = 0;
  while (seen < changes && Clock::now() < deadline) {
    std::this_thread::sleep_for(Ms(15));
    Shot now = x.Grab(r);
    // Each picture is compared with the one before it, not with `before`: A, B, A counts as two
    // changes.
    if (!(now == last)) ++seen;
    last = std::move(now);
  }
  return last;
}

bool WaitForPicture(Display& x, const Rect& r, const Shot& want, Ms limit, Shot* last) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    Shot now = x.Grab(r);
    // Compared first, since the move below empties `now`.
    const bool same = now == want;
    if (last) *last = std::move(now);
    if (same) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Ms(20));
  }
}

}  // namespace qb::e2e
