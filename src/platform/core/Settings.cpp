/*
 * Keeps the player's choices in a small text file of key=value lines. The constructor reads it
 * through ParseSettings, and Change writes it whole through FormatSettings when the choices differ
 * from written_, the set last read or saved. A line that cannot be used is left out while the
 * others still count. A failed read or write is reported on standard error, and the choices in
 * current_ go on being used.
 */
#include "platform/Settings.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/Errors.h"
#include "platform/FileFaults.h"
#include "platform/Messages.h"
#include "platform/OutputFile.h"
#include "platform/ReadOnlyFile.h"

namespace qb {
namespace {

// Far more than the few lines the game writes; a file larger than this is not its own.
constexpr std::int64_t kSettingsLimit = 64 * 1024;
// Permissions of a new settings file, before the umask.
constexpr unsigned kSettingsMode = 0644;

// Reader and writer share these names: after a renaming, the lines in existing files would be
// reported as meaningless and their choices lost.
constexpr std::string_view kFullscreenKey = "fullscreen";
constexpr std::string_view kWidthKey = "window_width";
constexpr std::string_view kHeightKey = "window_height";
constexpr std::string_view kMutedKey = "muted";
constexpr std::string_view kVolumeKey = "volume";
// Beyond any screen: a larger remembered size is a file edited by hand, or broken.
constexpr int kLargestWindow = 65535;

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return goes too, so that a file saved with CRLF line ends reads the same.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::optional<int> Number(std::string_view s, int least, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be the number: "12px" stops before its end, while an empty or overflowing
  // value sets the error.
  if (error != std::errc{} || end != s.data() + s.size() || value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

std::optional<bool> YesNo(std::string_view s) {
  if (s == "1" || s == "yes" || s == "true") return true;
  if (s == "0" || s == "no" || s == "false") return false;
  return std::nullopt;
}

// One key=value line into `s`; false when it means nothing.
bool TakeLine(std::string_view key, std::string_view value, PlayerSettings& s) {
  // A refused value leaves its field alone, so the default or an earlier line's value stands; of
  // two good lines for one key, the later wins.
  if (key == kFullscreenKey) {
    const std::optional<bool> v = YesNo(value);
    if (v) s.Window.Fullscreen = *v;
    return v.has_value();
  }
  if (key == kMutedKey) {
    const std::optional<bool> v = YesNo(value);
    if (v) s.Muted = *v;
    return v.has_value();
  }
  if (key == kWidthKey || key == kHeightKey) {
    const std::optional<int> v = Number(value, 1, kLargestWindow);
    if (v) (key == kWidthKey ? s.Window.Width : s.Window.Height) = *v;
    return v.has_value();
  }
  if (key == kVolumeKey) {
    const std::optional<int> v = Number(value, 0, PlayerSettings::kFullVolume);
    // Only the volumes the keys step through: a value between them would never come back.
    if (v && *v % PlayerSettings::kVolumeStep == 0) s.Volume = *v;
    return v && *v % PlayerSettings::kVolumeStep == 0;
  }
  return false;
}

}  // namespace

PlayerSettings ParseSettings(const std::string& text, std::string* problem) {
  PlayerSettings s;
  std::string_view rest = text;
  int number = 0;
  while (!rest.empty()) {
    // Blank lines and remarks are counted as well, so the number reported matches the one an
    // editor shows.
    ++number;
    const std::size_t eol = rest.find('\n');
    const std::string_view line = Trimmed(rest.substr(0, eol));
    // A last line without a newline must end the loop here: npos + 1 wraps to 0, and the same text
    // would be read forever.
    rest = eol == std::string_view::npos ? std::string_view{} : rest.substr(eol + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    const bool taken =
        equals != std::string_view::npos &&
        TakeLine(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), s);
    // Only the first bad line is told, and only if the caller passes a string that is still empty.
    if (!taken && problem && problem->empty()) {
      *problem = Filled(Tr("line %1 means nothing to the game; the lines it cannot read are "
                           "left out"),
                        {std::to_string(number)});
    }
  }
  // A size is one with both of its sides.
  if (s.Window.Width == 0 || s.Window.Height == 0) s.Window.Width = s.Window.Height = 0;
  return s;
}

std::string FormatSettings(const PlayerSettings& s) {
  std::string text = "# Q.B.: the player's choices, written by the game whenever one changes.\n";
  auto line = [&](std::string_view key, const std::string& value) {
    text.append(key).append("=").append(value).append("\n");
  };
  line(kFullscreenKey, s.Window.Fullscreen ? "1" : "0");
  // An unset size is left out, because a written 0 would be refused by Number, whose least is 1
  // here, and reported at the next start.
  if (s.Window.Width > 0 && s.Window.Height > 0) {
    line(kWidthKey, std::to_string(s.Window.Width));
    line(kHeightKey, std::to_string(s.Window.Height));
  }
  line(kMutedKey, s.Muted ? "1" : "0");
  line(kVolumeKey, std::to_string(s.Volume));
  return text;
}

SettingsFile::SettingsFile(const GameFolders& folders, const FolderEnvironment& environment)
    : folders_(folders), environment_(environment), path_(folders.Settings + kSettingsFile) {
  ReadOnlyFile file(path_);
  std::string problem;
  if (!file.IsOpen()) {
    if (file.Error() != ENOENT) problem = file.Why();  // none yet is no problem
  } else if (std::optional<std::string> text = file.ReadAll(kSettingsLimit)) {
    // ReadAll stops one byte past the limit, so 65537 bytes here mean a file too large, which is
    // then not parsed at all.
    if (static_cast<std::int64_t>(text->size()) > kSettingsLimit) {
      problem = TooLargeReason(std::to_string(file.Size()), kSettingsLimit);
    } else {
      current_ = ParseSettings(*text, &problem);
    }
  } else {
    problem = file.Why();
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "qb: %s\n",
                 FileProblem{FileFault::ReadSettings, problem, path_}.Text().c_str());
  }
  // What was read counts as saved, so a Change to the same choices leaves the file alone; after a
  // failed read these are the defaults.
  written_ = current_;
}

void SettingsFile::Change(const PlayerSettings& settings) {
  // Taken over before any writing, so the choice holds for this run even if saving fails.
  current_ = settings;
  if (settings == written_) return;
  std::string why;
  try {
    MakeSettingsFolder(folders_, environment_);
    if (const int error =
            ReplaceThroughNewFile(path_, FormatSettings(settings), kSettingsMode, false)) {
      why = FileProblem{FileFault::WriteSettings, SystemReason(error), path_}.Text();
    }
  } catch (const FileError& e) {
    why = e.what();
  }
  if (why.empty()) {
    // Moved on only after a successful write: after a failure, the next Change that still differs
    // from the file tries again.
    written_ = settings;
    // A later failure, after a save that worked, is news and is told again.
    complained_ = false;
    return;
  }
  // Once: a folder that cannot be written stays so, and every choice would say it again.
  if (!complained_) {
    std::fprintf(stderr, "qb: %s (%s)\n", why.c_str(),
                 Tr("the choices are kept until the game ends"));
  }
  complained_ = true;
}

}  // namespace qb
