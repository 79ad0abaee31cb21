#pragma once
#include <string_view>

#include "Image.h"

namespace assetgen {

// Our own 5 x 7 capitals, digits and a little punctuation, drawn at any whole scale.
class PixelFont {
 public:
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;
  static constexpr int kAdvance = 6;  // one column of space between glyphs

  // Width in pixels of text at the given scale, without the trailing space.
  static int TextWidth(std::string_view text, int scale);

  // Writes text with its top-left corner at (x, y); characters the font lacks are skipped
  // as spaces. With a shadow colour each glyph first gets a copy one block down and right.
  static void Write(Image& image, std::string_view text, int x, int y, int scale, Rgb colour);
  static void WriteShadowed(Image& image, std::string_view text, int x, int y, int scale,
                            Rgb colour, Rgb shadow);
};

}  // namespace assetgen
