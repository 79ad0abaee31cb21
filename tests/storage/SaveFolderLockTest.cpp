// The save folder's lock: the copy that holds it says who it is, so that a second copy can
// find its window; and a second copy trusts that number only when it is the truth.
#include "storage/SaveFolderLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "support/Apart.h"
#include "support/TempDir.h"
#include "testkit/Slurp.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

TEST(SaveFolderLock, TheHolderWritesItsNumberForASecondCopy) {
  test::TempDir dir;
  const std::string folder = dir.Path().string();
  // What a copy that crashed left in the file is replaced.
  std::ofstream(dir.Path() / "qb.lock") << "not a process\n";
  SaveFolderLock first(folder);
  ASSERT_FALSE(first.HeldElsewhere());
  EXPECT_FALSE(first.HolderNotWritten());
  EXPECT_EQ(test::Slurp(dir.Path() / "qb.lock"), std::to_string(::getpid()) + "\n");
  // A lock is taken per open file, so a second one in this process is a second copy.
  SaveFolderLock second(folder);
  ASSERT_TRUE(second.HeldElsewhere());
  EXPECT_NE(second.Refusal().find(folder), std::string::npos);
  EXPECT_NE(second.BroughtForward().find(folder), std::string::npos);
}

// A process that holds the lock of `folder` and runs a program called `name` (sleep, under
// that name), ended when this goes.
class Holder {
 public:
  Holder(const fs::path& folder, const std::string& name, bool writesItsNumber)
      : program_(folder / name) {
    fs::copy_file("/bin/sleep", program_, fs::copy_options::overwrite_existing);
    const std::string lock = (folder / "qb.lock").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      // Without O_CLOEXEC: the lock goes on with the program it runs.
      const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0644);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      if (writesItsNumber) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.data(), pid.size()) < 0) ::_exit(1);
      }
      ::execl(program_.c_str(), name.c_str(), "60", nullptr);
      ::_exit(127);
    }
    // Until the lock is taken and the program runs under its name.
    for (int i = 0; i < 500; ++i) {
      const int fd = ::open(lock.c_str(), O_RDONLY);
      const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
      if (fd >= 0) ::close(fd);
      std::error_code e;
      if (held && fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", e) == program_) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~Holder() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  pid_t Pid() const { return pid_; }

 private:
  fs::path program_;
  pid_t pid_ = -1;
};

// A process number no process has now.
pid_t Gone() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST(SaveFolderLock, ASecondCopyTrustsTheNumberOnlyOfACopyOfTheGameThatHoldsTheLock) {
  struct Case {
    const char* name;
    const char* holderRuns;  // the program holding the lock
    bool holderWrites;       // writes its number as the game does
    // What stands in the file instead: another copy of the game, not holding this lock
    // ("other qb"); a number nobody has ("gone"); text; nothing of the case's own (null).
    const char* inTheFile;
    bool asAnotherAccount;  // the second copy runs as another user
    bool trusted;
  };
  const Case cases[] = {
      {"the game holds it", "qb", true, nullptr, false, true},
      {"it holds it, but it is not the game", "sleep", true, nullptr, false, false},
      {"another copy of the game's number, held by something else", "sleep", false, "other qb",
       false, false},
      {"another copy of the game's number, held by a copy that wrote none", "qb", false, "other qb",
       false, false},
      {"a number nobody has", "qb", false, "gone", false, false},
      {"no number", "qb", false, "", false, false},
      {"not a number", "qb", false, "garbage\n", false, false},
      {"a number beyond any process", "qb", false, "99999999999999999999\n", false, false},
      {"the game of another account holds it", "qb", true, nullptr, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    fs::create_directories(dir.Path() / "dat");
    const fs::path folder = dir.Path() / "dat";
    Holder holder(folder, c.holderRuns, c.holderWrites);
    std::optional<Holder> other;
    if (c.inTheFile) {
      std::string text = c.inTheFile;
      if (text == "other qb") {
        fs::create_directories(dir.Path() / "elsewhere");
        other.emplace(dir.Path() / "elsewhere", "qb", true);
        text = std::to_string(other->Pid()) + "\n";
      } else if (text == "gone") {
        text = std::to_string(Gone()) + "\n";
      }
      std::ofstream(folder / "qb.lock", std::ios::trunc) << text;
    }
    const std::string expected = c.trusted ? std::to_string(holder.Pid()) : "0";
    if (c.asAnotherAccount) {
      ::chmod(dir.Path().c_str(), 0755);
      const test::Apart apart = test::RunApart(
          [&] {
            SaveFolderLock second(folder.string());
            return second.HeldElsewhere() ? std::to_string(second.Holder()) : "not held";
          },
          true);
      if (apart.How == test::Apart::End::NoOrdinaryUser) continue;  // nobody else to be
      EXPECT_EQ(apart.How, test::Apart::End::Returned);
      EXPECT_EQ(apart.Text, expected);
      continue;
    }
    SaveFolderLock second(folder.string());
    ASSERT_TRUE(second.HeldElsewhere());
    EXPECT_EQ(std::to_string(second.Holder()), expected);
  }
}

// A lock file another account made can be locked, but not written: the copy that holds it
// says that a second copy cannot find its window.
TEST(SaveFolderLock, AHolderThatCannotWriteItsNumberSaysSo) {
  test::TempDir dir;
  std::ofstream(dir.Path() / "qb.lock") << "12345\n";
  ::chmod((dir.Path() / "qb.lock").c_str(), 0444);
  ::chmod(dir.Path().c_str(), 0755);
  const test::Apart apart = test::RunApart(
      [&] {
        SaveFolderLock lock(dir.Path().string());
        if (lock.HeldElsewhere() || lock.Problem()) return std::string("no lock");
        return lock.HolderNotWritten() ? lock.HolderNotWritten()->Text() : std::string("written");
      },
      true);
  if (apart.How == test::Apart::End::NoOrdinaryUser) GTEST_SKIP() << "no other account";
  ASSERT_EQ(apart.How, test::Apart::End::Returned);
  EXPECT_EQ(apart.Text,
            "cannot write this copy's process id into the lock file: Permission "
            "denied: " +
                (dir.Path() / "qb.lock").string());
}

}  // namespace
}  // namespace qb
