// The game's process among others: a second copy in the same folder, a copy killed outright,
// and the hang-up of the terminal that started it.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <map>
#include <thread>

#include "e2e/Harness.h"
#include "shell/PictureSize.h"

namespace qb::e2e {
namespace {

// Every file of the folder with its size and time of change, but those the harness makes.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Files(
    const fs::path& dir, const std::vector<const Game*>& copies) {
  std::vector<fs::path> harness;
  for (const Game* g : copies)
    for (const fs::path& p : g->HarnessFiles()) harness.push_back(p);
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || std::count(harness.begin(), harness.end(), e.path())) continue;
    files[fs::relative(e.path(), dir).string()] = {e.file_size(), e.last_write_time()};
  }
  return files;
}

// Waits until the game's standard error holds `text`.
bool WaitForError(const Game& game, const std::string& text, Ms limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (game.Errors().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(Ms(30));
  }
  return false;
}

class SingleCopy : public WindowTest {};

TEST_F(SingleCopy, ASecondCopyIsRefusedWhileTheFirstRunsAndAllowedOnceItIsKilled) {
  Game& first = game_;
  WriteFile(first.Dir() / "dat" / "my.dat", "3\r\n");
  ASSERT_TRUE(Open());
  ASSERT_TRUE(window_.ToFirstQuestion()) << "the first copy";
  const Window w1 = window_.W;

  Game second(Game::SameFolderAs{first});
  const auto before = Files(first.Dir(), {&first, &second});
  second.Start();
  ASSERT_TRUE(WaitForError(second, "already running", Ms(10000)))
      << "the second copy did not say the game is already running\n"
      << second.Errors();
  EXPECT_NE(second.Errors().find((first.Dir() / "dat").string()), std::string::npos)
      << "the message names no folder: " << second.Errors();
  std::optional<int> refused;
  if (!OnWayland()) {
    // On X11 the running copy's window is brought forward, and the second opens none.
    bool opened = false;
    // Only polled while it runs: a wait that runs out kills the copy it waits on, so a short
    // one here would end a copy that was only slow to leave.
    for (auto deadline = Clock::now() + Ms(10000); Clock::now() < deadline && second.Running();) {
      for (Window named : x_.Named("Q.B.")) opened = opened || named != w1;
      std::this_thread::sleep_for(Ms(20));
    }
    refused = second.WaitExit(Ms(0));
    EXPECT_FALSE(opened) << "the second copy opened a window";
    EXPECT_NE(second.Errors().find("brought forward"), std::string::npos) << second.Errors();
  } else {
    // Wayland lets no program raise another's window: a small window of the second copy's
    // own, with the message as its box, says why nothing else opens.
    Window w2 = 0;
    std::optional<Rect> box;
    Shot shown;
    for (auto deadline = Clock::now() + Ms(8000); Clock::now() < deadline && !box;) {
      for (Window named : x_.Named("Q.B."))
        if (named != w1) w2 = named;
      if (std::optional<Rect> r = w2 ? x_.Geometry(w2) : std::nullopt) {
        shown = x_.Grab(*r);
        box = FindBox(shown);
      }
      if (!box) std::this_thread::sleep_for(Ms(50));
    }
    Keep(shown, "second-copy-refused");
    ASSERT_TRUE(box) << "no message box in the second copy's window";
    EXPECT_LT(x_.Geometry(w2)->W, kPictureWidth) << "the second copy's window is not a small one";
    x_.Close(w2);
    refused = second.WaitExit(Ms(10000));
  }
  ASSERT_TRUE(refused) << "the second copy did not end";
  EXPECT_EQ(*refused, 0) << second.Errors();
  EXPECT_TRUE(first.Running()) << first.Errors();
  EXPECT_EQ(Files(first.Dir(), {&first, &second}), before) << "the second copy touched a file";

  // Killed outright, the first copy saves nothing, and leaves no lock behind.
  first.Signal(SIGKILL);
  EXPECT_FALSE(first.WaitExit(Ms(5000)));
  // Gone from the screen too: a new window may be given the old one's id.
  for (auto deadline = Clock::now() + Ms(5000);
       Clock::now() < deadline && !x_.Named("Q.B.").empty();)
    std::this_thread::sleep_for(Ms(20));
  Game third(Game::SameFolderAs{first});
  third.Start();
  GameWindow thirdWindow(x_, third);
  ASSERT_TRUE(thirdWindow.ToFirstQuestion()) << "no copy could start after the first was killed";
  EXPECT_EQ(third.Errors().find("already running"), std::string::npos) << third.Errors();
  ASSERT_NO_FATAL_FAILURE(thirdWindow.CloseAndExpectCleanExit());
  EXPECT_EQ(SavedCount(first), "4")
      << "the third copy's run was not saved over the count the killed copy left";
}

class Signals : public WindowTest {};

TEST_F(Signals, HangUpSavesTheRunInProgressAsAClose) {
  WriteFile(game_.Dir() / "dat" / "my.dat", "5\r\n");
  ASSERT_TRUE(Open());
  ASSERT_TRUE(window_.ToFirstQuestion());
  game_.Signal(SIGHUP);
  const std::optional<int> code = game_.WaitExit(Ms(10000));
  ASSERT_TRUE(code) << "the game did not end by itself after SIGHUP\n" << game_.Errors();
  EXPECT_EQ(*code, 0) << game_.Errors();
  ExpectRunSaved(game_, 6);
}

// A signal is a close nobody can answer: a box open when it comes closes, the save that fails
// at the close opens none, and the game says why on standard error and ends at once.
TEST_F(Signals, TerminateWithASaveThatFailsEndsAtOnceAndSaysWhyOnStandardError) {
  fs::remove(game_.Dir() / "dat" / "my.dat");
  fs::create_directory(game_.Dir() / "dat" / "my.dat");
  ASSERT_TRUE(Open());
  Shot shot;
  ASSERT_TRUE(PollPicture(x_, window_.R, Ms(8000), shot, [](const Shot& s) { return FindBox(s); }))
      << "the save file that cannot be read showed no box\n"
      << game_.Errors();
  const std::size_t said = game_.Errors().size();
  const auto sent = Clock::now();
  game_.Signal(SIGTERM);
  const std::optional<int> code = game_.WaitExit(Ms(5000));
  ASSERT_TRUE(code) << "the game waited after SIGTERM\n" << game_.Errors();
  EXPECT_LT(Clock::now() - sent, Ms(3000));
  EXPECT_EQ(*code, 1) << "a save that failed was reported as success\n" << game_.Errors();
  const std::string after = game_.Errors().substr(said);
  EXPECT_NE(after.find((fs::path("dat") / "my.dat").string()), std::string::npos)
      << "the failed save at the close was not said on standard error: " << after;
}

}  // namespace
}  // namespace qb::e2e
