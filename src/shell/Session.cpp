/*
 * Builds the form either on the caller's services as they are or, once a recorder has started, on
 * a set whose random draws and dialogs pass through it.
 */
#include "shell/Session.h"

#include "platform/Errors.h"
#include "shell/RunHandler.h"

namespace qb {

RecordingPlace RecordingPlace::Now(std::string folder) {
  RecordingPlace place{std::move(folder)};
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &place.Start);
  return place;
}

// Tapped fills recorder_, random_ and dialogs_ while form_ is being initialised, so they must stay
// declared before form_, and router_ after it.
Session::Session(const FormServices& services, const std::optional<RecordingPlace>& place,
                 Window* window)
    : form_(Tapped(services, place)), router_(form_, Recording(), window) {}

FormServices Session::Tapped(const FormServices& services,
                             const std::optional<RecordingPlace>& place) {
  if (place) {
    try {
      recorder_.emplace(place->Folder, place->Start);
    } catch (const FileError& e) {
      notRecorded_ = e.what();
    }
  }
  if (!recorder_) return services;
  random_.emplace(*recorder_, services.Random);
  dialogs_.emplace(*recorder_, services.Dialogs);
  return FormServices{services.Mixer, *dialogs_, services.Clock, *random_, services.Folders};
}

void Session::Start() {
  RunHandler(form_, [&] { form_.FormCreate(); });
  // Reached even when a file error ended FormCreate, since RunHandler's result is ignored.
  if (recorder_) recorder_->CommentPlayCount(form_.Player.PlayCount);
}

}  // namespace qb
