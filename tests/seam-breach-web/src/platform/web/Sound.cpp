// A breach: the browser's platform leaning on the desktop's. Its own library is at home here.
#include <emscripten.h>

#include "platform/desktop/SdlWaveMixer.h"
