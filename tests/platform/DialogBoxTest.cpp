// The dialog box the desktop draws over the picture: its layout, which part a pointer is on at
// every scale, the keys and clicks it answers to, and texts it cannot show as they stand.
#include "platform/core/DialogBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Cp932.h"
#include "platform/core/Fonts.h"
#include "shell/PictureSize.h"

namespace qb {
namespace {

constexpr int kW = kPictureWidth, kH = kPictureHeight;
constexpr int kEdge = 8;  // the least picture the box leaves at each side

// Lays the box out for the real picture size. The constructor takes code points, so tests that
// already have those call it directly.
DialogBox Box(BoxKind kind, const std::string& utf8) {
  return DialogBox(kind, CodePointsFromUtf8(utf8), kW, kH);
}

// Shared edges count as inside: in an outer rectangle with X 8 and W 100, an inner one with X 58
// may have W 50 but not 51.
bool Contains(const PixelRect& outer, const PixelRect& inner) {
  return inner.X >= outer.X && inner.Y >= outer.Y && inner.X + inner.W <= outer.X + outer.W &&
         inner.Y + inner.H <= outer.Y + outer.H;
}

// The pixels of line i as the box draws them: how many differ from the box's background,
// between the line's left end and the box's right edge, in the line's first rows.
int InkOfLine(const DialogBox& box, int i) {
  Bitmap pixels;
  box.Render(pixels);
  // LineAt and Frame are in picture coordinates, while the rendered bitmap starts at the box's own
  // corner, so the frame's position is taken off.
  const PicturePoint at = box.LineAt(i);
  const int left = at.X - box.Frame().X, top = at.Y - box.Frame().Y;
  // The background is sampled two pixels left of the text, which has to be plain padding. Were it
  // on a border or a glyph, nearly every pixel would count as ink.
  const Colour background = pixels.Pixel(left - 2, top);
  constexpr int kRows = 14;
  int ink = 0;
  // The scan stops two columns short of the box's right edge, so that the border there is not
  // counted as ink.
  for (int y = top; y < top + kRows; ++y)
    for (int x = left; x < box.Frame().W - 2; ++x)
      if (pixels.Pixel(x, y) != background) ++ink;
  return ink;
}

TEST(DialogBox, LayoutOfEveryKindOfText) {
  struct Case {
    std::string name;
    BoxKind kind;
    std::string text;  // UTF-8
    int buttons;
    std::vector<std::u32string> lines;  // empty: not checked
    // Kept apart from lines because an empty list there means that the wording is not checked, and
    // an empty text must still be seen to give 0 lines.
    int lineCount;
  };
  const std::vector<Case> cases = {
      {"the reset prompt's first question keeps its line break",
       BoxKind::Confirm,
       "おっと、初期化したい？\n今までの記録とか消えるけどいい？)",
       2,
       {U"おっと、初期化したい？", U"今までの記録とか消えるけどいい？)"},
       2},
      {"the closing message", BoxKind::Message, "初期化完了....", 1, {U"初期化完了...."}, 1},
      {"an error", BoxKind::Error, "Cannot write /tmp/x/dat/my.dat: Permission denied", 1, {}, 1},
      {"CR LF and a lone CR break lines too",
       BoxKind::Message,
       "a\r\nb\rc",
       1,
       {U"a", U"b", U"c"},
       3},
      {"an empty text: an empty box with its buttons", BoxKind::Confirm, "", 2, {}, 0},
      {"a tab is a space, other control characters go",
       BoxKind::Message,
       std::string("a\tb\x01") + "c",
       1,
       {U"a bc"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DialogBox box = Box(c.kind, c.text);
    const PixelRect f = box.Frame();
    EXPECT_EQ(box.ButtonCount(), c.buttons);
    EXPECT_EQ(static_cast<int>(box.Lines().size()), c.lineCount);
    if (!c.lines.empty()) {
      EXPECT_EQ(box.Lines(), c.lines);
    }
    // Centred on the picture, inside it, with its parts inside the box.
    EXPECT_LE(std::abs(f.X - (kW - f.X - f.W)), 1);
    // An odd remainder cannot be halved, so the margins may differ by one: 101 spare rows leave 50
    // on one side and 51 on the other.
    EXPECT_LE(std::abs(f.Y - (kH - f.Y - f.H)), 1);
    // The allowed area is the picture less kEdge on all four sides, hence twice kEdge off the
    // width and the height.
    EXPECT_TRUE(Contains({kEdge, kEdge, kW - 2 * kEdge, kH - 2 * kEdge}, f));
    EXPECT_TRUE(Contains(box.Caption(), box.CloseBox()));
    // The close box must end flush with the caption's right end, which being contained in it does
    // not prove.
    EXPECT_EQ(box.CloseBox().X + box.CloseBox().W, box.Caption().X + box.Caption().W);
    for (int i = 0; i < box.ButtonCount(); ++i) {
      EXPECT_TRUE(Contains(f, box.Button(i)));
      // Strictly greater, so at least one free row separates the caption from the buttons. The
      // same comparison below keeps a free column between neighbouring buttons, which the pointer
      // test later probes.
      EXPECT_GT(box.Button(i).Y, box.Caption().Y + box.Caption().H);
      if (i > 0) {
        EXPECT_GT(box.Button(i).X, box.Button(i - 1).X + box.Button(i - 1).W);
      }
    }
    EXPECT_EQ(box.Focus(), 0) << "the focus starts on the first button";
  }
}

TEST(DialogBox, TextsTooLongAreWrappedAndCutWithAnEllipsis) {
  // The three texts strain different rules: 200 kana without a space to break at, English words
  // with spaces, and 1400 characters with a full stop as every seventh, far more than the picture
  // can hold.
  std::string japanese, english;
  for (int i = 0; i < 40; ++i) japanese += "あいうえお";
  for (int i = 0; i < 6; ++i) english += "The save file cannot be written here ";
  std::string endless;
  for (int i = 0; i < 200; ++i) endless += "この行は長い。";
  for (const std::string& text : {japanese, english, endless}) {
    // Thirty bytes are ten whole characters in the Japanese texts, at three bytes each in UTF-8,
    // so the trace is not cut inside one.
    SCOPED_TRACE(text.substr(0, 30));
    const DialogBox box = Box(BoxKind::Error, text);
    // An assertion, since the checks on the last lines below mean nothing if the text was never
    // wrapped.
    ASSERT_GT(box.Lines().size(), 1u) << "not wrapped";
    EXPECT_TRUE(Contains({kEdge, kEdge, kW - 2 * kEdge, kH - 2 * kEdge}, box.Frame()));
    for (std::size_t i = 0; i < box.Lines().size(); ++i) {
      EXPECT_FALSE(box.Lines()[i].empty());
      EXPECT_NE(box.Lines()[i].front(), U' ') << "line " << i << " starts with a space";
      // A Japanese full stop has to stay with the character before it, so the wrapping may not
      // simply break at the last character that fits.
      EXPECT_NE(box.Lines()[i].front(), U'。') << "line " << i << " starts with a full stop";
      EXPECT_GT(InkOfLine(box, static_cast<int>(i)), 0);
    }
  }
  // Words stay whole when the text has spaces to break at.
  const DialogBox words = Box(BoxKind::Error, english);
  // Each line must begin with a word of the sentence. A break inside a word would give a start
  // such as "annot", which matches none of them.
  for (const std::u32string& line : words.Lines()) {
    EXPECT_TRUE(line.starts_with(U"The") || line.starts_with(U"save") ||
                line.starts_with(U"file") || line.starts_with(U"cannot") ||
                line.starts_with(U"be") || line.starts_with(U"written") ||
                line.starts_with(U"here"))
        << std::string(line.begin(), line.end());
  }
  // Only the text beyond what the picture can hold is cut, and the cut is marked.
  const DialogBox fits = Box(BoxKind::Error, english);
  // The last character of the last line tells whether the text was cut: the English text must fit
  // whole, the endless one must end in the mark.
  EXPECT_NE(fits.Lines().back().back(), U'…');
  const DialogBox cut = Box(BoxKind::Error, endless);
  EXPECT_EQ(cut.Lines().back().back(), U'…');
}

TEST(DialogBox, CharactersThatCannotBeShownBecomeAVisibleMark) {
  FontEngine& fonts = FontEngine::Instance();
  // The glyph check needs the number of a face, so the default font name is looked up once for all
  // the texts.
  const int face = fonts.FaceId(Font::DefaultName());
  // Code page 932 that does not decode, a character no Japanese face has, and text after them.
  const std::vector<std::u32string> texts = {
      CodePointsFromSjis(std::string("\x82\xA0\xFF\x81") +
                         "A"),  // あ, a stray byte, a cut-off lead
      CodePointsFromUtf8("\xF0\x9F\x8E\xB2 dice"),
      CodePointsFromUtf8("bad \xC3 UTF-8"),
  };
  for (const std::u32string& text : texts) {
    const DialogBox box(BoxKind::Error, text, kW, kH);
    ASSERT_EQ(box.Lines().size(), 1u);
    const std::u32string& line = box.Lines()[0];
    // Every character left in the line needs a glyph in the face. Spaces are let through, as they
    // are meant to show nothing.
    for (char32_t c : line) {
      EXPECT_TRUE(c == U' ' || fonts.HasGlyph(face, c))
          << "U+" << std::hex << static_cast<unsigned>(c) << " would show as nothing";
    }
    // Having glyphs is not enough: the line must also leave pixels that differ from the background
    // when it is drawn.
    EXPECT_GT(InkOfLine(box, 0), 0);
  }
}

TEST(DialogBox, APointerIsOnTheRightPartAtScaleOneAndThree) {
  const DialogBox box = Box(BoxKind::Confirm, "本当に消えるけどいい？)");
  const PixelRect yes = box.Button(0), no = box.Button(1), close = box.CloseBox(), f = box.Frame();
  using T = BoxPart::Type;
  struct Probe {
    const char* name;
    PicturePoint at;
    BoxPart part;
  };
  // Rectangles include their first pixel and leave out X + W and Y + H. A button with X 100 and W
  // 80 is hit at 179 but not at 180, which is why the probes sit on both sides of its edges.
  const std::vector<Probe> probes = {
      {"middle of はい", {yes.X + yes.W / 2, yes.Y + yes.H / 2}, {T::Button, 0}},
      {"top-left pixel of はい", {yes.X, yes.Y}, {T::Button, 0}},
      {"bottom-right pixel of はい", {yes.X + yes.W - 1, yes.Y + yes.H - 1}, {T::Button, 0}},
      {"left of はい", {yes.X - 1, yes.Y + 5}, {T::Box}},
      {"just below はい", {yes.X + 5, yes.Y + yes.H}, {T::Box}},
      {"between the buttons", {yes.X + yes.W, yes.Y + 5}, {T::Box}},
      {"middle of いいえ", {no.X + no.W / 2, no.Y + no.H / 2}, {T::Button, 1}},
      {"the close box", {close.X + close.W / 2, close.Y + close.H / 2}, {T::CloseBox}},
      {"the caption beside the close box", {close.X - 1, close.Y + 5}, {T::Box}},
      {"the box's top-left corner", {f.X, f.Y}, {T::Box}},
      {"left of the box", {f.X - 1, f.Y + 30}, {T::Outside}},
      {"below the box", {f.X + 30, f.Y + f.H}, {T::Outside}},
  };
  // The window of each scale, and where the mouse's window units put the picture.
  struct Scale {
    int scale, windowW, windowH;
  };
  // The first window is exactly as large as the picture; the second must come out at the whole
  // scale 3 with margins around it.
  for (const Scale& s : {Scale{1, kPictureWidth, kPictureHeight}, Scale{3, 1600, 1200}}) {
    // The window's size is passed for both pairs, so one mouse unit is one window pixel here.
    const Viewport v = Viewport::Fit(s.windowW, s.windowH, s.windowW, s.windowH, kW, kH);
    ASSERT_EQ(v.Scale, s.scale);
    for (const Probe& p : probes) {
      // The first and the last window pixel of the picture pixel.
      for (int within : {0, s.scale - 1}) {
        SCOPED_TRACE(std::string(p.name) + " at scale " + std::to_string(s.scale));
        // Goes backwards from a picture pixel to the window. At scale 3, picture column 100 covers
        // the window columns OffsetX + 300 to OffsetX + 302, and both ends must lead back to 100.
        const std::optional<PicturePoint> q = v.ToPicture(v.OffsetX + s.scale * p.at.X + within,
                                                          v.OffsetY + s.scale * p.at.Y + within);
        // The result is empty off the picture, so it has to be checked before it is used.
        ASSERT_TRUE(q);
        EXPECT_EQ(box.HitTest(q->X, q->Y), p.part);
      }
    }
  }
  // The black margin around the picture is not on the picture, nor on the box.
  const Viewport big = Viewport::Fit(1600, 1200, 1600, 1200, kW, kH);
  // The row is one that runs through the buttons, so it is the column, one pixel left of the
  // picture, that makes the point miss.
  EXPECT_FALSE(big.ToPicture(big.OffsetX - 1, big.OffsetY + 3 * (yes.Y + 2)));
}

// Builds a key press without Shift and not a repeat unless told otherwise. The pointer fields keep
// their defaults.
BoxInput Key(BoxKey k, bool shift = false, bool repeat = false) {
  BoxInput in;
  in.Kind = BoxInput::Type::Key;
  in.Key = k;
  in.Shift = shift;
  in.Repeat = repeat;
  return in;
}

TEST(DialogBox, Keys) {
  // Must differ from kClosed and from every button number, or a box still open could not be told
  // from an answered one.
  constexpr int kOpen = -2;  // no answer yet
  constexpr int kClosed = DialogBox::kClosed;
  struct Case {
    const char* name;
    BoxKind kind;
    std::vector<BoxInput> keys;
    int focus;
    int answer;  // kOpen while the box stays open
  };
  using K = BoxKey;
  const BoxKind C = BoxKind::Confirm, M = BoxKind::Message;
  // Focus and answer are listed separately because they can part: Tab then Y leaves the focus on
  // button 1 but answers 0. With two buttons, going back from 0 wraps to 1, just where going
  // forward leads.
  const std::vector<Case> cases = {
      {"the focus starts on はい", C, {}, 0, kOpen},
      {"Tab moves it to いいえ", C, {Key(K::Tab)}, 1, kOpen},
      {"Tab goes round", C, {Key(K::Tab), Key(K::Tab)}, 0, kOpen},
      {"Shift+Tab goes back, round", C, {Key(K::Tab, true)}, 1, kOpen},
      {"Right moves on", C, {Key(K::Right)}, 1, kOpen},
      {"Left goes back, round", C, {Key(K::Left)}, 1, kOpen},
      {"Right then Left", C, {Key(K::Right), Key(K::Left)}, 0, kOpen},
      {"Enter presses はい", C, {Key(K::Enter)}, 0, 0},
      {"Tab, Enter presses いいえ", C, {Key(K::Tab), Key(K::Enter)}, 1, 1},
      {"Space presses the focused button", C, {Key(K::Right), Key(K::Space)}, 1, 1},
      {"Y presses はい wherever the focus is", C, {Key(K::Tab), Key(K::Y)}, 1, 0},
      {"N presses いいえ", C, {Key(K::N)}, 0, 1},
      {"Escape is neither", C, {Key(K::Escape)}, 0, kClosed},
      {"a held Enter's repeat presses nothing", C, {Key(K::Enter, false, true)}, 0, kOpen},
      {"a held Escape's repeat closes nothing", C, {Key(K::Escape, false, true)}, 0, kOpen},
      {"other keys do nothing", C, {Key(K::Other)}, 0, kOpen},
      {"the first answer counts", C, {Key(K::N), Key(K::Y)}, 0, 1},
      {"a message: Enter presses OK", M, {Key(K::Enter)}, 0, 0},
      {"a message: Tab stays on OK", M, {Key(K::Tab)}, 0, kOpen},
      {"a message has no Y", M, {Key(K::Y), Key(K::N)}, 0, kOpen},
      {"a message: Escape closes it", M, {Key(K::Escape)}, 0, kClosed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogBox box(c.kind, U"?", kW, kH);
    // All the keys are sent even after an answer has been given, which is how N followed by Y
    // shows that the first one stands.
    for (const BoxInput& in : c.keys) box.Handle(in);
    EXPECT_EQ(box.Focus(), c.focus);
    EXPECT_EQ(box.Done(), c.answer != kOpen);
    // Answer is read once the box is done; before that there is no answer to compare.
    if (c.answer != kOpen) {
      EXPECT_EQ(box.Answer(), c.answer);
    }
  }
}

TEST(DialogBox, ClicksAndTheWindowsCloseRequest) {
  // Used for its layout alone. The boxes tested below have the same kind, text and picture size,
  // so its rectangles hold for them too.
  const DialogBox model(BoxKind::Confirm, U"?", kW, kH);
  // Aims at the middle of a rectangle: X 100 with W 80 gives 140. One of size 1 by 1 gives its own
  // corner.
  auto at = [](BoxInput::Type type, const PixelRect& r) {
    BoxInput in;
    in.Kind = type;
    in.X = r.X + r.W / 2;
    in.Y = r.Y + r.H / 2;
    return in;
  };
  using T = BoxInput::Type;
  const PixelRect yes = model.Button(0), no = model.Button(1), close = model.CloseBox();
  // A single point 20 pixels left of the box, so it misses every part of it.
  const PixelRect beside{model.Frame().X - 20, 10, 1, 1};
  BoxInput closeRequest;
  closeRequest.Kind = T::Close;
  constexpr int kOpen = -2;
  struct Case {
    const char* name;
    std::vector<BoxInput> inputs;
    int answer;
  };
  // A click counts when press and release fall on the same part. A release alone must do nothing,
  // since its press may belong to whatever was on the screen before the box.
  const std::vector<Case> cases = {
      {"a click on はい", {at(T::Press, yes), at(T::Release, yes)}, 0},
      {"a click on いいえ", {at(T::Press, no), at(T::Release, no)}, 1},
      {"a click on the close box is neither",
       {at(T::Press, close), at(T::Release, close)},
       DialogBox::kClosed},
      {"the window's close request is neither", {closeRequest}, DialogBox::kClosed},
      {"pressed on はい, let go beside it", {at(T::Press, yes), at(T::Release, beside)}, kOpen},
      {"pressed beside, let go on はい", {at(T::Press, beside), at(T::Release, yes)}, kOpen},
      {"pressed on はい, let go on いいえ", {at(T::Press, yes), at(T::Release, no)}, kOpen},
      {"let go on はい after a press in the box before", {at(T::Release, yes)}, kOpen},
      {"a click beside the box", {at(T::Press, beside), at(T::Release, beside)}, kOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogBox box(BoxKind::Confirm, U"?", kW, kH);
    for (const BoxInput& in : c.inputs) box.Handle(in);
    EXPECT_EQ(box.Done(), c.answer != kOpen);
    if (c.answer != kOpen) {
      EXPECT_EQ(box.Answer(), c.answer);
    }
  }

  // A press on いいえ moves the focus there; hovering and pressing change the look, and the
  // look of a pointer that leaves changes back.
  DialogBox box(BoxKind::Confirm, U"?", kW, kH);
  // One box goes through move, press and leave in turn, and its look is kept after each of the
  // first two steps. The order matters, as each step builds on the state before it.
  Bitmap plain, hovered, pressed;
  box.Render(plain);
  // Handle's result tells whether the box must be drawn again, so the same move sent twice gives
  // true and then false.
  EXPECT_TRUE(box.Handle(at(T::Move, no)));
  box.Render(hovered);
  EXPECT_FALSE(box.Handle(at(T::Move, no))) << "nothing changed";
  // No release follows, so the box stays open while the button is held down and the focus has
  // moved to it.
  EXPECT_TRUE(box.Handle(at(T::Press, no)));
  box.Render(pressed);
  EXPECT_EQ(box.Focus(), 1);
  BoxInput leave;
  leave.Kind = T::Leave;
  EXPECT_TRUE(box.Handle(leave));
  // Compares within the first bitmap's bounds, so both must be of one size, as pictures of the
  // same box are.
  auto differ = [](const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        if (a.Pixel(x, y) != b.Pixel(x, y)) return true;
    return false;
  };
  EXPECT_TRUE(differ(plain, hovered));
  EXPECT_TRUE(differ(hovered, pressed));
}

TEST(DialogBox, ComposedOverThePictureWithAShadow) {
  const DialogBox box(BoxKind::Message, U"?", kW, kH);
  Bitmap pixels;
  box.Render(pixels);
  const PixelRect f = box.Frame();
  // Three bytes a pixel. The picture is an even grey of 200 and the output starts at 0, so pixels
  // that were not written would show as black.
  std::vector<std::uint8_t> picture(kW * kH * 3, 200), out(kW * kH * 3, 0);
  ComposeBox(out.data(), picture.data(), kW, kH, pixels, f, {0, 0, kW, kH});
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &out[(static_cast<std::size_t>(y) * kW + x) * 3];
    return MakeColour(p[0], p[1], p[2]);
  };
  // The box is copied pixel for pixel, with its own (5, 5) landing at the frame's corner plus 5.
  EXPECT_EQ(pixel(f.X + 5, f.Y + 5), pixels.Pixel(5, 5)) << "the box";
  EXPECT_EQ(pixel(f.X + f.W - 1, f.Y + f.H - 1), pixels.Pixel(f.W - 1, f.H - 1));
  // The shadow halves what lies under it, 200 to 100, and shows diagonally beyond the bottom-right
  // corner.
  EXPECT_EQ(pixel(f.X + f.W, f.Y + f.H), MakeColour(100, 100, 100)) << "the shadow";
  EXPECT_EQ(pixel(f.X - 1, f.Y), MakeColour(200, 200, 200)) << "the picture";
  EXPECT_EQ(pixel(f.X + f.W, f.Y), MakeColour(200, 200, 200)) << "no shadow above it";
  // The area takes in the shadow as well as the box, so the pixel just past its far corner must be
  // the untouched picture.
  const PixelRect area = BoxArea(f);
  EXPECT_EQ(pixel(area.X + area.W, area.Y + area.H), MakeColour(200, 200, 200));

  // Only the part asked for is written.
  std::fill(out.begin(), out.end(), 7);
  // The rectangle asked for is one row high. The output now holds 7 everywhere, so the row below
  // it must still read 7 afterwards.
  ComposeBox(out.data(), picture.data(), kW, kH, pixels, f, {0, f.Y + 2, kW, 1});
  EXPECT_EQ(pixel(f.X + 5, f.Y + 2), pixels.Pixel(5, 2));
  EXPECT_EQ(pixel(f.X + 5, f.Y + 3), MakeColour(7, 7, 7));
}

}  // namespace
}  // namespace qb

namespace qb {
namespace {

// Enlarged, the box is drawn again at the window's resolution: its parts stand where the small
// box's stand, times the scale, and its text is finer than the small box's text blown up.
TEST(DialogBox, DrawnAtTheWindowsScaleNotEnlarged) {
  const DialogBox box =
      Box(BoxKind::Confirm, "おっと、初期化したい？\n今までの記録とか消えるけどいい？)");
  Bitmap small;
  box.Render(small);
  // An even and an odd scale, since the middle of a block falls differently in each.
  for (int k : {2, 5}) {
    SCOPED_TRACE(k);
    Bitmap big;
    box.Render(big, k);
    // Asserted because the pixel positions below are worked out from the small box and multiplied
    // by k.
    ASSERT_EQ(big.Width(), small.Width() * k);
    ASSERT_EQ(big.Height(), small.Height() * k);
    // Solid parts: the frame's line, the caption bar, the body, a button's face.
    const PixelRect f = box.Frame(), caption = box.Caption(), yes = box.Button(1);
    // Points relative to the box's corner, each well within one plain colour. Button 1 is used
    // because a new box has its focus on button 0, whose face may carry a mark.
    const PicturePoint solid[] = {{0, 0},
                                  {caption.X - f.X + 3, caption.Y - f.Y + 2},
                                  {4, f.H - 4},
                                  {yes.X - f.X + 4, yes.Y - f.Y + yes.H - 5}};
    for (const PicturePoint& p : solid) {
      // Reads the middle of the block that stands for one small pixel: at scale 5, (4, 3) is
      // looked up at (22, 17).
      EXPECT_EQ(big.Pixel(p.X * k + k / 2, p.Y * k + k / 2), small.Pixel(p.X, p.Y))
          << p.X << ", " << p.Y;
    }
    // The first line of text: not every k x k block of one colour, as an enlargement is.
    const PicturePoint line = box.LineAt(0);
    // Counts the blocks of more than one colour among 120 by 14. A plain enlargement would give 0,
    // as each of its blocks repeats a single pixel.
    int mixed = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 120; ++x) {
        const int bx = (line.X - f.X + x) * k, by = (line.Y - f.Y + y) * k;
        const Colour c = big.Pixel(bx, by);
        // Only the block's diagonal is compared with its first pixel. Blocks that vary elsewhere
        // are missed, so the count can be too low but never too high.
        for (int d = 1; d < k; ++d)
          if (big.Pixel(bx + d, by + d) != c) {
            ++mixed;
            break;
          }
      }
    EXPECT_GT(mixed, 50) << "the text is the small box's text enlarged";
  }
}

}  // namespace
}  // namespace qb
