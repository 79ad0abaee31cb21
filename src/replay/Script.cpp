#include "replay/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/InputEvent.h"

namespace qb::replay {
namespace {

[[noreturn]] void BadLine(int line, const std::string& why) {
  throw BadInput{"qb-replay: line " + std::to_string(line) + ": " + why};
}

// A word of the input quoted in a refusal: at most its first kMostQuotedChars characters, so
// that a line of megabytes is not echoed whole.
constexpr std::size_t kMostQuotedChars = 40;
std::string Quoted(const std::string& word) {
  if (word.size() <= kMostQuotedChars) return word;
  std::size_t cut = kMostQuotedChars;
  // Not inside a UTF-8 character.
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
  return word.substr(0, cut) + "...";
}

bool ParseInt(const std::string& word, int& value) {
  if (word.empty()) return false;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream s(line);
  std::vector<std::string> words;
  for (std::string w; s >> w;) words.push_back(w);
  return words;
}

// One line of the script; none for a blank line or a comment. Throws BadInput.
std::optional<Command> ParseLine(const std::string& line, int number) {
  std::vector<std::string> w = Words(line);
  if (w.empty() || w[0][0] == '#') return std::nullopt;
  const std::string& word = w[0];
  const Verb* verb = FindVerb(word);
  if (!verb) BadLine(number, "unknown command \"" + Quoted(word) + "\"");
  Command c{.Kind = verb->Kind};
  c.Line = number;
  auto needArgs = [&](std::size_t n) {
    if (w.size() != n + 1) {
      BadLine(number, "\"" + Quoted(word) + "\" takes " + std::to_string(n) + " argument" +
                          (n == 1 ? "" : "s"));
    }
  };
  switch (verb->Takes) {
    case Arguments::None: needArgs(0); break;
    case Arguments::Point:
      needArgs(2);
      if (!ParseInt(w[1], c.X) || !ParseInt(w[2], c.Y)) {
        BadLine(number, "coordinates must be integers: " + Quoted(w[1]) + " " + Quoted(w[2]));
      }
      break;
    case Arguments::Key:
      needArgs(1);
      if (w[1] == "F1") {
        c.Y = VK_F1;
      } else if (!ParseInt(w[1], c.Y) || c.Y < 0) {
        BadLine(number, "unknown key " + Quoted(w[1]));
      }
      break;
    case Arguments::Answer:
      needArgs(1);
      c.Text = w[1];
      if (c.Text != "yes" && c.Text != "no" && c.Text != "close") {
        BadLine(number, "answer must be yes, no or close, not " + Quoted(c.Text));
      }
      break;
    case Arguments::Count:
      c.Y = 1;
      if (w.size() > 2) BadLine(number, "\"" + word + "\" takes at most one argument");
      if (w.size() == 2 && (!ParseInt(w[1], c.Y) || c.Y < 1)) {
        BadLine(number, "frame count must be a whole number of 1 or more: " + Quoted(w[1]));
      }
      break;
    case Arguments::Path: {
      // The path is the rest of the line, spaces and all.
      std::size_t at = line.find(word) + word.size();
      while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
      c.Text = line.substr(at);
      while (!c.Text.empty() && std::isspace(static_cast<unsigned char>(c.Text.back()))) {
        c.Text.pop_back();
      }
      if (c.Text.empty()) BadLine(number, "\"" + word + "\" needs a path");
      break;
    }
  }
  return c;
}

}  // namespace

std::vector<Command> ParseScript(std::string_view text, std::ostream* notes) {
  std::vector<Command> commands;
  // A line ends at CR LF, at LF or at CR alone, as editors on every system save it.
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string line(text.substr(0, end));
    std::size_t next = end;
    if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    // Only the last line of a file can lack its line end.
    const bool lastWithoutLineEnd = end == text.size();
    text.remove_prefix(next);
    try {
      if (std::optional<Command> c = ParseLine(line, number)) commands.push_back(*c);
    } catch (const BadInput&) {
      // A recording cut short (its file copied in part, its disk full) can end in part of a
      // line: the script is played up to its last whole line.
      if (!lastWithoutLineEnd) throw;
      if (notes) {
        *notes << "qb-replay: line " << number
               << " is cut short (no line end, and no command reads so): left out\n";
      }
    }
  }
  return commands;
}

bool IsCutInItsLastStep(const std::vector<Command>& commands, std::size_t running) {
  return !commands.empty() && running + 1 == commands.size() &&
         commands.back().Kind != Command::Type::Close;
}

std::vector<Command> ParseScript(std::istream& in, std::ostream* notes) {
  std::ostringstream whole;
  whole << in.rdbuf();
  return ParseScript(whole.str(), notes);
}

std::vector<std::int64_t> ParseDraws(std::istream& in, const std::string& fileName) {
  std::ostringstream whole;
  whole << in.rdbuf();
  if (in.bad()) throw BadInput{"qb-replay: cannot read " + fileName};
  return ParseDraws(whole.str(), fileName);
}

std::vector<std::int64_t> ParseDraws(std::string_view text, const std::string& fileName) {
  std::vector<std::int64_t> draws;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || v < 0 || word[0] == '+') {
      throw BadInput{"qb-replay: " + fileName +
                     ": not a non-negative whole number: " + Quoted(word)};
    }
    draws.push_back(v);
  }
  return draws;
}

}  // namespace qb::replay
