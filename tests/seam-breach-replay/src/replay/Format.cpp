// A session format that knows the form and the headless clock; the spaces inside the second
// include hide nothing.
// clang-format off
#include "platform/Clock.h"
#include "platform/headless/FixedClock.h"
#include "replay/Command.h"
  #  include "shell/TForm1.h"
// clang-format on
