// qb-replay [--dir DIR] --draws FILE [--script FILE]
#include <fstream>
#include <iostream>

#include "platform/Errors.h"
#include "platform/Folders.h"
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
      commands = ParseScript(script, &std::cerr);
    } else {
      commands = ParseScript(std::cin, &std::cerr);
    }
    // Without --dir the replay plays as the installed game does, in the player's own folder.
    qb::GameFolders folders = qb::PortableFolders(o.Dir);
    if (o.Dir.empty()) {
      try {
        folders = qb::FindGameFolders(qb::CurrentFolderEnvironment());
      } catch (const qb::FoldersNotFound& e) {
        throw BadInput{std::string("qb-replay: ") + e.what() + " (give --dir DIR)"};
      }
      try {
        qb::MakeSaveFolder(folders);
      } catch (const qb::FileError& e) {
        std::cerr << "qb-replay: " << e.what() << "\n";  // the saves will say so again
      }
    }
    return Run(folders, draws, commands, std::cout, std::cerr);
  } catch (const BadInput& bad) {
    std::cerr << bad.Message << "\n";
    return 2;
  }
}
