/*
 * Turns commands into script lines, and dialog answers into commands and back, with kVerbs as the
 * shared table of words. FormatCommand finds the verb by kind, and the verb's Arguments value
 * picks the fields that are written.
 */
#include "replay/Command.h"

#include <algorithm>

#include "platform/InputEvent.h"

namespace qb::replay {
namespace {

// The one key with a name of its own in a script; every other key is its code.
constexpr std::string_view kF1Word = "F1";

}  // namespace

const Verb& VerbOf(Command::Type kind) {
  // Each kind needs its row in kVerbs, because the result is dereferenced without a check for
  // end().
  return *std::find_if(kVerbs.begin(), kVerbs.end(),
                       [kind](const Verb& v) { return v.Kind == kind; });
}

const Verb* FindVerb(std::string_view word) {
  auto it =
      std::find_if(kVerbs.begin(), kVerbs.end(), [word](const Verb& v) { return v.Word == word; });
  return it == kVerbs.end() ? nullptr : &*it;
}

std::string FormatCommand(const Command& c) {
  const Verb& verb = VerbOf(c.Kind);
  std::string line(verb.Word);
  switch (verb.Takes) {
    case Arguments::None: break;
    case Arguments::Point: line += " " + std::to_string(c.X) + " " + std::to_string(c.Y); break;
    case Arguments::Key:
      // The key code travels in Y: VK_F1 gives "key F1", 65 gives "key 65".
      line += " " + (c.Y == VK_F1 ? std::string(kF1Word) : std::to_string(c.Y));
      break;
    case Arguments::Answer:
    case Arguments::Path: line += " " + c.Text; break;
    // The count is written even when it is 1, as "frame 1".
    case Arguments::Count: line += " " + std::to_string(c.Y); break;
  }
  return line;
}

Command AnswerOf(DialogResult answer) {
  Command c{.Kind = Command::Type::Answer};
  c.Text = answer == DialogResult::Yes ? "yes" : answer == DialogResult::No ? "no" : "close";
  return c;
}

DialogResult ReplyOf(const Command& answer) {
  return answer.Text == "yes"  ? DialogResult::Yes
         : answer.Text == "no" ? DialogResult::No
                               : DialogResult::Closed;
}

}  // namespace qb::replay
