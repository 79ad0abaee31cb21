// What the command line asks for: the game takes no settings, only --help and --version.
#include <gtest/gtest.h>

#include <vector>

#include "shell/CommandLine.h"

namespace qb::test {
namespace {

TEST(CommandLine, OptionsAndWhatTheyAskFor) {
  using Action = CommandLine::Action;
  struct Case {
    std::vector<const char*> args;  // after the program's name
    Action what;
    const char* unknown;
  };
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
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"qb"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.What, c.what) << argv.size() - 1 << " arguments, first " << argv.back();
    EXPECT_EQ(line.Unknown, c.unknown);
  }
}

TEST(CommandLine, HelpNamesTheSaveFolderOfThisCopy) {
  const std::string help = HelpText("/home/player/.local/share/qb");
  EXPECT_NE(help.find("/home/player/.local/share/qb"), std::string::npos);
  EXPECT_NE(help.find("right click"), std::string::npos);
  EXPECT_NE(help.find("--version"), std::string::npos);
}

}  // namespace
}  // namespace qb::test
