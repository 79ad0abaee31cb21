#include "platform/core/LastWords.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Messages.h"
#include "platform/core/CloseSignals.h"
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
    // The connection cut after a close signal, because the display did not answer, is no
    // display lost.
    const char* said = why != kDisplayLost ? why.c_str()
                       : DisplayCutAfterSignal()
                           ? Tr("the display does not answer, so the game closes without it")
                           : Tr(kDisplayLost);
    std::fprintf(stderr, "qb: %s\n", said);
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
