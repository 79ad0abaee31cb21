#include "watch/Watch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/Errors.h"
#include "platform/FileFaults.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/ReadOnlyFile.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "platform/headless/FixedClock.h"
#include "platform/headless/ScriptedRandom.h"
#include "replay/Script.h"
#include "replay/SessionFormat.h"
#include "shell/Dispatch.h"
#include "shell/PictureSize.h"
#include "shell/RunHandler.h"
#include "shell/Startup.h"
#include "shell/TForm1.h"
#include "storage/SaveFiles.h"
#include "storage/ScratchFolder.h"
#include "watch/WatchClock.h"
#include "watch/WatchControls.h"
#include "watch/WatchOverlay.h"

namespace qb::watch {
namespace {

namespace fs = std::filesystem;

using replay::BadInput;
using replay::Command;

// How long a recorded box stands before it is answered as it was, in the session's time.
constexpr int kBoxMomentMs = 1500;

// What the replay parser says, as the watch says it: of the script it names, without the
// replay tool's own name.
std::string Reworded(const std::string& message, const std::string& file) {
  constexpr std::string_view kTool = "qb-replay: ";
  std::string_view rest = message;
  if (rest.starts_with(kTool)) rest.remove_prefix(kTool.size());
  if (file.empty() || rest.starts_with(file)) return std::string(rest);
  return file + ": " + std::string(rest);
}

// The whole of a recording's file. `cannotRead` and `tooLarge` are the messages (translated)
// that say why not, with the file's name for %1 and the reason or the limit for %2.
std::string ReadWhole(const std::string& path, const char* cannotRead, const char* tooLarge) {
  ReadOnlyFile file(path);
  if (!file.IsOpen()) throw BadInput{Filled(cannotRead, {path, file.Why()})};
  std::optional<std::string> text = file.ReadAll(replay::kMostSessionFileBytes);
  if (!text) throw BadInput{Filled(cannotRead, {path, file.Why()})};
  if (static_cast<std::int64_t>(text->size()) > replay::kMostSessionFileBytes) {
    throw BadInput{Filled(tooLarge, {path, std::to_string(replay::kMostSessionFileBytes >> 20)})};
  }
  return std::move(*text);
}

}  // namespace

Recording LoadRecording(const std::string& script) {
  Recording r;
  r.Script = script;
  r.Draws = replay::DrawsFileOf(script);
  std::string text = ReadWhole(r.Script, Tr("cannot read the script %1: %2"),
                               Tr("the script %1 is larger than %2 MB, more than any recording"));
  replay::Header header;
  try {
    header = replay::ReadHeader(text);
  } catch (const BadInput& bad) {
    throw BadInput{Reworded(bad.Message, r.Script)};
  }
  if (header.Version && *header.Version != QB_VERSION) {
    throw BadInput{Filled(Tr("%1: line 1: recorded by qb %2, and this is qb %3, which may play "
                             "it otherwise"),
                          {r.Script, replay::QuotedInput(*header.Version), QB_VERSION})};
  }
  if (!header.PlayCount) {
    throw BadInput{Filled(Tr("%1: no count of runs at the start in its first %2 lines, which "
                             "every recording names, so it cannot be played as it was"),
                          {r.Script, std::to_string(replay::kHeaderLines)})};
  }
  r.PlayCount = *header.PlayCount;
  try {
    // A cut last line is said at the end, in the window.
    std::ostringstream notes;
    r.Commands = replay::ParseScript(std::move(text), &notes);
  } catch (const BadInput& bad) {
    throw BadInput{Reworded(bad.Message, r.Script)};
  }
  std::string draws =
      ReadWhole(r.Draws, Tr("cannot read the draws file %1: %2"),
                Tr("the draws file %1 is larger than %2 MB, more than any recording"));
  try {
    // An older recording's note (its draws tied to nothing) goes to standard error.
    std::ostringstream notes;
    replay::CheckDrawsAreTheScripts(header, replay::DrawsMark(draws), r.Script, r.Draws, &notes);
    if (!notes.str().empty()) std::fprintf(stderr, "qb: %s", Reworded(notes.str(), "").c_str());
    r.DrawnValues = replay::ParseDraws(std::move(draws), r.Draws);
  } catch (const BadInput& bad) {
    throw BadInput{Reworded(bad.Message, r.Draws)};
  }
  return r;
}

namespace {

bool IsFile(const fs::path& p) {
  std::error_code ignored;
  return fs::is_regular_file(p, ignored);
}

// The watch of one recording in the window: the form runs on the recording's draws and
// answers, in the scratch copy, and shows what it drew with the recorded pointer over it.
// It is the form's dialogs too: the recorded answers show their boxes for a moment.
class Watcher : public Dialogs {
 public:
  Watcher(Desktop& desktop, const Recording& recording, const std::string& folder)
      : desktop_(desktop),
        window_(desktop.MainWindow()),
        recording_(recording),
        clock_(MonotonicMilliseconds()),
        drawn_(recording.DrawnValues),
        form_({desktop.Mixer(), *this, formClock_, random_, PortableFolders(folder)}),
        overlay_(form_.cg.Width(), form_.cg.Height()) {
    random_.DrawFrom([this] { return drawn_.Next(); });
  }

  // Plays to the end of the recording, then shows its last picture until the viewer is done.
  // Returns the exit status.
  int Play() {
    RunHandler(form_, [&] { form_.FormCreate(); });
    Present();
    bool closed = false;
    std::size_t running = 0;
    try {
      for (auto it = recording_.Commands.begin(); it != recording_.Commands.end(); ++it) {
        const Command& c = *it;
        running = it.Index();
        if (ended_) break;
        line_ = c.Line;
        closed = Run(c);
        if (closed) break;
      }
    } catch (const OutOfDraws&) {
      // Draws that end in the last step are a recording cut short there (IsCutInItsLastStep):
      // it ends as any other recording cut short.
      if (!replay::IsCutInItsLastStep(recording_.Commands, running)) {
        Present();
        // The error box says it on standard error too.
        desktop_.ModalDialogs().ShowError(
            Filled(Tr("%1: out of draws at line %2 of %3"),
                   {recording_.Draws, std::to_string(line_), recording_.Script}));
        return replay::kOutOfDrawsStatus;
      }
    }
    if (!ended_) {
      if (!closed) {
        if (recording_.Commands.empty()) {
          std::fprintf(stderr, "qb: %s\n",
                       Filled(Tr("the recording %1 is cut short: it ends before its first line"),
                              {recording_.Script})
                           .c_str());
          note_ = Tr("The recording is cut short: it ends before its first line.");
        } else {
          const std::string line = std::to_string(recording_.Commands.back().Line);
          std::fprintf(stderr, "qb: %s\n",
                       Filled(Tr("the recording %1 is cut short: it ends at line %2, without its "
                                 "close"),
                              {recording_.Script, line})
                           .c_str());
          note_ = Filled(Tr("The recording is cut short: it ends at line %1."), {line});
        }
      } else {
        note_ = Tr("The recording ends here: the session was closed.");
      }
      Present();
      while (!ended_) Pump(WatchClock::kPausedWaitMs);
    }
    form_.FormDestroy();
    return 0;
  }

  // The form's dialogs: each stands for a moment, then takes the recorded answer.
  DialogResult Confirm(const std::string& text) override {
    DialogResult answer = DialogResult::Closed;  // as qb-replay: no recorded answer, the close box
    if (!replies_.empty()) {
      answer = replies_.front();
      replies_.pop_front();
    }
    ShowMoment(Desktop::AnsweredBox::Confirm, text, answer);
    return answer;
  }
  void Message(const std::string& text) override {
    ShowMoment(Desktop::AnsweredBox::Message, text, DialogResult::Closed);
  }
  void ShowError(const std::string& utf8Text) override {
    std::fprintf(stderr, "qb: %s\n", utf8Text.c_str());
    ShowMoment(Desktop::AnsweredBox::Error, utf8Text, DialogResult::Closed);
  }

 private:
  // Runs one command; true when it closed the session.
  bool Run(const Command& c) {
    switch (c.Kind) {
      case Command::Type::Answer: replies_.push_back(replay::ReplyOf(c)); return false;
      case Command::Type::Frame:
        for (int i = 0; i < c.Y && !ended_; ++i) {
          WaitForFrame();
          if (ended_) break;
          RunFrame(form_, formClock_);
          Present();
        }
        return false;
      case Command::Type::Dump:
      case Command::Type::Shot: return false;  // a watch writes nothing and prints nothing
      case Command::Type::Click:
      case Command::Type::Middle:
      case Command::Type::Right:
      case Command::Type::Move: pointer_ = PicturePoint{c.X, c.Y}; break;
      case Command::Type::Key:
      case Command::Type::Close: break;
    }
    DeliverInput(form_, c);
    return c.Kind == Command::Type::Close;
  }

  void WaitForFrame() {
    for (;;) {
      if (clock_.TakeFrame(form_.Timer1.Interval, MonotonicMilliseconds())) return;
      Pump(clock_.WaitMs(MonotonicMilliseconds()));
      if (ended_) return;
    }
  }

  void ShowMoment(Desktop::AnsweredBox kind, const std::string& text, DialogResult answer) {
    // Once the viewer has gone the step runs on to its end without its boxes.
    if (ended_) return;
    desktop_.ShowAnsweredBox(kind, text, answer);
    clock_.BeginMoment(kBoxMomentMs, MonotonicMilliseconds());
    while (!ended_ && !clock_.MomentOver(MonotonicMilliseconds())) {
      Pump(clock_.MomentWaitMs(MonotonicMilliseconds()));
    }
    desktop_.HideAnsweredBox();
  }

  // Waits up to waitMs for the viewer's input and takes all that has come.
  void Pump(int waitMs) {
    InputEvent e;
    for (bool got = window_.WaitEvent(e, waitMs); got && !ended_; got = window_.WaitEvent(e, 0)) {
      const std::optional<WatchControl> control = WatchControlOf(e);
      if (!control) continue;
      const std::uint64_t now = MonotonicMilliseconds();
      switch (*control) {
        case WatchControl::PauseOrResume: clock_.PauseOrResume(now); break;
        case WatchControl::Step: clock_.Step(now); break;
        case WatchControl::Faster: clock_.Faster(now); break;
        case WatchControl::Slower: clock_.Slower(now); break;
        case WatchControl::End: ended_ = true; break;
      }
      if (!ended_) Present();  // the state shows at once, paused or not
    }
  }

  // What the top right corner says: nothing while playing at the game's own pace.
  std::string State() const {
    if (!note_.empty()) return "";
    const std::string speed = std::to_string(clock_.Speed()) + "x";
    if (clock_.Paused()) {
      return clock_.Speed() == 1 ? std::string(Tr("paused")) : Filled(Tr("paused %1"), {speed});
    }
    return clock_.Speed() == 1 ? std::string() : speed;
  }

  void Present() { window_.Present(overlay_.Compose(form_.cg, pointer_, State(), note_)); }

  Desktop& desktop_;
  Window& window_;
  const Recording& recording_;
  WatchClock clock_;
  FixedClock formClock_;
  replay::Draws::Reader drawn_;
  ScriptedRandom random_;
  std::deque<DialogResult> replies_;
  TForm1 form_;
  WatchOverlay overlay_;
  std::optional<PicturePoint> pointer_;
  std::string note_;
  int line_ = 0;
  bool ended_ = false;
};

}  // namespace

std::string FindRecording(const std::string& replaysFolder,
                          const std::optional<std::string>& name) {
  if (name) {
    // Something else than a file at a name the player gave (a FIFO, a folder) is named as
    // what it is, when no file is found.
    std::optional<std::string> notAFile;
    for (const fs::path& p :
         {fs::path(*name), fs::path(replaysFolder) / *name,
          fs::path(replaysFolder) / (*name + std::string(replay::kScriptSuffix))}) {
      if (IsFile(p)) return p.string();
      struct stat st;
      if (!notAFile && ::stat(p.c_str(), &st) == 0) {
        notAFile =
            Filled(Tr("cannot read the script %1: %2"), {p.string(), NotRegularReason(st.st_mode)});
      }
    }
    if (notAFile) throw BadInput{*notAFile};
    throw BadInput{
        Filled(Tr("no recording %1, neither as a file nor in %2"), {*name, replaysFolder})};
  }
  // The newest: the last written, and of those written in the same instant the last by name.
  std::optional<std::pair<fs::file_time_type, std::string>> newest;
  std::error_code error;
  for (fs::directory_iterator it(replaysFolder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string file = it->path().string();
    if (!std::string_view(file).ends_with(replay::kScriptSuffix) || !IsFile(it->path())) continue;
    std::error_code ignored;
    const auto written = fs::last_write_time(it->path(), ignored);
    if (!newest || std::make_pair(written, file) > *newest) newest.emplace(written, file);
  }
  if (!newest) throw BadInput{Filled(Tr("no recording to watch in %1"), {replaysFolder})};
  return newest->second;
}

int WatchRecording(const GameFolders& folders, const std::optional<std::string>& name) {
  std::optional<std::string> script;
  std::optional<std::string> notFound;
  try {
    script = FindRecording(folders.Save + kReplaysFolder, name);
  } catch (const BadInput& bad) {
    notFound = bad.Message;
  }
  // A hang-up or a terminate ends the watch as its close does, so the scratch copy goes too.
  HangUpAsTerminate();
  try {
    // The window as the player left the game's: the watch is the game played back.
    const WindowChoice window = SettingsFile(folders, CurrentFolderEnvironment()).Current().Window;
    Desktop desktop(script ? Filled(Tr("Q.B. \u2014 watching %1"), {replay::SessionNameOf(*script)})
                           : std::string(Tr("Q.B. \u2014 watching")),
                    kPictureWidth, kPictureHeight, window);
    ShowWindowIcon(desktop, folders);
    // The error box says it on standard error too.
    auto refuse = [&](const std::string& why, int status) {
      desktop.ModalDialogs().ShowError(why);
      return status;
    };
    if (notFound) return refuse(*notFound, replay::kBadInputStatus);
    std::optional<Recording> recording;
    try {
      recording = LoadRecording(*script);
    } catch (const BadInput& bad) {
      return refuse(bad.Message, replay::kBadInputStatus);
    }
    std::optional<ScratchFolder> scratch;
    try {
      scratch.emplace(folders.Data, recording->PlayCount);
    } catch (const FileError& e) {
      return refuse(e.what(), 1);
    }
    // A lost display ends the program where it stands, with none of the scopes left: the
    // scratch copy goes first.
    desktop.SetDisplayLost([&scratch] {
      scratch.reset();
      return true;  // nothing of the player's was at stake
    });
    struct Forget {
      Desktop& Of;
      ~Forget() { Of.SetDisplayLost(nullptr); }
    } forget{desktop};
    Watcher watcher(desktop, *recording, scratch->Path());
    return watcher.Play();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qb: %s\n", e.what());
    return 1;
  }
}

}  // namespace qb::watch
