// A kill at any instant of a save: a recorded session that saves at every occasion the game
// has (a reset, a run's end, the close) is killed with SIGKILL right before and right after each
// file call of its saves, by the kill preload. After each kill the next start must read the
// folder as whole (the count of runs with the play record of that count, or neither, and no
// leftover), and the recording must replay through exactly those files: the replay is the same
// saves, or at most the one save of the step the kill cut short ahead of them, as the recording
// of a step is written before any file the step writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "platform/OutputFile.h"
#include "replay/Replay.h"
#include "shell/HeadlessForm.h"
#include "shell/RunHandler.h"
#include "support/TempDir.h"
#include "testkit/ProgramDir.h"
#include "testkit/Slurp.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

// A program folder as a session starts from.
struct SessionSetup {
  const char* Name;
  const char* SaveFile;      // dat/my.dat
  std::vector<int> Records;  // the play records of earlier runs there
  bool Reset;                // the session resets the count first
  const char* Tag;           // its test's name
};

const SessionSetup kSetups[] = {
    {"a reset, a run and the close", "4\r\n", {1, 2, 3, 4}, true, "ResetRunAndClose"},
    // The first save keeps the unreadable save file aside; the count goes on after record 2.
    {"an unreadable save file, a run and the close",
     "four\r\n",
     {1, 2},
     false,
     "UnreadableSaveFileRunAndClose"},
};

void Lay(const SessionSetup& setup, const ProgramDir& dir) {
  dir.Write("dat/my.dat", setup.SaveFile);
  for (int run : setup.Records) {
    dir.Write("きろく" + std::to_string(run) + ".txt", "the record of run " + std::to_string(run));
  }
}

// The saved files as they stand: the save file, the play records, and anything else beside
// them (a save's new file left over). Kept-aside save files are listed apart: a kill can leave
// a second one, and what matters of them is that the unreadable file is never lost.
struct Saved {
  std::map<std::string, std::string> Files;
  std::map<std::string, std::string> KeptAside;
  bool operator==(const Saved& o) const { return Files == o.Files; }
};

Saved SavedFiles(const fs::path& dir) {
  Saved saved;
  for (const auto& e : fs::directory_iterator(dir / "dat")) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("my.dat.unreadable")) {
      saved.KeptAside["dat/" + name] = Slurp(e.path());
    } else if (name.starts_with("my.dat")) {
      saved.Files["dat/" + name] = Slurp(e.path());
    }
  }
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) saved.Files[e.path().filename().string()] = Slurp(e.path());
  }
  return saved;
}

std::string SaveFileOf(const Saved& s) {
  const auto it = s.Files.find("dat/my.dat");
  return it == s.Files.end() ? "(none)" : it->second;
}

std::string Shown(const Saved& s) {
  std::string text;
  for (const auto& [name, content] : s.Files)
    text += "  " + name + ": " + content.substr(0, 40) + "\n";
  return text;
}

// One call the preload counted: its number, what it was and the file.
struct Call {
  long Number;
  std::string What;
  std::string Path;
  bool OfSave() const {
    return Path.find("/replays") == std::string::npos && !What.ends_with("-read");
  }
};

std::vector<Call> Calls(const std::string& log) {
  std::vector<Call> calls;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    Call c;
    words >> c.Number >> c.What;
    std::getline(words >> std::ws, c.Path);
    calls.push_back(c);
  }
  return calls;
}

// The session run in `dir` under the kill preload: killed at call `at` (before or after it),
// or, with `at` 0, run whole with its calls logged to `log`.
pid_t Start(const fs::path& dir, long at, bool before, const fs::path& log, bool reset) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::setenv("LD_PRELOAD", QB_KILL_PRELOAD_FILE, 1);
  // The preload comes before AddressSanitizer's runtime in a sanitized build.
  ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
  ::setenv("QB_KILL_DIR", dir.c_str(), 1);
  ::setenv("QB_KILL_AT", std::to_string(at).c_str(), 1);
  ::setenv("QB_KILL_WHEN", before ? "before" : "after", 1);
  if (!log.empty()) ::setenv("QB_KILL_LOG", log.c_str(), 1);
  const int out = ::open("/dev/null", O_WRONLY);
  ::dup2(out, STDOUT_FILENO);
  ::execl(QB_SAVING_SESSION_FILE, QB_SAVING_SESSION_FILE, dir.c_str(), reset ? "--reset" : nullptr,
          nullptr);
  ::_exit(127);
}

// Its end: the wait status, or -1 when it ran past `seconds` (and was stopped).
int Wait(pid_t pid, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    int status = 0;
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) return status;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// What the next start makes of the folder: its count, and the error it shows, if any.
struct NextStart {
  int Count = 0;
  std::string Errors;
};

NextStart StartAgain(const fs::path& dir) {
  HeadlessServices services;
  TForm1 form(HeadlessFormServices(services, PortableFolders(dir.string())));
  RunHandler(form, [&] { form.FormCreate(); });
  NextStart next{form.Player.PlayCount, ""};
  for (const std::string& e : services.Dialogs.Errors) next.Errors += e + "\n";
  return next;
}

// The recording replayed in a fresh folder laid out as the session's was: the saved files
// before the first save and after each (the rename of the count is a save's last call).
struct Replayed {
  std::vector<Saved> AfterSaves;
  int Status = 0;
  std::string Err;
};

Replayed Replay(const SessionSetup& setup, const std::string& script, const std::string& draws) {
  ProgramDir dir(fs::path(QB_SOURCE_DIR) / "assets");
  Lay(setup, dir);
  Replayed r;
  r.AfterSaves.push_back(SavedFiles(dir.Path()));
  const std::string count = (dir.Path() / "dat" / "my.dat").string();
  SetAfterWriteHook([&](const std::string& path) {
    if (path == count) r.AfterSaves.push_back(SavedFiles(dir.Path()));
  });
  std::istringstream scriptIn(script), drawsIn(draws);
  std::ostringstream out, err;
  try {
    const replay::Script commands = replay::ParseScript(scriptIn, &err);
    r.Status =
        replay::Run(dir.Path().string(), replay::ParseDraws(drawsIn, "draws"), commands, out, err);
  } catch (const replay::BadInput& bad) {
    err << bad.Message;
    r.Status = replay::kBadInputStatus;
  }
  SetAfterWriteHook(nullptr);
  r.Err = err.str();
  return r;
}

struct KillPoint {
  long At;
  bool Before;
};

// Each session's kill points are dealt out over a few tests, every one of which runs the
// session once whole for its calls and then its share of the points, so that ctest runs them
// side by side.
constexpr int kShares = 3;

struct Share {
  SessionSetup Setup;
  int Index;  // the points i with i % kShares == Index
};

// What ctest shows beside the test's name.
void PrintTo(const Share& share, std::ostream* out) {
  *out << share.Setup.Name << ", share " << share.Index + 1 << " of " << kShares;
}

std::vector<Share> Shares() {
  std::vector<Share> shares;
  for (const SessionSetup& setup : kSetups) {
    for (int i = 0; i < kShares; ++i) shares.push_back({setup, i});
  }
  return shares;
}

class WriteAhead : public ::testing::TestWithParam<Share> {};

TEST_P(WriteAhead,
       AKillAtAnyFileCallOfASaveLeavesFilesTheNextStartReadsAsWholeAndTheRecordingReplaysTo) {
  int points = 0, replayedEqual = 0, replayedOneSaveAhead = 0, finished = 0;
  {
    const SessionSetup& setup = GetParam().Setup;
    SCOPED_TRACE(setup.Name);
    TempDir logs;
    // The session once whole, for its calls.
    const fs::path fullLog = logs.Path() / "whole";
    {
      ProgramDir dir(fs::path(QB_SOURCE_DIR) / "assets");
      Lay(setup, dir);
      ASSERT_EQ(Wait(Start(dir.Path(), 0, true, fullLog, setup.Reset), 120), 0);
    }
    const std::vector<Call> calls = Calls(Slurp(fullLog));
    // Every call of each save, and the few before its first (the lines of its step the
    // recording writes ahead) and after its last; before and after each.
    constexpr long kBefore = 5, kAfter = 2;
    std::vector<KillPoint> kills;
    long last = 0;
    int saveCalls = 0;
    for (const Call& c : calls) {
      if (!c.OfSave()) continue;
      ++saveCalls;
      for (long n = std::max(last + 1, c.Number - kBefore);
           n <= std::min<long>(static_cast<long>(calls.size()), c.Number + kAfter); ++n) {
        kills.push_back({n, true});
        kills.push_back({n, false});
        last = n;
      }
    }
    // Each save writes two new files (five calls each at the least) and renames them.
    ASSERT_GE(saveCalls, (setup.Reset ? 3 : 2) * 10) << "fewer saves than the session makes";
    std::vector<KillPoint> share;
    for (std::size_t i = 0; i < kills.size(); ++i) {
      if (static_cast<int>(i % kShares) == GetParam().Index) share.push_back(kills[i]);
    }
    kills = std::move(share);

    // Killed at each point, four at a time; then each folder is looked at.
    std::vector<std::unique_ptr<ProgramDir>> dirs;
    std::vector<int> statuses(kills.size());
    for (std::size_t i = 0; i < kills.size();) {
      std::vector<std::pair<std::size_t, pid_t>> running;
      for (; i < kills.size() && running.size() < 4; ++i) {
        dirs.push_back(std::make_unique<ProgramDir>(fs::path(QB_SOURCE_DIR) / "assets"));
        Lay(setup, *dirs.back());
        running.emplace_back(
            i, Start(dirs.back()->Path(), kills[i].At, kills[i].Before, {}, setup.Reset));
      }
      for (auto [k, pid] : running) statuses[k] = Wait(pid, 120);
    }
    for (std::size_t i = 0; i < kills.size(); ++i) {
      const KillPoint& kill = kills[i];
      const Call& call = calls[static_cast<std::size_t>(kill.At - 1)];
      SCOPED_TRACE("killed " + std::string(kill.Before ? "before" : "after") + " call " +
                   std::to_string(kill.At) + " (" + call.What + " " + call.Path + ")");
      const fs::path dir = dirs[i]->Path();
      ASSERT_TRUE(WIFSIGNALED(statuses[i]) && WTERMSIG(statuses[i]) == SIGKILL)
          << "the session was not killed there: " << statuses[i];
      ++points;
      const Saved killed = SavedFiles(dir);
      const NextStart next = StartAgain(dir);
      const Saved disk = SavedFiles(dir);
      finished += SaveFileOf(killed) != SaveFileOf(disk);
      // Nothing of a save is left beside the files.
      for (const auto& [name, content] : disk.Files) {
        EXPECT_EQ(name.find(".new"), std::string::npos) << name << " left after the next start";
      }
      // The unreadable save file is never lost: it is still the save file, or kept aside.
      if (std::string_view(setup.SaveFile) == "four\r\n") {
        bool kept = SaveFileOf(disk) == setup.SaveFile;
        for (const auto& [name, content] : disk.KeptAside) kept |= content == setup.SaveFile;
        EXPECT_TRUE(kept) << "the unreadable save file is gone";
      }
      std::string script, draws;
      for (const auto& e : fs::directory_iterator(dir / "replays")) {
        if (e.path().extension() == ".script") script = Slurp(e.path());
        if (e.path().extension() == ".draws") draws = Slurp(e.path());
      }
      const Replayed r = Replay(setup, script, draws);
      // A kill in a step's save plays as a recording cut short in its last step.
      EXPECT_EQ(r.Status, replay::kRanToTheEnd) << r.Err;
      // The disk is the replay after one of its saves: its last, or the one before it when
      // the kill came before the cut save had put its record in place.
      std::optional<std::size_t> same;
      for (std::size_t k = 0; k < r.AfterSaves.size(); ++k)
        if (r.AfterSaves[k] == disk) same = k;
      ASSERT_TRUE(same) << "the next start finds files no replay of the recording gives:\n"
                        << Shown(disk) << "the replay's last save gave:\n"
                        << Shown(r.AfterSaves.back()) << r.Err;
      const std::size_t ahead = r.AfterSaves.size() - 1 - *same;
      ASSERT_LE(ahead, 1u) << "the replay is ahead of the disk by " << ahead << " saves\n" << r.Err;
      (ahead == 0 ? replayedEqual : replayedOneSaveAhead) += 1;
      // The count read is the count on the disk (or, for a save file still unreadable, the
      // highest record's, as ever).
      const std::string onDisk = SaveFileOf(disk);
      if (onDisk != setup.SaveFile) {
        EXPECT_EQ(std::to_string(next.Count) + "\r\n", onDisk) << next.Errors;
      }
    }
  }
  std::printf(
      "kill points %d: the replay gives the disk's files %d times, one save ahead %d "
      "times; the next start finished a cut save %d times\n",
      points, replayedEqual, replayedOneSaveAhead, finished);
}

INSTANTIATE_TEST_SUITE_P(Sessions, WriteAhead, ::testing::ValuesIn(Shares()),
                         [](const ::testing::TestParamInfo<Share>& info) {
                           return std::string(info.param.Setup.Tag) + "Share" +
                                  std::to_string(info.param.Index + 1);
                         });

}  // namespace
}  // namespace qb::test
