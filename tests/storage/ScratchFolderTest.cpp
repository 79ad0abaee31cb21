// The scratch folder a recording is played in, apart from the player's files, and the count a
// recording's header names for it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/Errors.h"
#include "replay/SessionFormat.h"
#include "storage/ScratchFolder.h"
#include "support/FormFixture.h"
#include "testkit/Slurp.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

TEST(ScratchFolder, CopiesTheShippedFilesWithTheCountAndLeavesNothing) {
  FormFixture data;
  data.WriteFile("dat/my.dat", "77\r\n");  // the player's: never copied
  TempDir outside;
  std::ofstream(outside.Path() / "keep") << "outside";
  fs::create_symlink(outside.Path(), data.Dir() / "dat" / "a-link");
  ASSERT_EQ(::mkfifo((data.Dir() / "dat" / "a-fifo").c_str(), 0644), 0);

  std::string path;
  {
    ScratchFolder scratch(data.Dir().string(), 5);
    path = scratch.Path();
    EXPECT_NE(path.find("/qb-scratch-"), std::string::npos) << path;
    EXPECT_EQ(Slurp(fs::path(path) / "dat" / "my.dat"), "5\r\n");
    EXPECT_EQ(Slurp(fs::path(path) / "dat" / "name.dat"), Slurp(data.Dir() / "dat" / "name.dat"));
    EXPECT_EQ(Slurp(fs::path(path) / "cg" / "00.bmp"), Slurp(data.Dir() / "cg" / "00.bmp"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(path) / "dat" / "a-link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(path) / "dat" / "a-fifo")));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_all);
    // What a replay leaves there, a link out among it: removed as a link, never followed.
    fs::create_symlink(outside.Path(), fs::path(path) / "out");
    fs::create_directory(fs::path(path) / "replays");
    std::ofstream(fs::path(path) / "replays" / "x.script") << "close\n";
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(Slurp(outside.Path() / "keep"), "outside");
}

TEST(ScratchFolder, OneThatCannotBeMadeIsNamed) {
  TempDir empty;  // no cg/ to copy
  try {
    ScratchFolder scratch(empty.Path().string(), 0);
    ADD_FAILURE() << "made in " << scratch.Path();
  } catch (const FileError& e) {
    ASSERT_TRUE(e.Problem());
    EXPECT_EQ(e.Problem()->Fault, FileFault::MakeScratchFolder);
    EXPECT_NE(e.Problem()->Path.find(empty.Path().string() + "/cg"), std::string::npos) << e.what();
  }
}

TEST(RecordedPlayCount, ReadsTheCountTheHeaderNames) {
  struct Case {
    const char* Script;
    std::optional<int> Count;
  };
  const Case cases[] = {
      {"# qb 1.0.0: the session of 2026-12-18 10:11:12\n"
       "# the count of runs at the start (dat/my.dat): 12\nclick 1 2\n",
       12},
      {"# qb 1.0.0\r\n# the count of runs at the start (dat/my.dat): -3\r\nclose\r\n", -3},
      {"click 1 2\nclose\n", std::nullopt},
      {"# the count of runs at the start (dat/my.dat): 12x\n", std::nullopt},
      {"# the count of runs at the start (dat/my.dat): 99999999999\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Script);
    EXPECT_EQ(replay::RecordedPlayCount(c.Script), c.Count);
  }
}

}  // namespace
}  // namespace qb::test
