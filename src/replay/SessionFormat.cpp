#include "replay/SessionFormat.h"

#include <algorithm>
#include <charconv>

namespace qb::replay {
namespace {

constexpr std::string_view kCommentLead = "# ";
// The first line's lead, before the version: "# qb ".
constexpr std::string_view kProgramWord = "qb ";
constexpr std::string_view kSessionOf = ": the session of ";
constexpr char kShownTimeFormat[] = "%Y-%m-%d %H:%M:%S";
// The count's line, after "# ".
constexpr std::string_view kPlayCountComment = "the count of runs at the start (dat/my.dat): ";
// The header is the recording's first few lines; the count is looked for there only.
constexpr int kHeaderLines = 8;

}  // namespace

std::string DrawsFileOf(std::string_view script) {
  if (script.ends_with(kScriptSuffix)) script.remove_suffix(kScriptSuffix.size());
  return std::string(script) + std::string(kDrawsSuffix);
}

std::string SessionNameOf(std::string_view script) {
  if (const std::size_t slash = script.rfind('/'); slash != std::string_view::npos)
    script.remove_prefix(slash + 1);
  if (script.ends_with(kScriptSuffix)) script.remove_suffix(kScriptSuffix.size());
  return std::string(script);
}

std::string HeaderFirstLine(std::string_view version, const std::tm& start) {
  char shown[sizeof "2026-12-18 10:11:12 and room to spare"];
  std::strftime(shown, sizeof shown, kShownTimeFormat, &start);
  return std::string(kCommentLead) + std::string(kProgramWord) + std::string(version) +
         std::string(kSessionOf) + shown;
}

std::string HeaderPlayCountLine(int playCount) {
  return std::string(kCommentLead) + std::string(kPlayCountComment) + std::to_string(playCount);
}

std::optional<std::string> RecordedVersion(std::string_view script) {
  if (!script.starts_with(kCommentLead)) return std::nullopt;
  script.remove_prefix(kCommentLead.size());
  if (!script.starts_with(kProgramWord)) return std::nullopt;
  script.remove_prefix(kProgramWord.size());
  const std::size_t end = script.find_first_of(": \r\n");
  if (end == std::string_view::npos || script[end] != ':') return std::nullopt;
  return std::string(script.substr(0, end));
}

std::optional<int> RecordedPlayCount(std::string_view text) {
  for (int line = 0; line < kHeaderLines && !text.empty(); ++line) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    std::string_view l = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!l.starts_with(kCommentLead)) continue;
    l.remove_prefix(kCommentLead.size());
    if (!l.starts_with(kPlayCountComment)) continue;
    l.remove_prefix(kPlayCountComment.size());
    int value = 0;
    const auto [at, ec] = std::from_chars(l.data(), l.data() + l.size(), value);
    if (ec != std::errc() || at != l.data() + l.size()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace qb::replay
