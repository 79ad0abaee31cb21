/* The floor the game's resource figures are set against: the least an SDL2 program can do
 * to show what the game shows. It opens a 512 x 384 window and presents one static picture
 * nine times a second through the window surface, on the software path, waiting for events
 * in between. Nothing else: no fonts, no sound, no game.
 *
 *   minimal_sdl [PICTURE.bmp]     without a picture, a grey gradient
 */
#include <SDL.h>

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("minimal_sdl: %s", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("minimal-sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 512, 384, 0);
  if (!window) {
    SDL_Log("minimal_sdl: %s", SDL_GetError());
    return 1;
  }
  SDL_Surface* picture = argc > 1 ? SDL_LoadBMP(argv[1]) : NULL;
  if (!picture) {
    picture = SDL_CreateRGBSurfaceWithFormat(0, 512, 384, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < 384; ++y) {
      Uint8* row = (Uint8*)picture->pixels + y * picture->pitch;
      for (int x = 0; x < 3 * 512; ++x) row[x] = (Uint8)(x / 6 + y / 3);
    }
  }

  Uint32 due = SDL_GetTicks();
  for (;;) {
    Uint32 now = SDL_GetTicks();
    if ((Sint32)(now - due) >= 0) {
      SDL_Surface* screen = SDL_GetWindowSurface(window);
      SDL_BlitSurface(picture, NULL, screen, NULL);
      SDL_UpdateWindowSurface(window);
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
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
