// The player's choices kept in settings.ini: read back as written, lines that mean nothing
// left out and said once, a folder that cannot be written said once and never a stop.
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/TempDir.h"
#include "testkit/Slurp.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;
using Layout = GameFolders::Layout;

TEST(Settings, ReadBackAsWritten) {
  const PlayerSettings cases[] = {
      {},
      {WindowChoice{true, 1536, 1152}, true, 40},
      {WindowChoice{false, 700, 500}, false, 0},
  };
  for (const PlayerSettings& s : cases) {
    std::string problem;
    EXPECT_EQ(ParseSettings(FormatSettings(s), &problem), s) << FormatSettings(s);
    EXPECT_EQ(problem, "");
  }
}

TEST(Settings, LinesThatMeanNothingAreLeftOutAndTheFirstIsNamed) {
  struct Case {
    const char* name;
    std::string text;
    PlayerSettings expected;
    std::string problem;  // "" for none; else what the message starts with
  };
  const Case cases[] = {
      {"empty", "", {}, ""},
      {"comments, blanks and CR LF",
       "# mine\r\n\r\n  volume = 30 \r\nmuted=yes\r\n",
       {WindowChoice{}, true, 30},
       ""},
      {"unknown key",
       "volume=70\ncolour=red\nfullscreen=1\n",
       {WindowChoice{true, 0, 0}, false, 70},
       "line 2 "},
      {"no equals sign", "volume\n", {}, "line 1 "},
      {"a volume between the steps", "volume=55\n", {}, "line 1 "},
      {"a volume out of range", "volume=110\nvolume=-10\n", {}, "line 1 "},
      {"not a number", "window_width=wide\nwindow_height=600\n", {}, "line 1 "},
      {"a size needs both sides", "window_width=800\n", {}, ""},
      {"a size beyond any screen", "window_width=99999999999\nwindow_height=600\n", {}, "line 1 "},
      {"a bad flag", "fullscreen=maybe\n", {}, "line 1 "},
      {"bytes of no text", std::string("volume=\0\xff\n", 10), {}, "line 1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    EXPECT_EQ(ParseSettings(c.text, &problem), c.expected);
    if (c.problem.empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_TRUE(problem.starts_with(c.problem)) << problem;
    }
  }
}

// The file in its folder: missing is the defaults, written through a new file renamed over
// the old, and made (folder too) at the first change; the same choices are not written again.
TEST(Settings, TheFileIsMadeAtTheFirstChangeAndOnlyWhenSomethingChanged) {
  TempDir tmp;
  fs::create_directories(tmp.Path() / "home");
  const FolderEnvironment e{"/unused", std::nullopt, (tmp.Path() / "home").string(), std::nullopt};
  const GameFolders folders{Layout::Installed, "/unused",
                            (tmp.Path() / "home" / ".local" / "share" / "qb").string(),
                            (tmp.Path() / "home" / ".config" / "qb").string()};
  const fs::path file = tmp.Path() / "home" / ".config" / "qb" / "settings.ini";
  {
    SettingsFile settings(folders, e);
    EXPECT_EQ(settings.Current(), PlayerSettings{});
    EXPECT_FALSE(fs::exists(file));
    PlayerSettings s = settings.Current();
    s.Volume = 60;
    settings.Change(s);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(Slurp(file).find("volume=60\n"), std::string::npos) << Slurp(file);
    // The same again writes nothing: the file's inode stays.
    struct stat before {};
    ::stat(file.c_str(), &before);
    settings.Change(s);
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1)
        << "no new file left beside it";
  }
  SettingsFile again(folders, e);
  EXPECT_EQ(again.Current().Volume, 60);
}

// A settings folder that cannot be made (a file stands where it goes, which stops root too):
// said once, however many choices change, and the choices hold for the session.
TEST(Settings, AFolderThatCannotBeWrittenIsSaidOnceAndTheChoicesStay) {
  TempDir tmp;
  std::ofstream(tmp.Path() / "config") << "a file, not a folder";
  const FolderEnvironment e{"/unused", std::nullopt, tmp.Path().string(),
                            (tmp.Path() / "config").string()};
  const GameFolders folders{Layout::Installed, "/unused", (tmp.Path() / "data").string(),
                            (tmp.Path() / "config" / "qb").string()};
  SettingsFile settings(folders, e);
  testing::internal::CaptureStderr();
  PlayerSettings s = settings.Current();
  s.Muted = true;
  settings.Change(s);
  s.Volume = 30;
  settings.Change(s);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot make the folder for the settings"), std::string::npos) << said;
  EXPECT_NE(said.find((tmp.Path() / "config").string()), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
  EXPECT_EQ(settings.Current(), s);
  EXPECT_EQ(Slurp(tmp.Path() / "config"), "a file, not a folder");
}

TEST(Settings, AFileThatCannotBeReadIsSaidOnceAndTheDefaultsHold) {
  TempDir tmp;
  const fs::path folder = tmp.Path();
  const GameFolders folders{Layout::Portable, folder.string(), folder.string(), folder.string()};
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string said;  // part of what standard error says
  };
  const fs::path file = folder / "settings.ini";
  const Case cases[] = {
      {"a folder at its name", [&] { fs::create_directory(file); }, "a folder, not a regular file"},
      {"a FIFO at its name", [&] { ::mkfifo(file.c_str(), 0600); }, "a FIFO, not a regular file"},
      {"a line of nonsense", [&] { std::ofstream(file) << "volume=40\nnonsense\n"; }, "line 2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file);
    c.make();
    testing::internal::CaptureStderr();
    SettingsFile settings(folders, FolderEnvironment{});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  EXPECT_EQ(SettingsFile(folders, FolderEnvironment{}).Current().Volume, 40)
      << "the lines that could be read are kept";
}

}  // namespace
}  // namespace qb::test
