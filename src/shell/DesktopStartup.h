#pragma once
// The steps of a start that only a program started from a command line takes: the page in a
// browser has no command line, and its folders are its own.
#include <optional>

#include "platform/Folders.h"
#include "shell/CommandLine.h"

namespace qb {

// Answers what plays nothing (--version, --help, an unknown option) and finds the folders the
// game plays in, which the help names. The exit status when the program ends here, its
// answer printed; none when it goes on in `folders`.
std::optional<int> AnswerCommandLine(const CommandLine& line, GameFolders& folders);

}  // namespace qb
