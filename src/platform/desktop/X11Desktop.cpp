#include "platform/desktop/X11Desktop.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/Messages.h"
#include "platform/core/CloseSignals.h"
#include "platform/core/Deadline.h"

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
  // A game that has closed is only tidying up when it finds the display gone (cut after a
  // close signal, as the display did not answer): what it saved stands.
  if (const int closed = ClosedWith(); closed >= 0) std::_Exit(closed);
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

namespace {

// One 32-bit property of a window: a count of items of `type`, freed with it.
struct WindowProperty {
  unsigned char* Data = nullptr;
  unsigned long Count = 0;
  WindowProperty(Display* d, ::Window w, Atom name, Atom type) {
    Atom got = None;
    int format = 0;
    unsigned long after = 0;
    constexpr long kMostItems = 4096;
    if (name == None ||
        XGetWindowProperty(d, w, name, 0, kMostItems, False, type, &got, &format, &Count, &after,
                           &Data) != Success ||
        got != type || format != 32) {
      Count = 0;
    }
  }
  ~WindowProperty() {
    if (Data) XFree(Data);
  }
  WindowProperty(const WindowProperty&) = delete;
  WindowProperty& operator=(const WindowProperty&) = delete;
  unsigned long At(unsigned long i) const { return reinterpret_cast<unsigned long*>(Data)[i]; }
};

::Window WindowOfProcess(Display* d, int pid) {
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
  if (pidAtom == None) return None;
  auto owns = [&](::Window w) {
    WindowProperty p(d, w, pidAtom, XA_CARDINAL);
    return p.Count == 1 && p.At(0) == static_cast<unsigned long>(pid);
  };
  const ::Window root = DefaultRootWindow(d);
  // A window manager lists the windows it manages; without one they are the root's children.
  WindowProperty clients(d, root, XInternAtom(d, "_NET_CLIENT_LIST", True), XA_WINDOW);
  for (unsigned long i = 0; i < clients.Count; ++i)
    if (owns(clients.At(i))) return clients.At(i);
  ::Window rootOut = None, parent = None, *children = nullptr;
  unsigned int n = 0;
  ::Window found = None;
  if (XQueryTree(d, root, &rootOut, &parent, &children, &n)) {
    for (unsigned int i = n; i-- > 0 && found == None;)  // the topmost first
      if (owns(children[i])) found = children[i];
    if (children) XFree(children);
  }
  return found;
}

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::string X11DoesNotAnswer() {
  const char* display = std::getenv("DISPLAY");
  return std::string(Tr("cannot open the window")) + ": " +
         Filled(Tr("the X server at DISPLAY=%1 does not answer"), {display ? display : ""});
}

int X11ConnectionOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return -1;
  }
  return ConnectionNumber(info.info.x11.display);
}

bool BringForwardX11WindowOf(int pid) {
  if (pid <= 0) return false;
  // Xlib waits for ever on a server that takes the connection and never answers.
  std::optional<Deadline> answer(std::in_place, kX11AnswerMs, X11DoesNotAnswer());
  Display* d = XOpenDisplay(nullptr);
  answer.reset();
  if (!d) return false;
  // A window that goes away while it is looked at is only not found.
  auto* before = XSetErrorHandler(&IgnoreXError);
  const ::Window w = WindowOfProcess(d, pid);
  if (w != None) {
    const ::Window root = DefaultRootWindow(d);
    WindowProperty check(d, root, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True), XA_WINDOW);
    if (check.Count == 1) {
      // The activation request of the desktop conventions; the window manager decides.
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = w;
      e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
      e.xclient.format = 32;
      e.xclient.data.l[0] = 2;  // from a tool acting for the player, who just asked for it
      e.xclient.data.l[1] = CurrentTime;
      XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
      XMapRaised(d, w);
      XSetInputFocus(d, w, RevertToParent, CurrentTime);
    }
    XSync(d, False);
  }
  XSetErrorHandler(before);
  XCloseDisplay(d);
  return w != None;
}

void WatchForLostDisplay(std::function<void()> lost) {
  LostHandler() = std::move(lost);
  XSetIOErrorHandler(&OnLostDisplay);
}

}  // namespace qb
