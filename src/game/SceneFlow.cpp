// The scene machine: what a click does in each scene, and the closing of the step that may
// divert the run into a battle or a road event.
#include "platform/Cp932.h"
#include "shell/TForm1.h"

namespace qb {
namespace {

// A battle, and then a road event, each come with one chance in this many.
constexpr int32 kDiversionOdds = 5;
// The ordinary advance into every fourth scene reports the changed figures.
constexpr int32 kReportEvery = 4;

}  // namespace

void TForm1::DispatchScene() {
  if (Scene >= scene::FirstQuestion && Scene <= scene::LastAnswer) {
    if (Scene % 2 == 1) {
      PoseQuestion(Scene);
    } else {
      ApplyAnswer(Scene - 1);
    }
    CloseStep();
    return;
  }
  if (Scene >= scene::FirstRoadEvent && Scene <= scene::LastRoadEvent) {
    RoadEventScene();
    return;
  }
  if (Scene >= scene::BattleStart && Scene <= scene::BattleReturn) {
    // The appearance, the prompt and the command close the step; the enemy's turn and the
    // return end it themselves.
    bool closes = Scene <= scene::BattleCommand;
    BattleScene();
    if (closes) CloseStep();
    return;
  }
  switch (Scene) {
    case scene::StartScreen:
      PlayWave("start.wav");
      Scene = scene::Title;
      LoadBackground("title.bmp");
      return;
    case scene::Title:
      Scene = scene::RunStart;
      Player.PlayCount += 1;
      RunStartedThisSession = true;
      ResetPlayer();
      LoadBackground("0a.bmp");
      return;
    case scene::RunStart:
      LoadBackground("01.bmp");
      Player.QuestionSet = Random(2);
      DrawStatus();
      Narrate(0, Sjis("ピピピピ.....プレー回数 ") + std::to_string(Player.PlayCount) +
                     Sjis("回目 (ITEMがあるなら右クリックでHP回復)"));
      CloseStep();
      return;
    case scene::Clear:
      SaveData();
      Narrate(0, Sjis("おつかれさま....クリアです!!"));
      CloseStep();
      return;
    case scene::Congratulation:
      Narrate(0, Sjis("おめでとおおおおおおおおおおお!!"));
      Scene = scene::ClearEnd;
      return;
    case scene::Defeat:
      SaveData();
      Narrate(0, Sjis("....!!!!"));
      CloseStep();
      return;
    case scene::Scream:
      Narrate(0, Sjis("ぎゃああああああああああああああああ"));
      Scene = scene::GameOver;
      return;
    case scene::GameOver:
      Narrate(0, Sjis("GAME OVER...."));
      Scene = scene::GameOverEnd;
      return;
    case scene::ClearEnd:
    case scene::GameOverEnd: EndOfRun(); return;
    default: CloseStep(); return;
  }
}

void TForm1::CloseStep() {
  // Kept as designed: both draws are made whenever the scene is 4 or more, odd scenes and the
  // battle's own scenes included, in this order; each then needs all of its conditions. The
  // ordinary advance then also counts a kilometre for the battle's even scenes 900 and 902.
  if (Scene >= scene::FirstDiversion) {
    int32 battle = Random(kDiversionOdds);
    if (battle == 0 && Scene % 2 == 0 && EnemyPresent == 0) {
      ReportChanges();
      StartBattle();
      return;
    }
  }
  if (Scene >= scene::FirstDiversion) {
    int32 event = Random(kDiversionOdds);
    if (event == 0 && Scene % 2 == 0 && EnemyPresent == 0 && BattleReturnScene == 0) {
      ReportChanges();
      EventReturnScene = Scene + 1;
      StartRoadEvent();
      return;
    }
  }
  if (Scene % 2 == 0) Player.Distance() += 1;
  Scene += 1;
  if (Scene % kReportEvery == 0) ReportChanges();
}

void TForm1::EndOfRun() {
  Narrate(0, "");
  for (std::string& line : LogText) line.clear();
  Scene = scene::Title;
  LoadBackground("title.bmp");
}

}  // namespace qb
