/*
 * Gives the end-to-end tests their shared tools: pictures and their comparison, recognition of the
 * answer panel and dialog boxes, child processes, the desktop, and sound and files. A test starts
 * a Game, finds its window through a Display, grabs Shots and judges them with helpers such as
 * TextMatch or ShowsBox, whose expected pictures are drawn by the game's own Bitmap, Canvas and
 * DialogBox. The waits for windows and pictures poll until a deadline. Game keeps its child in
 * pid_, reaped_ and status_, so Start has to come before Running, WaitExit and Signal.
 */
#include "e2e/Harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Cp932.h"
#include "shell/PictureSize.h"

extern char** environ;

namespace qb::e2e {

namespace {

// A variable set to "" counts as unset and gives the fallback; OnWayland relies on this for an
// empty DISPLAY.
std::string Env(const char* name, const std::string& fallback = "") {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance &&
         std::abs(a.B - b.B) <= tolerance;
}

// The pointers belong to the strings in `args`, which must outlive the result unchanged. The null
// at the end is how posix_spawn finds the end of the list.
std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> v;
  v.reserve(args.size() + 1);
  for (const std::string& a : args) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

// Waits for a child at most `limit`; kills it (or its group) when it takes longer.
std::optional<int> Reap(pid_t pid, Ms limit, bool group) {
  const auto deadline = Clock::now() + limit;
  int status = 0;
  for (;;) {
    // WNOHANG gives 0 while the child runs, its pid once it has ended and a negative value when it
    // cannot be waited for. The deadline is tested after this, so even a limit of 0 looks once.
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0) return std::nullopt;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(Ms(10));
  }
  // For a group, `pid` must be the group's leader. The blocking waitpid that follows collects the
  // killed child, so no zombie stays behind; its status is dropped, and the caller learns of the
  // kill by nullopt.
  kill(group ? -pid : pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

}  // namespace

// ---- pictures ---------------------------------------------------------------------------

Rgb RgbOf(Colour c) { return {RedOf(c), GreenOf(c), BlueOf(c)}; }

// The region may reach over the shot's edges: the result is still w x h, black where the shot has
// no pixel. Crop(-2, 0, 4, 1) gives two black pixels, then pixels 0 and 1 of the top row.
Shot Shot::Crop(int x, int y, int w, int h) const {
  Shot out;
  out.Width = w;
  out.Height = h;
  out.Pixels.assign(static_cast<std::size_t>(w) * h * 3, 0);
  for (int j = 0; j < h; ++j) {
    if (y + j < 0 || y + j >= Height) continue;
    for (int i = 0; i < w; ++i) {
      if (x + i < 0 || x + i >= Width) continue;
      std::memcpy(&out.Pixels[(static_cast<std::size_t>(j) * w + i) * 3],
                  &Pixels[(static_cast<std::size_t>(y + j) * Width + x + i) * 3], 3);
    }
  }
  return out;
}

Shot LoadPicture(const fs::path& file) {
  Bitmap b;
  b.LoadFromFile(file.string());
  Shot s;
  s.Width = b.Width();
  s.Height = b.Height();
  s.Pixels.reserve(static_cast<std::size_t>(s.Width) * s.Height * 3);
  for (int y = 0; y < s.Height; ++y) {
    for (int x = 0; x < s.Width; ++x) {
      Rgb c = RgbOf(b.Pixel(x, y));
      s.Pixels.insert(s.Pixels.end(), {c.R, c.G, c.B});
    }
  }
  return s;
}

// Repeats pixels without blending, so the result can be compared exactly: with factor 2, columns 6
// and 7 both come from column 3.
Shot Enlarged(const Shot& picture, int factor) {
  Shot s;
  s.Width = picture.Width * factor;
  s.Height = picture.Height * factor;
  s.Pixels.reserve(static_cast<std::size_t>(s.Width) * s.Height * 3);
  for (int y = 0; y < s.Height; ++y) {
    for (int x = 0; x < s.Width; ++x) {
      Rgb c = picture.At(x / factor, y / factor);
      s.Pixels.insert(s.Pixels.end(), {c.R, c.G, c.B});
    }
  }
  return s;
}

// Shots of different size give -1, not 0, so a test that expects 0 fails on a wrong size too.
long Differences(const Shot& a, const Shot& b) {
  if (a.Width != b.Width || a.Height != b.Height) return -1;
  long n = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      if (!(a.At(x, y) == b.At(x, y))) ++n;
  return n;
}

// Saves only when QB_E2E_SHOTS names a folder. A shot of no width, as left by a wait that never
// grabbed one, is skipped. The name alone makes the file name, so tests that share a folder need
// different names.
void Keep(const Shot& shot, const std::string& name) {
  const std::string dir = Env("QB_E2E_SHOTS");
  if (dir.empty() || shot.Width == 0) return;
  fs::create_directories(dir);
  Bitmap b(shot.Width, shot.Height);
  for (int y = 0; y < shot.Height; ++y)
    for (int x = 0; x < shot.Width; ++x) {
      Rgb c = shot.At(x, y);
      b.SetPixel(x, y, MakeColour(c.R, c.G, c.B));
    }
  b.SaveToFile((fs::path(dir) / (name + ".bmp")).string());
}

// Scores how well the text stands at (x, y), from 0 to 1: the share of its full-colour pixels
// found in the shot, less those of that colour where the text has none. With 100 such pixels, 95
// found and 3 stray, the score is 0.92.
double TextMatch(const Shot& shot, int x, int y, std::string_view utf8, int points, Colour colour) {
  const std::string text = Sjis(utf8);
  // The text alone, drawn the way the game draws it, on black.
  Bitmap ink(8, 8);
  Canvas& c = ink.Canvas();
  c.Font.Size = points;
  c.Font.Bold = true;
  // The size is measured on the small bitmap first; only then is `ink` resized to hold the text
  // with a few pixels to spare.
  const int w = c.TextWidth(text) + 4;
  const int h = c.TextHeight(text) + 2;
  ink.SetSize(w, h);
  c.Font.Color = colour;
  c.Brush.SetStyle(BrushStyle::Clear);
  c.TextOut(0, 0, text);

  const Rgb want = RgbOf(colour);
  long full = 0, found = 0, stray = 0;
  // The bounds start inside out, so the first pixel of full colour sets all four. If there is
  // none, `right` stays -1 and the early return keeps the score from dividing by zero.
  int left = w, right = -1, top = h, bottom = -1;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (ink.Pixel(i, j) == colour) {
        left = std::min(left, i), right = std::max(right, i);
        top = std::min(top, j), bottom = std::max(bottom, j);
      }
  if (right < 0) return 0;
  // Tells whether the pixel or one of its eight neighbours has ink of any shade. Blended edges may
  // come close to the wanted colour, so a match beside ink is not held against the score.
  auto inkNear = [&](int i, int j) {
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di) {
        int u = i + di, v = j + dj;
        if (u >= 0 && v >= 0 && u < w && v < h && ink.Pixel(u, v) != clBlack) return true;
      }
    return false;
  };
  // Only the box around the ink is searched, so what stands beside the text does not count as
  // stray. Text beyond the shot's edge still counts in `full` and lowers the score.
  for (int j = top; j <= bottom; ++j) {
    for (int i = left; i <= right; ++i) {
      const int sx = x + i, sy = y + j;
      const bool inside = sx >= 0 && sy >= 0 && sx < shot.Width && sy < shot.Height;
      // The tolerance holds for each channel: for white, 231 to 255 will do.
      const bool shown = inside && Near(shot.At(sx, sy), want, 24);
      if (ink.Pixel(i, j) == colour) {
        ++full;
        if (shown) ++found;
      } else if (shown && !inkNear(i, j)) {
        ++stray;
      }
    }
  }
  // Stray pixels can outnumber the found ones, hence the floor at 0.
  return std::max(0.0, static_cast<double>(found - stray) / static_cast<double>(full));
}

// Measures in bold, as TextMatch draws, so a caller can work out where right-aligned text starts:
// the picture's width less this one.
int TextWidth(std::string_view utf8, int points) {
  Bitmap probe(8, 8);
  Canvas& c = probe.Canvas();
  c.Font.Size = points;
  c.Font.Bold = true;
  return c.TextWidth(Sjis(utf8));
}

// ---- the answer panel ---------------------------------------------------------------------

double DividerCoverage(const Shot& p, int i) {
  // Gives the share of columns with a white pixel close to the line at y = 38 * i. The band of
  // eight rows, 34 to 41 for i = 1, allows for a line that is not straight.
  int covered = 0;
  constexpr int kColumns = 324;
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 38 * i - 4; y <= 38 * i + 3; ++y) {
      if (y >= 0 && y < p.Height && p.White(x, y)) {
        ++covered;
        // One white pixel settles the column; without this a thick line would count several times
        // and push the share above 1.
        break;
      }
    }
  }
  return static_cast<double>(covered) / kColumns;
}

// Above 0.95 means at least 308 of the 324 columns, so up to 16 may be covered or broken.
bool AnswersOnShow(const Shot& p) { return DividerCoverage(p, 1) > 0.95; }

bool RowHasText(const Shot& p, int k) {
  // Looks at the inside of the row, clear of the dividers: for k = 1, y runs from 51 to 64. It
  // tells that some text is there, not which.
  int white = 0;
  for (int y = 38 * k + 13; y <= 38 * k + 26; ++y)
    for (int x = 12; x <= 320; ++x)
      if (p.White(x, y)) ++white;
  return white >= 5;
}

bool EnemyLineShown(const Shot& p) { return TextMatch(p, 2, 17, "HP:", 11, clWhite) > 0.9; }

// One pixel decides, halfway down the row and left of where RowHasText looks for text: for k = 2
// it is (6, 95).
bool BarOnRow(const Shot& p, int k) { return p.At(6, 38 * k + 19) == Rgb{128, 128, 128}; }

// ---- the dialog boxes ---------------------------------------------------------------------

namespace {

Rgb BoxPixel(const Bitmap& b, int x, int y) { return RgbOf(b.Pixel(x, y)); }

// A box as it opens, drawn by the game's own code.
Bitmap Rendered(const DialogBox& box) {
  Bitmap pixels;
  box.Render(pixels);
  return pixels;
}

}  // namespace

// Compares the box from its frame's top down to the first button, without the close box, so the
// look of the buttons does not matter. Parts of the box beyond the picture are passed over.
bool ShowsBox(const Shot& picture, const DialogBox& box) {
  const PixelRect f = box.Frame();
  const PixelRect close = box.CloseBox();
  const int buttonsTop = box.Button(0).Y;
  const Bitmap pixels = Rendered(box);
  for (int y = f.Y; y < buttonsTop; ++y) {
    for (int x = f.X; x < f.X + f.W; ++x) {
      const bool onClose =
          x >= close.X && x < close.X + close.W && y >= close.Y && y < close.Y + close.H;
      if (onClose || x < 0 || y < 0 || x >= picture.Width || y >= picture.Height) continue;
      // Frame() is in the picture's coordinates, while the rendered box starts at its own (0, 0);
      // hence the subtraction.
      if (!(picture.At(x, y) == BoxPixel(pixels, x - f.X, y - f.Y))) return false;
    }
  }
  return true;
}

// Scans row by row for a frame pixel with a long run of caption colour to its right, and measures
// the box from there. It needs neither the box's text nor its size; with several boxes in view,
// the first hit from the top wins.
std::optional<Rect> FindBox(const Shot& picture) {
  // The colours of a caption bar and of the frame, as the game draws them.
  const DialogBox sample(BoxKind::Error, U"", kPictureWidth, kPictureHeight);
  const Bitmap pixels = Rendered(sample);
  const PixelRect c = sample.Caption();
  // Sampled two pixels into the caption, and below in column 0, the frame's left edge, at the same
  // height.
  const Rgb caption = BoxPixel(pixels, c.X - sample.Frame().X + 2, c.Y - sample.Frame().Y + 2);
  const Rgb frame = BoxPixel(pixels, 0, c.Y - sample.Frame().Y + 2);
  constexpr int kLeastCaption = 150;  // no box is narrower, nothing else this wide and even
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 1; x + kLeastCaption < picture.Width; ++x) {
      if (!(picture.At(x, y) == caption) || !(picture.At(x - 1, y) == frame)) continue;
      // A short run is some other patch of that colour, so the scan goes on.
      int run = 0;
      while (x + run < picture.Width && picture.At(x + run, y) == caption) ++run;
      if (run < kLeastCaption) continue;
      // The frame's left edge runs down from above the caption to the box's bottom.
      const int left = x - 1, top = y - 1;
      int bottom = y;
      while (bottom + 1 < picture.Height && picture.At(left, bottom + 1) == frame) ++bottom;
      // Starts just past the run and moves over whatever else the caption bar holds, up to the
      // frame's colour. Both edges belong to the box: left 100 and right 299 give a width of 200.
      int right = x + run;
      while (right + 1 < picture.Width && picture.At(right, y) != frame) ++right;
      return Rect{left, top, right - left + 1, bottom - top + 1};
    }
  }
  return std::nullopt;
}

PicturePoint ButtonMiddle(const DialogBox& box, int i) {
  const PixelRect b = box.Button(i);
  return {b.X + b.W / 2, b.Y + b.H / 2};
}

DialogBox ResetPromptBox(int step) {
  // `step` indexes this table unchecked and must be 0 to 3. Steps 0 to 2 are questions, step 3 the
  // closing message.
  static const char* const kTexts[] = {
      "おっと、初期化したい？\n今までの記録とか消えるけどいい？)", "本当に消えるけどいい？)",
      "では初期化する場合は「いいえ」を選択してね)", "初期化完了...."};
  // The text goes through Shift JIS and back, so the box gets the code points that decoding Shift
  // JIS yields.
  const std::u32string text = CodePointsFromSjis(Sjis(kTexts[step]));
  return DialogBox(step < 3 ? BoxKind::Confirm : BoxKind::Message, text, kPictureWidth,
                   kPictureHeight);
}

// ---- processes -----------------------------------------------------------------------------

int RunTool(const std::vector<std::string>& argv, Ms limit) {
  // The result -1 covers a tool that could not be started, ran past the limit or died by a signal;
  // otherwise it is the tool's exit code.
  pid_t pid = -1;
  std::vector<char*> args = Argv(argv);
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  std::optional<int> status = Reap(pid, limit, false);
  if (!status || !WIFEXITED(*status)) return -1;
  return WEXITSTATUS(*status);
}

std::optional<std::string> ToolOutput(const std::vector<std::string>& argv, Ms limit) {
  int pipeFds[2];
  // O_CLOEXEC keeps both pipe ends out of the tool. The copy that dup2 makes as descriptor 1 does
  // not carry the flag, so standard output stays open there.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, pipeFds[1], 1);
  pid_t pid = -1;
  std::vector<char*> args = Argv(argv);
  const int r = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // Has to come before the reading: while this process holds the write end, read would never
  // report the end of the output.
  close(pipeFds[1]);
  std::string out;
  if (r == 0) {
    // Read to the end first: a tool writing more than a pipe holds waits for its reader.
    char buffer[1 << 16];
    ssize_t n;
    // A read broken off by a signal is tried again; 0, the end of output, or another error ends
    // the loop.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  // Without a child there is nothing to reap, and `pid` is still -1.
  if (r != 0) return std::nullopt;
  std::optional<int> status = Reap(pid, limit, false);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
  return out;
}

Game::Game() {
  std::string pattern = (fs::temp_directory_path() / "qb-e2e-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a program folder");
  dir_ = pattern;
  const fs::path source = fs::path(QB_SOURCE_DIR) / "assets";
  // QB_BIN puts another binary under test. Its copy is named qb all the same, the name Start runs.
  const fs::path binary = Env("QB_BIN", (fs::path(QB_BINARY_DIR) / "qb").string());
  fs::copy_file(binary, dir_ / "qb");
  fs::copy(source / "cg", dir_ / "cg", fs::copy_options::recursive);
  fs::copy(source / "dat", dir_ / "dat", fs::copy_options::recursive);
  // The catalogues of the program's messages, which a copy finds beside it.
  fs::copy(fs::path(QB_BINARY_DIR) / "locale", dir_ / "locale", fs::copy_options::recursive);
}

Game::Game(SameFolderAs other) : dir_(other.First.dir_), ownsDir_(false) {
  // Shared by all Games of the test process: the first extra copy writes stdout-2.txt, the next
  // stdout-3.txt, whatever their folders.
  static int copies = 0;
  tag_ = "-" + std::to_string(++copies + 1);
}

std::vector<fs::path> Game::HarnessFiles() const {
  // The order matters: Start sends standard output to the first and standard error to the second,
  // and Errors reads the second.
  return {dir_ / ("stdout" + tag_ + ".txt"), dir_ / ("stderr" + tag_ + ".txt"), AudioFile()};
}

Game::~Game() {
  // The game must be gone before its folder is, or it could still be writing there during the
  // removal.
  if (pid_ > 0 && !reaped_) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (!ownsDir_) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Null when the Game is destroyed outside a running test; then only QB_E2E_KEEP keeps the
  // folder.
  if ((test && test->result()->Failed()) || !Env("QB_E2E_KEEP").empty()) {
    std::fprintf(stderr, "program folder kept: %s\n", dir_.c_str());
  } else {
    // With an error_code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
}

void Game::Start(const std::vector<std::string>& drop, const std::vector<std::string>& add,
                 const std::vector<std::string>& args) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    // Both are set anew below; an inherited one left in place would give the game the same name
    // twice.
    if (v.starts_with("SDL_AUDIODRIVER=") || v.starts_with("SDL_DISKAUDIOFILE=")) continue;
    bool dropped = false;
    for (const std::string& name : drop) dropped = dropped || v.starts_with(name + "=");
    for (const std::string& a : add)
      dropped = dropped || v.starts_with(a.substr(0, a.find('=') + 1));
    if (!dropped) env.emplace_back(v);
  }
  env.push_back("SDL_AUDIODRIVER=disk");
  env.push_back("SDL_DISKAUDIOFILE=" + AudioFile().string());
  env.insert(env.end(), add.begin(), add.end());
  // Before any library a test preloads itself (the sanitizers' runtime must come first).
  if (const std::string preload = Env("QB_GAME_PRELOAD"); !preload.empty()) {
    // A preload set by the test or inherited is kept behind this one: "a.so" before "b.so" gives
    // "LD_PRELOAD=a.so:b.so".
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
  // Group 0 means a new group numbered like the child's pid, which the kill of -pid_ relies on.
  posix_spawnattr_setpgroup(&attr, 0);
  std::vector<std::string> argv = {(dir_ / "qb").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  // Both arrays point into `argv` and `env`, so neither may change before the spawn.
  std::vector<char*> argp = Argv(argv), envp = Argv(env);
  int r = posix_spawn(&pid_, argp[0], &files, &attr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  // posix_spawn returns the error number itself rather than setting errno, so the clean-up calls
  // before this cannot disturb it.
  if (r != 0) throw std::runtime_error("cannot start the game: " + std::string(strerror(r)));
}

bool Game::Running() {
  if (pid_ <= 0 || reaped_) return false;
  // Asking also reaps: an ended game's status goes to status_, where WaitExit finds it without
  // waiting again.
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
  // After a kill at the limit status_ is plain SIGKILL, which reads as death by signal, so this
  // and later calls give nullopt.
  if (!WIFEXITED(status_)) return std::nullopt;
  return WEXITSTATUS(status_);
}

std::string Game::Errors() const { return ReadFile(HarnessFiles()[1]); }

void Game::Signal(int signal) {
  // After reaping, the pid may belong to another process, hence the check.
  if (pid_ > 0 && !reaped_) kill(pid_, signal);
}

// ---- the desktop ---------------------------------------------------------------------------

bool OnWayland() { return !Env("WAYLAND_DISPLAY").empty() && Env("DISPLAY").empty(); }

Desktop& TheDesktop() {
  // Made on first use and shared until the process ends. If making it throws, the static stays
  // unset and the next call tries again.
  static const std::unique_ptr<Desktop> desktop = [] {
    if (!OnWayland()) return MakeX11Desktop();
    const std::string name = Env("QB_WAYLAND_NAME");
    if (name.empty())
      throw std::runtime_error(
          "WAYLAND_DISPLAY is set but not QB_WAYLAND_NAME, the name of the "
          "tests' compositor (tests/e2e/wayland.sh)");
    return MakeWaylandDesktop(name);
  }();
  return *desktop;
}

fs::path WaylandScript() { return fs::path(QB_SOURCE_DIR) / "tests" / "e2e" / "wayland.sh"; }

std::vector<std::string> WaylandEnvironment(const std::string& name) {
  const std::optional<std::string> out = ToolOutput({WaylandScript().string(), "env", name});
  // Throws rather than returning an empty list, so a test cannot go on without the settings it
  // asked for.
  if (!out) throw std::runtime_error("wayland.sh env " + name + " failed");
  std::vector<std::string> lines;
  std::istringstream in(*out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

Window Display::WaitGameWindow(Ms limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    std::vector<Window> w = Named("Q.B.");
    if (!w.empty()) return w.front();
    std::this_thread::sleep_for(Ms(20));
  }
  return 0;
}

void Click(Window w, int x, int y) { TheDesktop().Click(w, x, y, 1); }

void Clicks(Window w, const std::vector<PicturePoint>& points) { TheDesktop().Clicks(w, points); }

void RightClick(Window w, int x, int y) { TheDesktop().Click(w, x, y, 3); }

void MoveMouse(Window w, int x, int y) { TheDesktop().MoveMouse(w, x, y); }

void Key(Window w, const std::string& keys) { TheDesktop().Key(w, keys); }

Shot NextFrame(Display& x, const Rect& r, const Shot& before, int changes, Ms limit) {
  const auto deadline = Clock::now() + limit;
  Shot last = before;
  int seen = 0;
  while (seen < changes && Clock::now() < deadline) {
    std::this_thread::sleep_for(Ms(15));
    Shot now = x.Grab(r);
    // Counts changes from one look to the next, so a picture that changes and changes back counts
    // twice.
    if (!(now == last)) ++seen;
    last = std::move(now);
  }
  return last;
}

bool WaitForPicture(Display& x, const Rect& r, const Shot& want, Ms limit, Shot* last) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    Shot now = x.Grab(r);
    const bool same = now == want;
    // Handed over on each look, so after a timeout the caller has the picture that failed to
    // match.
    if (last) *last = std::move(now);
    if (same) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Ms(20));
  }
}

// Takes a game that has already been started to its first question and returns its window, or 0
// when a step fails. `others` lists windows of copies already running, which the title alone
// cannot tell apart.
Window StartARun(Display& x, const Game& game, const std::vector<Window>& others) {
  Window w = 0;
  for (auto deadline = Clock::now() + Ms(10000); !w && Clock::now() < deadline;) {
    for (Window named : x.Named("Q.B."))
      if (std::find(others.begin(), others.end(), named) == others.end()) w = named;
    std::this_thread::sleep_for(Ms(20));
  }
  if (!w) return 0;
  const std::optional<Rect> r = x.Geometry(w);
  // The start picture has to be up before the first click. The place is read once, so the window
  // must not move during the run-up.
  if (!r || !WaitForPicture(x, *r, LoadPicture(game.Dir() / "cg" / "00.bmp"), Ms(5000))) return 0;
  // The start screen, the title, the greeting: a few clicks, each once the last has shown.
  Shot shot = x.Grab(*r);
  // Stops as soon as the answers show, since a further click could pick one. Each round waits for
  // two changes or one second, and eight clicks are the most.
  for (int click = 0; click < 8 && !AnswersOnShow(shot); ++click) {
    x.Click(w, 10, 300);
    shot = NextFrame(x, *r, shot, 2, Ms(1000));
  }
  if (!AnswersOnShow(shot)) return 0;
  return w;
}

// ---- sound ---------------------------------------------------------------------------

double Wave::LeadIn() const {
  // Counts the zeros before the first sound: 2205 of them at a rate of 22050 are 0.1 seconds. A
  // wave of zeros alone gives its full length.
  auto it = std::find_if(Samples.begin(), Samples.end(), [](std::int16_t s) { return s != 0; });
  return static_cast<double>(it - Samples.begin()) / Rate;
}

double Wave::Tail() const {
  // The same count from the back, by reverse iterators.
  auto it = std::find_if(Samples.rbegin(), Samples.rend(), [](std::int16_t s) { return s != 0; });
  return static_cast<double>(it - Samples.rbegin()) / Rate;
}

// Walks the RIFF chunks and keeps the first channel of 16-bit sound. A file that is no WAVE, or
// has another sample size, gives a Wave without samples.
Wave ReadWave(const fs::path& file) {
  const std::string b = ReadFile(file);
  auto u16 = [&](std::size_t at) {
    // RIFF numbers are little-endian. The cast to uint8_t keeps a byte above 127 from being
    // sign-extended where char is signed.
    return static_cast<unsigned>(static_cast<std::uint8_t>(b[at]) |
                                 (static_cast<std::uint8_t>(b[at + 1]) << 8));
  };
  auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
  Wave w;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
  int bits = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::size_t size = u32(at + 4);
    const std::size_t body = at + 8;
    // A chunk that claims more than the file holds ends the walk; what was read before it stays.
    if (body + size > b.size()) break;
    if (id == "fmt " && size >= 16) {
      w.Channels = static_cast<int>(u16(body + 2));
      w.Rate = static_cast<int>(u32(body + 4));
      // Stays 0 until "fmt " has been read, so a data chunk ahead of it is passed over.
      bits = static_cast<int>(u16(body + 14));
    } else if (id == "data" && bits == 16 && w.Channels > 0) {
      // In stereo a frame is 4 bytes, so the loop reads at 0, 4, 8 and so on and skips the second
      // channel.
      const std::size_t frame = 2 * static_cast<std::size_t>(w.Channels);
      for (std::size_t i = 0; i + frame <= size; i += frame)
        w.Samples.push_back(static_cast<std::int16_t>(u16(body + i)));
    }
    // Chunks are padded to even length: a body at 20 of size 5 puts the next chunk at 26.
    at = body + size + (size & 1);
  }
  return w;
}

DiskAudio DiskAudio::Read(const fs::path& file) {
  const std::string b = ReadFile(file);
  DiskAudio a;
  a.Left.reserve(b.size() / 4);
  // Each frame is two 16-bit samples, of which the first is kept. An unfinished frame at the
  // file's end is left out.
  for (std::size_t i = 0; i + 4 <= b.size(); i += 4) {
    std::int16_t s;
    std::memcpy(&s, b.data() + i, 2);
    a.Left.push_back(s);
  }
  return a;
}

long DiskAudio::FramesNow(const fs::path& file) {
  std::error_code e;
  // The size alone tells how far the sound has got, without reading it: 17640 bytes are 4410
  // frames. A file not there yet counts as 0.
  const auto size = fs::file_size(file, e);
  return e ? 0 : static_cast<long>(size / 4);
}

// `frame` must lie within Left; it is not checked here.
bool DiskAudio::Silent(long frame) const {
  // The resampler leaves a faint ripple beside a sound's edges; that is not a sound.
  return std::abs(Left[static_cast<std::size_t>(frame)]) <= 8;
}

// Finds the first sound that starts within `withinSeconds` of `from`; it may run on past that.
// Quiet stretches up to the gap belong to it. With a gap of 100 frames, sound at 1000 to 1050 and
// 1120 to 1130 is one burst, First 1000 and Last 1130.
std::optional<Burst> FindBurst(const DiskAudio& audio, long from, double withinSeconds,
                               double gapSeconds) {
  const long size = static_cast<long>(audio.Left.size());
  const long until = std::min(size, from + static_cast<long>(withinSeconds * DiskAudio::kRate));
  const long gap = static_cast<long>(gapSeconds * DiskAudio::kRate);
  Burst b;
  for (long i = std::max(from, 0L); i < until; ++i) {
    if (!audio.Silent(i)) {
      b.First = b.Last = i;
      break;
    }
  }
  // Relies on a new Burst having a First below 0, which stays so when nothing was heard.
  if (b.First < 0) return std::nullopt;
  for (long i = b.First; i < size && i - b.Last <= gap; ++i)
    if (!audio.Silent(i)) b.Last = i;
  return b;
}

// ---- files ---------------------------------------------------------------------------

std::string ReadFile(const fs::path& file) {
  // A file that cannot be opened reads as "", so Errors and SavedCount give an empty string when
  // the game wrote none.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string SavedCount(const Game& game) {
  std::string s = ReadFile(game.Dir() / "dat" / "my.dat");
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

void WriteFile(const fs::path& file, const std::string& content) {
  // The stream closes on return, so the content is handed to the system before the caller starts a
  // game that reads it.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << content;
}

}  // namespace qb::e2e
