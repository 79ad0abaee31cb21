// The program entry: only the wiring. The command line, the folders and the lock of the save
// folder, then the desktop, and the session played in its window until the window is closed.
#include <cstdio>
#include <exception>
#include <optional>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "replay/Watch.h"
#include "shell/CommandLine.h"
#include "shell/MessageLoop.h"
#include "shell/PictureSize.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "storage/SaveFiles.h"
#include "storage/SaveFolderLock.h"

int main(int argc, char** argv) {
  using namespace qb;
  UsePlayerLanguage(ExecutableDirectory());
  const CommandLine line = ParseCommandLine(argc, argv);
  GameFolders folders;
  if (const std::optional<int> status = AnswerCommandLine(line, folders)) return *status;
  // Watching a recording touches none of the player's files, so it takes no lock.
  if (line.What == CommandLine::Action::Watch)
    return replay::WatchRecording(folders, line.Recording);

  try {
    // A folder that cannot be made is said once the window is open; the saves say it again.
    const std::optional<std::string> folderError = MakePlayerFolder(folders);
    // Held to the end of the program: a second copy only says so and ends, touching no file.
    SaveFolderLock saves(folders.Save + kSaveFolder);
    if (saves.HeldElsewhere()) return LeaveToTheRunningCopy(saves);
    if (saves.Problem()) {
      std::fprintf(stderr, "qb: %s (the game plays on without it)\n",
                   saves.Problem()->Text().c_str());
    }
    HangUpAsTerminate();
    Desktop desktop("Q.B.", kPictureWidth, kPictureHeight);
    ShowWindowIcon(desktop, folders);
    SystemClock clock;
    ClockSeededRandom random;
    if (folderError) desktop.ModalDialogs().ShowError(*folderError);
    // Every session is recorded unless the player says otherwise; one that cannot be is
    // played all the same.
    std::optional<RecordingPlace> place;
    if (line.Record) place = RecordingPlace::Now(folders.Save + kReplaysFolder);
    Session session({desktop.Mixer(), desktop.ModalDialogs(), clock, random, folders}, place,
                    &desktop.MainWindow());
    if (const std::optional<std::string>& why = session.NotRecorded())
      std::fprintf(stderr, "qb: %s: %s\n", Tr("this session is not recorded"), why->c_str());
    return PlayUntilClosed(desktop, session);
  } catch (const std::exception& e) {
    return SayWhyItEnded(e);
  }
}
