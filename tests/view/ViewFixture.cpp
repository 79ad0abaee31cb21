/*
 * Builds the pictures the view's tests compare against, and a form whose background is one flat
 * colour. Width and Height measure with the font settings that Write draws with, so expected
 * positions match the drawn text.
 */
#include "view/ViewFixture.h"

#include "platform/BlockCopy.h"

namespace qb::test {

Bitmap Copy(const Bitmap& b) {
  Bitmap c(b.Width(), b.Height());
  BitBlt(c, 0, 0, b.Width(), b.Height(), b, 0, 0, RasterOp::Copy);
  return c;
}

Bitmap Plain(int w, int h, Colour c) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, c);
  return b;
}

void Write(Bitmap& b, int x, int y, const std::string& sjis, int size, Colour colour, bool opaque) {
  Canvas& c = b.Canvas();
  c.Font.Size = size;
  c.Font.Bold = true;
  c.Font.Color = colour;
  // Opaque text blacks out its whole cell; with a clear brush only the glyphs touch the bitmap.
  if (opaque) {
    c.Brush.SetColor(clBlack);
  } else {
    c.Brush.SetStyle(BrushStyle::Clear);
  }
  c.TextOut(x, y, sjis);
}

int Width(const std::string& sjis, int size) {
  Bitmap b(1, 1);
  b.Canvas().Font.Size = size;
  b.Canvas().Font.Bold = true;
  return b.Canvas().TextWidth(sjis);
}

int Height(int size) {
  Bitmap b(1, 1);
  b.Canvas().Font.Size = size;
  return b.Canvas().TextHeight("A");
}

ViewFixture::ViewFixture() {
  Create();
  // The file must be on disk before LoadBackground reads it by name.
  Bitmap plain = Plain(64, 48, kBg);
  plain.SaveToFile((Dir() / "cg" / "plain.bmp").string());
  Form().LoadBackground("plain.bmp");
  Form().Scene = 0;
}

}  // namespace qb::test
