#include "platform/core/LastWords.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Messages.h"
#include "platform/core/WindowDialogs.h"

namespace qb {

namespace {

constexpr int kNoWindowStatus = 1;

}  // namespace

void EndWithoutWindow(const std::string& why, WindowDialogs& dialogs,
                      const std::function<bool()>& lastWords) {
  static bool ending = false;
  // A window that cannot show its picture is a fault whatever the save did; a display that
  // went away is a close nobody could answer, and only a failed save makes it one.
  int status = kNoWindowStatus;
  if (!ending) {
    ending = true;
    std::fprintf(stderr, "qb: %s\n", why == kDisplayLost ? Tr(kDisplayLost) : why.c_str());
    dialogs.DisplayLost();
    try {
      const bool saved = !lastWords || lastWords();
      if (saved && why == kDisplayLost) status = 0;
    } catch (...) {
      // The program ends below all the same; there is no one left to tell.
    }
  }
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace qb
