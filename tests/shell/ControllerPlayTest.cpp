// The game played from a game controller in one process: the real window on SDL's offscreen
// video driver, a virtual controller attached through SDL's virtual-joystick API, the form and
// its recorder wired as the program entry wires them. From the start screen to a first answer;
// then the session's recording replayed to the same files.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/Random.h"
#include "platform/desktop/SdlPads.h"
#include "platform/desktop/SdlWindow.h"
#include "replay/Recorder.h"
#include "replay/Replay.h"
#include "shell/InputRouter.h"
#include "shell/PictureSize.h"
#include "shell/Session.h"
#include "support/FormFixture.h"
#include "testkit/AnswerRows.h"
#include "testkit/Slurp.h"
#include "testkit/VirtualPad.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> SavedFiles(const fs::path& dir) {
  std::map<std::string, std::string> files{{"dat/my.dat", Slurp(dir / "dat" / "my.dat")}};
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().filename().string()] = Slurp(e.path());
  return files;
}

int Count(const std::string& text, const std::string& line) {
  int n = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

// SDL with a window no one sees and its controller layer as the game starts it. The offscreen
// driver gives no window the keyboard focus, so pads are heard without it here.
struct OffscreenSdl {
  OffscreenSdl() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Up = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO) == 0 && SdlPads::Start();
    if (!Up) Why = SDL_GetError();
  }
  ~OffscreenSdl() {
    SDL_Quit();
    SDL_ResetHints();
  }
  bool Up = false;
  std::string Why;
};

// The tests' virtual controller, attached for the test and pulled out after it.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc = VirtualPadDescription();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) pad_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() {
    if (pad_) SDL_JoystickClose(pad_);
  }
  bool Attached() const { return pad_ != nullptr; }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(pad_, b, down ? SDL_PRESSED : SDL_RELEASED);
  }
  void StickY(int value) {
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(value));
  }

 private:
  SDL_Joystick* pad_ = nullptr;
};

std::tm SessionStart() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 19;
  return t;
}

class ControllerPlay : public ::testing::Test {
 protected:
  ControllerPlay()
      : session({mixer, shown, clock, source, PortableFolders(dir.Dir().string())},
                RecordingPlace{(dir.Dir() / "replays").string(), SessionStart()}),
        recorder(*session.Recording()),
        form(session.Form()),
        router(session.Router()) {
    dir.WriteFile("dat/my.dat", "4\r\n");
  }

  void SetUp() override {
    ASSERT_TRUE(sdl.Up) << sdl.Why;
    window.emplace("Q.B.", kPictureWidth, kPictureHeight);
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    session.Start();
    Play(100);  // the window hears of the pad and opens it
  }

  // The program entry's loop for `ms` of real time: the window's events to the form, and a
  // frame each timer interval (the form's own clock stands still, as in a replay).
  void Play(int ms) {
    const std::uint64_t end = MonotonicMilliseconds() + static_cast<std::uint64_t>(ms);
    std::uint64_t due = MonotonicMilliseconds() + static_cast<std::uint64_t>(form.Timer1.Interval);
    for (std::uint64_t now; (now = MonotonicMilliseconds()) < end;) {
      InputEvent e;
      const std::uint64_t next = std::min(due, end);
      if (window->WaitEvent(e, next > now ? static_cast<int>(next - now) : 0)) {
        router.Deliver(e);
        continue;
      }
      if (MonotonicMilliseconds() >= due) {
        router.TimerEvent();
        window->Present(form.cg);
        due = MonotonicMilliseconds() + static_cast<std::uint64_t>(form.Timer1.Interval);
      }
    }
  }
  // Pressed for `heldMs`, longer than a frame (when the window reads a pad left alone for a
  // while), and let go.
  void Press(SDL_GameControllerButton b, int heldMs = 250) {
    pad.Button(b, true);
    Play(heldMs);
    pad.Button(b, false);
    Play(100);
  }
  int BarRow() const { return RowOf(form.MouseY); }

  OffscreenSdl sdl;
  std::optional<SdlWindow> window;
  VirtualPad pad;
  FormFixture dir;
  ClockSeededRandom source{25};
  FixedClock clock{45000.0};
  SilentWaveMixer mixer;
  ScriptedDialogs shown;
  Session session;
  replay::Recorder& recorder;
  TForm1& form;
  InputRouter& router;
};

TEST_F(ControllerPlay, FromTheStartScreenToAFirstAnswerAndTheRecordingReplaysToTheSameFiles) {
  ASSERT_EQ(form.Scene, scene::StartScreen);
  // South held for a second clicks once: the title, and no further.
  Press(SDL_CONTROLLER_BUTTON_A, 1000);
  int souths = 1;
  EXPECT_EQ(form.Scene, scene::Title);
  for (; souths < 12 && form.AnswerMode != 1; ++souths) Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(form.AnswerMode, 1) << "no question came; scene " << form.Scene;
  const int question = form.Scene;

  // The D-pad brings the bar onto the rows; the stick held down, then up, walks it by its
  // repeats to the last row and back to the first.
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_GE(BarRow(), 1);
  EXPECT_LE(BarRow(), kRowCount);
  pad.StickY(32767);
  Play(1500);
  pad.StickY(0);
  Play(100);
  const int lowest = BarRow();
  EXPECT_GE(lowest, 3) << "the stick held down did not repeat";
  pad.StickY(-32768);
  Play(1500);
  pad.StickY(0);
  Play(100);
  EXPECT_EQ(BarRow(), 1);

  // South answers row 1.
  Press(SDL_CONTROLLER_BUTTON_A);
  ++souths;
  EXPECT_EQ(form.AnswerMode, 0);
  EXPECT_EQ(form.AnswerIndex, 1);
  EXPECT_EQ(form.Scene, question + 1);
  Play(300);
  router.Close();

  // Each press of south is one click of the recording, the held one too; the pads leave
  // nothing else of their own in it.
  const std::string script = Slurp(recorder.ScriptPath());
  EXPECT_EQ(Count(script, "\nclick "), souths) << script;
  EXPECT_EQ(Count(script, "\nclick 165 57\n"), 1) << script;

  FormFixture fresh;
  fresh.WriteFile("dat/my.dat", "4\r\n");
  std::istringstream scriptIn(script), drawsIn(Slurp(recorder.DrawsPath()));
  std::ostringstream out, err;
  const replay::Script commands = replay::ParseScript(scriptIn, &err);
  EXPECT_EQ(
      replay::Run(fresh.Dir().string(), replay::ParseDraws(drawsIn, "draws"), commands, out, err),
      0)
      << err.str();
  EXPECT_EQ(SavedFiles(fresh.Dir()), SavedFiles(dir.Dir()));
}

}  // namespace
}  // namespace qb::test
