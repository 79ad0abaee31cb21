// Neither its own header nor an SDL-free header of the folder, whose .cpp uses SDL, nor SDL
// in a comment brings SDL in:
// #include <SDL.h>
#include "platform/desktop/Mixing.h"
#include "platform/desktop/Sound.h"
