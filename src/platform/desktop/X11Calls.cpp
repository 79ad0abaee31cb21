/*
 * Builds a table of Xlib function pointers by name and takes the X display and window out of an
 * SDL window. LoadCalls fills the table once, on the first call of Get, which hands it out only if
 * every lookup succeeded.
 */
#include "platform/desktop/X11Calls.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace qb {

namespace {

// F is deduced from the table's member, so the symbol is cast to that function's own type.
template <class F>
bool Load(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(lib, name));
  return f != nullptr;
}

X11Calls LoadCalls(bool& ok) {
  X11Calls x;
  // The handle is kept for the life of the program, as SDL keeps the library itself.
  void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  // The chain stops at the first name not found and leaves the later pointers null, so the table
  // is usable only when ok is true.
  ok = lib && Load(lib, "XOpenDisplay", x.OpenDisplay) &&
       Load(lib, "XCloseDisplay", x.CloseDisplay) &&
       Load(lib, "XSetErrorHandler", x.SetErrorHandler) && Load(lib, "XSync", x.Sync) &&
       Load(lib, "XFlush", x.Flush) && Load(lib, "XDefaultRootWindow", x.DefaultRoot) &&
       Load(lib, "XGetInputFocus", x.GetInputFocus) && Load(lib, "XQueryTree", x.QueryTree) &&
       Load(lib, "XFree", x.Free) && Load(lib, "XGetTransientForHint", x.GetTransientForHint) &&
       Load(lib, "XGetWindowProperty", x.GetWindowProperty) &&
       Load(lib, "XSelectInput", x.SelectInput) && Load(lib, "XPending", x.Pending) &&
       Load(lib, "XNextEvent", x.NextEvent) && Load(lib, "XLookupKeysym", x.LookupKeysym) &&
       Load(lib, "XInternAtom", x.InternAtom) && Load(lib, "XSendEvent", x.SendEvent) &&
       Load(lib, "XGetWindowAttributes", x.GetWindowAttributes) &&
       Load(lib, "XTranslateCoordinates", x.TranslateCoordinates) &&
       Load(lib, "XMoveWindow", x.MoveWindow);
  return x;
}

}  // namespace

const X11Calls* X11Calls::Get() {
  // The first call settles the answer for good, so it must come after libX11 is loaded; a null
  // result is not retried.
  static bool ok = false;
  static const X11Calls calls = LoadCalls(ok);
  return ok ? &calls : nullptr;
}

// The outputs are written only on success, and the display remains SDL's, not the caller's to
// close.
bool X11Handles(SDL_Window* window, Display*& display, ::Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

}  // namespace qb

#endif
