#pragma once
#include <functional>

#include "platform/Viewport.h"
#include "platform/Window.h"
#include "platform/core/DialogBox.h"

namespace qb {

class Bitmap;

// A window that can show a dialog box over its picture: what the dialogs' modal loop
// (WindowDialogs) drives, whichever window it is.
class BoxWindow : public Window {
 public:
  // The picture's size, which a box is laid out in.
  virtual int PictureWidth() const = 0;
  virtual int PictureHeight() const = 0;
  // Shows `pixels` at `frame` (picture pixels) over the picture from now on, until it is
  // called with null; the pixels must stay alive until then. BoxChanged() shows them anew
  // after they have been redrawn.
  // With `crisp`, which draws the box at a scale, the window shows the box drawn at its own
  // resolution whenever the picture is enlarged, rather than `pixels` enlarged with it.
  virtual void ShowBox(const Bitmap* pixels, const PixelRect& frame,
                       std::function<void(Bitmap&, int)> crisp) = 0;
  virtual void BoxChanged() = 0;
  // Waits up to timeoutMs for the next input meant for the box; false when none came. The
  // window's own business (repainting, fullscreen) goes on meanwhile. A request to close the
  // window comes as Close, and the game hears it afterwards from WaitEvent.
  virtual bool WaitBoxInput(BoxInput& input, int timeoutMs) = 0;
  // A close request that the game has not heard yet.
  virtual bool ClosePending() const = 0;
};

}  // namespace qb
