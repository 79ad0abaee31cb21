#include "platform/Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Cp932.h"
#include "platform/core/CacheCheck.h"
#include "platform/core/Fonts.h"
#include "platform/core/PixelFill.h"
#include "platform/core/PixelWriter.h"
#include "platform/core/TextLayout.h"

namespace qb {

const std::string& Font::DefaultName() {
  static const std::string name = Sjis("ＭＳ Ｐゴシック");
  return name;
}

bool Font::Draws(const std::string& name, std::string_view text) {
  FontEngine& engine = FontEngine::Instance();
  engine.SayNoJapaneseFont(false);
  const int face = engine.FaceId(name);
  for (const char32_t c : CodePointsFromUtf8(std::string(text))) {
    if (c != U' ' && !engine.HasGlyph(face, c)) return false;
  }
  return true;
}

void Canvas::FillRect(int x1, int y1, int x2, int y2, Colour c) {
  PixelWriter pixels(*target_);
  if (!pixels) return;
  const Bitmap& bm = *target_;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, bm.Width());
  y2 = std::min(y2, bm.Height());
  if (x1 >= x2 || y1 >= y2) return;
  const std::uint8_t rgb[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
  for (int y = y1; y < y2; ++y) {
    std::uint8_t* p = pixels.Row(y) + 3 * x1;
    if (rgb[0] == rgb[1] && rgb[1] == rgb[2]) {
      std::fill(p, p + 3 * (x2 - x1), rgb[0]);
    } else {
      FillPixels(p, x2 - x1, rgb[0], rgb[1], rgb[2]);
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

// The spot of a wide pen: a disc of the pen's width, which gives round ends and joins. The
// disc's rows are worked out once per width, as a list of spans.
void Canvas::MakeDisc(int width) {
  if (discWidth_ == width) {
    if constexpr (kCheckCaches) {
      thread_local std::vector<DiscSpan> again;
      DiscOf(width, again);
      if (again != disc_) {
        CacheMismatch("the spans of the pen's spot", "width " + std::to_string(width));
      }
    }
    return;
  }
  discWidth_ = width;
  DiscOf(width, disc_);
}

void Canvas::DiscOf(int width, std::vector<DiscSpan>& disc) {
  disc.clear();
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
    if (count > 0) disc.push_back({oy, first, count});
  }
}

void Canvas::Dot(int cx, int cy, int width, Colour c) {
  if (width <= 1) {
    target_->SetPixel(cx, cy, c);
    return;
  }
  MakeDisc(width);
  PixelWriter pixels(*target_);
  if (!pixels) return;
  const Bitmap& bm = *target_;
  const std::uint8_t r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
  for (const DiscSpan& span : disc_) {
    int y = cy + span.Dy;
    if (y < 0 || y >= bm.Height()) continue;
    int x0 = std::max(cx + span.Dx, 0), x1 = std::min(cx + span.Dx + span.Length, bm.Width());
    if (x0 < x1) FillPixels(pixels.Row(y) + 3 * x0, x1 - x0, r, g, b);
  }
}

// The pixels of a wide line are its round ends and the pen's cross-section at every step of
// the line. Row by row their union is one unbroken span for the lines the game draws, and
// then each row is filled once; the union is checked as it is built, and a line whose union
// breaks on some row is drawn piece by piece instead. The spans depend only on the line's
// extent, the pen's width and whether the first spot is drawn, so they are worked out from
// the origin and kept for the short lines the dividers are made of.
const Canvas::LineShape& Canvas::ShapeOf(int dx, int dy, int w, bool withStart) {
  const bool keep = std::abs(dx) <= 64 && std::abs(dy) <= 64;
  if (keep) {
    for (const LineShape& shape : shapes_) {
      if (shape.Dx == dx && shape.Dy == dy && shape.Width == w && shape.WithStart == withStart) {
        if constexpr (kCheckCaches) {
          thread_local LineShape again;
          MakeShape(dx, dy, w, withStart, again);
          if (again != shape) {
            CacheMismatch("the ring of line shapes", "a line by (" + std::to_string(dx) + ", " +
                                                         std::to_string(dy) + ") of width " +
                                                         std::to_string(w));
          }
        }
        return shape;
      }
    }
  }
  LineShape shape;
  MakeShape(dx, dy, w, withStart, shape);
  if (!keep) {
    scratchShape_ = std::move(shape);
    return scratchShape_;
  }
  // A handful of shapes is all the game ever draws; the oldest makes way for a new one.
  constexpr std::size_t kShapes = 16;
  if (shapes_.size() < kShapes) {
    shapes_.push_back(std::move(shape));
    return shapes_.back();
  }
  LineShape& slot = shapes_[nextShape_];
  nextShape_ = (nextShape_ + 1) % kShapes;
  slot = std::move(shape);
  return slot;
}

void Canvas::MakeShape(int dx, int dy, int w, bool withStart, LineShape& shape) {
  shape.Broken = false;
  shape.Dx = dx;
  shape.Dy = dy;
  shape.Width = w;
  shape.WithStart = withStart;
  MakeDisc(w);
  const int lo = -(w / 2);
  const int x1 = dx, y1 = dy;
  shape.First = std::min(0, y1) + lo;
  const int last = std::max(0, y1) + lo + w - 1;
  const int rows = last - shape.First + 1;
  shape.Rows.assign(static_cast<std::size_t>(rows), RowSpan{});
  // Each piece must touch what its row holds already; then the row's union stays one span.
  auto add = [&](int row, int left, int right) {
    RowSpan& s = shape.Rows[static_cast<std::size_t>(row - shape.First)];
    if (s.Left > s.Right) {
      s = RowSpan{left, right};
      return;
    }
    if (left > s.Right + 1 || right < s.Left - 1) shape.Broken = true;
    s.Left = std::min(s.Left, left);
    s.Right = std::max(s.Right, right);
  };
  auto spot = [&](int cx, int cy) {
    for (const DiscSpan& d : disc_) add(cy + d.Dy, cx + d.Dx, cx + d.Dx + d.Length - 1);
  };
  if (withStart) spot(0, 0);
  const int adx = std::abs(x1), ady = -std::abs(y1);
  const int sx = 0 < x1 ? 1 : -1, sy = 0 < y1 ? 1 : -1;
  const bool alongX = adx >= -ady;
  int px = 0, py = 0, err = adx + ady;
  // Along x the steps come in runs on one row; each run's cross-sections make one piece on
  // each of the pen's rows.
  int runStart = px;
  auto endRun = [&]() {
    const int left = std::min(runStart, px), right = std::max(runStart, px);
    for (int row = py + lo; row < py + lo + w; ++row) add(row, left, right);
  };
  while (true) {
    if (!alongX) add(py, px + lo, px + lo + w - 1);
    if (px == x1 && py == y1) break;
    const int e2 = 2 * err;
    if (e2 <= adx && alongX) {
      // The next step leaves this row (its x step, if any, comes first in the same move).
      endRun();
      if (e2 >= ady) {
        err += ady;
        px += sx;
      }
      runStart = px;
      err += adx;
      py += sy;
      continue;
    }
    if (e2 >= ady) {
      err += ady;
      px += sx;
    }
    if (e2 <= adx) {
      err += adx;
      py += sy;
    }
  }
  if (alongX) endRun();
  spot(x1, y1);
}

void Canvas::CheckEndSpot(int x, int y, int w) {
  MakeDisc(w);
  const Bitmap& bm = *target_;
  for (const DiscSpan& span : disc_) {
    const int row = y + span.Dy;
    if (row < 0 || row >= bm.Height()) continue;
    for (int px = std::max(x + span.Dx, 0); px < std::min(x + span.Dx + span.Length, bm.Width());
         ++px) {
      if (bm.Pixel(px, row) != Pen.Color) {
        CacheMismatch("the end spot of the last wide line", "row " + std::to_string(row));
      }
    }
  }
}

bool Canvas::WideLineBySpans(int x0, int y0, int x1, int y1, int w, bool withStart) {
  if (std::abs(static_cast<long long>(y1) - y0) > 4096)
    return false;  // far taller than any picture
  const LineShape& shape = ShapeOf(x1 - x0, y1 - y0, w, withStart);
  if (shape.Broken) return false;
  PixelWriter pixels(*target_);
  if (!pixels) return true;
  const Bitmap& bm = *target_;
  const std::uint8_t r = RedOf(Pen.Color), g = GreenOf(Pen.Color), b = BlueOf(Pen.Color);
  const int first = y0 + shape.First, last = first + static_cast<int>(shape.Rows.size()) - 1;
  for (int row = std::max(first, 0); row <= std::min(last, bm.Height() - 1); ++row) {
    const RowSpan& s = shape.Rows[static_cast<std::size_t>(row - first)];
    const int left = std::max(x0 + s.Left, 0), right = std::min(x0 + s.Right, bm.Width() - 1);
    if (left > right) continue;
    FillPixels(pixels.Row(row) + 3 * left, right - left + 1, r, g, b);
  }
  return true;
}

void Canvas::LineTo(int x, int y) {
  PixelWriter pixels(*target_);
  if (!pixels) {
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
    if constexpr (kCheckCaches) {
      if (drawn) CheckEndSpot(x0, y0, w);
    }
    if (WideLineBySpans(x0, y0, x, y, w, !drawn)) {
      penX_ = x;
      penY_ = y;
      endSpot_ = EndSpot{target_->Serial(), target_->Changes(), x, y, w, Pen.Color};
      return;
    }
    if (!drawn) Dot(x0, y0, w, Pen.Color);
    Dot(x, y, w, Pen.Color);
  }
  const bool alongX = dx >= -dy;
  const int lo = -(w / 2);
  const Bitmap& bm = *target_;
  const std::uint8_t rgb[3] = {RedOf(Pen.Color), GreenOf(Pen.Color), BlueOf(Pen.Color)};
  const int width = bm.Width(), height = bm.Height();
  const std::size_t stride = bm.Stride();
  auto put = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= width || py >= height) return;
    std::uint8_t* p = pixels.Row(py) + 3 * px;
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
      std::uint8_t* p = pixels.Rows(top, bottom - top) + 3 * px;
      for (int row = top; row < bottom; ++row, p += stride) {
        p[0] = rgb[0];
        p[1] = rgb[1];
        p[2] = rgb[2];
      }
    } else {
      if (py < 0 || py >= height) return;
      int left = std::max(px + lo, 0), right = std::min(px + lo + w, width);
      if (left < right) {
        FillPixels(pixels.Row(py) + 3 * left, right - left, rgb[0], rgb[1], rgb[2]);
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
  PixelWriter pixels(*target_);
  if (text.empty() || !pixels) return;
  FontEngine& fonts = FontEngine::Instance();
  const int face = fonts.FaceId(Font.Name);
  const FontMetrics m = fonts.Metrics(face, Font.Size);
  const TextLayout& layout = LayoutText(face, Font.Size, Font.Bold, text);
  if (Brush.Style() == BrushStyle::Solid) {
    FillRect(x, y, x + layout.Width, y + m.Ascent + m.Descent, Brush.Color());
  }
  const Bitmap& bm = *target_;
  const int top = std::max(y + layout.FirstRow, 0);
  const int bottom = std::min(y + layout.LastRow + 1, bm.Height());
  if (top >= bottom) return;
  std::uint8_t* const rows = pixels.Rows(top, bottom - top);
  const std::size_t stride = bm.Stride();
  const std::uint8_t r = RedOf(Font.Color), g = GreenOf(Font.Color), b = BlueOf(Font.Color);
  const int width = bm.Width();
  // Characters are drawn until the pen has passed the picture's right edge, as a text cut off
  // there always was: the first always, the others while the pen is inside.
  std::size_t end = layout.Runs.size();
  for (std::size_t k = 1; k < layout.Characters.size(); ++k) {
    if (x + layout.Characters[k].PenX >= width) {
      end = static_cast<std::size_t>(layout.Characters[k].FirstRun);
      break;
    }
  }
  auto fill = [&](std::uint8_t* p, int count) { FillPixels(p, count, r, g, b); };
  const bool inside = y + layout.FirstRow >= top && y + layout.LastRow < bottom &&
                      x + layout.Left >= 0 && x + layout.Right <= width;
  if (inside) {
    // The usual case, nothing cut off: every run is drawn as it is.
    const std::ptrdiff_t rowShift = y - top, pitch = static_cast<std::ptrdiff_t>(stride);
    for (std::size_t i = 0; i < end; ++i) {
      const TextLayout::Run& run = layout.Runs[i];
      fill(rows + (rowShift + run.Row) * pitch + 3 * (x + run.X), run.Length);
    }
    return;
  }
  for (std::size_t i = 0; i < end; ++i) {
    const TextLayout::Run& run = layout.Runs[i];
    const int py = y + run.Row;
    if (py < top || py >= bottom) continue;
    const int x0 = std::max(x + run.X, 0), x1 = std::min(x + run.X + run.Length, width);
    if (x0 < x1) fill(rows + static_cast<std::size_t>(py - top) * stride + 3 * x0, x1 - x0);
  }
}

}  // namespace qb
