// The road events: three clicks each (announcement, effect, return), chosen by one draw.
#include <array>

#include "platform/Cp932.h"
#include "shell/TForm1.h"

namespace qb {
namespace {

// An event holds three scenes from its first: the announcement, the effect, the return.
enum RoadEventStep : int32 { AtAnnouncement = 0, AtEffect = 1, AtReturn = 2 };

struct RoadEvent {
  int32 Begin;  // the scene of its announcement
  const char* Announcement;
  const char* Heading;
  const char* EffectNarration;
  void (*Effect)(TForm1&);
};

// Indexed by the draw R(7) that picks the event.
const std::array<RoadEvent, 7> kRoadEvents = {{
    {800, "!?....音楽館を発見", "----＞音楽館", "音楽性に依存してHP回復",
     [](TForm1& f) { f.Player.Hp += f.Random(5) + f.Player.Musicality + 1; }},
    {700, "!?....とるばの家を発見", "----＞とるばの家", "torvaとの相性に依存してHP回復",
     [](TForm1& f) { f.Player.Hp += f.Random(5) + f.Player.Affinity + 1; }},
    {600, "!?....ミステリーサークルを発見", "----＞ミステリーサークル",
     "謎に依存してステータス変化",
     [](TForm1& f) { f.Player.Intellect += f.Random(5) + f.Player.Mystery + 1; }},
    // Kept as designed: this event's narration has always read "ステータ変化".
    {500, "!?....悪魔城を発見", "----＞悪魔城", "暗黒に依存してステータ変化",
     [](TForm1& f) { f.Player.Attack += f.Player.Darkness + 1; }},
    {400, "!?....積み木の家を発見", "----＞積み木の家", "創造力に依存してARK獲得",
     [](TForm1& f) { f.Player.Ark += f.Random(20) + 20 * f.Player.Creativity + 10; }},
    {300, "!?....落とし穴だあああああ", "----＞落とし穴", "大ダメージ",
     [](TForm1& f) { f.Player.Hp = f.Player.Hp / 3; }},
    {200, "!?....毒沼だ", "----＞毒沼", "すてーたすだうん",
     [](TForm1& f) {
       f.Player.Attack -= 1;
       f.Player.Darkness -= 1;
       f.Player.Lv -= 1;
       f.Player.Intellect -= 1;
     }},
}};

}  // namespace

void TForm1::StartRoadEvent() {
  Scene = kRoadEvents[Random(static_cast<int32>(kRoadEvents.size()))].Begin;
}

void TForm1::RoadEventScene() {
  for (const RoadEvent& e : kRoadEvents) {
    if (Scene < e.Begin || Scene > e.Begin + AtReturn) continue;
    switch (Scene - e.Begin) {
      case AtAnnouncement:
        PlayWave("slow.wav");
        Narrate(0, Sjis(e.Announcement));
        AddLog(logkind::Notice, Sjis(e.Heading));
        Scene = e.Begin + AtEffect;
        return;
      case AtEffect:
        Narrate(0, Sjis(e.EffectNarration));
        e.Effect(*this);
        Scene = e.Begin + AtReturn;
        ReportChanges();
        return;
      default:
        Narrate(0, Sjis("....ではまた戻りますね"));
        Scene = EventReturnScene;
        return;
    }
  }
}

}  // namespace qb
