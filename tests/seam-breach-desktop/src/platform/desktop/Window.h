// SDL, in a header of the folder: whatever includes it reaches SDL too.
#pragma once
#include <SDL.h>
