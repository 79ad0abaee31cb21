#pragma once
// The game controllers, through SDL's game controller layer: its own mapping database and the
// player's SDL_GAMECONTROLLERCONFIG, so that any pad SDL knows plays with no set-up; any number
// of them, opened as they are plugged in and closed as they go.
//
// SDL, left to itself, reads the pads from inside its event wait by waking every millisecond
// while one is plugged in, which costs a few per cent of a core on a question where nothing
// moves. The desktop turns that off (SDL_HINT_AUTO_UPDATE_JOYSTICKS) and the window reads them
// here, every kPadPollMs while one is open, less often for a new one to be plugged in.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

#include "platform/core/SdlOwners.h"
#include "platform/desktop/PadInput.h"

namespace qb {

class SdlPads {
 public:
  // Quick enough that a press is never felt late; slow enough to cost nothing measurable.
  static constexpr int kPadPollMs = 20;
  static constexpr int kHotPlugPollMs = 500;

  // Starts SDL's controller layer as the game plays with it; false when it cannot, with
  // SDL's reason in SDL_GetError().
  static bool Start();

  void SetKeyRepeat(KeyRepeat repeat) { input_.SetKeyRepeat(repeat); }

  // True when `e` is an event of the pads, which is theirs alone; `press` is then the press
  // it makes, if it makes one.
  bool Translate(const SDL_Event& e, std::optional<PadPress>& press);
  // Reads the pads when that is due: what they did joins SDL's event queue.
  void Update(std::uint64_t nowMs);
  // The repeat of a held direction, when one is due and no event of the pads waits in the
  // queue (a let-go among them would end it).
  std::optional<PadPress> TakeRepeat(std::uint64_t nowMs);
  // How long the window may wait before the pads want it again.
  int MsUntilDue(std::uint64_t nowMs) const;
  // Drops the presses that have queued up, keeping what the let-goes among them say.
  void Flush();

 private:
  void Open(int deviceIndex);

  std::map<SDL_JoystickID, SdlControllerOwner> open_;
  PadInput input_;
  std::uint64_t nextUpdate_ = 0;
};

}  // namespace qb
