#pragma once
// What the end-to-end tests drive the real game with: a fresh program folder and the game's
// process, the desktop (windows, screenshots, the close box, the mouse and keys) on X11 or on
// Wayland, and readers for what the game leaves behind (pictures, wave files, the disk audio).
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Colour.h"
#include "platform/core/DialogBox.h"

namespace qb::e2e {

namespace fs = std::filesystem;
using Window = unsigned long;  // an X window id, or a sway container's id
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// ---- pictures ---------------------------------------------------------------------------

struct Rgb {
  std::uint8_t R = 0, G = 0, B = 0;
  bool operator==(const Rgb&) const = default;
};

Rgb RgbOf(Colour c);

// A screenshot (or a picture file) as R, G, B bytes, rows top to bottom.
struct Shot {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;

  Rgb At(int x, int y) const {
    const std::uint8_t* p = Pixels.data() + (static_cast<std::size_t>(y) * Width + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // Text and divider white; nothing in the game's backgrounds is this bright.
  bool White(int x, int y) const {
    Rgb c = At(x, y);
    return c.R >= 200 && c.G >= 200 && c.B >= 200;
  }
  Shot Crop(int x, int y, int w, int h) const;
  bool operator==(const Shot&) const = default;
};

// A BMP file read through the game's own bitmap loader.
Shot LoadPicture(const fs::path& file);
// A 64 x 48 background as the game shows it: every pixel an 8 x 8 block.
Shot Enlarged(const Shot& picture, int factor);
// Number of pixels that differ; -1 when the sizes differ.
long Differences(const Shot& a, const Shot& b);
// Saves a screenshot as BMP into $QB_E2E_SHOTS, when that is set, to look at by eye.
void Keep(const Shot& shot, const std::string& name);

// How well the shot shows `utf8` written at (x, y) in the game's font at `points`, bold, in
// `colour`: the share of the pixels the text fully covers that carry the colour, less the
// pixels of that colour in the text's box away from its glyphs. 1.0 for a perfect match.
double TextMatch(const Shot& shot, int x, int y, std::string_view utf8, int points, Colour colour);
// The width the game gives `utf8` in its bold font at `points`.
int TextWidth(std::string_view utf8, int points);

// ---- the answer panel as the picture shows it ---------------------------------------------

// Share of the columns 0..323 with white within a few pixels of y = 38 i: divider i (1 to 6).
double DividerCoverage(const Shot& picture, int i);
// The first divider is drawn: the answer rows are on show.
bool AnswersOnShow(const Shot& picture);
// Row k (1 to 5) has white text pixels in its text area.
bool RowHasText(const Shot& picture, int k);
// The enemy line: "HP:" in white at 11 points with its top-left corner at (2, 17).
bool EnemyLineShown(const Shot& picture);
// The grey bar under the pointer is on answer row k.
bool BarOnRow(const Shot& picture, int k);

// ---- processes -----------------------------------------------------------------------------

// Runs a program to its end, at most `limit`; killed when it takes longer. The exit status,
// or -1 when it had to be killed.
int RunTool(const std::vector<std::string>& argv, Ms limit = Ms(5000));
// The same, for what it writes to standard output; nullopt unless it ended with status 0.
std::optional<std::string> ToolOutput(const std::vector<std::string>& argv, Ms limit = Ms(5000));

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
  // `args` on its command line. The folder is removed afterwards unless the test failed or
  // $QB_E2E_KEEP is set.
  void Start(const std::vector<std::string>& drop = {}, const std::vector<std::string>& add = {},
             const std::vector<std::string>& args = {});
  bool Running();
  // The exit code once the game has ended by itself within `limit`; nullopt when it had to
  // be killed.
  std::optional<int> WaitExit(Ms limit);
  // What the game wrote to standard error, for failure messages.
  std::string Errors() const;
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

// ---- the desktop ---------------------------------------------------------------------------

struct Rect {
  int X = 0, Y = 0, W = 0, H = 0;
  bool operator==(const Rect&) const = default;
};

// What the tests need of the desktop the game's window is on: its windows, pictures of the
// screen, and a player's pointer and keys in coordinates of a window. One drives an X server
// (Xlib and xdotool), the other a compositor of tests/e2e/wayland.sh (sway's IPC, grim, and the
// virtual pointer and keyboard of the wayvnc attached to it).
class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual Rect Screen() = 0;
  // Every mapped top-level window with this title, in stacking order (bottom first).
  virtual std::vector<Window> Named(const std::string& name) = 0;
  virtual std::optional<Rect> Geometry(Window w) = 0;
  // What a desktop matches the window to its menu entry by: the class of WM_CLASS on X11, the
  // application id on Wayland.
  virtual std::string Class(Window w) = 0;
  virtual Shot Grab(const Rect& r) = 0;
  // Asks the window to close, as its close box (or the compositor's own close) does.
  virtual void Close(Window w) = 0;
  // A press and a release of `button` (1 left, 2 middle, 3 right) at (x, y).
  virtual void Click(Window w, int x, int y, int button) = 0;
  // Left clicks at each point in turn, as quickly as the desktop takes them.
  virtual void Clicks(Window w, const std::vector<PicturePoint>& points) = 0;
  virtual void MoveMouse(Window w, int x, int y) = 0;
  // Keys by xdotool's names, to the window: "F1", "y", "Return", "alt+Return"; several, one
  // after the other, separated by spaces: "plus plus KP_Add".
  virtual void Key(Window w, const std::string& keys) = 0;
  // Gives the window the keyboard's focus, and waits until it has it.
  virtual void Focus(Window w) = 0;
};

// The desktop of the environment the tests run in: the compositor of $QB_WAYLAND_NAME when
// WAYLAND_DISPLAY is set and DISPLAY is not, the X server of DISPLAY otherwise. Made on first
// use, for the whole run.
Desktop& TheDesktop();
bool OnWayland();
std::unique_ptr<Desktop> MakeX11Desktop();
// The compositor `wayland.sh start name` runs.
std::unique_ptr<Desktop> MakeWaylandDesktop(const std::string& name);
// tests/e2e/wayland.sh, and what it prints for `env name`: XDG_RUNTIME_DIR=..., one a line.
fs::path WaylandScript();
std::vector<std::string> WaylandEnvironment(const std::string& name);

class Display {  // the tests' hold on a desktop, the environment's unless told otherwise
 public:
  Display() : desktop_(TheDesktop()) {}
  explicit Display(Desktop& desktop) : desktop_(desktop) {}
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  Rect Screen() const { return desktop_.Screen(); }
  std::vector<Window> Named(const std::string& name) { return desktop_.Named(name); }
  // The game's window ("Q.B.", the first to appear); 0 when none shows within `limit`.
  Window WaitGameWindow(Ms limit);
  std::optional<Rect> Geometry(Window w) { return desktop_.Geometry(w); }
  std::string Class(Window w) { return desktop_.Class(w); }
  Shot Grab(const Rect& r) { return desktop_.Grab(r); }
  void Close(Window w) { desktop_.Close(w); }
  // The mouse and keys of this desktop (the free functions below are the environment's).
  void Click(Window w, int x, int y, int button = 1) { desktop_.Click(w, x, y, button); }
  void MoveMouse(Window w, int x, int y) { desktop_.MoveMouse(w, x, y); }
  void Key(Window w, const std::string& keys) { desktop_.Key(w, keys); }
  void Focus(Window w) { desktop_.Focus(w); }

 private:
  Desktop& desktop_;
};

// ---- the dialog boxes the game draws over its picture ---------------------------------------

// Whether the picture shows `box` as it opens: its frame, caption and text pixel for pixel. The
// close box and the buttons, which change with the pointer and the focus, are left out.
bool ShowsBox(const Shot& picture, const DialogBox& box);
// Where a box of any text stands on the picture, found by its caption bar; none when no box
// shows.
std::optional<Rect> FindBox(const Shot& picture);
// The middle of button i of `box`, in picture pixels.
PicturePoint ButtonMiddle(const DialogBox& box, int i);
// The reset prompt's boxes, in order: its three questions and its closing message.
DialogBox ResetPromptBox(int step);

// Mouse and keys on the environment's desktop, in coordinates of the window. A tool that
// fails fails the test.
void Click(Window w, int x, int y);
void Clicks(Window w, const std::vector<PicturePoint>& points);
void RightClick(Window w, int x, int y);
void MoveMouse(Window w, int x, int y);
void Key(Window w, const std::string& keys);
// xdotool itself, on X11 only: a test that runs on Wayland too says what it does through the
// functions above.
void Xdotool(std::vector<std::string> args);
// The xdotool arguments of a left click, to chain several into one run of xdotool.
std::vector<std::string> ClickAt(Window w, int x, int y);
std::string Id(Window w);

// Polls the region until `changes` new frames have been seen or `limit` has passed; returns
// the last picture seen.
Shot NextFrame(Display& x, const Rect& r, const Shot& before, int changes = 2, Ms limit = Ms(400));
// Polls until the region shows `want` exactly, at most `limit`.
bool WaitForPicture(Display& x, const Rect& r, const Shot& want, Ms limit, Shot* last = nullptr);
// Polls until the region shows a picture `pred` accepts, at most `limit`; `last` is the last
// picture seen.
template <typename Pred>
bool PollPicture(Display& x, const Rect& r, Ms limit, Shot& last, Pred pred) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    last = x.Grab(r);
    if (pred(last)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Ms(30));
  }
}

// Waits for a window of `game` not among `others`, for its start picture, and clicks on to
// the first question of a run; the window, or 0 when it did not get there.
Window StartARun(Display& x, const Game& game, const std::vector<Window>& others);

// ---- sound ---------------------------------------------------------------------------

// A 16-bit PCM wave file: its rate, its samples (channel 0), its length in seconds.
struct Wave {
  int Rate = 0;
  int Channels = 0;
  std::vector<std::int16_t> Samples;  // first channel only
  double Seconds() const { return Rate ? static_cast<double>(Samples.size()) / Rate : 0; }
  // Seconds from the start to the first sample that is not silence, and from the last one
  // to the end.
  double LeadIn() const;
  double Tail() const;
};
Wave ReadWave(const fs::path& file);

// The disk audio driver's output: what the game's mixer asked the device for, 16-bit
// stereo at 44100 frames a second, written in real time from the moment the device opened.
struct DiskAudio {
  static constexpr int kRate = 44100;
  std::vector<std::int16_t> Left;  // one sample per frame; the mixer writes both sides alike
  static DiskAudio Read(const fs::path& file);
  // Frames written so far, from the file's size.
  static long FramesNow(const fs::path& file);
  bool Silent(long frame) const;
};

// One run of sound: from its first non-silent frame on, until silence lasts `gapSeconds`.
struct Burst {
  long First = -1;
  long Last = -1;  // the last non-silent frame
  double Seconds() const { return static_cast<double>(Last - First + 1) / DiskAudio::kRate; }
};
// The first burst that begins at or after `from`, within `withinSeconds`.
std::optional<Burst> FindBurst(const DiskAudio& audio, long from, double withinSeconds,
                               double gapSeconds);

// ---- files ---------------------------------------------------------------------------

std::string ReadFile(const fs::path& file);
// The count of runs in the game's save file, without its line end.
std::string SavedCount(const Game& game);
void WriteFile(const fs::path& file, const std::string& content);

}  // namespace qb::e2e
