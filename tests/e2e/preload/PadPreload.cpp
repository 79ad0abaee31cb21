// Game controllers for a machine that has none (and no /dev/uinput to make one): preloaded into
// the unmodified game, this wraps SDL_Init and SDL_InitSubSystem and, once SDL's joystick layer
// is up, plugs in a virtual controller through SDL's own virtual-joystick API
// (testkit/VirtualPad.h). The test then works the pads by writing lines to the FIFO named by
// QB_PAD_FIFO:
//
//   down P B / up P B    button B of pad P (0 the first) goes down or comes up
//   tap P B              down, and up again a moment later (longer than a frame)
//   axis P A V           axis A of pad P to V (-32768 to 32767)
//   plug / unplug P      another pad plugged in (done once the game has opened it) / pad P
//                        pulled out
//
// Presses only reach a window that has the keyboard focus, as for the keys.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit/VirtualPad.h"

namespace {

// Longer than the game's frame, at which it reads a pad left alone for a while, so that the
// game sees the button down before it is up. (A real pad's driver queues both; SDL's virtual
// pad holds only the state of the moment.)
constexpr auto kTapHold = std::chrono::milliseconds(300);

std::mutex pads;
std::vector<SDL_Joystick*> plugged;  // by pad number; null once pulled out
bool started = false;

SDL_Joystick* Plug() {
  SDL_VirtualJoystickDesc desc = qb::test::VirtualPadDescription();
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    std::fprintf(stderr, "pad preload: cannot attach a pad: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  if (!pad) std::fprintf(stderr, "pad preload: cannot open pad %d: %s\n", index, SDL_GetError());
  return pad;
}

// The game opens a pad when it takes SDL's news of it. This library holds its pads open from
// the moment they are plugged in, so SDL reads a press made before the game has opened the pad
// into the pad's state with no controller to hear it, and the press is lost; a real pad is read
// only once the game opens it. So a plug ends when the game has the pad, as a player presses
// only a pad the game has taken.
constexpr auto kGameOpensPadWithin = std::chrono::seconds(5);

void WaitTillTheGameOpens(SDL_Joystick* pad) {
  if (!pad) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
  const auto deadline = std::chrono::steady_clock::now() + kGameOpensPadWithin;
  while (!SDL_GameControllerFromInstanceID(id)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      std::fprintf(stderr, "pad preload: the game did not open pad %d\n", static_cast<int>(id));
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

SDL_Joystick* Pad(std::size_t n) { return n < plugged.size() ? plugged[n] : nullptr; }

void Run(const std::string& line) {
  std::istringstream in(line);
  std::string what;
  std::size_t pad = 0;
  int a = 0, v = 0;
  in >> what;
  std::unique_lock<std::mutex> hold(pads);
  if (what == "plug") {
    plugged.push_back(Plug());
    WaitTillTheGameOpens(plugged.back());
  } else if (what == "unplug" && in >> pad && Pad(pad)) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(Pad(pad));
    SDL_JoystickClose(Pad(pad));
    plugged[pad] = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  } else if ((what == "down" || what == "up") && in >> pad >> a && Pad(pad)) {
    SDL_JoystickSetVirtualButton(Pad(pad), a, what == "down" ? SDL_PRESSED : SDL_RELEASED);
  } else if (what == "tap" && in >> pad >> a && Pad(pad)) {
    SDL_JoystickSetVirtualButton(Pad(pad), a, SDL_PRESSED);
    hold.unlock();
    std::this_thread::sleep_for(kTapHold);
    hold.lock();
    if (Pad(pad)) SDL_JoystickSetVirtualButton(Pad(pad), a, SDL_RELEASED);
  } else if (what == "axis" && in >> pad >> a >> v && Pad(pad)) {
    SDL_JoystickSetVirtualAxis(Pad(pad), a, static_cast<Sint16>(v));
  } else {
    std::fprintf(stderr, "pad preload: what is \"%s\"?\n", line.c_str());
  }
}

void ReadCommands(const std::string& fifo) {
  // Opened for writing too, so that this end never reads an end of file and never closes: a
  // FIFO's last reader closing throws away a line written in the moment before, and the test,
  // whose write went through, would wait for a press that never came.
  FILE* f = std::fopen(fifo.c_str(), "r+");
  if (!f) {
    std::perror(fifo.c_str());
    return;
  }
  char buf[256];
  while (std::fgets(buf, sizeof buf, f)) {
    std::string line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) Run(line);
  }
  std::fclose(f);
}

void StartOnce() {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  {
    std::lock_guard<std::mutex> hold(pads);
    if (started) return;
    started = true;
    plugged.push_back(Plug());
  }
  const char* fifo = std::getenv("QB_PAD_FIFO");
  if (fifo && *fifo) std::thread(ReadCommands, std::string(fifo)).detach();
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int SDL_Init(Uint32 flags) {
  static const auto real = Real<int (*)(Uint32)>("SDL_Init");
  const int r = real(flags);
  if (r == 0) StartOnce();
  return r;
}

int SDL_InitSubSystem(Uint32 flags) {
  static const auto real = Real<int (*)(Uint32)>("SDL_InitSubSystem");
  const int r = real(flags);
  if (r == 0) StartOnce();
  return r;
}

}  // extern "C"
