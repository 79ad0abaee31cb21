// The flight recorder: what it writes for the events that reach the form, that qb-replay reads
// it and plays it back to the same state step by step and to the same files, a recording cut
// short, and the folder of recordings it keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "platform/Errors.h"
#include "replay/Recorder.h"
#include "replay/Replay.h"
#include "shell/InputRouter.h"
#include "shell/KeyboardPlay.h"
#include "shell/PictureSize.h"
#include "shell/Session.h"
#include "support/FormFixture.h"
#include "testkit/AnswerRows.h"
#include "testkit/Slurp.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// The dialogs of the reset prompt, with the game's frames going on while each is open, as the
// desktop's dialog boxes keep them going.
class ModalDialogs : public ScriptedDialogs {
 public:
  std::function<void()> Idle;
  DialogResult Confirm(const std::string& text) override {
    if (Idle) Idle();
    return ScriptedDialogs::Confirm(text);
  }
  void Message(const std::string& text) override {
    if (Idle) Idle();
    ScriptedDialogs::Message(text);
  }
};

// The save file and the play records of a program folder, by name.
std::map<std::string, std::string> SavedFiles(const fs::path& dir) {
  std::map<std::string, std::string> files{{"dat/my.dat", Slurp(dir / "dat" / "my.dat")}};
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().filename().string()] = Slurp(e.path());
  return files;
}

// A session of the game as the program entry wires it: the form's draws and dialogs through
// the recorder's taps, the window's events through the router, the recordings in replays/ of
// the program folder.
struct LiveSession {
  explicit LiveSession(RandomSource& source, const std::tm& start = At(2026, 12, 18, 10, 11, 12))
      : session({mixer, shown, clock, source, PortableFolders(dir.Dir().string())},
                RecordingPlace{(dir.Dir() / "replays").string(), start}),
        recorder(*session.Recording()),
        form(session.Form()),
        router(session.Router()) {
    dir.WriteFile("dat/my.dat", "4\r\n");
    shown.Idle = [this] { Frames(1); };
    session.Start();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Pass(form.Timer1.Interval / 1000.0);
      router.TimerEvent();
    }
  }
  void Move(int x, int y) {
    InputEvent e;
    e.Kind = InputEvent::Type::MouseMove;
    e.X = x;
    e.Y = y;
    router.Deliver(e);
  }
  void Press(MouseButton b, int x, int y) {
    InputEvent e;
    e.Kind = InputEvent::Type::MouseDown;
    e.Button = b;
    e.X = x;
    e.Y = y;
    router.Deliver(e);
  }
  void Key(int key, bool repeat = false) {
    InputEvent e;
    e.Kind = InputEvent::Type::KeyDown;
    e.Key = key;
    e.Repeat = repeat;
    router.Deliver(e);
  }
  void Close() {
    InputEvent e;
    e.Kind = InputEvent::Type::Close;
    EXPECT_FALSE(router.Deliver(e));
  }

  FormFixture dir;  // for its program folder with the game's data
  FixedClock clock{45000.0};
  SilentWaveMixer mixer;
  ModalDialogs shown;
  Session session;
  replay::Recorder& recorder;
  TForm1& form;
  InputRouter& router;
};

// What qb-replay does with the two files: both parsed, then run in a fresh copy of the
// program folder as it was before the session.
struct Replayed {
  int Status = 0;
  std::string Out;
  std::string Err;
  std::map<std::string, std::string> Files;
};

Replayed Replay(const std::string& script, const std::string& draws) {
  FormFixture dir;
  dir.WriteFile("dat/my.dat", "4\r\n");
  std::istringstream scriptIn(script), drawsIn(draws);
  std::ostringstream out, err;
  const replay::Script commands = replay::ParseScript(scriptIn, &err);
  Replayed r;
  r.Status =
      replay::Run(dir.Dir().string(), replay::ParseDraws(drawsIn, "draws"), commands, out, err);
  r.Out = out.str();
  r.Err = err.str();
  r.Files = SavedFiles(dir.Dir());
  return r;
}

TEST(Recorder, WritesEachEventThatReachedTheFormAsItsLine) {
  std::vector<std::int64_t> values;
  values.reserve(300);
  for (int i = 0; i < 300; ++i) values.push_back(7 * i + 3);
  ScriptedRandom source(values);
  LiveSession s(source);
  const fs::path script = s.dir.Dir() / "replays" / "2026-12-18T10-11-12.script";
  const fs::path draws = s.dir.Dir() / "replays" / "2026-12-18T10-11-12.draws";
  ASSERT_EQ(s.recorder.ScriptPath(), script.string());
  ASSERT_EQ(s.recorder.DrawsPath(), draws.string());

  s.Frames(2);
  s.Move(100, 50);
  s.Move(120, 60);
  s.Frames(3);
  // The reset prompt, with a frame behind each of its boxes: Yes, Yes, No resets.
  s.shown.Replies = {DialogResult::Yes, DialogResult::Yes, DialogResult::No};
  s.Key(VK_F1);
  ASSERT_EQ(s.form.Player.PlayCount, 0);
  s.Key(0x41);  // A: nothing to the game
  s.Press(MouseButton::Left, 120, 60);
  s.Key(VK_RETURN);
  s.Key(VK_RETURN, true);
  s.Key(VK_2);
  s.Frames(1);
  s.Key(VK_DOWN);
  s.Key(VK_DOWN, true);
  s.Frames(1);
  s.Key(VK_I);
  s.Press(MouseButton::Middle, kBarMiddle, RowMiddle(4));
  // Each line is in the file as soon as its step has run.
  EXPECT_EQ(Lines(Slurp(script)).back(), "middle 165 171");
  s.Close();
  s.Frames(2);  // after the close: nothing more

  const std::vector<std::string> lines = Lines(Slurp(script));
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].starts_with("# qb ")) << lines[0];
  EXPECT_NE(lines[0].find("2026-12-18 10:11:12"), std::string::npos) << lines[0];
  // The session's mark, which the draws file's first line names too.
  ASSERT_GT(lines.size(), 1u);
  const std::string markLead = "# the session's mark, which its draws file names too: ";
  ASSERT_TRUE(lines[1].starts_with(markLead)) << lines[1];
  const std::string mark = lines[1].substr(markLead.size());
  EXPECT_EQ(mark.size(), 16u) << mark;
  const std::vector<std::string> expected = {
      // The count a replay starts from, as the program entry writes it.
      "# the count of runs at the start (dat/my.dat): 4",
      "frame 2",         // no pointer yet
      "move 120 60",     // the last of the two moves, before the frame
      "frame 3",         //
      "answer yes",      // the answers first, queued for the prompt
      "answer yes",      //
      "answer no",       //
      "key F1",          //
      "frame 4",         // the frames behind the three boxes and the message
      "click 120 60",    //
      "click 120 60",    // Enter, where the pointer was; held, nothing
      "move 165 95",     // 2: pointed at row 2
      "click 165 95",    //    and clicked there
      "frame 2",         // Down twice, the second held: no answers on show, no move
      "right 165 95",    // I, where 2 left the pointer
      "middle 165 171",  //
      "close",           //
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), expected);

  // Every draw as the value drawn, which the replay's v mod n gives back.
  std::string drawn = "# the draws of the session " + mark + "\n";
  for (std::size_t i = 0; i < source.Taken(); ++i)
    drawn += std::to_string(values[i] % source.Asked()[i]) + "\n";
  EXPECT_GT(source.Taken(), 0u);
  EXPECT_EQ(Slurp(draws), drawn);

  const Replayed r = Replay(Slurp(script), Slurp(draws));
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(r.Files, SavedFiles(s.dir.Dir()));
  EXPECT_TRUE(r.Files.contains("きろく0.txt")) << "the reset's record is missing";
}

// ---- a whole run ------------------------------------------------------------------------------

// The figures a step leaves, from the live form and from a dump of the replay.
std::string State(const TForm1& f) {
  std::ostringstream s;
  s << "scene " << f.Scene << " lv " << f.Player.Lv << " hp " << f.Player.Hp << " ark "
    << f.Player.Ark << " distance " << f.Player.Distance() << " items " << f.Player.ItemCount()
    << " playCount " << f.Player.PlayCount << " mouseY " << f.MouseY << " answerMode "
    << f.AnswerMode << " answerIndex " << f.AnswerIndex << " enemyHp " << f.EnemyHp;
  return s.str();
}

std::string DumpState(const std::string& dump) {
  auto number = [&](const std::string& key, std::size_t from = 0) {
    const std::string needle = "\"" + key + "\": ";
    const std::size_t at = dump.find(needle, from);
    return at == std::string::npos
               ? std::string("?")
               : std::to_string(std::strtoll(dump.c_str() + at + needle.size(), nullptr, 10));
  };
  return "scene " + number("scene") + " lv " + number("lv") + " hp " + number("hp") + " ark " +
         number("ark") + " distance " + number("distance") + " items " + number("itemCount") +
         " playCount " + number("playCount") + " mouseY " + number("mouseY") + " answerMode " +
         number("answerMode") + " answerIndex " + number("answerIndex") + " enemyHp " +
         number("hp", dump.find("\"enemy\""));
}

bool IsStep(const std::string& line) {
  for (const char* verb : {"click ", "middle ", "right ", "key "})
    if (line.starts_with(verb)) return true;
  return false;
}

// After each step of the live session: the state it left, the save file as it stood, and how
// far both recordings had got.
struct Step {
  std::string State;
  std::string SaveFile;
  std::uintmax_t ScriptBytes = 0;
  std::uintmax_t DrawsBytes = 0;
};

// Whole runs played as a player mixing the mouse and the keys would, from the start screen
// (with the reset prompt, answered any way) to the title again, `runs` times; then the window
// is closed.
std::vector<Step> PlayWholeRuns(LiveSession& s, std::uint32_t seed, int runs) {
  std::mt19937 rng(seed);
  std::vector<Step> steps;
  const fs::path script = s.recorder.ScriptPath(), draws = s.recorder.DrawsPath();
  std::uintmax_t seen = fs::file_size(script);
  // One action of the player: a step when it wrote a step's line.
  auto act = [&](auto&& action) {
    action();
    const std::uintmax_t now = fs::file_size(script);
    if (now == seen) return;
    const std::string added = Slurp(script).substr(seen);
    seen = now;
    if (IsStep(Lines(added).back())) {
      steps.push_back(
          {State(s.form), Slurp(s.dir.Dir() / "dat" / "my.dat"), now, fs::file_size(draws)});
    }
  };
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

  s.Frames(pick(4));
  const DialogResult replies[] = {DialogResult::Yes, DialogResult::No, DialogResult::Closed};
  for (int i = 0; i < 3; ++i) s.shown.Replies.push_back(replies[pick(3)]);
  act([&] { s.Key(VK_F1); });

  bool started = false;
  int ended = 0;
  for (int actions = 0; actions < 20000 && ended < runs; ++actions) {
    act([&] { s.Frames(pick(4)); });
    TForm1& f = s.form;
    if (pick(8) == 0) act([&] { s.Move(pick(kPictureWidth), pick(kPictureHeight)); });
    if (f.Scene >= 0 && pick(12) == 0) {
      if (pick(2) == 0) {
        act([&] { s.Key(VK_I); });
      } else {
        act([&] { s.Press(MouseButton::Right, pick(kPictureWidth), pick(kPictureHeight)); });
      }
      continue;
    }
    if (pick(16) == 0) act([&] { s.Key(VK_1 + pick(5), true); });  // held: nothing
    std::vector<int> rows;
    for (int k = 1; k <= 5; ++k)
      if (f.AnswerMode == answermode::OnShow && !f.Answer[k].empty()) rows.push_back(k);
    if (rows.empty() || pick(10) == 0) {
      // Anything moves the story on; on a question, a row without an answer does nothing.
      switch (pick(4)) {
        case 0: act([&] { s.Key(VK_RETURN); }); break;
        case 1: act([&] { s.Key(VK_SPACE); }); break;
        case 2: act([&] { s.Key(VK_1 + pick(5)); }); break;
        default:
          act([&] { s.Press(MouseButton::Left, pick(kPictureWidth), pick(kPictureHeight)); });
      }
    } else {
      const int k = rows[static_cast<std::size_t>(pick(static_cast<int>(rows.size())))];
      switch (pick(4)) {
        case 0: act([&] { s.Key(VK_1 + k - 1); }); break;
        case 1:
          act([&] {
            s.Press(MouseButton::Left, pick(kPictureWidth), RowTop(k) + pick(kRowHeight));
          });
          break;
        case 2:
          act([&] { s.Press(MouseButton::Middle, pick(kBarWidth), RowTop(k) + pick(kRowHeight)); });
          break;
        default:
          // The bar to the row with Up and Down, held or not, then Enter or Space.
          for (int presses = 0; presses < 8 && RowOf(f.MouseY) != k; ++presses) {
            const int bar = RowOf(f.MouseY);
            act([&] { s.Key(bar > k ? VK_UP : VK_DOWN, pick(2) == 0); });
            if (pick(3) == 0) act([&] { s.Frames(1); });
          }
          act([&] { s.Key(pick(2) == 0 ? VK_RETURN : VK_SPACE); });
      }
    }
    started = started || f.Scene >= 0;
    if (started && f.Scene == -1) {
      ++ended;
      started = false;
    }
  }
  EXPECT_EQ(ended, runs) << "a run did not end: " << State(s.form);
  s.Frames(pick(4));
  s.Close();
  return steps;
}

// The script with a dump after each step's line, and the dumps' states.
std::string WithDumps(const std::string& script) {
  std::string text;
  for (const std::string& line : Lines(script)) {
    text += line + "\n";
    if (IsStep(line)) text += "dump\n";
  }
  return text;
}

std::vector<std::string> DumpStates(const std::string& out) {
  std::vector<std::string> states;
  for (const std::string& dump : Lines(out)) states.push_back(DumpState(dump));
  return states;
}

TEST(Recorder, AWholeRunOfMouseAndKeysReplaysToTheSameStateAndFiles) {
  for (std::uint32_t seed : {11u, 12u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ClockSeededRandom source(seed);
    LiveSession s(source);
    const std::vector<Step> steps = PlayWholeRuns(s, seed, 3);
    const std::string script = Slurp(s.recorder.ScriptPath());
    EXPECT_TRUE(Lines(script).back() == "close");

    const Replayed r = Replay(WithDumps(script), Slurp(s.recorder.DrawsPath()));
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    const std::vector<std::string> replayed = DumpStates(r.Out);
    ASSERT_EQ(replayed.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
      ASSERT_EQ(replayed[i], steps[i].State) << "after step " << i + 1;
    const std::map<std::string, std::string> live = SavedFiles(s.dir.Dir());
    EXPECT_EQ(r.Files, live);
    const std::string record = "きろく" + std::to_string(s.form.Player.PlayCount) + ".txt";
    EXPECT_TRUE(live.contains(record)) << "the last run's record is missing";
  }
}

// The game killed in the middle of a step: the script ends in part of that step's line (its
// first letters), the draws in part of a number the step drew. The replay goes up to the last
// whole line, in the same state as the live game there, says where it ended and saves nothing
// at the end.
TEST(Recorder, ARecordingCutShortReplaysToItsLastWholeLine) {
  ClockSeededRandom source(23);
  LiveSession s(source);
  const std::vector<Step> steps = PlayWholeRuns(s, 23, 2);
  const std::string script = Slurp(s.recorder.ScriptPath());
  const std::string draws = Slurp(s.recorder.DrawsPath());
  // A step about the middle of the session whose next step drew a number of two digits or more.
  std::vector<std::size_t> cuts;
  for (std::size_t i = 0; i + 2 < steps.size(); ++i) {
    if (steps[i + 1].DrawsBytes == steps[i].DrawsBytes) continue;
    const std::string drawn = draws.substr(0, steps[i + 1].DrawsBytes - 1);
    const std::size_t lineEnd = drawn.rfind('\n');
    if (drawn.size() - (lineEnd == std::string::npos ? 0 : lineEnd + 1) >= 2) cuts.push_back(i);
  }
  ASSERT_FALSE(cuts.empty()) << "no step drew a number of two digits";
  const std::size_t k = cuts[cuts.size() / 2];

  const std::string whole = script.substr(0, steps[k].ScriptBytes);
  const std::string cutScript = WithDumps(whole) + script.substr(steps[k].ScriptBytes, 3);
  const std::string cutDraws = draws.substr(0, steps[k + 1].DrawsBytes - 2);
  ASSERT_NE(cutScript.back(), '\n');
  ASSERT_NE(cutDraws.back(), '\n');

  const Replayed r = Replay(cutScript, cutDraws);
  EXPECT_EQ(r.Status, 0) << r.Err;
  const std::size_t lastLine = Lines(whole).size();
  EXPECT_NE(r.Err.find("line " + std::to_string(lastLine + k + 2) + " is cut short"),
            std::string::npos)
      << r.Err;
  EXPECT_NE(r.Err.find("the script ends at line " + std::to_string(lastLine + k + 1) +
                       " without a close"),
            std::string::npos)
      << r.Err;
  const std::vector<std::string> replayed = DumpStates(r.Out);
  ASSERT_EQ(replayed.size(), k + 1);
  for (std::size_t i = 0; i <= k; ++i) ASSERT_EQ(replayed[i], steps[i].State) << "step " << i + 1;
  EXPECT_EQ(r.Files.at("dat/my.dat"), steps[k].SaveFile);
}

// ---- the folder of recordings ---------------------------------------------------------------

TEST(Recorder, KeepsTheNewestSessionsAndNamesEachOnce) {
  TempDir dir;
  const fs::path folder = dir.Path() / "replays";
  fs::create_directory(folder);
  auto touch = [&](const std::string& name) { std::ofstream(folder / name) << "x\n"; };
  // 25 older sessions, one of them only half there, two within one second.
  std::vector<std::string> sessions;
  for (int day = 1; day <= 24; ++day) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "2026-11-%02dT09-00-00", day);
    sessions.push_back(stem);
  }
  sessions.insert(sessions.begin() + 12, "2026-11-12T09-00-00-2");
  for (const std::string& stem : sessions) {
    touch(stem + ".script");
    if (stem != "2026-11-03T09-00-00") touch(stem + ".draws");
  }
  // Names the recorder never gives.
  const std::vector<std::string> others = {"notes.txt",
                                           "2026-11-01T09-00-00.txt",
                                           "old.script",
                                           "2026-11-01T09-00-00.script~",
                                           "2026-11-01.draws",
                                           "2026-11-01T09-00-00-1.script",
                                           "2026-11-01T09-00-00-02.draws"};
  for (const std::string& name : others) touch(name);

  const std::tm start = At(2026, 12, 18, 10, 11, 12);
  {
    replay::Recorder first(folder.string(), start);
    replay::Recorder second(folder.string(), start);  // started in the same second
    EXPECT_EQ(first.ScriptPath(), (folder / "2026-12-18T10-11-12.script").string());
    EXPECT_EQ(second.ScriptPath(), (folder / "2026-12-18T10-11-12-2.script").string());
    EXPECT_EQ(second.DrawsPath(), (folder / "2026-12-18T10-11-12-2.draws").string());
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());

  std::vector<std::string> expected = others;
  // The two of today and the 18 newest before them; the oldest 7 (the half one among them) go.
  for (std::size_t i = sessions.size() - 18; i < sessions.size(); ++i) {
    expected.push_back(sessions[i] + ".script");
    expected.push_back(sessions[i] + ".draws");
  }
  for (const char* name : {"2026-12-18T10-11-12.script", "2026-12-18T10-11-12.draws",
                           "2026-12-18T10-11-12-2.script", "2026-12-18T10-11-12-2.draws"})
    expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

// Sessions are kept by the times of their files, not by what their names say: a clock once
// set ahead names sessions in 2099, and those must not push out the sessions recorded since.
TEST(Recorder, KeepsTheNewestSessionsByTheirFilesTimes) {
  TempDir dir;
  const fs::path folder = dir.Path() / "replays";
  fs::create_directory(folder);
  const auto now = fs::file_time_type::clock::now();
  auto session = [&](const std::string& stem, std::chrono::hours age) {
    for (const char* suffix : {".script", ".draws"}) {
      std::ofstream(folder / (stem + suffix)) << "x\n";
      fs::last_write_time(folder / (stem + suffix), now - age);
    }
  };
  // Nineteen sessions from the days the clock was ahead, weeks ago; the session before this
  // one, an hour ago.
  for (int day = 1; day <= 19; ++day) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "2099-01-%02dT09-00-00", day);
    session(stem, std::chrono::hours(24 * (40 - day)));
  }
  session("2026-12-18T09-11-12", std::chrono::hours(1));
  { replay::Recorder r(folder.string(), At(2026, 12, 18, 10, 11, 12)); }
  EXPECT_TRUE(fs::exists(folder / "2026-12-18T09-11-12.script")) << "the session before is gone";
  EXPECT_TRUE(fs::exists(folder / "2026-12-18T10-11-12.script"));
  // The oldest by its files' times goes, whatever its name.
  EXPECT_FALSE(fs::exists(folder / "2099-01-01T09-00-00.script"));
  EXPECT_FALSE(fs::exists(folder / "2099-01-01T09-00-00.draws"));
  EXPECT_TRUE(fs::exists(folder / "2099-01-02T09-00-00.script"));
  EXPECT_TRUE(fs::exists(folder / "2099-01-19T09-00-00.script"));
}

TEST(Recorder, AFolderThatCannotBeMadeIsNamed) {
  TempDir dir;
  std::ofstream(dir.Path() / "taken") << "a file where the folder would go\n";
  const std::string folder = (dir.Path() / "taken" / "replays").string();
  try {
    replay::Recorder r(folder, At(2026, 12, 18, 10, 11, 12));
    ADD_FAILURE() << "a recording started in " << folder;
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << e.what();
  }
  // A link at replays/ leads nowhere: nothing is recorded or removed where it points.
  TempDir elsewhere;
  std::ofstream(elsewhere.Path() / "2026-01-01T00-00-00.script") << "someone's\n";
  fs::create_symlink(elsewhere.Path(), dir.Path() / "replays");
  for (int i = 0; i < replay::Recorder::kSessionsKept + 1; ++i) {
    try {
      replay::Recorder r((dir.Path() / "replays").string(), At(2026, 12, 18, 10, 11, 12));
      ADD_FAILURE() << "a recording started through a link";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("a symbolic link"), std::string::npos) << e.what();
    }
  }
  std::size_t there = 0;
  for (const auto& e : fs::directory_iterator(elsewhere.Path())) there += !e.path().empty();
  EXPECT_EQ(there, 1u);
}

}  // namespace
}  // namespace qb::test
