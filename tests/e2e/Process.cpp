/*
 * Runs helper programs, found through PATH, and collects their exit code or their standard output.
 * Both ways of running one build the argument array, spawn the child with this process's
 * environment, and end in the same timed wait, which also reaps the child.
 */
#include "e2e/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace qb::e2e {

// The pointers lead into the strings of args, which must outlive the result and stay unchanged;
// the closing null is what the spawn call needs to find the end.
std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> v;
  v.reserve(args.size() + 1);
  for (const std::string& a : args) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

// Returns the raw wait status, for the caller to decode with WIFEXITED; nullopt means a failed
// wait or a child killed at the limit. With group set, pid must lead its process group, since the
// kill goes to -pid.
std::optional<int> Reap(pid_t pid, Ms limit, bool group) {
  const auto deadline = Clock::now() + limit;
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0) return std::nullopt;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(Ms(10));
  }
  kill(group ? -pid : pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

int RunTool(const std::vector<std::string>& argv, Ms limit) {
  pid_t pid = -1;
  std::vector<char*> args = Argv(argv);
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  std::optional<int> status = Reap(pid, limit, false);
  if (!status || !WIFEXITED(*status)) return -1;
  return WEXITSTATUS(*status);
}

std::optional<std::string> ToolOutput(const std::vector<std::string>& argv, Ms limit) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, pipeFds[1], 1);
  pid_t pid = -1;
  std::vector<char*> args = Argv(argv);
  const int r = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // While this process held its own write end open, the read below would never see the end of the
  // output.
  close(pipeFds[1]);
  std::string out;
  if (r == 0) {
    // Read to the end first: a tool writing more than a pipe holds waits for its reader.
    char buffer[1 << 16];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  if (r != 0) return std::nullopt;
  std::optional<int> status = Reap(pid, limit, false);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
  return out;
}

}  // namespace qb::e2e
