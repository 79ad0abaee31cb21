// The process as the browser's build has it: the page in a tab, or qb-replay.js under node.
// Neither has signals to pass on or descriptors to run out of; the program's folder is the
// page's own (where it puts the game's data) or the folder qb-replay.js stands in.
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/Process.h"

// Process.js: the folder as a string the caller frees; null in a page.
extern "C" char* qb_program_folder();

namespace qb {

// Where the page puts the game's data in the program's file system.
constexpr char kPageFolder[] = "/qb";

std::string ExecutableDirectory() {
  char* folder = qb_program_folder();
  if (!folder) return kPageFolder;
  std::string dir(folder);
  std::free(folder);
  return dir;
}

void HangUpAsTerminate() {}

std::string ExhaustedResource(int /*descriptors*/) { return {}; }

// The browser's build has no threads: the work is done when its answer is taken.
std::future<bool> AnswerBeside(std::function<bool()> work) {
  return std::async(std::launch::deferred, std::move(work));
}

}  // namespace qb
