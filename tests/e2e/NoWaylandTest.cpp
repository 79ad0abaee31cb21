// The game pointed at a Wayland compositor it cannot use, with no X display to fall back on:
// one line that names the reason, status 1, at once; nothing of libwayland's own on its own
// and no wait for a compositor that never answers.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/Harness.h"

namespace qb::e2e {
namespace {

// Sets or unsets variables of this process, which the game inherits, until it goes.
class Variables {
 public:
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    Put(name, value);
  }
  ~Variables() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Put(it->first, it->second);
  }

 private:
  static void Put(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(NoWayland, EachBadCompositorIsNamedInOneLineAndTheGameEnds) {
  const fs::path runtime =
      fs::temp_directory_path() / ("qb-no-wayland-" + std::to_string(getpid()));
  fs::create_directories(runtime);
  std::ofstream(runtime / "plain") << "not a socket\n";
  // A socket that takes the connection and never answers.
  const int mute = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  (runtime / "mute-0").string().copy(addr.sun_path, sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(mute, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(mute, 4), 0);

  const std::optional<std::string> unset;
  const std::string r = runtime.string();
  struct Case {
    std::string name;
    std::optional<std::string> waylandDisplay, runtimeDir, videoDriver;
    std::string said;  // after "qb: cannot open the window: "
  };
  const std::vector<Case> cases = {
      {"WAYLAND_DISPLAY names no socket", "nosuch-0", r, unset,
       "no X11 or Wayland display (DISPLAY is not set; no Wayland compositor answers at "
       "WAYLAND_DISPLAY=nosuch-0)"},
      {"XDG_RUNTIME_DIR not set", "wayland-0", unset, unset,
       "no X11 or Wayland display (DISPLAY is not set; WAYLAND_DISPLAY=wayland-0 but "
       "XDG_RUNTIME_DIR is not set)"},
      {"a plain file at the socket's name", "plain", r, unset,
       "no X11 or Wayland display (DISPLAY is not set; WAYLAND_DISPLAY names " + r +
           "/plain, which is not a socket)"},
      {"SDL_VIDEODRIVER=wayland with no compositor", unset, r, "wayland",
       "SDL_VIDEODRIVER=wayland, but WAYLAND_DISPLAY is not set"},
      {"SDL_VIDEODRIVER=wayland and nothing set", unset, unset, "wayland",
       "SDL_VIDEODRIVER=wayland, but WAYLAND_DISPLAY is not set"},
      {"a compositor that never answers", "mute-0", r, "wayland",
       "SDL_VIDEODRIVER=wayland, but the Wayland compositor at " + r + "/mute-0 does not answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Variables vars;
    vars.Set("WAYLAND_DISPLAY", c.waylandDisplay);
    vars.Set("XDG_RUNTIME_DIR", c.runtimeDir);
    vars.Set("SDL_VIDEODRIVER", c.videoDriver);
    Game game;
    game.Start({"DISPLAY", "WAYLAND_SOCKET"});
    // The compositor that never answers is given three seconds.
    const std::optional<int> code = game.WaitExit(Ms(8000));
    ASSERT_TRUE(code) << "the game was still running after 8 s\n" << game.Errors();
    EXPECT_EQ(*code, 1);
    const std::string line = "qb: cannot open the window: " + c.said + "\n";
    EXPECT_EQ(game.Errors().substr(0, line.size()), line);
    EXPECT_EQ(game.Errors().find("XDG_RUNTIME_DIR is invalid"), std::string::npos) << game.Errors();
  }
  close(mute);
  fs::remove_all(runtime);
}

}  // namespace
}  // namespace qb::e2e
