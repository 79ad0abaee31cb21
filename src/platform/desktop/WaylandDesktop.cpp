#include "platform/desktop/WaylandDesktop.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

namespace qb {

bool WaylandConnectionBroken(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
    return false;
  }
  // libwayland keeps the error that broke the connection (EPIPE when the compositor closed
  // it); 0 while it stands.
  return info.info.wl.display && wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace qb
