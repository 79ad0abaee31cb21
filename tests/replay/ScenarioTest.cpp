// Recorded runs replayed through qb-replay's driver: each script with its draws must give
// exactly the dumps recorded beside it, and leave the files a player would find.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "replay/Replay.h"
#include "shell/PictureSize.h"
#include "storage/SaveFolderLock.h"
#include "support/FormFixture.h"
#include "support/PictureCompare.h"
#include "testkit/Slurp.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

const fs::path kScenarios = fs::path(QB_SOURCE_DIR) / "tests" / "replay" / "scenarios";

struct Scenario {
  const char* name;
  const char* saveFileAfter;  // every scenario starts with 5 runs saved
  const char* recordAfter;    // the play record the scenario leaves, or null
};

class Replayed : public ::testing::TestWithParam<Scenario> {};

TEST_P(Replayed, GivesTheRecordedDumpsAndFiles) {
  const Scenario& s = GetParam();
  FormFixture dir;  // only for its program directory with the game's data
  dir.WriteFile("dat/my.dat", "5\r\n");

  std::ifstream script(kScenarios / (std::string(s.name) + ".script"));
  std::ifstream draws(kScenarios / (std::string(s.name) + ".draws"));
  ASSERT_TRUE(script && draws);
  std::ostringstream out, err;
  int status = replay::Run(dir.Dir().string(), replay::ParseDraws(draws, "draws"),
                           replay::ParseScript(script), out, err);
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(out.str(), Slurp(kScenarios / (std::string(s.name) + ".expected")));
  EXPECT_EQ(dir.ReadFile("dat/my.dat"), s.saveFileAfter);
  std::size_t records = 0;
  for (const auto& e : fs::directory_iterator(dir.Dir())) records += e.is_regular_file();
  EXPECT_EQ(records, s.recordAfter ? 1u : 0u);
  if (s.recordAfter) {
    EXPECT_TRUE(fs::exists(dir.Dir() / s.recordAfter));
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Replayed,
                         ::testing::Values(Scenario{"clear", "6\r\n", "きろく6.txt"},
                                           Scenario{"game-over", "6\r\n", "きろく6.txt"},
                                           Scenario{"battle-escape", "5\r\n", nullptr},
                                           Scenario{"road-events", "5\r\n", nullptr},
                                           Scenario{"item-use", "5\r\n", nullptr},
                                           Scenario{"reset-yes-yes-no", "0\r\n", "きろく0.txt"},
                                           Scenario{"reset-yes-yes-yes", "5\r\n", nullptr}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n) c = c == '-' ? '_' : c;
                           return n;
                         });

// A recording cut short ends in part of a line: a last line without its line end that reads
// as no command is left out with a note; anywhere else a bad line is refused as ever, and a
// last line that reads as a command is one.
TEST(ReplayScript, ALastLineCutShortIsLeftOutWithANote) {
  struct Case {
    const char* script;
    std::size_t commands;  // parsed
    bool refused;
    const char* note;  // in the notes, or "" for none
  };
  const Case cases[] = {
      {"click 1 2\ncli", 1, false, "qb-replay: line 2 is cut short"},
      {"click 1 2\nframe 3\nmove 10", 2, false, "qb-replay: line 3 is cut short"},
      {"click 1 2\nanswer ye", 1, false, "qb-replay: line 2 is cut short"},
      {"click 1 2\nclose", 2, false, ""},
      {"click 1 2\nframe 1", 2, false, ""},
      {"click 1 2\ncli\n", 0, true, ""},
      {"cli\nclick 1 2\n", 0, true, ""},
      {"click 1 2\n# a comment without its line end", 1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::istringstream in(c.script);
    std::ostringstream notes;
    try {
      const replay::Script commands = replay::ParseScript(in, &notes);
      EXPECT_FALSE(c.refused);
      EXPECT_EQ(commands.size(), c.commands);
    } catch (const replay::BadInput&) {
      EXPECT_TRUE(c.refused);
    }
    if (*c.note) {
      EXPECT_TRUE(notes.str().starts_with(c.note)) << notes.str();
    } else {
      EXPECT_EQ(notes.str(), "");
    }
  }
}

// The binary itself, for what only the command line shows: its exit statuses and messages,
// and that bad input writes nothing.
struct CommandResult {
  int status;
  std::string err;
};

CommandResult RunBinary(const std::string& args, const fs::path& errFile,
                        const fs::path& binary = fs::path(QB_BINARY_DIR) / "qb-replay") {
  std::string cmd = binary.string() + " " + args + " >/dev/null 2>" + errFile.string();
  int raw = std::system(cmd.c_str());
  return {WEXITSTATUS(raw), Slurp(errFile)};
}

TEST(ReplayCommand, BadInputIsNamedAndWritesNothing) {
  // A path of the case: "@files" stands for the test's folder of inputs, "@missing" for a
  // folder that is not there.
  struct Case {
    const char* name;
    std::string script;
    std::string draws;
    bool withDir;  // else a qb-replay standing alone, with neither layout of the game beside it
    int status;
    std::string message;
    const char* drawsPath = nullptr;   // instead of the draws written
    const char* scriptPath = nullptr;  // instead of the script written
    const char* dirPath = nullptr;     // instead of the program folder
    bool gamePlaysThere = false;       // a copy of the game holds the folder's lock
  };
  const std::string longWord(100000, 'x');
  const std::string version = "# qb 1.0.0: the session of 2026-12-18 10:11:12\n";
  const std::string countLead = "# the count of runs at the start (dat/my.dat): ";
  const std::string markLead = "# the session's mark, which its draws file names too: ";
  const std::string drawsLead = "# the draws of the session ";
  const Case cases[] = {
      {"unknown line", "click 10 10\njump 3\nclose\n", "1 1", true, 2, "qb-replay: line 2: "},
      {"coordinates", "click 10 ten\n", "1", true, 2, "qb-replay: line 1: coordinates"},
      {"negative draw", "close\n", "1 -4 2", true, 2, "not a non-negative whole number: -4"},
      {"non-numeric draw", "close\n", "1 x", true, 2, "not a non-negative whole number: x"},
      {"no --dir and no game beside it", "close\n", "1", false, 2,
       "qb-replay: cannot find the game's pictures and sounds"},
      {"out of draws", "click 1 1\nclick 1 1\nclick 1 1\nclose\n", "", true, 3,
       "qb-replay: out of draws"},
      {"lines ended by CR alone", "click 10 10\rjump 3\rclose\r", "1 1", true, 2,
       "qb-replay: line 2: unknown command \"jump\""},
      {"a word of 100000 characters", "click " + longWord + " 1\n", "1", true, 2,
       "coordinates must be integers: " + longWord.substr(0, 40) + "... 1\n"},
      {"draws from a device that never ends", "close\n", "", true, 2,
       "qb-replay: cannot read the draws file: a device, not a regular file: /dev/zero",
       "/dev/zero"},
      {"a script that is a folder", "", "1", true, 2,
       "qb-replay: cannot read the script: a folder, not a regular file: " + std::string("@files"),
       nullptr, "@files"},
      {"a --dir that is not there", "close\n", "1", true, 2,
       "qb-replay: cannot play in the folder: No such file or directory: @missing", nullptr,
       nullptr, "@missing"},
      {"a --dir a game plays from", "close\n", "1", true, 2, "Q.B. is already running", nullptr,
       nullptr, nullptr, true},
      {"a shot that cannot be written", "frame\nshot @missing/s.bmp\nclick 1 1\nclose\n", "1", true,
       4, "qb-replay: line 2: cannot write the picture @missing/s.bmp: No such file"},
      {"a shot to a FIFO, refused without waiting for a reader",
       "frame\nshot @files/fifo.bmp\nclose\n", "1", true, 4,
       "qb-replay: line 2: cannot write the picture @files/fifo.bmp: a FIFO, not a regular file"},
      {"a script that is a FIFO", "", "1", true, 2,
       "qb-replay: cannot read the script: a FIFO, not a regular file: @files/fifo.bmp", nullptr,
       "@files/fifo.bmp"},
      {"a count out of range", version + countLead + "99999999999\nclose\n", "1", true, 2,
       "qb-replay: line 2: the count of runs at the start is out of range: 99999999999\n"},
      {"a count with a sign", version + countLead + "+5\nclose\n", "1", true, 2,
       "qb-replay: line 2: the count of runs at the start is not a whole number: +5\n"},
      {"a count further down the header", version + "#\n#\n#\n" + countLead + "x\nclose\n", "1",
       true, 2, "qb-replay: line 5: the count of runs at the start is not a whole number: x\n"},
      {"a recording's count past its header, without --dir",
       version + "#\n#\n#\n#\n#\n#\n#\n" + countLead + "3\nclose\n", "1", false, 2,
       "no count of runs at the start in its first 8 lines"},
      {"control bytes in a line", "click \x1b]0;owned\x07 \x1b[2J\n", "1", true, 2,
       "coordinates must be integers: \\x1b]0;owned\\x07 \\x1b[2J\n"},
      {"control bytes in a shot's path", "frame\nshot @missing/\x1b[2J\x7f.bmp\nclose\n", "1", true,
       4, "cannot write the picture @missing/\\x1b[2J\\x7f.bmp: No such file"},
      {"a control byte in a draw", "close\n", "1 2\x1b[31m", true, 2,
       "not a non-negative whole number: 2\\x1b[31m\n"},
      {"the draws of another session",
       version + markLead + "00000000000000aa\n" + countLead + "3\nclose\n",
       drawsLead + "00000000000000bb\n1\n", true, 2,
       "@files/draws: the draws of the session 00000000000000bb, and the script @files/script is "
       "of the session 00000000000000aa\n"},
      {"draws without the script's mark",
       version + markLead + "00000000000000aa\n" + countLead + "3\nclose\n", "1\n", true, 2,
       "@files/draws: no session's mark, and the script @files/script is of the session "
       "00000000000000aa: these are not its draws\n"},
      {"a script without the draws' mark", version + countLead + "3\nclose\n",
       drawsLead + "00000000000000bb\n1\n", true, 2,
       "@files/script: no session's mark, and the draws @files/draws are of the session "
       "00000000000000bb: they are not its draws\n"},
      {"frames beyond the cap in one line", "frame 2147483647\n", "1", true, 2,
       "qb-replay: line 1: the frames come to more than 10000000 in all, the most a script "
       "plays\n"},
      {"frames beyond the cap all together", "frame 6000000\nclick 1 1\nframe 6000000\n", "1", true,
       2, "qb-replay: line 3: the frames come to more than 10000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormFixture dir;
    TempDir files;
    auto place = [&](std::string text) {
      for (const auto& [token, path] :
           {std::pair<std::string, std::string>{"@files", files.Path().string()},
            {"@missing", (files.Path() / "missing").string()}}) {
        for (std::size_t at; (at = text.find(token)) != std::string::npos;)
          text.replace(at, token.size(), path);
      }
      return text;
    };
    std::ofstream(files.Path() / "script") << place(c.script);
    std::ofstream(files.Path() / "draws") << c.draws;
    ASSERT_EQ(::mkfifo((files.Path() / "fifo.bmp").c_str(), 0644), 0);
    // The lock file is the folder's, made by whoever plays there first; it is no change.
    auto listing = [&] {
      std::vector<std::string> names;
      for (const auto& e : fs::recursive_directory_iterator(dir.Dir())) {
        if (e.path().filename() == "qb.lock") continue;
        names.push_back(e.path().string() + ":" +
                        (e.is_regular_file() ? std::to_string(fs::file_size(e.path())) : ""));
      }
      std::sort(names.begin(), names.end());
      return names;
    };
    auto before = listing();
    std::optional<SaveFolderLock> game;
    if (c.gamePlaysThere) game.emplace((dir.Dir() / "dat").string());
    const std::string dirArg = c.dirPath ? place(c.dirPath) : dir.Dir().string();
    std::string args = (c.withDir ? "--dir " + dirArg + " " : std::string()) + "--draws " +
                       (c.drawsPath ? place(c.drawsPath) : (files.Path() / "draws").string()) +
                       " --script " +
                       (c.scriptPath ? place(c.scriptPath) : (files.Path() / "script").string());
    fs::path binary = fs::path(QB_BINARY_DIR) / "qb-replay";
    if (!c.withDir) {
      fs::create_directories(files.Path() / "alone" / "bin");
      fs::copy_file(binary, files.Path() / "alone" / "bin" / "qb-replay");
      binary = files.Path() / "alone" / "bin" / "qb-replay";
    }
    CommandResult r = RunBinary(args, files.Path() / "err", binary);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(place(c.message)), std::string::npos) << r.err.substr(0, 500);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 500);
    EXPECT_LT(r.err.size(), 400u) << "a refusal that echoes its input whole";
    EXPECT_EQ(listing(), before);
  }
}

// Old recordings (a version line, no mark in either file) still play, with a note; a script
// written by hand ties nothing and gets none; the same mark in both plays without a word.
TEST(ReplayCommand, DrawsAreTiedToTheirScriptByTheSessionsMark) {
  const std::string version = "# qb 1.0.0: the session of 2026-12-18 10:11:12\n";
  const std::string count = "# the count of runs at the start (dat/my.dat): 3\n";
  const std::string mark =
      "# the session's mark, which its draws file names too: 00000000000000aa\n";
  struct Case {
    std::string script;
    std::string draws;
    std::string said;  // all of standard error
  };
  const Case cases[] = {
      {version + count + "close\n", "1\n",
       "qb-replay: @files/script and @files/draws name no session (recorded by qb 1.0.0, before "
       "the marks): the draws are taken as the script's own\n"},
      {"close\n", "1\n", ""},
      {version + mark + count + "close\n", "# the draws of the session 00000000000000aa\n1\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    FormFixture dir;
    TempDir files;
    std::ofstream(files.Path() / "script") << c.script;
    std::ofstream(files.Path() / "draws") << c.draws;
    const CommandResult r =
        RunBinary("--dir " + dir.Dir().string() + " --draws " + (files.Path() / "draws").string() +
                      " --script " + (files.Path() / "script").string(),
                  files.Path() / "err");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string said = c.said;
    for (std::size_t at; (at = said.find("@files")) != std::string::npos;) {
      said.replace(at, 6, files.Path().string());
    }
    EXPECT_EQ(r.err, said);
  }
}

// A kill during a step's last save leaves the recording's line of that step with only the draws
// it made until then: draws that end in the script's last step play as a recording cut short
// there, with status 0; anywhere else they are too few.
TEST(ReplayCommand, DrawsThatEndInTheLastStepPlayAsARecordingCutShortThere) {
  struct Case {
    const char* script;
    int status;
    const char* said;  // on standard error
  };
  // The third click starts a run, which draws the question set.
  const Case cases[] = {
      {"click 1 1\nclick 1 1\nclick 1 1\n", 0,
       "qb-replay: line 3: the draws end in this step, the last of the script, as they do in a "
       "recording cut short there\nqb-replay: the script ends at line 3 without a close, so "
       "nothing is saved at its end\n"},
      {"# a comment after it\nclick 1 1\nclick 1 1\nclick 1 1\n# the end\n", 0,
       "qb-replay: line 4: the draws end in this step"},
      {"click 1 1\nclick 1 1\nclick 1 1\nframe 2\n", 3, "qb-replay: out of draws\n"},
      {"click 1 1\nclick 1 1\nclick 1 1\nclose\n", 3, "qb-replay: out of draws\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    FormFixture dir;
    TempDir files;
    std::ofstream(files.Path() / "script") << c.script;
    std::ofstream(files.Path() / "draws") << "";
    const CommandResult r =
        RunBinary("--dir " + dir.Dir().string() + " --draws " + (files.Path() / "draws").string() +
                      " --script " + (files.Path() / "script").string(),
                  files.Path() / "err");
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
}

// Without --dir, an installed qb-replay plays in a scratch copy of the installed data, from the
// count the recording names, and never writes the player's folder; the copy goes at the end,
// or, with --keep, stays and is said.
TEST(ReplayCommand, WithoutDirPlaysInAScratchCopyFromTheRecordedCount) {
  TempDir root;
  const fs::path share = root.Path() / "share" / "qb";
  fs::create_directories(root.Path() / "bin");
  fs::create_directories(share);
  fs::copy(fs::path(QB_SOURCE_DIR) / "assets" / "cg", share / "cg");
  fs::copy(fs::path(QB_SOURCE_DIR) / "assets" / "dat", share / "dat");
  fs::copy_file(fs::path(QB_BINARY_DIR) / "qb-replay", root.Path() / "bin" / "qb-replay");
  const fs::path player = root.Path() / "data" / "qb";
  fs::create_directories(player / "dat");
  std::ofstream(player / "dat" / "my.dat") << "7\r\n";
  fs::create_directories(root.Path() / "tmp");
  std::ofstream(root.Path() / "script") << "# qb 1.0.0: the session of 2026-12-18 10:11:12\n"
                                        << "# the count of runs at the start (dat/my.dat): 3\n"
                                        << "click 10 10\nclick 10 10\nclose\n";
  std::ofstream(root.Path() / "draws") << "";
  const std::string cmd = "XDG_DATA_HOME=" + (root.Path() / "data").string() +
                          " TMPDIR=" + (root.Path() / "tmp").string() + " " +
                          (root.Path() / "bin" / "qb-replay").string() + " --draws " +
                          (root.Path() / "draws").string() + " --script " +
                          (root.Path() / "script").string();
  // Removed at the end, unless it is to be kept.
  CommandResult gone = RunBinary("", root.Path() / "err", "cd / && " + cmd);
  ASSERT_EQ(gone.status, 0) << gone.err;
  EXPECT_TRUE(fs::is_empty(root.Path() / "tmp"));
  EXPECT_EQ(gone.err.find("scratch"), std::string::npos) << gone.err;
  CommandResult r = RunBinary("", root.Path() / "err", "cd / && " + cmd + " --keep");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<fs::path> copies;
  for (const auto& e : fs::directory_iterator(root.Path() / "tmp")) copies.push_back(e.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NE(r.err.find(copies[0].string()), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(copies[0] / "dat" / "my.dat"), "4\r\n");
  EXPECT_TRUE(fs::exists(copies[0] / "きろく4.txt"));
  // The player's folder is as it was.
  EXPECT_EQ(Slurp(player / "dat" / "my.dat"), "7\r\n");
  std::size_t entries = 0;
  for (const auto& e : fs::recursive_directory_iterator(player)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1u);
}

TEST(ReplayCommand, ShotWritesTheLastFrame) {
  FormFixture dir;
  TempDir files;
  std::ofstream(files.Path() / "script")
      << "frame\nshot " << (files.Path() / "s.bmp").string() << "\n";
  std::ofstream(files.Path() / "draws") << "";
  CommandResult r =
      RunBinary("--dir " + dir.Dir().string() + " --draws " + (files.Path() / "draws").string() +
                    " --script " + (files.Path() / "script").string(),
                files.Path() / "err");
  ASSERT_EQ(r.status, 0) << r.err;
  Bitmap shot, start;
  shot.LoadFromFile((files.Path() / "s.bmp").string());
  start.LoadFromFile((dir.Dir() / "cg" / "00.bmp").string());
  ASSERT_EQ(shot.Width(), kPictureWidth);
  ASSERT_EQ(shot.Height(), kPictureHeight);
  for (int y = 0; y < kPictureHeight; y += 7) {
    for (int x = 0; x < kPictureWidth; x += 7) ASSERT_EQ(shot.Pixel(x, y), start.Pixel(x, y));
  }
}

// A run of frames leaves only its last frame's picture to see; it must be the picture that
// frames drawn one by one leave, and the state must be the same too.
TEST(ReplayCommand, RunsOfFramesEndOnTheSamePicture) {
  std::ifstream draws(kScenarios / "battle-escape.draws");
  const replay::Draws numbers = replay::ParseDraws(draws, "draws");
  std::ifstream scriptFile(kScenarios / "battle-escape.script");
  std::vector<std::string> lines;
  for (std::string line; std::getline(scriptFile, line);) lines.push_back(line);
  TempDir shots;
  auto replayWith = [&](const std::string& frames, const std::string& shot) {
    std::string text;
    for (const std::string& line : lines) {
      if (line.rfind("frame", 0) == 0) {
        text += frames;
      } else {
        text += line + "\n";
      }
      if (line.rfind("move", 0) == 0) text += frames + "shot " + shot + "\n";
    }
    FormFixture dir;
    std::istringstream script(text);
    std::ostringstream out, err;
    EXPECT_EQ(replay::Run(dir.Dir().string(), numbers, replay::ParseScript(script), out, err), 0);
    return out.str();
  };
  std::string each;
  for (int i = 0; i < 7; ++i) each += "frame\n";
  std::string dumpsOneByOne = replayWith(each, (shots.Path() / "a.bmp").string());
  std::string dumpsInARun = replayWith("frame 7\n", (shots.Path() / "b.bmp").string());
  EXPECT_EQ(dumpsInARun, dumpsOneByOne);
  Bitmap a, b;
  a.LoadFromFile((shots.Path() / "a.bmp").string());
  b.LoadFromFile((shots.Path() / "b.bmp").string());
  EXPECT_EQ(FirstDifference(a, b), "");
}

// The driver leaves unseen pictures undrawn; a shot must still show exactly what it would if
// every command drew, after a click (whose report redraws the answers and the log) as after a
// frame. The whole clear is played with frames before every click; a shot after every line
// draws everything, and its pictures are the ones to match.
TEST(ReplayCommand, ShotsShowWhatEveryCommandDrawingWouldShow) {
  std::ifstream draws(kScenarios / "clear.draws");
  const replay::Draws numbers = replay::ParseDraws(draws, "draws");
  std::ifstream scriptFile(kScenarios / "clear.script");
  std::vector<std::string> lines;
  for (std::string line; std::getline(scriptFile, line);) {
    if (line.rfind("click", 0) == 0) lines.push_back("frame 2");
    lines.push_back(line);
  }
  TempDir shots;
  auto shotPath = [&](const char* prefix, std::size_t i) {
    return (shots.Path() / (prefix + std::to_string(i) + ".bmp")).string();
  };
  auto replayWith = [&](const char* prefix, std::size_t every) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      text += lines[i] + "\n";
      if (i % every == 0) text += "shot " + shotPath(prefix, i) + "\n";
    }
    FormFixture dir;
    std::istringstream script(text);
    std::ostringstream out, err;
    EXPECT_EQ(replay::Run(dir.Dir().string(), numbers, replay::ParseScript(script), out, err), 0)
        << err.str();
  };
  replayWith("all", 1);
  replayWith("some", 9);
  int clicksThatDrew = 0;
  for (std::size_t i = 0; i < lines.size(); i += 9) {
    SCOPED_TRACE("after line " + std::to_string(i) + ": " + lines[i]);
    Bitmap all, some;
    all.LoadFromFile(shotPath("all", i));
    some.LoadFromFile(shotPath("some", i));
    EXPECT_EQ(FirstDifference(all, some), "");
    if (lines[i].rfind("click", 0) == 0) {
      Bitmap before;
      before.LoadFromFile(shotPath("all", i - 1));
      clicksThatDrew += !FirstDifference(before, all).empty();
    }
  }
  EXPECT_GT(clicksThatDrew, 0) << "no shot follows a click that drew on the picture";
}

}  // namespace
}  // namespace qb::test
