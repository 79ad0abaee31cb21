// The program entry: only the wiring. The command line, the folders and the lock of the save
// folder, then the desktop, and the session played in its window until the window is closed.
#include <exception>
#include <optional>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "shell/CommandLine.h"
#include "shell/DesktopStartup.h"
#include "shell/MessageLoop.h"
#include "shell/PictureSize.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "storage/SaveFiles.h"
#include "storage/SaveFolderLock.h"
#include "watch/Watch.h"

int main(int argc, char** argv) {
  using namespace qb;
  UsePlayerLanguage(ExecutableDirectory());
  const CommandLine line = ParseCommandLine(argc, argv);
  GameFolders folders;
  if (const std::optional<int> status = AnswerCommandLine(line, folders)) return *status;
  // Watching a recording touches none of the player's files, so it takes no lock.
  if (line.What == CommandLine::Action::Watch) {
    if (const std::optional<int> status = RefuseWithoutJapaneseFont(DrawsTheGamesJapanese()))
      return *status;
    return watch::WatchRecording(folders, line.Recording);
  }

  try {
    // A folder that cannot be made is said once the window is open; the saves say it again.
    const std::optional<std::string> folderError = MakePlayerFolder(folders);
    // Held to the end of the program: a second copy only says so and ends, touching no file.
    SaveFolderLock saves(folders.Save + kSaveFolder);
    if (saves.HeldElsewhere()) return LeaveToTheRunningCopy(saves);
    // Answered while the window opens: nothing up to the answer below draws or uses a font.
    JapaneseFontCheck fontCheck;
    if (!folderError) SayWhatTheLockMissed(saves);
    HangUpAsTerminate();
    // The player's choices around the game: the window as it was left, the sound's level.
    SettingsFile settings(folders, CurrentFolderEnvironment());
    Desktop desktop(kGameTitle, kPictureWidth, kPictureHeight, settings.Current().Window);
    if (const std::optional<int> status = RefuseWithoutJapaneseFont(fontCheck.Passed(), desktop))
      return *status;
    PlayerChoices choices(settings, desktop.Mixer());
    ShowWindowIcon(desktop, folders);
    SystemClock clock;
    ClockSeededRandom random;
    if (folderError) desktop.ModalDialogs().ShowError(*folderError);
    // Every session is recorded unless the player says otherwise.
    // Where the save folder could not be made, neither can the recordings' be: that cause is
    // said already.
    Session session({desktop.Mixer(), desktop.ModalDialogs(), clock, random, folders},
                    folderError ? std::nullopt : RecordingPlaceOf(line.Record, folders),
                    &desktop.MainWindow());
    SayWhyNotRecorded(session);
    return PlayUntilClosed(desktop, session, choices);
  } catch (const std::exception& e) {
    return SayWhyItEnded(e);
  }
}
