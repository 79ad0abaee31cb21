/*
 * Answers confirmations from a queue and keeps the text of dialogs and errors for later
 * inspection.
 */
#include "platform/headless/ScriptedDialogs.h"

#include "platform/Cp932.h"

namespace qb {

DialogResult ScriptedDialogs::Confirm(const std::string& text) {
  Shown.push_back(Utf8FromSjis(text));
  // front() needs a non-empty deque, so this check comes first.
  if (Replies.empty()) return DialogResult::Closed;
  DialogResult r = Replies.front();
  Replies.pop_front();
  return r;
}

void ScriptedDialogs::Message(const std::string& text) { Shown.push_back(Utf8FromSjis(text)); }

void ScriptedDialogs::ShowError(const std::string& utf8Text) { Errors.push_back(utf8Text); }

}  // namespace qb
