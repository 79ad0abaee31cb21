// The cost of what the game does every frame and on every click, each set against the floor
// of the machine it runs on: one plain memcpy of a 512 x 384 x 3 frame, measured in the same
// run. The summary after the run gives every figure as a multiple of that floor.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BenchForm.h"
#include "platform/Canvas.h"
#include "platform/Cp932.h"
#include "platform/core/FontSource.h"
#include "replay/Recorder.h"
#include "replay/Replay.h"
#include "shell/PictureSize.h"

namespace qb::bench {
namespace {

constexpr std::size_t kFrameBytes = kPictureWidth * kPictureHeight * 3;

void FrameMemcpy(benchmark::State& state) {
  std::vector<std::uint8_t> from(kFrameBytes, 0x5A), to(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(FrameMemcpy);

// A block copy leaves alone rows that already hold what it would write, so a frame that
// follows an unchanged frame costs less than one after the background changed. The targets are
// measured on the latter: before every frame every row of the composed background counts as
// changed, without a pixel changing. The "Repeated" figures are the steady cost of the running
// game, frame after unchanged frame.
void BackgroundChanged(TForm1& form) { form.Bitmaps[bank::ComposedBackground].MarkAllChanged(); }

void PaintStartScreen(benchmark::State& state, bool fresh) {
  BenchForm f;
  TForm1& form = f.Form();
  for (auto _ : state) {
    if (fresh) BackgroundChanged(form);
    form.PaintFrame();
    benchmark::DoNotOptimize(std::as_const(form.cg).Data());
  }
}
void PaintFrameStartScreen(benchmark::State& state) { PaintStartScreen(state, true); }
void PaintFrameStartScreenRepeated(benchmark::State& state) { PaintStartScreen(state, false); }
BENCHMARK(PaintFrameStartScreen);
BENCHMARK(PaintFrameStartScreenRepeated);

// Five answers of the length the questionnaire's longest ones have.
const char* const kAnswers[5] = {
    "すぐに逃げる、後ろは振り返らない",           "話しかけてみる、もしかしたら友達になれるかも",
    "持っているITEMを全部差し出して許してもらう", "歌をうたって気をそらす",
    "何もしないでじっと相手の目を見つめ続ける",
};

// A question on show with the bar under the pointer, a full log of every kind of line, an
// enemy and a narration row being revealed: everything a frame can draw at once.
void QuestionFrame(benchmark::State& state, bool fresh) {
  BenchForm f;
  TForm1& form = f.Form();
  f.ToFirstQuestion();
  form.AskQuestion(Sjis(kAnswers[0]), Sjis(kAnswers[1]), Sjis(kAnswers[2]), Sjis(kAnswers[3]),
                   Sjis(kAnswers[4]));
  const char* const lines[] = {"攻撃力が 3アップしました",
                               "ITEM【ふしぎな石】を入手しました",
                               "HPが 12ダメージ!!→-4",
                               "LVが 1アップしました",
                               "torvaとの相性が 5％アップしました",
                               "敵に 27のダメージ!!",
                               "ARKが 40アップしました",
                               "敵の攻撃!! 痛恨の一撃",
                               "＞『歌をうたって気をそらす』を選択"};
  for (int i = 0; i < 12; ++i) form.AddLog(i % 9, Sjis(lines[i % 9]));
  form.EnemyPresent = 1;
  form.EnemyHp = 132;
  form.EnemyAttack = -17;
  form.EnemyDefence = 45;
  form.EnemyIntellect = 8;
  form.EnemySpirit = 103;
  form.MouseY = 38 * 3 + 10;
  form.Narrate(0, Sjis("道ばたに不思議な扉があった。あなたはどうする？"));
  int pass = 0;
  for (auto _ : state) {
    // The reveal runs seventeen passes and stops; keep it going, wide and narrow strips alike.
    form.NarrationStep[0] = 1 + pass++ % 17;
    if (fresh) BackgroundChanged(form);
    form.PaintFrame();
    benchmark::DoNotOptimize(std::as_const(form.cg).Data());
  }
}
void FullQuestionFrame(benchmark::State& state) { QuestionFrame(state, true); }
void FullQuestionFrameRepeated(benchmark::State& state) { QuestionFrame(state, false); }
BENCHMARK(FullQuestionFrame);
BENCHMARK(FullQuestionFrameRepeated);

void SetNarration40(benchmark::State& state) {
  BenchForm f;
  TForm1& form = f.Form();
  f.ToFirstQuestion();
  const std::string text =
      Sjis("旅の途中で古い井戸を見つけた。のぞきこむと底の方で何かが光っている。どうしよう？");
  if (CodePointsFromSjis(text).size() != 40) state.SkipWithError("the line is not 40 characters");
  for (auto _ : state) {
    form.SetNarration(0, 10, text);
    benchmark::DoNotOptimize(std::as_const(form.Bitmaps[bank::NarrationRow(0, 8)]).Data());
  }
}
BENCHMARK(SetNarration40)->Unit(benchmark::kMicrosecond);

// The panel with three-digit and negative figures, as late in a run.
void SetLateRunFigures(TForm1& form) {
  tmy& p = form.Player;
  p.Lv = 12;
  p.Ark = 87;
  p.Hp = -35;
  p.Attack = 140;
  p.Intellect = -22;
  p.Spirit = 96;
  p.Darkness = 310;
  p.Love = -5;
  p.Sociability = 48;
  p.Control = 117;
  p.Musicality = 3;
  p.Weirdness = -120;
  p.Creativity = 64;
  p.Mystery = 205;
  p.Affinity = 83;
  p.ItemCount() = 7;
  p.Distance() = 58;
}

void DrawStatus(benchmark::State& state) {
  BenchForm f;
  TForm1& form = f.Form();
  f.ToFirstQuestion();
  SetLateRunFigures(form);
  for (auto _ : state) {
    form.DrawStatus();
    benchmark::DoNotOptimize(std::as_const(form.Bitmaps[bank::ComposedBackground]).Data());
  }
}
BENCHMARK(DrawStatus)->Unit(benchmark::kMicrosecond);

// Every figure moves on every call, a level is gained now and then and an item is announced:
// the most a report ever writes.
void ReportChangesAllFigures(benchmark::State& state) {
  BenchForm f;
  TForm1& form = f.Form();
  f.ToFirstQuestion();
  SetLateRunFigures(form);
  form.ReportChanges();
  tmy& p = form.Player;
  int sign = 1;
  for (auto _ : state) {
    for (int32* v :
         {&p.Hp, &p.Attack, &p.Intellect, &p.Spirit, &p.Darkness, &p.Love, &p.Sociability,
          &p.Control, &p.Musicality, &p.Weirdness, &p.Creativity, &p.Mystery, &p.Affinity}) {
      *v += 3 * sign;
    }
    p.Ark += 60;  // past the threshold every other call: a level gained, the rest lost
    p.Lv += sign;
    p.Distance() += 1;
    p.ItemFlag[5] = itemflag::Obtained;
    p.ItemCount() -= 1;  // announcing it counts it again
    form.ReportChanges();
    sign = -sign;
    benchmark::DoNotOptimize(std::as_const(form.cg).Data());
  }
}
BENCHMARK(ReportChangesAllFigures)->Unit(benchmark::kMicrosecond);

// What the recorder adds to a frame of the real game: a count while the pointer rests, and,
// for a frame after the pointer moved, the pending frames and the move written to the file.
void RecordedFrame(benchmark::State& state, bool moving) {
  soak::ProgramDir dir(Assets());
  std::tm start{};
  start.tm_year = 2026 - 1900;
  start.tm_mday = 1;
  replay::Recorder recorder((dir.Path() / "replays").string(), start);
  int y = 0;
  for (auto _ : state) {
    if (moving) recorder.PointerMoved(100, y++ % kPictureHeight);
    recorder.Frame();
  }
}
void RecordedFrameResting(benchmark::State& state) { RecordedFrame(state, false); }
void RecordedFrameMoved(benchmark::State& state) { RecordedFrame(state, true); }
BENCHMARK(RecordedFrameResting);
BENCHMARK(RecordedFrameMoved);

// A whole run as qb-replay plays it, from FormCreate to FormDestroy: about 130 clicks with ten
// frames between clicks, planned once with random valid clicks and draws.
struct PlannedScript {
  replay::Script Commands;
  replay::Draws Draws;
  int Clicks = 0;
  bool Cleared = false;
  std::string ScriptText, DrawsText;  // as qb-replay reads them from files
};

const PlannedScript& WholeRunScript() {
  static const PlannedScript script = [] {
    soak::Options options;
    options.FramesBetweenClicks = 10;
    options.PlainClicks = true;
    PlannedScript best;
    // How many clicks a run takes depends on its battles and events; take the first run of
    // about the questionnaire's length. (A clear takes 180 clicks or more: a run that reaches
    // it has been through several battles.)
    for (std::uint32_t seed = 1; seed < 400; ++seed) {
      soak::SoakPlayer player(Assets(), seed, options);
      soak::PlannedRun plan = player.Plan();
      if (!plan.Fault.empty() || plan.Clicks < 125 || plan.Clicks > 135) continue;
      std::istringstream s(plan.Script), d(plan.Draws);
      best.Commands = replay::ParseScript(s);
      best.Draws = replay::ParseDraws(d, "draws");
      best.Clicks = plan.Clicks;
      best.Cleared = plan.Cleared;
      best.ScriptText = plan.Script;
      best.DrawsText = plan.Draws;
      break;
    }
    return best;
  }();
  return script;
}

void ReplayWholeRun(benchmark::State& state) {
  const PlannedScript& script = WholeRunScript();
  if (script.Commands.empty()) {
    state.SkipWithError("no run of about 130 clicks was found");
    return;
  }
  soak::ProgramDir dir(Assets());
  for (auto _ : state) {
    std::ostringstream out, err;
    int status = replay::Run(dir.Path().string(), script.Draws, script.Commands, out, err);
    if (status != 0) state.SkipWithError("the replay failed");
    benchmark::DoNotOptimize(out.str().size());
  }
  state.counters["clicks"] = script.Clicks;
  state.counters["frames"] = 10 * script.Clicks;
}
BENCHMARK(ReplayWholeRun)->Unit(benchmark::kMillisecond);

// The same run as a bug report is replayed: a qb-replay process of its own (the one built
// beside the benchmarks) from its script and draws files to its end, start-up and all; with
// the font found among the desktop's fonts as the game finds it (0), and with the same file
// named in QB_FONT_FILE (1), which spares the process fontconfig's set-up.
void ReplayProcessWholeRun(benchmark::State& state) {
  const PlannedScript& script = WholeRunScript();
  const std::filesystem::path replay =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "qb-replay";
  if (script.Commands.empty() || !std::filesystem::exists(replay)) {
    state.SkipWithError("no run of about 130 clicks, or no qb-replay beside the benchmarks");
    return;
  }
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "QB_FONT_FILE=", 13) != 0) environment.emplace_back(*e);
  }
  if (state.range(0) == 1) {
    const std::optional<FontFile> font = FindFontFile(Utf8FromSjis(Font::DefaultName()));
    if (!font) {
      state.SkipWithError("no font file found");
      return;
    }
    environment.push_back("QB_FONT_FILE=" + font->Path);
  }
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  soak::ProgramDir dir(Assets());
  const std::string scriptFile = (dir.Path() / "whole-run.script").string();
  const std::string drawsFile = (dir.Path() / "whole-run.draws").string();
  std::ofstream(scriptFile, std::ios::binary) << script.ScriptText;
  std::ofstream(drawsFile, std::ios::binary) << script.DrawsText;
  const std::string program = replay.string(), folder = dir.Path().string();
  const char* argv[] = {program.c_str(),   "--dir",    folder.c_str(),     "--draws",
                        drawsFile.c_str(), "--script", scriptFile.c_str(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawn(&pid, argv[0], &quiet, nullptr, const_cast<char* const*>(argv),
                                 envp.data()) == 0 &&
                     waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                     WEXITSTATUS(status) == 0;
    if (!ran) {
      state.SkipWithError("qb-replay did not play the run to its end");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(ReplayProcessWholeRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Collects the figures as they are printed, for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      // With repetitions, the median stands for the benchmark; without, the one run does.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      if (r.run_type == Run::RT_Iteration && r.repetitions > 1) continue;
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      seconds_[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      auto frames = r.counters.find("frames");
      if (frames != r.counters.end()) replayFrames_ = static_cast<int>(frames->second.value);
    }
  }

  // Prints the table; returns the number of targets missed.
  int PrintSummary() const {
    struct Target {
      const char* Name;
      double MaxFloors;   // 0: none
      double MaxSeconds;  // 0: none
    };
    const Target targets[] = {
        {"PaintFrameStartScreen", 3, 0},   {"PaintFrameStartScreenRepeated", 0, 0},
        {"FullQuestionFrame", 6, 0},       {"FullQuestionFrameRepeated", 0, 0},
        {"SetNarration40", 0, 1e-3},       {"DrawStatus", 0, 1e-3},
        {"ReportChangesAllFigures", 0, 0}, {"ReplayWholeRun", 0, 10e-3},
        {"ReplayProcessWholeRun/0", 0, 0}, {"ReplayProcessWholeRun/1", 0, 25e-3},
        {"RecordedFrameResting", 0, 0},    {"RecordedFrameMoved", 0, 0},
    };
    auto floor = seconds_.find("FrameMemcpy");
    if (floor == seconds_.end()) return 0;
    std::printf("\nFloor: memcpy of one 512 x 384 x 3 frame = %.1f us\n\n", floor->second * 1e6);
    std::printf("%-30s %12s %12s  %-14s %s\n", "benchmark", "time", "x memcpy", "target", "result");
    int missed = 0;
    for (const Target& t : targets) {
      auto it = seconds_.find(t.Name);
      if (it == seconds_.end()) continue;
      double s = it->second, ratio = s / floor->second;
      char target[32] = "-";
      bool met = true;
      if (t.MaxFloors > 0) {
        std::snprintf(target, sizeof target, "<= %.0fx memcpy", t.MaxFloors);
        met = ratio <= t.MaxFloors;
      } else if (t.MaxSeconds > 0) {
        std::snprintf(target, sizeof target, "< %.0f ms", t.MaxSeconds * 1e3);
        met = s < t.MaxSeconds;
      }
      missed += !met;
      const bool ms = s >= 1e-3, us = s >= 1e-6;
      std::printf("%-30s %9.1f %s %11.1fx  %-14s %s\n", t.Name,
                  ms   ? s * 1e3
                  : us ? s * 1e6
                       : s * 1e9,
                  ms   ? "ms"
                  : us ? "us"
                       : "ns",
                  ratio, target,
                  t.MaxFloors > 0 || t.MaxSeconds > 0 ? (met ? "met" : "MISSED") : "");
    }
    auto run = seconds_.find("ReplayWholeRun");
    if (run != seconds_.end() && replayFrames_ > 0) {
      double perFrame = run->second / replayFrames_;
      std::printf("\nReplayWholeRun: %d frames and their clicks, %.1f us a frame = %.1fx memcpy\n",
                  replayFrames_, perFrame * 1e6, perFrame / floor->second);
    }
    return missed;
  }

 private:
  std::map<std::string, double> seconds_;
  int replayFrames_ = 0;
};

}  // namespace
}  // namespace qb::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qb::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
