#include "watch/WatchOverlay.h"

#include <array>
#include <string_view>

#include "platform/BlockCopy.h"
#include "platform/Canvas.h"
#include "platform/Colour.h"
#include "platform/Cp932.h"

namespace qb::watch {
namespace {

// The watch's own pointer: an arrow with a stubby tail, amber inside a dark outline, so that
// it reads on the light and the dark backgrounds alike and is never taken for the viewer's.
// '#' outline, 'o' fill, ' ' the picture shows through.
constexpr std::array<std::string_view, WatchOverlay::kPointerHeight> kPointer = {
    "#          ",  //
    "##         ",  //
    "#o#        ",  //
    "#oo#       ",  //
    "#ooo#      ",  //
    "#oooo#     ",  //
    "#ooooo#    ",  //
    "#oooooo#   ",  //
    "#ooooooo#  ",  //
    "#oooooooo# ",  //
    "#oooo######",  //
    "#oo#oo#    ",  //
    "#o# #oo#   ",  //
    "##  #oo#   ",  //
    "#    #oo#  ",  //
    "     #oo#  ",  //
    "      ##   ",  //
};
constexpr Colour kOutline = MakeColour(0x20, 0x18, 0x10);
constexpr Colour kFill = MakeColour(0xFF, 0xC8, 0x30);
constexpr Colour kLabelInk = clWhite;
constexpr Colour kLabelGround = clBlack;
constexpr int kLabelMargin = 4;

}  // namespace

const Bitmap& WatchOverlay::Compose(const Bitmap& picture, std::optional<PicturePoint> pointer,
                                    const std::string& state, const std::string& note) {
  // Rows that still hold what the picture has are left alone by the copy: only the rows the
  // overlay drew on last time, and those the game changed, are written again.
  BitBlt(shown_, 0, 0, shown_.Width(), shown_.Height(), picture, 0, 0, RasterOp::Copy);
  if (!note.empty()) {
    Canvas& c = shown_.Canvas();
    c.Brush.SetColor(kLabelGround);
    c.Pen.Color = kLabelGround;
    c.Rectangle(0, shown_.Height() - kNoteHeight, shown_.Width(), shown_.Height());
    DrawLabel(kNoteTextX, shown_.Height() - kNoteHeight + kNoteTextInset, note);
  }
  if (!state.empty()) {
    SetLabelFont();
    const int width = shown_.Canvas().TextWidth(Sjis(state));
    DrawLabel(shown_.Width() - width - kLabelMargin, kLabelMargin, state);
  }
  if (pointer) DrawPointer(*pointer);
  return shown_;
}

void WatchOverlay::SetLabelFont() {
  Font& f = shown_.Canvas().Font;
  f.Size = kNotePoints;
  f.Bold = true;
  f.Color = kLabelInk;
}

void WatchOverlay::DrawLabel(int x, int y, const std::string& text) {
  SetLabelFont();
  Canvas& c = shown_.Canvas();
  c.Brush.SetColor(kLabelGround);
  c.TextOut(x, y, Sjis(text));
}

void WatchOverlay::DrawPointer(PicturePoint tip) {
  for (int dy = 0; dy < kPointerHeight; ++dy) {
    const std::string_view row = kPointer[static_cast<std::size_t>(dy)];
    for (int dx = 0; dx < kPointerWidth; ++dx) {
      const int x = tip.X + dx, y = tip.Y + dy;
      if (row[static_cast<std::size_t>(dx)] == ' ' || x < 0 || y < 0 || x >= shown_.Width() ||
          y >= shown_.Height()) {
        continue;
      }
      shown_.SetPixel(x, y, row[static_cast<std::size_t>(dx)] == '#' ? kOutline : kFill);
    }
  }
}

}  // namespace qb::watch
