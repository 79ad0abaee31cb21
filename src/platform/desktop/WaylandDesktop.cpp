/*
 * Answers questions about Wayland from outside SDL, both before a window exists and once it does.
 * The probe runs from cheap to costly: environment variables, then the socket's file, then a short
 * connection of its own, and each failure returns its own text for the player. On that connection
 * the listeners write into one Globals on the probe's stack, which the dispatch loop watches until
 * the compositor answers or the deadline passes. For an existing window the code borrows the
 * display that SDL holds.
 */
#include "platform/desktop/WaylandDesktop.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/core/Owned.h"

namespace qb {

bool WaylandConnectionBroken(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn which struct layout the caller was built with, so it must be
  // set before the query, which fails without it.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
    return false;
  }
  // libwayland keeps the error that broke the connection (EPIPE when the compositor closed
  // it); 0 while it stands.
  return info.info.wl.display && wl_display_get_error(info.info.wl.display) != 0;
}

int WaylandConnectionOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
      !info.info.wl.display) {
    return -1;
  }
  // The descriptor still belongs to libwayland: a caller may poll it but must not close it.
  return wl_display_get_fd(info.info.wl.display);
}

namespace {

// libwayland's own name when WAYLAND_DISPLAY is not set.
constexpr char kDefaultSocket[] = "wayland-0";

using DisplayOwner = Owned<wl_display, wl_display_disconnect>;
using RegistryOwner = Owned<wl_registry, wl_registry_destroy>;
using CallbackOwner = Owned<wl_callback, wl_callback_destroy>;

std::string Env(const char* name) {
  // Unset and empty come out alike, so callers test only for empty.
  const char* v = std::getenv(name);
  return v ? v : "";
}

struct Globals {
  bool seat = false;
  bool done = false;
};

void OnGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0) static_cast<Globals*>(data)->seat = true;
}
// Needed though empty: libwayland aborts when an event arrives for a null listener entry.
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnDone(void* data, wl_callback*, std::uint32_t) { static_cast<Globals*>(data)->done = true; }
constexpr wl_callback_listener kDoneListener = {OnDone};

// Dispatches the compositor's answers until `done` or the deadline; false on a broken
// connection or a compositor that did not answer in time.
bool DispatchUntil(wl_display* display, const bool& done, std::uint64_t deadline) {
  while (!done) {
    // A read cannot be prepared while events are still queued. They are dispatched first, or poll
    // could sleep with the answer already in hand. No read is prepared yet here, so these returns
    // need no cancel.
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) return false;
      if (done) return true;
    }
    // EAGAIN means the socket is full for now, and the next pass flushes again. From here each
    // prepared read must end in a read or a cancel.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display);
      return false;
    }
    const std::uint64_t now = MonotonicMilliseconds();
    // Tested before the subtraction below, which is unsigned and would wrap. With a deadline of
    // 5000 and now at 4800, poll waits at most 200 ms.
    if (now >= deadline) {
      wl_display_cancel_read(display);
      return false;
    }
    pollfd fd{wl_display_get_fd(display), POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(deadline - now));
    if (ready > 0) {
      if (wl_display_read_events(display) < 0) return false;
    } else {
      wl_display_cancel_read(display);
      if (ready < 0 && errno != EINTR) return false;
    }
    // Reading only queues the events; the listeners, and so `done`, run here.
    if (wl_display_dispatch_pending(display) < 0) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> WaylandUnusable(int timeoutMs) {
  // A socket handed over by whoever started the game can be taken only once: SDL's.
  if (!Env("WAYLAND_SOCKET").empty()) return std::nullopt;
  const std::string named = Env("WAYLAND_DISPLAY");
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  const std::string socket = named.empty() ? kDefaultSocket : named;
  std::string path = socket;
  // An absolute name is used as it stands; "wayland-1" under /run/user/1000 becomes
  // /run/user/1000/wayland-1.
  if (socket[0] != '/') {
    if (runtime.empty()) {
      return named.empty()
                 ? std::string(Tr("WAYLAND_DISPLAY is not set"))
                 : Filled(Tr("WAYLAND_DISPLAY=%1 but XDG_RUNTIME_DIR is not set"), {named});
    }
    path = runtime + "/" + socket;
  }
  const std::string where =
      named.empty() ? std::string(Tr("WAYLAND_DISPLAY is not set"))
                    : Filled(Tr("no Wayland compositor answers at WAYLAND_DISPLAY=%1"), {named});
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno == EACCES) {
      // Kept because the stat of the folder below may overwrite errno.
      const int error = errno;
      struct stat folder {};
      // A runtime folder of another account: its compositor is not the player's.
      const bool others =
          !runtime.empty() && stat(runtime.c_str(), &folder) == 0 && folder.st_uid != geteuid();
      return others ? Filled(Tr("the Wayland socket %1 cannot be reached (%2; XDG_RUNTIME_DIR=%3 "
                                "belongs to another account)"),
                             {path, std::strerror(error), runtime})
                    : Filled(Tr("the Wayland socket %1 cannot be reached (%2)"),
                             {path, std::strerror(error)});
    }
    return where;
  }
  if (!S_ISSOCK(st.st_mode)) {
    return Filled(Tr("WAYLAND_DISPLAY names %1, which is not a socket"), {path});
  }

  // Declared before the registry and the callback, so that they are destroyed first and the
  // display disconnects last.
  DisplayOwner display(wl_display_connect(nullptr));
  if (!display) return where + " (" + std::strerror(errno) + ")";
  Globals globals;
  RegistryOwner registry(wl_display_get_registry(display.get()));
  // Requested after the registry: the compositor answers in order, so when `done` is set the
  // existing globals have been announced and a missing seat is really missing.
  CallbackOwner sync(wl_display_sync(display.get()));
  if (!registry || !sync) return where;
  wl_registry_add_listener(registry.get(), &kRegistryListener, &globals);
  wl_callback_add_listener(sync.get(), &kDoneListener, &globals);
  const std::uint64_t deadline =
      MonotonicMilliseconds() + static_cast<std::uint64_t>(timeoutMs > 0 ? timeoutMs : 0);
  if (!DispatchUntil(display.get(), globals.done, deadline)) {
    return Filled(Tr("the Wayland compositor at %1 does not answer"), {path});
  }
  if (!globals.seat) {
    return Filled(Tr("the Wayland compositor at %1 has no seat (no keyboard, no pointer)"), {path});
  }
  return std::nullopt;
}

}  // namespace qb
