// qb-replay [--dir DIR] --draws FILE [--script FILE] | --help
#include <fstream>
#include <iostream>
#include <optional>

#include "platform/Errors.h"
#include "platform/Folders.h"
#include "replay/Replay.h"
#include "storage/SaveFiles.h"
#include "storage/SaveFolderLock.h"

int main(int argc, char** argv) {
  using namespace qb::replay;
  try {
    Options o = ParseCommandLine(argc, argv);
    if (o.Help) {
      std::cout << HelpText();
      return 0;
    }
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
    // Without --dir the replay plays as the installed game does, in the player's own folder,
    // and like the game it keeps out of a folder a copy of the game is playing from.
    qb::GameFolders folders = qb::PortableFolders(o.Dir);
    std::optional<qb::SaveFolderLock> lock;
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
      lock.emplace(folders.Save + qb::kSaveFolder);
      if (lock->HeldElsewhere()) {
        throw BadInput{"qb-replay: " + lock->Refusal() +
                       " (replay elsewhere with --dir DIR or XDG_DATA_HOME)"};
      }
    }
    return Run(folders, draws, commands, std::cout, std::cerr);
  } catch (const BadInput& bad) {
    std::cerr << bad.Message << "\n";
    return 2;
  }
}
