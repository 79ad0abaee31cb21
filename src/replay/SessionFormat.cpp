/*
 * Builds the comment lines that tie a recording's script to its draws file, and reads them back.
 * The line builders return their text without a line end, and ReadHeader and DrawsMark look for
 * the same constants the builders use, so a recording made with one wording is recognised only
 * while that wording stays. CheckDrawsAreTheScripts then takes what those two readers returned and
 * accepts the pair or throws BadInput. Nothing is kept between calls.
 */
#include "replay/SessionFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ostream>
#include <random>

#include "replay/Script.h"

namespace qb::replay {
namespace {

// The script parser passes over a line whose first word begins with #, so a header line costs no
// command and needs no special case there.
constexpr std::string_view kCommentLead = "# ";
// The first line's lead, before the version: "# qb ".
constexpr std::string_view kProgramWord = "qb ";
// The colon in front is what VersionOf stops at, so it has to follow the version directly.
constexpr std::string_view kSessionOf = ": the session of ";
constexpr char kShownTimeFormat[] = "%Y-%m-%d %H:%M:%S";
// The count's line, after "# ".
constexpr std::string_view kPlayCountComment = "the count of runs at the start (dat/my.dat): ";
// The mark's line in the script and in the draws file, after "# ".
constexpr std::string_view kMarkComment = "the session's mark, which its draws file names too: ";
constexpr std::string_view kDrawsMarkComment = "the draws of the session ";

}  // namespace

// "a.script" gives "a.draws", while "a.txt" gives "a.txt.draws".
std::string DrawsFileOf(std::string_view script) {
  if (script.ends_with(kScriptSuffix)) script.remove_suffix(kScriptSuffix.size());
  return std::string(script) + std::string(kDrawsSuffix);
}

std::string SessionNameOf(std::string_view script) {
  // The folder goes first, so "replays/a.script" becomes "a.script" and then "a"; a name without a
  // slash is kept whole.
  if (const std::size_t slash = script.rfind('/'); slash != std::string_view::npos)
    script.remove_prefix(slash + 1);
  if (script.ends_with(kScriptSuffix)) script.remove_suffix(kScriptSuffix.size());
  return std::string(script);
}

std::string HeaderFirstLine(std::string_view version, const std::tm& start) {
  // The sample text only sets the buffer's size: the format fills 19 characters for a four-digit
  // year, plus the closing null.
  char shown[sizeof "2026-12-18 10:11:12 and room to spare"];
  std::strftime(shown, sizeof shown, kShownTimeFormat, &start);
  return std::string(kCommentLead) + std::string(kProgramWord) + std::string(version) +
         std::string(kSessionOf) + shown;
}

std::string HeaderPlayCountLine(int playCount) {
  return std::string(kCommentLead) + std::string(kPlayCountComment) + std::to_string(playCount);
}

std::string NewSessionMark() {
  std::random_device device;
  // Two 32-bit draws make one 64-bit value, the first in the upper half; the widening comes before
  // the shift, which would otherwise be as wide as the type it shifts.
  const std::uint64_t value = (std::uint64_t{device()} << 32) | device();
  char shown[sizeof "0123456789abcdef"];
  // The zero padding matters: a small value must still give 16 digits, since MarkOf refuses any
  // other length.
  std::snprintf(shown, sizeof shown, "%016llx", static_cast<unsigned long long>(value));
  return shown;
}

std::string HeaderMarkLine(std::string_view mark) {
  return std::string(kCommentLead) + std::string(kMarkComment) + std::string(mark);
}

std::string DrawsMarkLine(std::string_view mark) {
  return std::string(kCommentLead) + std::string(kDrawsMarkComment) + std::string(mark);
}

namespace {

// The version ends at the first colon or space, and only a colon will do: "# qb 1.0.0: the session
// of ..." gives "1.0.0", while a handwritten "# qb is fun: ..." meets a space first and gives
// none.
std::optional<std::string> VersionOf(std::string_view line) {
  if (!line.starts_with(kCommentLead)) return std::nullopt;
  line.remove_prefix(kCommentLead.size());
  if (!line.starts_with(kProgramWord)) return std::nullopt;
  line.remove_prefix(kProgramWord.size());
  const std::size_t end = line.find_first_of(": ");
  if (end == std::string_view::npos || line[end] != ':') return std::nullopt;
  return std::string(line.substr(0, end));
}

// The next line of `text`, taken off it, without its line end (CR LF, LF or CR).
std::string_view TakeLine(std::string_view& text) {
  // With no line end left, find_first_of gives npos, and min turns that into the rest of the text.
  const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
  const std::string_view line = text.substr(0, end);
  std::size_t next = end;
  if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
  text.remove_prefix(next);
  return line;
}

// A mark as a header holds it: as many hexadecimal digits as NewSessionMark writes.
constexpr std::size_t kMarkDigits = 16;
std::optional<std::string> MarkOf(std::string_view rest) {
  if (rest.size() != kMarkDigits) return std::nullopt;
  for (const char c : rest) {
    // The cast keeps a byte above 0x7F from reaching isxdigit as a negative value, for which its
    // behaviour is undefined.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return std::string(rest);
}

[[noreturn]] void BadHeaderLine(int line, const std::string& why) {
  throw BadInput{"qb-replay: line " + std::to_string(line) + ": " + why};
}

}  // namespace

// Lines that are not comments are passed over, not taken as the header's end, and still count
// towards kHeaderLines. The mark and the count may stand in either order, and the first of each is
// the one kept.
Header ReadHeader(std::string_view text) {
  Header header;
  for (int line = 1; line <= kHeaderLines && !text.empty(); ++line) {
    std::string_view l = TakeLine(text);
    // VersionOf gets its own copy of the view, so a first line that names no version can still be
    // read as the mark or the count below.
    if (line == 1) header.Version = VersionOf(l);
    if (!l.starts_with(kCommentLead)) continue;
    l.remove_prefix(kCommentLead.size());
    if (l.starts_with(kMarkComment) && !header.Mark) {
      l.remove_prefix(kMarkComment.size());
      header.Mark = MarkOf(l);
      // A line that announces a mark and holds a malformed one is refused; taken as absent, it
      // would make the script look like one without a mark.
      if (!header.Mark) {
        BadHeaderLine(line, "the session's mark is not " + std::to_string(kMarkDigits) +
                                " hexadecimal digits: " + QuotedInput(l));
      }
      continue;
    }
    if (!l.starts_with(kPlayCountComment) || header.PlayCount) continue;
    l.remove_prefix(kPlayCountComment.size());
    int value = 0;
    const auto [at, ec] = std::from_chars(l.data(), l.data() + l.size(), value);
    // On overflow from_chars still moves past all the digits, so "99999999999" is reported as out
    // of range, but "99999999999x" falls through to the next check.
    if (ec == std::errc::result_out_of_range && at == l.data() + l.size()) {
      BadHeaderLine(line, "the count of runs at the start is out of range: " + QuotedInput(l));
    }
    // The number must fill the rest of the line: "7" passes, while "7 runs", a trailing space or
    // nothing at all is refused.
    if (ec != std::errc() || at != l.data() + l.size()) {
      BadHeaderLine(line,
                    "the count of runs at the start is not a whole number: " + QuotedInput(l));
    }
    header.PlayCount = value;
  }
  return header;
}

// Unlike in ReadHeader, a malformed mark gives none instead of throwing; a script with a mark is
// then refused in CheckDrawsAreTheScripts.
std::optional<std::string> DrawsMark(std::string_view text) {
  std::string_view first = TakeLine(text);
  if (!first.starts_with(kCommentLead)) return std::nullopt;
  first.remove_prefix(kCommentLead.size());
  if (!first.starts_with(kDrawsMarkComment)) return std::nullopt;
  return MarkOf(first.substr(kDrawsMarkComment.size()));
}

void CheckDrawsAreTheScripts(const Header& script, std::optional<std::string> drawsMark,
                             const std::string& scriptName, const std::string& drawsName,
                             std::ostream* notes) {
  if (script.Mark && drawsMark) {
    if (*script.Mark == *drawsMark) return;
    throw BadInput{"qb-replay: " + drawsName + ": the draws of the session " + *drawsMark +
                   ", and the script " + scriptName + " is of the session " + *script.Mark};
  }
  // At most one of the two marks is set from here on, so either one alone proves a mismatch.
  if (script.Mark) {
    throw BadInput{"qb-replay: " + drawsName + ": no session's mark, and the script " + scriptName +
                   " is of the session " + *script.Mark + ": these are not its draws"};
  }
  if (drawsMark) {
    throw BadInput{"qb-replay: " + scriptName + ": no session's mark, and the draws " + drawsName +
                   " are of the session " + *drawsMark + ": they are not its draws"};
  }
  // Neither file has a mark here. Both cases are accepted, and only a script with a version line
  // earns the note.
  if (script.Version && notes) {
    *notes << "qb-replay: " << scriptName << " and " << drawsName
           << " name no session (recorded by qb " << QuotedInput(*script.Version)
           << ", before the marks): the draws are taken as the script's own\n";
  }
}

}  // namespace qb::replay
