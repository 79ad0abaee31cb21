#pragma once
#include <string>

namespace qb {

// The folder of the running executable, with symbolic links resolved and without a trailing
// separator, so that a link to the binary elsewhere still finds the game's data beside it.
std::string ExecutableDirectory();

}  // namespace qb
