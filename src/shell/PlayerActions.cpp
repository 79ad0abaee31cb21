// Mouse and keyboard: every click is one step of the game; F1 on the start screen offers to
// reset the count of runs.
#include "platform/Cp932.h"
#include "shell/TForm1.h"

namespace qb {

void TForm1::cgMouseDown(MouseButton Button, int X, int Y) {
  Advance(X, Y, Button == MouseButton::Right ? 1 : 0);
}

void TForm1::cgMouseMove(int, int Y) { MouseY = Y; }

// The opening of the step: a right click uses an item; a left click while answers are on show
// must land on a non-empty answer row, which it picks.
void TForm1::Advance(int32, int32 Y, int32 IsRight) {
  if (IsRight == 0) MouseY = Y;
  if (IsRight == 1) {
    UseItem();
    return;
  }
  if (AnswerMode == answermode::OnShow) {
    AnswerIndex = MouseY / kAnswerRowHeight;
    if (AnswerIndex < 1 || AnswerIndex > kAnswerRows || Answer[AnswerIndex].empty()) return;
    PlayWave("1.wav");
    AddLog(logkind::Notice, Sjis("＞『") + Answer[AnswerIndex] + Sjis("』を選択"));
    AnswerMode = answermode::Hidden;
  }
  DispatchScene();
}

// Restores HP with the held item of the highest number. Items obtained but not yet announced
// cannot be used.
void TForm1::UseItem() {
  if (Player.Hp < 1 || Scene < scene::RunStart) return;
  int k = kLastItem;
  while (k >= 0 && Player.ItemFlag[k] != itemflag::Held) --k;
  if (k < 0) {
    AddLog(logkind::Notice, Sjis("ITEMを持っていません"));
    return;
  }
  PlayWave("KAIFUKU.wav");
  Player.ItemFlag[k] = itemflag::NotHeld;
  AddLog(logkind::BadNews, Sjis("ITEM【") + Items[k + 1].Name + Sjis("】を失いました"));
  Player.Hp += 20 + Random(15);
  Player.ItemCount() -= 1;
  ReportChanges();
}

// The reset prompt. Only Yes, Yes, No resets; a dialog closed by its close box or by Escape
// cancels the whole prompt, wherever it happens, so that closing the dialogs (the usual way
// to say "never mind") can never wipe the count of runs.
void TForm1::FormKeyDown(int& Key) {
  if (Key != VK_F1 || Scene > scene::StartScreen) return;
  PlayWave("1.wav");
  if (dialogs().Confirm(Sjis("おっと、初期化したい？\n今までの記録とか消えるけどいい？)")) !=
      DialogResult::Yes) {
    return;
  }
  if (dialogs().Confirm(Sjis("本当に消えるけどいい？)")) != DialogResult::Yes) return;
  if (dialogs().Confirm(Sjis("では初期化する場合は「いいえ」を選択してね)")) != DialogResult::No) {
    return;
  }
  Player.PlayCount = 0;
  SaveData();
  dialogs().Message(Sjis("初期化完了...."));
}

}  // namespace qb
