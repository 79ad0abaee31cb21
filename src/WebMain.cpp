// The page's entry: only the wiring, as the desktop's main.cpp. The page's script has put the
// game's data in place and asked for the tab's lock before this runs; the player's files are
// in place once the lock's answer has come; the session is played in the page's canvas until
// the page is left.
#include <exception>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Page.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "shell/MessageLoop.h"
#include "shell/PictureSize.h"
#include "shell/PlayerChoices.h"
#include "shell/Session.h"
#include "shell/Startup.h"

int main() {
  using namespace qb;
  UsePlayerLanguage(ExecutableDirectory());
  // A second tab plays against none of the player's files: it says so, as a second copy of
  // the game on the desktop does, and does nothing else.
  if (AnotherTabHoldsTheGame()) {
    ShowAlone(kGameTitle,
              Tr("Q.B. is already open in another tab of this browser; play it there, or close "
                 "that tab and reload this one"),
              kPictureWidth, kPictureHeight);
    return 0;
  }
  try {
    const GameFolders folders = PageFolders();
    const std::optional<std::string> folderError = MakePlayerFolder(folders);
    // The sound's level and mute, kept with the player's files.
    SettingsFile settings(folders, CurrentFolderEnvironment());
    Desktop desktop(kGameTitle, kPictureWidth, kPictureHeight);
    PlayerChoices choices(settings, desktop.Mixer());
    ShowWindowIcon(desktop, folders);
    SystemClock clock;
    ClockSeededRandom random;
    if (folderError) desktop.ModalDialogs().ShowError(*folderError);
    // Every session is recorded, as on the desktop; the page offers the recordings for download.
    constexpr bool kRecord = true;
    Session session({desktop.Mixer(), desktop.ModalDialogs(), clock, random, folders},
                    RecordingPlaceOf(kRecord, folders), &desktop.MainWindow());
    SayWhyNotRecorded(session);
    return PlayUntilClosed(desktop, session, choices);
  } catch (const std::exception& e) {
    return SayWhyItEnded(e);
  }
}
