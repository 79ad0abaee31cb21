#pragma once
// What a viewer sees over a watched recording's picture: where the recorded pointer is, the
// speed or the pause when they are not plain playing, and at the end the line that says the
// recording is over. All of it is drawn on a copy of the game's picture, which is what the
// window shows: the game's own picture stays exactly as the session had it.
#include <optional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Viewport.h"

namespace qb::watch {

class WatchOverlay {
 public:
  // The band at the foot of the picture where the closing line stands, and where its text
  // starts; the text is white, bold, at kNotePoints.
  static constexpr int kNoteHeight = 18;
  static constexpr int kNoteTextX = 4;
  static constexpr int kNoteTextInset = 2;  // from the band's top to the text's cell
  static constexpr int kNotePoints = 9;
  // The pointer's size; its tip is at the recorded point.
  static constexpr int kPointerWidth = 11;
  static constexpr int kPointerHeight = 17;

  WatchOverlay(int width, int height) : shown_(width, height) {}

  // The picture with the pointer at `pointer` (none before the recording first moves it),
  // `state` at the top right (empty: none) and `note` in the band at the foot (empty: none).
  // The texts are UTF-8, of characters code page 932 has (the program's own messages).
  const Bitmap& Compose(const Bitmap& picture, std::optional<PicturePoint> pointer,
                        const std::string& state, const std::string& note);

 private:
  void DrawPointer(PicturePoint tip);
  void SetLabelFont();
  void DrawLabel(int x, int y, const std::string& text);

  Bitmap shown_;
};

}  // namespace qb::watch
