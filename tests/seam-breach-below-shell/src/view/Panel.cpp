// A panel that climbs to the watch, a mode of the program above shell/.
#include "shell/TForm1.h"
#include "watch/WatchOverlay.h"
