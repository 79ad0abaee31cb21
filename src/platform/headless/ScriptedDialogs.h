#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace qb {

// Dialogs that answer from a queue and note what they showed. Replies are taken first in,
// first out, by the confirmation dialogs only: a plain message takes none, and a reply a
// prompt does not use stays queued for the next prompt. A confirmation with no reply queued
// is closed by its close box. Errors are noted apart from the dialogs.
class ScriptedDialogs : public Dialogs {
 public:
  DialogResult Confirm(const std::string& text) override;
  void Message(const std::string& text) override;
  void ShowError(const std::string& utf8Text) override;

  std::deque<DialogResult> Replies;
  std::vector<std::string> Shown;   // the text of every dialog and message, UTF-8
  std::vector<std::string> Errors;  // every error message, UTF-8
};

}  // namespace qb
