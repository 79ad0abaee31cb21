// The end of a session the player did not end at the start screen: the desktop's close during
// a run, and the desktop itself going away under the game.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>

#include "e2e/Harness.h"

namespace qb::e2e {
namespace {

// The close box on X11, the compositor's own close of the toplevel on Wayland.
class CloseDuringARun : public WindowTest {};

TEST_F(CloseDuringARun, TheDesktopsCloseSavesTheRunInProgress) {
  WriteFile(game_.Dir() / "dat" / "my.dat", "7\r\n");
  ASSERT_TRUE(Open());
  ASSERT_TRUE(window_.ToFirstQuestion());
  ASSERT_NO_FATAL_FAILURE(window_.CloseAndExpectCleanExit());
  ExpectRunSaved(game_, 8);
}

// A compositor of this test's own, started and stopped with it: the shared one must outlive
// the test.
class OwnCompositor {
 public:
  explicit OwnCompositor(std::string name) : name_(std::move(name)) {
    started_ = RunTool({WaylandScript().string(), "start", name_}, Ms(20000)) == 0;
    if (started_) desktop_ = MakeWaylandDesktop(name_);
  }
  ~OwnCompositor() { RunTool({WaylandScript().string(), "stop", name_}, Ms(20000)); }
  bool Started() const { return started_; }
  Desktop& Of() { return *desktop_; }
  // What a client needs to reach it.
  std::vector<std::string> ClientEnvironment() const {
    std::vector<std::string> env;
    for (const std::string& line : WaylandEnvironment(name_))
      for (const char* name :
           {"XDG_RUNTIME_DIR=", "WAYLAND_DISPLAY=", "XCURSOR_PATH=", "XCURSOR_THEME="})
        if (line.starts_with(name)) env.push_back(line);
    return env;
  }
  void Kill(int signal) const {
    const std::string pid = Slurp(fs::path("/tmp/qb-wayland-" + name_) / "sway.pid");
    if (std::atoi(pid.c_str()) > 0) kill(std::atoi(pid.c_str()), signal);
  }

 private:
  std::string name_;
  bool started_ = false;
  std::unique_ptr<Desktop> desktop_;
};

struct Loss {
  const char* Name;
  int Signal;  // how the compositor is ended
};

void PrintTo(const Loss& loss, std::ostream* out) { *out << loss.Name; }

class CompositorLost : public ::testing::TestWithParam<Loss> {};

// The compositor ended under a run: the game cannot show anything more nor ask anything, so it
// says why, saves the run as a close would, and ends; a close nobody could answer, whose save
// went well, ends with status 0.
TEST_P(CompositorLost, TheGameSaysSoSavesTheRunAndEnds) {
  const char* base = std::getenv("QB_WAYLAND_NAME");
  ASSERT_TRUE(base && *base) << "QB_WAYLAND_NAME names no compositor";
  OwnCompositor compositor(std::string(base) + "-lost");
  ASSERT_TRUE(compositor.Started());
  Display x(compositor.Of());

  Game game;
  WriteFile(game.Dir() / "dat" / "my.dat", "9\r\n");
  game.Start({}, compositor.ClientEnvironment());
  GameWindow window(x, game);
  ASSERT_TRUE(window.ToFirstQuestion());
  compositor.Kill(GetParam().Signal);

  const std::optional<int> code = game.WaitExit(Ms(10000));
  ASSERT_TRUE(code) << "the game did not end by itself when the compositor went\n" << game.Errors();
  EXPECT_EQ(*code, 0) << game.Errors();
  EXPECT_NE(game.Errors().find("qb: the connection to the display was lost\n"), std::string::npos)
      << game.Errors();
  ExpectRunSaved(game, 10);
}

INSTANTIATE_TEST_SUITE_P(EndedOrKilled, CompositorLost,
                         ::testing::Values(Loss{"Terminated", SIGTERM}, Loss{"Killed", SIGKILL}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace qb::e2e
