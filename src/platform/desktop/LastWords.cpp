#include "platform/desktop/LastWords.h"

#include <cstdio>
#include <cstdlib>

#include "platform/desktop/SdlDialogs.h"

namespace qb {

namespace {

constexpr int kNoWindowStatus = 1;

}  // namespace

void EndWithoutWindow(const std::string& why, SdlDialogs& dialogs,
                      const std::function<void()>& lastWords) {
  static bool ending = false;
  if (!ending) {
    ending = true;
    std::fprintf(stderr, "qb: %s\n", why.c_str());
    dialogs.DisplayLost();
    try {
      if (lastWords) lastWords();
    } catch (...) {
      // The program ends below all the same; there is no one left to tell.
    }
  }
  std::fflush(nullptr);
  std::_Exit(kNoWindowStatus);
}

}  // namespace qb
