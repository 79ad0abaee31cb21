// The save folder's lock: the copy that holds it says who it is, so that a second copy can
// find its window.
#include "storage/SaveFolderLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "support/TempDir.h"

namespace qb {
namespace {

TEST(SaveFolderLock, TheHolderWritesItsNumberForASecondCopy) {
  test::TempDir dir;
  const std::string folder = dir.Path().string();
  // What a copy that crashed left in the file is replaced.
  std::ofstream(dir.Path() / "qb.lock") << "not a process\n";
  SaveFolderLock first(folder);
  ASSERT_FALSE(first.HeldElsewhere());
  // A lock is taken per open file, so a second one in this process is a second copy.
  SaveFolderLock second(folder);
  ASSERT_TRUE(second.HeldElsewhere());
  EXPECT_EQ(second.Holder(), ::getpid());
  EXPECT_NE(second.Refusal().find(folder), std::string::npos);
  EXPECT_NE(second.BroughtForward().find(folder), std::string::npos);
}

TEST(SaveFolderLock, ALockFileWithoutAHoldersNumberNamesNobody) {
  test::TempDir dir;
  const std::string folder = dir.Path().string();
  for (const char* text : {"", "garbage\n", "99999999999999999999\n"}) {
    SCOPED_TRACE(text);
    std::ofstream(dir.Path() / "qb.lock") << text;
    // Held by an open file that wrote nothing, as an older copy held it.
    const int fd = ::open((dir.Path() / "qb.lock").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    SaveFolderLock second(folder);
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_EQ(second.Holder(), 0);
    ::close(fd);
  }
}

}  // namespace
}  // namespace qb
