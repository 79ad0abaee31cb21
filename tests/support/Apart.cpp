/*
 * Runs a piece of a test in a forked child and tells the parent both what it said and how it
 * ended. The text comes back through a pipe, which the parent drains to its end before it waits
 * for the child. The ending is read from the wait status: a signal means a hang or a crash, and
 * one reserved exit code means that the child could not change its user.
 */
#include "support/Apart.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace qb::test {

namespace {

constexpr int kNoOrdinaryUser = 3;

// The order matters: once setuid has given up root, the process may no longer change its groups.
// The chain stops at the first step that fails.
bool BecomeNobody() {
  const passwd* nobody = ::getpwnam("nobody");
  return nobody && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
         ::setuid(nobody->pw_uid) == 0;
}

// A pipe may take only part of the text in one write, so the loop goes on from where the last one
// stopped.
void WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

void HandToOrdinaryUser(const std::filesystem::path& folder) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() != 0 || !nobody) return;
  auto give = [&](const std::filesystem::path& p) {
    // lchown: a link in the folder is handed over itself, never what it points at. A file that
    // cannot be handed over stays as it is, and the test that needs it fails on it.
    if (::lchown(p.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return;
  };
  // The iterator below gives only what is inside the folder, so the folder itself is handed over
  // first.
  give(folder);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    give(entry.path());
}

Apart RunApart(const std::function<std::string()>& body, bool asOrdinaryUser, int seconds) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {Apart::End::Crashed, "no pipe"};
  const pid_t pid = ::fork();
  if (pid < 0) return {Apart::End::Crashed, "no fork"};
  if (pid == 0) {
    ::close(pipeFds[0]);
    // _exit skips the exit handlers and stream buffers inherited from the parent, which would
    // otherwise run or be flushed a second time in the child.
    if (asOrdinaryUser && ::geteuid() == 0 && !BecomeNobody()) ::_exit(kNoOrdinaryUser);
    ::alarm(static_cast<unsigned>(seconds));
    std::string text;
    // An exception that left this branch would unwind into the child's copy of the test runner. It
    // becomes text instead, and the ending still counts as Returned.
    try {
      text = body();
    } catch (const std::exception& e) {
      text = std::string("exception: ") + e.what();
    }
    WriteAll(pipeFds[1], text);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  Apart result;
  char buffer[4096];
  // read gives 0 only when no write end is open, hence the parent's close above. Waiting for the
  // child before reading could lock both: a child with more text than the pipe holds blocks in
  // write.
  for (;;) {
    ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.Text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    // Nothing here handles SIGALRM, so the alarm's default action kills a child that runs past its
    // seconds.
    result.How = WTERMSIG(status) == SIGALRM ? Apart::End::Hung : Apart::End::Crashed;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == kNoOrdinaryUser) {
    result.How = Apart::End::NoOrdinaryUser;
  } else {
    result.How =
        WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Apart::End::Returned : Apart::End::Crashed;
  }
  return result;
}

}  // namespace qb::test
