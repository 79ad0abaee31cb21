#include "platform/desktop/SdlPads.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Window.h"

namespace qb {

namespace {

PadButton PadButtonOf(std::uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return PadButton::Other;
  }
}

bool Running() { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }

// Every event of SDL's game controller layer lies in this range.
constexpr Uint32 kFirstPadEvent = SDL_CONTROLLERAXISMOTION;
constexpr Uint32 kLastPadEvent = SDL_CONTROLLERSENSORUPDATE;

}  // namespace

bool SdlPads::Start() {
  // The window reads the pads itself (Update): SDL would wake every millisecond to do it.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  // A controller's buttons by where they sit, not by their labels: the south button is the
  // one that confirms, on a pad with Nintendo's letters too.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

bool SdlPads::Translate(const SDL_Event& e, std::optional<PadPress>& press) {
  press.reset();
  const std::uint64_t now = MonotonicMilliseconds();
  if (e.type >= kFirstPadEvent && e.type <= kLastPadEvent) {
    inUseUntil_ = now + kInUseMs;
  }
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      input_.Removed(e.cdevice.which);
      open_.erase(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      press = input_.Button(e.cbutton.which, PadButtonOf(e.cbutton.button),
                            e.type == SDL_CONTROLLERBUTTONDOWN, now);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        press = input_.Stick(e.caxis.which, PadInput::Axis::LeftX, e.caxis.value, now);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        press = input_.Stick(e.caxis.which, PadInput::Axis::LeftY, e.caxis.value, now);
      }
      return true;
    case SDL_WINDOWEVENT:
      // A key held while the window loses the focus stops repeating into it; so does a pad.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.ReleaseAll();
      return false;  // the window's own
    default: return e.type >= kFirstPadEvent && e.type <= kLastPadEvent;
  }
}

void SdlPads::Open(int deviceIndex) {
  // SDL announces the pads already plugged in when its controller layer starts, and a pad
  // may be announced again: one that is open stays as it is.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || open_.count(id)) return;
  SdlControllerOwner pad(SDL_GameControllerOpen(deviceIndex));
  if (pad) open_.emplace(id, std::move(pad));  // one that cannot be opened is played without
}

void SdlPads::Update(std::uint64_t nowMs) {
  if (!Running() || nowMs < nextUpdate_) return;
  SDL_GameControllerUpdate();
  nextUpdate_ = nowMs + (open_.empty() ? kHotPlugPollMs : kPadPollMs);
}

std::optional<PadPress> SdlPads::TakeRepeat(std::uint64_t nowMs) {
  if (SDL_HasEvents(kFirstPadEvent, kLastPadEvent)) return std::nullopt;
  return input_.TakeRepeat(nowMs);
}

int SdlPads::MsUntilDue(std::uint64_t nowMs) const {
  std::uint64_t due = Running() && InUse(nowMs) ? nextUpdate_ : UINT64_MAX;
  if (std::optional<std::uint64_t> repeat = input_.RepeatDue()) due = std::min(due, *repeat);
  if (due <= nowMs) return 0;
  return static_cast<int>(std::min<std::uint64_t>(due - nowMs, INT32_MAX));
}

void SdlPads::Flush() {
  if (Running()) SDL_GameControllerUpdate();
  SDL_Event e;
  std::optional<PadPress> dropped;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, kFirstPadEvent, kLastPadEvent) == 1) {
    Translate(e, dropped);
  }
}

}  // namespace qb
