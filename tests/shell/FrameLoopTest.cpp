// The frame timer's self-tuning interval, the composition of a frame, backgrounds and sounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/BlockCopy.h"
#include "platform/Errors.h"
#include "shell/PictureSize.h"
#include "support/FormFixture.h"
#include "support/PictureCompare.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;

Bitmap Copy(const Bitmap& b) {
  Bitmap c(b.Width(), b.Height());
  BitBlt(c, 0, 0, b.Width(), b.Height(), b, 0, 0, RasterOp::Copy);
  return c;
}

Bitmap FromFile(const std::filesystem::path& p) {
  Bitmap b;
  b.LoadFromFile(p.string());
  return b;
}

// --- The interval rule -------------------------------------------------------------------------

// One timer event: the clock, in seconds from the last interval check, when it fires, and the
// interval expected after it.
struct Tick {
  double at;
  int interval;
};

// n timer events within one second after a check at interval `from`, the last of them just after
// the second is over, when the check takes all n frames into account.
std::vector<Tick> Second(int from, int frames, int after) {
  std::vector<Tick> ticks;
  for (int i = 1; i < frames; ++i) ticks.push_back({0.9 * i / frames, from});
  ticks.push_back({1.02, after});
  return ticks;
}

TEST(FrameLoop, IntervalRule) {
  struct Case {
    const char* name;
    bool freshForm;  // the form as start-up left it: no check has happened yet
    int interval;    // otherwise: the interval at the last check, a second ago at most
    std::vector<Tick> ticks;
    int framesAfter;  // the count of frames of the current second after the last tick
  };
  std::vector<Tick> hourBack;
  // The clock goes back an hour: twenty frames, none of them checks.
  hourBack.reserve(22);
  for (int i = 0; i < 20; ++i) hourBack.push_back({-3600.0 + 0.1 * i, 90});
  hourBack.push_back({0.5, 90});    // still before the next check
  hourBack.push_back({1.02, 103});  // 22 frames: 13 too many

  const std::vector<Case> cases = {
      {"the first event after start-up checks with one frame", true, 90, {{0, 82}}, 0},
      {"the next check is a second later, with two frames",
       true,
       90,
       {{0, 82}, {0.5, 82}, {1.001, 75}},
       0},
      {"8 frames leave the interval", false, 90, Second(90, 8, 90), 0},
      {"9 frames leave the interval", false, 90, Second(90, 9, 90), 0},
      {"10 frames add 1 ms", false, 90, Second(90, 10, 91), 0},
      {"15 frames add 6 ms", false, 90, Second(90, 15, 96), 0},
      {"7 frames take 2 ms off", false, 90, Second(90, 7, 88), 0},
      {"1 frame takes 8 ms off", false, 90, Second(90, 1, 82), 0},
      {"no upper bound", false, 400, Second(400, 30, 421), 0},
      {"at 75 ms, 3 frames would fall below 70: unchanged", false, 75, Second(75, 3, 75), 0},
      {"at 75 ms, 5 frames take 4 ms off", false, 75, Second(75, 5, 71), 0},
      {"at 76 ms, 3 frames reach 70 exactly", false, 76, Second(76, 3, 70), 0},
      {"at 70 ms, 8 frames would fall below 70: unchanged", false, 70, Second(70, 8, 70), 0},
      {"a clock at the next check exactly does not check", false, 90, {{0.5, 90}, {1.0, 90}}, 2},
      {"seconds in a row", false, 90,
       [] {
         std::vector<Tick> t = Second(90, 12, 93);
         for (Tick k : Second(93, 6, 90)) t.push_back({k.at + 1.02, k.interval});
         return t;
       }(),
       0},
      {"a clock set back by an hour", false, 90, hourBack, 0},
  };

  for (const Case& c : cases) {
    FormFixture f;
    TForm1& form = f.Create();
    const double checkedAt = f.Clock.Now();
    if (!c.freshForm) {
      form.Timer1.Interval = c.interval;
      form.NextCheck = checkedAt + 1.0 / 86400.0;
      form.FramesThisSecond = 0;
    }
    int frames = 0;
    for (const Tick& t : c.ticks) {
      f.Clock.Set(checkedAt + t.at / 86400.0);
      // Every event draws a frame, checked or not: the scribble is painted over.
      form.cg.SetPixel(100, 100, 0x123456);
      const int intervalBefore = form.Timer1.Interval;
      form.Timer1Timer();
      ++frames;
      EXPECT_EQ(form.cg.Pixel(100, 100), Composed(form).Pixel(100, 100))
          << c.name << " at " << t.at;
      EXPECT_EQ(form.Timer1.Interval, t.interval) << c.name << " at " << t.at;
      if (form.Timer1.Interval != intervalBefore || form.FramesThisSecond == 0) {
        // A check: the count starts again and the next check is a second away.
        EXPECT_EQ(form.FramesThisSecond, 0) << c.name << " at " << t.at;
        EXPECT_NEAR(form.NextCheck, f.Clock.Now() + 1.0 / 86400.0, 1e-9) << c.name;
        frames = 0;
      } else {
        EXPECT_EQ(form.FramesThisSecond, frames) << c.name << " at " << t.at;
      }
    }
    EXPECT_EQ(form.FramesThisSecond, c.framesAfter) << c.name;
  }
}

// --- One frame ---------------------------------------------------------------------------------

TEST(FrameLoop, BeforeARunTheFrameShowsOnlyTheComposedBackground) {
  for (int before : {scene::StartScreen, scene::Title}) {
    FormFixture f;
    TForm1& form = f.Create();
    form.Scene = before;
    // Everything a frame of a run would draw is there to be drawn.
    form.AddLog(logkind::GoodNews, S("ログの行"));
    form.AskQuestion(S("はい"), S("いいえ"), "", "", "");
    form.MouseY = 60;
    form.EnemyPresent = 1;
    form.EnemyHp = 30;
    form.Narrate(0, S("語り"));
    f.Frames(3);
    EXPECT_EQ(FirstDifference(form.cg, Composed(form)), "") << "scene " << before;
    EXPECT_EQ(FirstDifference(form.cg, FromFile(f.Dir() / "cg" / "00.bmp")), "")
        << "scene " << before;
    EXPECT_EQ(form.NarrationStep[0], 1) << "no narration pass outside a run";
  }
}

TEST(FrameLoop, WhereTheComposedBackgroundIsSmallTheFrameIsBlack) {
  FormFixture f;
  TForm1& form = f.Create();
  Composed(form).SetSize(40, 30);
  Composed(form).Canvas().Brush.SetColor(0x00FF00);
  Composed(form).Canvas().Rectangle(-1, -1, 41, 31);
  form.PaintFrame();
  using Points = std::initializer_list<std::pair<int, int>>;
  for (auto [x, y] : Points{{0, 0}, {39, 29}}) EXPECT_EQ(form.cg.Pixel(x, y), 0x00FF00u);
  for (auto [x, y] : Points{{40, 0}, {0, 30}, {511, 383}, {200, 200}}) {
    EXPECT_EQ(form.cg.Pixel(x, y), clBlack) << x << ", " << y;
  }
}

// --- Backgrounds -------------------------------------------------------------------------------

TEST(FrameLoop, LoadBackgroundEnlargesTheTopLeft64By48EightTimes) {
  struct Case {
    const char* name;
    const char* file;
    int width, height;  // 0: one of the game's own pictures
  };
  for (Case c : {Case{"the road", "01.bmp", 0, 0}, Case{"the title", "title.bmp", 0, 0},
                 Case{"a larger picture", "big.bmp", 80, 60}}) {
    FormFixture f;
    TForm1& form = f.Create();
    if (c.width > 0) {
      Bitmap big(c.width, c.height);
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
          big.SetPixel(
              x, y,
              MakeColour(static_cast<std::uint8_t>(3 * x), static_cast<std::uint8_t>(4 * y), 0x55));
      big.SaveToFile((f.Dir() / "cg" / c.file).string());
    }
    const Bitmap picture = FromFile(f.Dir() / "cg" / c.file);
    ASSERT_GE(picture.Width(), 64);
    ASSERT_GE(picture.Height(), 48);
    // Narration painted into the composed background goes with the old background.
    form.Narrate(0, S("消える語り"));
    form.Scene = scene::RunStart;
    f.Frames(5);
    form.LoadBackground(c.file);
    for (int entry : {bank::BackgroundPage, bank::ComposedBackground}) {
      const Bitmap& b = form.Bitmaps[entry];
      ASSERT_EQ(b.Width(), kPictureWidth) << c.name;
      ASSERT_EQ(b.Height(), kPictureHeight) << c.name;
      Bitmap expected(kPictureWidth, kPictureHeight);
      for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
          expected.SetPixel(x, y, picture.Pixel(x / 8, y / 8));
      EXPECT_EQ(FirstDifference(b, expected), "") << c.name << ", entry " << entry;
    }
  }
}

TEST(FrameLoop, LoadBackgroundOfAMissingOrBrokenFileChangesNothing) {
  struct Case {
    const char* name;
    const char* file;
    const char* content;  // nullptr: no such file
  };
  for (Case c : {Case{"missing", "nothere.bmp", nullptr},
                 Case{"a text file", "note.bmp", "not a picture\r\n"},
                 Case{"cut off", "cut.bmp", "BM\x36\x24"}}) {
    FormFixture f;
    TForm1& form = f.Create();
    form.LoadBackground("0a.bmp");
    form.Scene = scene::RunStart;
    form.Narrate(0, S("残る語り"));
    f.Frames(4);
    if (c.content) f.WriteFile(std::string("cg/") + c.file, c.content);
    const Bitmap page = Copy(Page(form)), composed = Copy(Composed(form));
    const Bitmap held = Copy(form.haikei);
    form.LoadBackground(c.file);
    EXPECT_EQ(FirstDifference(Page(form), page), "") << c.name;
    EXPECT_EQ(FirstDifference(Composed(form), composed), "") << c.name;
    EXPECT_EQ(FirstDifference(form.haikei, held), "") << c.name;
    // The status panel is drawn from the picture held, still the old one.
    form.DrawStatus();
    const Bitmap road = FromFile(f.Dir() / "cg" / "0a.bmp");
    EXPECT_EQ(Page(form).Pixel(4, 380), road.Pixel(0, 47)) << c.name;
  }
}

// --- Sounds ------------------------------------------------------------------------------------

TEST(FrameLoop, PlayWaveQueuesEachSoundOnceOnChannelZeroInOrder) {
  FormFixture f;
  f.WriteFile("dat/broken.wav", "this is no wave");
  TForm1& form = f.Create();
  ASSERT_TRUE(f.Mixer.Plays.empty()) << "start-up opens the click sound but plays nothing";

  const std::string dat = f.Dir().string() + "/dat/";
  EXPECT_NO_THROW({
    form.PlayWave("start.wav");
    form.PlayWave("nothere.wav");
    form.PlayWave("3.wav");
    form.PlayWave("broken.wav");
    form.PlayWave("3.wav");
    form.PlayWave("KAIFUKU.wav");
  });
  EXPECT_THAT(f.Mixer.Plays, ElementsAre(RecordingMixer::Played{0, dat + "start.wav", 0, 0},
                                         RecordingMixer::Played{0, dat + "3.wav", 0, 0},
                                         RecordingMixer::Played{0, dat + "3.wav", 0, 0},
                                         RecordingMixer::Played{0, dat + "KAIFUKU.wav", 0, 0}));
  // The hook hears every sound asked for, whether it could be played or not.
  EXPECT_THAT(f.Sounds, ElementsAre("start.wav", "nothere.wav", "3.wav", "broken.wav", "3.wav",
                                    "KAIFUKU.wav"));
}

TEST(FrameLoop, SoundsOfAStepAreRecordedInTheOrderTheyAreAsked) {
  // The game's own calls, through the fixture's recording hook: a new question plays "3.wav",
  // also when the same answers are posed again.
  FormFixture f(DataFiles{.Sounds = false});
  TForm1& form = f.Create();
  EXPECT_NO_THROW({
    form.PlayWave("start.wav");
    form.AskQuestion(S("はい"), "", "", "", "");
    form.AskQuestion(S("はい"), "", "", "", "");
    form.PlayWave("1.wav");
  });
  EXPECT_THAT(f.Sounds, ElementsAre("start.wav", "3.wav", "3.wav", "1.wav"));
}

}  // namespace
}  // namespace qb::test
