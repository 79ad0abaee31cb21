#include "platform/core/DialogBox.h"

#include <algorithm>
#include <cstring>

#include "platform/Canvas.h"
#include "platform/Colour.h"
#include "platform/core/Fonts.h"
#include "platform/core/TextLayout.h"

namespace qb {

namespace {

// The look of the box, in picture pixels: the picture is 512 x 384 and the box is enlarged
// with it, so these are small numbers for a box that reads well at every scale.
constexpr int kEdge = DialogBox::kPictureMargin;
constexpr int kBorder = 1;
constexpr int kCaptionHeight = 20;
constexpr int kCaptionTextLeft = 7;
constexpr int kCaptionPoints = 9;
constexpr int kCloseWidth = 30;
constexpr int kCrossSize = 9;  // the × of the close box, corner to corner
constexpr int kTextPoints = 12;
constexpr int kLineGap = 3;
constexpr int kPadX = 16;
constexpr int kPadTop = 14;
constexpr int kPadBelowText = 16;
constexpr int kPadBottom = 12;
constexpr int kMinTextWidth = 200;
constexpr int kButtonHeight = 24;
constexpr int kButtonMinWidth = 80;
constexpr int kButtonPadX = 14;
constexpr int kButtonGap = 10;
constexpr int kButtonPoints = 10;
constexpr int kFocusWidth = 2;
constexpr int kFocusInset = 4;  // the dotted ring inside the focused button
constexpr int kShadow = 3;      // how far the shadow reaches right of and below the box
constexpr int kIconSize = 24;   // an error's round sign, left of its text
constexpr int kIconGap = 12;
constexpr int kIconCross = 10;

constexpr Colour kBody = MakeColour(240, 240, 240);
constexpr Colour kFrameLine = MakeColour(64, 72, 84);
constexpr Colour kCaptionFill = MakeColour(0, 84, 153);
constexpr Colour kCaptionText = clWhite;
constexpr Colour kCloseHover = MakeColour(232, 17, 35);
constexpr Colour kClosePressed = MakeColour(160, 12, 24);
constexpr Colour kText = clBlack;
constexpr Colour kButtonFace = MakeColour(225, 225, 225);
constexpr Colour kButtonLine = MakeColour(173, 173, 173);
constexpr Colour kHoverFace = MakeColour(229, 241, 251);
constexpr Colour kPressedFace = MakeColour(204, 228, 247);
constexpr Colour kAccent = MakeColour(0, 120, 215);
constexpr Colour kPressedLine = MakeColour(0, 84, 153);
constexpr Colour kFocusDots = MakeColour(32, 32, 32);
constexpr Colour kErrorSign = MakeColour(210, 30, 40);
constexpr Colour kQuestionSign = MakeColour(0, 103, 192);

constexpr char32_t kFffd = 0xFFFD;
constexpr char32_t kGetaMark = 0x3013;  // 〓, the mark Japanese print puts for a missing glyph
constexpr char32_t kEllipsis = 0x2026;

int Face() { return FontEngine::Instance().FaceId(Font::DefaultName()); }

int CellHeight(int points) {
  const FontMetrics m = FontEngine::Instance().Metrics(Face(), points);
  return m.Ascent + m.Descent;
}

int Advance(char32_t c, int points, bool bold = false) {
  return FontEngine::Instance().GetGlyph(Face(), points, bold, c).Advance;
}

int WidthOf(std::u32string_view s, int points, bool bold = false) {
  int w = 0;
  for (char32_t c : s) w += Advance(c, points, bold);
  return w;
}

// What stands in for a character the face cannot draw, or that did not decode: the face's
// own replacement character when it has one, else the geta mark, else a question mark.
char32_t ReplacementMark() {
  FontEngine& fonts = FontEngine::Instance();
  for (char32_t c : {kFffd, kGetaMark}) {
    if (fonts.HasGlyph(Face(), c)) return c;
  }
  return U'?';
}

// The text split at its line breaks, with what cannot be shown made visible: tabs become
// spaces, other control characters go, and characters without a glyph become the mark.
std::vector<std::u32string> Paragraphs(std::u32string_view text) {
  FontEngine& fonts = FontEngine::Instance();
  const char32_t mark = ReplacementMark();
  std::vector<std::u32string> out(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\r' || c == U'\n') {
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      out.emplace_back();
      continue;
    }
    if (c == U'\t') c = U' ';
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
    if (c != U' ' && !fonts.HasGlyph(Face(), c)) c = mark;
    out.back() += c;
  }
  return out;
}

// Characters that must not begin a line: closing brackets and marks, small kana, the long
// vowel mark. A break before one of them moves one character earlier.
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view kMarks =
      U"、。，．・：；？！゛゜ー）」』】〕｝〉》ゝゞ々ぁぃぅぇぉっゃゅょァィゥェォッャュョ…‥,.)!?:"
      U";";
  return kMarks.find(c) != std::u32string_view::npos;
}

// What stands for the characters a text leaves out.
std::u32string EllipsisMark() {
  return FontEngine::Instance().HasGlyph(Face(), kEllipsis) ? U"…" : U"...";
}

void TrimRight(std::u32string& s) {
  while (!s.empty() && s.back() == U' ') s.pop_back();
}

// Characters of the scripts written without spaces (kana, kanji, full-width forms): a line may
// break beside any of them. Everything else (Latin letters, digits, ASCII punctuation) is
// written in words, and a line never breaks inside a word: not in a number, a name or a path.
bool BreaksBeside(char32_t c) { return c >= 0x2E80; }

// The text cut into the pieces a line break may come between: runs of spaces, each character
// of Japanese (with the marks that must not begin a line kept on the one before), and words.
// A piece of the text between spaces that holds a separator of folders is a path, and stays
// one piece whatever it is written in.
std::vector<std::u32string> Pieces(const std::u32string& paragraph) {
  std::vector<std::u32string> pieces;
  std::size_t i = 0;
  while (i < paragraph.size()) {
    const bool space = paragraph[i] == U' ';
    std::size_t end = i;
    while (end < paragraph.size() && (paragraph[end] == U' ') == space) ++end;
    const std::u32string_view run = std::u32string_view(paragraph).substr(i, end - i);
    if (space || run.find(U'/') != std::u32string_view::npos) {
      pieces.emplace_back(run);
    } else {
      for (std::size_t k = 0; k < run.size(); ++k) {
        const char32_t c = run[k];
        const bool joins = !pieces.empty() && k > 0 &&
                           (NoLineStart(c) || (!BreaksBeside(c) && !BreaksBeside(run[k - 1])));
        if (joins) {
          pieces.back() += c;
        } else {
          pieces.emplace_back(1, c);
        }
      }
    }
    i = end;
  }
  return pieces;
}

// A piece too wide for a line: a path loses characters from its middle, where an ellipsis
// stands for them, so that its start and its file's name stay; anything else is cut where the
// line is full, as there is no better place.
std::vector<std::u32string> Fitted(const std::u32string& piece, int maxWidth) {
  if (piece.find(U'/') != std::u32string::npos) {
    const std::u32string mark = EllipsisMark();
    std::u32string left = piece.substr(0, piece.size() / 2), right = piece.substr(piece.size() / 2);
    while (!left.empty() && WidthOf(left + mark + right, kTextPoints) > maxWidth) {
      if (left.size() >= right.size()) {
        left.pop_back();
      } else {
        right.erase(0, 1);
      }
    }
    return {left + mark + right};
  }
  std::vector<std::u32string> parts(1);
  for (char32_t c : piece) {
    if (!parts.back().empty() && WidthOf(parts.back() + c, kTextPoints) > maxWidth) {
      parts.emplace_back();
    }
    parts.back() += c;
  }
  return parts;
}

// Greedy wrapping: as many pieces on a line as fit. Spaces at the end of a line go, and so do
// those a line would start with.
std::vector<std::u32string> Wrap(const std::u32string& paragraph, int maxWidth) {
  std::vector<std::u32string> lines(1);
  for (const std::u32string& piece : Pieces(paragraph)) {
    const bool space = piece.front() == U' ';
    if (space && lines.back().empty()) continue;
    if (!space && WidthOf(lines.back() + piece, kTextPoints) > maxWidth) {
      TrimRight(lines.back());
      if (!lines.back().empty()) lines.emplace_back();
      if (WidthOf(piece, kTextPoints) > maxWidth) {
        std::vector<std::u32string> parts = Fitted(piece, maxWidth);
        for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
          lines.back() = std::move(parts[k]);
          lines.emplace_back();
        }
        lines.back() = std::move(parts.back());
        continue;
      }
    }
    lines.back() += piece;
  }
  TrimRight(lines.back());
  return lines;
}

// The last line that can be shown, ending in an ellipsis that says there is more.
void EndWithEllipsis(std::u32string& line, int maxWidth) {
  const std::u32string ellipsis = EllipsisMark();
  const int room = maxWidth - WidthOf(ellipsis, kTextPoints);
  while (!line.empty() && WidthOf(line, kTextPoints) > room) line.pop_back();
  TrimRight(line);
  line += ellipsis;
}

void DrawText(Bitmap& b, int x, int y, std::u32string_view text, int points, Colour c,
              bool bold = false) {
  DrawLayout(b, x, y, LayoutCodePoints(Face(), points, bold, text), c);
}

// A filled rectangle with an outline of `line` pixels in another colour.
void Panel(Bitmap& b, const PixelRect& r, Colour fill, Colour outline, int line = 1) {
  Canvas& c = b.Canvas();
  c.Pen.Width = 1;
  c.Pen.Color = outline;
  c.Brush.SetColor(outline);
  c.Rectangle(r.X, r.Y, r.X + r.W, r.Y + r.H);
  c.Pen.Color = fill;
  c.Brush.SetColor(fill);
  c.Rectangle(r.X + line, r.Y + line, r.X + r.W - line, r.Y + r.H - line);
}

// A square of s x s pixels: one pixel of the box's design at scale s.
void Block(Bitmap& b, int x, int y, int s, Colour c) {
  for (int dy = 0; dy < s; ++dy)
    for (int dx = 0; dx < s; ++dx) b.SetPixel(x + dx, y + dy, c);
}

// A × of two diagonals two pixels thick, `size` pixels corner to corner, centred in r (r in
// pixels at scale s, the rest in the design's pixels).
void Cross(Bitmap& b, const PixelRect& r, int size, Colour c, int s = 1) {
  const int x0 = r.X + (r.W - size * s) / 2, y0 = r.Y + (r.H - size * s) / 2;
  for (int i = 0; i < size; ++i) {
    for (int dx = 0; dx < 2; ++dx) {
      Block(b, x0 + (i + dx) * s, y0 + i * s, s, c);
      Block(b, x0 + (size - 1 - i + dx) * s, y0 + i * s, s, c);
    }
  }
}

// A disc filling r.
void Disc(Bitmap& b, const PixelRect& r, Colour c) {
  const double radius = r.W / 2.0;
  for (int y = 0; y < r.H; ++y) {
    for (int x = 0; x < r.W; ++x) {
      const double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
      if (dx * dx + dy * dy <= radius * radius) b.SetPixel(r.X + x, r.Y + y, c);
    }
  }
}

// The round sign of an error: a red disc with a white × on it.
void ErrorSign(Bitmap& b, const PixelRect& r, int s) {
  Disc(b, r, kErrorSign);
  Cross(b, r, kIconCross, clWhite, s);
}

// The round sign of a question: a blue disc with a white question mark, drawn as a hook and a
// dot of our own rather than taken from a font.
void QuestionSign(Bitmap& b, const PixelRect& r, int s) {
  Disc(b, r, kQuestionSign);
  // The mark on a grid of 10 x 14 pixels, centred in the disc: '#' is white.
  static constexpr const char* kMark[] = {
      "..######..", ".########.", "###....###", "##......##", "........##",
      ".......###", ".....####.", "....###...", "....##....", "....##....",
      "..........", "..........", "....##....", "....##....",
  };
  constexpr int kMarkW = 10, kMarkH = 14;
  const int x0 = r.X + (r.W - kMarkW * s) / 2, y0 = r.Y + (r.H - kMarkH * s) / 2;
  for (int y = 0; y < kMarkH; ++y)
    for (int x = 0; x < kMarkW; ++x)
      if (kMark[y][x] == '#') Block(b, x0 + x * s, y0 + y * s, s, clWhite);
}

// Every other pixel of r's outline (r in pixels at scale s, each dot s x s).
void DottedFrame(Bitmap& b, const PixelRect& r, Colour c, int s = 1) {
  for (int x = r.X; x < r.X + r.W; x += 2 * s) {
    Block(b, x, r.Y, s, c);
    Block(b, x, r.Y + r.H - s, s, c);
  }
  for (int y = r.Y; y < r.Y + r.H; y += 2 * s) {
    Block(b, r.X, y, s, c);
    Block(b, r.X + r.W - s, y, s, c);
  }
}

bool Inside(const PixelRect& r, int x, int y) {
  return x >= r.X && y >= r.Y && x < r.X + r.W && y < r.Y + r.H;
}

}  // namespace

DialogBox::DialogBox(BoxKind kind, std::u32string_view text, int pictureWidth, int pictureHeight)
    : kind_(kind) {
  // The keys that answer a question stand in its buttons' labels, as a desktop marks them.
  labels_ = kind == BoxKind::Confirm ? std::vector<std::u32string>{U"はい(Y)", U"いいえ(N)"}
                                     : std::vector<std::u32string>{U"OK"};
  lineHeight_ = CellHeight(kTextPoints) + kLineGap;

  // An error's sign, and a question's, stands left of its text, which starts that much
  // further right.
  textLeft_ = kind == BoxKind::Message ? 0 : kIconSize + kIconGap;
  const int maxTextWidth = pictureWidth - 2 * (kEdge + kBorder + kPadX) - textLeft_;
  for (const std::u32string& paragraph : Paragraphs(text)) {
    for (std::u32string& line : Wrap(paragraph, maxTextWidth)) lines_.push_back(std::move(line));
  }
  // An empty text shows no line, in a box as high as one line's with its buttons.
  if (lines_.size() == 1 && lines_[0].empty()) lines_.clear();

  const int fixedHeight = 2 * kBorder + kCaptionHeight + kPadTop + kPadBelowText + kButtonHeight +
                          kPadBottom - kLineGap;
  const int maxLines = std::max(1, (pictureHeight - 2 * kEdge - fixedHeight) / lineHeight_);
  if (static_cast<int>(lines_.size()) > maxLines) {
    lines_.resize(static_cast<std::size_t>(maxLines));
    EndWithEllipsis(lines_.back(), maxTextWidth);
  }

  int textWidth = kMinTextWidth;
  for (const std::u32string& line : lines_) {
    textWidth = std::max(textWidth, WidthOf(line, kTextPoints));
  }
  buttonWidth_ = kButtonMinWidth;
  for (const std::u32string& label : labels_) {
    buttonWidth_ = std::max(buttonWidth_, WidthOf(label, kButtonPoints) + 2 * kButtonPadX);
  }
  const int buttonsWidth = ButtonCount() * buttonWidth_ + (ButtonCount() - 1) * kButtonGap;
  const int shownLines = std::max<int>(1, static_cast<int>(lines_.size()));

  frame_.W =
      2 * (kBorder + kPadX) + std::max(textLeft_ + std::min(textWidth, maxTextWidth), buttonsWidth);
  frame_.H = fixedHeight + std::max(shownLines * lineHeight_, textLeft_ ? kIconSize : 0);
  frame_.X = (pictureWidth - frame_.W) / 2;
  frame_.Y = (pictureHeight - frame_.H) / 2;
}

PixelRect DialogBox::Caption() const {
  return {frame_.X + kBorder, frame_.Y + kBorder, frame_.W - 2 * kBorder, kCaptionHeight};
}

PixelRect DialogBox::CloseBox() const {
  const PixelRect c = Caption();
  return {c.X + c.W - kCloseWidth, c.Y, kCloseWidth, c.H};
}

PixelRect DialogBox::Button(int i) const {
  const int n = ButtonCount();
  const int all = n * buttonWidth_ + (n - 1) * kButtonGap;
  return {frame_.X + (frame_.W - all) / 2 + i * (buttonWidth_ + kButtonGap),
          frame_.Y + frame_.H - kBorder - kPadBottom - kButtonHeight, buttonWidth_, kButtonHeight};
}

PicturePoint DialogBox::LineAt(int i) const {
  return {frame_.X + kBorder + kPadX + textLeft_,
          frame_.Y + kBorder + kCaptionHeight + kPadTop + i * lineHeight_};
}

BoxPart DialogBox::HitTest(int x, int y) const {
  if (!Inside(frame_, x, y)) return {};
  if (Inside(CloseBox(), x, y)) return {BoxPart::Type::CloseBox};
  for (int i = 0; i < ButtonCount(); ++i) {
    if (Inside(Button(i), x, y)) return {BoxPart::Type::Button, i};
  }
  return {BoxPart::Type::Box};
}

void DialogBox::Finish(int answer) {
  done_ = true;
  answer_ = answer;
}

bool DialogBox::HandleKey(const BoxInput& in) {
  const int n = ButtonCount();
  const int before = focus_;
  switch (in.Key) {
    case BoxKey::Tab: focus_ = (focus_ + (in.Shift ? n - 1 : 1)) % n; break;
    case BoxKey::Left: focus_ = (focus_ + n - 1) % n; break;
    case BoxKey::Right: focus_ = (focus_ + 1) % n; break;
    // A key held down answers once: its repeats must not answer the box that follows.
    case BoxKey::Enter:
    case BoxKey::Space:
      if (!in.Repeat) Finish(focus_);
      break;
    case BoxKey::Escape:
      if (!in.Repeat) Finish(kClosed);
      break;
    case BoxKey::Y:
      if (!in.Repeat && kind_ == BoxKind::Confirm) Finish(0);
      break;
    case BoxKey::N:
      if (!in.Repeat && kind_ == BoxKind::Confirm) Finish(1);
      break;
    case BoxKey::Other: break;
  }
  return focus_ != before || done_;
}

bool DialogBox::Handle(const BoxInput& in) {
  if (done_) return false;
  const BoxPart hoverBefore = hover_, pressedBefore = pressed_;
  const int focusBefore = focus_;
  switch (in.Kind) {
    case BoxInput::Type::Key: return HandleKey(in);
    case BoxInput::Type::Close: Finish(kClosed); return true;
    case BoxInput::Type::Leave: hover_ = {}; break;
    case BoxInput::Type::Move: hover_ = HitTest(in.X, in.Y); break;
    case BoxInput::Type::Press: {
      hover_ = HitTest(in.X, in.Y);
      if (hover_.Kind == BoxPart::Type::Button || hover_.Kind == BoxPart::Type::CloseBox) {
        pressed_ = hover_;
      }
      if (hover_.Kind == BoxPart::Type::Button) focus_ = hover_.Button;
      break;
    }
    case BoxInput::Type::Release: {
      hover_ = HitTest(in.X, in.Y);
      // A button acts when the press that began on it ends on it, as a standard button does.
      if (pressed_.Kind != BoxPart::Type::Outside && pressed_ == hover_) {
        Finish(pressed_.Kind == BoxPart::Type::CloseBox ? kClosed : pressed_.Button);
      }
      pressed_ = {};
      break;
    }
  }
  // Only the parts that can look different count: the close box and the buttons.
  auto shown = [](const BoxPart& p) {
    return p.Kind == BoxPart::Type::Button || p.Kind == BoxPart::Type::CloseBox ? p : BoxPart{};
  };
  return done_ || focus_ != focusBefore || shown(hover_) != shown(hoverBefore) ||
         pressed_ != pressedBefore;
}

void DialogBox::Render(Bitmap& pixels, int scale) const {
  const int k = std::max(scale, 1);
  pixels.SetSize(frame_.W * k, frame_.H * k);
  // Every measure of the design times k, and the text drawn at k times its size: at the
  // window's own resolution, not the small box enlarged.
  auto local = [&](const PixelRect& r) {
    return PixelRect{(r.X - frame_.X) * k, (r.Y - frame_.Y) * k, r.W * k, r.H * k};
  };
  auto text = [&](int x, int y, std::u32string_view t, int points, Colour c, bool bold = false) {
    DrawText(pixels, x, y, t, points * k, c, bold);
  };
  Panel(pixels, {0, 0, frame_.W * k, frame_.H * k}, kBody, kFrameLine, kBorder * k);

  // The caption bar with the program's name and the close box.
  const PixelRect caption = local(Caption());
  Panel(pixels, caption, kCaptionFill, kCaptionFill);
  const int captionCell = CellHeight(kCaptionPoints * k);
  text(caption.X + kCaptionTextLeft * k, caption.Y + (caption.H - captionCell) / 2, U"Q.B.",
       kCaptionPoints, kCaptionText, true);
  const PixelRect close = local(CloseBox());
  const BoxPart closePart{BoxPart::Type::CloseBox};
  if (pressed_ == closePart && PointerOn(closePart)) {
    Panel(pixels, close, kClosePressed, kClosePressed);
  } else if (PointerOn(closePart)) {
    Panel(pixels, close, kCloseHover, kCloseHover);
  }
  Cross(pixels, close, kCrossSize, kCaptionText, k);
  if (kind_ != BoxKind::Message) {
    const PicturePoint first = LineAt(0);
    const PixelRect sign{(kBorder + kPadX) * k, (first.Y - frame_.Y) * k, kIconSize * k,
                         kIconSize * k};
    if (kind_ == BoxKind::Error) {
      ErrorSign(pixels, sign, k);
    } else {
      QuestionSign(pixels, sign, k);
    }
  }

  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const PicturePoint at = LineAt(static_cast<int>(i));
    text((at.X - frame_.X) * k, (at.Y - frame_.Y) * k, lines_[i], kTextPoints, kText);
  }

  const int labelCell = CellHeight(kButtonPoints * k);
  for (int i = 0; i < ButtonCount(); ++i) {
    const PixelRect r = local(Button(i));
    const BoxPart part{BoxPart::Type::Button, i};
    const bool down = pressed_ == part && PointerOn(part);
    Colour face = kButtonFace, line = kButtonLine;
    if (down) {
      face = kPressedFace;
      line = kPressedLine;
    } else if (PointerOn(part)) {
      face = kHoverFace;
      line = kAccent;
    }
    const bool focused = i == focus_;
    Panel(pixels, r, face, focused ? kAccent : line, (focused ? kFocusWidth : 1) * k);
    if (focused) {
      const int inset = kFocusInset * k;
      DottedFrame(pixels, {r.X + inset, r.Y + inset, r.W - 2 * inset, r.H - 2 * inset}, kFocusDots,
                  k);
    }
    const std::u32string& label = labels_[static_cast<std::size_t>(i)];
    const int press = down ? k : 0;  // a pressed button's label sinks by a pixel
    text(r.X + (r.W - WidthOf(label, kButtonPoints * k)) / 2 + press,
         r.Y + (r.H - labelCell) / 2 + press, label, kButtonPoints, kText);
  }
}

PixelRect BoxArea(const PixelRect& frame) {
  return {frame.X, frame.Y, frame.W + kShadow, frame.H + kShadow};
}

void ComposeBox(std::uint8_t* out, const std::uint8_t* picture, int width, int height,
                const Bitmap& box, const PixelRect& frame, const PixelRect& part) {
  const int x0 = std::max(part.X, 0), x1 = std::min(part.X + part.W, width);
  const int y0 = std::max(part.Y, 0), y1 = std::min(part.Y + part.H, height);
  if (x0 >= x1) return;
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  const PixelRect shadow{frame.X + kShadow, frame.Y + kShadow, frame.W, frame.H};
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* dst = out + y * stride;
    const std::uint8_t* src = picture + y * stride;
    std::memcpy(dst + 3 * x0, src + 3 * x0, static_cast<std::size_t>(x1 - x0) * 3);
    // The shadow first, then the box over it: the shadow shows only right of and below it.
    if (y >= shadow.Y && y < shadow.Y + shadow.H) {
      const int s0 = std::max(x0, shadow.X), s1 = std::min(x1, shadow.X + shadow.W);
      for (int x = s0; x < s1; ++x) {
        for (int k = 0; k < 3; ++k) dst[3 * x + k] = static_cast<std::uint8_t>(src[3 * x + k] / 2);
      }
    }
    if (y >= frame.Y && y < frame.Y + frame.H && box.Width() == frame.W) {
      const int b0 = std::max(x0, frame.X), b1 = std::min(x1, frame.X + frame.W);
      if (b0 < b1) {
        std::memcpy(dst + 3 * b0, box.Row(y - frame.Y) + 3 * (b0 - frame.X),
                    static_cast<std::size_t>(b1 - b0) * 3);
      }
    }
  }
}

}  // namespace qb
