#include "e2e/Boxes.h"

#include "platform/Bitmap.h"
#include "platform/Cp932.h"
#include "shell/PictureSize.h"

namespace qb::e2e {

namespace {

Rgb BoxPixel(const Bitmap& b, int x, int y) { return RgbOf(b.Pixel(x, y)); }

// A box as it opens, drawn by the game's own code.
Bitmap Rendered(const DialogBox& box) {
  Bitmap pixels;
  box.Render(pixels);
  return pixels;
}

}  // namespace

bool ShowsBox(const Shot& picture, const DialogBox& box) {
  const PixelRect f = box.Frame();
  const PixelRect close = box.CloseBox();
  const int buttonsTop = box.Button(0).Y;
  const Bitmap pixels = Rendered(box);
  for (int y = f.Y; y < buttonsTop; ++y) {
    for (int x = f.X; x < f.X + f.W; ++x) {
      const bool onClose =
          x >= close.X && x < close.X + close.W && y >= close.Y && y < close.Y + close.H;
      if (onClose || x < 0 || y < 0 || x >= picture.Width || y >= picture.Height) continue;
      if (!(picture.At(x, y) == BoxPixel(pixels, x - f.X, y - f.Y))) return false;
    }
  }
  return true;
}

std::optional<Rect> FindBox(const Shot& picture) {
  // The colours of a caption bar and of the frame, as the game draws them.
  const DialogBox sample(BoxKind::Error, U"", kPictureWidth, kPictureHeight);
  const Bitmap pixels = Rendered(sample);
  const PixelRect c = sample.Caption();
  const Rgb caption = BoxPixel(pixels, c.X - sample.Frame().X + 2, c.Y - sample.Frame().Y + 2);
  const Rgb frame = BoxPixel(pixels, 0, c.Y - sample.Frame().Y + 2);
  constexpr int kLeastCaption = 150;  // no box is narrower, nothing else this wide and even
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 1; x + kLeastCaption < picture.Width; ++x) {
      if (!(picture.At(x, y) == caption) || !(picture.At(x - 1, y) == frame)) continue;
      int run = 0;
      while (x + run < picture.Width && picture.At(x + run, y) == caption) ++run;
      if (run < kLeastCaption) continue;
      // The frame's left edge runs down from above the caption to the box's bottom.
      const int left = x - 1, top = y - 1;
      int bottom = y;
      while (bottom + 1 < picture.Height && picture.At(left, bottom + 1) == frame) ++bottom;
      int right = x + run;
      while (right + 1 < picture.Width && picture.At(right, y) != frame) ++right;
      return Rect{left, top, right - left + 1, bottom - top + 1};
    }
  }
  return std::nullopt;
}

PicturePoint ButtonMiddle(const DialogBox& box, int i) {
  const PixelRect b = box.Button(i);
  return {b.X + b.W / 2, b.Y + b.H / 2};
}

DialogBox ResetPromptBox(int step) {
  static const char* const kTexts[] = {
      "おっと、初期化したい？\n今までの記録とか消えるけどいい？)", "本当に消えるけどいい？)",
      "では初期化する場合は「いいえ」を選択してね)", "初期化完了...."};
  const std::u32string text = CodePointsFromSjis(Sjis(kTexts[step]));
  return DialogBox(step < 3 ? BoxKind::Confirm : BoxKind::Message, text, kPictureWidth,
                   kPictureHeight);
}

}  // namespace qb::e2e
