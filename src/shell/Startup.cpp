#include "shell/Startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "shell/PictureSize.h"
#include "storage/SaveFiles.h"

namespace qb {

namespace {

// Not through the catalogue: the Japanese of a translation is what cannot be drawn.
constexpr char kNoJapaneseFont[] =
    "Q.B. cannot show its Japanese text: no font on this machine draws the characters of the "
    "game's questions, answers and status.\n"
    "Install a Japanese font, for instance the Debian package fonts-ipafont-gothic "
    "(sudo apt-get install fonts-ipafont-gothic), then start the game again.";
constexpr int kRefusedStatus = 1;

}  // namespace

bool DrawsTheGamesJapanese() {
  // Characters of each kind the game's texts are made of: hiragana, katakana, the kanji of
  // the status panel, the full-width marks of the log.
  constexpr char kGameTextSample[] =
      "プレー回数 攻知精暗愛社制音怪創謎 との相性 距離 ＞『』を選択 ITEMを持っていません "
      "【】を失いました おっと、初期化したい？ 初期化完了";
  return Font::Draws(Font::DefaultName(), kGameTextSample);
}

std::optional<int> RefuseWithoutJapaneseFont(bool drawsJapanese) {
  if (drawsJapanese) return std::nullopt;
  try {
    ShowAlone(kGameTitle, kNoJapaneseFont, kPictureWidth, kPictureHeight);  // says it on stderr too
  } catch (const std::exception&) {
    std::fprintf(stderr, "qb: %s\n", kNoJapaneseFont);  // no window at all
  }
  return kRefusedStatus;
}

std::optional<int> RefuseWithoutJapaneseFont(bool drawsJapanese, Desktop& desktop) {
  if (drawsJapanese) return std::nullopt;
  desktop.ModalDialogs().ShowError(kNoJapaneseFont);  // says it on stderr too
  return kRefusedStatus;
}

std::optional<std::string> MakePlayerFolder(const GameFolders& folders) {
  try {
    MakeSaveFolder(folders, CurrentFolderEnvironment());
  } catch (const FileError& e) {
    FileProblem problem = *e.Problem();
    problem.Outcome = NothingSavedOutcome();
    return problem.Text();
  }
  return std::nullopt;
}

int LeaveToTheRunningCopy(const SaveFolderLock& saves) {
  if (BringForwardWindowOf(saves.Holder())) {
    std::fprintf(stderr, "qb: %s\n", saves.BroughtForward().c_str());
  } else {
    try {
      ShowAlone(kGameTitle, saves.Refusal(), kPictureWidth, kPictureHeight);
    } catch (const std::exception&) {
      std::fprintf(stderr, "qb: %s\n", saves.Refusal().c_str());  // no window at all
    }
  }
  return 0;
}

void SayWhatTheLockMissed(const SaveFolderLock& saves) {
  if (saves.Problem()) {
    std::fprintf(stderr, "qb: %s (the game plays on without it)\n",
                 saves.Problem()->Text().c_str());
  }
  if (saves.HolderNotWritten()) {
    std::fprintf(stderr, "qb: %s %s\n", saves.HolderNotWritten()->Text().c_str(),
                 Tr("(a second copy cannot bring this window forward, and ends all the same)"));
  }
}

std::optional<RecordingPlace> RecordingPlaceOf(bool record, const GameFolders& folders) {
  if (!record) return std::nullopt;
  return RecordingPlace::Now(folders.Save + kReplaysFolder);
}

void SayWhyNotRecorded(const Session& session) {
  if (const std::optional<std::string>& why = session.NotRecorded())
    std::fprintf(stderr, "qb: %s: %s\n", Tr("this session is not recorded"), why->c_str());
}

int SayWhyItEnded(const std::exception& e) {
  // Tested first because the what() of a bad_alloc need not mention memory; strerror supplies
  // readable text.
  if (dynamic_cast<const std::bad_alloc*>(&e)) {
    std::fprintf(stderr, "qb: cannot start: %s\n", std::strerror(ENOMEM));
    return 1;
  }
  // As many descriptors as the window, the sound, the fonts and the conversions take.
  constexpr int kDescriptorsToStart = 8;
  // An empty result means no shortage was found, and the exception's own text then stands alone.
  const std::string exhausted = ExhaustedResource(kDescriptorsToStart);
  if (!exhausted.empty()) {
    std::fprintf(stderr, "qb: cannot start: %s (%s)\n", exhausted.c_str(), e.what());
  } else {
    std::fprintf(stderr, "qb: %s\n", e.what());
  }
  return 1;
}

void ShowWindowIcon(Desktop& desktop, const GameFolders& folders) {
  // Only a PictureError is absorbed here; any other exception passes to the caller.
  try {
    Bitmap icon;
    icon.LoadFromFile(folders.Data + "/cg/icon.bmp");
    desktop.SetWindowIcon(icon);
  } catch (const PictureError&) {
    // A window without its icon is still the game's.
  }
}

}  // namespace qb
