// qb --watch: a session played in the real window, then watched. The watch ends on the
// session's last picture (with the recorded pointer drawn over it and the closing line below),
// leaves every file of the player's as the session left it and records nothing of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>

#include "e2e/Harness.h"
#include "testkit/AnswerRows.h"
#include "watch/WatchOverlay.h"

namespace qb::e2e {
namespace {

using watch::WatchOverlay;

constexpr char kClosedNote[] = "The recording ends here: the session was closed.";

// Every file in the program folder but the harness's own, by path, with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& dir, const std::vector<fs::path>& skip) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    bool harness = false;
    for (const fs::path& s : skip) harness = harness || e.path() == s;
    if (!harness) files[fs::relative(e.path(), dir).string()] = Slurp(e.path());
  }
  return files;
}

// Where the recording last put the pointer: its last move or click.
PicturePoint LastPointer(const std::string& script) {
  PicturePoint p;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "move" || verb == "click" || verb == "middle" || verb == "right") {
      words >> p.X >> p.Y;
    }
  }
  return p;
}

bool InPointer(PicturePoint tip, int x, int y) {
  return x >= tip.X && x < tip.X + WatchOverlay::kPointerWidth && y >= tip.Y &&
         y < tip.Y + WatchOverlay::kPointerHeight;
}

// The closing line at the foot of the picture says `note`.
bool ShowsNote(const Shot& s, const std::string& note) {
  return TextMatch(s, WatchOverlay::kNoteTextX,
                   s.Height - WatchOverlay::kNoteHeight + WatchOverlay::kNoteTextInset, note,
                   WatchOverlay::kNotePoints, clWhite) > 0.9;
}

// A fresh folder for a program's TMPDIR, removed at the end.
class PrivateTmp {
 public:
  PrivateTmp() { dir_ = MakeTempFolder("qb-e2e-tmp"); }
  ~PrivateTmp() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string Variable() const { return "TMPDIR=" + dir_.string(); }
  bool Empty() const { return fs::is_empty(dir_); }

 private:
  fs::path dir_;
};

class Watch : public WindowTest {
 protected:
  // A short session: F1 answered yes, yes, no (the count reset, its message dismissed), a click
  // to the title and one to start the run, and its first answers; then the window's close.
  void PlaySession() {
    WriteFile(game_.Dir() / "dat" / "my.dat", "7\r\n");
    ASSERT_TRUE(Open());
    ASSERT_TRUE(window_.ResetFromTheKeys());
    ASSERT_TRUE(window_.ToTitle());
    const Window w = window_.W;
    const Rect r = window_.R;
    Shot shot = window_.Last;
    Click(w, 200, 300);
    // The run's narration goes on with a click, until the first questions are answered.
    int answers = 0;
    for (int clicks = 0; answers < 3 && clicks < 60; ++clicks) {
      shot = x_.Grab(r);
      if (AnswersOnShow(shot)) {
        Click(w, 120, test::RowMiddle(1 + answers));  // rows 1, 2, 3 in turn
        ++answers;
      } else {
        Click(w, 10, 300);
      }
      shot = NextFrame(x_, r, shot);
    }
    ASSERT_EQ(answers, 3) << "the run's first questions did not come";
    window_.CloseAndExpectCleanExit();
  }

  // The harness's own files, of the session and of every watch.
  std::vector<fs::path> HarnessFiles() const {
    std::vector<fs::path> files = game_.HarnessFiles();
    for (const Game& w : watches_) {
      const std::vector<fs::path> more = w.HarnessFiles();
      files.insert(files.end(), more.begin(), more.end());
    }
    return files;
  }

  std::deque<Game> watches_;
};

TEST_F(Watch, EndsOnTheSessionsLastPictureAndLeavesThePlayersFilesAsTheSessionDid) {
  ASSERT_NO_FATAL_FAILURE(PlaySession());
  const fs::path replays = game_.Dir() / "replays";
  const std::vector<fs::path> scripts = FilesEndingIn(replays, ".script");
  ASSERT_EQ(scripts.size(), 1u);
  const std::string script = Slurp(scripts[0]);

  // The session's last picture: the recording played by qb-replay to a shot before its close,
  // in a copy of the shipped data with the count it began with.
  const fs::path copy = game_.Dir().parent_path() / (game_.Dir().filename().string() + "-replayed");
  fs::create_directories(copy);
  fs::copy(game_.Dir() / "cg", copy / "cg", fs::copy_options::recursive);
  fs::copy(fs::path(QB_BINARY_DIR) / "dat", copy / "dat", fs::copy_options::recursive);
  WriteFile(copy / "dat" / "my.dat", "7\r\n");
  std::string shotScript = script;
  const std::size_t close = shotScript.rfind("close\n");
  ASSERT_NE(close, std::string::npos);
  shotScript.insert(close, "shot " + (copy / "last.bmp").string() + "\n");
  WriteFile(copy / "with-shot.script", shotScript);
  const std::string draws = (replays / (scripts[0].stem().string() + ".draws")).string();
  ASSERT_EQ(RunTool({(fs::path(QB_BINARY_DIR) / "qb-replay").string(), "--dir", copy.string(),
                     "--draws", draws, "--script", (copy / "with-shot.script").string()},
                    Ms(30000)),
            0);
  const Shot last = LoadPicture(copy / "last.bmp");
  fs::remove_all(copy);

  const std::map<std::string, std::string> before = FilesIn(game_.Dir(), HarnessFiles());
  EXPECT_EQ(before.at("dat/my.dat"), "1\r\n") << "the session's reset and its run";

  PrivateTmp tmp;
  Game& watch = watches_.emplace_back(Game::SameFolderAs{game_});
  watch.Start({}, {tmp.Variable()}, {"--watch"});
  const Window w =
      x_.WaitWindowNamed("Q.B. \u2014 watching " + scripts[0].stem().string(), Ms(10000));
  ASSERT_NE(w, 0u) << "no window titled for the recording\n" << watch.Errors();
  const std::optional<Rect> r = x_.Geometry(w);
  ASSERT_TRUE(r);
  Key(w, "plus plus KP_Add");  // 8x

  // The reset prompt's boxes stand for a moment each, answered as they were.
  Shot shot;
  for (int step = 0; step < 4; ++step) {
    const DialogBox box = ResetPromptBox(step);
    EXPECT_TRUE(
        PollPicture(x_, *r, Ms(10000), shot, [&](const Shot& s) { return ShowsBox(s, box); }))
        << "box " << step + 1 << " of the recorded reset prompt did not show";
    if (step == 0) {
      Keep(shot, "watch-box");
      EXPECT_FALSE(tmp.Empty()) << "the watch plays in a scratch copy";
    }
  }

  ASSERT_TRUE(
      PollPicture(x_, *r, Ms(30000), shot, [](const Shot& s) { return ShowsNote(s, kClosedNote); }))
      << "the watch did not come to its end\n"
      << watch.Errors();
  shot = x_.Grab(*r);
  Keep(shot, "watch-end");

  // The picture is the session's last but for the pointer and the closing line.
  const PicturePoint tip = LastPointer(script);
  long elsewhere = 0, underPointer = 0;
  for (int y = 0; y < last.Height; ++y) {
    for (int x = 0; x < last.Width; ++x) {
      if (shot.At(x, y) == last.At(x, y)) continue;
      if (InPointer(tip, x, y)) {
        ++underPointer;
      } else if (y < last.Height - WatchOverlay::kNoteHeight) {
        ++elsewhere;
      }
    }
  }
  EXPECT_EQ(elsewhere, 0) << "pixels that differ from the session's last picture";
  EXPECT_GT(underPointer, 0) << "no pointer drawn at " << tip.X << ", " << tip.Y;

  // It stays until the viewer closes the window.
  std::this_thread::sleep_for(Ms(500));
  EXPECT_TRUE(watch.Running());
  x_.Close(w);
  const std::optional<int> code = watch.WaitExit(Ms(10000));
  ASSERT_TRUE(code) << watch.Errors();
  EXPECT_EQ(*code, 0) << watch.Errors();

  // The session's sounds played as it went (the clicks to the title and into the run).
  const DiskAudio heard = DiskAudio::Read(watch.AudioFile());
  long loud = 0;
  for (long f = 0; f < static_cast<long>(heard.Left.size()); ++f) loud += heard.Silent(f) ? 0 : 1;
  EXPECT_GT(loud, 0) << "the watch played none of the session's sounds";

  EXPECT_EQ(FilesIn(game_.Dir(), HarnessFiles()), before) << "the watch changed the player's files";
  EXPECT_EQ(FilesEndingIn(replays, ".script").size(), 1u) << "the watch recorded itself";
  EXPECT_TRUE(tmp.Empty()) << "the scratch copy was left behind";
}

TEST_F(Watch, ARecordingCutShortEndsWithTheLineThatSaysWhere) {
  ASSERT_NO_FATAL_FAILURE(PlaySession());
  const fs::path replays = game_.Dir() / "replays";
  const std::vector<fs::path> scripts = FilesEndingIn(replays, ".script");
  ASSERT_EQ(scripts.size(), 1u);
  // As a kill leaves it: without its close, and its last line half written.
  std::string script = Slurp(scripts[0]);
  const std::size_t close = script.rfind("close\n");
  ASSERT_NE(close, std::string::npos);
  script.resize(close);
  const int lastLine = static_cast<int>(std::count(script.begin(), script.end(), '\n'));
  script += "clic";
  WriteFile(replays / "cut.script", script);
  fs::copy_file(replays / (scripts[0].stem().string() + ".draws"), replays / "cut.draws");

  PrivateTmp tmp;
  Game& watch = watches_.emplace_back(Game::SameFolderAs{game_});
  watch.Start({}, {tmp.Variable()}, {"--watch", "cut"});
  const Window w = x_.WaitWindowNamed("Q.B. \u2014 watching cut", Ms(10000));
  ASSERT_NE(w, 0u) << watch.Errors();
  const std::optional<Rect> r = x_.Geometry(w);
  ASSERT_TRUE(r);
  Key(w, "plus KP_Add equal");
  const std::string note =
      "The recording is cut short: it ends at line " + std::to_string(lastLine) + ".";
  Shot shot;
  ASSERT_TRUE(
      PollPicture(x_, *r, Ms(40000), shot, [&](const Shot& s) { return ShowsNote(s, note); }))
      << "no closing line: " << note << "\n"
      << watch.Errors();
  Keep(shot, "watch-cut");
  EXPECT_NE(watch.Errors().find("cut.script is cut short"), std::string::npos) << watch.Errors();
  Key(w, "Escape");
  std::optional<int> code = watch.WaitExit(Ms(10000));
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0) << watch.Errors();
  EXPECT_TRUE(tmp.Empty()) << "the scratch copy was left behind";

  // Ended from outside while it plays (its terminal closed), it still takes its scratch copy with
  // it.
  Game& killed = watches_.emplace_back(Game::SameFolderAs{game_});
  killed.Start({}, {tmp.Variable()}, {"--watch", "cut"});
  ASSERT_NE(x_.WaitWindowNamed("Q.B. \u2014 watching cut", Ms(10000)), 0u) << killed.Errors();
  const auto deadline = Clock::now() + Ms(5000);
  while (tmp.Empty() && Clock::now() < deadline) std::this_thread::sleep_for(Ms(20));
  EXPECT_FALSE(tmp.Empty()) << "no scratch copy";
  killed.Signal(SIGHUP);  // the terminal it was started from closed
  code = killed.WaitExit(Ms(10000));
  ASSERT_TRUE(code) << killed.Errors();
  EXPECT_EQ(*code, 0) << killed.Errors();
  EXPECT_TRUE(tmp.Empty()) << "the scratch copy was left behind after a hang-up";
}

TEST_F(Watch, ARecordingThatCannotBeWatchedIsSaidInTheErrorBox) {
  fs::create_directories(game_.Dir() / "replays");
  struct Case {
    const char* name;
    std::string script;
    bool draws;
    int status;
    std::string said;  // on standard error, after "qb: "
  };
  const std::string header =
      "# qb 1.0.0: the session of 2026-12-18 10:11:12\n"
      "# the count of runs at the start (dat/my.dat): 3\n";
  const fs::path dir = game_.Dir() / "replays";
  const Case cases[] = {
      {"nodraws", header + "frame 2\nclose\n", false, 2,
       "cannot read the draws file " + (dir / "nodraws.draws").string()},
      {"badline", header + "frame 2\nclick 10\nclose\n", true, 2,
       (dir / "badline.script").string() + ": line 4: \"click\" takes 2 arguments"},
      {"oldversion",
       "# qb 0.9.0: the session of 2026-12-18 10:11:12\n" + header.substr(header.find('\n') + 1),
       true, 2, (dir / "oldversion.script").string() + ": line 1: recorded by qb 0.9.0"},
      {"outofdraws",
       header + "frame 2\nclick 200 300\nclick 200 300\nclick 200 300\nframe 30\nclose\n", true, 3,
       (dir / "outofdraws.draws").string() + ": out of draws at line 6 of"},
      {"countrange",
       header.substr(0, header.find('\n') + 1) +
           "# the count of runs at the start (dat/my.dat): 99999999999\nclose\n",
       true, 2,
       (dir / "countrange.script").string() +
           ": line 2: the count of runs at the start is out of range: 99999999999\n"},
      {"countpastheader",
       header.substr(0, header.find('\n') + 1) + "#\n#\n#\n#\n#\n#\n#\n" +
           header.substr(header.find('\n') + 1) + "close\n",
       true, 2,
       (dir / "countpastheader.script").string() +
           ": no count of runs at the start in its first 8 lines"},
      {"controlbytes", header + "click \x1b]0;x\x07 1\nclose\n", true, 2,
       (dir / "controlbytes.script").string() +
           ": line 3: coordinates must be integers: \\x1b]0;x\\x07 1\n"},
      {"otherdraws",
       header + "# the session's mark, which its draws file names too: 00000000000000aa\nclose\n",
       true, 2,
       (dir / "otherdraws.draws").string() + ": no session's mark, and the script " +
           (dir / "otherdraws.script").string() + " is of the session 00000000000000aa"},
      {"fifo", "", false, 2,
       "cannot read the script " + (dir / "fifo.script").string() + ": a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string_view(c.name) == "fifo") {
      ASSERT_EQ(::mkfifo((dir / "fifo.script").c_str(), 0644), 0);
    } else {
      WriteFile(dir / (std::string(c.name) + ".script"), c.script);
    }
    if (c.draws) WriteFile(dir / (std::string(c.name) + ".draws"), "");
    Game& watch = watches_.emplace_back(Game::SameFolderAs{game_});
    watch.Start({}, {}, {"--watch", c.name});
    // A name that leads to no recording leaves the title without one.
    const Window w = x_.WaitWindowNamed(std::string_view(c.name) == "fifo"
                                            ? std::string("Q.B. \u2014 watching")
                                            : std::string("Q.B. \u2014 watching ") + c.name,
                                        Ms(10000));
    ASSERT_NE(w, 0u) << watch.Errors();
    const std::optional<Rect> r = x_.Geometry(w);
    ASSERT_TRUE(r);
    Shot shot;
    EXPECT_TRUE(PollPicture(x_, *r, Ms(8000), shot, [](const Shot& s) {
      return FindBox(s).has_value();
    })) << "no error box";
    Keep(shot, std::string("watch-refused-") + c.name);
    Key(w, "Return");
    const std::optional<int> code = watch.WaitExit(Ms(10000));
    ASSERT_TRUE(code) << watch.Errors();
    EXPECT_EQ(*code, c.status) << watch.Errors();
    EXPECT_NE(watch.Errors().find("qb: " + c.said), std::string::npos) << watch.Errors();
  }
}

}  // namespace
}  // namespace qb::e2e
