#pragma once
// The one set of headless services: what a form needs from the platform besides its pictures,
// without a window, a sound device, a clock or a person at the keyboard. The replay driver,
// the tests, the soak, the benchmarks and the fuzz targets all run the form on these.
#include "platform/headless/FixedClock.h"
#include "platform/headless/RecordingMixer.h"
#include "platform/headless/ScriptedDialogs.h"
#include "platform/headless/ScriptedRandom.h"

namespace qb {

struct HeadlessServices {
  ScriptedRandom Random;
  FixedClock Clock;
  RecordingMixer Mixer;
  ScriptedDialogs Dialogs;
};

}  // namespace qb
