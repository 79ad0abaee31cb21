// The scene machine: what a click does in each scene, and the closing of the step that may
// divert the run into a battle or a road event.
#include "platform/Cp932.h"
#include "shell/TForm1.h"

namespace qb {

void TForm1::DispatchScene() {
  if (Scene >= 1 && Scene <= 120) {
    if (Scene % 2 == 1) {
      PoseQuestion(Scene);
    } else {
      ApplyAnswer(Scene - 1);
    }
    CloseStep();
    return;
  }
  if (Scene >= 200 && Scene <= 802) {
    RoadEventScene();
    return;
  }
  if (Scene >= 900 && Scene <= 904) {
    // The appearance, the prompt and the command close the step; the enemy's turn and the
    // return end it themselves.
    bool closes = Scene <= 902;
    BattleScene();
    if (closes) CloseStep();
    return;
  }
  switch (Scene) {
    case -2:
      PlayWave("start.wav");
      Scene = -1;
      LoadBackground("title.bmp");
      return;
    case -1:
      Scene = 0;
      Player.PlayCount += 1;
      RunStartedThisSession = true;
      ResetPlayer();
      LoadBackground("0a.bmp");
      return;
    case 0:
      LoadBackground("01.bmp");
      Player.QuestionSet = Random(2);
      DrawStatus();
      Narrate(0, Sjis("ピピピピ.....プレー回数 ") + std::to_string(Player.PlayCount) +
                     Sjis("回目 (ITEMがあるなら右クリックでHP回復)"));
      CloseStep();
      return;
    case 121:
      SaveData();
      Narrate(0, Sjis("おつかれさま....クリアです!!"));
      CloseStep();
      return;
    case 122:
      Narrate(0, Sjis("おめでとおおおおおおおおおおお!!"));
      Scene = 123;
      return;
    case 181:
      SaveData();
      Narrate(0, Sjis("....!!!!"));
      CloseStep();
      return;
    case 182:
      Narrate(0, Sjis("ぎゃああああああああああああああああ"));
      Scene = 183;
      return;
    case 183:
      Narrate(0, Sjis("GAME OVER...."));
      Scene = 184;
      return;
    case 123:
    case 184: EndOfRun(); return;
    default: CloseStep(); return;
  }
}

void TForm1::CloseStep() {
  // Kept as designed: both draws are made whenever the scene is 4 or more, odd scenes and the
  // battle's own scenes included, in this order; each then needs all of its conditions. The
  // ordinary advance then also counts a kilometre for the battle's even scenes 900 and 902.
  if (Scene >= 4) {
    int32 battle = Random(5);
    if (battle == 0 && Scene % 2 == 0 && EnemyPresent == 0) {
      ReportChanges();
      StartBattle();
      return;
    }
  }
  if (Scene >= 4) {
    int32 event = Random(5);
    if (event == 0 && Scene % 2 == 0 && EnemyPresent == 0 && BattleReturnScene == 0) {
      ReportChanges();
      EventReturnScene = Scene + 1;
      StartRoadEvent();
      return;
    }
  }
  if (Scene % 2 == 0) Player.Distance() += 1;
  Scene += 1;
  if (Scene % 4 == 0) ReportChanges();
}

void TForm1::EndOfRun() {
  Narrate(0, "");
  for (std::string& line : LogText) line.clear();
  Scene = -1;
  LoadBackground("title.bmp");
}

}  // namespace qb
