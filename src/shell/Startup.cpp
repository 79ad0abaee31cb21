#include "shell/Startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "shell/PictureSize.h"
#include "storage/SaveFiles.h"

namespace qb {

std::optional<std::string> MakePlayerFolder(const GameFolders& folders) {
  try {
    MakeSaveFolder(folders);
  } catch (const FileError& e) {
    return e.what();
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
  if (dynamic_cast<const std::bad_alloc*>(&e)) {
    std::fprintf(stderr, "qb: cannot start: %s\n", std::strerror(ENOMEM));
    return 1;
  }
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

void ShowWindowIcon(Desktop& desktop, const GameFolders& folders) {
  try {
    Bitmap icon;
    icon.LoadFromFile(folders.Data + "/cg/icon.bmp");
    desktop.SetWindowIcon(icon);
  } catch (const PictureError&) {
    // A window without its icon is still the game's.
  }
}

}  // namespace qb
