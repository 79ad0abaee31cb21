#pragma once
#include <optional>
#include <stdexcept>
#include <string>

namespace qb {

// Where the game's files are, decided once at start-up from what stands beside the executable
// and handed to the form; nothing else looks for them.
//
// A portable copy has cg/ and dat/ beside the executable and reads and writes everything
// there, as the game always did. An installed copy (bin/qb or games/qb with share/qb/ one step
// up) reads its pictures, sounds and names from share/qb/ and keeps each player's save file
// and play records in the player's own data folder, where the player may write.
struct GameFolders {
  enum class Layout { Portable, Installed };
  Layout Kind = Layout::Portable;
  std::string Data;  // holds cg/ and dat/ with the pictures, sounds and names
  std::string Save;  // holds dat/my.dat and the play records
};

// A portable copy in dir, as the replay driver and the tests run the game.
inline GameFolders PortableFolders(const std::string& dir) {
  return {GameFolders::Layout::Portable, dir, dir};
}

// What the choice of folders reads of the process's surroundings, so that tests can give
// their own.
struct FolderEnvironment {
  std::string ExecutableDir;               // without a trailing separator
  std::optional<std::string> XdgDataHome;  // $XDG_DATA_HOME as set, or none
  std::optional<std::string> Home;         // $HOME, or the account's home folder
};
FolderEnvironment CurrentFolderEnvironment();

// Neither layout stands beside the executable; the message names the folders looked in.
class FoldersNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws FoldersNotFound.
GameFolders FindGameFolders(const FolderEnvironment& environment);

// The player's data folder for the game: $XDG_DATA_HOME/qb when that is an absolute path (an
// empty or relative value is ignored, as the desktop's rules say), else ~/.local/share/qb.
// Empty when there is no home folder to put it in.
std::string UserDataFolder(const FolderEnvironment& environment);

// Makes the save folder and its dat/ on a first start. Throws FileError naming the folder
// when it cannot be made or something that is not a folder stands in its place.
void MakeSaveFolder(const GameFolders& folders);

}  // namespace qb
