#pragma once
#include <string>

namespace qb {

// The folder of the running executable, with symbolic links resolved and without a trailing
// separator, so that a link to the binary elsewhere still finds the game's data beside it.
std::string ExecutableDirectory();

// Makes SIGHUP (the terminal that started the game closed) end the game the way SIGTERM
// does: the hang-up is passed on as SIGTERM, so whatever answers SIGTERM answers it too (the
// window's close, which saves). A hang-up that was ignored when the program started (nohup)
// stays ignored.
void HangUpAsTerminate();

}  // namespace qb
