#pragma once
// The tests' virtual game controller, described once for the pads the preload plugs into the
// real game and those the controller tests attach: a controller of SDL's own making, which
// SDL gives its default mapping, virtual button i controller button i and axis i controller
// axis i.
#include <SDL.h>

namespace qb::test {

inline SDL_VirtualJoystickDesc VirtualPadDescription() {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "qb test pad";
  return desc;
}

}  // namespace qb::test
