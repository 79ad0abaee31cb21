#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Viewport.h"
#include "platform/Window.h"
#include "platform/core/BoxWindow.h"
#include "platform/desktop/Presenter.h"
#include "platform/desktop/SdlOwners.h"
#include "platform/desktop/SdlPads.h"

namespace qb {

// The main window: the picture enlarged by whole pixels, black around it, shown through the
// presenter its video driver allows (Presenter.h), which is handed only what a frame changed.
//
// While a dialog box is open the window shows it over the picture (BoxWindow.h): every
// picture presented is shown with the box composed over it, so the game's frames go on behind
// the box, and the window's input goes to the box alone.
class SdlWindow : public BoxWindow {
 public:
  // Throws std::runtime_error when the window cannot be made. See Desktop's for `restore`.
  SdlWindow(const std::string& title, int width, int height, const WindowChoice& restore = {});

  void Present(const Bitmap& picture) override;
  bool WaitEvent(InputEvent& event, int timeoutMs) override;
  void FlushInput() override;
  void WarpPointer(PicturePoint at) override;

  // Black pixels of the icon are transparent. An icon that SDL cannot take is left out.
  void SetIcon(const Bitmap& icon);
  // See Desktop::SetWindowChanged.
  void SetChanged(std::function<void(const WindowChoice&)> changed) {
    changed_ = std::move(changed);
  }
  // The smallest the window can be made: a quarter of the picture each way, small enough for
  // any screen, large enough to still see what it is.
  static constexpr int kSmallestFraction = 4;

  int PictureWidth() const override { return pictureWidth_; }
  int PictureHeight() const override { return pictureHeight_; }
  void ShowBox(const Bitmap* pixels, const PixelRect& frame,
               std::function<void(Bitmap&, int)> crisp) override;
  void BoxChanged() override;
  bool WaitBoxInput(BoxInput& input, int timeoutMs) override;
  bool ClosePending() const override { return closePending_; }

  // Called when the window can show nothing any more, with what to tell the player; it must
  // not return. A redraw that fails is tried again, whole, at the next frame (or after
  // kRetryMs while the window waits for input); only when
  // redrawing has failed for kGiveUpMs does the window give up.
  void SetGone(std::function<void(const std::string& why)> gone) { gone_ = std::move(gone); }
  static constexpr std::uint64_t kGiveUpMs = 2000;
  // How often an owed redraw is tried while nothing else happens.
  static constexpr int kRetryMs = 100;
  // SDL's window, for what the desktop asks of X11 or Wayland beside SDL.
  SDL_Window* Handle() const { return window_.get(); }
  // For the tests: the window shows its picture through what `make` makes for it from now on.
  void UsePresenter(const std::function<std::unique_ptr<Presenter>(SDL_Window*)>& make);

 private:
  // Waits for SDL events until `take` accepts one, or `takePad` a controller's press, at most
  // timeoutMs.
  template <class Take, class TakePad>
  bool Wait(int timeoutMs, Take take, TakePad takePad);
  // Shows the last picture again; a full update repaints the black margin too.
  void Redraw(bool full);
  // Shows the given parts of the last picture; the whole of it when the layout has changed.
  void Redraw(const std::vector<PixelRect>& parts, bool full = false);
  // A redraw failed: the next is a whole one, unless the failures have lasted too long.
  void RedrawFailed();
  // The window's own events, which it handles whoever waits: true when `e` was one.
  bool HandleWindowEvent(const SDL_Event& e);
  void ToggleFullscreen();
  bool Fullscreen() const;
  // The choice as it stands, told to whoever listens.
  void TellChanged();
  bool Translate(const SDL_Event& e, InputEvent& out);
  bool TranslateForBox(const SDL_Event& e, BoxInput& out);
  std::optional<PicturePoint> MapMouse(int x, int y);
  bool IsLeavingMotion(const SDL_Event& e);
  bool IsEchoOfClose(const SDL_Event& e);
  // The motion a warp of our own brings back from the desktop, a moment later and possibly
  // after the keys that followed it: the game already has that position, and hearing it late
  // would move its pointer back to where an earlier key left it.
  bool IsEchoOfWarp(const SDL_Event& e);
  // The picture as shown: with the box over it while one is open.
  const std::uint8_t* Shown() const { return box_ ? composed_.data() : picture_.data(); }
  void Compose(const PixelRect& part);

  SdlWindowOwner window_;
  int pictureWidth_;
  int pictureHeight_;
  std::unique_ptr<Presenter> presenter_;
  // The last picture, kept so that an exposed or resized window can be repainted at once
  // without waiting for the game's next frame.
  std::vector<std::uint8_t> picture_;
  // The last picture with the open box over it; empty while no box is open.
  std::vector<std::uint8_t> composed_;
  const Bitmap* box_ = nullptr;
  // The open box drawn at the window's resolution, over the enlarged picture, and the scale
  // and place it was drawn for (0: not drawn).
  std::function<void(Bitmap&, int)> crisp_;
  Bitmap crispPixels_;
  int crispScale_ = 0;
  PicturePoint crispAt_;
  void PlaceCrispBox(const Viewport& v);
  PixelRect boxFrame_;
  // The picture last copied into picture_, and its change count then.
  std::uint64_t shownSerial_ = 0;
  std::uint64_t shownChanges_ = 0;
  Viewport shown_;
  // A redraw failed: the next draws the whole picture. Since when redrawing has failed.
  bool redrawOwed_ = false;
  std::optional<std::uint64_t> failingSince_;
  std::function<void(const std::string&)> gone_;
  // Fullscreen without a window manager: the window itself covers the display, and goes back
  // to where it stood.
  bool covering_ = false;
  int windowedX_ = 0;
  int windowedY_ = 0;
  // The window's size while it is neither fullscreen nor maximized, as the player left it.
  int windowedW_ = 0;
  int windowedH_ = 0;
  std::function<void(const WindowChoice&)> changed_;
  bool fullscreenOwed_ = false;  // left fullscreen last time: so again at the first picture
  // The first size, chosen for the work area, is made smaller once the window manager's
  // frame is known if the window and its frame would stand out of it.
  void FitFrame();
  SDL_Rect workArea_{};
  bool frameFitOwed_ = false;
  std::uint64_t createdMs_ = 0;
  static constexpr std::uint64_t kFrameWaitMs = 2000;
  // Where the pointer was warped to (window units), oldest first, until each echo comes.
  std::vector<PicturePoint> warps_;
  bool closePending_ = false;
  bool closeSeen_ = false;  // the last event was the window's close
  SdlPads pads_;
};

}  // namespace qb
