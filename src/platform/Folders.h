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
// and play records in the player's own data folder, where the player may write. A build tree
// (cg/ and dat/ beside the executable, and the build's mark, kBuildTreeMark) reads its data
// beside the executable as a portable copy does, but keeps the player's files where the
// installed game does: a clean, a rebuild or a fresh clone never costs a save.
struct GameFolders {
  enum class Layout { Portable, Installed, BuildTree };
  Layout Kind = Layout::Portable;
  std::string Data;      // holds cg/ and dat/ with the pictures, sounds and names
  std::string Save;      // holds dat/my.dat and the play records
  std::string Settings;  // holds settings.ini: beside the saves in a portable copy

  // The player's files live in the player's own folder, made on a first start, where a
  // missing save file is a first start and not an error.
  bool InPlayerFolder() const { return Kind != Layout::Portable; }
};

// A portable copy in dir, as the replay driver and the tests run the game.
inline GameFolders PortableFolders(const std::string& dir) {
  return {GameFolders::Layout::Portable, dir, dir, dir};
}

// The file the build writes beside the programs it makes, which marks its tree as one.
inline constexpr char kBuildTreeMark[] = "qb-build-tree.txt";

// What the choice of folders reads of the process's surroundings, so that tests can give
// their own.
struct FolderEnvironment {
  std::string ExecutableDir;                 // without a trailing separator
  std::optional<std::string> XdgDataHome;    // $XDG_DATA_HOME as set, or none
  std::optional<std::string> Home;           // $HOME, or the account's home folder
  std::optional<std::string> XdgConfigHome;  // $XDG_CONFIG_HOME as set, or none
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
// The same for the player's settings: $XDG_CONFIG_HOME/qb, else ~/.config/qb.
std::string UserConfigFolder(const FolderEnvironment& environment);

// Makes the save folder and its dat/ on a first start. Only folders below one that stands
// already are made, and never the home folder itself or one above it: a home that is not
// there (HOME naming a folder that does not exist) is a reason to save nothing, not a tree to
// make. Throws FileError naming the folder when it cannot be made, with the cause that comes
// first: the missing home, the folder that refused, or what stands in its place.
void MakeSaveFolder(const GameFolders& folders, const FolderEnvironment& environment);
// The same for the folder of the settings file.
void MakeSettingsFolder(const GameFolders& folders, const FolderEnvironment& environment);

}  // namespace qb
