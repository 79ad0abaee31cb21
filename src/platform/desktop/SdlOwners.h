#pragma once
// The owners of every SDL object the platform layer makes, in one place: each is freed by
// SDL's own function for it on every path. Private to the platform layer.
#include <SDL.h>

#include "platform/core/Owned.h"

namespace qb {

using SdlWindowOwner = Owned<SDL_Window, SDL_DestroyWindow>;
using SdlSurfaceOwner = Owned<SDL_Surface, SDL_FreeSurface>;
using SdlRendererOwner = Owned<SDL_Renderer, SDL_DestroyRenderer>;
using SdlTextureOwner = Owned<SDL_Texture, SDL_DestroyTexture>;
using SdlRwOwner = Owned<SDL_RWops, SDL_RWclose>;
using SdlWavOwner = Owned<Uint8, SDL_FreeWAV>;  // the samples SDL_LoadWAV_RW hands out
using SdlControllerOwner = Owned<SDL_GameController, SDL_GameControllerClose>;

}  // namespace qb
