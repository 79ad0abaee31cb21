#pragma once
// The main form: its components, and every operation of the game as one of its methods. The
// methods live in the folder of the concern they belong to: shell/ (start-up, frame loop,
// input with the step's opening, sound), game/ (the step after its opening), view/ (what is
// drawn), storage/ (the files). Each group below names its folder.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/InputEvent.h"
#include "platform/Random.h"
#include "platform/Viewport.h"
#include "platform/WaveMixer.h"
#include "shell/PictureSize.h"
#include "shell/ShimmerRandom.h"
#include "shell/TTimer.h"
#include "shell/Unit1.h"

namespace qb {

class Replacement;

// What the form is given by whoever runs it: the desktop for the game, headless stand-ins for
// the replay driver and the tests.
struct FormServices {
  WaveMixer& Mixer;
  class Dialogs& Dialogs;
  class Clock& Clock;
  RandomSource& Random;
  GameFolders Folders;  // where the game's data is read and its save file kept
};

class TForm1 : public Unit1 {
 public:
  explicit TForm1(FormServices services);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Components.
  Bitmap cg{kPictureWidth, kPictureHeight};  // the visible picture
  Bitmap haikei;  // the current background picture as loaded from its file
  TTimer Timer1;
  WaveMixer& WaveMix1;
  std::array<WaveHandle, 5> WaveSlot;

  // Called with the name of every PlayWave, played or not; the replay driver lists them.
  std::function<void(const std::string&)> OnPlayWave;
  // Called with every text set on a narration row; the row itself keeps it only as pixels.
  std::function<void(int, const std::string&)> OnSetNarration;

  // shell/: start-up, frame loop, shut-down.
  void FormCreate();
  void FormClose();
  void FormDestroy();
  void Timer1Timer();
  void FrameTick();
  void PaintFrame();
  void LoadBackground(const std::string& name);
  void ResetPlayer();

  // shell/: input, and the opening of the step run on every click (PlayerActions.cpp).
  void cgMouseDown(MouseButton Button, int X, int Y);
  void cgMouseMove(int X, int Y);
  void FormKeyDown(int& Key);
  void Advance(int32 X, int32 Y, int32 IsRight);

  // shell/: sound.
  void PlayWave(const std::string& name);

  // game/: what the step calls: the item table, the reports.
  void InitTables();
  void ReportChanges();

  // view/: what the picture shows.
  void AddLog(int32 kind, const std::string& text);
  void Narrate(int Row, const std::string& Text);
  void SetNarration(std::uint8_t Row, std::uint8_t Size, const std::string& Text);
  void DrawStatus();
  void AskQuestion(const std::string& A1, const std::string& A2, const std::string& A3,
                   const std::string& A4, const std::string& A5);
  void DrawChoices();
  // Whether a click on answer row `row` picks something now: the answers are on show and
  // that row's is not empty.
  bool RowHoldsChoice(int32 row) const;

  // storage/: the save file and the play record.
  void LoadData();
  void SaveData();
  // The count of runs alone, as a close before any run saves it.
  void WriteSaveFile();
  // The two halves of SaveData, each written whole beside the file it replaces; SaveData puts
  // them in place (storage/SaveData.cpp says in which order, and why).
  Replacement PrepareSaveFile();
  Replacement PreparePlayRecord();
  // An unreadable save file kept under a name of its own before the first save replaces it.
  void KeepUnreadableSaveFileAside();
  // Finishes a save that a kill (a crash, the power gone) cut short after it had put the play
  // record in place, and removes the new files of one cut short before; run at start-up,
  // before anything is read.
  void RemoveUnfinishedSaves();

  // shell/ (Form.cpp): the game's draws and the names of its files.
  // R(n): a whole number from 0 to n - 1 from the game's generator; R(n) for n <= 0 is 0 and
  // takes no draw.
  int32 Random(int32 n);

  // The full name of a file of the game, from its relative part such as "/cg/00.bmp": the
  // pictures, sounds and names it reads, and the save file and play records it writes. A
  // portable copy keeps both in the program's folder.
  std::string DataPath(const std::string& relative) const;
  std::string SavePath(const std::string& relative) const;

  // The 226 lines of dat/name.dat, read at start-up and kept as the game always kept them.
  std::vector<std::string> Names;
  // Whether a run has started since the program started (see SaveData).
  bool RunStartedThisSession = false;
  // dat/my.dat stood there at start-up but could not be read: the first save keeps it aside
  // before it replaces it (storage/SaveData.cpp).
  bool SaveFileUnreadable = false;
  // Called before each file the game writes, so that the recording of the session can be
  // written ahead of it.
  std::function<void()> BeforeFileWrite;

  Dialogs& dialogs() { return services_.Dialogs; }
  Clock& clock() { return services_.Clock; }

 private:
  // shell/: the right click's part of the step's opening.
  void UseItem();
  // game/: the step after its opening, and its parts.
  void DispatchScene();
  void CloseStep();
  void EndOfRun();
  void PoseQuestion(int32 q);
  void ApplyAnswer(int32 q);
  void StartBattle();
  void StartRoadEvent();
  void RoadEventScene();
  void BattleScene();

  // shell/: copies the background page (entry 6) over the composed background (entry 7),
  // which wipes every narration row painted there. A caller who knows that the page has
  // changed only inside an area since it was last copied says so, and rows that hold the last
  // copy take that area alone.
  void CopyBackgroundPage(const PixelRect* pageChangedWithin = nullptr);

  // What the background page holds over the enlarged background: the area the status panel
  // was last drawn in (none right after LoadBackground) and the panel's lines as drawn there,
  // for as long as neither the page nor the background picture has changed since. The panel's
  // next drawing then enlarges the background again over that area alone, or, with the same
  // lines in the same face, draws nothing at all.
  struct PageOverBackground {
    std::uint64_t Page = 0, PageChanges = 0, Picture = 0, PictureChanges = 0;
    PixelRect Drawn;
    std::vector<std::string> Panel;  // code page 932; empty when no panel is drawn there
    std::string PanelFace;
  };
  void KeepPageRecord(const PixelRect& drawn, std::vector<std::string> panel = {},
                      std::string face = {});
  const PageOverBackground* DrawnOverBackground() const;
  std::optional<PageOverBackground> pageRecord_;
  // What a narration row's bitmap holds besides black: the rows its last text was written
  // into and the columns left of `Right` in them, for as long as nothing else has changed it
  // since. The next text then wipes those rows alone instead of the whole bitmap, and the
  // reveal combines only that part of its strip.
  struct NarrationInk {
    std::uint64_t Picture = 0, Changes = 0;  // the bitmap's Serial() and Changes(); 0: unknown
    int Top = 0, Bottom = 0, Right = 0;
  };
  std::array<NarrationInk, bank::kNarrationRows> narrationInk_{};
  bool InkStands(int Row) const;

  // view/: the drawing steps of DrawChoices.
  void DrawLog();
  void RevealNarration();

  FormServices services_;
  ShimmerRandom shimmer_;
};

}  // namespace qb
