#pragma once

namespace qb {

// The form's timer component (Timer1): its interval and whether it runs. The message loop's
// frame timer reads it; Timer1Timer nudges the interval towards the game's own pace.
struct TTimer {
  int Interval = 90;  // milliseconds
  bool Enabled = true;
};

}  // namespace qb
