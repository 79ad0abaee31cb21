#pragma once
// The steps of a start that only a program started from a command line takes: the page in a
// browser has no command line, and its folders are its own.
#include <future>
#include <optional>

#include "platform/Folders.h"
#include "shell/CommandLine.h"

namespace qb {

// Answers what plays nothing (--version, --help, an unknown option) and finds the folders the
// game plays in, which the help names. The exit status when the program ends here, its
// answer printed; none when it goes on in `folders`.
std::optional<int> AnswerCommandLine(const CommandLine& line, GameFolders& folders);

// Whether a font draws the game's Japanese, asked on a thread of its own as the program starts:
// fontconfig reads the machine's whole configuration before its first answer (about 9 ms on a
// Debian desktop, more than the rest of the start before the first picture), and the window
// can open meanwhile. The answer is taken once the window is up, before anything of the game
// is drawn in it or uses a font, so that the thread is the fonts' only user until then; the
// environment is set for the desktop before the thread starts, and not changed while it runs,
// the thread keeps the locale the program had when it started, and nothing forks meanwhile
// (a child of a program with two threads can find a lock taken for ever).
class JapaneseFontCheck {
 public:
  JapaneseFontCheck();
  // Waits for the answer (once; the first call's is kept).
  bool Passed();

 private:
  std::future<bool> answer_;
  std::optional<bool> passed_;
};

}  // namespace qb
