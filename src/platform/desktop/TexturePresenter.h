#pragma once
#include <SDL.h>

#include "platform/desktop/Presenter.h"
#include "platform/desktop/SdlOwners.h"

namespace qb {

// The picture through SDL's renderer, for a video driver without a window surface: a
// streaming texture of the picture's own size takes only the rows a frame changed, and the
// renderer enlarges it by whole pixels, nearest neighbour, so that it stays crisp at any
// scale. The whole window is drawn afresh on every frame that changed, as a renderer must.
class TexturePresenter : public Presenter {
 public:
  // Throws std::runtime_error ("cannot show the picture: ...") when SDL has no renderer for
  // the window.
  explicit TexturePresenter(SDL_Window* window);

  std::optional<PresenterOutput> Output() override;
  bool Show(const std::uint8_t* picture, const Viewport& v, const std::vector<PixelRect>& parts,
            bool full) override;
  void Reset() override;

 private:
  void OverlayPixelsChanged(const PixelRect& part) override;
  // Brings the part of the texture up to date with the same part of the RGB pixels.
  bool Upload(SDL_Texture* texture, const std::uint8_t* rgb, int width, int height,
              const PixelRect& part);
  SdlTextureOwner MakeTexture(int width, int height);

  SdlRendererOwner renderer_;
  SdlTextureOwner picture_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  SdlTextureOwner overlayTexture_;
  // The overlay's pixels changed since they were last brought into its texture.
  std::vector<PixelRect> overlayUploads_;
};

}  // namespace qb
