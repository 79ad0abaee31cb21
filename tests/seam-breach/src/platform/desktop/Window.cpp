// SDL is at home here: not a breach.
#include <SDL.h>
#include <X11/Xlib.h>
