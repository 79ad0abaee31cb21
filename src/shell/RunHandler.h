#pragma once
#include <utility>

#include "platform/Errors.h"
#include "shell/TForm1.h"

namespace qb {

// Runs one event handler of the form the way the application's message loop always did: a
// file error that escapes the handler is shown with the standard error message and ends that
// handler only; the program goes on. False when that happened.
template <class Handler>
bool RunHandler(TForm1& form, Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
    return true;
  } catch (const FileError& e) {
    form.dialogs().ShowError(e.what());
    return false;
  }
}

}  // namespace qb
