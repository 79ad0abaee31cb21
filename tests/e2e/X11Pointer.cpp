// The X server's pointer, for the tests that check where the game put it.
#include <X11/Xlib.h>

#include "platform/Viewport.h"

namespace qb::e2e {

PicturePoint X11PointerIn(unsigned long w) {
  ::Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return {-1, -1};
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = -1, y = -1;
  unsigned int mask = 0;
  XQueryPointer(dpy, w, &root, &child, &rootX, &rootY, &x, &y, &mask);
  XCloseDisplay(dpy);
  return {x, y};
}

}  // namespace qb::e2e
