#pragma once
#include <string>

namespace assetgen {

// The 48 x 48 application icon, drawn as pixel-sized rectangles.
std::string IconSvg();

// The freedesktop launcher entry.
std::string DesktopEntry();

}  // namespace assetgen
