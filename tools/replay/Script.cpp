// The replay script and the draws file: both are read whole before the form runs, so that a
// malformed line or number changes nothing in the program directory.
#include <cctype>
#include <charconv>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/Input.h"
#include "replay/Replay.h"

namespace qb::replay {
namespace {

// Does not return, so the code after a failed check can rely on the check having passed.
[[noreturn]] void BadLine(int line, const std::string& why) {
  throw BadInput{"qb-replay: line " + std::to_string(line) + ": " + why};
}

// True only if the whole word is one number that fits an int: "-3" passes, while "12px", "1.5",
// "+5" and "99999999999" fail. A failed call can still have changed value ("12px" leaves 12
// there), so callers must go by the result.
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
std::optional<Command> ParseLine(std::string line, int number) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::vector<std::string> w = Words(line);
  // Words returns no empty words, so w[0][0] exists. A # opens a comment only at the start of the
  // first word; after a command it counts as an argument.
  if (w.empty() || w[0][0] == '#') return std::nullopt;
  Command c{};
  c.Line = number;
  const std::string& verb = w[0];
  // Counts the words after the verb: "click 10 20" is three words, so n = 2 fits. It has to run
  // before w[1] or w[2] is read.
  auto needArgs = [&](std::size_t n) {
    if (w.size() != n + 1) {
      BadLine(number,
              "\"" + verb + "\" takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
    }
  };
  auto point = [&](Command::Type type) {
    needArgs(2);
    c.Kind = type;
    if (!ParseInt(w[1], c.X) || !ParseInt(w[2], c.Y)) {
      BadLine(number, "coordinates must be integers: " + w[1] + " " + w[2]);
    }
  };
  if (verb == "click") {
    point(Command::Type::Click);
  } else if (verb == "middle") {
    point(Command::Type::Middle);
  } else if (verb == "right") {
    point(Command::Type::Right);
  } else if (verb == "move") {
    point(Command::Type::Move);
  } else if (verb == "key") {
    needArgs(1);
    c.Kind = Command::Type::Key;
    // F1 is the one key known by name; others are given by number, so "key 13" puts 13 in Y.
    if (w[1] == "F1") {
      c.Y = VK_F1;
    } else if (!ParseInt(w[1], c.Y) || c.Y < 0) {
      BadLine(number, "unknown key " + w[1]);
    }
  } else if (verb == "answer") {
    needArgs(1);
    c.Kind = Command::Type::Answer;
    c.Text = w[1];
    if (c.Text != "yes" && c.Text != "no" && c.Text != "close") {
      BadLine(number, "answer must be yes, no or close, not " + c.Text);
    }
  } else if (verb == "frame") {
    c.Kind = Command::Type::Frame;
    // A bare "frame" is one frame. Y is the count that Execute loops over, so "frame 30" runs
    // thirty frames and "frame 0" is refused.
    c.Y = 1;
    if (w.size() > 2) BadLine(number, "\"frame\" takes at most one argument");
    if (w.size() == 2 && (!ParseInt(w[1], c.Y) || c.Y < 1)) {
      BadLine(number, "frame count must be a whole number of 1 or more: " + w[1]);
    }
  } else if (verb == "dump") {
    needArgs(0);
    c.Kind = Command::Type::Dump;
  } else if (verb == "shot") {
    c.Kind = Command::Type::Shot;
    // The path is cut from the line itself and not from the words, so that blanks inside it
    // survive: "shot my pic.bmp" gives "my pic.bmp". The first "shot" in the line is the verb, as
    // only blanks can stand before it.
    std::size_t at = line.find("shot") + 4;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    c.Text = line.substr(at);
    // The cast matters for bytes of 0x80 and up, which may be negative as char and which isspace
    // must not be given.
    while (!c.Text.empty() && std::isspace(static_cast<unsigned char>(c.Text.back()))) {
      c.Text.pop_back();
    }
    if (c.Text.empty()) BadLine(number, "\"shot\" needs a path");
  } else if (verb == "close") {
    needArgs(0);
    c.Kind = Command::Type::Close;
  } else {
    BadLine(number, "unknown command \"" + verb + "\"");
  }
  return c;
}

}  // namespace

// Returns the commands in script order. Blank lines and comments yield no command but still count
// in number, so messages name the line as an editor shows it.
std::vector<Command> ParseScript(std::istream& in, std::ostream* notes) {
  std::vector<Command> commands;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Only the last line of a file can lack its line end.
    const bool lastWithoutLineEnd = in.eof();
    try {
      if (std::optional<Command> c = ParseLine(line, number)) commands.push_back(*c);
    } catch (const BadInput&) {
      // A recording cut short (its file copied in part, its disk full) can end in part of a
      // line: the script is played up to its last whole line.
      if (!lastWithoutLineEnd) throw;
      // Without notes the line is dropped silently. A last line that lacks its line end but reads
      // as a command does not come here: it is kept like the others.
      if (notes) {
        *notes << "qb-replay: line " << number
               << " is cut short (no line end, and no command reads so): left out\n";
      }
    }
  }
  return commands;
}

// Line ends count as any other blank here, so the draws may be laid out freely, and their order is
// kept. Empty input gives an empty list, not an error.
std::vector<std::int64_t> ParseDraws(std::istream& in, const std::string& fileName) {
  std::vector<std::int64_t> draws;
  for (std::string word; in >> word;) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The end check refuses a word such as "12,5", where reading stops at the comma, and ec
    // reports a number too large for 64 bits.
    if (ec != std::errc() || end != word.data() + word.size() || v < 0 || word[0] == '+') {
      // Quotes at most 40 characters, since a file that is not text may hold one huge word.
      throw BadInput{"qb-replay: " + fileName +
                     ": not a non-negative whole number: " + word.substr(0, 40)};
    }
    draws.push_back(v);
  }
  // The loop ends the same way at the end of the input and on a read error; without this test,
  // draws read only in part would pass for the whole list.
  if (in.bad()) throw BadInput{"qb-replay: cannot read " + fileName};
  return draws;
}

std::string HelpText() {
  return "Usage: qb-replay [--dir DIR] --draws FILE [--script FILE]\n"
         "\n"
         "Plays a session of Q.B. without a window, a sound device, a clock or a dialog,\n"
         "from a script of input events and a file of random draws, and prints the game's\n"
         "state as JSON lines for every dump of the script.\n"
         "\n"
         "Options:\n"
         "  --dir DIR       the program folder (with cg/ and dat/) to play in; without it,\n"
         "                  the installed game's folders\n"
         "  --draws FILE    the random draws, whitespace-separated whole numbers\n"
         "  --script FILE   the script, one command a line (standard input without it):\n"
         "                  click X Y, middle X Y, right X Y, move X Y, key F1,\n"
         "                  answer yes|no|close, frame N, dump, shot FILE.bmp, close\n"
         "  --help          show this text\n"
         "\n"
         "A recording of the game (replays/ in its save folder) replays to the same files\n"
         "when --dir names a copy of the program folder as it was before the session.\n"
         "Exit status: 0 when the script ran to its end, 2 for a malformed line or\n"
         "argument, 3 when the draws ran out.\n";
}

Options ParseCommandLine(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Called only once an option has matched. It takes the next argument as it stands, even one
    // that starts with dashes.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw BadInput{"qb-replay: " + arg + " needs a value"};
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      // Arguments after --help are not looked at, but a bad one before it has already thrown.
      o.Help = true;
      return o;
    } else if (arg == "--dir") {
      o.Dir = value();
    } else if (arg == "--draws") {
      o.DrawsFile = value();
    } else if (arg == "--script") {
      o.ScriptFile = value();
    } else {
      throw BadInput{"qb-replay: unknown argument " + arg +
                     " (usage: qb-replay [--dir DIR] --draws FILE [--script FILE]; see --help)"};
    }
  }
  if (o.DrawsFile.empty()) throw BadInput{"qb-replay: --draws FILE is missing"};
  return o;
}

}  // namespace qb::replay
