#pragma once
// The two files of a session as they are read: the script, one command a line, and the draws,
// the values the game's random draws gave. Both are checked whole before the form runs, so that
// a malformed line or number changes nothing; then their text is kept as it was read and its
// commands and values are read again one by one as they play, so that a session costs its own
// size in memory and little more (a command kept as a Command costs ten times its line).
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "replay/Command.h"

namespace qb::replay {

// Thrown for a script or draws file that cannot be used; the message is the whole line
// qb-replay prints.
struct BadInput {
  std::string Message;
};

// Text from an input file as a message shows it: every byte below 0x20 and DEL as \xNN, so
// that nothing from a file reaches the terminal as a control sequence.
std::string EscapedInput(std::string_view text);
// A piece of an input file as a refusal quotes it: escaped, and at most its first 40
// characters, so that a line of megabytes is not echoed whole.
std::string QuotedInput(std::string_view piece);

// A script, checked. Its commands are read in order, each made when it is reached.
class Script {
 public:
  Script() = default;
  // Checks every line of `text` (throws BadInput naming the line). A last line without its line
  // end that reads as no command is the cut end of a recording: it is left out, with a note to
  // `notes` when given. A line ends at CR LF, LF or CR alone. The frames of all the frame
  // commands together are at most kMostScriptFrames.
  explicit Script(std::string text, std::ostream* notes = nullptr);
  // The commands as they are, each on the line of its place (for a script made in code).
  Script(const std::vector<Command>& commands);  // NOLINT(google-explicit-constructor)

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The last command; only for a script that is not empty.
  const Command& back() const { return *last_; }
  // The frames its frame commands run, all together.
  std::int64_t Frames() const { return frames_; }
  // Every command at once, for a test that compares them.
  std::vector<Command> Commands() const;

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Command;
    using difference_type = std::ptrdiff_t;
    using pointer = const Command*;
    using reference = const Command&;

    Iterator() = default;
    explicit Iterator(const Script& script);
    const Command& operator*() const { return command_; }
    const Command* operator->() const { return &command_; }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    // Where in the script the command stands, counting from 0.
    std::size_t Index() const { return index_; }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.atEnd_; }

   private:
    std::string_view rest_;
    int line_ = 0;
    std::size_t index_ = 0;
    Command command_{.Kind = Command::Type::Close};
    bool atEnd_ = true;
  };
  Iterator begin() const { return Iterator(*this); }
  std::default_sentinel_t end() const { return {}; }

 private:
  std::string text_;  // without a cut last line
  std::size_t count_ = 0;
  std::int64_t frames_ = 0;
  std::optional<Command> last_;
};

Script ParseScript(std::string text, std::ostream* notes = nullptr);
Script ParseScript(std::istream& in, std::ostream* notes = nullptr);

// Whether draws that ran out while command `running` (its index) of the script was under way ran
// out as they do in a recording cut short in its last step: a kill during the step's last save
// leaves the step's line (written ahead of the files it saves) with only the draws made up to
// there. That is the script's last command, and no close.
bool IsCutInItsLastStep(const Script& script, std::size_t running);

// A draws file, checked: whitespace-separated non-negative decimal integers.
class Draws {
 public:
  Draws() = default;
  // Throws BadInput naming `fileName` and the value.
  Draws(std::string text, const std::string& fileName);
  // The values as they are (for draws made in code).
  Draws(const std::vector<std::int64_t>& values);  // NOLINT(google-explicit-constructor)

  std::size_t size() const { return count_; }
  std::vector<std::int64_t> Values() const;

  // The values in order, each read when it is asked for.
  class Reader {
   public:
    explicit Reader(const Draws& draws) : rest_(draws.text_) {}
    std::optional<std::int64_t> Next();

   private:
    std::string_view rest_;
  };

 private:
  std::string text_;
  std::size_t count_ = 0;
};

Draws ParseDraws(std::string text, const std::string& fileName);
Draws ParseDraws(std::istream& in, const std::string& fileName);

}  // namespace qb::replay
