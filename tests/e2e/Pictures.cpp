/*
 * Holds pictures as plain R, G, B bytes, so that screenshots, BMP files and enlarged backgrounds
 * can be compared pixel by pixel. Shots made by loading, cropping or enlarging go to an exact
 * count of differing pixels, or to a score for a text at a known place. That score draws the same
 * words through the game's own canvas and uses the drawing as a mask to read the shot with.
 */
#include "e2e/Pictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Cp932.h"

namespace qb::e2e {

namespace {

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance &&
         std::abs(a.B - b.B) <= tolerance;
}

}  // namespace

Rgb RgbOf(Colour c) { return {RedOf(c), GreenOf(c), BlueOf(c)}; }

Shot Shot::Crop(int x, int y, int w, int h) const {
  Shot out;
  out.Width = w;
  out.Height = h;
  // Starts all black, so the part of the rectangle outside the picture stays black: with x = -2
  // and w = 5, columns 0 and 1 are black and column 2 holds the picture's column 0.
  out.Pixels.assign(static_cast<std::size_t>(w) * h * 3, 0);
  for (int j = 0; j < h; ++j) {
    if (y + j < 0 || y + j >= Height) continue;
    for (int i = 0; i < w; ++i) {
      if (x + i < 0 || x + i >= Width) continue;
      std::memcpy(&out.Pixels[(static_cast<std::size_t>(j) * w + i) * 3],
                  &Pixels[(static_cast<std::size_t>(y + j) * Width + x + i) * 3], 3);
    }
  }
  return out;
}

Shot LoadPicture(const fs::path& file) {
  Bitmap b;
  b.LoadFromFile(file.string());
  Shot s;
  s.Width = b.Width();
  s.Height = b.Height();
  s.Pixels.reserve(static_cast<std::size_t>(s.Width) * s.Height * 3);
  for (int y = 0; y < s.Height; ++y) {
    for (int x = 0; x < s.Width; ++x) {
      Rgb c = RgbOf(b.Pixel(x, y));
      s.Pixels.insert(s.Pixels.end(), {c.R, c.G, c.B});
    }
  }
  return s;
}

Shot Enlarged(const Shot& picture, int factor) {
  Shot s;
  s.Width = picture.Width * factor;
  s.Height = picture.Height * factor;
  s.Pixels.reserve(static_cast<std::size_t>(s.Width) * s.Height * 3);
  for (int y = 0; y < s.Height; ++y) {
    for (int x = 0; x < s.Width; ++x) {
      // Integer division repeats each source pixel: with factor 8, columns 0 to 7 read column 0
      // and column 8 reads column 1.
      Rgb c = picture.At(x / factor, y / factor);
      s.Pixels.insert(s.Pixels.end(), {c.R, c.G, c.B});
    }
  }
  return s;
}

long Differences(const Shot& a, const Shot& b) {
  if (a.Width != b.Width || a.Height != b.Height) return -1;
  long n = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      if (!(a.At(x, y) == b.At(x, y))) ++n;
  return n;
}

void Keep(const Shot& shot, const std::string& name) {
  const std::string dir = Env("QB_E2E_SHOTS");
  if (dir.empty() || shot.Width == 0) return;
  fs::create_directories(dir);
  Bitmap b(shot.Width, shot.Height);
  for (int y = 0; y < shot.Height; ++y)
    for (int x = 0; x < shot.Width; ++x) {
      Rgb c = shot.At(x, y);
      b.SetPixel(x, y, MakeColour(c.R, c.G, c.B));
    }
  b.SaveToFile((fs::path(dir) / (name + ".bmp")).string());
}

double TextMatch(const Shot& shot, int x, int y, std::string_view utf8, int points, Colour colour) {
  const std::string text = Sjis(utf8);
  // The text alone, drawn the way the game draws it, on black.
  Bitmap ink(8, 8);
  // The 8 x 8 bitmap only lends its canvas for measuring; it gets its real size once the text's
  // width and height are known.
  Canvas& c = ink.Canvas();
  c.Font.Size = points;
  c.Font.Bold = true;
  const int w = c.TextWidth(text) + 4;
  const int h = c.TextHeight(text) + 2;
  ink.SetSize(w, h);
  c.Font.Color = colour;
  c.Brush.SetStyle(BrushStyle::Clear);
  c.TextOut(0, 0, text);

  const Rgb want = RgbOf(colour);
  long full = 0, found = 0, stray = 0;
  int left = w, right = -1, top = h, bottom = -1;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (ink.Pixel(i, j) == colour) {
        left = std::min(left, i), right = std::max(right, i);
        top = std::min(top, j), bottom = std::max(bottom, j);
      }
  // With no fully covered pixel there is no share to take, and the division at the end would be by
  // zero.
  if (right < 0) return 0;
  // True within one pixel of any ink, partly covered edge pixels included, so that a glyph's soft
  // outline is not counted as stray.
  auto inkNear = [&](int i, int j) {
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di) {
        int u = i + di, v = j + dj;
        if (u >= 0 && v >= 0 && u < w && v < h && ink.Pixel(u, v) != clBlack) return true;
      }
    return false;
  };
  for (int j = top; j <= bottom; ++j) {
    for (int i = left; i <= right; ++i) {
      const int sx = x + i, sy = y + j;
      const bool inside = sx >= 0 && sy >= 0 && sx < shot.Width && sy < shot.Height;
      const bool shown = inside && Near(shot.At(sx, sy), want, 24);
      if (ink.Pixel(i, j) == colour) {
        ++full;
        if (shown) ++found;
      } else if (shown && !inkNear(i, j)) {
        ++stray;
      }
    }
  }
  // With 200 full pixels, 190 found and 10 stray, the score is 0.9; more stray than found gives 0.
  // Full pixels that fall outside the shot count as not found.
  return std::max(0.0, static_cast<double>(found - stray) / static_cast<double>(full));
}

int TextWidth(std::string_view utf8, int points) {
  Bitmap probe(8, 8);
  Canvas& c = probe.Canvas();
  c.Font.Size = points;
  c.Font.Bold = true;
  return c.TextWidth(Sjis(utf8));
}

}  // namespace qb::e2e
