// The program entry: opens the window, creates the form and runs the message loop, with the
// frame timer, until the window is closed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <new>
#include <optional>

#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "replay/Watch.h"
#include "shell/Application.h"
#include "shell/CommandLine.h"
#include "shell/InputRouter.h"
#include "shell/Recorder.h"
#include "shell/TForm1.h"
#include "storage/SaveFiles.h"
#include "storage/SaveFolderLock.h"

int main(int argc, char** argv) {
  using namespace qb;
  UsePlayerLanguage(ExecutableDirectory());
  const CommandLine line = ParseCommandLine(argc, argv);
  if (line.What == CommandLine::Action::Version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  // The help names the folder this copy keeps its files in, so the folders come first.
  GameFolders folders;
  std::optional<std::string> noFolders;
  try {
    folders = FindGameFolders(CurrentFolderEnvironment());
  } catch (const FoldersNotFound& e) {
    noFolders = e.what();
  }
  const std::string help = HelpText(noFolders ? Tr("nowhere: ") + *noFolders : folders.Save);
  if (line.What == CommandLine::Action::Unknown) {
    std::fprintf(stderr, "qb: %s\n\n%s", Filled(Tr("unknown option %1"), {line.Unknown}).c_str(),
                 help.c_str());
    return kUsageStatus;
  }
  if (line.What == CommandLine::Action::Help) {
    std::fputs(help.c_str(), stdout);
    return 0;
  }
  if (noFolders) {
    std::fprintf(stderr, "qb: %s\n", noFolders->c_str());
    return 1;
  }
  // Watching a recording touches none of the player's files, so it takes no lock.
  if (line.What == CommandLine::Action::Watch)
    return replay::WatchRecording(folders, line.Recording);

  try {
    // The first start of an installed copy makes the player's folder; one that cannot be
    // made is said once the window is open, and the saves say so again.
    std::optional<std::string> folderError;
    try {
      MakeSaveFolder(folders);
    } catch (const FileError& e) {
      folderError = e.what();
    }
    // Held to the end of the program: a second copy only says so and ends, touching no file.
    SaveFolderLock saves(folders.Save + kSaveFolder);
    if (saves.HeldElsewhere()) {
      // The player wanted the game, and it runs: its window comes forward, and this copy
      // opens none. Where the desktop cannot do that, a small window says why nothing new
      // opens, as a message on a terminal nobody looks at would not.
      if (BringForwardWindowOf(saves.Holder())) {
        std::fprintf(stderr, "qb: %s\n", saves.BroughtForward().c_str());
      } else {
        try {
          ShowAlone("Q.B.", saves.Refusal());
        } catch (const std::exception&) {
          std::fprintf(stderr, "qb: %s\n", saves.Refusal().c_str());  // no window at all
        }
      }
      return 0;
    }
    if (saves.Problem()) {
      std::fprintf(stderr, "qb: %s (the game plays on without it)\n",
                   saves.Problem()->Text().c_str());
    }
    HangUpAsTerminate();
    Desktop desktop("Q.B.", 512, 384);
    Window& window = desktop.MainWindow();
    try {
      Bitmap icon;
      icon.LoadFromFile(folders.Data + "/cg/icon.bmp");
      desktop.SetWindowIcon(icon);
    } catch (const PictureError&) {
      // A window without its icon is still the game.
    }
    SystemClock clock;
    ClockSeededRandom random;
    if (folderError) desktop.ModalDialogs().ShowError(*folderError);

    // Every session is recorded unless the player says otherwise; one that cannot be is
    // played all the same.
    std::optional<Recorder> recorder;
    if (line.Record) {
      const std::time_t now = std::time(nullptr);
      std::tm start{};
      localtime_r(&now, &start);
      try {
        recorder.emplace(folders.Save + kReplaysFolder, start);
      } catch (const FileError& e) {
        std::fprintf(stderr, "qb: %s: %s\n", Tr("this session is not recorded"), e.what());
      }
    }
    std::optional<Recorder::RandomTap> recordedRandom;
    std::optional<Recorder::DialogTap> recordedDialogs;
    if (recorder) {
      recordedRandom.emplace(*recorder, random);
      recordedDialogs.emplace(*recorder, desktop.ModalDialogs());
    }
    Dialogs& formDialogs = recordedDialogs ? *recordedDialogs : desktop.ModalDialogs();
    RandomSource& formRandom =
        recordedRandom ? *recordedRandom : static_cast<RandomSource&>(random);
    TForm1 form({desktop.Mixer(), formDialogs, clock, formRandom, folders});
    InputRouter router(form, recorder ? &*recorder : nullptr, &window);

    // The frame timer: one Timer1Timer per interval, measured from the end of the last one,
    // as a message-based timer fires. Dialogs keep it running through the modal idle hook.
    // It says how long it can wait until it is due again.
    constexpr int kTimerOffWaitMs = 250;
    std::uint64_t due = MonotonicMilliseconds() + static_cast<std::uint64_t>(form.Timer1.Interval);
    auto runTimer = [&]() -> int {
      if (!form.Timer1.Enabled) return kTimerOffWaitMs;
      if (MonotonicMilliseconds() >= due) {
        router.TimerEvent();
        window.Present(form.cg);
        due = MonotonicMilliseconds() + static_cast<std::uint64_t>(form.Timer1.Interval);
      }
      const std::uint64_t now = MonotonicMilliseconds();
      return due > now ? static_cast<int>(due - now) : 0;
    };
    desktop.SetModalIdle(runTimer);
    // When the display goes away, the game saves as a close would, if it still can.
    desktop.SetDisplayLost([&] { return router.Close(); });

    RunHandler(form, [&] { form.FormCreate(); });
    if (recorder) {
      recorder->CommentPlayCount(form.Player.PlayCount);
    }
    window.Present(form.cg);

    for (bool open = true; open;) {
      std::uint64_t now = MonotonicMilliseconds();
      int wait = due > now ? static_cast<int>(due - now) : 0;
      InputEvent e;
      while (open && window.WaitEvent(e, wait)) {
        open = router.Deliver(e);
        wait = 0;
      }
      if (open) runTimer();
    }
    desktop.SetDisplayLost(nullptr);  // saved already
    form.FormDestroy();
    // A player who closed the window has seen a failed save's box; a close nobody could
    // answer (a signal) said it on standard error only, and the status says it too.
    return desktop.CloseUnanswerable() && !router.Close() ? 1 : 0;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "qb: cannot start: %s\n", std::strerror(ENOMEM));
    return 1;
  } catch (const std::exception& e) {
    // As many descriptors as the window, the sound, the fonts and the conversions take.
    constexpr int kDescriptorsToStart = 8;
    const std::string exhausted = ExhaustedResource(kDescriptorsToStart);
    if (!exhausted.empty()) {
      std::fprintf(stderr, "qb: cannot start: %s (%s)\n", exhausted.c_str(), e.what());
    } else {
      std::fprintf(stderr, "qb: %s\n", e.what());
    }
    return 1;
  }
}
