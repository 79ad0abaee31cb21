#pragma once
// The session format: one line of a script is one command, written by the recorder of every
// session and read by qb-replay and the watch. Its verbs are named once, in kVerbs, for the
// writer and the reader alike.
#include <array>
#include <string>
#include <string_view>

#include "platform/Dialogs.h"

namespace qb::replay {

struct Command {
  // Close stays the last: the format's test counts the kinds up to it.
  enum class Type { Click, Middle, Right, Move, Key, Answer, Frame, Dump, Shot, Close };
  Type Kind;
  int X = 0;
  int Y = 0;           // also the key code, the frame count
  std::string Text{};  // the reply of answer, the path of shot
  int Line = 0;        // where the script has it; none (0) for a command not read from one
};

// What follows a verb on its line.
enum class Arguments {
  None,    // dump, close
  Point,   // click X Y: two integers
  Key,     // key F1, or key N: the key code
  Answer,  // answer yes|no|close
  Count,   // frame [N]: a whole number of 1 or more, 1 when left out
  Path,    // shot FILE: the rest of the line
};

struct Verb {
  Command::Type Kind;
  std::string_view Word;
  Arguments Takes;
};

inline constexpr std::array kVerbs{
    Verb{Command::Type::Click, "click", Arguments::Point},
    Verb{Command::Type::Middle, "middle", Arguments::Point},
    Verb{Command::Type::Right, "right", Arguments::Point},
    Verb{Command::Type::Move, "move", Arguments::Point},
    Verb{Command::Type::Key, "key", Arguments::Key},
    Verb{Command::Type::Answer, "answer", Arguments::Answer},
    Verb{Command::Type::Frame, "frame", Arguments::Count},
    Verb{Command::Type::Dump, "dump", Arguments::None},
    Verb{Command::Type::Shot, "shot", Arguments::Path},
    Verb{Command::Type::Close, "close", Arguments::None},
};

// The verb of a command's type, and of a word; null for a word that is no verb.
const Verb& VerbOf(Command::Type kind);
const Verb* FindVerb(std::string_view word);

// The command's line in a script, without its line end; the parser reads it back as the same
// command (its Line aside).
std::string FormatCommand(const Command& command);

// The answer command of a dialog's answer, and the reply an answer command queues for the
// next confirmation dialog.
Command AnswerOf(DialogResult answer);
DialogResult ReplyOf(const Command& answer);

}  // namespace qb::replay
