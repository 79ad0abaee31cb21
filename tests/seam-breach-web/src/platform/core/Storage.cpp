// A breach: the browser's library in the shared core.
#include <emscripten/emscripten.h>
