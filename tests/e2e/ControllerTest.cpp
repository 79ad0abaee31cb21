// The real, unmodified game played from game controllers. The machine has none, and no
// /dev/uinput to make one, so a small library preloaded into the game plugs in SDL's own
// virtual controllers and works their buttons from the lines the test writes to a FIFO (see
// preload/PadPreload.cpp). SDL's default mapping of such a pad makes virtual button i the
// controller's button i, in SDL's order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "e2e/Harness.h"
#include "testkit/AnswerRows.h"

namespace qb::e2e {
namespace {

// The controller buttons in SDL's order, which the virtual pads' buttons follow.
constexpr int kSouth = 0, kEast = 1, kWest = 2, kBack = 4, kStart = 6, kDpadDown = 12,
              kDpadRight = 14;
constexpr int kLeftY = 1;  // the left stick's axis, up negative

// The sanitizers' runtime of this test build, when the test (and so the game beside it) is
// built with them: a library preloaded into such a game must come after it.
std::string SanitizerRuntime() {
  std::string found;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find("/libasan.so") != std::string::npos) *static_cast<std::string*>(out) = name;
        return 0;
      },
      &found);
  return found;
}

// The FIFO the preloaded pads read their orders from.
class PadOrders {
 public:
  explicit PadOrders(fs::path fifo) : fifo_(std::move(fifo)) {
    if (mkfifo(fifo_.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + fifo_.string());
  }
  // What the game is started with: the pads preloaded, reading this FIFO.
  std::vector<std::string> Environment() const {
    const std::string preload = QB_PAD_PRELOAD_FILE;
    const std::string runtime = SanitizerRuntime();
    return {"LD_PRELOAD=" + (runtime.empty() ? preload : runtime + ":" + preload),
            "QB_PAD_FIFO=" + fifo_.string()};
  }
  // Writes one line once the game reads the FIFO (the pads are plugged in by then), at most
  // `limit` from now.
  ::testing::AssertionResult Send(const std::string& line, Ms limit = Ms(10000)) {
    const auto deadline = Clock::now() + limit;
    int fd;
    while ((fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
      if (errno != ENXIO || Clock::now() >= deadline) {
        return ::testing::AssertionFailure()
               << "the pads do not read " << fifo_ << ": " << std::strerror(errno);
      }
      std::this_thread::sleep_for(Ms(20));
    }
    const std::string text = line + "\n";
    const bool whole = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!whole) return ::testing::AssertionFailure() << "cannot write \"" << line << "\"";
    return ::testing::AssertionSuccess();
  }
  // A button of pad `pad` pressed and let go; the preload holds it longer than the game's poll.
  ::testing::AssertionResult Tap(int pad, int button) {
    return Send("tap " + std::to_string(pad) + " " + std::to_string(button));
  }
  ::testing::AssertionResult Stick(int pad, int value) {
    return Send("axis " + std::to_string(pad) + " " + std::to_string(kLeftY) + " " +
                std::to_string(value));
  }

 private:
  fs::path fifo_;
};

class Controller : public WindowTest {};

TEST_F(Controller, FromTheStartScreenToAFirstAnswerWithTheResetBoxOpenedAndClosed) {
  WriteFile(game_.Dir() / "dat" / "my.dat", "12\r\n");
  // The program folder as it was before the session, for its recording to be replayed in.
  Game before;
  WriteFile(before.Dir() / "dat" / "my.dat", "12\r\n");
  PadOrders pads(game_.Dir() / "pads");
  ASSERT_TRUE(Open({}, pads.Environment()));
  ASSERT_TRUE(window_.AtStart());
  const Window w = window_.W;
  const Rect r = window_.R;
  const Shot start = window_.Last;
  const Shot title = Enlarged(LoadPicture(game_.Dir() / "cg" / "title.bmp"), 8);
  Shot shot = start;
  // A controller's presses, as the keys', go to the window that has the keyboard focus. SDL
  // takes the focus it is given on X11 a moment (200 ms) later.
  x_.Focus(w);
  std::this_thread::sleep_for(Ms(500));

  // Back asks the reset prompt; right moves the focus to いいえ and east closes the box, which
  // counts as neither answer: the prompt stops there.
  ASSERT_TRUE(pads.Tap(0, kBack));
  const DialogBox first = ResetPromptBox(0);
  ASSERT_TRUE(PollPicture(x_, r, Ms(8000), shot, [&](const Shot& s) { return ShowsBox(s, first); }))
      << "Back did not ask the reset prompt\n"
      << game_.Errors();
  Keep(shot, "pad-reset-box");
  const Shot focusOnYes = shot;
  ASSERT_TRUE(pads.Tap(0, kDpadRight));
  shot = NextFrame(x_, r, shot, 1, Ms(3000));
  EXPECT_TRUE(ShowsBox(shot, first));
  EXPECT_FALSE(shot == focusOnYes) << "right did not move the focus";
  Keep(shot, "pad-reset-box-focus-moved");
  ASSERT_TRUE(pads.Tap(0, kEast));
  ASSERT_TRUE(WaitForPicture(x_, r, start, Ms(5000), &shot)) << "east did not close the box";
  std::this_thread::sleep_for(Ms(400));
  EXPECT_TRUE(x_.Grab(r) == start) << "something reached the game after the box closed";
  EXPECT_EQ(SavedCount(game_), "12");

  // South clicks: the title, then the run begins.
  ASSERT_TRUE(pads.Tap(0, kSouth));
  ASSERT_TRUE(WaitForPicture(x_, r, title, Ms(3000), &shot)) << "south did not go on";
  // A second pad plugged in while the game runs plays alongside the first; the first is then
  // pulled out.
  ASSERT_TRUE(pads.Send("plug"));
  ASSERT_TRUE(pads.Tap(1, kSouth));
  ASSERT_TRUE(PollPicture(x_, r, Ms(3000), shot, [&](const Shot& s) { return !(s == title); }))
      << "the pad plugged in later did not start the run";
  ASSERT_TRUE(pads.Send("unplug 0"));
  for (int taps = 0; taps < 12 && !AnswersOnShow(shot); ++taps) {
    ASSERT_TRUE(pads.Tap(1, kSouth));
    shot = NextFrame(x_, r, shot);
    PollPicture(x_, r, Ms(600), shot, AnswersOnShow);
  }
  ASSERT_TRUE(AnswersOnShow(shot)) << "no question came";
  Keep(shot, "pad-first-question");

  // The D-pad brings the bar onto the rows; the stick held down, then up, walks it along them
  // by its repeats, as a held key does, to the first row.
  ASSERT_TRUE(pads.Tap(1, kDpadDown));
  ASSERT_TRUE(PollPicture(x_, r, Ms(3000), shot, [](const Shot& s) { return BarRow(s) != 0; }))
      << "the D-pad did not bring the bar onto the rows";
  ASSERT_TRUE(pads.Stick(1, 32767));
  std::this_thread::sleep_for(Ms(1500));
  ASSERT_TRUE(pads.Stick(1, 0));
  const int lowest = BarRow(x_.Grab(r));
  ASSERT_TRUE(pads.Stick(1, -32768));
  ASSERT_TRUE(PollPicture(x_, r, Ms(4000), shot, [](const Shot& s) { return BarOnRow(s, 1); }))
      << "the stick held up did not walk the bar from row " << lowest << " to row 1";
  ASSERT_TRUE(pads.Stick(1, 0));
  Keep(shot, "pad-bar-on-row-1");
  std::printf("the stick held down brought the bar to row %d, held up back to row 1\n", lowest);
  EXPECT_GE(lowest, 2) << "the stick held down did not move the bar down the rows";

  // South answers row 1; west then uses an item (there is none: the log says so).
  ASSERT_TRUE(pads.Tap(1, kSouth));
  ASSERT_TRUE(PollPicture(x_, r, Ms(3000), shot, [](const Shot& s) { return !AnswersOnShow(s); }))
      << "south did not answer";
  Keep(shot, "pad-answered");
  ASSERT_TRUE(pads.Tap(1, kWest));
  std::this_thread::sleep_for(Ms(400));

  ASSERT_NO_FATAL_FAILURE(window_.CloseAndExpectCleanExit());

  // The recording has nothing new: the pads' presses are the keys', which are clicks and moves.
  const std::vector<fs::path> scripts = FilesEndingIn(game_.Dir() / "replays", ".script");
  ASSERT_EQ(scripts.size(), 1u);
  const std::string script = Slurp(scripts[0]);
  EXPECT_NE(script.find("\nkey F1\n"), std::string::npos) << "Back was not F1:\n" << script;
  const std::string rowOne = "\nclick " + std::to_string(test::kBarMiddle) + " " +
                             std::to_string(test::RowMiddle(1)) + "\n";
  EXPECT_NE(script.find(rowOne), std::string::npos) << "no click on row 1:\n" << script;
  EXPECT_NE(script.find("\nright "), std::string::npos) << "west used no item:\n" << script;
  // Replayed where the session began, it writes the same files.
  fs::path draws = scripts[0];
  draws.replace_extension(".draws");
  const std::string replay = (fs::path(QB_BINARY_DIR) / "qb-replay").string();
  EXPECT_EQ(RunTool({replay, "--dir", before.Dir().string(), "--draws", draws.string(), "--script",
                     scripts[0].string()},
                    Ms(60000)),
            0);
  const std::map<std::string, std::string> live = SavedFiles(game_.Dir());
  EXPECT_EQ(live.at("dat/my.dat"), "13\r\n");
  EXPECT_EQ(SavedFiles(before.Dir()), live);
}

// A player with only a controller can leave: Back and Start held together close the game as
// its window's close does, which saves the run in progress.
TEST_F(Controller, BackAndStartHeldTogetherCloseTheGameAndSave) {
  WriteFile(game_.Dir() / "dat" / "my.dat", "7\r\n");
  PadOrders pads(game_.Dir() / "pads");
  ASSERT_TRUE(Open({}, pads.Environment()));
  ASSERT_TRUE(window_.ToFirstQuestion());
  x_.Focus(window_.W);
  std::this_thread::sleep_for(Ms(500));
  ASSERT_TRUE(pads.Send("down 0 " + std::to_string(kStart)));
  ASSERT_TRUE(pads.Send("down 0 " + std::to_string(kBack)));
  EXPECT_EQ(game_.WaitExit(Ms(5000)), 0) << game_.Errors();
  ExpectRunSaved(game_, 8);
}

}  // namespace
}  // namespace qb::e2e
