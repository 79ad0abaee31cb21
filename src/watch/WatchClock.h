#pragma once
// The pace of a watched recording. The session is played back on its own time, which runs at
// the chosen speed times the real time and stands still while paused; a frame is due when
// that time reaches it, one timer interval (the game's own, as it stands) after the last.
// Knows no window: the real time comes in as milliseconds of a monotonic clock, and the
// viewer's controls as calls.
#include <array>
#include <cstdint>

namespace qb::watch {

class WatchClock {
 public:
  static constexpr std::array<int, 4> kSpeeds = {1, 2, 4, 8};
  // How long a paused clock lets its caller wait before asking again; nothing is due.
  static constexpr int kPausedWaitMs = 250;

  explicit WatchClock(std::uint64_t nowMs) : realMs_(nowMs) {}

  // The viewer's controls.
  void PauseOrResume(std::uint64_t nowMs);
  // While paused: the next frame is due at once, or the end of a moment being held; each
  // step one frame. Nothing while playing.
  void Step(std::uint64_t nowMs);
  void Faster(std::uint64_t nowMs);
  void Slower(std::uint64_t nowMs);

  bool Paused() const { return paused_; }
  int Speed() const { return kSpeeds[speed_]; }

  // Whether a frame is due now, for a timer of `intervalMs`; when it is, the frame is taken
  // and the next falls due an interval later. A clock that has fallen behind (frames slower
  // than the pace) owes at most one frame, so that it never rushes to catch up.
  bool TakeFrame(int intervalMs, std::uint64_t nowMs);
  // The milliseconds of real time until the next frame can be due.
  int WaitMs(std::uint64_t nowMs) const;

  // A moment of `ms` of the session's time (a box shown, as it was answered), during which no
  // frame is due; it ends as a frame would, sooner at a higher speed, never while paused
  // unless stepped.
  void BeginMoment(int ms, std::uint64_t nowMs);
  bool MomentOver(std::uint64_t nowMs);
  int MomentWaitMs(std::uint64_t nowMs) const;

 private:
  void Catch(std::uint64_t nowMs);  // brings the session's time up to now
  int RealMsUntil(double sessionMs) const;

  std::uint64_t realMs_;
  double sessionMs_ = 0;
  double nextFrameMs_ = 0;  // the first frame is due at once
  double momentEndMs_ = 0;
  bool paused_ = false;
  int steps_ = 0;  // steps asked for while paused and not yet taken
  std::size_t speed_ = 0;
};

}  // namespace qb::watch
