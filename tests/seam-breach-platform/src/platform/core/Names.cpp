// A platform file that reads the game's item table.
#include "game/ItemNames.h"
#include "platform/Bitmap.h"
