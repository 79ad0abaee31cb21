#pragma once
// The page's one canvas as the game's window: the picture enlarged by the largest whole
// number that fits the page (or the screen, in fullscreen), crisp, with a dialog box drawn
// over it at the canvas's own resolution. The page's mouse, touch, keys and game controllers
// come in as the desktop's do; the page's script (Page.js) keeps the canvas, the queue of
// input and the wait for it.
#include <emscripten.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/core/BoxWindow.h"
#include "platform/core/PadInput.h"

namespace qb {

class WebWindow : public BoxWindow {
 public:
  WebWindow(const std::string& title, int width, int height);

  void Present(const Bitmap& picture) override;
  bool WaitEvent(InputEvent& event, int timeoutMs) override;
  void FlushInput() override;
  // A page cannot move the player's pointer: the game's own pointer moves, and the next click
  // of the mouse lands wherever the player put it, as on a desktop where the pointer is outside
  // the window.
  void WarpPointer(PicturePoint) override {}

  void SetIcon(const Bitmap& icon);

  int PictureWidth() const override { return pictureWidth_; }
  int PictureHeight() const override { return pictureHeight_; }
  void ShowBox(const Bitmap* pixels, const PixelRect& frame,
               std::function<void(Bitmap&, int)> crisp) override;
  void BoxChanged() override;
  bool WaitBoxInput(BoxInput& input, int timeoutMs) override;
  bool ClosePending() const override { return closePending_; }

  // The page is being left: nobody is there to answer a box.
  bool Leaving() const;
  // Called when the page's close comes (the page is being left): from then on nobody can
  // answer a box.
  void SetLeaving(std::function<void()> leaving) { leaving_ = std::move(leaving); }

 private:
  // One input of the page, as its script queued it.
  struct PageInput;
  std::optional<PageInput> TakeInput();
  // Waits until `take` accepts an input of the page, or a held controller direction repeats
  // and `takePad` accepts that, at most timeoutMs.
  template <class Take, class TakePad>
  bool Wait(int timeoutMs, Take take, TakePad takePad);
  std::optional<PadPress> Pad(const PageInput& in);
  bool Translate(const PageInput& in, InputEvent& out);
  bool TranslateForBox(const PageInput& in, BoxInput& out);
  // Shows the parts of the picture as shown now (the box over it while one is open); the whole
  // of it, and the box drawn anew, when the canvas's scale has changed.
  void Redraw(std::vector<PixelRect> parts);
  void Compose(const PixelRect& part);

  int pictureWidth_;
  int pictureHeight_;
  // The last picture, and the same with the open box over it (RGB), and what the canvas was
  // handed (RGBA, which the page's canvas takes).
  std::vector<std::uint8_t> picture_;
  std::vector<std::uint8_t> composed_;
  std::vector<std::uint8_t> rgba_;
  std::uint64_t shownSerial_ = 0;
  std::uint64_t shownChanges_ = 0;
  int shownScale_ = 0;
  const Bitmap* box_ = nullptr;
  PixelRect boxFrame_;
  std::function<void(Bitmap&, int)> crisp_;
  Bitmap crispPixels_;
  std::vector<std::uint8_t> crispRgba_;
  int crispScale_ = 0;
  bool closePending_ = false;
  std::function<void()> leaving_;
  PadInput pads_;
};

}  // namespace qb
