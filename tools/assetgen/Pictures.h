#pragma once
#include "Image.h"

namespace assetgen {

// The start screen, 512 x 384.
Image StartScreen();

// The three backgrounds, 64 x 48; the game shows each pixel as an 8 x 8 block.
Image TitleScene();
Image DepartureScene();
Image RoadScene();

}  // namespace assetgen
