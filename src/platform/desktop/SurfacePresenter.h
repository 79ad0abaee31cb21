#pragma once
#include <SDL.h>

#include "platform/desktop/Presenter.h"
#include "platform/desktop/SdlOwners.h"

namespace qb {

// The picture drawn into SDL's window surface, and only the changed rectangles sent on: for a
// picture this small a fraction of the processor time and memory of an accelerated renderer.
class SurfacePresenter : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  std::optional<PresenterOutput> Output() override;
  bool Show(const std::uint8_t* picture, const Viewport& v, const std::vector<PixelRect>& parts,
            bool full) override;

 private:
  // Into a surface of the usual window format (0x..RRGGBB), written directly.
  bool DrawDirect(SDL_Surface* target, const std::uint8_t* picture, const Viewport& v,
                  const std::vector<PixelRect>& parts, const std::vector<PixelRect>& areas);
  // Into any other format, through SDL's converters, the whole picture at once.
  bool DrawConverted(SDL_Surface* target, const std::uint8_t* picture, const Viewport& v);

  SDL_Window* window_;
  // The surface last drawn whole: SDL makes a new one when the window's size changes. SDL
  // owns it; it is only compared.
  SDL_Surface* drawnWhole_ = nullptr;
  // The picture in the window's own format at its own size, for the enlarging copy.
  SdlSurfaceOwner staging_;
};

}  // namespace qb
