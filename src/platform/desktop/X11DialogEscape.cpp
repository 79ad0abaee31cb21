#include "platform/desktop/X11DialogEscape.h"

#include "platform/desktop/X11Calls.h"

namespace qb {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

struct X11DialogEscape::Impl {
  const X11Calls* x = nullptr;
  Display* display = nullptr;  // a connection of its own: SDL's events stay SDL's
  ::Window owner = 0;
  ::Window dialog = 0;
  bool gone = false;
  bool closeWanted = false;
  unsigned polls = 0;

  bool IsOurBox(::Window w) {
    ::Window parent = 0;
    return w != owner && x->GetTransientForHint(display, w, &parent) && parent == owner;
  }

  // With a window manager the box sits inside a frame, so a few levels are searched.
  bool Search(::Window w, int depth) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!x->QueryTree(display, w, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
      if (IsOurBox(children[i])) {
        dialog = children[i];
        found = true;
      } else if (depth < 2) {
        found = Search(children[i], depth + 1);
      }
    }
    if (children) x->Free(children);
    return found;
  }

  // The box usually has the focus; the whole tree is searched only now and then.
  void Find() {
    ::Window focus = 0;
    int revert = 0;
    x->GetInputFocus(display, &focus, &revert);
    if (focus > PointerRoot && IsOurBox(focus)) {
      dialog = focus;
    } else if (polls % 10 != 0 || !Search(x->DefaultRoot(display), 0)) {
      return;
    }
    x->SelectInput(display, dialog, KeyPressMask | StructureNotifyMask);
    CentreOverOwner();
  }

  // SDL 2.26 centres its box over the parent and then adds the parent's screen position a
  // second time, which puts it down and to the right, often off the game window. Without a
  // window manager nobody places it again, so the box is moved over the game here; under a
  // window manager the box sits in a frame and is left where the manager put it.
  void CentreOverOwner() {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!x->QueryTree(display, dialog, &root, &parent, &children, &count)) return;
    if (children) x->Free(children);
    if (parent != root) return;
    XWindowAttributes ownerAttributes{}, dialogAttributes{};
    if (!x->GetWindowAttributes(display, owner, &ownerAttributes) ||
        !x->GetWindowAttributes(display, dialog, &dialogAttributes)) {
      return;
    }
    int ownerX = 0, ownerY = 0;
    ::Window child = 0;
    if (!x->TranslateCoordinates(display, owner, root, 0, 0, &ownerX, &ownerY, &child)) return;
    int left = ownerX + (ownerAttributes.width - dialogAttributes.width) / 2;
    int top = ownerY + (ownerAttributes.height - dialogAttributes.height) / 2;
    x->MoveWindow(display, dialog, left < 0 ? 0 : left, top < 0 ? 0 : top);
    x->Flush(display);
  }

  // The same request the window manager sends when the box's close box is clicked.
  void AskToClose() {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = dialog;
    e.xclient.message_type = x->InternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(x->InternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    x->SendEvent(display, dialog, False, NoEventMask, &e);
    x->Flush(display);
  }

  void Poll() {
    if (!display || gone) return;
    // The box may vanish between two requests; such errors are expected and must not reach
    // the default handler, which would end the program.
    auto previous = x->SetErrorHandler(&IgnoreErrors);
    if (!dialog) Find();
    ++polls;
    if (dialog && closeWanted) {
      AskToClose();
      closeWanted = false;
    }
    while (x->Pending(display) > 0) {
      XEvent e;
      x->NextEvent(display, &e);
      if (e.type == KeyPress && e.xkey.window == dialog &&
          x->LookupKeysym(&e.xkey, 0) == XK_Escape) {
        AskToClose();
      } else if (e.type == DestroyNotify && e.xdestroywindow.window == dialog) {
        gone = true;
      }
    }
    x->Sync(display, False);
    x->SetErrorHandler(previous);
  }
};

X11DialogEscape::X11DialogEscape(SDL_Window* owner) : impl_(std::make_unique<Impl>()) {
  Display* sdlDisplay = nullptr;
  impl_->x = X11Calls::Get();
  if (!impl_->x || !X11Handles(owner, sdlDisplay, impl_->owner)) return;
  impl_->display = impl_->x->OpenDisplay(nullptr);
}

X11DialogEscape::~X11DialogEscape() {
  if (impl_->display) impl_->x->CloseDisplay(impl_->display);
}

void X11DialogEscape::Poll() { impl_->Poll(); }
void X11DialogEscape::RequestClose() { impl_->closeWanted = true; }

#else

struct X11DialogEscape::Impl {};
X11DialogEscape::X11DialogEscape(SDL_Window*) {}
X11DialogEscape::~X11DialogEscape() = default;
void X11DialogEscape::Poll() {}
void X11DialogEscape::RequestClose() {}

#endif

}  // namespace qb
