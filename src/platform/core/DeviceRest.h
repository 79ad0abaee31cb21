#pragma once
#include <cstdint>

namespace qb {

// When the sound device is open, resting or closed, worked out on the mixer's own clock (in
// milliseconds) without the device itself: its owner does each step this hands back.
//
// A sound server keeps a client's paused device busy: SDL's audio thread goes on handing it
// silence, which wakes that thread and the server hundreds of times a second while the game
// idles on a question. So the device pauses as soon as nothing is left to play, and is closed
// once it has rested kRestMs. A close can block for seconds on a server, so the owner closes
// on a thread of its own, and a sound asked for while a close is in flight opens a new device
// at once rather than wait for it: it is not late, and not lost. Quitting hands the open
// device to the same thread and waits for the closes in flight kQuitWaitMs at most.
class DeviceRest {
 public:
  // Long enough that a player clicking through the questions never waits on an open; short
  // enough that a game left on a question soon costs nothing.
  static constexpr std::int64_t kRestMs = 5000;
  // A moment: less than a frame and a half, so that a close never holds up the end.
  static constexpr std::int64_t kQuitWaitMs = 150;

  enum class State {
    Closed,   // no device of this mixer's is open (one may still be closing)
    Playing,  // open and running
    Paused,   // open, nothing to play since Paused's start
    Ended,    // quitting: nothing opens any more
  };
  enum class Step {
    None,
    Open,    // open a device and start it; then say Opened
    Resume,  // start the paused device again
    Pause,   // pause the device, which keeps it open
    Close,   // pause the device and hand it to the closing thread
  };

  // A sound is about to be queued.
  Step Sound();
  // What came of the Open step: a device that did not open leaves the mixer closed, and the
  // sound unheard, as any failure of the sound is.
  void Opened(bool ok);
  // Once a frame, with whether anything still plays or waits on a channel.
  Step Frame(std::int64_t now, bool silent);
  // The closing thread has finished one close.
  void CloseDone();
  // The program ends at `now`: the open device, if any, is closed as well.
  Step Quit(std::int64_t now);
  // Whether quitting still waits, at `now`, for closes in flight: until they are done or
  // kQuitWaitMs have passed, whichever comes first.
  bool Waiting(std::int64_t now) const;

  State Now() const { return state_; }
  int ClosesInFlight() const { return closing_; }

 private:
  State state_ = State::Closed;
  std::int64_t pausedAt_ = 0;
  std::int64_t quitAt_ = 0;
  int closing_ = 0;
};

}  // namespace qb
