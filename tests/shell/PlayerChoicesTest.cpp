// The sound keys around the game: what each does to the settings, the mixer's level, the
// note drawn over a copy of the picture (never the picture itself), and the window's size
// written once it rests.
#include "shell/PlayerChoices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Colour.h"
#include "platform/InputEvent.h"
#include "shell/PictureSize.h"
#include "support/TempDir.h"
#include "testkit/Slurp.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

// Each case goes through AfterSoundKey, which returns the new settings, and SoundNote, which words
// them. Volume moves in steps of 10 and stays within 0 and 100.
TEST(PlayerChoices, SoundKeysStepTheVolumeAndMute) {
  struct Case {
    const char* name;
    PlayerSettings before;
    SoundKey key;
    bool muted;
    int volume;
    std::string note;
  };
  // Empty braces are the default settings, sound on at 100. Muting leaves Volume alone, so
  // unmuting finds the old 60 again; a volume key pressed while muted only brings the sound back
  // and takes no step, so 30 stays 30.
  const Case cases[] = {
      {"mute", {}, SoundKey::Mute, true, 100, "sound off"},
      {"unmute", {WindowChoice{}, true, 60}, SoundKey::Mute, false, 60, "volume 60 %"},
      {"softer", {}, SoundKey::Softer, false, 90, "volume 90 %"},
      {"softer at 0 stays", {WindowChoice{}, false, 0}, SoundKey::Softer, false, 0, "volume 0 %"},
      {"louder at full stays", {}, SoundKey::Louder, false, 100, "volume 100 %"},
      {"louder unmutes, as it was",
       {WindowChoice{}, true, 30},
       SoundKey::Louder,
       false,
       30,
       "volume 30 %"},
      {"softer unmutes, as it was",
       {WindowChoice{}, true, 30},
       SoundKey::Softer,
       false,
       30,
       "volume 30 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayerSettings after = AfterSoundKey(c.before, c.key);
    EXPECT_EQ(after.Muted, c.muted);
    EXPECT_EQ(after.Volume, c.volume);
    EXPECT_EQ(SoundNote(after), c.note);
  }
  // The keys, the keypad's too; the game's own keys are not among them.
  EXPECT_EQ(SoundKeyOf(VK_M), SoundKey::Mute);
  EXPECT_EQ(SoundKeyOf(VK_OEM_PLUS), SoundKey::Louder);
  EXPECT_EQ(SoundKeyOf(VK_ADD), SoundKey::Louder);
  EXPECT_EQ(SoundKeyOf(VK_OEM_MINUS), SoundKey::Softer);
  EXPECT_EQ(SoundKeyOf(VK_SUBTRACT), SoundKey::Softer);
  // TakeKey must leave these to the game, so they map to no sound key at all.
  for (int key : {VK_F1, VK_RETURN, VK_SPACE, VK_I, VK_1, VK_UP})
    EXPECT_EQ(SoundKeyOf(key), std::nullopt);
}

// A mixer that remembers the level it was given.
class LevelMixer : public SilentWaveMixer {
 public:
  // Keeps every level in order, so a test sees how often the level was set as well as its last
  // value.
  void SetOutputLevel(int percent) override { levels.push_back(percent); }
  std::vector<int> levels;
};

struct ChoicesFixture {
  ChoicesFixture()
      : folders{GameFolders::Layout::Portable, dir.Path().string(), dir.Path().string(),
                dir.Path().string()},
        settings(folders, FolderEnvironment{}),
        choices(settings, mixer) {}
  std::string File() const { return Slurp(dir.Path() / "settings.ini"); }

  // The order of these members matters: each is built from those above it, the folders from the
  // directory's path, the choices from the settings and the mixer. Destruction runs the other way,
  // so the directory outlives its users.
  TempDir dir;
  GameFolders folders;
  SettingsFile settings;
  LevelMixer mixer;
  PlayerChoices choices;
};

TEST(PlayerChoices, AKeySetsTheLevelWritesTheChoiceAndShowsANoteOverACopy) {
  ChoicesFixture f;
  EXPECT_EQ(f.mixer.levels, std::vector<int>{100}) << "the level of the settings at the start";
  EXPECT_FALSE(f.choices.TakeKey(VK_F1, 0)) << "the game's key is the game's";
  EXPECT_TRUE(f.choices.TakeKey(VK_OEM_MINUS, 1000));
  EXPECT_TRUE(f.choices.TakeKey(VK_M, 1100));
  // The default 100 from the start, one step down to 90, then 0 for mute. The 0 goes to the mixer
  // only: the file keeps volume=90 beside muted=1, so the level survives the mute.
  EXPECT_EQ(f.mixer.levels, (std::vector<int>{100, 90, 0}));
  EXPECT_NE(f.File().find("muted=1\n"), std::string::npos) << f.File();
  EXPECT_NE(f.File().find("volume=90\n"), std::string::npos) << f.File();

  Bitmap picture(kPictureWidth, kPictureHeight);
  // The count is taken before Shown, so that any drawing on the picture would raise it.
  const std::uint64_t changes = picture.Changes();
  const Bitmap& shown = f.choices.Shown(picture, 1200);
  EXPECT_NE(&shown, &picture);
  EXPECT_EQ(picture.Changes(), changes) << "the game's picture is never drawn on";
  // White text in the top-right corner, and nothing drawn elsewhere.
  bool inked = false;
  for (int y = 0; y < 20; ++y)
    for (int x = kPictureWidth - 80; x < kPictureWidth; ++x) inked |= shown.Pixel(x, y) == clWhite;
  EXPECT_TRUE(inked);
  EXPECT_EQ(shown.Pixel(10, 200), clBlack);
  EXPECT_FALSE(f.choices.Stale(1200));
  // The second key's note replaced the first, so its time runs from 1100, not from 1000: at 1200,
  // 100 ms of kNoteMs are gone.
  EXPECT_EQ(f.choices.MsUntilDue(1200), static_cast<int>(1100 + PlayerChoices::kNoteMs - 1200));
  // The moment has passed: the picture itself again.
  EXPECT_TRUE(f.choices.Stale(1100 + PlayerChoices::kNoteMs));
  // With no note left there is no copy either; the caller gets the very picture it passed in.
  EXPECT_EQ(&f.choices.Shown(picture, 1100 + PlayerChoices::kNoteMs), &picture);
  // Nothing is waiting any more, neither a note nor a size, so the loop has no time to wake for.
  EXPECT_EQ(f.choices.MsUntilDue(1100 + PlayerChoices::kNoteMs), std::nullopt);
}

// A drag brings many sizes, and each change starts the wait again, so only the size it ends on
// reaches the file.
TEST(PlayerChoices, TheWindowsSizeIsWrittenOnceItRestsAndFullscreenAtOnce) {
  ChoicesFixture f;
  f.choices.WindowChanged(WindowChoice{false, 900, 700}, 0);
  f.choices.WindowChanged(WindowChoice{false, 1000, 760}, 100);
  // One millisecond short of the wait counted from the second change, at 100; the first, at 0, no
  // longer matters.
  f.choices.Flush(100 + PlayerChoices::kSizeSettleMs - 1);
  EXPECT_EQ(f.File(), "") << "not while the player is still dragging";
  EXPECT_EQ(f.choices.MsUntilDue(100), static_cast<int>(PlayerChoices::kSizeSettleMs));
  f.choices.Flush(100 + PlayerChoices::kSizeSettleMs);
  EXPECT_NE(f.File().find("window_width=1000\nwindow_height=760\n"), std::string::npos) << f.File();
  EXPECT_NE(f.File().find("fullscreen=0\n"), std::string::npos) << f.File();

  // The size is the one already written, so the mode alone has changed, and it reaches the file
  // without a Flush.
  f.choices.WindowChanged(WindowChoice{true, 1000, 760}, 2000);
  EXPECT_NE(f.File().find("fullscreen=1\n"), std::string::npos) << "at once: " << f.File();
  // A size still resting when the game ends is written then.
  f.choices.WindowChanged(WindowChoice{true, 640, 480}, 3000);
  // Only 1 ms after the change; the true makes Flush write without waiting for the size to rest.
  f.choices.Flush(3001, true);
  EXPECT_NE(f.File().find("window_width=640\n"), std::string::npos) << f.File();
}

}  // namespace
}  // namespace qb::test
