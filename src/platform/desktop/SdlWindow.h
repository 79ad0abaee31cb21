#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Viewport.h"
#include "platform/Window.h"
#include "platform/core/SdlOwners.h"
#include "platform/desktop/DialogBox.h"

namespace qb {

// The main window on SDL's window surface: the software path, which costs a fraction of the
// processor time and memory of an accelerated renderer for a picture this small.
//
// While a dialog box is open the window shows it over the picture: every picture presented is
// shown with the box composed over it, so the game's frames go on behind the box, and the
// window's input goes to the box alone.
class SdlWindow : public Window {
 public:
  // Throws std::runtime_error when the window cannot be made.
  SdlWindow(const std::string& title, int width, int height);

  void Present(const Bitmap& picture) override;
  bool WaitEvent(InputEvent& event, int timeoutMs) override;
  void FlushInput() override;

  // Black pixels of the icon are transparent. An icon that SDL cannot take is left out.
  void SetIcon(const Bitmap& icon);
  int PictureWidth() const { return pictureWidth_; }
  int PictureHeight() const { return pictureHeight_; }

  // Shows `pixels` at `frame` (picture pixels) over the picture from now on, until it is
  // called with null; the pixels must stay alive until then. BoxChanged() shows them anew
  // after they have been redrawn.
  void ShowBox(const Bitmap* pixels, const PixelRect& frame);
  void BoxChanged();
  // Waits up to timeoutMs for the next input meant for the box; false when none came. The
  // window's own business (repainting, fullscreen) goes on meanwhile. A request to close the
  // window comes as Close, and the game hears it afterwards from WaitEvent.
  bool WaitBoxInput(BoxInput& input, int timeoutMs);
  // A close request that the game has not heard yet.
  bool ClosePending() const { return closePending_; }

 private:
  // Waits for SDL events until `take` accepts one, at most timeoutMs.
  template <class Take>
  bool Wait(int timeoutMs, Take take);
  // Shows the last picture again; a full update repaints the black margin too.
  void Redraw(bool full);
  // Shows the given parts of the last picture; the whole of it when the layout has changed.
  void Redraw(const std::vector<PixelRect>& parts, bool full = false);
  // The window's own events, which it handles whoever waits: true when `e` was one.
  bool HandleWindowEvent(const SDL_Event& e);
  void ToggleFullscreen();
  bool Translate(const SDL_Event& e, InputEvent& out);
  bool TranslateForBox(const SDL_Event& e, BoxInput& out);
  std::optional<PicturePoint> MapMouse(int x, int y);
  bool IsLeavingMotion(const SDL_Event& e);
  bool IsEchoOfClose(const SDL_Event& e);
  // The picture as shown: with the box over it while one is open.
  const std::uint8_t* Shown() const { return box_ ? composed_.data() : picture_.data(); }
  void Compose(const PixelRect& part);

  SdlWindowOwner window_;
  int pictureWidth_;
  int pictureHeight_;
  // The last picture, kept so that an exposed or resized window can be repainted at once
  // without waiting for the game's next frame; source_ wraps it, staging_ holds it in the
  // window's own pixel format for the enlarging copy.
  std::vector<std::uint8_t> picture_;
  SdlSurfaceOwner source_;
  SdlSurfaceOwner staging_;
  // The last picture with the open box over it, and its surface.
  std::vector<std::uint8_t> composed_;
  SdlSurfaceOwner composedSource_;
  const Bitmap* box_ = nullptr;
  PixelRect boxFrame_;
  // The picture last copied into picture_, and its change count then.
  std::uint64_t shownSerial_ = 0;
  std::uint64_t shownChanges_ = 0;
  SDL_Surface* lastTarget_ = nullptr;
  Viewport shown_;
  // Fullscreen without a window manager: the window itself covers the display, and goes back
  // to where it stood.
  bool covering_ = false;
  int windowedX_ = 0;
  int windowedY_ = 0;
  bool closePending_ = false;
  bool closeSeen_ = false;  // the last event was the window's close
};

}  // namespace qb
