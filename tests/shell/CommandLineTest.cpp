// What the command line asks for: the game takes no settings, only --help, --version,
// --no-record and --watch.
#include <gtest/gtest.h>

#include <vector>

#include "shell/CommandLine.h"

namespace qb::test {
namespace {

// Runs argument lists through ParseCommandLine and compares the action, the refused argument and
// the recording options with a table, then searches HelpText's output for the folders, keys and
// options it has to name. The parser's remaining fields are compared only where the action gives
// them a meaning, so a row may leave them at their defaults.
TEST(CommandLine, OptionsAndWhatTheyAskFor) {
  using Action = CommandLine::Action;
  struct Case {
    std::vector<const char*> args;  // after the program's name
    Action what;
    const char* unknown;
    bool record = true;
    // Null where no recording is named. "--watch --no-record" expects null too: the option after
    // --watch isn't taken for a name.
    const char* recording = nullptr;  // after --watch
  };
  // The rows fix a precedence that order doesn't change: an unknown argument beats --help, as in
  // "--help extra", and --help beats --version, --watch and --records.
  const Case cases[] = {
      {{}, Action::Play, ""},
      {{"--help"}, Action::Help, ""},
      {{"-h"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
      {{"--version", "--help"}, Action::Help, ""},
      {{"--help", "--version"}, Action::Help, ""},
      {{"--fullscreen"}, Action::Unknown, "--fullscreen"},
      {{"--help", "extra"}, Action::Unknown, "extra"},
      {{"-"}, Action::Unknown, "-"},
      {{"--no-record"}, Action::Play, "", false},
      {{"--no-record", "--help"}, Action::Help, "", false},
      {{"--version", "--no-record"}, Action::Version, "", false},
      {{"--no-recording"}, Action::Unknown, "--no-recording"},
      {{"--watch"}, Action::Watch, ""},
      {{"--watch", "2026-12-18T10-11-12"}, Action::Watch, "", true, "2026-12-18T10-11-12"},
      {{"--watch", "/tmp/a b.script", "--no-record"}, Action::Watch, "", false, "/tmp/a b.script"},
      {{"--watch", "--no-record"}, Action::Watch, "", false},
      {{"--watch", "one", "two"}, Action::Unknown, "two"},
      {{"--watch", "--help"}, Action::Help, ""},
      {{"--help", "--watch"}, Action::Help, ""},
      {{"--records"}, Action::Records, ""},
      {{"--records", "--help"}, Action::Help, ""},
      {{"--records", "extra"}, Action::Unknown, "extra"},
  };
  for (const Case& c : cases) {
    // The program's name fills argv[0], so "--watch one two" is passed with a count of 4. No null
    // pointer ends the array; the count alone bounds it.
    std::vector<const char*> argv = {"qb"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.What, c.what) << argv.size() - 1 << " arguments, first " << argv.back();
    EXPECT_EQ(line.Unknown, c.unknown);
    if (line.What != Action::Unknown) {
      EXPECT_EQ(line.Record, c.record);
    }
    if (line.What == Action::Watch) {
      // Both sides turn "no recording" into the same text, which also keeps a null pointer out of
      // the comparison.
      EXPECT_EQ(line.Recording.value_or("(none)"), c.recording ? c.recording : "(none)");
    }
  }
}

TEST(CommandLine, HelpNamesTheSaveFolderOfThisCopy) {
  const std::string help = HelpText("/home/player/.local/share/qb", "/home/player/.config/qb");
  EXPECT_NE(help.find("/home/player/.local/share/qb"), std::string::npos);
  // Matches across the line break and the indent, so rewrapping the help text fails here.
  EXPECT_NE(help.find("settings.ini) are kept in:\n  /home/player/.config/qb"), std::string::npos);
  EXPECT_NE(help.find("right click"), std::string::npos);
  EXPECT_NE(help.find("--version"), std::string::npos);
  EXPECT_NE(help.find("--no-record"), std::string::npos);
  EXPECT_NE(help.find("replays/"), std::string::npos) << "the recordings' folder";
  EXPECT_NE(help.find("--watch [RECORDING]"), std::string::npos);
  for (const char* key : {"1 to 5", "Up, Down", "Enter, Space", "  I ", "  M ", "-, + (keypad",
                          "Back and Start held together", "--records"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace qb::test
