// A whole run in the real window, played the way a player plays it: reading the picture,
// clicking an answer row when answers are on show and anywhere else otherwise, until the
// run has ended and the title is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <random>
#include <thread>

#include "e2e/Harness.h"
#include "platform/Cp932.h"
#include "shell/PictureSize.h"
#include "testkit/AnswerRows.h"

namespace qb::e2e {
namespace {

using test::RowMiddle;
using test::RowTop;

constexpr std::array<const char*, 5> kCommands = {"物理攻撃(攻撃)", "魔法攻撃(知力)", "逃亡(制御)",
                                                  "命乞い(社交)", "道化を装う(怪人)"};

// The log headings of the road events, newest line of the log while an event is announced.
constexpr std::array<const char*, 7> kRoadEvents = {
    "----＞音楽館", "----＞とるばの家", "----＞ミステリーサークル",
    "----＞悪魔城", "----＞積み木の家", "----＞落とし穴",
    "----＞毒沼"};

constexpr Colour kLogGrey = 0x808080;

// The status panel at the start of a run, every figure 0, top to bottom.
struct PanelLine {
  int Y;
  const char* Text;
};
// clang-format off
constexpr std::array<PanelLine, 17> kFreshPanel = {{
    {32, "Lv:0"},    {48, "ARK:0/100"}, {80, "HP:0"},      {112, "攻:0"},   {128, "知:0"},
    {144, "精:0"},   {160, "暗:0"},     {176, "愛:0"},     {192, "社:0"},   {208, "制:0"},
    {224, "音:0"},   {240, "怪:0"},     {256, "創:0"},     {272, "謎:0"},   {288, "ITEM:0個"},
    {320, "TORVAとの相性:0％"},         {352, "距離:0Km"},
}};
// clang-format on

std::string RoadEventShown(const Shot& p) {
  for (const char* heading : kRoadEvents)
    if (TextMatch(p, 2, 233, heading, 9, kLogGrey) > 0.9) return heading;
  return "";
}

// A click that picks an answer and, right after it, a click that moves on: where the audio
// file stood when it was made, and whether the second click posed a new question.
struct Probe {
  long Frame = 0;
  bool Posed = false;
};

void CheckQuestionScreen(const Shot& p) {
  for (int i = 1; i <= 6; ++i)
    EXPECT_GT(DividerCoverage(p, i), 0.95) << "divider " << i << " at y = " << RowTop(i);
  for (int k = 1; k <= 2; ++k) EXPECT_TRUE(RowHasText(p, k)) << "answer row " << k;
  // The first question of a run: the panel shows the fresh figures, each line ending at the
  // picture's right edge.
  for (const PanelLine& line : kFreshPanel) {
    const int x = kPictureWidth - TextWidth(line.Text, 12);
    EXPECT_GT(TextMatch(p, x, line.Y, line.Text, 12, clWhite), 0.9)
        << "status line \"" << line.Text << "\" right-aligned at (" << x << ", " << line.Y << ")";
  }
  EXPECT_FALSE(EnemyLineShown(p));
}

void CheckBattleScreen(const Shot& p) {
  EXPECT_TRUE(EnemyLineShown(p));
  for (int i = 1; i <= 6; ++i) EXPECT_GT(DividerCoverage(p, i), 0.95) << "divider " << i;
  for (int k = 1; k <= 5; ++k)
    EXPECT_GT(TextMatch(p, test::kTextLeft, test::TextTop(k), kCommands[k - 1], 9, clWhite), 0.9)
        << "command " << k << " " << kCommands[k - 1];
}

void CheckSounds(const Game& game, const std::vector<Probe>& probes) {
  const Wave pick = ReadWave(game.Dir() / "dat" / "1.wav");
  const Wave question = ReadWave(game.Dir() / "dat" / "3.wav");
  ASSERT_GT(pick.Seconds(), 0);
  ASSERT_GT(question.Seconds(), 0);
  const DiskAudio audio = DiskAudio::Read(game.AudioFile());
  ASSERT_FALSE(audio.Left.empty()) << "no sound was written to " << game.AudioFile();

  // Played one after the other, the two sound from the pick's first sample to the question
  // sound's last; the pick's own silent tail lies in between.
  const double pickSounds = pick.Seconds() - pick.LeadIn();
  const double together = pickSounds + question.Seconds() - question.Tail();
  const double pickEnds = pickSounds - pick.Tail();
  const auto frames = [](double s) { return static_cast<long>(s * DiskAudio::kRate); };

  int judged = 0;
  for (const Probe& probe : probes) {
    if (!probe.Posed) continue;
    // The device's buffer and the file's own lag put the click a little before the file's end.
    std::optional<Burst> b = FindBurst(audio, probe.Frame - 4096, 0.6, 0.03);
    ASSERT_TRUE(b) << "no sound after the pick at frame " << probe.Frame;
    for (long i = std::max(0L, b->First - frames(0.1)); i < b->First; ++i)
      ASSERT_TRUE(audio.Silent(i)) << "another sound was still playing before the pick";
    ++judged;
    EXPECT_NEAR(b->Seconds(), together, 0.02)
        << "the pick and the question sounds, one after the other, last " << together
        << " s; heard " << b->Seconds() << " s from frame " << b->First;
    // Inside the pick's silent tail nothing plays: the question sound waits its turn...
    for (long i = b->First + frames(pickEnds + 0.002); i < b->First + frames(pickSounds - 0.002);
         ++i)
      EXPECT_TRUE(audio.Silent(i)) << "sound at " << (i - b->First) << " frames into the "
                                   << "pick's silent end: the question sound came too early";
    // ...and starts as soon as the pick has ended.
    bool started = false;
    for (long i = b->First + frames(pickSounds); i < b->First + frames(pickSounds + 0.005); ++i)
      started = started || !audio.Silent(i);
    EXPECT_TRUE(started) << "the question sound did not follow the pick at once";
  }
  EXPECT_GT(judged, 0) << "no pick was followed by a new question while listening";
}

class WholeRun : public WindowTest {};

TEST_F(WholeRun, FromTheStartScreenThroughARunBackToTheTitle) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(window_.ToTitle());
  const Window w = window_.W;
  const Rect r = window_.R;
  const Shot title = window_.Last;
  Shot shot = title;
  Click(w, 256, 300);  // the run begins
  shot = NextFrame(x_, r, shot);
  ASSERT_FALSE(shot == title) << "the click on the title started nothing";

  bool sawQuestion = false, sawBattle = false, backAtTitle = false;
  std::string road;
  std::vector<Probe> probes;
  std::deque<Shot> lastSeen;  // the end of the run, to look at when something goes wrong
  std::mt19937 player(7);
  auto lastClick = Clock::now();
  // A run takes a few hundred clicks; either bound ends a game that never gets there.
  const auto giveUp = Clock::now() + std::chrono::seconds(200);
  int clicks = 0;
  for (; clicks < 1500 && Clock::now() < giveUp; ++clicks) {
    shot = x_.Grab(r);
    if (shot == title) {
      backAtTitle = true;
      break;
    }
    lastSeen.push_back(shot);
    if (lastSeen.size() > 4) lastSeen.pop_front();
    ASSERT_TRUE(game_.Running()) << game_.Errors();

    if (!AnswersOnShow(shot)) {
      if (road.empty()) {
        road = RoadEventShown(shot);
        if (!road.empty()) {
          Keep(shot, "road-event");
          EXPECT_FALSE(EnemyLineShown(shot));
        }
      }
      Click(w, 10, 300);
      lastClick = Clock::now();
      shot = NextFrame(x_, r, shot);
      continue;
    }

    const bool battle = EnemyLineShown(shot);
    if (battle && !sawBattle) {
      sawBattle = true;
      Keep(shot, "battle");
      CheckBattleScreen(shot);
    }
    if (!battle && !sawQuestion) {
      sawQuestion = true;
      Keep(shot, "question");
      CheckQuestionScreen(shot);
    }
    const std::vector<int> rows = RowsWithText(shot);
    ASSERT_FALSE(rows.empty()) << "answers on show without a single answer";
    const int k = rows[player() % rows.size()];

    const bool listen =
        !battle && probes.size() < 8 &&
        std::none_of(probes.begin(), probes.end(), [](const Probe& p) { return p.Posed; });
    if (!listen) {
      Click(w, 160, RowMiddle(k));
      lastClick = Clock::now();
      shot = NextFrame(x_, r, shot);
      continue;
    }
    // Quiet first, so that what follows is the pick's sound; then the pick and, while its
    // sound still plays, a click that poses the next question.
    std::this_thread::sleep_until(lastClick + Ms(900));
    Probe probe;
    probe.Frame = DiskAudio::FramesNow(game_.AudioFile());
    Clicks(w, {{160, RowMiddle(k)}, {10, 300}});
    lastClick = Clock::now();
    const Shot after = NextFrame(x_, r, shot, 3, Ms(700));
    probe.Posed =
        AnswersOnShow(after) && !EnemyLineShown(after) && AnswerInk(after) != AnswerInk(shot);
    probes.push_back(probe);
    // Quiet again before the next click, so the two sounds stand alone in the recording.
    std::this_thread::sleep_until(lastClick + Ms(800));
    shot = x_.Grab(r);
  }
  for (std::size_t i = 0; i < lastSeen.size(); ++i) Keep(lastSeen[i], "end-" + std::to_string(i));
  ASSERT_TRUE(backAtTitle) << "the title did not come back after " << clicks << " clicks";
  Keep(shot, "title-again");
  std::printf("a run of %d clicks; road event seen: %s\n", clicks,
              road.empty() ? "none" : road.c_str());
  EXPECT_TRUE(sawQuestion);
  EXPECT_TRUE(sawBattle) << "a whole run without a single battle";

  ASSERT_NO_FATAL_FAILURE(window_.CloseAndExpectCleanExit());

  EXPECT_EQ(SavedCount(game_), "1");
  const fs::path record = game_.Dir() / "きろく1.txt";
  ASSERT_TRUE(fs::exists(record)) << "no play record of run 1";
  const std::string text = Slurp(record);
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  EXPECT_EQ(from, text.size()) << "the record does not end with a line end";
  ASSERT_EQ(lines.size(), 7u) << text;
  for (const std::string& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(lines[0], Sjis("KESTRELL プレー回数 1"));
  EXPECT_TRUE(lines[1].starts_with("LV ")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("HP ")) << lines[2];

  CheckSounds(game_, probes);
}

}  // namespace
}  // namespace qb::e2e
