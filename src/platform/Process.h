#pragma once
#include <functional>
#include <future>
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

// What the process has run out of, when a start fails because it has: the system's reason
// when fewer than `descriptors` more files could be opened (too many open files); empty
// otherwise. The libraries behind the window and the text conversions report such a failure
// as something else (no display, no conversion), and give back what they had opened, which
// would send the player looking in the wrong place.
std::string ExhaustedResource(int descriptors);

// Runs `work` on a thread of its own, for an answer the caller takes later, from the future;
// on the caller's thread when it is taken, where no thread can be had. The thread runs in a
// copy of the program's locale as it stands now, which no later change of the program's
// reaches: SDL's X11 driver sets the whole locale from the environment while it opens the
// window's input method and sets it back after, and for those moments the numbers' locale
// would be the player's instead of the program's.
std::future<bool> AnswerBeside(std::function<bool()> work);

}  // namespace qb
