// A save file kept aside is renamed to a name of its own, never over another file: with the
// system's no-replace rename, and the same by hand where there is none.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/OutputFile.h"
#include "support/TempDir.h"
#include "testkit/Slurp.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

void Put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(RenameWithoutReplacing, MovesOnlyOntoAFreeName) {
  using Rename = int (*)(const std::string&, const std::string&);
  struct Way {
    const char* name;
    Rename rename;
  };
  for (const Way& way : {Way{"the system's", RenameWithoutReplacing},
                         Way{"by hand", RenameWithoutReplacingByHand}}) {
    SCOPED_TRACE(way.name);
    test::TempDir dir;
    const fs::path from = dir.Path() / "my.dat", to = dir.Path() / "my.dat.unreadable";
    Put(from, "first");
    ASSERT_EQ(way.rename(from.string(), to.string()), 0);
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(test::Slurp(to), "first");

    // Taken: by a file, an empty folder, a dangling link. Nothing moves, nothing is lost.
    Put(from, "second");
    fs::create_directory(dir.Path() / "folder");
    fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "link");
    for (const char* taken : {"my.dat.unreadable", "folder", "link"}) {
      EXPECT_EQ(way.rename(from.string(), (dir.Path() / taken).string()), EEXIST) << taken;
      EXPECT_EQ(test::Slurp(from), "second") << taken;
    }
    EXPECT_EQ(test::Slurp(to), "first");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link"));
    // Nothing to move.
    EXPECT_EQ(way.rename((dir.Path() / "missing").string(), (dir.Path() / "free").string()),
              ENOENT);
    EXPECT_FALSE(fs::exists(dir.Path() / "free"));
  }
}

}  // namespace
}  // namespace qb
