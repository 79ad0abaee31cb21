// The desktop of an X server: windows and pictures through a connection of the tests' own,
// the mouse and keys through xdotool.
#include "e2e/Desktop.h"
#include "e2e/Display.h"
#include "e2e/Process.h"

// GoogleTest first: Xlib's macros (None, Bool, Status) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace qb::e2e {

namespace {

// Xlib's default handler prints the error and ends the process. With this one installed the failed
// call returns to its caller instead, so the methods below test return values.
int XErrorsIgnored(::Display*, XErrorEvent*) {
  // A window may vanish between listing it and asking about it (the game ending).
  return 0;
}

class X11Desktop final : public Desktop {
 public:
  // The handler is process-wide, not tied to this connection. A null name makes XOpenDisplay read
  // DISPLAY, and a failure throws, so a constructed object has an open connection for the
  // destructor to close.
  X11Desktop() {
    XSetErrorHandler(&XErrorsIgnored);
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) {
      const char* name = std::getenv("DISPLAY");
      throw std::runtime_error("cannot open the X display " + std::string(name ? name : ""));
    }
    root_ = DefaultRootWindow(dpy_);
  }
  ~X11Desktop() override { XCloseDisplay(dpy_); }

  Rect Screen() override {
    const int s = DefaultScreen(dpy_);
    return {0, 0, DisplayWidth(dpy_, s), DisplayHeight(dpy_, s)};
  }

  // Walks the whole tree with a stack of its own and returns the viewable windows whose title
  // equals the name byte for byte. Children A, B are pushed as B, A, so A and its subtree come out
  // before B.
  std::vector<Window> Named(const std::string& name) override {
    std::vector<Window> found;
    std::vector<Window> pending = {root_};
    while (!pending.empty()) {
      Window w = pending.back();
      pending.pop_back();
      Window rootReturn, parent, *children = nullptr;
      unsigned int count = 0;
      // A window that has gone yields 0 here and is passed over; the walk goes on with the rest.
      if (!XQueryTree(dpy_, w, &rootReturn, &parent, &children, &count)) continue;
      // Depth first, children in stacking order.
      for (unsigned int i = count; i-- > 0;) pending.push_back(children[i]);
      if (children) XFree(children);
      if (w == root_) continue;
      // SDL writes the caption as UTF-8 text, which XFetchName does not return.
      XTextProperty title{};
      // Format 8 means the items are bytes, so nitems is the length in bytes and the comparison
      // needs no terminator.
      bool match = XGetWMName(dpy_, w, &title) && title.value && title.format == 8 &&
                   name == std::string(reinterpret_cast<const char*>(title.value), title.nitems);
      if (title.value) XFree(title.value);
      XWindowAttributes a;
      if (match && XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable)
        found.push_back(w);
    }
    return found;
  }

  // The attributes give a position relative to the parent, which may be a window manager's frame,
  // so the window's own corner (0, 0) is translated to root coordinates instead.
  std::optional<Rect> Geometry(Window w) override {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy_, w, &a)) return std::nullopt;
    int x = 0, y = 0;
    Window child;
    if (!XTranslateCoordinates(dpy_, w, root_, 0, 0, &x, &y, &child)) return std::nullopt;
    return Rect{x, y, a.width, a.height};
  }

  std::string Class(Window w) override {
    XClassHint hint{};
    if (!XGetClassHint(dpy_, w, &hint)) return "";
    std::string c = hint.res_class ? hint.res_class : "";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return c;
  }

  // Sends the message a window manager sends for its close button: a request the program handles
  // itself, not a kill. The flush matters because no call that waits for a reply follows to push
  // the event out.
  void Close(Window w) override {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, w, False, NoEventMask, &e);
    XFlush(dpy_);
  }

  void Click(Window w, int x, int y, int button) override {
    const std::string b = std::to_string(button);
    Xdotool({"mousemove", "--window", Id(w), std::to_string(x), std::to_string(y), "mousedown", b,
             "mouseup", b});
  }

  // Joins the nine words of each click into one command line, so two points make a single run with
  // 18 words, carried out in order.
  void Clicks(Window w, const std::vector<PicturePoint>& points) override {
    std::vector<std::string> all;  // one run of xdotool
    for (const PicturePoint& p : points)
      for (std::string& a : ClickAt(w, p.X, p.Y)) all.push_back(std::move(a));
    Xdotool(all);
  }

  void MoveMouse(Window w, int x, int y) override {
    Xdotool({"mousemove", "--window", Id(w), std::to_string(x), std::to_string(y)});
  }

  void Key(Window w, const std::string& keys) override {
    // Real presses (XTEST) into the window given the focus first, as a player's keyboard
    // makes them. A press sent to the window itself (XSendEvent) was lost now and then by a
    // window that had only just opened with a box in it; and a key that ends the program
    // may close its window between its press and its release, which XTEST does not mind.
    Focus(w);
    std::vector<std::string> args = {"key"};
    std::istringstream each(keys);
    for (std::string key; each >> key;) args.push_back(key);
    Xdotool(args);
  }

  void Focus(Window w) override { Xdotool({"windowfocus", "--sync", Id(w)}); }

 private:
  // Reads from the root window, so whatever covers the game is in the picture too. If the server
  // refuses the read, the result keeps the asked size and is all black.
  Shot ReadScreen(const Rect& part) override {
    Shot s;
    s.Width = part.W;
    s.Height = part.H;
    s.Pixels.assign(static_cast<std::size_t>(part.W) * part.H * 3, 0);
    XImage* image = XGetImage(dpy_, root_, part.X, part.Y, part.W, part.H, AllPlanes, ZPixmap);
    if (!image) return s;
    // Counts the zero bits below a colour's mask: 0xFF00 gives 8. A zero mask gives 0 and does not
    // loop.
    auto shift = [](unsigned long mask) {
      int n = 0;
      while (mask && !(mask & 1)) mask >>= 1, ++n;
      return n;
    };
    const int rs = shift(image->red_mask), gs = shift(image->green_mask),
              bs = shift(image->blue_mask);
    // With this common layout a pixel is read straight from the row; XGetPixel copes with the
    // others, at the cost of a call per pixel.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int y = 0; y < part.H; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
      for (int x = 0; x < part.W; ++x) {
        unsigned long p = direct ? row[x] : XGetPixel(image, x, y);
        // Three bytes a pixel, rows without padding: in a part 640 wide, x = 2, y = 1 starts at
        // (640 + 2) * 3 = 1926.
        std::uint8_t* out = &s.Pixels[(static_cast<std::size_t>(y) * part.W + x) * 3];
        out[0] = static_cast<std::uint8_t>((p & image->red_mask) >> rs);
        out[1] = static_cast<std::uint8_t>((p & image->green_mask) >> gs);
        out[2] = static_cast<std::uint8_t>((p & image->blue_mask) >> bs);
      }
    }
    XDestroyImage(image);
    return s;
  }

  ::Display* dpy_ = nullptr;
  Window root_ = 0;
};

}  // namespace

std::unique_ptr<Desktop> MakeX11Desktop() { return std::make_unique<X11Desktop>(); }

std::string Id(Window w) { return std::to_string(w); }

std::vector<std::string> ClickAt(Window w, int x, int y) {
  // A press and a release: xdotool's own "click" spends about a tenth of a second on it.
  return {"mousemove", "--window", Id(w), std::to_string(x), std::to_string(y), "mousedown",
          "1",         "mouseup",  "1"};
}

// Failures are recorded without being fatal, so the calling test runs on after one. The arguments
// are taken by value because the program's name is put in front of them.
void Xdotool(std::vector<std::string> args) {
  if (OnWayland()) {
    ADD_FAILURE() << "xdotool drives an X server only: on Wayland the harness's Click, Key, "
                     "Focus... do what this test asks of xdotool";
    return;
  }
  args.insert(args.begin(), "xdotool");
  const int status = RunTool(args);
  if (status != 0) {
    std::string line;
    for (const std::string& a : args) line += a + " ";
    ADD_FAILURE() << line << "ended with " << status;
  }
}

}  // namespace qb::e2e
