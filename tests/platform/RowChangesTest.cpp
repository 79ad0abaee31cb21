// Block copies leave alone rows that already hold what they would write, and the window sends
// only the rows that changed. Both rest on the change counts of every row; a writer that
// slipped past them would leave stale pixels behind, so random work on a few small bitmaps is
// checked against plain arrays that are always copied in full.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/BlockCopy.h"
#include "platform/Canvas.h"
#include "platform/Cp932.h"
#include "platform/Viewport.h"
#include "platform/core/CacheCheck.h"
#include "platform/core/PixelWriter.h"
#include "support/TempDir.h"

namespace qb {
namespace {

// What a bitmap must hold: its size and its bytes.
struct Model {
  int W = 0;
  int H = 0;
  std::vector<std::uint8_t> Pixels;

  void Resize(int w, int h) {
    if (w == W && h == H) return;
    W = w;
    H = h;
    Pixels.assign(static_cast<std::size_t>(w) * h * 3, 0);
  }
  std::uint8_t* At(int x, int y) {
    return Pixels.data() + (static_cast<std::size_t>(y) * W + x) * 3;
  }
  void Put(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    std::uint8_t* p = At(x, y);
    p[0] = RedOf(c);
    p[1] = GreenOf(c);
    p[2] = BlueOf(c);
  }
};

// The block copy as it would be without remembering anything: clipped, row by row, through a
// temporary so that a copy within one picture reads the rows as they were.
void ModelBlt(Model& dst, int dx, int dy, int w, int h, const Model& src, int sx, int sy,
              bool orCopy, Colour brush = clWhite) {
  const std::uint8_t through[3] = {RedOf(brush), GreenOf(brush), BlueOf(brush)};
  const Model from = src;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int fx = sx + x, fy = sy + y, tx = dx + x, ty = dy + y;
      if (fx < 0 || fy < 0 || fx >= from.W || fy >= from.H) continue;
      if (tx < 0 || ty < 0 || tx >= dst.W || ty >= dst.H) continue;
      const std::uint8_t* s = from.Pixels.data() + (static_cast<std::size_t>(fy) * from.W + fx) * 3;
      std::uint8_t* d = dst.At(tx, ty);
      for (int i = 0; i < 3; ++i) {
        d[i] = orCopy ? static_cast<std::uint8_t>(d[i] | (s[i] & through[i])) : s[i];
      }
    }
  }
}

bool Same(const Bitmap& b, const Model& m) {
  if (b.Width() != m.W || b.Height() != m.H) return false;
  const std::uint8_t* p = b.Data();
  return std::equal(m.Pixels.begin(), m.Pixels.end(), p);
}

TEST(RowChanges, CopiesAndTheShownPictureStayExactUnderRandomWork) {
  constexpr int kBitmaps = 3;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<Bitmap> bitmaps(kBitmaps);
    std::vector<Model> models(kBitmaps);
    for (int i = 0; i < kBitmaps; ++i) {
      bitmaps[static_cast<std::size_t>(i)].SetSize(12, 9);
      models[static_cast<std::size_t>(i)].Resize(12, 9);
    }
    // What a window would show of bitmap 0, brought up to date now and then.
    std::vector<std::uint8_t> shown;
    std::uint64_t shownSerial = 0, shownChanges = 0;

    for (int step = 0; step < 3000; ++step) {
      const int a = pick(0, kBitmaps - 1), b = pick(0, kBitmaps - 1);
      Bitmap& bm = bitmaps[static_cast<std::size_t>(a)];
      Model& m = models[static_cast<std::size_t>(a)];
      const Colour c = MakeColour(static_cast<std::uint8_t>(pick(0, 3) * 0x40),
                                  static_cast<std::uint8_t>(pick(0, 1) * 0x80), 0x11);
      const int op = pick(0, 9);
      switch (op) {
        case 0:
        case 1:
        case 2: {  // whole copies from the same place, again and again, as the frames do;
                   // now and then one where the wipe below ORs
          const int kind = pick(0, 3);
          const bool whole = kind >= 2, wipe = kind == 1;
          const int x = whole ? 0 : wipe ? 1 : pick(-3, 10), y = whole ? 0 : wipe ? 2 : pick(-3, 8);
          const int sx = whole || wipe ? 0 : pick(-3, 10), sy = whole ? 0 : wipe ? 1 : pick(-3, 8);
          const int w = whole ? 12 : pick(0, 14), h = whole ? 9 : wipe ? 5 : pick(0, 11);
          BitBlt(bm, x, y, w, h, bitmaps[static_cast<std::size_t>(b)], sx, sy, RasterOp::Copy);
          ModelBlt(m, x, y, w, h, models[static_cast<std::size_t>(b)], sx, sy, false);
          break;
        }
        case 3: {  // OR copies: a wipe growing and shrinking in one place, or anywhere; half
                   // of them through a brush of one of the narration's greys, or white
          const bool wipe = pick(0, 1) == 0;
          const int x = wipe ? 1 : pick(-2, 10), y = wipe ? 2 : pick(-2, 8);
          const int sx = wipe ? 0 : pick(-2, 10), sy = wipe ? 1 : pick(-2, 8);
          const int w = pick(0, 12), h = wipe ? 5 : pick(0, 9);
          const bool through = pick(0, 1) == 0;
          const auto level = static_cast<std::uint8_t>(32 * pick(1, 8) - 1);
          const Colour brush = through ? MakeColour(level, level, level) : clWhite;
          BitBlt(bm, x, y, w, h, bitmaps[static_cast<std::size_t>(b)], sx, sy,
                 through ? RasterOp::PaintThroughBrush : RasterOp::Paint, brush);
          ModelBlt(m, x, y, w, h, models[static_cast<std::size_t>(b)], sx, sy, true, brush);
          break;
        }
        case 4: {
          const int x = pick(-1, 12), y = pick(-1, 9);
          bm.SetPixel(x, y, c);
          m.Put(x, y, c);
          break;
        }
        case 5: {  // the canvas: a filled rectangle whose outline has the fill's colour
          Canvas& canvas = bm.Canvas();
          canvas.Pen.Width = 1;
          canvas.Pen.Color = c;
          canvas.Brush.SetColor(c);
          const int x = pick(-2, 11), y = pick(-2, 8), w = pick(1, 6), h = pick(1, 5);
          canvas.Rectangle(x, y, x + w, y + h);
          for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px) m.Put(px, py, c);
          break;
        }
        case 6: {  // a writer of the platform's own, through the row
          if (m.W == 0 || m.H == 0) break;
          const int x = pick(0, m.W - 1), y = pick(0, m.H - 1);
          PixelWriter(bm).Row(y)[3 * x + 1] ^= 0x5A;
          m.At(x, y)[1] ^= 0x5A;
          break;
        }
        case 7: {  // a new size, or the same size, which keeps the pixels
          const int w = pick(0, 3) == 0 ? 7 : 12, h = w == 7 ? 5 : 9;
          bm.SetSize(w, h);
          m.Resize(w, h);
          break;
        }
        case 8: {  // pictures trade places
          if (a == b) break;
          Bitmap held = std::move(bm);
          bm = std::move(bitmaps[static_cast<std::size_t>(b)]);
          bitmaps[static_cast<std::size_t>(b)] = std::move(held);
          std::swap(m, models[static_cast<std::size_t>(b)]);
          break;
        }
        case 9: {  // the window shows bitmap 0
          const Bitmap& picture = bitmaps[0];
          const Model& pm = models[0];
          if (pm.W != 12 || pm.H != 9) break;
          const bool same = picture.Serial() == shownSerial && !shown.empty();
          if (shown.empty()) shown.assign(pm.Pixels.size(), 0);
          CopyChanges(shown.data(), picture.Data(), 12, 9, same ? picture.RowChanges() : nullptr,
                      shownChanges);
          shownSerial = picture.Serial();
          shownChanges = picture.Changes();
          ASSERT_EQ(shown, pm.Pixels) << "the shown picture is stale after step " << step;
          break;
        }
      }
      for (int i = 0; i < kBitmaps; ++i) {
        ASSERT_TRUE(Same(bitmaps[static_cast<std::size_t>(i)], models[static_cast<std::size_t>(i)]))
            << "bitmap " << i << " differs after step " << step << ", work of kind " << op;
      }
    }
  }
}

// The point of it all: a frame that copies the same unchanged background again writes nothing,
// and a row drawn on since is copied again.
TEST(RowChanges, RepeatedCopyWritesOnlyTheRowsDrawnOn) {
  Bitmap background(8, 4), picture(8, 4);
  background.Canvas().Brush.SetColor(0x204060);
  background.Canvas().Pen.Color = 0x204060;
  background.Canvas().Rectangle(0, 0, 8, 4);
  BitBlt(picture, 0, 0, 8, 4, background, 0, 0, RasterOp::Copy);
  picture.SetPixel(3, 2, clWhite);
  const std::uint64_t before = picture.Changes();
  BitBlt(picture, 0, 0, 8, 4, background, 0, 0, RasterOp::Copy);
  EXPECT_EQ(picture.Pixel(3, 2), Colour{0x204060});
  EXPECT_EQ(picture.Changes(), before + 1) << "only row 2 is written again";
  EXPECT_GT(picture.RowChanges()[2], before);
  EXPECT_LE(picture.RowChanges()[1], before);
}

// A copy told where the source changed since the last copy takes those columns alone in the
// rows that still hold that copy, and whole rows everywhere else: every pixel comes out as
// the plain copy's.
TEST(RowChanges, ACopyToldWhereTheSourceChangedComesOutAsTheWholeCopy) {
  struct Case {
    const char* name;
    bool copiedBefore;   // the destination holds a whole copy from the same place
    bool rowDrawnSince;  // a row of the destination changed on its own since that copy
  };
  for (Case c : {Case{"the source changed inside the area", true, false},
                 Case{"a row of the copy drawn on since", true, true},
                 Case{"nothing copied from there before", false, false}}) {
    Bitmap src(12, 9), dst(12, 9);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x)
        src.SetPixel(x, y, MakeColour(std::uint8_t(x * 20), std::uint8_t(y * 25), 7));
    if (c.copiedBefore) BitBlt(dst, 0, 0, 12, 9, src, 0, 0, RasterOp::Copy);
    const PixelRect changed{6, 2, 4, 5};
    for (int y = changed.Y; y < changed.Y + changed.H; ++y)
      for (int x = changed.X; x < changed.X + changed.W; ++x) src.SetPixel(x, y, clWhite);
    if (c.rowDrawnSince) dst.SetPixel(1, 3, MakeColour(1, 2, 3));
    BitBltChangedWithin(changed, dst, 0, 0, 12, 9, src, 0, 0);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x)
        ASSERT_EQ(dst.Pixel(x, y), src.Pixel(x, y)) << c.name << " at " << x << ", " << y;
    // The rows now hold the copy again: a plain copy after it has nothing left to write.
    const std::uint64_t before = dst.Changes();
    BitBlt(dst, 0, 0, 12, 9, src, 0, 0, RasterOp::Copy);
    EXPECT_EQ(dst.Changes(), before) << c.name;
  }
}

// The replay driver leaves the picture undrawn for frames nobody can see: while a bitmap's
// drawing is held, no step changes a pixel or counts a change, whichever way it writes; once
// released, the same step draws again.
TEST(RowChanges, AHeldBitmapTakesNoWriteFromAnyStep) {
  Bitmap source(16, 12);
  source.Canvas().Brush.SetColor(0x2060A0);
  source.Canvas().Pen.Color = 0xFFFFFF;
  source.Canvas().Rectangle(0, 0, 16, 12);
  test::TempDir dir;
  const std::string file = (dir.Path() / "source.bmp").string();
  source.SaveToFile(file);

  struct Step {
    const char* name;
    std::function<void(Bitmap&)> draw;
  };
  const Step steps[] = {
      {"SetPixel", [](Bitmap& b) { b.SetPixel(3, 2, clWhite); }},
      {"a filled rectangle",
       [](Bitmap& b) {
         b.Canvas().Brush.SetColor(0x112233);
         b.Canvas().Rectangle(1, 1, 6, 5);
       }},
      {"a thin line",
       [](Bitmap& b) {
         b.Canvas().Pen = Pen{clWhite, 1};
         b.Canvas().MoveTo(0, 0);
         b.Canvas().LineTo(15, 11);
       }},
      {"a wide line",
       [](Bitmap& b) {
         b.Canvas().Pen = Pen{clWhite, 4};
         b.Canvas().MoveTo(0, 6);
         b.Canvas().LineTo(15, 7);
       }},
      {"text on a solid brush",
       [](Bitmap& b) {
         b.Canvas().Brush.SetColor(0x00FF00);
         b.Canvas().TextOut(0, 0, Sjis("あ"));
       }},
      {"a block copy", [&](Bitmap& b) { BitBlt(b, 0, 0, 16, 12, source, 0, 0, RasterOp::Copy); }},
      {"an OR copy", [&](Bitmap& b) { BitBlt(b, 2, 2, 8, 8, source, 0, 0, RasterOp::Paint); }},
      {"an enlargement", [&](Bitmap& b) { StretchBlt(b, 0, 0, 16, 12, source, 0, 0, 4, 3); }},
      {"a picture read from a file", [&](Bitmap& b) { b.LoadFromFile(file); }},
  };
  for (const Step& step : steps) {
    Bitmap b(16, 12);
    b.HoldDrawing(true);
    const std::uint64_t changes = b.Changes();
    step.draw(b);
    EXPECT_EQ(b.Changes(), changes) << step.name << ": a held bitmap counted a change";
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 16; ++x) ASSERT_EQ(b.Pixel(x, y), clBlack) << step.name;
    }
    b.HoldDrawing(false);
    step.draw(b);
    EXPECT_GT(b.Changes(), changes) << step.name;
    bool drawn = false;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 16; ++x) drawn = drawn || b.Pixel(x, y) != clBlack;
    }
    EXPECT_TRUE(drawn) << step.name << " draws nothing once released";
  }
}

// A write that slips past the change counts is what the caches cannot see. With the caches
// checked, as in the test build, the next hit that rests on the stale count stops the program
// and names the cache instead of leaving the old pixels on the screen.
TEST(RowChanges, AWriteBehindTheCountsIsCaughtWhenTheCachesAreChecked) {
  if (!kCheckCaches) GTEST_SKIP() << "built without QB_CHECK_CACHES";
  auto slip = [](const Bitmap& b, int y) { const_cast<std::uint8_t*>(b.Row(y))[4] ^= 0x40; };
  auto copyAgain = [&] {
    Bitmap background(8, 4), picture(8, 4);
    BitBlt(picture, 0, 0, 8, 4, background, 0, 0, RasterOp::Copy);
    slip(picture, 2);
    BitBlt(picture, 0, 0, 8, 4, background, 0, 0, RasterOp::Copy);
  };
  auto showAgain = [&] {
    Bitmap picture(8, 4);
    std::vector<std::uint8_t> shown(8 * 4 * 3, 0);
    CopyChanges(shown.data(), picture.Data(), 8, 4, picture.RowChanges(), picture.Changes());
    slip(picture, 1);
    CopyChanges(shown.data(), picture.Data(), 8, 4, picture.RowChanges(), picture.Changes());
  };
  EXPECT_DEATH(copyAgain(),
               "cache mismatch in the block copy's record of a row .CopiedRow.: row 2");
  EXPECT_DEATH(showAgain(), "cache mismatch in the window's copy of the shown picture: row 1");
}

}  // namespace
}  // namespace qb
