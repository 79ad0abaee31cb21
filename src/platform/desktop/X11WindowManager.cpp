/*
 * Tells whether a window manager runs by reading one property of the root window through the
 * X11Calls table; builds without X11 get a fixed answer.
 */
#include "platform/desktop/X11WindowManager.h"

#include "platform/desktop/X11Calls.h"

namespace qb {

#if defined(SDL_VIDEO_DRIVER_X11)

// A window manager that follows the desktop conventions names its check window on the root.
bool HasWindowManager(SDL_Window* window) {
  const X11Calls* x = X11Calls::Get();
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (!x || !X11Handles(window, display, xwindow)) return true;
  // True asks for an existing atom only; if nobody has created the name, no manager can have set
  // the property.
  Atom check = x->InternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int status = x->GetWindowProperty(display, x->DefaultRoot(display), check, 0, 1, False, XA_WINDOW,
                                    &type, &format, &count, &after, &data);
  bool found = status == Success && type == XA_WINDOW && count == 1;
  // Xlib allocated the data, so it is freed whether or not the check passed.
  if (data) x->Free(data);
  return found;
}

#else

bool HasWindowManager(SDL_Window*) { return true; }

#endif

}  // namespace qb
