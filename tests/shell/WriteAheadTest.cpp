// The recording is written ahead: the game killed after any one of its writes during a reset,
// a run's end or the close leaves a recording that replays through exactly the files it left
// on the disk, and never stops short of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "platform/OutputFile.h"
#include "replay/Recorder.h"
#include "replay/Replay.h"
#include "shell/InputRouter.h"
#include "shell/Session.h"
#include "support/Apart.h"
#include "support/FormFixture.h"
#include "testkit/AnswerRows.h"
#include "testkit/Slurp.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

constexpr char kStartCount[] = "4\r\n";
constexpr int kMostClicks = 3000;

// The files a save writes, as they stand: the save file, the play records and any new file
// beside them that a save cut short left.
std::map<std::string, std::string> SavedFiles(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir / "dat")) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("my.dat")) files["dat/" + name] = Slurp(e.path());
  }
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("きろく")) files[name] = Slurp(e.path());
  }
  return files;
}

bool IsRecording(const std::string& path) { return path.find("/replays/") != std::string::npos; }

// Appends one line to the log of writes, outside the game's writer.
void Log(const std::string& file, const std::string& line) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string text = line + "\n";
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    // The log is cut; the test then finds fewer writes than the game made.
  }
  ::close(fd);
}

// One session as the program entry wires it, in its own program folder: the reset confirmed,
// one whole run played with clicks on the first answer row, the close. Each write of the game
// is logged; with killAfter > 0 the process ends at once after that many, as a kill would end
// it.
std::string PlaySession(FormFixture& dir, const std::string& log, int killAfter) {
  int writes = 0;
  SetAfterWriteHook([&](const std::string& path) {
    Log(log, path);
    if (++writes == killAfter) ::_exit(0);
  });
  std::vector<std::int64_t> values;
  values.reserve(5000);
  for (int i = 0; i < 5000; ++i) values.push_back(7 * i + 3);
  ScriptedRandom source(values);
  FixedClock clock{45000.0};
  SilentWaveMixer mixer;
  ScriptedDialogs shown;
  tm start{};
  Session session({mixer, shown, clock, source, PortableFolders(dir.Dir().string())},
                  RecordingPlace{(dir.Dir() / "replays").string(), start});
  TForm1& form = session.Form();
  InputRouter& router = session.Router();
  if (!session.Recording()) return "not recorded: " + session.NotRecorded().value_or("");
  session.Start();
  auto frame = [&] {
    clock.Pass(form.Timer1.Interval / 1000.0);
    router.TimerEvent();
  };
  auto deliver = [&](InputEvent::Type type, int x, int y, int key = 0) {
    InputEvent e;
    e.Kind = type;
    e.Button = MouseButton::Left;
    e.X = x;
    e.Y = y;
    e.Key = key;
    return router.Deliver(e);
  };
  frame();
  // The reset prompt asks three times; the third answer that confirms it is No.
  shown.Replies = {DialogResult::Yes, DialogResult::Yes, DialogResult::No};
  deliver(InputEvent::Type::KeyDown, 0, 0, VK_F1);
  frame();
  bool started = false;
  for (int i = 0; i < kMostClicks; ++i) {
    deliver(InputEvent::Type::MouseDown, 100, RowMiddle(1));
    frame();
    if (form.Scene >= 0) started = true;
    if (started && form.Scene == -1) break;
  }
  frame();
  deliver(InputEvent::Type::Close, 0, 0);
  return started && form.Scene == -1 ? "played" : "the run did not end";
}

struct Replayed {
  bool Reached = false;  // made as many saving writes as the session
  std::map<std::string, std::string> Files;
  std::string Err;
};

// The recording played by qb-replay in a fresh copy of the folder as it was before the
// session; the files a save writes as they stood after `saveWrites` of its writes.
Replayed Replay(const std::string& script, const std::string& draws, int saveWrites) {
  FormFixture dir;
  dir.WriteFile("dat/my.dat", kStartCount);
  Replayed r;
  int writes = 0;
  if (saveWrites == 0) {
    r.Reached = true;
    r.Files = SavedFiles(dir.Dir());
  }
  SetAfterWriteHook([&](const std::string&) {
    if (++writes == saveWrites) {
      r.Reached = true;
      r.Files = SavedFiles(dir.Dir());
    }
  });
  std::istringstream scriptIn(script), drawsIn(draws);
  std::ostringstream out, err;
  try {
    const std::vector<replay::Command> commands = replay::ParseScript(scriptIn, &err);
    replay::Run(dir.Dir().string(), replay::ParseDraws(drawsIn, "draws"), commands, out, err);
  } catch (const replay::BadInput& bad) {
    err << bad.Message;
  }
  SetAfterWriteHook(nullptr);
  r.Err = err.str();
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(WriteAhead, AKillAfterAnyWriteLeavesARecordingThatReplaysToTheFilesOnDisk) {
  // The whole session once, to find its writes.
  TempDir logs;
  const std::string fullLog = (logs.Path() / "full").string();
  {
    FormFixture dir;
    dir.WriteFile("dat/my.dat", kStartCount);
    const Apart whole = RunApart([&] { return PlaySession(dir, fullLog, 0); }, false, 120);
    ASSERT_EQ(whole.How, Apart::End::Returned);
    ASSERT_EQ(whole.Text, "played");
  }
  const std::vector<std::string> writes = Lines(Slurp(fullLog));
  // The kill points: every write from a little before each save's first write to just after
  // its last, so that each step's line, the new files and the renames are all among them.
  constexpr int kBefore = 6, kAfter = 2;
  std::vector<int> points;
  int saves = 0;
  for (int i = 0; i < static_cast<int>(writes.size()); ++i) {
    if (IsRecording(writes[static_cast<std::size_t>(i)])) continue;
    ++saves;
    for (int k = std::max(1, i + 1 - kBefore);
         k <= std::min(static_cast<int>(writes.size()), i + 1 + kAfter); ++k)
      if (points.empty() || points.back() < k) points.push_back(k);
  }
  // The reset, the run's end and the close each write the save file and a record.
  ASSERT_GE(saves, 3 * 4) << "fewer saves than the session makes";

  for (int point : points) {
    SCOPED_TRACE("killed after write " + std::to_string(point) + " (" +
                 writes[static_cast<std::size_t>(point - 1)] + ")");
    FormFixture dir;
    dir.WriteFile("dat/my.dat", kStartCount);
    const std::string log = (logs.Path() / std::to_string(point)).string();
    const Apart killed = RunApart([&] { return PlaySession(dir, log, point); }, false, 120);
    ASSERT_EQ(killed.How, Apart::End::Returned);
    ASSERT_EQ(killed.Text, "") << "the session ended before the kill";
    int saveWrites = 0;
    for (const std::string& w : Lines(Slurp(log))) saveWrites += IsRecording(w) ? 0 : 1;
    std::string script, draws;
    for (const auto& e : fs::directory_iterator(dir.Dir() / "replays")) {
      if (e.path().extension() == ".script") script = Slurp(e.path());
      if (e.path().extension() == ".draws") draws = Slurp(e.path());
    }
    const Replayed r = Replay(script, draws, saveWrites);
    ASSERT_TRUE(r.Reached) << "the recording replays to fewer than the " << saveWrites
                           << " writes of the saves on the disk\n"
                           << r.Err;
    ASSERT_EQ(r.Files, SavedFiles(dir.Dir()));
  }
}

}  // namespace
}  // namespace qb::test
