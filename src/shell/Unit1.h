#pragma once
// The game state of one program run: the player record, the item table, the scene, the answer
// state, the enemy, the message log, the narration steps and the bitmap bank. Every method of
// TForm1 reads and writes these fields directly.
#include <array>
#include <cstdint>
#include <string>

#include "platform/Bitmap.h"

namespace qb {

using int32 = std::int32_t;

// The items' flags, one for each item number from 0 to kLastItem.
constexpr int32 kItemFlags = 1000;
constexpr int32 kLastItem = kItemFlags - 1;
// What an item's flag says.
namespace itemflag {
enum : int32 {
  NotHeld = 0,
  Obtained = 1,  // and not yet announced: the next report announces it and holds it
  Held = 2,      // the right click can use it
};
}  // namespace itemflag

// The player record.
struct tmy {
  int32 Lv = 0;
  std::array<int32, kItemFlags> ItemFlag{};  // itemflag::
  int32 QuestionSet = 0;                     // 0 or 1: which variant of the two-variant questions
  int32 Ark = 0;
  int32 Musicality = 0;
  int32 Intellect = 0;
  int32 Hp = 0;
  int32 Attack = 0;
  int32 Control = 0;
  int32 Love = 0;
  int32 Sociability = 0;
  int32 Weirdness = 0;
  int32 Affinity = 0;  // compatibility with TORVA, in percent
  int32 Creativity = 0;
  int32 Darkness = 0;
  int32 Mystery = 0;
  int32 Spirit = 0;
  int32 PlayCount = 0;  // runs started; the one value that is saved
  // Entries 0 to 13 hold each figure as it was last reported (CounterEntry, below); two
  // entries far above them keep the count of items and the distance travelled.
  static constexpr int kItemCountEntry = 109;
  static constexpr int kDistanceEntry = 110;
  std::array<int32, kDistanceEntry + 1> Counters{};

  int32& ItemCount() { return Counters[kItemCountEntry]; }
  int32& Distance() { return Counters[kDistanceEntry]; }
  int32 ItemCount() const { return Counters[kItemCountEntry]; }
  int32 Distance() const { return Counters[kDistanceEntry]; }
};

// The ARK a hero of level `lv` holds before the next level: a report finding more levels the
// hero up, and the status panel shows it after the ARK.
constexpr int32 ArkCap(int32 lv) { return lv * 10 + 100; }

// The item record: only the display name is ever read.
struct titem {
  std::string Name;  // code page 932
};

// Where each figure was last reported, in Counters.
enum CounterEntry : int {
  LastLv = 0,
  LastHp = 1,
  LastAttack = 2,
  LastControl = 3,
  LastWeirdness = 4,
  LastCreativity = 5,
  LastLove = 6,
  LastSociability = 7,
  LastAffinity = 8,
  LastMusicality = 9,
  LastIntellect = 10,
  LastDarkness = 11,
  LastMystery = 12,
  LastArk = 13,
};

// The scene machine's numbers: all of a run's progress is the one integer Scene.
namespace scene {
enum : int32 {
  StartScreen = -2,  // the start picture; the only place the reset prompt is offered
  Title = -1,        // a click starts a run
  RunStart = 0,      // the greeting with the count of runs
  // An odd scene q from 1 to 119 poses question q; the even scene q + 1 applies its answer.
  FirstQuestion = 1,
  LastQuestion = 119,
  LastAnswer = 120,
  // The closing of a step draws for a battle and a road event only from this scene on.
  FirstDiversion = 4,
  // The clear: saves and announces it, congratulates, then the end of run.
  Clear = 121,
  Congratulation = 122,
  ClearEnd = 123,
  // The game over: saves, screams, "GAME OVER....", then the end of run.
  Defeat = 181,
  Scream = 182,
  GameOver = 183,
  GameOverEnd = 184,
  // Seven road events of three scenes each, from the swamp's 200 to the music hall's 802.
  FirstRoadEvent = 200,
  LastRoadEvent = 802,
  // The battle: the enemy appears, the command prompt, the hero's command, the enemy's turn
  // (or the victory), the return to the questions.
  BattleStart = 900,
  BattlePrompt = 901,
  BattleCommand = 902,
  BattleEnemyTurn = 903,
  BattleReturn = 904,
};
}  // namespace scene

// The kinds of message log line; each is drawn in a colour of its own (MessageLog.cpp), so
// that good news reads apart from bad at a glance.
namespace logkind {
enum : int32 {
  Notice = 0,        // grey: the answer chosen, headings, "0ダメージ", empty spacer lines
  GoodNews = 1,      // aqua: a statistic or HP rose; a successful escape
  ItemGained = 2,    // green
  BadNews = 3,       // red: a figure fell; an item lost; a failed escape
  LevelGained = 4,   // magenta
  AffinityRose = 5,  // pink
  DamageDealt = 6,   // orange: damage dealt to the enemy
  ArkRose = 7,       // khaki
  EnemyAction = 8,   // dull red
};
constexpr int kKinds = 9;
}  // namespace logkind

// The entries of the bitmap bank that have a role; the others are created and stay empty.
namespace bank {
constexpr int kEntries = 100;
enum : int {
  // The background picture enlarged eight times, with the status panel painted over it.
  BackgroundPage = 6,
  // A copy of the background page with the narration rows ORed in; copied onto the picture at
  // the start of every frame.
  ComposedBackground = 7,
};
// Narration row r (0 to 4) in brightness step s (1 to 8): entries 11 to 18 for row 0, 21 to 28
// for row 1, ... 51 to 58 for row 4. A row's text is kept in its last step's entry alone, in
// white, and the reveal makes the darker steps from it as it goes (view/Narration.cpp); the
// other entries stay empty.
constexpr int kNarrationRows = 5;
constexpr int kBrightnessSteps = 8;
constexpr int NarrationRow(int row, int step) { return 10 * (row + 1) + step; }
}  // namespace bank

// The answer rows of the question panel: row k (1 to 5) spans y = 38k to 38k + 37, and a
// click's row is its y div 38.
constexpr int32 kAnswerRows = 5;
constexpr int32 kAnswerRowHeight = 38;
// The bar under the row the pointer is over, from the left edge.
constexpr int32 kAnswerBarWidth = 330;
// AnswerMode: whether the answers of a question are on show, for a click to pick one.
namespace answermode {
enum : int32 { Hidden = 0, OnShow = 1 };
}  // namespace answermode

// The message log's lines, entry 1 the newest.
constexpr int kLogLines = 12;

struct Unit1 {
  tmy Player;
  std::array<titem, kItemFlags + 1> Items;  // item k is named by entry k + 1

  int32 Scene = 0;
  int32 EventReturnScene = 0;
  int32 BattleReturnScene = 0;

  int32 EnemyPresent = 0;
  int32 EnemyHp = 0;
  int32 EnemyAttack = 0;
  int32 EnemyDefence = 0;
  int32 EnemyIntellect = 0;
  int32 EnemySpirit = 0;

  std::array<std::string, kAnswerRows + 1> Answer;  // entries 1 to 5; an empty one cannot be picked
  int32 AnswerMode = answermode::Hidden;
  int32 AnswerIndex = 0;
  int32 MouseY = 0;

  std::array<std::string, kLogLines + 1> LogText;  // entries 1 (newest) to 12
  std::array<int32, kLogLines + 1> LogKind{};      // logkind, above

  std::array<int32, bank::kNarrationRows> NarrationStep{};

  int32 FramesThisSecond = 0;
  double NextCheck = 0;

  std::array<Bitmap, bank::kEntries> Bitmaps;
};

}  // namespace qb
