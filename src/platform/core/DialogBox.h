#pragma once
// A dialog box as the desktop draws it over the game's picture: its text and buttons laid out
// once, the focus, the pointer's hover and press, the keys it answers to, and its pixels. It
// knows nothing of SDL: the window hands it input in picture pixels and shows what it draws,
// enlarged with the picture.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Viewport.h"

namespace qb {

// A confirmation has the buttons はい and いいえ; a message and an error have OK.
enum class BoxKind { Confirm, Message, Error };

// The keys a box answers to; every other key is Other and does nothing.
enum class BoxKey { Tab, Left, Right, Enter, Space, Escape, Y, N, Other };

struct BoxInput {
  enum class Type { Key, Press, Release, Move, Leave, Close };
  Type Kind = Type::Close;
  BoxKey Key = BoxKey::Other;
  bool Shift = false;
  bool Repeat = false;  // a key held down, repeating
  int X = -1;           // picture pixels, for the pointer; -1 when it is off the picture
  int Y = -1;
};

// What a point of the picture is on.
struct BoxPart {
  enum class Type { Outside, Box, Button, CloseBox };
  Type Kind = Type::Outside;
  int Button = -1;  // for Type::Button, counted from the left
  friend bool operator==(const BoxPart&, const BoxPart&) = default;
};

class DialogBox {
 public:
  // Answer() of a box ended by its close box, by Escape or by the window's close request:
  // neither Yes nor No.
  static constexpr int kClosed = -1;
  // The least picture a box leaves between itself and the picture's edge.
  static constexpr int kPictureMargin = 8;

  // Lays the box out in the middle of a picture of the given size. The text may hold line
  // breaks (CR LF, LF or CR); it is wrapped to the box's width and, beyond what the picture
  // can show, cut with an ellipsis. Characters the face cannot draw show a replacement mark.
  DialogBox(BoxKind kind, std::u32string_view text, int pictureWidth, int pictureHeight);

  BoxKind Kind() const { return kind_; }
  // The box, its caption bar, its close box and its buttons, in picture pixels.
  const PixelRect& Frame() const { return frame_; }
  PixelRect Caption() const;
  PixelRect CloseBox() const;
  int ButtonCount() const { return static_cast<int>(labels_.size()); }
  PixelRect Button(int i) const;
  // The text as it is shown, one entry a line.
  const std::vector<std::u32string>& Lines() const { return lines_; }
  // The top-left corner of line i's cell, in picture pixels.
  PicturePoint LineAt(int i) const;

  BoxPart HitTest(int x, int y) const;

  // Takes one input; true when the box looks different afterwards.
  bool Handle(const BoxInput& input);
  bool Done() const { return done_; }
  // The button pressed, counted from the left, or kClosed.
  int Answer() const { return answer_; }
  int Focus() const { return focus_; }

  // Draws the box as it stands; `pixels` becomes Frame().W x Frame().H times `scale`, for a
  // picture shown enlarged that many times: the box drawn at the window's own resolution.
  void Render(Bitmap& pixels, int scale = 1) const;

 private:
  bool HandleKey(const BoxInput& input);
  void Finish(int answer);
  bool PointerOn(const BoxPart& part) const { return hover_ == part; }

  BoxKind kind_;
  std::vector<std::u32string> lines_;
  std::vector<std::u32string> labels_;
  PixelRect frame_;
  int lineHeight_ = 0;
  int textLeft_ = 0;  // from the text area's left to the text's
  int buttonWidth_ = 0;
  int focus_ = 0;
  BoxPart hover_;
  BoxPart pressed_;
  bool done_ = false;
  int answer_ = kClosed;
};

// The part of the picture a box at `frame` covers, with the shadow it casts.
PixelRect BoxArea(const PixelRect& frame);

// Writes the part of the shown picture that `part` covers into `out`: the picture's own pixels,
// with the box (its pixels as Render made them) and its shadow over them. `out` and `picture`
// are RGB, width x height, rows without padding.
void ComposeBox(std::uint8_t* out, const std::uint8_t* picture, int width, int height,
                const Bitmap& box, const PixelRect& frame, const PixelRect& part);

}  // namespace qb
