#include "platform/desktop/Sound.h"

#include <SDL_audio.h>
