#pragma once
// The game controllers, through SDL's game controller layer: its own mapping database and the
// player's SDL_GAMECONTROLLERCONFIG, so that any pad SDL knows plays with no set-up; any number
// of them, opened as they are plugged in and closed as they go.
//
// SDL, left to itself, reads the pads from inside its event wait by waking every millisecond
// while one is plugged in, which costs a few per cent of a core on a question where nothing
// moves; and every wake of the window's wait costs about 90 us here, so that even fifty a
// second double the game's idle. So SDL's own reading is turned off
// (SDL_HINT_AUTO_UPDATE_JOYSTICKS) and the window reads the pads here: every kPadPollMs while
// they are in use (a direction held, or anything done on a pad in the last kInUseMs), and
// otherwise only when the window wakes anyway, for its frames (nine a second), so that a pad
// left alone costs nothing. The first press after a quiet spell may so come up to a frame
// late; the presses after it do not.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

#include "platform/core/PadInput.h"
#include "platform/desktop/SdlOwners.h"

namespace qb {

class SdlPads {
 public:
  static constexpr int kPadPollMs = 20;  // quick enough that no press is felt late
  static constexpr int kInUseMs = 3000;
  // With no pad open, the most often a new one is looked for.
  static constexpr int kHotPlugPollMs = 500;

  // Starts SDL's controller layer as the game plays with it; false when it cannot, with
  // SDL's reason in SDL_GetError().
  static bool Start();

  void SetKeyRepeat(KeyRepeat repeat) { input_.SetKeyRepeat(repeat); }

  // True when `e` is an event of the pads, which is theirs alone; `press` is then the press
  // it makes, if it makes one. The window's loss of the focus lets go of what the pads held.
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
  bool InUse(std::uint64_t nowMs) const {
    return !open_.empty() && (nowMs < inUseUntil_ || input_.Holding());
  }

  std::map<SDL_JoystickID, SdlControllerOwner> open_;
  PadInput input_;
  std::uint64_t nextUpdate_ = 0;
  std::uint64_t inUseUntil_ = 0;
};

}  // namespace qb
