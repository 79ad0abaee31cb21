// What sits around the game and stays from one start to the next: a build tree's saves kept
// out of the tree, the window's size and fullscreen remembered, the sound's keys (heard, and
// never recorded), a window resized with clicks still landing, a home that cannot be written,
// and a machine without a Japanese font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "e2e/Harness.h"
#include "platform/Folders.h"
#include "testkit/AnswerRows.h"

namespace qb::e2e {
namespace {

// Every second pixel of a shot of the picture at twice its size: the picture at its own.
Shot Halved(const Shot& s) {
  Shot half;
  half.Width = s.Width / 2;
  half.Height = s.Height / 2;
  half.Pixels.resize(static_cast<std::size_t>(half.Width) * half.Height * 3);
  for (int y = 0; y < half.Height; ++y) {
    for (int x = 0; x < half.Width; ++x) {
      const Rgb c = s.At(2 * x, 2 * y);
      std::uint8_t* p = half.Pixels.data() + (static_cast<std::size_t>(y) * half.Width + x) * 3;
      p[0] = c.R;
      p[1] = c.G;
      p[2] = c.B;
    }
  }
  return half;
}

// The program folder made a build tree: the build's mark beside the game.
void MarkAsBuildTree(const Game& game) {
  WriteFile(game.Dir() / kBuildTreeMark, "a build\n");
  fs::remove(game.Dir() / "settings.ini");  // a build tree's settings are the player's own
}

class KeptChoices : public WindowTest {
 protected:
  fs::path DataHome() const { return game_.Dir() / "xdg-data"; }
  fs::path ConfigHome() const { return game_.Dir() / "xdg-config"; }
  std::vector<std::string> Homes() const {
    return {"XDG_DATA_HOME=" + DataHome().string(), "XDG_CONFIG_HOME=" + ConfigHome().string()};
  }
};

// The game played from a build tree keeps the count, the records and the recordings in the
// data home, its settings in the config home, and writes nothing of the player's in the tree,
// so a clean or a rebuild can cost no save; the next start opens the window as it was left.
TEST_F(KeptChoices, ABuildTreeSavesInThePlayersFoldersAndTheWindowComesBackAsItWasLeft) {
  MarkAsBuildTree(game_);
  fs::create_directories(ConfigHome() / "qb");
  WriteFile(ConfigHome() / "qb" / "settings.ini", kOneToOneSettings);
  const std::string shippedCount = Slurp(game_.Dir() / "dat" / "my.dat");
  ASSERT_TRUE(Open({}, Homes()));
  ASSERT_TRUE(window_.ToFirstQuestion());
  x_.Focus(window_.W);
  x_.Key(window_.W, "F11");
  const fs::path settings = ConfigHome() / "qb" / "settings.ini";
  for (int i = 0; i < 50 && Slurp(settings).find("fullscreen=1\n") == std::string::npos; ++i) {
    std::this_thread::sleep_for(Ms(100));
  }
  EXPECT_NE(Slurp(settings).find("fullscreen=1\n"), std::string::npos) << Slurp(settings);
  EXPECT_NE(Slurp(settings).find("window_width=512\nwindow_height=384\n"), std::string::npos)
      << "the size in a window is kept, not the screen's: " << Slurp(settings);
  ASSERT_NO_FATAL_FAILURE(window_.CloseAndExpectCleanExit());

  EXPECT_EQ(Slurp(DataHome() / "qb" / "dat" / "my.dat"), "1\r\n");
  EXPECT_TRUE(fs::exists(DataHome() / "qb" / "きろく1.txt"));
  EXPECT_EQ(FilesEndingIn(DataHome() / "qb" / "replays", ".script").size(), 1u);
  EXPECT_EQ(Slurp(game_.Dir() / "dat" / "my.dat"), shippedCount) << "the tree's own, untouched";
  EXPECT_FALSE(fs::exists(game_.Dir() / "きろく1.txt"));
  EXPECT_FALSE(fs::exists(game_.Dir() / "replays"));
  EXPECT_FALSE(fs::exists(game_.Dir() / "settings.ini"));

  // Started again, the window is fullscreen at once, as it was left.
  Game again(Game::SameFolderAs{game_});
  again.Start({}, Homes());
  GameWindow second(x_, again);
  ASSERT_TRUE(second.Find());
  // Fullscreen from its first picture on: the window covers the screen a moment after it maps.
  const Rect screen = x_.Screen();
  std::optional<Rect> at = x_.Geometry(second.W);
  for (int i = 0; i < 30 && (!at || at->W != screen.W); ++i) {
    std::this_thread::sleep_for(Ms(100));
    at = x_.Geometry(second.W);
  }
  ASSERT_TRUE(at);
  EXPECT_EQ(at->W, screen.W);
  EXPECT_EQ(at->H, screen.H);
  ASSERT_NO_FATAL_FAILURE(second.CloseAndExpectCleanExit());
}

// A window made larger shows the picture at the largest whole scale that fits, centred, and a
// click lands on the picture pixel under it: on row 1 of the answers here, as the recording
// says in picture pixels.
TEST_F(KeptChoices, AResizedWindowShowsTheWholeScaleThatFitsAndClicksLandOnTheirRow) {
  if (OnWayland()) GTEST_SKIP() << "the compositor sizes its windows itself";
  ASSERT_TRUE(Open());
  ASSERT_TRUE(window_.ToFirstQuestion());
  const Shot oneToOne = window_.Last;
  Xdotool({"windowsize", Id(window_.W), "1300", "800"});
  // 1300 x 800 holds the picture twice (1024 x 768), 138 pixels in from the left, 16 down.
  std::optional<Rect> r;
  for (int i = 0; i < 50 && (!r || r->W != 1300); ++i) {
    std::this_thread::sleep_for(Ms(100));
    r = x_.Geometry(window_.W);
  }
  ASSERT_TRUE(r && r->W == 1300 && r->H == 800);
  const Rect picture{r->X + 138, r->Y + 16, 1024, 768};
  Shot shot;
  // Whole 2 x 2 blocks from that corner on, showing the answers: twice, and just there.
  ASSERT_TRUE(PollPicture(x_, picture, Ms(3000), shot, [&](const Shot& s) {
    const Shot half = Halved(s);
    return Enlarged(half, 2) == s && AnswersOnShow(half);
  })) << "the picture is not shown twice, centred";
  EXPECT_TRUE(Halved(shot).Width == oneToOne.Width);
  Keep(x_.Grab(*r), "resized-window-2x");
  x_.Click(window_.W, 138 + 2 * test::kBarMiddle, 16 + 2 * test::RowMiddle(1));
  ASSERT_TRUE(PollPicture(x_, picture, Ms(3000), shot, [](const Shot& s) {
    return !AnswersOnShow(Halved(s));
  })) << "the click did not answer";
  ASSERT_NO_FATAL_FAILURE(window_.CloseAndExpectCleanExit());
  const std::vector<fs::path> scripts = FilesEndingIn(game_.Dir() / "replays", ".script");
  ASSERT_EQ(scripts.size(), 1u);
  const std::string rowOne = "\nclick " + std::to_string(test::kBarMiddle) + " " +
                             std::to_string(test::RowMiddle(1)) + "\n";
  EXPECT_NE(Slurp(scripts[0]).find(rowOne), std::string::npos) << Slurp(scripts[0]);
  EXPECT_NE(Slurp(game_.Dir() / "settings.ini").find("window_width=1300\nwindow_height=800\n"),
            std::string::npos)
      << Slurp(game_.Dir() / "settings.ini");
}

// The loudest sample of the `frames` frames from the first sound at or after `from`.
std::optional<int> PeakOfSoundFrom(const Game& game, long from, long frames) {
  const DiskAudio audio = DiskAudio::Read(game.AudioFile());
  const std::optional<Burst> b = FindBurst(audio, from, 3.0, 0.05);
  if (!b) return std::nullopt;
  int peak = 0;
  for (long f = b->First; f < std::min<long>(b->First + frames, audio.Left.size()); ++f) {
    peak = std::max(peak, std::abs(static_cast<int>(audio.Left[static_cast<std::size_t>(f)])));
  }
  return peak;
}

// M and the volume keys: the answer's click is heard at half its loudness after five presses
// of -, not at all when muted; the keys reach neither the game nor its recording, which plays
// back to the same files; and the level stays for the next start.
TEST_F(KeptChoices, TheSoundKeysSetWhatIsHeardAndNeitherTheGameNorItsRecordingKnowsThem) {
  WriteFile(game_.Dir() / "dat" / "my.dat", "4\r\n");
  Game before;
  WriteFile(before.Dir() / "dat" / "my.dat", "4\r\n");
  ASSERT_TRUE(Open());
  ASSERT_TRUE(window_.ToFirstQuestion());
  const Window w = window_.W;
  const Rect r = window_.R;
  x_.Focus(w);
  const long clickFrames =
      static_cast<long>(ReadWave(game_.Dir() / "dat" / "1.wav").Seconds() * DiskAudio::kRate);
  Shot shot = window_.Last;
  // Answers row 1 (its click sound starts the burst), then goes on to the next answers.
  auto answer = [&]() -> std::optional<int> {
    std::this_thread::sleep_for(Ms(600));  // the sounds before it have ended
    const long from = DiskAudio::FramesNow(game_.AudioFile());
    x_.Key(w, "1");
    std::this_thread::sleep_for(Ms(900));
    const std::optional<int> peak = PeakOfSoundFrom(game_, from, clickFrames);
    for (int clicks = 0; clicks < 12; ++clicks) {
      shot = x_.Grab(r);
      if (AnswersOnShow(shot)) break;
      x_.Key(w, "Return");
      std::this_thread::sleep_for(Ms(300));
    }
    return peak;
  };
  const std::optional<int> full = answer();
  ASSERT_TRUE(full) << "no click heard at full volume";
  x_.Key(w, "minus minus minus KP_Subtract minus");
  std::this_thread::sleep_for(Ms(200));
  Keep(x_.Grab(r), "volume-note");
  const std::optional<int> half = answer();
  ASSERT_TRUE(half) << "no click heard at half volume";
  EXPECT_NEAR(*half, *full / 2, 2) << "full " << *full;
  x_.Key(w, "m");
  const std::optional<int> muted = answer();
  EXPECT_FALSE(muted) << "heard while muted, at " << muted.value_or(0);
  x_.Key(w, "plus m KP_Add");  // + unmutes at the volume it was, then off and on again
  std::this_thread::sleep_for(Ms(300));
  ASSERT_NO_FATAL_FAILURE(window_.CloseAndExpectCleanExit());

  EXPECT_NE(Slurp(game_.Dir() / "settings.ini").find("muted=0\nvolume=50\n"), std::string::npos)
      << Slurp(game_.Dir() / "settings.ini");
  const std::vector<fs::path> scripts = FilesEndingIn(game_.Dir() / "replays", ".script");
  ASSERT_EQ(scripts.size(), 1u);
  const std::string script = Slurp(scripts[0]);
  EXPECT_EQ(script.find("\nkey "), std::string::npos) << "a sound key was recorded:\n" << script;
  fs::path draws = scripts[0];
  draws.replace_extension(".draws");
  EXPECT_EQ(
      RunTool({(fs::path(QB_BINARY_DIR) / "qb-replay").string(), "--dir", before.Dir().string(),
               "--draws", draws.string(), "--script", scripts[0].string()},
              Ms(60000)),
      0);
  EXPECT_EQ(SavedFiles(before.Dir()), SavedFiles(game_.Dir()));
}

// A home that is not there: the one cause said first, and once; the box says that nothing of
// the session can be saved; nothing is made where the home should be; the close says why its
// save failed without blaming a file that never was, and the status says it failed.
TEST_F(KeptChoices, AHomeThatIsNotThereIsSaidOnceAndTheCloseEndsWithStatusOne) {
  MarkAsBuildTree(game_);
  const fs::path home = game_.Dir() / "nonexistent" / "x";
  // The settings where they can be read (the window at the harness's size); the saves in the
  // home that is not there.
  fs::create_directories(ConfigHome() / "qb");
  WriteFile(ConfigHome() / "qb" / "settings.ini", kOneToOneSettings);
  ASSERT_TRUE(Open({"XDG_DATA_HOME"},
                   {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + ConfigHome().string()}));
  Shot shot;
  ASSERT_TRUE(PollPicture(x_, window_.R, Ms(5000), shot, [](const Shot& s) {
    return FindBox(s).has_value();
  })) << game_.Errors();
  Keep(shot, "nothing-saved-box");
  const std::string said = game_.Errors();
  const std::string cause = "qb: cannot make the folder for the save file: the home folder " +
                            home.string() + " is not there: " + home.string() + "/.local/share/qb";
  EXPECT_NE(said.find(cause), std::string::npos) << said;
  EXPECT_NE(said.find("Nothing of this session can be saved"), std::string::npos) << said;
  EXPECT_EQ(said.find("cannot lock"), std::string::npos) << said;
  EXPECT_EQ(said.find("qb: cannot"), said.find(cause)) << "the real cause comes first: " << said;
  x_.Focus(window_.W);
  x_.Key(window_.W, "Return");
  ASSERT_TRUE(window_.ToTitle());
  x_.Close(window_.W);
  // The close's save fails, in a box of its own: dismissed, the game ends, with status 1.
  ASSERT_TRUE(PollPicture(x_, window_.R, Ms(5000), shot, [](const Shot& s) {
    return FindBox(s).has_value();
  })) << game_.Errors();
  x_.Key(window_.W, "Return");
  EXPECT_EQ(game_.WaitExit(Ms(5000)), 1);
  const std::string all = game_.Errors();
  EXPECT_EQ(all.find("No such file or directory"), std::string::npos) << all;
  EXPECT_NE(all.find("is not there", said.size()), std::string::npos) << all;
  EXPECT_FALSE(fs::exists(game_.Dir() / "nonexistent"));
}

// No font that draws Japanese: a box in English before any picture of the game, the same on
// standard error with the package to install, and status 1; `dirs` are the only font folders
// fontconfig is given.
void ExpectNoFontBox(Game& game, Display& x, GameWindow& window,
                     const std::vector<const char*>& dirs, const std::string& name) {
  const fs::path cache = game.Dir() / "font-cache";
  std::string folders;
  for (const char* dir : dirs)
    if (fs::is_directory(dir)) folders += std::string("<dir>") + dir + "</dir>";
  WriteFile(game.Dir() / "fonts.conf", "<?xml version=\"1.0\"?><fontconfig>" + folders +
                                           "<cachedir>" + cache.string() +
                                           "</cachedir></fontconfig>\n");
  game.Start({}, {"FONTCONFIG_FILE=" + (game.Dir() / "fonts.conf").string()}, {});
  ASSERT_TRUE(window.Find());
  Shot shot;
  std::optional<Rect> box;
  ASSERT_TRUE(PollPicture(x, window.R, Ms(5000), shot, [&](const Shot& s) {
    return (box = FindBox(s)).has_value();
  })) << game.Errors();
  Keep(shot, name);
  // The words: dark pixels on the box's face, right of its sign and above its button.
  int dark = 0;
  for (int y = box->Y + box->H / 5; y < box->Y + box->H * 3 / 5; ++y)
    for (int px = box->X + box->W / 8; px < box->X + box->W - 8; ++px)
      if (const Rgb c = shot.At(px, y); c.R < 96 && c.G < 96 && c.B < 96) ++dark;
  EXPECT_GT(dark, 500) << "the box has no words";
  const std::string said = game.Errors();
  EXPECT_NE(said.find("Q.B. cannot show its Japanese text"), std::string::npos) << said;
  EXPECT_NE(said.find("sudo apt-get install fonts-ipafont-gothic"), std::string::npos) << said;
  x.Focus(window.W);
  x.Key(window.W, "Return");
  EXPECT_EQ(game.WaitExit(Ms(5000)), 1);
  EXPECT_FALSE(fs::exists(game.Dir() / "replays")) << "no session began";
}

TEST_F(KeptChoices, WithoutAJapaneseFontABoxSaysWhatToInstallAndTheStatusIsOne) {
  ExpectNoFontBox(game_, x_, window_, {"/usr/share/fonts/truetype/dejavu"}, "no-font-box");
}

// A machine with no font at all (an empty fontconfig, a portable copy carried to a bare
// system) still reads the box: its words come from the font built into the program.
TEST_F(KeptChoices, WithNoFontAtAllTheBoxStillHasItsWords) {
  ExpectNoFontBox(game_, x_, window_, {}, "no-font-at-all-box");
}

}  // namespace
}  // namespace qb::e2e
