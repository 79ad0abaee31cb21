#include "platform/Canvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Bitmap.h"
#include "platform/Cp932.h"
#include "platform/core/Fonts.h"
#include "platform/core/TextLayout.h"

namespace qb {

const std::string& Font::DefaultName() {
  static const std::string name = Sjis("ＭＳ Ｐゴシック");
  return name;
}

void Canvas::FillRect(int x1, int y1, int x2, int y2, Colour c) {
  Bitmap& bm = *target_;
  if (bm.DrawingHeld()) return;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, bm.Width());
  y2 = std::min(y2, bm.Height());
  if (x1 >= x2 || y1 >= y2) return;
  const std::uint8_t rgb[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
  for (int y = y1; y < y2; ++y) {
    std::uint8_t* p = bm.Row(y) + 3 * x1;
    if (rgb[0] == rgb[1] && rgb[1] == rgb[2]) {
      std::fill(p, p + 3 * (x2 - x1), rgb[0]);
    } else {
      for (int x = x1; x < x2; ++x, p += 3) {
        p[0] = rgb[0];
        p[1] = rgb[1];
        p[2] = rgb[2];
      }
    }
  }
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (Brush.Style() == BrushStyle::Solid) FillRect(x1, y1, x2, y2, Brush.Color());
  // The outline runs through the outermost pixels of x1..x2-1, y1..y2-1; a wider pen grows
  // to both sides of that path, as a centred pen does.
  int w = std::max(Pen.Width, 1);
  int before = w / 2;
  int after = w - before;
  int left = x1, top = y1, right = x2 - 1, bottom = y2 - 1;
  FillRect(left - before, top - before, right + after, top + after, Pen.Color);
  FillRect(left - before, bottom - before, right + after, bottom + after, Pen.Color);
  FillRect(left - before, top - before, left + after, bottom + after, Pen.Color);
  FillRect(right - before, top - before, right + after, bottom + after, Pen.Color);
}

void Canvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

// One spot of a wide pen: a disc of the pen's width, which gives round ends and joins. The
// disc's rows are worked out once per width, as a list of spans.
void Canvas::Dot(int cx, int cy, int width, Colour c) {
  if (width <= 1) {
    target_->SetPixel(cx, cy, c);
    return;
  }
  if (discWidth_ != width) {
    discWidth_ = width;
    disc_.clear();
    const int lo = -(width / 2);
    const double r2 = (width / 2.0) * (width / 2.0);
    for (int oy = lo; oy < lo + width; ++oy) {
      int first = 0, count = 0;
      for (int ox = lo; ox < lo + width; ++ox) {
        double fx = ox + 0.5, fy = oy + 0.5;
        if (width % 2 == 1) fx = ox, fy = oy;
        if (fx * fx + fy * fy <= r2 + 0.01) {
          if (count == 0) first = ox;
          ++count;
        }
      }
      if (count > 0) disc_.push_back({oy, first, count});
    }
  }
  Bitmap& bm = *target_;
  const std::uint8_t r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
  for (const DiscSpan& span : disc_) {
    int y = cy + span.Dy;
    if (y < 0 || y >= bm.Height()) continue;
    int x0 = std::max(cx + span.Dx, 0), x1 = std::min(cx + span.Dx + span.Length, bm.Width());
    std::uint8_t* p = bm.Row(y) + 3 * x0;
    for (int x = x0; x < x1; ++x, p += 3) {
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
  }
}

void Canvas::LineTo(int x, int y) {
  if (target_->DrawingHeld()) {
    penX_ = x;
    penY_ = y;
    return;
  }
  int x0 = penX_, y0 = penY_;
  const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  const int w = std::max(Pen.Width, 1);
  // A wide line is its two round ends and, between them, a cross-section of the pen's width
  // at every step: the same band a spot at every step would paint, for a fraction of the work.
  if (w > 1) {
    const EndSpot& e = endSpot_;
    const bool drawn = e.Serial == target_->Serial() && e.Changes == target_->Changes() &&
                       e.X == x0 && e.Y == y0 && e.Width == w && e.Color == Pen.Color;
    if (!drawn) Dot(x0, y0, w, Pen.Color);
    Dot(x, y, w, Pen.Color);
  }
  const bool alongX = dx >= -dy;
  const int lo = -(w / 2);
  Bitmap& bm = *target_;
  const std::uint8_t rgb[3] = {RedOf(Pen.Color), GreenOf(Pen.Color), BlueOf(Pen.Color)};
  const int width = bm.Width(), height = bm.Height();
  const std::size_t stride = bm.Stride();
  auto put = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= width || py >= height) return;
    std::uint8_t* p = bm.Row(py) + 3 * px;
    p[0] = rgb[0];
    p[1] = rgb[1];
    p[2] = rgb[2];
  };
  // The pen's cross-section at one step: w pixels across the line's main direction.
  auto across = [&](int px, int py) {
    if (alongX) {
      if (px < 0 || px >= width) return;
      int top = std::max(py + lo, 0), bottom = std::min(py + lo + w, height);
      if (top >= bottom) return;
      std::uint8_t* p = bm.Rows(top, bottom - top) + 3 * px;
      for (int row = top; row < bottom; ++row, p += stride) {
        p[0] = rgb[0];
        p[1] = rgb[1];
        p[2] = rgb[2];
      }
    } else {
      if (py < 0 || py >= height) return;
      int left = std::max(px + lo, 0), right = std::min(px + lo + w, width);
      std::uint8_t* p = bm.Row(py) + 3 * left;
      for (int col = left; col < right; ++col, p += 3) {
        p[0] = rgb[0];
        p[1] = rgb[1];
        p[2] = rgb[2];
      }
    }
  };
  int err = dx + dy;
  while (true) {
    bool last = x0 == x && y0 == y;
    if (w == 1) {
      if (!last) put(x0, y0);
    } else {
      across(x0, y0);
    }
    if (last) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  penX_ = x;
  penY_ = y;
  if (w > 1) endSpot_ = EndSpot{bm.Serial(), bm.Changes(), x, y, w, Pen.Color};
}

int Canvas::TextWidth(std::string_view text) {
  FontEngine& fonts = FontEngine::Instance();
  return LayoutText(fonts.FaceId(Font.Name), Font.Size, Font.Bold, text).Width;
}

int Canvas::TextHeight(std::string_view) {
  FontEngine& fonts = FontEngine::Instance();
  FontMetrics m = fonts.Metrics(fonts.FaceId(Font.Name), Font.Size);
  return m.Ascent + m.Descent;
}

void Canvas::TextOut(int x, int y, std::string_view text) {
  if (text.empty() || target_->DrawingHeld()) return;
  FontEngine& fonts = FontEngine::Instance();
  const int face = fonts.FaceId(Font.Name);
  const FontMetrics m = fonts.Metrics(face, Font.Size);
  const TextLayout& layout = LayoutText(face, Font.Size, Font.Bold, text);
  if (Brush.Style() == BrushStyle::Solid) {
    FillRect(x, y, x + layout.Width, y + m.Ascent + m.Descent, Brush.Color());
  }
  Bitmap& bm = *target_;
  const int top = std::max(y + layout.FirstRow, 0);
  const int bottom = std::min(y + layout.LastRow + 1, bm.Height());
  if (top >= bottom) return;
  std::uint8_t* const rows = bm.Rows(top, bottom - top);
  const std::size_t stride = bm.Stride();
  const std::uint8_t r = RedOf(Font.Color), g = GreenOf(Font.Color), b = BlueOf(Font.Color);
  const int width = bm.Width();
  for (const TextLayout::Run& run : layout.Runs) {
    // Characters are drawn until the pen has passed the picture's right edge, as a text cut
    // off there always was: the first always, the others while the pen is inside.
    if (run.Glyph > 0 && x + run.PenX >= width) break;
    const int py = y + run.Row;
    if (py < top || py >= bottom) continue;
    const int x0 = std::max(x + run.X, 0), x1 = std::min(x + run.X + run.Length, width);
    std::uint8_t* p = rows + static_cast<std::size_t>(py - top) * stride + 3 * x0;
    for (int px = x0; px < x1; ++px, p += 3) {
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
  }
}

}  // namespace qb
