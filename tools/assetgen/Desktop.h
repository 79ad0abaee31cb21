#pragma once
#include <string>

#include "Image.h"

namespace assetgen {

// The 48 x 48 application icon, drawn as pixel-sized rectangles.
std::string IconSvg();

// The icon at size x size pixels (a multiple of 16), pure black where it is transparent.
Image IconImage(int size);
// The colour that stands for transparency in IconImage.
constexpr Rgb kIconTransparent{0, 0, 0};
// The sizes the icon theme gets a PNG of.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
// The window's own icon, which the game reads at start-up.
constexpr int kWindowIconSize = 64;

// The freedesktop launcher entry.
std::string DesktopEntry();

}  // namespace assetgen
