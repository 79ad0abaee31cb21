#include "platform/desktop/SurfacePresenter.h"

#include <algorithm>

#include "platform/Bitmap.h"

namespace qb {

namespace {

bool IsUsualFormat(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF &&
         s->pitch % 4 == 0;
}

// An SDL surface over RGB pixels that stay where they are; SDL only reads them here.
SdlSurfaceOwner WrapRgb(const std::uint8_t* rgb, int width, int height) {
  return SdlSurfaceOwner(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgb), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24));
}

}  // namespace

std::optional<PresenterOutput> SurfacePresenter::Output() {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) {
    Fail("the window surface");
    return std::nullopt;
  }
  return PresenterOutput{target->w, target->h, target != drawnWhole_};
}

bool SurfacePresenter::Show(const std::uint8_t* picture, const Viewport& v,
                            const std::vector<PixelRect>& parts, bool full) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return Fail("the window surface");
  const PixelRect whole{0, 0, target->w, target->h};
  // What is drawn, in picture pixels, and the output areas it and the overlay cover.
  std::vector<PixelRect> drawn, areas;
  if (full || target != drawnWhole_) {
    full = true;
    drawn.push_back(PixelRect{0, 0, v.PictureWidth, v.PictureHeight});
    areas.push_back(whole);
    if (SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0)) != 0) {
      return Fail("the window surface");
    }
  } else {
    for (const PixelRect& part : parts) {
      const PixelRect a = ShownArea(v, part);
      if (a.W == 0 || a.H == 0) continue;
      drawn.push_back(part);
      areas.push_back(a);
    }
    // Where an overlay came, went or changed: the margin black again, the picture over it.
    for (const PixelRect& dirty : overlayDirty_) {
      const PixelRect a = Intersect(dirty, whole);
      if (a.W == 0 || a.H == 0) continue;
      SDL_Rect r{a.X, a.Y, a.W, a.H};
      if (SDL_FillRect(target, &r, SDL_MapRGB(target->format, 0, 0, 0)) != 0) {
        return Fail("the window surface");
      }
      // The picture is drawn in whole blocks, which may reach past the area: the overlay is
      // drawn again over all that they cover.
      const PixelRect cover = PictureCovering(v, a);
      drawn.push_back(cover);
      areas.push_back(Bounds(a, ShownArea(v, cover)));
    }
  }
  if (areas.empty()) return true;  // nothing changed

  const bool ok = IsUsualFormat(target) ? DrawDirect(target, picture, v, drawn, areas)
                                        : DrawConverted(target, picture, v);
  if (!ok) return false;
  if (full) {
    if (SDL_UpdateWindowSurface(window_) != 0) return Fail("the window surface");
    drawnWhole_ = target;
  } else {
    std::vector<SDL_Rect> rects;
    rects.reserve(areas.size());
    for (const PixelRect& a : areas) rects.push_back(SDL_Rect{a.X, a.Y, a.W, a.H});
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0) {
      return Fail("the window surface");
    }
  }
  overlayDirty_.clear();
  return true;
}

bool SurfacePresenter::DrawDirect(SDL_Surface* target, const std::uint8_t* picture,
                                  const Viewport& v, const std::vector<PixelRect>& parts,
                                  const std::vector<PixelRect>& areas) {
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return Fail("the window surface");
  auto* pixels = static_cast<std::uint32_t*>(target->pixels);
  const int pitch = target->pitch / 4;
  const std::uint32_t opaque = target->format->Amask;
  for (const PixelRect& part : parts) DrawScaled(picture, v, pixels, pitch, opaque, part);
  if (overlay_) {
    // The overlay at its own size, one output pixel for each of its pixels.
    Viewport at;
    at.Scale = 1;
    at.OffsetX = overlayX_;
    at.OffsetY = overlayY_;
    at.PictureWidth = overlay_->Width();
    at.PictureHeight = overlay_->Height();
    at.SurfaceWidth = target->w;
    at.SurfaceHeight = target->h;
    const PixelRect over = OverlayArea();
    for (const PixelRect& a : areas) {
      const PixelRect o = Intersect(a, over);
      if (o.W == 0 || o.H == 0) continue;
      DrawScaled(overlay_->Data(), at, pixels, pitch, opaque,
                 PixelRect{o.X - overlayX_, o.Y - overlayY_, o.W, o.H});
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

bool SurfacePresenter::DrawConverted(SDL_Surface* target, const std::uint8_t* picture,
                                     const Viewport& v) {
  SdlSurfaceOwner source = WrapRgb(picture, v.PictureWidth, v.PictureHeight);
  if (!source) return Fail("the picture's surface");
  SDL_Rect dst{v.OffsetX, v.OffsetY, v.ShownWidth(), v.ShownHeight()};
  if (v.Scale == 1 && !v.Shrunk()) {
    if (SDL_BlitSurface(source.get(), nullptr, target, &dst) != 0) return Fail("the picture");
  } else {
    // Enlarging is only quick between surfaces of one format, so the picture is first
    // brought to the window's format at its own size, then stretched by whole pixels.
    const SDL_PixelFormat* f = target->format;
    if (!staging_ || staging_->format->format != f->format) {
      staging_.reset(SDL_CreateRGBSurfaceWithFormat(0, v.PictureWidth, v.PictureHeight,
                                                    f->BitsPerPixel, f->format));
      if (!staging_) return Fail("the picture's surface");
      SDL_SetSurfaceBlendMode(staging_.get(), SDL_BLENDMODE_NONE);
    }
    if (SDL_BlitSurface(source.get(), nullptr, staging_.get(), nullptr) != 0 ||
        SDL_BlitScaled(staging_.get(), nullptr, target, &dst) != 0) {
      return Fail("the picture");
    }
  }
  if (overlay_) {
    SdlSurfaceOwner over = WrapRgb(overlay_->Data(), overlay_->Width(), overlay_->Height());
    SDL_Rect at{overlayX_, overlayY_, overlay_->Width(), overlay_->Height()};
    if (!over || SDL_BlitSurface(over.get(), nullptr, target, &at) != 0) {
      return Fail("the overlay");
    }
  }
  return true;
}

}  // namespace qb
