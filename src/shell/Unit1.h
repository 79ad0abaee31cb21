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

// The player record.
struct tmy {
  int32 Lv = 0;
  std::array<int32, 1000> ItemFlag{};  // 0 not held, 1 obtained and not yet announced, 2 held
  int32 QuestionSet = 0;               // 0 or 1: which variant of the two-variant questions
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
  // Entries 0 to 13 hold each figure as it was last reported; 109 and 110 are ItemCount and
  // Distance.
  std::array<int32, 111> Counters{};

  int32& ItemCount() { return Counters[109]; }
  int32& Distance() { return Counters[110]; }
  int32 ItemCount() const { return Counters[109]; }
  int32 Distance() const { return Counters[110]; }
};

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

struct Unit1 {
  tmy Player;
  std::array<titem, 1001> Items;  // item k is named by entry k + 1

  int32 Scene = 0;
  int32 EventReturnScene = 0;
  int32 BattleReturnScene = 0;

  int32 EnemyPresent = 0;
  int32 EnemyHp = 0;
  int32 EnemyAttack = 0;
  int32 EnemyDefence = 0;
  int32 EnemyIntellect = 0;
  int32 EnemySpirit = 0;

  std::array<std::string, 6> Answer;  // entries 1 to 5; an empty one cannot be picked
  int32 AnswerMode = 0;
  int32 AnswerIndex = 0;
  int32 MouseY = 0;

  std::array<std::string, 13> LogText;  // entries 1 (newest) to 12
  std::array<int32, 13> LogKind{};

  std::array<int32, 5> NarrationStep{};

  int32 FramesThisSecond = 0;
  double NextCheck = 0;

  std::array<Bitmap, 100> Bitmaps;
};

}  // namespace qb
