#pragma once
#include <string>

namespace qb {

enum class DialogResult { Yes, No, Closed };

// The modal dialogs of the form toolkit.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A confirmation with the buttons Yes and No; Closed when its close box or Escape ends it.
  // The text is a code page 932 string.
  virtual DialogResult Confirm(const std::string& text) = 0;
  // A plain message box with one button; returns when it is dismissed.
  virtual void Message(const std::string& text) = 0;
  // The application's standard error message; the text is UTF-8 and names the file.
  virtual void ShowError(const std::string& utf8Text) = 0;
};

}  // namespace qb
