// A message loop that reaches up to the watch; an include left in a comment is no include.
#include "replay/Recorder.h"
#include "shell/TForm1.h"
#include "watch/Watch.h"
// #include "watch/WatchClock.h"
