// The scratch folder a recording is played in, apart from the player's files, and the count a
// recording's header names for it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/Errors.h"
#include "replay/SessionFormat.h"
#include "storage/ScratchFolder.h"
#include "support/FormFixture.h"
#include "testkit/Slurp.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

// The entries beside the shipped files each test one refusal, and the file keep is the witness:
// had the copy or the removal gone through a link into outside, it would show there at the end.
TEST(ScratchFolder, CopiesTheShippedFilesWithTheCountAndLeavesNothing) {
  FormFixture data;
  data.WriteFile("dat/my.dat", "77\r\n");  // the player's: never copied
  TempDir outside;
  std::ofstream(outside.Path() / "keep") << "outside";
  fs::create_symlink(outside.Path(), data.Dir() / "dat" / "a-link");
  // Opening a FIFO to read blocks until a writer comes, so a copy that took this one for an
  // ordinary file would hang here.
  ASSERT_EQ(::mkfifo((data.Dir() / "dat" / "a-fifo").c_str(), 0644), 0);

  // Kept outside the block below, as the folder has to be looked for once the destructor has run.
  std::string path;
  {
    ScratchFolder scratch(data.Dir().string(), 5);
    path = scratch.Path();
    EXPECT_NE(path.find("/qb-scratch-"), std::string::npos) << path;
    EXPECT_EQ(Slurp(fs::path(path) / "dat" / "my.dat"), "5\r\n");
    EXPECT_EQ(Slurp(fs::path(path) / "dat" / "name.dat"), Slurp(data.Dir() / "dat" / "name.dat"));
    EXPECT_EQ(Slurp(fs::path(path) / "cg" / "00.bmp"), Slurp(data.Dir() / "cg" / "00.bmp"));
    // symlink_status asks about the entry itself, so even a copied link with a missing target
    // would be found.
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(path) / "dat" / "a-link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(path) / "dat" / "a-fifo")));
    // Equality, not a mask: one permission bit for the group or for others fails it.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_all);
    // What a replay leaves there, a link out among it: removed as a link, never followed.
    fs::create_symlink(outside.Path(), fs::path(path) / "out");
    fs::create_directory(fs::path(path) / "replays");
    std::ofstream(fs::path(path) / "replays" / "x.script") << "close\n";
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(Slurp(outside.Path() / "keep"), "outside");
}

// Sets TMPDIR for as long as it stands.
class TemporaryFolderAt {
 public:
  explicit TemporaryFolderAt(const fs::path& folder) {
    if (const char* was = std::getenv("TMPDIR")) was_ = was;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryFolderAt() {
    if (was_) {
      ::setenv("TMPDIR", was_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

 private:
  std::optional<std::string> was_;
};

// A scratch folder made by a child process, which then waits; `kept` keeps it.
struct Owner {
  pid_t Pid = -1;
  std::string Path;
};
Owner MakeInChild(const fs::path& data, bool kept) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ScratchFolder scratch(data.string(), 3);
    if (kept) scratch.Keep();
    const std::string path = scratch.Path() + "\n";
    if (::write(fds[1], path.data(), path.size()) < 0) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string path;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') path += c;
  ::close(fds[0]);
  return {pid, path};
}

void End(const Owner& owner, int sig) {
  ::kill(owner.Pid, sig);
  ::waitpid(owner.Pid, nullptr, 0);
}

// A start removes the scratch folders whose owners have gone, told by their own locks, and
// nothing else in the temporary folder.
TEST(ScratchFolder, AStartRemovesOnlyTheFoldersWhoseOwnersHaveGone) {
  FormFixture data;
  TempDir tmp;
  TemporaryFolderAt at(tmp.Path());
  const Owner killed = MakeInChild(data.Dir(), false);
  const Owner quit = MakeInChild(data.Dir(), false);
  const Owner running = MakeInChild(data.Dir(), false);
  const Owner kept = MakeInChild(data.Dir(), true);
  ASSERT_FALSE(killed.Path.empty() || quit.Path.empty() || running.Path.empty() ||
               kept.Path.empty());
  End(killed, SIGKILL);
  End(quit, SIGQUIT);
  End(kept, SIGKILL);
  // Named as a scratch folder, but none of the game's: no lock of an owner in it.
  fs::create_directories(tmp.Path() / "qb-scratch-byname" / "cg");
  // A link by a scratch folder's name, to an abandoned one: it is not gone into.
  const fs::path behind = tmp.Path() / "behind";
  fs::create_directories(behind);
  fs::copy(killed.Path, behind / "copy", fs::copy_options::recursive);
  fs::create_directory_symlink(behind / "copy", tmp.Path() / "qb-scratch-link00");
  std::ofstream(tmp.Path() / "qb-scratch-afile0") << "a file";

  ScratchFolder::RemoveAbandoned();
  EXPECT_FALSE(fs::exists(killed.Path));
  EXPECT_FALSE(fs::exists(quit.Path));
  EXPECT_TRUE(fs::exists(fs::path(running.Path) / "dat" / "my.dat"));
  EXPECT_TRUE(fs::exists(fs::path(kept.Path) / "dat" / "my.dat"));
  EXPECT_TRUE(fs::exists(tmp.Path() / "qb-scratch-byname" / "cg"));
  EXPECT_TRUE(fs::exists(behind / "copy" / "dat" / "my.dat"));
  EXPECT_TRUE(fs::is_symlink(tmp.Path() / "qb-scratch-link00"));
  EXPECT_EQ(Slurp(tmp.Path() / "qb-scratch-afile0"), "a file");
  // Once its owner has gone, the running one goes too; a new one is made beside the rest.
  End(running, SIGTERM);
  {
    ScratchFolder next(data.Dir().string(), 0);
    EXPECT_FALSE(fs::exists(running.Path));
    EXPECT_TRUE(fs::exists(kept.Path));
  }
}

TEST(ScratchFolder, OneThatCannotBeMadeIsNamed) {
  TempDir empty;  // no cg/ to copy
  try {
    ScratchFolder scratch(empty.Path().string(), 0);
    // Reached only when the constructor does not throw; without it the test would then pass having
    // checked nothing.
    ADD_FAILURE() << "made in " << scratch.Path();
  } catch (const FileError& e) {
    // An assertion that ends the test, since the lines below dereference the problem.
    ASSERT_TRUE(e.Problem());
    EXPECT_EQ(e.Problem()->Fault, FileFault::MakeScratchFolder);
    EXPECT_NE(e.Problem()->Path.find(empty.Path().string() + "/cg"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qb::test
