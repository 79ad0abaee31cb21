#pragma once
// The game's process, run from a program folder of its own.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/Basics.h"

namespace qb::e2e {

// The settings every copy starts with: its window at the picture's own size.
inline constexpr char kOneToOneSettings[] = "window_width=512\nwindow_height=384\n";

// The game, run from a program folder of its own: a copy of the built binary with the
// game's cg/ and dat/ beside it, so no test sees what another left behind.
class Game {
 public:
  Game();
  // Another copy of the game, from the same program folder as `first`; its standard output,
  // standard error and sound go to files of its own there.
  struct SameFolderAs {
    const Game& First;
  };
  explicit Game(SameFolderAs other);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  const fs::path& Dir() const { return dir_; }
  fs::path AudioFile() const { return dir_ / ("audio" + tag_ + ".raw"); }
  // The files the harness itself makes in the folder for this copy.
  std::vector<fs::path> HarnessFiles() const;

  // Starts the binary in its own process group, with sound going to SDL's disk driver,
  // without the environment variables named in `drop`, with the NAME=value of `add` and with
  // `args` on its command line. XDG_DATA_HOME and XDG_CONFIG_HOME name folders inside the
  // program folder unless `add` or `drop` says otherwise. The folder is removed afterwards unless
  // the test failed or $QB_E2E_KEEP is set.
  void Start(const std::vector<std::string>& drop = {}, const std::vector<std::string>& add = {},
             const std::vector<std::string>& args = {});
  bool Running();
  // The exit code once the game has ended by itself within `limit`; nullopt when it had to
  // be killed.
  std::optional<int> WaitExit(Ms limit);
  // What the game wrote to standard error, for failure messages.
  std::string Errors() const;
  // Where each of the game's threads is, by the system's account (its name, state, the kernel
  // function it sleeps in and the system call it is in), for a failure that finds the game
  // running but not where the test waits for it.
  std::string WhereItWaits() const;
  // Sends the game's process (not its group) a signal.
  void Signal(int signal);

 private:
  void KillGroup();

  fs::path dir_;
  bool ownsDir_ = true;
  std::string tag_;  // tells the files of a second copy from the first's
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace qb::e2e
