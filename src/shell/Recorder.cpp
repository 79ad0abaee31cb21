#include "shell/Recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

#include "platform/Errors.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kScriptSuffix = ".script";
constexpr std::string_view kDrawsSuffix = ".draws";
// A session's start time as its files are named; the digits stand for any digit.
constexpr std::string_view kTimePattern = "0000-00-00T00-00-00";
constexpr char kTimeFormat[] = "%Y-%m-%dT%H-%M-%S";
// Sessions started within one second are told apart by a suffix: -2, -3, ... up to this.
constexpr int kMostInOneSecond = 99;

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw FileError(what + " " + path + ": " + std::strerror(error));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The name of one session's files: its start time and, for the second and later session of
// that second, its number.
struct SessionName {
  std::string Time;
  int Number = 1;
  std::string Stem() const { return Number == 1 ? Time : Time + "-" + std::to_string(Number); }
  auto operator<=>(const SessionName&) const = default;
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
// remain. Only the recorder's own names are looked at; a file that cannot be
// removed stays.
void RemoveOlderSessions(const std::string& folder, const SessionName& current, int kept) {
  std::map<SessionName, std::vector<fs::path>, std::greater<>> sessions;  // newest first
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    const fs::file_type type = it->symlink_status(ignored).type();
    if (type != fs::file_type::regular && type != fs::file_type::symlink) continue;
    if (std::optional<SessionName> name = SessionOf(it->path().filename().string())) {
      sessions[*name].push_back(it->path());
    }
  }
  int left = kept - 1;  // the current session is one of them
  for (const auto& [name, files] : sessions) {
    if (name == current) continue;
    if (left > 0) {
      --left;
      continue;
    }
    for (const fs::path& file : files) {
      std::error_code ignored;
      fs::remove(file, ignored);
    }
  }
}

// A new file, never one that is there already: -1 with errno set when it cannot be made.
int CreateNew(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

const char* AnswerWord(DialogResult answer) {
  switch (answer) {
    case DialogResult::Yes: return "yes";
    case DialogResult::No: return "no";
    case DialogResult::Closed: break;
  }
  return "close";
}

}  // namespace

Recorder::File::~File() {
  if (Fd >= 0) ::close(Fd);
}

Recorder::Recorder(const std::string& folder, const std::tm& start) {
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
    Fail("Cannot make the folder", folder, errno);
  }
  char time[sizeof "2026-12-18T10-11-12 and room to spare"];
  std::strftime(time, sizeof time, kTimeFormat, &start);
  SessionName name{time};
  for (;; ++name.Number) {
    const std::string base = folder + "/" + name.Stem();
    script_.Path = base + std::string(kScriptSuffix);
    draws_.Path = base + std::string(kDrawsSuffix);
    if (name.Number > kMostInOneSecond) Fail("Cannot create", script_.Path, EEXIST);
    script_.Fd = CreateNew(script_.Path);
    if (script_.Fd < 0) {
      if (errno == EEXIST) continue;
      Fail("Cannot create", script_.Path, errno);
    }
    draws_.Fd = CreateNew(draws_.Path);
    if (draws_.Fd >= 0) break;
    const int error = errno;
    ::close(script_.Fd);
    script_.Fd = -1;
    ::unlink(script_.Path.c_str());
    if (error != EEXIST) Fail("Cannot create", draws_.Path, error);
  }
  char shown[sizeof time];
  std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M:%S", &start);
  Comment(std::string("qb ") + QB_VERSION + ": the session of " + shown);
  RemoveOlderSessions(folder, name, kSessionsKept);
}

Recorder::~Recorder() {
  if (!closed_) WriteFrames();
}

void Recorder::Comment(const std::string& text) { WriteLine(script_, "# " + text); }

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

void Recorder::BeginClick(MouseButton button, int x, int y) {
  if (closed_) return;
  WriteFrames();
  WritePointer();
  const char* verb = button == MouseButton::Left     ? "click"
                     : button == MouseButton::Middle ? "middle"
                                                     : "right";
  Begin(std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y));
}

void Recorder::BeginKey(int key) {
  if (closed_) return;
  WriteFrames();
  Begin("key " + (key == VK_F1 ? std::string("F1") : std::to_string(key)));
}

void Recorder::BeginClose() {
  if (closed_) return;
  // The display can go while a dialog of a step is open: that step's line goes first, with
  // the answers given so far, as far as it got.
  if (inStep_) EndStep();
  WriteFrames();
  Begin("close");
}

void Recorder::Begin(std::string line) {
  if (inStep_) EndStep();
  inStep_ = true;
  stepLine_ = std::move(line);
  answers_.clear();
}

void Recorder::EndStep() {
  if (!inStep_) return;
  inStep_ = false;
  for (DialogResult a : answers_) WriteAnswer(a);
  answers_.clear();
  WriteLine(script_, stepLine_);
  if (stepLine_ == "close") {
    closed_ = true;
    pendingFrames_ = 0;  // nothing is replayed after the close
  }
}

void Recorder::Answered(DialogResult answer) {
  if (closed_) return;
  if (inStep_) {
    answers_.push_back(answer);
    return;
  }
  WriteFrames();
  WriteAnswer(answer);
}

void Recorder::Drawn(std::int32_t value) { WriteLine(draws_, std::to_string(value)); }

void Recorder::WriteFrames() {
  if (pendingFrames_ == 0) return;
  WriteLine(script_, "frame " + std::to_string(pendingFrames_));
  pendingFrames_ = 0;
}

void Recorder::WritePointer() {
  if (!PointerMovedSinceWritten()) return;
  WriteLine(script_,
            "move " + std::to_string(pointer_->first) + " " + std::to_string(pointer_->second));
  written_ = pointer_;
}

void Recorder::WriteAnswer(DialogResult answer) {
  WriteLine(script_, std::string("answer ") + AnswerWord(answer));
}

void Recorder::WriteLine(File& file, const std::string& line) {
  if (!writing_) return;
  const std::string text = line + '\n';
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(file.Fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      // Half a line could be read as a whole one that says something else ("click 10 2" of
      // "click 10 230"): the file goes back to its last whole line, and the recording stops
      // there, in both files at once, so that the script never names a step whose draws are
      // missing.
      if (::ftruncate(file.Fd, file.Size) != 0) {
        // Nothing more can be done; qb-replay drops a cut last line it cannot read.
      }
      writing_ = false;
      std::fprintf(stderr, "qb: the recording of this session stops here: cannot write %s: %s\n",
                   file.Path.c_str(), std::strerror(error));
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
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

}  // namespace qb
