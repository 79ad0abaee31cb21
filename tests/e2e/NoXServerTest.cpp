// An X server that does not answer never holds the game: fake servers inside this test (one
// that takes the connection and stays silent, others that answer junk) and a real Xvfb of the
// test's own, stopped by SIGSTOP while a run is on. The start ends with one line and status 1
// within the X server's time; a close signal before the window is up ends the game at once; a
// close signal during play ends it within its time, saving when the game can and saying so
// when it cannot. The files the libraries would open for the game (XAUTHORITY, the controller
// mappings) are the game's own inputs: a FIFO there is named and ignored, never waited on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/Files.h"
#include "e2e/Process.h"

extern char** environ;

namespace qb::e2e {
namespace {

// The game in a program folder of its own, its standard error in a file there, started with
// the environment given (on top of this process's, without any display of its own).
class Started {
 public:
  Started() : dir_(MakeTempFolder("qb-nox")) {
    const fs::path assets = fs::path(QB_SOURCE_DIR) / "assets";
    fs::copy_file(Env("QB_BIN", (fs::path(QB_BINARY_DIR) / "qb").string()), dir_ / "qb");
    fs::copy(assets / "cg", dir_ / "cg", fs::copy_options::recursive);
    fs::copy(assets / "dat", dir_ / "dat", fs::copy_options::recursive);
  }
  ~Started() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  void Start(const std::map<std::string, std::string>& set) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string v(*e);
      const std::string name = v.substr(0, v.find('='));
      if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "WAYLAND_SOCKET" ||
          name == "SDL_VIDEODRIVER" || name == "XAUTHORITY" || set.contains(name)) {
        continue;
      }
      env.push_back(v);
    }
    env.push_back("SDL_AUDIODRIVER=dummy");
    for (const auto& [name, value] : set) env.push_back(name + "=" + value);
    if (const std::string preload = Env("QB_GAME_PRELOAD"); !preload.empty()) {
      for (std::string& v : env)
        if (v.starts_with("LD_PRELOAD=")) v = "LD_PRELOAD=" + preload + ":" + v.substr(11);
    }
    std::vector<std::string> argv = {(dir_ / "qb").string()};
    std::vector<char*> argp = Argv(argv), envp = Argv(env);
    const std::string err = (dir_ / "stderr.txt").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, STDERR_FILENO);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::execve(argp[0], argp.data(), envp.data());
      ::_exit(127);
    }
    started_ = Clock::now();
  }
  pid_t Pid() const { return pid_; }
  const fs::path& Dir() const { return dir_; }
  std::string Errors() const { return Slurp(dir_ / "stderr.txt"); }

  // The wait status once it ended within `limit`, and how long it took from `from` (its start
  // by default); none when it had to be killed.
  std::optional<int> Ended(Ms limit, std::optional<Clock::time_point> from = std::nullopt) {
    const std::optional<int> status = Reap(pid_, limit, false);
    reaped_ = true;
    took_ = std::chrono::duration_cast<Ms>(Clock::now() - from.value_or(started_));
    return status;
  }
  Ms Took() const { return took_; }

 private:
  fs::path dir_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  Clock::time_point started_;
  Ms took_{0};
};

// An X server of this test's own at an abstract socket, as Xlib finds DISPLAY=:N first: it
// takes every connection and then says `answer` (nothing at all, for a silent one) and nothing
// more, reading whatever comes.
class FakeXServer {
 public:
  explicit FakeXServer(std::string answer) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    for (number_ = 8200 + ::getpid() % 50;; ++number_) {
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      const std::string name = "/tmp/.X11-unix/X" + std::to_string(number_);
      name.copy(addr.sun_path + 1, sizeof addr.sun_path - 2);  // abstract: a zero byte first
      const socklen_t size =
          static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
      if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), size) == 0) break;
    }
    ::listen(fd_, 8);
    serving_ = std::thread([this] { Serve(); });
  }
  ~FakeXServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    serving_.join();
    for (int c : clients_) ::close(c);
    ::close(fd_);
  }
  std::string Display() const { return ":" + std::to_string(number_); }

 private:
  void Serve() {
    while (!stop_) {
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (c < 0) {
        if (stop_) return;
        std::this_thread::sleep_for(Ms(10));
        continue;
      }
      if (!answer_.empty()) [[maybe_unused]]
        const ssize_t n = ::send(c, answer_.data(), answer_.size(), MSG_NOSIGNAL);
      clients_.push_back(c);  // kept open, never answered further
    }
  }
  std::string answer_;
  int fd_ = -1;
  int number_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<int> clients_;
  std::thread serving_;
};

// A real X server of the test's own, on a display number it chooses itself.
class PrivateXvfb {
 public:
  PrivateXvfb() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
               "tcp", nullptr);
      ::_exit(127);
    }
    ::close(fds[1]);
    char number[16] = {};
    std::size_t got = 0;
    while (got < sizeof number - 1) {
      const ssize_t n = ::read(fds[0], number + got, sizeof number - 1 - got);
      if (n <= 0 || number[got + static_cast<std::size_t>(n) - 1] == '\n') {
        if (n > 0) got += static_cast<std::size_t>(n);
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    ::close(fds[0]);
    const std::string text(number, got);
    if (!text.empty() && text.back() == '\n') display_ = ":" + text.substr(0, text.size() - 1);
  }
  ~PrivateXvfb() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGTERM);
    Reap(pid_, Ms(5000), false);
  }
  PrivateXvfb(const PrivateXvfb&) = delete;
  PrivateXvfb& operator=(const PrivateXvfb&) = delete;
  const std::string& Display() const { return display_; }
  void Stop() { ::kill(pid_, SIGSTOP); }
  void Go() { ::kill(pid_, SIGCONT); }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

bool Exited(const std::optional<int>& status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

// The server's time, and what a slow machine under the sanitizers adds to it.
constexpr Ms kAnswerLimit(3000);
constexpr Ms kSlack(1500);

TEST(NoXServer, AServerThatDoesNotAnswerEndsTheStartWithinItsTime) {
  // Xlib reads the server's first eight bytes, then as many more as they announce.
  const std::string announcesMore("\x01\x00\x0b\x00\x00\x00\xe8\x03", 8);
  const std::vector<std::pair<std::string, std::string>> servers = {
      {"silent", ""},
      {"a start of an answer that never goes on", announcesMore},
      {"junk", "HTTP/1.1 400 Bad Request\r\n\r\n"},
  };
  for (const auto& [name, answer] : servers) {
    SCOPED_TRACE(name);
    FakeXServer server(answer);
    Started game;
    game.Start({{"DISPLAY", server.Display()}});
    const std::optional<int> status = game.Ended(kAnswerLimit + kSlack + Ms(3000));
    ASSERT_TRUE(status) << "still running\n" << game.Errors();
    EXPECT_TRUE(Exited(status, 1)) << *status;
    EXPECT_LE(game.Took(), kAnswerLimit + kSlack);
    const std::string said = "qb: cannot open the window: ";
    EXPECT_EQ(game.Errors().substr(0, said.size()), said) << game.Errors();
    if (name != "junk") {
      EXPECT_EQ(game.Errors(),
                said + "the X server at DISPLAY=" + server.Display() + " does not answer\n");
    }
  }
}

TEST(NoXServer, ACloseSignalBeforeTheWindowIsUpEndsTheGameAtOnce) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    FakeXServer silent("");
    Started game;
    game.Start({{"DISPLAY", silent.Display()}});
    std::this_thread::sleep_for(Ms(800));
    const auto sent = Clock::now();
    ::kill(game.Pid(), sig);
    const std::optional<int> status = game.Ended(Ms(5000), sent);
    ASSERT_TRUE(status) << game.Errors();
    // A hang-up is passed on as a terminate.
    const int ending = sig == SIGHUP ? SIGTERM : sig;
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == ending) << *status;
    EXPECT_LE(game.Took(), Ms(500));
    EXPECT_FALSE(fs::exists(game.Dir() / "replays")) << "the session started";
  }
}

// Clicks at the middle of the window's answer rows, as the player would, through xdotool on
// the given display.
void Click(const std::string& display, pid_t pid, int times) {
  const std::string env = "DISPLAY=" + display;
  std::optional<std::string> window;
  for (int i = 0; i < 100 && !window; ++i) {
    window = ToolOutput({"env", env, "xdotool", "search", "--pid", std::to_string(pid)});
    if (window && window->empty()) window.reset();
    if (!window) std::this_thread::sleep_for(Ms(100));
  }
  ASSERT_TRUE(window) << "no window of the game";
  const std::string id = window->substr(0, window->find('\n'));
  for (int i = 0; i < times; ++i) {
    ASSERT_EQ(
        RunTool({"env", env, "xdotool", "mousemove", "--window", id, "100", "60", "click", "1"}),
        0);
    std::this_thread::sleep_for(Ms(600));
  }
}

TEST(NoXServer, ACloseSignalWhileTheServerIsStoppedSavesTheRunWithinItsTime) {
  PrivateXvfb x;
  ASSERT_FALSE(x.Display().empty()) << "no Xvfb";
  Started game;
  std::ofstream(game.Dir() / "dat" / "my.dat") << "4\r\n";
  game.Start({{"DISPLAY", x.Display()}});
  // To question 1 of run 5: the dividers shimmer there, so every frame waits on the server.
  Click(x.Display(), game.Pid(), 4);
  x.Stop();
  std::this_thread::sleep_for(Ms(1500));
  const auto sent = Clock::now();
  ::kill(game.Pid(), SIGTERM);
  const std::optional<int> status = game.Ended(Ms(8000), sent);
  x.Go();
  ASSERT_TRUE(status) << "still running\n" << game.Errors();
  EXPECT_TRUE(Exited(status, 0)) << *status << "\n" << game.Errors();
  EXPECT_LE(game.Took(), Ms(3000));
  EXPECT_EQ(game.Errors(), "qb: the display does not answer, so the game closes without it\n");
  EXPECT_EQ(Slurp(game.Dir() / "dat" / "my.dat"), "5\r\n");
  EXPECT_TRUE(fs::exists(game.Dir() / "きろく5.txt"));
}

TEST(NoXServer, AGameThatCannotSaveWithinTheTimeSaysTheSessionEndsUnsaved) {
  PrivateXvfb x;
  ASSERT_FALSE(x.Display().empty()) << "no Xvfb";
  Started game;
  std::ofstream(game.Dir() / "dat" / "my.dat") << "4\r\n";
  // The save at the close waits for ever on its first new file, as on a file system that has
  // stopped answering.
  game.Start({{"DISPLAY", x.Display()},
              {"LD_PRELOAD", QB_KILL_PRELOAD_FILE},
              {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"},
              {"QB_KILL_DIR", game.Dir().string()},
              {"QB_KILL_PATH", ".new"},
              {"QB_KILL_AT", "1"},
              {"QB_KILL_WHEN", "hang"}});
  Click(x.Display(), game.Pid(), 2);
  const auto sent = Clock::now();
  ::kill(game.Pid(), SIGTERM);
  const std::optional<int> status = game.Ended(Ms(8000), sent);
  ASSERT_TRUE(status) << "still running\n" << game.Errors();
  EXPECT_TRUE(Exited(status, 1)) << *status;
  EXPECT_LE(game.Took(), Ms(3000));
  EXPECT_NE(game.Errors().find("the session ends unsaved"), std::string::npos) << game.Errors();
  EXPECT_EQ(Slurp(game.Dir() / "dat" / "my.dat"), "4\r\n");
}

TEST(NoXServer, AFifoAtALibrarysInputIsNamedAndIgnored) {
  PrivateXvfb x;
  ASSERT_FALSE(x.Display().empty()) << "no Xvfb";
  struct Case {
    const char* variable;
    const char* said;
  };
  const Case cases[] = {
      {"XAUTHORITY", "qb: cannot read the X authority file: a FIFO, not a regular file: "},
      {"SDL_GAMECONTROLLERCONFIG_FILE",
       "qb: cannot read the controller mappings file: a FIFO, not a regular file: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    Started game;
    const fs::path fifo = game.Dir() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    game.Start({{"DISPLAY", x.Display()}, {c.variable, fifo.string()}});
    // Up and playing: its window is there, and a close signal saves and ends it.
    Click(x.Display(), game.Pid(), 1);
    ::kill(game.Pid(), SIGTERM);
    const std::optional<int> status = game.Ended(Ms(8000));
    ASSERT_TRUE(status) << game.Errors();
    EXPECT_TRUE(Exited(status, 0)) << *status << "\n" << game.Errors();
    EXPECT_NE(game.Errors().find(c.said + fifo.string()), std::string::npos) << game.Errors();
  }
}

}  // namespace
}  // namespace qb::e2e
