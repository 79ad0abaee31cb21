/* The floor the game's resource figures on Wayland are set against: the least an SDL2
 * program can do to show what the game shows where the video driver has no window surface.
 * It opens a 512 x 384 window and presents one static picture nine times a second through
 * SDL's renderer, from a streaming texture filled once, waiting for events in between.
 * Nothing else: no fonts, no sound, no game.
 *
 *   minimal_sdl_texture [PICTURE.bmp [SCALE]]     without a picture, a grey gradient
 *
 * SCALE (1 by default) enlarges the window and the picture in it by a whole factor, as the
 * game enlarges its own to fit the desktop: a renderer drawn in software pays for every pixel
 * of the window, so the game is also measured against a floor of its own window's size.
 */
#include <SDL.h>
#include <stdlib.h>

enum { kPictureWidth = 512, kPictureHeight = 384, kMaxScale = 16 };

int main(int argc, char** argv) {
  /* The application id the compositor floats the window by (SDL reads it from the
   * environment only). */
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "minimal-sdl", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("minimal_sdl_texture: %s", SDL_GetError());
    return 1;
  }
  int scale = argc > 2 ? atoi(argv[2]) : 1;
  if (scale < 1 || scale > kMaxScale) scale = 1;
  SDL_Window* window =
      SDL_CreateWindow("minimal-sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       kPictureWidth * scale, kPictureHeight * scale, SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kPictureWidth, kPictureHeight)
               : NULL;
  if (!texture) {
    SDL_Log("minimal_sdl_texture: %s", SDL_GetError());
    return 1;
  }
  SDL_Surface* loaded = argc > 1 ? SDL_LoadBMP(argv[1]) : NULL;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kPictureWidth, kPictureHeight, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  if (loaded) {
    SDL_BlitSurface(loaded, NULL, picture, NULL);
    SDL_FreeSurface(loaded);
  } else {
    for (int y = 0; y < kPictureHeight; ++y) {
      Uint32* row = (Uint32*)((Uint8*)picture->pixels + y * picture->pitch);
      for (int x = 0; x < kPictureWidth; ++x)
        row[x] = 0xFF000000u | (Uint32)(x / 2 + y / 3) * 0x010101u;
    }
  }
  SDL_UpdateTexture(texture, NULL, picture->pixels, picture->pitch);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);

  Uint32 due = SDL_GetTicks();
  for (;;) {
    Uint32 now = SDL_GetTicks();
    if ((Sint32)(now - due) >= 0) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, NULL, NULL);
      SDL_RenderPresent(renderer);
      due = now + 111; /* nine frames a second */
      now = SDL_GetTicks();
    }
    SDL_Event e;
    int wait = (Sint32)(due - now) > 0 ? (int)(due - now) : 0;
    if (SDL_WaitEventTimeout(&e, wait)) {
      do {
        if (e.type == SDL_QUIT) goto done;
      } while (SDL_PollEvent(&e));
    }
  }
done:
  SDL_FreeSurface(picture);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
