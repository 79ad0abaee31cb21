#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Viewport.h"
#include "platform/Window.h"

namespace qb {

struct SdlWindowFree {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct SdlSurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// The main window on SDL's window surface: the software path, which costs a fraction of the
// processor time and memory of an accelerated renderer for a picture this small.
class SdlWindow : public Window {
 public:
  // Throws std::runtime_error when the window cannot be made.
  SdlWindow(const std::string& title, int width, int height);

  void Present(const Bitmap& picture) override;
  bool WaitEvent(InputEvent& event, int timeoutMs) override;
  void FlushInput() override;

  SDL_Window* Handle() const { return window_.get(); }
  // While a modal dialog is open: redraws the window when the desktop asks for it, keeps a
  // request to close for afterwards and drops all mouse and key input. True when Escape was
  // pressed on the game window, which has the keyboard when no window manager hands it on.
  bool PumpWhileModal();

 private:
  // Shows the last picture again; a full update repaints the black margin too.
  void Redraw(bool full);
  // Shows the given parts of the last picture; the whole of it when the layout has changed.
  void Redraw(const std::vector<PixelRect>& parts, bool full = false);
  void ToggleFullscreen();
  bool Translate(const SDL_Event& e, InputEvent& out);
  std::optional<PicturePoint> MapMouse(int x, int y);
  bool IsLeavingMotion(const SDL_Event& e);

  std::unique_ptr<SDL_Window, SdlWindowFree> window_;
  int pictureWidth_;
  int pictureHeight_;
  // The last picture, kept so that an exposed or resized window can be repainted at once
  // without waiting for the game's next frame; source_ wraps it, staging_ holds it in the
  // window's own pixel format for the enlarging copy.
  std::vector<std::uint8_t> picture_;
  std::unique_ptr<SDL_Surface, SdlSurfaceFree> source_;
  std::unique_ptr<SDL_Surface, SdlSurfaceFree> staging_;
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
  bool closeSent_ = false;
};

}  // namespace qb
