#include "replay/Script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

#include "platform/InputEvent.h"
#include "replay/SessionFormat.h"

namespace qb::replay {
namespace {

[[noreturn]] void BadLine(int line, const std::string& why) {
  throw BadInput{"qb-replay: line " + std::to_string(line) + ": " + why};
}

// A word of the input quoted in a refusal: at most its first kMostQuotedChars characters, so
// that a line of megabytes is not echoed whole.
constexpr std::size_t kMostQuotedChars = 40;

// The white space between words, as the C locale has it.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

bool ParseInt(std::string_view word, int& value) {
  if (word.empty()) return false;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
}

// The words of a line, without copying them: the first kKeptWords, and how many there are.
constexpr std::size_t kKeptWords = 3;
struct Words {
  std::array<std::string_view, kKeptWords> Word{};
  std::size_t Count = 0;
  // Where the first word ends, for an argument that is the rest of the line.
  std::size_t AfterFirst = 0;
};

Words SplitWords(std::string_view line) {
  Words w;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && IsSpace(line[at])) ++at;
    if (at == line.size()) break;
    const std::size_t start = at;
    while (at < line.size() && !IsSpace(line[at])) ++at;
    if (w.Count < kKeptWords) w.Word[w.Count] = line.substr(start, at - start);
    if (w.Count == 0) w.AfterFirst = at;
    ++w.Count;
  }
  return w;
}

// One line of the script; none for a blank line or a comment. Throws BadInput.
std::optional<Command> ParseLine(std::string_view line, int number) {
  const Words w = SplitWords(line);
  if (w.Count == 0 || w.Word[0][0] == '#') return std::nullopt;
  const std::string_view word = w.Word[0];
  const Verb* verb = FindVerb(word);
  if (!verb) BadLine(number, "unknown command \"" + QuotedInput(word) + "\"");
  Command c{.Kind = verb->Kind};
  c.Line = number;
  auto needArgs = [&](std::size_t n) {
    if (w.Count != n + 1) {
      BadLine(number, "\"" + std::string(word) + "\" takes " + std::to_string(n) + " argument" +
                          (n == 1 ? "" : "s"));
    }
  };
  switch (verb->Takes) {
    case Arguments::None: needArgs(0); break;
    case Arguments::Point:
      needArgs(2);
      if (!ParseInt(w.Word[1], c.X) || !ParseInt(w.Word[2], c.Y)) {
        BadLine(number, "coordinates must be integers: " + QuotedInput(w.Word[1]) + " " +
                            QuotedInput(w.Word[2]));
      }
      break;
    case Arguments::Key:
      needArgs(1);
      if (w.Word[1] == "F1") {
        c.Y = VK_F1;
      } else if (!ParseInt(w.Word[1], c.Y) || c.Y < 0) {
        BadLine(number, "unknown key " + QuotedInput(w.Word[1]));
      }
      break;
    case Arguments::Answer:
      needArgs(1);
      if (w.Word[1] != "yes" && w.Word[1] != "no" && w.Word[1] != "close") {
        BadLine(number, "answer must be yes, no or close, not " + QuotedInput(w.Word[1]));
      }
      c.Text = w.Word[1];
      break;
    case Arguments::Count:
      c.Y = 1;
      if (w.Count > 2) BadLine(number, "\"" + std::string(word) + "\" takes at most one argument");
      if (w.Count == 2 && (!ParseInt(w.Word[1], c.Y) || c.Y < 1)) {
        BadLine(number,
                "frame count must be a whole number of 1 or more: " + QuotedInput(w.Word[1]));
      }
      break;
    case Arguments::Path: {
      // The path is the rest of the line, spaces and all.
      std::string_view path = line.substr(w.AfterFirst);
      while (!path.empty() && IsSpace(path.front())) path.remove_prefix(1);
      while (!path.empty() && IsSpace(path.back())) path.remove_suffix(1);
      if (path.empty()) BadLine(number, "\"" + std::string(word) + "\" needs a path");
      c.Text = path;
      break;
    }
  }
  return c;
}

// The next line of `text`, taken off it; `ended` says whether it had its line end. A line ends
// at CR LF, at LF or at CR alone, as editors on every system save it.
std::string_view TakeLine(std::string_view& text, bool& ended) {
  const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
  const std::string_view line = text.substr(0, end);
  std::size_t next = end;
  if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
  ended = end < text.size();
  text.remove_prefix(next);
  return line;
}

// The next command of a checked text, from `text` on; none at its end.
std::optional<Command> NextCommand(std::string_view& text, int& line) {
  while (!text.empty()) {
    bool ended = false;
    const std::string_view l = TakeLine(text, ended);
    ++line;
    if (std::optional<Command> c = ParseLine(l, line)) return c;
  }
  return std::nullopt;
}

std::string ReadWhole(std::istream& in) {
  std::ostringstream whole;
  whole << in.rdbuf();
  return std::move(whole).str();
}

}  // namespace

std::string EscapedInput(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) {
      escaped += "\\x";
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 15];
    } else {
      escaped += ch;
    }
  }
  return escaped;
}

std::string QuotedInput(std::string_view piece) {
  if (piece.size() <= kMostQuotedChars) return EscapedInput(piece);
  std::size_t cut = kMostQuotedChars;
  // Not inside a UTF-8 character.
  while (cut > 0 && (static_cast<unsigned char>(piece[cut]) & 0xC0) == 0x80) --cut;
  return EscapedInput(piece.substr(0, cut)) + "...";
}

Script::Script(std::string text, std::ostream* notes) : text_(std::move(text)) {
  std::string_view rest = text_;
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t lineStart = text_.size() - rest.size();
    bool ended = false;
    const std::string_view line = TakeLine(rest, ended);
    std::optional<Command> c;
    try {
      c = ParseLine(line, number);
    } catch (const BadInput&) {
      // A recording cut short (its file copied in part, its disk full) can end in part of a
      // line: the script is played up to its last whole line.
      if (ended) throw;
      if (notes) {
        *notes << "qb-replay: line " << number
               << " is cut short (no line end, and no command reads so): left out\n";
      }
      text_.resize(lineStart);
      break;
    }
    if (!c) continue;
    if (c->Kind == Command::Type::Frame) {
      frames_ += c->Y;
      if (frames_ > kMostScriptFrames) {
        BadLine(number, "the frames come to more than " + std::to_string(kMostScriptFrames) +
                            " in all, the most a script plays");
      }
    }
    ++count_;
    last_ = std::move(c);
  }
}

Script::Script(const std::vector<Command>& commands) {
  for (const Command& c : commands) {
    text_ += FormatCommand(c);
    text_ += '\n';
    if (c.Kind == Command::Type::Frame) frames_ += c.Y;
    last_ = c;
    last_->Line = static_cast<int>(++count_);
  }
}

std::vector<Command> Script::Commands() const {
  std::vector<Command> all;
  for (const Command& c : *this) all.push_back(c);
  return all;
}

Script::Iterator::Iterator(const Script& script) : rest_(script.text_), atEnd_(false) {
  ++*this;
  index_ = 0;
}

Script::Iterator& Script::Iterator::operator++() {
  if (std::optional<Command> c = NextCommand(rest_, line_)) {
    command_ = std::move(*c);
    ++index_;
  } else {
    atEnd_ = true;
  }
  return *this;
}

Script ParseScript(std::string text, std::ostream* notes) { return Script(std::move(text), notes); }

Script ParseScript(std::istream& in, std::ostream* notes) {
  return ParseScript(ReadWhole(in), notes);
}

bool IsCutInItsLastStep(const Script& script, std::size_t running) {
  return !script.empty() && running + 1 == script.size() &&
         script.back().Kind != Command::Type::Close;
}

namespace {

// The next word of draws text, taken off it; empty at its end.
// A word that begins with # begins a comment, to the end of its line (the header's mark).
std::string_view TakeWord(std::string_view& text) {
  std::size_t at = 0;
  for (;;) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at == text.size() || text[at] != '#') break;
    while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
  }
  std::size_t end = at;
  while (end < text.size() && !IsSpace(text[end])) ++end;
  const std::string_view word = text.substr(at, end - at);
  text.remove_prefix(end);
  return word;
}

}  // namespace

Draws::Draws(std::string text, const std::string& fileName) : text_(std::move(text)) {
  std::string_view rest = text_;
  for (std::string_view word = TakeWord(rest); !word.empty(); word = TakeWord(rest)) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || v < 0) {
      throw BadInput{"qb-replay: " + fileName +
                     ": not a non-negative whole number: " + QuotedInput(word)};
    }
    ++count_;
  }
}

Draws::Draws(const std::vector<std::int64_t>& values) : count_(values.size()) {
  for (const std::int64_t v : values) text_ += std::to_string(v) + "\n";
}

std::vector<std::int64_t> Draws::Values() const {
  std::vector<std::int64_t> values;
  values.reserve(count_);
  Reader reader(*this);
  while (const std::optional<std::int64_t> v = reader.Next()) values.push_back(*v);
  return values;
}

std::optional<std::int64_t> Draws::Reader::Next() {
  const std::string_view word = TakeWord(rest_);
  if (word.empty()) return std::nullopt;
  std::int64_t v = 0;
  std::from_chars(word.data(), word.data() + word.size(), v);
  return v;
}

Draws ParseDraws(std::string text, const std::string& fileName) {
  return Draws(std::move(text), fileName);
}

Draws ParseDraws(std::istream& in, const std::string& fileName) {
  std::string text = ReadWhole(in);
  if (in.bad()) throw BadInput{"qb-replay: cannot read " + fileName};
  return ParseDraws(std::move(text), fileName);
}

}  // namespace qb::replay
