// qb-replay --dir DIR --draws FILE [--script FILE]
#include <fstream>
#include <iostream>

#include "replay/Replay.h"

int main(int argc, char** argv) {
  using namespace qb::replay;
  try {
    Options o = ParseCommandLine(argc, argv);
    std::ifstream drawsFile(o.DrawsFile);
    if (!drawsFile) throw BadInput{"qb-replay: cannot read the draws file " + o.DrawsFile};
    std::vector<std::int64_t> draws = ParseDraws(drawsFile, o.DrawsFile);
    std::vector<Command> commands;
    if (o.ScriptFile) {
      std::ifstream script(*o.ScriptFile);
      if (!script) throw BadInput{"qb-replay: cannot read the script " + *o.ScriptFile};
      commands = ParseScript(script);
    } else {
      commands = ParseScript(std::cin);
    }
    return Run(o.Dir, draws, commands, std::cout, std::cerr);
  } catch (const BadInput& bad) {
    std::cerr << bad.Message << "\n";
    return 2;
  }
}
