// A session in the real window played with the mouse and the keys mixed: the reset prompt
// answered from the keyboard, then a whole run back to the title. The game records it by
// itself; replayed with qb-replay in a copy of the program folder as it stood before the
// session, the recording must write the same save file and play records, byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "e2e/Harness.h"
#include "testkit/AnswerRows.h"

namespace qb::e2e {
namespace {

using test::kRowHeight;
using test::RowTop;

// A copy of the program folder's data, as it stands now; removed with everything in it unless
// the test failed.
class FolderCopy {
 public:
  explicit FolderCopy(const fs::path& from) {
    dir_ = MakeTempFolder("qb-e2e-replay");
    fs::copy(from / "cg", dir_ / "cg", fs::copy_options::recursive);
    fs::copy(from / "dat", dir_ / "dat", fs::copy_options::recursive);
  }
  ~FolderCopy() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test && test->result()->Failed()) {
      std::fprintf(stderr, "replay folder kept: %s\n", dir_.c_str());
      return;
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
};

class RecordedRun : public WindowTest {};

TEST_F(RecordedRun, MouseAndKeysMixedThroughAWholeRunAndTheRecordingReplaysToTheSameFiles) {
  WriteFile(game_.Dir() / "dat" / "my.dat", "4\r\n");
  const FolderCopy before(game_.Dir());
  ASSERT_TRUE(Open());
  ASSERT_TRUE(window_.AtStart());
  const Window w = window_.W;
  const Rect r = window_.R;
  const Shot title = Enlarged(LoadPicture(game_.Dir() / "cg" / "title.bmp"), 8);
  Shot shot;

  // The reset prompt from the keyboard resets the count of runs. The boxes have the keys
  // meanwhile: none of them reaches the game.
  ASSERT_TRUE(window_.ResetFromTheKeys());
  Key(w, "Return");  // a click where the pointer is
  ASSERT_TRUE(WaitForPicture(x_, r, title, Ms(3000), &shot)) << "Enter did not go on";
  Key(w, "space");  // the run begins
  shot = NextFrame(x_, r, shot);
  ASSERT_FALSE(shot == title) << "Space on the title started nothing";

  std::mt19937 player(18);
  auto pick = [&](int n) { return static_cast<int>(player() % static_cast<unsigned>(n)); };
  int barChecks = 0, picks = 0, keyPicks = 0;
  bool backAtTitle = false;
  bool keptUpDown = false;
  const auto giveUp = Clock::now() + std::chrono::seconds(200);
  for (int steps = 0; steps < 1500 && Clock::now() < giveUp; ++steps) {
    shot = x_.Grab(r);
    if (shot == title) {
      backAtTitle = true;
      break;
    }
    ASSERT_TRUE(game_.Running()) << game_.Errors();

    if (!AnswersOnShow(shot)) {
      // Anything goes on: now and then an item used, from the keys or the mouse.
      switch (pick(6)) {
        case 0: Key(w, "Return"); break;
        case 1: Key(w, "space"); break;
        case 2: Key(w, std::to_string(1 + pick(5))); break;
        case 3: Key(w, "i"); break;
        case 4: RightClick(w, 10 + pick(300), 10 + pick(360)); break;
        default: Click(w, 10, 300);
      }
      shot = NextFrame(x_, r, shot);
      continue;
    }
    const std::vector<int> rows = RowsWithText(shot);
    ASSERT_FALSE(rows.empty()) << "answers on show without a single answer";
    const int k = rows[static_cast<std::size_t>(pick(static_cast<int>(rows.size())))];
    ++picks;
    switch (pick(3)) {
      case 0:
        Key(w, std::to_string(k));
        ++keyPicks;
        break;
      case 1: Click(w, 20 + pick(300), RowTop(k) + pick(kRowHeight)); break;
      default: {
        // The bar to the row with Up and Down, watched as it goes, then Enter or Space.
        for (int presses = 0; presses < 7 && BarRow(shot) != k; ++presses) {
          const int bar = BarRow(shot);
          const bool up = bar != 0 && bar > k;
          Key(w, up ? "Up" : "Down");
          // The next row with an answer that way, stepping over empty ones; from off the
          // rows the first press brings the bar onto the first or the last answer.
          int want = 0;
          if (bar != 0 && up) {
            for (int row : rows)
              if (row < bar) want = row;  // the nearest above
          } else if (bar != 0) {
            for (auto row = rows.rbegin(); row != rows.rend(); ++row)
              if (*row > bar) want = *row;  // the nearest below
          }
          const bool followed = PollPicture(x_, r, Ms(3000), shot, [&](const Shot& s) {
            return want ? BarOnRow(s, want) : BarRow(s) != 0;
          });
          ASSERT_TRUE(followed) << "the bar did not follow " << (up ? "Up" : "Down") << " from row "
                                << bar;
          if (want) ++barChecks;
          if (want && !keptUpDown) {
            Keep(shot, std::string("bar-followed-") + (up ? "up" : "down"));
            keptUpDown = true;
          }
        }
        EXPECT_TRUE(BarOnRow(shot, k)) << "Up and Down did not bring the bar to row " << k;
        Key(w, pick(2) == 0 ? "Return" : "space");
        ++keyPicks;
      }
    }
    shot = NextFrame(x_, r, shot);
  }
  ASSERT_TRUE(backAtTitle) << "the title did not come back\n" << game_.Errors();
  std::printf("a run of %d answers, %d of them from the keys; the bar watched %d times\n", picks,
              keyPicks, barChecks);
  EXPECT_GT(barChecks, 0) << "Up and Down were never watched";
  EXPECT_GT(keyPicks, 0);
  EXPECT_GT(picks - keyPicks, 0) << "no answer was picked with the mouse";

  ASSERT_NO_FATAL_FAILURE(window_.CloseAndExpectCleanExit());

  // The session's one recording, replayed where the session began.
  const fs::path replays = game_.Dir() / "replays";
  const std::vector<fs::path> scripts = FilesEndingIn(replays, ".script");
  const std::vector<fs::path> draws = FilesEndingIn(replays, ".draws");
  ASSERT_EQ(scripts.size(), 1u);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(scripts[0].stem(), draws[0].stem());
  const std::string replay = (fs::path(QB_BINARY_DIR) / "qb-replay").string();
  EXPECT_EQ(RunTool({replay, "--dir", before.Dir().string(), "--draws", draws[0].string(),
                     "--script", scripts[0].string()},
                    Ms(60000)),
            0);

  const std::map<std::string, std::string> live = SavedFiles(game_.Dir());
  EXPECT_EQ(live.at("dat/my.dat"), "1\r\n");
  EXPECT_TRUE(live.contains("きろく0.txt")) << "the reset wrote no record of run 0";
  EXPECT_TRUE(live.contains("きろく1.txt")) << "the run wrote no record";
  EXPECT_EQ(SavedFiles(before.Dir()), live);
}

}  // namespace
}  // namespace qb::e2e
