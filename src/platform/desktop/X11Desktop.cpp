#include "platform/desktop/X11Desktop.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace qb {

namespace {

constexpr int kLostDisplayStatus = 1;

std::function<void()>& LostHandler() {
  static std::function<void()> handler;
  return handler;
}

// Xlib calls this from whichever of its calls found the connection broken, and ends the
// program if it returns; nothing here may touch the display again.
int OnLostDisplay(Display*) {
  static bool ran = false;
  if (!ran) {
    ran = true;
    try {
      if (LostHandler()) LostHandler()();
    } catch (...) {
      // The program ends below all the same; there is no one left to tell.
    }
  }
  std::fflush(nullptr);
  // No exit handlers and no destructors: they would run against a display that is gone and
  // beside SDL's sound thread, which is still running.
  std::_Exit(kLostDisplayStatus);
}

}  // namespace

// A window manager that follows the desktop conventions names its check window on the root.
bool HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  Display* display = info.info.x11.display;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                  XA_WINDOW, &type, &format, &count, &after, &data);
  bool found = status == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
}

KeyRepeat DesktopKeyRepeat(SDL_Window* window) {
  KeyRepeat repeat;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return repeat;
  }
  unsigned delay = 0, interval = 0;
  if (XkbGetAutoRepeatRate(info.info.x11.display, XkbUseCoreKbd, &delay, &interval) &&
      interval > 0) {
    repeat.DelayMs = static_cast<int>(delay);
    repeat.IntervalMs = static_cast<int>(interval);
  }
  return repeat;
}

void WatchForLostDisplay(std::function<void()> lost) {
  LostHandler() = std::move(lost);
  XSetIOErrorHandler(&OnLostDisplay);
}

}  // namespace qb
