#pragma once
// Whole runs with random valid clicks and random draws, played through qb-replay's own
// parsers and driver. Each run is first planned on a form of its own, click by click, so that
// the clicks can follow the game (an answer row while answers are on show, anywhere else
// otherwise) and the run can be cut exactly where it returns to the title; the plan is then
// written out as a script and a draws file and replayed in another program directory. The two
// must agree on every figure and write the same files, and the replay must report no error.
//
// Header-only: the test suite and the long soak program both include it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "replay/Replay.h"
#include "shell/HeadlessForm.h"
#include "shell/PictureSize.h"
#include "shell/RunHandler.h"
#include "shell/TForm1.h"
#include "testkit/AnswerRows.h"
#include "testkit/ProgramDir.h"

namespace qb::soak {

namespace fs = std::filesystem;
using test::ProgramDir;

struct Options {
  // Timer frames between two clicks; below 0, a random count from 0 to 3 each time. Frames
  // cost more than clicks, and a few are enough to draw every state a run passes through.
  int FramesBetweenClicks = -1;
  // A run that has not returned to the title after this many clicks is a fault.
  int MaxClicks = 4000;
  // Only clicks that move the game on: no pointer moves, no item use, no empty rows.
  bool PlainClicks = false;
  // Draws are taken below this bound; 0 for the whole 32-bit range.
  std::uint32_t DrawBound = 0;
};

// One whole run as qb-replay is given it, with what the planning form ended with.
struct PlannedRun {
  std::string Script;
  std::string Draws;
  int Clicks = 0;
  bool Cleared = false;  // false: a game over
  int32 PlayCount = 0;
  int32 Lv = 0, Hp = 0, Ark = 0, Attack = 0, Distance = 0, ItemCount = 0;
  std::string Fault;  // empty when the planning went well
};

// The first integer after "key": in a dump line; INT64_MIN when the key is not there.
inline std::int64_t DumpNumber(const std::string& dump, const std::string& key) {
  std::string needle = "\"" + key + "\": ";
  std::size_t at = dump.find(needle);
  if (at == std::string::npos) return INT64_MIN;
  return std::strtoll(dump.c_str() + at + needle.size(), nullptr, 10);
}

class SoakPlayer {
 public:
  SoakPlayer(const fs::path& assets, std::uint32_t seed, Options options = {})
      : options_(options), rng_(seed), planDir_(assets), replayDir_(assets) {}

  // Plans and replays one whole run; returns what went wrong, or an empty string.
  std::string PlayOne() {
    PlannedRun plan = Plan();
    if (!plan.Fault.empty()) return "planning: " + plan.Fault;
    lastClicks_ = plan.Clicks;
    (plan.Cleared ? clears_ : gameOvers_) += 1;
    return Replay(plan);
  }

  int Clears() const { return clears_; }
  int GameOvers() const { return gameOvers_; }
  int LastClicks() const { return lastClicks_; }

  void RemovePlayRecords() const {
    planDir_.RemovePlayRecords();
    replayDir_.RemovePlayRecords();
  }

  // Plans one whole run on a fresh form, as a fresh qb-replay would run it.
  PlannedRun Plan() {
    PlannedRun plan;
    // The dialogs take the replies the way the script's answer lines queue them, and keep the
    // errors, since a planned run must report none.
    HeadlessServices h;
    ScriptedRandom& random = h.Random;
    ScriptedDialogs& dialogs = h.Dialogs;
    TForm1 form(HeadlessFormServices(h, PortableFolders(planDir_.Path().string())));
    std::ostringstream script, draws;

    auto topUp = [&] {
      while (random.Left() < 64) {
        auto v =
            static_cast<std::int64_t>(options_.DrawBound ? rng_() % options_.DrawBound : rng_());
        random.Push(v);
        draws << v << '\n';
      }
    };
    auto frames = [&] {
      int n = options_.FramesBetweenClicks >= 0 ? options_.FramesBetweenClicks
                                                : static_cast<int>(rng_() % 4);
      if (n == 0) return;
      // The frames only draw; the plan leaves them to the replay, which must end the same
      // with them as the plan did without.
      if (n > 0) script << "frame " << n << '\n';
    };

    topUp();
    RunHandler(form, [&] { form.FormCreate(); });
    // Now and then the reset prompt on the start screen, with any replies.
    if (!options_.PlainClicks && rng_() % 20 == 0) {
      static const char* const kReplies[] = {"yes", "no", "close"};
      for (int i = 0; i < 3; ++i) {
        int r = static_cast<int>(rng_() % 3);
        script << "answer " << kReplies[r] << '\n';
        dialogs.Replies.push_back(r == 0   ? DialogResult::Yes
                                  : r == 1 ? DialogResult::No
                                           : DialogResult::Closed);
      }
      script << "key F1\n";
      int key = VK_F1;
      RunHandler(form, [&] { form.FormKeyDown(key); });
    }

    bool started = false;
    int lastScene = form.Scene;
    while (!(started && form.Scene == scene::Title)) {
      if (plan.Clicks >= options_.MaxClicks) {
        plan.Fault = "no return to the title after " + std::to_string(plan.Clicks) +
                     " clicks, in scene " + std::to_string(form.Scene);
        return plan;
      }
      frames();
      topUp();
      if (!options_.PlainClicks && rng_() % 8 == 0) {
        int x = static_cast<int>(rng_() % kPictureWidth),
            y = static_cast<int>(rng_() % kPictureHeight);
        script << "move " << x << ' ' << y << '\n';
        form.cgMouseMove(x, y);
      }
      ++plan.Clicks;
      int x = static_cast<int>(rng_() % kPictureWidth);
      int y = static_cast<int>(rng_() % kPictureHeight);
      if (!options_.PlainClicks && form.Scene >= scene::RunStart && rng_() % 12 == 0) {
        script << "right " << x << ' ' << y << '\n';
        RunHandler(form, [&] { form.cgMouseDown(MouseButton::Right, x, y); });
        continue;
      }
      if (form.AnswerMode == answermode::OnShow && (options_.PlainClicks || rng_() % 4 != 0)) {
        // Mostly a row with an answer on it; otherwise anywhere, which the game ignores.
        std::vector<int> rows;
        for (int k = 1; k <= 5; ++k) {
          if (!form.Answer[k].empty()) rows.push_back(k);
        }
        if (!rows.empty()) {
          y = test::kRowHeight * rows[rng_() % rows.size()] +
              static_cast<int>(rng_() % test::kRowHeight);
        }
      }
      const bool middle = !options_.PlainClicks && rng_() % 16 == 0;
      script << (middle ? "middle " : "click ") << x << ' ' << y << '\n';
      RunHandler(form,
                 [&] { form.cgMouseDown(middle ? MouseButton::Middle : MouseButton::Left, x, y); });
      if (form.Scene >= scene::RunStart) started = true;
      if (form.Scene == scene::Title && started) {
        plan.Cleared = lastScene >= scene::Clear && lastScene <= scene::ClearEnd;
      }
      lastScene = form.Scene;
    }
    frames();
    script << "dump\nclose\n";
    RunHandler(form, [&] { form.FormClose(); });
    form.FormDestroy();

    if (!dialogs.Errors.empty()) plan.Fault = "error reported: " + dialogs.Errors.front();
    plan.Script = script.str();
    plan.Draws = draws.str();
    plan.PlayCount = form.Player.PlayCount;
    plan.Lv = form.Player.Lv;
    plan.Hp = form.Player.Hp;
    plan.Ark = form.Player.Ark;
    plan.Attack = form.Player.Attack;
    plan.Distance = form.Player.Distance();
    plan.ItemCount = form.Player.ItemCount();
    return plan;
  }

  // Replays a plan as qb-replay does: both files parsed, then the driver run on them.
  std::string Replay(const PlannedRun& plan) {
    std::istringstream scriptIn(plan.Script), drawsIn(plan.Draws);
    std::ostringstream out, err;
    int status = 0;
    try {
      const replay::Script commands = replay::ParseScript(scriptIn);
      const replay::Draws draws = replay::ParseDraws(drawsIn, "draws");
      status = replay::Run(replayDir_.Path().string(), draws, commands, out, err);
    } catch (const replay::BadInput& bad) {
      return "the planned script or draws were refused: " + bad.Message;
    }
    if (status != 0 || !err.str().empty()) {
      return "qb-replay ended with status " + std::to_string(status) + ": " + err.str();
    }
    const std::string dump = out.str();
    if (dump.find("\"errors\": []") == std::string::npos) return "errors in the dump: " + dump;
    struct Expected {
      const char* Key;
      std::int64_t Value;
    };
    const Expected expected[] = {
        {"scene", scene::Title},
        {"playCount", plan.PlayCount},
        {"lv", plan.Lv},
        {"hp", plan.Hp},
        {"ark", plan.Ark},
        {"attack", plan.Attack},
        {"distance", plan.Distance},
        {"itemCount", plan.ItemCount},
    };
    for (const Expected& e : expected) {
      std::int64_t got = DumpNumber(dump, e.Key);
      if (got != e.Value) {
        return std::string("replay and plan differ on ") + e.Key + ": " + std::to_string(got) +
               " against " + std::to_string(e.Value);
      }
    }
    const std::string record = "きろく" + std::to_string(plan.PlayCount) + ".txt";
    for (const fs::path& file : {fs::path("dat/my.dat"), fs::path(record)}) {
      std::string planned = planDir_.Read(file), replayed = replayDir_.Read(file);
      if (planned.empty() || planned != replayed) {
        return "replay and plan wrote different " + file.string() + " (" +
               std::to_string(replayed.size()) + " against " + std::to_string(planned.size()) +
               " bytes)";
      }
    }
    return {};
  }

 private:
  Options options_;
  std::mt19937 rng_;
  ProgramDir planDir_;
  ProgramDir replayDir_;
  int clears_ = 0;
  int gameOvers_ = 0;
  int lastClicks_ = 0;
};

}  // namespace qb::soak
