#pragma once
// How the window's picture reaches the screen. Private to the desktop layer: SdlWindow keeps
// the picture, the viewport and what changed; a presenter only draws what it is handed.
//
// Two ways, chosen once, when the window opens (MakePresenter):
// - SurfacePresenter: SDL's window surface, where the video driver has one (X11). The picture
//   is drawn into it and only the changed rectangles are sent to the display server: the
//   cheapest way for a picture this small.
// - TexturePresenter: SDL's renderer, where the driver has no window surface (Wayland, with
//   the framebuffer-acceleration hint off). The picture lives in a streaming texture of its
//   own size that receives only the rows a frame changed; the renderer enlarges it by whole
//   pixels, nearest neighbour, and shows the whole window afresh on every frame that changed.
//
// An overlay is a picture at the window's own resolution shown over the enlarged picture: a
// dialog box drawn crisp at the window's size rather than enlarged from the picture's. Its
// pixels are RGB like the picture's (a Bitmap of whatever size it needs), opaque, placed with
// their top-left corner at a point given in output pixels (the pixels Output() measures, the
// viewport's surface pixels: Viewport::OffsetX + x * Scale for picture column x). SetOverlay
// shows one (or none), OverlayChanged says that some of its pixels were drawn anew; both take
// effect at the next Show, which also draws again what an overlay that moved or went away had
// covered. On the surface path the overlay's pixels are written over the surface wherever
// they meet what is drawn, and the rectangles sent include them; on the texture path it is a
// second texture copied over the picture's on every frame shown.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/Viewport.h"

namespace qb {

class Bitmap;

// What the picture is drawn into, as it stands now.
struct PresenterOutput {
  int Width = 0;  // pixels
  int Height = 0;
  // It holds nothing of what was shown before (a new surface after a resize): the next Show
  // must draw it whole.
  bool Fresh = false;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // The output's size; none when there is nothing to draw into now, and Failure() says why.
  virtual std::optional<PresenterOutput> Output() = 0;
  // Draws the parts (picture pixels) of `picture`, RGB, v.PictureWidth x v.PictureHeight with
  // rows without padding, where `v` puts it, with the overlay over them, and shows them. With
  // `full` it draws the whole output, the black margin too. False when it could not, and
  // Failure() says why; what was asked for is then not known to be shown.
  virtual bool Show(const std::uint8_t* picture, const Viewport& v,
                    const std::vector<PixelRect>& parts, bool full) = 0;
  // Shows `pixels` at `at` (output pixels; its width and height are the bitmap's) from the next
  // Show on, until it is called with null. The bitmap must stay alive until then.
  void SetOverlay(const Bitmap* pixels, int atX, int atY);
  // Some of the overlay's pixels (`part`, in the overlay's own pixels) were drawn anew.
  void OverlayChanged(const PixelRect& part);
  // Forgets everything it made from the output (after SDL says the renderer's textures were
  // lost): the next Show makes it again and draws the whole output.
  virtual void Reset() {}

  // SDL's reason for the last failure.
  const std::string& Failure() const { return failure_; }

 protected:
  // Records SDL's reason for a failure of `what` (or that `what` failed, when SDL gives
  // none); always false.
  bool Fail(const char* what);
  // The overlay's area in output pixels; empty without one.
  PixelRect OverlayArea() const;
  // The overlay was set, moved or redrawn: its own pixels changed.
  virtual void OverlayPixelsChanged(const PixelRect& /*part*/) {}

  const Bitmap* overlay_ = nullptr;
  int overlayX_ = 0;
  int overlayY_ = 0;
  // Output areas to draw again at the next Show: where an overlay came, went or changed.
  std::vector<PixelRect> overlayDirty_;

 private:
  std::string failure_;
};

// The presenter for a new window: its window surface where the driver has one, else SDL's
// renderer. Throws std::runtime_error ("cannot show the picture: ...") when neither works.
std::unique_ptr<Presenter> MakePresenter(SDL_Window* window);

// The intersection of two rectangles; empty (W or H 0) when they do not meet.
PixelRect Intersect(const PixelRect& a, const PixelRect& b);
// The picture pixels whose enlarged blocks cover an area of output pixels, cut to the picture.
PixelRect PictureCovering(const Viewport& v, const PixelRect& area);

}  // namespace qb
