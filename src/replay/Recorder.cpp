#include "replay/Recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/Errors.h"

namespace qb::replay {
namespace {

namespace fs = std::filesystem;

// A session's start time as its files are named; the digits stand for any digit.
constexpr std::string_view kTimePattern = "0000-00-00T00-00-00";
constexpr char kTimeFormat[] = "%Y-%m-%dT%H-%M-%S";

// Sessions started within one second are told apart by a suffix: -2, -3, ... up to this.
constexpr int kMostInOneSecond = 99;

[[noreturn]] void Fail(const std::string& path, int error) {
  throw FileError(FileProblem{FileFault::Record, SystemReason(error), path});
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The name of one session's files: its start time and, for the second and later session of
// that second, its number.
struct SessionName {
  std::string Time;
  int Number = 1;
  std::string Stem() const { return Number == 1 ? Time : Time + "-" + std::to_string(Number); }
  // By time, then by number. Spelt out: not every standard library compares strings with <=>.
  friend bool operator<(const SessionName& a, const SessionName& b) {
    return std::tie(a.Time, a.Number) < std::tie(b.Time, b.Number);
  }
  friend bool operator==(const SessionName& a, const SessionName& b) {
    return a.Time == b.Time && a.Number == b.Number;
  }
};

// The session of a file the recorder wrote; none for any other file.
std::optional<SessionName> SessionOf(std::string_view file) {
  std::string_view stem;
  if (file.ends_with(kScriptSuffix)) {
    stem = file.substr(0, file.size() - kScriptSuffix.size());
  } else if (file.ends_with(kDrawsSuffix)) {
    stem = file.substr(0, file.size() - kDrawsSuffix.size());
  } else {
    return std::nullopt;
  }
  if (stem.size() < kTimePattern.size()) return std::nullopt;
  for (std::size_t i = 0; i < kTimePattern.size(); ++i) {
    const bool fits = kTimePattern[i] == '0' ? IsDigit(stem[i]) : stem[i] == kTimePattern[i];
    if (!fits) return std::nullopt;
  }
  SessionName name{std::string(stem.substr(0, kTimePattern.size()))};
  std::string_view number = stem.substr(kTimePattern.size());
  if (number.empty()) return name;
  if (!number.starts_with('-')) return std::nullopt;
  number.remove_prefix(1);
  if (number.empty() || number.size() > 2 || number[0] == '0') return std::nullopt;
  name.Number = 0;
  for (char c : number) {
    if (!IsDigit(c)) return std::nullopt;
    name.Number = name.Number * 10 + (c - '0');
  }
  if (name.Number < 2) return std::nullopt;
  return name;
}

// Removes the files of every session but `current` and the newest others, so that `kept`
// remain. A session is as new as the last change of its files, whatever its name says (a
// clock once set ahead names sessions in years to come); the name only orders sessions of the
// same time. Only the recorder's own names are looked at, a link among them by its own time,
// never followed; a file that cannot be removed stays.
void RemoveOlderSessions(const std::string& folder, const SessionName& current, int kept) {
  struct Session {
    std::int64_t Changed = INT64_MIN;  // nanoseconds
    std::vector<fs::path> Files;
  };
  std::map<SessionName, Session> sessions;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    struct stat st;
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) continue;
    if (std::optional<SessionName> name = SessionOf(it->path().filename().string())) {
      Session& session = sessions[*name];
      session.Files.push_back(it->path());
      const std::int64_t changed =
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
      session.Changed = std::max(session.Changed, changed);
    }
  }
  std::vector<std::pair<const SessionName*, const Session*>> newestFirst;
  for (const auto& [name, session] : sessions)
    if (name != current) newestFirst.emplace_back(&name, &session);
  std::sort(newestFirst.begin(), newestFirst.end(), [](const auto& a, const auto& b) {
    if (a.second->Changed != b.second->Changed) return a.second->Changed > b.second->Changed;
    return *b.first < *a.first;
  });
  const std::size_t others = static_cast<std::size_t>(kept - 1);  // the current one is kept
  for (std::size_t i = others; i < newestFirst.size(); ++i) {
    for (const fs::path& file : newestFirst[i].second->Files) ::unlink(file.c_str());
  }
}

// A recording's file is made new, never one that is there already.
constexpr unsigned kRecordingMode = 0644;

}  // namespace

Recorder::Recorder(const std::string& folder, const std::tm& start) {
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) Fail(folder, errno);
  // The recordings are made and removed in the save folder's own replays/: a link standing
  // there would lead both somewhere else.
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0) Fail(folder, errno);
  if (S_ISLNK(st.st_mode))
    throw FileError(FileProblem{FileFault::Record, LinkNotFollowedReason(), folder});
  if (!S_ISDIR(st.st_mode)) Fail(folder, ENOTDIR);
  char time[sizeof "2026-12-18T10-11-12 and room to spare"];
  std::strftime(time, sizeof time, kTimeFormat, &start);
  SessionName name{time};
  for (;; ++name.Number) {
    const std::string base = folder + "/" + name.Stem();
    script_.Path = base + std::string(kScriptSuffix);
    draws_.Path = base + std::string(kDrawsSuffix);
    if (name.Number > kMostInOneSecond) Fail(script_.Path, EEXIST);
    script_.Out = OutputFile::CreateNew(script_.Path, kRecordingMode);
    if (!script_.Out.IsOpen()) {
      if (script_.Out.Error() == EEXIST) continue;
      Fail(script_.Path, script_.Out.Error());
    }
    draws_.Out = OutputFile::CreateNew(draws_.Path, kRecordingMode);
    if (draws_.Out.IsOpen()) break;
    const int error = draws_.Out.Error();
    script_.Out = OutputFile();
    ::unlink(script_.Path.c_str());  // made just now, by this recorder
    if (error != EEXIST) Fail(draws_.Path, error);
  }
  WriteLine(script_, HeaderFirstLine(QB_VERSION, start));
  // Both files name the session, so that draws handed over with another session's script are
  // refused rather than played as something that never happened.
  const std::string mark = NewSessionMark();
  WriteLine(script_, HeaderMarkLine(mark));
  WriteLine(draws_, DrawsMarkLine(mark));
  RemoveOlderSessions(folder, name, kSessionsKept);
}

Recorder::~Recorder() {
  if (!closed_) WriteFrames();
}

void Recorder::Comment(const std::string& text) { WriteLine(script_, "# " + text); }

void Recorder::CommentPlayCount(int playCount) {
  WriteLine(script_, HeaderPlayCountLine(playCount));
}

void Recorder::PointerMoved(int x, int y) { pointer_ = {x, y}; }

void Recorder::Frame() {
  if (closed_) return;
  // A step's frames (those drawn while its dialog was open) follow its line; the pointer
  // cannot move meanwhile, as the dialog has it.
  if (!inStep_ && PointerMovedSinceWritten()) {
    WriteFrames();
    WritePointer();
  }
  ++pendingFrames_;
}

void Recorder::BeginStep(const replay::Command& step) {
  if (closed_) return;
  using Type = replay::Command::Type;
  switch (step.Kind) {
    case Type::Click:
    case Type::Middle:
    case Type::Right:
      WriteFrames();
      WritePointer();
      break;
    case Type::Close:
      // The display can go while a dialog of a step is open: that step's line goes first,
      // with the answers given so far, as far as it got.
      if (inStep_) EndStep();
      WriteFrames();
      break;
    default: WriteFrames();
  }
  Begin(step);
}

void Recorder::Begin(const replay::Command& step) {
  if (inStep_) EndStep();
  inStep_ = true;
  stepWritten_ = false;
  step_ = step;
  answers_.clear();
}

void Recorder::WriteAhead() {
  if (!inStep_ || stepWritten_) return;
  // The frames drawn so far in the step stay pending: they follow its line, as its dialogs
  // drew them after its key or click.
  for (DialogResult a : answers_) WriteCommand(replay::AnswerOf(a));
  answers_.clear();
  WriteCommand(step_);
  stepWritten_ = true;
}

void Recorder::EndStep() {
  if (!inStep_) return;
  WriteAhead();
  inStep_ = false;
  if (step_.Kind == replay::Command::Type::Close) {
    closed_ = true;
    pendingFrames_ = 0;  // nothing is replayed after the close
  }
}

void Recorder::Answered(DialogResult answer) {
  if (closed_) return;
  // Kept as designed: a dialog answered after its step wrote a file would follow the step's
  // line; no step of the game asks anything after it saves.
  if (inStep_ && !stepWritten_) {
    answers_.push_back(answer);
    return;
  }
  WriteFrames();
  WriteCommand(replay::AnswerOf(answer));
}

void Recorder::Drawn(std::int32_t value) { WriteLine(draws_, std::to_string(value)); }

void Recorder::WriteFrames() {
  if (pendingFrames_ == 0) return;
  WriteCommand(replay::Command{.Kind = replay::Command::Type::Frame, .Y = pendingFrames_});
  pendingFrames_ = 0;
}

void Recorder::WritePointer() {
  if (!PointerMovedSinceWritten()) return;
  WriteCommand(replay::Command{
      .Kind = replay::Command::Type::Move, .X = pointer_->first, .Y = pointer_->second});
  written_ = pointer_;
}

void Recorder::WriteLine(File& file, const std::string& line) {
  if (!writing_) return;
  const std::string text = line + '\n';
  if (!file.Out.Write(text)) {
    const int error = file.Out.Error();
    // Half a line could be read as a whole one that says something else ("click 10 2" of
    // "click 10 230"): the file goes back to its last whole line, and the recording stops
    // there, in both files at once, so that the script never names a step whose draws are
    // missing.
    if (!file.Out.Truncate(file.Size)) {
      // Nothing more can be done; qb-replay drops a cut last line it cannot read.
    }
    writing_ = false;
    std::fprintf(stderr, "qb: the recording of this session stops here: %s\n",
                 FileProblem{FileFault::Record, SystemReason(error), file.Path}.Text().c_str());
    return;
  }
  file.Size += static_cast<long long>(text.size());
}

std::int32_t Recorder::RandomTap::Draw(std::int32_t n) {
  const std::int32_t value = source_.Draw(n);
  recorder_.Drawn(value);
  return value;
}

DialogResult Recorder::DialogTap::Confirm(const std::string& text) {
  const DialogResult answer = dialogs_.Confirm(text);
  recorder_.Answered(answer);
  return answer;
}

}  // namespace qb::replay
