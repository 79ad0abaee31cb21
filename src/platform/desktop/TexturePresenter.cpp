#include "platform/desktop/TexturePresenter.h"

#include <stdexcept>
#include <string>

#include "platform/Bitmap.h"

namespace qb {

namespace {

// Every renderer takes this format as it is; an alpha byte of 0xFF makes it opaque.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr std::uint32_t kOpaque = 0xFF000000;

}  // namespace

TexturePresenter::TexturePresenter(SDL_Window* window) {
  // No vertical sync: at nine frames a second there is nothing to tear, and a window the
  // compositor does not show would otherwise wait for frames that never come.
  renderer_.reset(SDL_CreateRenderer(window, -1, 0));
  if (!renderer_) {
    throw std::runtime_error(std::string("cannot show the picture: ") + SDL_GetError());
  }
}

std::optional<PresenterOutput> TexturePresenter::Output() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0) {
    Fail("the renderer's output");
    return std::nullopt;
  }
  // The renderer draws the whole window every time, so its output never holds a stale margin.
  return PresenterOutput{w, h, false};
}

void TexturePresenter::Reset() {
  picture_.reset();
  overlayTexture_.reset();
  overlayUploads_.clear();
  if (overlay_) overlayUploads_.push_back(PixelRect{0, 0, overlay_->Width(), overlay_->Height()});
}

void TexturePresenter::OverlayPixelsChanged(const PixelRect& part) {
  if (!overlay_) {
    overlayTexture_.reset();
    overlayUploads_.clear();
    return;
  }
  int w = 0, h = 0;
  if (overlayTexture_ && (SDL_QueryTexture(overlayTexture_.get(), nullptr, nullptr, &w, &h) != 0 ||
                          w != overlay_->Width() || h != overlay_->Height())) {
    overlayTexture_.reset();  // made again at its new size at the next Show
  }
  overlayUploads_.push_back(part);
}

SdlTextureOwner TexturePresenter::MakeTexture(int width, int height) {
  SdlTextureOwner texture(SDL_CreateTexture(renderer_.get(), kTextureFormat,
                                            SDL_TEXTUREACCESS_STREAMING, width, height));
  if (texture) {
    // Whole output pixels for each picture pixel, never a blur between them.
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
  }
  return texture;
}

bool TexturePresenter::Upload(SDL_Texture* texture, const std::uint8_t* rgb, int width, int height,
                              const PixelRect& part) {
  const PixelRect inside = Intersect(part, PixelRect{0, 0, width, height});
  if (inside.W == 0 || inside.H == 0) return true;
  SDL_Rect r{inside.X, inside.Y, inside.W, inside.H};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, &r, &pixels, &pitch) != 0) return Fail("the picture's texture");
  // The locked rectangle as a surface of its own, with the picture placed so that the part
  // falls on it: a viewport of scale 1 whose offset is the part's position, negated.
  Viewport at;
  at.Scale = 1;
  at.OffsetX = -inside.X;
  at.OffsetY = -inside.Y;
  at.PictureWidth = width;
  at.PictureHeight = height;
  at.SurfaceWidth = inside.W;
  at.SurfaceHeight = inside.H;
  DrawScaled(rgb, at, static_cast<std::uint32_t*>(pixels), pitch / 4, kOpaque, inside);
  SDL_UnlockTexture(texture);  // sends the locked rows, and only those
  return true;
}

bool TexturePresenter::Show(const std::uint8_t* picture, const Viewport& v,
                            const std::vector<PixelRect>& parts, bool full) {
  SDL_Renderer* r = renderer_.get();
  if (!picture_ || pictureWidth_ != v.PictureWidth || pictureHeight_ != v.PictureHeight) {
    picture_ = MakeTexture(v.PictureWidth, v.PictureHeight);
    if (!picture_) return Fail("the picture's texture");
    pictureWidth_ = v.PictureWidth;
    pictureHeight_ = v.PictureHeight;
    full = true;
  }
  if (overlay_ && !overlayTexture_) {
    overlayTexture_ = MakeTexture(overlay_->Width(), overlay_->Height());
    if (!overlayTexture_) return Fail("the overlay's texture");
    overlayUploads_.assign(1, PixelRect{0, 0, overlay_->Width(), overlay_->Height()});
  }
  const bool overlayMoved = !overlayDirty_.empty() || !overlayUploads_.empty();
  if (!full && parts.empty() && !overlayMoved) return true;  // nothing changed

  if (full) {
    if (!Upload(picture_.get(), picture, v.PictureWidth, v.PictureHeight,
                PixelRect{0, 0, v.PictureWidth, v.PictureHeight})) {
      return false;
    }
  } else {
    for (const PixelRect& part : parts) {
      if (!Upload(picture_.get(), picture, v.PictureWidth, v.PictureHeight, part)) return false;
    }
  }
  if (overlay_) {
    for (const PixelRect& part : overlayUploads_) {
      if (!Upload(overlayTexture_.get(), overlay_->Data(), overlay_->Width(), overlay_->Height(),
                  part)) {
        return false;
      }
    }
  }
  overlayUploads_.clear();

  if (SDL_SetRenderDrawColor(r, 0, 0, 0, 0xFF) != 0 || SDL_RenderClear(r) != 0) {
    return Fail("the renderer");
  }
  const SDL_Rect dst{v.OffsetX, v.OffsetY, v.ShownWidth(), v.ShownHeight()};
  if (SDL_RenderCopy(r, picture_.get(), nullptr, &dst) != 0) return Fail("the renderer");
  if (overlay_) {
    const SDL_Rect at{overlayX_, overlayY_, overlay_->Width(), overlay_->Height()};
    if (SDL_RenderCopy(r, overlayTexture_.get(), nullptr, &at) != 0) return Fail("the renderer");
  }
  SDL_RenderPresent(r);
  overlayDirty_.clear();
  return true;
}

}  // namespace qb
