#pragma once
// Pictures as the tests compare them: screenshots and picture files as R, G, B bytes, and how
// well a shot shows a text in the game's font.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/Basics.h"
#include "platform/Colour.h"

namespace qb::e2e {

struct Rgb {
  std::uint8_t R = 0, G = 0, B = 0;
  bool operator==(const Rgb&) const = default;
};

Rgb RgbOf(Colour c);

// A rectangle of pixels: of the screen, or of a picture.
struct Rect {
  int X = 0, Y = 0, W = 0, H = 0;
  bool operator==(const Rect&) const = default;
};

// A screenshot (or a picture file) as R, G, B bytes, rows top to bottom.
struct Shot {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;

  Rgb At(int x, int y) const {
    const std::uint8_t* p = Pixels.data() + (static_cast<std::size_t>(y) * Width + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // Text and divider white; nothing in the game's backgrounds is this bright.
  bool White(int x, int y) const {
    Rgb c = At(x, y);
    return c.R >= 200 && c.G >= 200 && c.B >= 200;
  }
  Shot Crop(int x, int y, int w, int h) const;
  bool operator==(const Shot&) const = default;
};

// A BMP file read through the game's own bitmap loader.
Shot LoadPicture(const fs::path& file);
// A 64 x 48 background as the game shows it: every pixel an 8 x 8 block.
Shot Enlarged(const Shot& picture, int factor);
// Number of pixels that differ; -1 when the sizes differ.
long Differences(const Shot& a, const Shot& b);
// Saves a screenshot as BMP into $QB_E2E_SHOTS, when that is set, to look at by eye.
void Keep(const Shot& shot, const std::string& name);

// How well the shot shows `utf8` written at (x, y) in the game's font at `points`, bold, in
// `colour`: the share of the pixels the text fully covers that carry the colour, less the
// pixels of that colour in the text's box away from its glyphs. 1.0 for a perfect match.
double TextMatch(const Shot& shot, int x, int y, std::string_view utf8, int points, Colour colour);
// The width the game gives `utf8` in its bold font at `points`.
int TextWidth(std::string_view utf8, int points);

}  // namespace qb::e2e
