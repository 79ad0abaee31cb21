// The frame timer and the composition of one frame.
#include "platform/BlockCopy.h"
#include "platform/Errors.h"
#include "shell/PictureSize.h"
#include "shell/TForm1.h"

namespace qb {

void TForm1::Timer1Timer() {
  FrameTick();
  // Once a second of wall-clock time the interval is nudged towards eight or nine frames a
  // second: lengthened by the excess over nine, shortened by the shortfall below nine, never
  // below 70 ms.
  double now = clock().Now();
  if (now > NextCheck) {
    NextCheck = now + 1.0 / 86400.0;
    int32 n = FramesThisSecond;
    if (n >= 10) Timer1.Interval += n - 9;
    if (n <= 7 && Timer1.Interval - (9 - n) >= 70) Timer1.Interval -= 9 - n;
    FramesThisSecond = 0;
  }
}

void TForm1::FrameTick() {
  ++FramesThisSecond;
  PaintFrame();
}

void TForm1::PaintFrame() {
  Canvas& c = cg.Canvas();
  c.Brush.SetColor(clBlack);
  c.Pen.Color = clBlack;
  // The black only shows where the composed background is smaller than the picture; when it
  // covers the picture the copy replaces every pixel, so the fill is left out.
  const Bitmap& composed = Bitmaps[bank::ComposedBackground];
  if (composed.Width() < cg.Width() || composed.Height() < cg.Height()) {
    // One pixel past every edge: the outline falls outside the picture and the fill covers it
    // all.
    constexpr int kPast = 1;
    c.Rectangle(-kPast, -kPast, kPictureWidth + kPast, kPictureHeight + kPast);
  }
  BitBlt(cg, 0, 0, kPictureWidth, kPictureHeight, composed, 0, 0, RasterOp::Copy);
  if (Scene >= scene::RunStart) DrawChoices();
}

void TForm1::CopyBackgroundPage(const PixelRect* pageChangedWithin) {
  // The composed background takes the page's size: a start picture that could not be read
  // leaves entry 7 empty, and the first background must still show.
  const Bitmap& page = Bitmaps[bank::BackgroundPage];
  Bitmap& composed = Bitmaps[bank::ComposedBackground];
  composed.SetSize(page.Width(), page.Height());
  if (pageChangedWithin) {
    BitBltChangedWithin(*pageChangedWithin, composed, 0, 0, kPictureWidth, kPictureHeight, page, 0,
                        0);
  } else {
    BitBlt(composed, 0, 0, kPictureWidth, kPictureHeight, page, 0, 0, RasterOp::Copy);
  }
}

void TForm1::LoadBackground(const std::string& name) {
  try {
    haikei.LoadFromFile(DataPath("/cg/" + name));
  } catch (const PictureError&) {
    return;
  }
  Bitmap& page = Bitmaps[bank::BackgroundPage];
  page.SetSize(kPictureWidth, kPictureHeight);
  StretchBlt(page, 0, 0, kPictureWidth, kPictureHeight, haikei, 0, 0, kBackgroundWidth,
             kBackgroundHeight);
  KeepPageRecord({});
  CopyBackgroundPage();
}

void TForm1::KeepPageRecord(const PixelRect& drawn, std::vector<std::string> panel,
                            std::string face) {
  const Bitmap& page = Bitmaps[bank::BackgroundPage];
  // A page whose drawing is held has not taken what was drawn: nothing is known of it.
  if (page.DrawingHeld()) {
    pageRecord_.reset();
    return;
  }
  pageRecord_ =
      PageOverBackground{page.Serial(), page.Changes(),   haikei.Serial(), haikei.Changes(),
                         drawn,         std::move(panel), std::move(face)};
}

const TForm1::PageOverBackground* TForm1::DrawnOverBackground() const {
  const Bitmap& page = Bitmaps[bank::BackgroundPage];
  if (!pageRecord_ || pageRecord_->Page != page.Serial() ||
      pageRecord_->PageChanges != page.Changes() || pageRecord_->Picture != haikei.Serial() ||
      pageRecord_->PictureChanges != haikei.Changes()) {
    return nullptr;
  }
  return &*pageRecord_;
}

}  // namespace qb
