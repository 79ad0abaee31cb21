#pragma once
// The few Xlib calls the desktop makes beside SDL. They are looked up in the libX11 that SDL
// has already loaded, so the game links no X library of its own and runs unchanged on a
// desktop without X. Include only in the X11 files of this folder: Xlib's macros (None, Bool,
// Status) clash with ordinary code.
#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace qb {

struct X11Calls {
  decltype(&XOpenDisplay) OpenDisplay = nullptr;
  decltype(&XCloseDisplay) CloseDisplay = nullptr;
  decltype(&XSetErrorHandler) SetErrorHandler = nullptr;
  decltype(&XSync) Sync = nullptr;
  decltype(&XFlush) Flush = nullptr;
  decltype(&XDefaultRootWindow) DefaultRoot = nullptr;
  decltype(&XGetInputFocus) GetInputFocus = nullptr;
  decltype(&XQueryTree) QueryTree = nullptr;
  decltype(&XFree) Free = nullptr;
  decltype(&XGetTransientForHint) GetTransientForHint = nullptr;
  decltype(&XGetWindowProperty) GetWindowProperty = nullptr;
  decltype(&XSelectInput) SelectInput = nullptr;
  decltype(&XPending) Pending = nullptr;
  decltype(&XNextEvent) NextEvent = nullptr;
  decltype(&XLookupKeysym) LookupKeysym = nullptr;
  decltype(&XInternAtom) InternAtom = nullptr;
  decltype(&XSendEvent) SendEvent = nullptr;
  decltype(&XGetWindowAttributes) GetWindowAttributes = nullptr;
  decltype(&XTranslateCoordinates) TranslateCoordinates = nullptr;
  decltype(&XMoveWindow) MoveWindow = nullptr;

  // Null when libX11 is not loaded or lacks one of them.
  static const X11Calls* Get();
};

// The X11 side of an SDL window; false when the window is not on X11.
bool X11Handles(SDL_Window* window, Display*& display, ::Window& xwindow);

}  // namespace qb

#endif
