#include "platform/desktop/Presenter.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Bitmap.h"
#include "platform/desktop/SurfacePresenter.h"
#include "platform/desktop/TexturePresenter.h"

namespace qb {

namespace {

// Division that rounds towards minus infinity, and towards plus infinity.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int CeilDiv(int a, int b) { return -FloorDiv(-a, b); }

}  // namespace

void Presenter::SetOverlay(const Bitmap* pixels, int atX, int atY) {
  const PixelRect before = OverlayArea();
  if (before.W > 0 && before.H > 0) overlayDirty_.push_back(before);
  overlay_ = pixels && !pixels->Empty() ? pixels : nullptr;
  overlayX_ = atX;
  overlayY_ = atY;
  const PixelRect after = OverlayArea();
  if (after.W > 0 && after.H > 0) overlayDirty_.push_back(after);
  OverlayPixelsChanged(overlay_ ? PixelRect{0, 0, overlay_->Width(), overlay_->Height()}
                                : PixelRect{});
}

void Presenter::OverlayChanged(const PixelRect& part) {
  if (!overlay_) return;
  const PixelRect inside = Intersect(part, PixelRect{0, 0, overlay_->Width(), overlay_->Height()});
  if (inside.W == 0 || inside.H == 0) return;
  overlayDirty_.push_back(
      PixelRect{overlayX_ + inside.X, overlayY_ + inside.Y, inside.W, inside.H});
  OverlayPixelsChanged(inside);
}

PixelRect Presenter::OverlayArea() const {
  if (!overlay_) return PixelRect{};
  return PixelRect{overlayX_, overlayY_, overlay_->Width(), overlay_->Height()};
}

bool Presenter::Fail(const char* what) {
  // SDL's own words, which the player can look up; what failed only when SDL says nothing.
  const char* reason = SDL_GetError();
  failure_ = reason && *reason ? reason : std::string(what) + " failed";
  return false;
}

std::unique_ptr<Presenter> MakePresenter(SDL_Window* window) {
  // The window surface, where the driver has one, costs the least; a window that has asked
  // for it cannot have a renderer too, and one without it can.
  if (SDL_GetWindowSurface(window)) return std::make_unique<SurfacePresenter>(window);
  return std::make_unique<TexturePresenter>(window);
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.X, b.X), x1 = std::min(a.X + a.W, b.X + b.W);
  const int y0 = std::max(a.Y, b.Y), y1 = std::min(a.Y + a.H, b.Y + b.H);
  if (x0 >= x1 || y0 >= y1) return PixelRect{};
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

PixelRect PictureCovering(const Viewport& v, const PixelRect& area) {
  // The picture pixels whose blocks reach into the area: at a whole scale Scale surface
  // pixels each, made smaller a fraction of one.
  const int w = std::max(v.ShownWidth(), 1), h = std::max(v.ShownHeight(), 1);
  const int x0 = std::max(0, FloorDiv((area.X - v.OffsetX) * v.PictureWidth, w));
  const int x1 =
      std::min(v.PictureWidth, CeilDiv((area.X + area.W - v.OffsetX) * v.PictureWidth, w));
  const int y0 = std::max(0, FloorDiv((area.Y - v.OffsetY) * v.PictureHeight, h));
  const int y1 =
      std::min(v.PictureHeight, CeilDiv((area.Y + area.H - v.OffsetY) * v.PictureHeight, h));
  if (x0 >= x1 || y0 >= y1) return PixelRect{};
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace qb
