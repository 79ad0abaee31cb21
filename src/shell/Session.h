#pragma once
// One session of the game as the program entry wires it: the form on the services it is
// given, its draws and its confirmations through the recorder's taps when the session is
// recorded, and the window's events through the router, told to the recorder as they reach
// the form.
#include <ctime>
#include <optional>
#include <string>

#include "platform/Window.h"
#include "replay/Recorder.h"
#include "shell/InputRouter.h"
#include "shell/TForm1.h"

namespace qb {

// Where a recorded session's files go, and when it started (local time), which names them.
struct RecordingPlace {
  std::string Folder;
  std::tm Start{};
  // The folder, with the session starting now.
  static RecordingPlace Now(std::string folder);
};

class Session {
 public:
  // Records the session in `place`, when there is one; a recorder that cannot start leaves
  // the session unrecorded (NotRecorded says why), and it is played all the same. `window`,
  // when there is one, is the router's.
  Session(const FormServices& services, const std::optional<RecordingPlace>& place,
          Window* window = nullptr);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // FormCreate, as the message loop runs a handler, and the count of runs it read named in
  // the recording, which a replay of it starts from.
  void Start();

  TForm1& Form() { return form_; }
  InputRouter& Router() { return router_; }
  // Null when the session is not recorded.
  replay::Recorder* Recording() { return recorder_ ? &*recorder_ : nullptr; }
  // Why the recorder could not start; none when it did or was not asked to.
  const std::optional<std::string>& NotRecorded() const { return notRecorded_; }

 private:
  // Starts the recorder and its taps; the services the form is given.
  FormServices Tapped(const FormServices& services, const std::optional<RecordingPlace>& place);

  std::optional<std::string> notRecorded_;
  std::optional<replay::Recorder> recorder_;
  std::optional<replay::Recorder::RandomTap> random_;
  std::optional<replay::Recorder::DialogTap> dialogs_;
  TForm1 form_;
  InputRouter router_;
};

}  // namespace qb
