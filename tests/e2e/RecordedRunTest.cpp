// A session in the real window played with the mouse and the keys mixed: the reset prompt
// answered from the keyboard, then a whole run back to the title. The game records it by
// itself; replayed with qb-replay in a copy of the program folder as it stood before the
// session, the recording must write the same save file and play records, byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "e2e/Harness.h"

namespace qb::e2e {
namespace {

// The answer row the bar is on, or 0 when none shows it.
int BarRow(const Shot& p) {
  for (int k = 1; k <= 5; ++k)
    if (BarOnRow(p, k)) return k;
  return 0;
}

// The save file and every play record of a program folder, by name.
std::map<std::string, std::string> SavedFiles(const fs::path& dir) {
  std::map<std::string, std::string> files{{"dat/my.dat", ReadFile(dir / "dat" / "my.dat")}};
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("きろく")) files[name] = ReadFile(e.path());
  }
  return files;
}

// A copy of the program folder's data, as it stands now; removed with everything in it unless
// the test failed.
class FolderCopy {
 public:
  explicit FolderCopy(const fs::path& from) {
    std::string pattern = (fs::temp_directory_path() / "qb-e2e-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder");
    dir_ = pattern;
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

TEST(RecordedRun, MouseAndKeysMixedThroughAWholeRunAndTheRecordingReplaysToTheSameFiles) {
  Game game;
  WriteFile(game.Dir() / "dat" / "my.dat", "4\r\n");
  const FolderCopy before(game.Dir());
  game.Start();
  Display x;
  const Window w = x.WaitGameWindow(Ms(10000));
  ASSERT_NE(w, 0u) << game.Errors();
  const std::optional<Rect> r = x.Geometry(w);
  ASSERT_TRUE(r);
  const Shot start = LoadPicture(game.Dir() / "cg" / "00.bmp");
  const Shot title = Enlarged(LoadPicture(game.Dir() / "cg" / "title.bmp"), 8);
  Shot shot;
  ASSERT_TRUE(WaitForPicture(x, *r, start, Ms(5000), &shot));

  // The reset prompt from the keyboard: Y, Y, N resets the count of runs; Enter dismisses the
  // message. The boxes have the keys meanwhile: none of them reaches the game.
  Key(w, "F1");
  for (int step = 0; step < 4; ++step) {
    const DialogBox box = ResetPromptBox(step);
    ASSERT_TRUE(PollPicture(x, *r, Ms(8000), shot, [&](const Shot& s) { return ShowsBox(s, box); }))
        << "box " << step + 1 << " of the reset prompt did not show\n"
        << game.Errors();
    Key(w, step < 2 ? "y" : step == 2 ? "n" : "Return");
  }
  ASSERT_TRUE(WaitForPicture(x, *r, start, Ms(5000), &shot)) << "the prompt did not go";
  Key(w, "Return");  // a click where the pointer is
  ASSERT_TRUE(WaitForPicture(x, *r, title, Ms(3000), &shot)) << "Enter did not go on";
  Key(w, "space");  // the run begins
  shot = NextFrame(x, *r, shot);
  ASSERT_FALSE(shot == title) << "Space on the title started nothing";

  std::mt19937 player(18);
  auto pick = [&](int n) { return static_cast<int>(player() % static_cast<unsigned>(n)); };
  int barChecks = 0, picks = 0, keyPicks = 0;
  bool backAtTitle = false;
  bool keptUpDown = false;
  const auto giveUp = Clock::now() + std::chrono::seconds(200);
  for (int steps = 0; steps < 1500 && Clock::now() < giveUp; ++steps) {
    shot = x.Grab(*r);
    if (shot == title) {
      backAtTitle = true;
      break;
    }
    ASSERT_TRUE(game.Running()) << game.Errors();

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
      shot = NextFrame(x, *r, shot);
      continue;
    }
    std::vector<int> rows;
    for (int k = 1; k <= 5; ++k)
      if (RowHasText(shot, k)) rows.push_back(k);
    ASSERT_FALSE(rows.empty()) << "answers on show without a single answer";
    const int k = rows[static_cast<std::size_t>(pick(static_cast<int>(rows.size())))];
    ++picks;
    switch (pick(3)) {
      case 0:
        Key(w, std::to_string(k));
        ++keyPicks;
        break;
      case 1: Click(w, 20 + pick(300), 38 * k + pick(38)); break;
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
          const bool followed = PollPicture(x, *r, Ms(3000), shot, [&](const Shot& s) {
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
    shot = NextFrame(x, *r, shot);
  }
  ASSERT_TRUE(backAtTitle) << "the title did not come back\n" << game.Errors();
  std::printf("a run of %d answers, %d of them from the keys; the bar watched %d times\n", picks,
              keyPicks, barChecks);
  EXPECT_GT(barChecks, 0) << "Up and Down were never watched";
  EXPECT_GT(keyPicks, 0);
  EXPECT_GT(picks - keyPicks, 0) << "no answer was picked with the mouse";

  x.Close(w);
  const std::optional<int> code = game.WaitExit(Ms(10000));
  ASSERT_TRUE(code) << "the game did not end after its close box\n" << game.Errors();
  EXPECT_EQ(*code, 0) << game.Errors();

  // The session's one recording, replayed where the session began.
  std::vector<fs::path> scripts, draws;
  for (const auto& e : fs::directory_iterator(game.Dir() / "replays")) {
    if (e.path().extension() == ".script") scripts.push_back(e.path());
    if (e.path().extension() == ".draws") draws.push_back(e.path());
  }
  ASSERT_EQ(scripts.size(), 1u);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(scripts[0].stem(), draws[0].stem());
  const std::string replay = (fs::path(QB_BINARY_DIR) / "qb-replay").string();
  EXPECT_EQ(RunTool({replay, "--dir", before.Dir().string(), "--draws", draws[0].string(),
                     "--script", scripts[0].string()},
                    Ms(60000)),
            0);

  const std::map<std::string, std::string> live = SavedFiles(game.Dir());
  EXPECT_EQ(live.at("dat/my.dat"), "1\r\n");
  EXPECT_TRUE(live.contains("きろく0.txt")) << "the reset wrote no record of run 0";
  EXPECT_TRUE(live.contains("きろく1.txt")) << "the run wrote no record";
  EXPECT_EQ(SavedFiles(before.Dir()), live);
}

}  // namespace
}  // namespace qb::e2e
