#include "e2e/Game.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "e2e/Files.h"
#include "e2e/Process.h"

extern char** environ;

namespace qb::e2e {

Game::Game() : dir_(MakeTempFolder("qb-e2e")) {
  const fs::path source = fs::path(QB_SOURCE_DIR) / "assets";
  const fs::path binary = Env("QB_BIN", (fs::path(QB_BINARY_DIR) / "qb").string());
  fs::copy_file(binary, dir_ / "qb");
  fs::copy(source / "cg", dir_ / "cg", fs::copy_options::recursive);
  fs::copy(source / "dat", dir_ / "dat", fs::copy_options::recursive);
  // The catalogues of the program's messages, which a copy finds beside it.
  fs::copy(fs::path(QB_BINARY_DIR) / "locale", dir_ / "locale", fs::copy_options::recursive);
  // The window at the picture's own size, as the harness reads it pixel for pixel; on the
  // tests' screen a first start would open it larger. A test of the window's own size
  // removes this.
  WriteFile(dir_ / "settings.ini", std::string(kOneToOneSettings));
}

Game::Game(SameFolderAs other) : dir_(other.First.dir_), ownsDir_(false) {
  // Counted over the whole test process: the first such copy gets "-2", the next "-3".
  static int copies = 0;
  tag_ = "-" + std::to_string(++copies + 1);
}

std::vector<fs::path> Game::HarnessFiles() const {
  return {dir_ / ("stdout" + tag_ + ".txt"), dir_ / ("stderr" + tag_ + ".txt"), AudioFile()};
}

Game::~Game() {
  if (pid_ > 0 && !reaped_) {
    // A negative pid names the process group, which Start gave the game's own pid as its number.
    kill(-pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (!ownsDir_) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if ((test && test->result()->Failed()) || !Env("QB_E2E_KEEP").empty()) {
    std::fprintf(stderr, "program folder kept: %s\n", dir_.c_str());
  } else {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
}

void Game::Start(const std::vector<std::string>& drop, const std::vector<std::string>& add,
                 const std::vector<std::string>& args) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    if (v.starts_with("SDL_AUDIODRIVER=") || v.starts_with("SDL_DISKAUDIOFILE=")) continue;
    bool dropped = false;
    for (const std::string& name : drop) dropped = dropped || v.starts_with(name + "=");
    for (const std::string& a : add)
      dropped = dropped || v.starts_with(a.substr(0, a.find('=') + 1));
    if (!dropped) env.emplace_back(v);
  }
  // A copy played from its folder keeps everything there; should one ever look elsewhere,
  // it finds the folder's own scratch, never the tester's home.
  for (const char* xdg : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
    const std::string name = std::string(xdg) + "=";
    if (std::none_of(add.begin(), add.end(),
                     [&](const std::string& a) { return a.starts_with(name); }) &&
        std::find(drop.begin(), drop.end(), xdg) == drop.end()) {
      env.erase(std::remove_if(env.begin(), env.end(),
                               [&](const std::string& v) { return v.starts_with(name); }),
                env.end());
      env.push_back(name + (dir_ / "home" / xdg).string());
    }
  }
  env.push_back("SDL_AUDIODRIVER=disk");
  env.push_back("SDL_DISKAUDIOFILE=" + AudioFile().string());
  env.insert(env.end(), add.begin(), add.end());
  // Before any library a test preloads itself (the sanitizers' runtime must come first).
  if (const std::string preload = Env("QB_GAME_PRELOAD"); !preload.empty()) {
    auto own = std::find_if(env.begin(), env.end(),
                            [](const std::string& v) { return v.starts_with("LD_PRELOAD="); });
    if (own == env.end())
      env.push_back("LD_PRELOAD=" + preload);
    else
      *own = "LD_PRELOAD=" + preload + ":" + own->substr(own->find('=') + 1);
  }

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::vector<fs::path> logs = HarnessFiles();
  const std::string out = logs[0].string(), err = logs[1].string();
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A group of its own, so that nothing the game might start outlives the test.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  std::vector<std::string> argv = {(dir_ / "qb").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argp = Argv(argv), envp = Argv(env);
  int r = posix_spawn(&pid_, argp[0], &files, &attr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  if (r != 0) throw std::runtime_error("cannot start the game: " + std::string(strerror(r)));
}

bool Game::Running() {
  if (pid_ <= 0 || reaped_) return false;
  // Collecting the status here ends the zombie, so it is kept in status_ for a later WaitExit.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

std::optional<int> Game::WaitExit(Ms limit) {
  if (pid_ <= 0) return std::nullopt;
  if (!reaped_) {
    std::optional<int> status = Reap(pid_, limit, true);
    reaped_ = true;
    // Killed for taking too long: so it stays for every later ask, not an exit with 0.
    status_ = status ? *status : SIGKILL;
  }
  // A bare SIGKILL as wait status means death by that signal, so a game killed at the limit gives
  // nullopt here.
  if (!WIFEXITED(status_)) return std::nullopt;
  return WEXITSTATUS(status_);
}

std::string Game::Errors() const { return Slurp(HarnessFiles()[1]); }

std::string Game::WhereItWaits() const {
  if (pid_ <= 0 || reaped_) return "the game has ended\n";
  const fs::path tasks = fs::path("/proc") / std::to_string(pid_) / "task";
  std::error_code error;
  std::string where;
  for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
    auto line = [&](const char* name) {
      std::string text = Slurp(task.path() / name);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
      return text;
    };
    where += "thread " + task.path().filename().string() + " (" + line("comm") + "): wchan " +
             line("wchan") + ", syscall " + line("syscall") + "\n";
  }
  return where.empty() ? "the game's threads cannot be read: " + error.message() + "\n" : where;
}

void Game::Signal(int signal) {
  if (pid_ > 0 && !reaped_) kill(pid_, signal);
}

}  // namespace qb::e2e
