/*
 * Keeps a picture as rows of RGB bytes, with a serial for its identity and a rising change count
 * stamped on its rows. Resizing stamps every row, while single pixels are written through a
 * PixelWriter. Moving hands pixels, counts, serial and canvas over together.
 */
#include "platform/Bitmap.h"

#include <algorithm>
#include <atomic>

#include "platform/core/PixelWriter.h"

namespace qb {

namespace {

std::uint64_t NewSerial() {
  // Atomic, so bitmaps made on different threads still get different serials; the first is 1.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

Bitmap::Bitmap() : serial_(NewSerial()), canvas_(std::make_unique<class Canvas>(*this)) {}

Bitmap::Bitmap(int width, int height) : Bitmap() { SetSize(width, height); }

Bitmap::Bitmap(Bitmap&& other) noexcept { TakeFrom(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  // Moving onto itself would otherwise empty the picture, as TakeFrom ends by clearing its source.
  if (this != &other) TakeFrom(other);
  return *this;
}

// The pixels, their counts and the canvas move here with the picture's serial; what is left
// behind is an empty picture with a serial and a canvas of its own. Whether drawing is held
// stays with each bitmap.
void Bitmap::TakeFrom(Bitmap& other) noexcept {
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = std::move(other.pixels_);
  serial_ = other.serial_;
  changes_ = other.changes_;
  rowChange_ = std::move(other.rowChange_);
  copied_ = std::move(other.copied_);
  canvas_ = std::move(other.canvas_);
  canvas_->Retarget(*this);
  other.width_ = other.height_ = 0;
  other.pixels_.clear();
  other.rowChange_.clear();
  other.copied_.clear();
  other.serial_ = NewSerial();
  other.canvas_ = std::make_unique<class Canvas>(other);
}

Bitmap::~Bitmap() = default;

void Bitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size keeps the pixels and counts; any other size starts again from black.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // Widened before multiplying, so the product is not formed in int; 4 x 2 takes 24 bytes.
  pixels_.assign(static_cast<std::size_t>(width) * height * 3, 0);
  rowChange_.assign(static_cast<std::size_t>(height), 0);
  copied_.clear();
  if (width == 0 || height == 0) {
    pixels_.shrink_to_fit();
    rowChange_.shrink_to_fit();
    copied_.shrink_to_fit();
  }
  MarkAllChanged();
}

void Bitmap::MarkAllChanged() {
  // The count carries on across resizes: after 7, every row gets 8.
  const std::uint64_t now = ++changes_;
  std::fill(rowChange_.begin(), rowChange_.end(), now);
}

Colour Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return clBlack;
  const std::uint8_t* p = Row(y) + 3 * x;
  return MakeColour(p[0], p[1], p[2]);
}

void Bitmap::SetPixel(int x, int y, Colour c) {
  // Points outside are ignored, so callers may draw past the edges.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  PixelWriter pixels(*this);
  if (!pixels) return;
  std::uint8_t* p = pixels.Row(y) + 3 * x;
  p[0] = RedOf(c);
  p[1] = GreenOf(c);
  p[2] = BlueOf(c);
}

}  // namespace qb
