// What the game finds wrong with a Wayland compositor before SDL tries it: a missing runtime
// folder or socket, something else at the socket's name, a compositor that never answers and
// one without a seat, against small compositors of the test's own that offer a seat or none.
#include "platform/desktop/WaylandDesktop.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace qb {
namespace {

// Sets the variables for the life of the object, and puts back what was there.
class Environment {
 public:
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A compositor of the test's own on a socket in XDG_RUNTIME_DIR, answering on a thread of
// its own; it offers a seat or not, and nothing else.
class Compositor {
 public:
  Compositor(const std::string& socket, bool withSeat) : display_(wl_display_create()) {
    EXPECT_EQ(wl_display_add_socket(display_, socket.c_str()), 0);
    if (withSeat) wl_global_create(display_, &wl_seat_interface, 1, nullptr, &Bind);
    thread_ = std::thread([this] {
      while (!stop_) {
        wl_event_loop_dispatch(wl_display_get_event_loop(display_), 20);
        wl_display_flush_clients(display_);
      }
    });
  }
  ~Compositor() {
    stop_ = true;
    thread_.join();
    wl_display_destroy(display_);
  }

 private:
  static void Bind(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
  }
  wl_display* display_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A socket that takes connections and never says a word.
class MuteSocket {
 public:
  explicit MuteSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(fd_, 4), 0);
  }
  ~MuteSocket() { close(fd_); }

 private:
  int fd_;
};

constexpr int kAnswerMs = 500;

TEST(WaylandProbe, SaysWhatIsWrongWithTheCompositorNamed) {
  test::TempDir dir;
  const std::string runtime = dir.Path().string();
  std::ofstream(dir.Path() / "plain") << "not a socket\n";
  Environment serving;  // the compositors make their sockets in XDG_RUNTIME_DIR
  serving.Set("XDG_RUNTIME_DIR", runtime);
  MuteSocket mute(runtime + "/mute-0");
  Compositor seated("seated-0", true);
  Compositor seatless("seatless-0", false);

  struct Case {
    std::string name;
    std::optional<std::string> waylandDisplay, runtimeDir;
    std::optional<std::string> why;  // none: usable
  };
  const std::optional<std::string> unset;
  const std::vector<Case> cases = {
      {"nothing set", unset, unset, "WAYLAND_DISPLAY is not set"},
      {"no runtime folder for a relative name", "seated-0", unset,
       "WAYLAND_DISPLAY=seated-0 but XDG_RUNTIME_DIR is not set"},
      {"the default name, nothing there", unset, runtime, "WAYLAND_DISPLAY is not set"},
      {"no socket of that name", "nosuch-0", runtime,
       "no Wayland compositor answers at WAYLAND_DISPLAY=nosuch-0"},
      {"a plain file at the name", "plain", runtime,
       "WAYLAND_DISPLAY names " + runtime + "/plain, which is not a socket"},
      {"a socket that never answers", "mute-0", runtime,
       "the Wayland compositor at " + runtime + "/mute-0 does not answer"},
      {"a compositor without a seat", "seatless-0", runtime,
       "the Wayland compositor at " + runtime +
           "/seatless-0 has no seat (no keyboard, no pointer)"},
      {"a compositor with a seat", "seated-0", runtime, unset},
      {"an absolute name needs no runtime folder", runtime + "/seated-0", unset, unset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment env;
    env.Set("WAYLAND_SOCKET", unset);
    env.Set("WAYLAND_DISPLAY", c.waylandDisplay);
    env.Set("XDG_RUNTIME_DIR", c.runtimeDir);
    EXPECT_EQ(WaylandUnusable(kAnswerMs), c.why);
  }
}

}  // namespace
}  // namespace qb
