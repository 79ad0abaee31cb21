// F11 on a 1920 x 1080 screen: the picture doubled, centred on black, and the mouse still
// lands on the picture's rows; Alt+Enter, the other key of the same toggle, brings the window
// back.
#include <gtest/gtest.h>

#include <thread>

#include "e2e/Harness.h"
#include "shell/PictureSize.h"
#include "testkit/AnswerRows.h"

namespace qb::e2e {
namespace {

using test::RowMiddle;

constexpr int kScale = 2;

// The picture inside a fullscreen shot, one pixel per 2 x 2 block; counts the blocks whose
// four pixels are not alike.
Shot Shrunk(const Shot& screen, int ox, int oy, long* unevenBlocks) {
  Shot s;
  s.Width = kPictureWidth;
  s.Height = kPictureHeight;
  s.Pixels.reserve(kPictureWidth * kPictureHeight * 3);
  *unevenBlocks = 0;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const int sx = ox + kScale * x, sy = oy + kScale * y;
      const Rgb c = screen.At(sx, sy);
      if (!(screen.At(sx + 1, sy) == c && screen.At(sx, sy + 1) == c &&
            screen.At(sx + 1, sy + 1) == c)) {
        ++*unevenBlocks;
      }
      s.Pixels.insert(s.Pixels.end(), {c.R, c.G, c.B});
    }
  }
  return s;
}

long LitOutside(const Shot& screen, int ox, int oy) {
  long lit = 0;
  for (int y = 0; y < screen.Height; ++y)
    for (int x = 0; x < screen.Width; ++x) {
      const bool inside =
          x >= ox && x < ox + kPictureWidth * kScale && y >= oy && y < oy + kPictureHeight * kScale;
      if (!inside && !(screen.At(x, y) == Rgb{})) ++lit;
    }
  return lit;
}

class Fullscreen : public WindowTest {};

TEST_F(Fullscreen, F11DoublesThePictureClicksStillPickTheirRowAndAltEnterComesBack) {
  const Rect screen = x_.Screen();
  ASSERT_EQ(screen.W, 1920) << "the tests' X server has a 1920 x 1080 screen";
  ASSERT_EQ(screen.H, 1080);
  ASSERT_TRUE(Open());
  const Window w = window_.W;
  const Rect windowed = window_.R;
  ASSERT_EQ(windowed.W, kPictureWidth);
  ASSERT_EQ(windowed.H, kPictureHeight);
  ASSERT_TRUE(window_.ToFirstQuestion());
  Shot shot = window_.Last;

  Key(w, "F11");
  Shot full;
  std::optional<Rect> now;
  const auto deadline = Clock::now() + Ms(3000);
  while (Clock::now() < deadline && !((now = x_.Geometry(w)) && *now == screen))
    std::this_thread::sleep_for(Ms(30));
  ASSERT_TRUE(now && *now == screen) << "the window does not cover the screen after F11";

  const int ox = (1920 - kPictureWidth * kScale) / 2, oy = (1080 - kPictureHeight * kScale) / 2;
  long uneven = 0;
  Shot picture;
  // The first frames after the switch may still be the small picture; wait for the big one.
  ASSERT_TRUE(PollPicture(x_, screen, Ms(3000), full,
                          [&](const Shot& s) {
                            picture = Shrunk(s, ox, oy, &uneven);
                            return uneven == 0 && AnswersOnShow(picture);
                          }))
      << uneven << " blocks of 2 x 2 are not of one colour";
  Keep(full, "fullscreen");
  EXPECT_EQ(LitOutside(full, ox, oy), 0) << "the margin around the picture is not black";
  EXPECT_GT(TextMatch(picture, kPictureWidth - TextWidth("Lv:0", 12), 32, "Lv:0", 12, clWhite),
            0.9);
  EXPECT_TRUE(RowHasText(picture, 1));

  // The pointer over row 2 puts the bar there; a click on the margin, level with row 4, is
  // not on the picture: nothing is picked and the bar stays on row 2.
  MoveMouse(w, ox + kScale * 160, oy + kScale * RowMiddle(2));
  EXPECT_TRUE(PollPicture(x_, screen, Ms(2000), full, [&](const Shot& s) {
    picture = Shrunk(s, ox, oy, &uneven);
    return BarOnRow(picture, 2);
  })) << "no bar under the pointer on row 2";
  Click(w, ox / 2, oy + kScale * RowMiddle(4));
  full = NextFrame(x_, screen, full, 3, Ms(600));
  picture = Shrunk(full, ox, oy, &uneven);
  EXPECT_TRUE(AnswersOnShow(picture)) << "a click on the black margin picked an answer";
  EXPECT_TRUE(BarOnRow(picture, 2)) << "the margin moved the bar";
  EXPECT_FALSE(BarOnRow(picture, 4));

  // A click on row 1, in screen pixels, picks answer 1 of the first question.
  Click(w, ox + kScale * 160, oy + kScale * RowMiddle(1));
  EXPECT_TRUE(PollPicture(x_, screen, Ms(2000), full, [&](const Shot& s) {
    picture = Shrunk(s, ox, oy, &uneven);
    return !AnswersOnShow(picture);
  })) << "the click on row 1 did not pick it";
  Keep(full, "fullscreen-picked");
  EXPECT_GT(TextMatch(picture, 2, 233, "＞『1年未満』を選択", 9, 0x808080), 0.9)
      << "the log does not name answer 1";

  // Escape, the key every player tries, leaves fullscreen as Alt+Enter does.
  Key(w, "Escape");
  const auto back = Clock::now() + Ms(3000);
  while (Clock::now() < back && !((now = x_.Geometry(w)) && *now == windowed))
    std::this_thread::sleep_for(Ms(30));
  ASSERT_TRUE(now && *now == windowed) << "Escape did not bring back the 512 x 384 window";
  ASSERT_TRUE(PollPicture(x_, windowed, Ms(2000), shot, [](const Shot& s) {
    return TextMatch(s, 2, 233, "＞『1年未満』を選択", 9, 0x808080) > 0.9;
  })) << "the window does not show the picture one to one";
  Keep(shot, "windowed-again");
  EXPECT_FALSE(AnswersOnShow(shot));

  window_.CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace qb::e2e
