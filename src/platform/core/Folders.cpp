/*
 * Decides where the game's data is read and where its save file goes, from the executable's folder
 * and the player's environment. CurrentFolderEnvironment gathers those facts, FindGameFolders
 * picks a layout from them without creating anything, and MakeSaveFolder then creates what the
 * chosen layout needs. Failures leave as exceptions: FoldersNotFound from the search, FileError
 * from the making.
 */
#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/Process.h"

namespace qb {
namespace {

// The name of the game's folder in the player's data folder and in share/.
constexpr char kGameName[] = "qb";

bool IsFolder(const std::string& path) {
  // stat follows links, so a link to a folder counts; a path that cannot be examined does not.
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HoldsGameData(const std::string& folder) {
  return IsFolder(folder + "/cg") && IsFolder(folder + "/dat");
}

// One folder up from the executable's, without resolving anything: the executable's folder
// is already free of links.
std::string Parent(const std::string& folder) {
  const std::size_t slash = folder.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return folder.substr(0, slash);
}

std::string Joined(const std::string& folder, const std::string& name) {
  // The root already ends in a slash; joining it plainly would give "//share".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// Makes one folder; an existing folder is fine, anything else standing there is not.
void MakeFolder(const std::string& path) {
  // EEXIST also covers a folder that another process made since the caller looked. A regular file
  // in the way is reported as ENOTDIR.
  if (::mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(path))) return;
  const int error = errno == EEXIST ? ENOTDIR : errno;
  throw FileError(FileProblem{FileFault::MakeSaveFolder, SystemReason(error), path});
}

}  // namespace

FolderEnvironment CurrentFolderEnvironment() {
  FolderEnvironment e;
  e.ExecutableDir = ExecutableDirectory();
  e.XdgDataHome = Env("XDG_DATA_HOME");
  e.Home = Env("HOME");
  // An empty HOME counts as unset, and the password database is asked instead.
  if (!e.Home || e.Home->empty()) {
    if (const struct passwd* account = ::getpwuid(::getuid()); account && account->pw_dir) {
      e.Home = account->pw_dir;
    }
  }
  return e;
}

// Relative paths are ignored, and an empty result means no usable home. XDG_DATA_HOME "/data"
// gives "/data/qb"; otherwise HOME "/home/a" gives "/home/a/.local/share/qb".
std::string UserDataFolder(const FolderEnvironment& environment) {
  const std::optional<std::string>& xdg = environment.XdgDataHome;
  if (xdg && !xdg->empty() && xdg->front() == '/') return Joined(*xdg, kGameName);
  const std::optional<std::string>& home = environment.Home;
  if (!home || home->empty() || home->front() != '/') return {};
  return Joined(Joined(*home, ".local/share"), kGameName);
}

GameFolders FindGameFolders(const FolderEnvironment& environment) {
  const std::string& beside = environment.ExecutableDir;
  // Data beside the executable wins, and needs no home folder. Otherwise an executable in /usr/bin
  // looks in /usr/share/qb.
  if (HoldsGameData(beside)) return {GameFolders::Layout::Portable, beside, beside};
  const std::string shared = Joined(Joined(Parent(beside), "share"), kGameName);
  if (HoldsGameData(shared)) {
    const std::string save = UserDataFolder(environment);
    if (save.empty()) {
      throw FoldersNotFound(
          Tr("no home folder to keep the save file in: set HOME or XDG_DATA_HOME"));
    }
    return {GameFolders::Layout::Installed, shared, save};
  }
  throw FoldersNotFound(Filled(
      Tr("cannot find the game's pictures and sounds: looked for cg/ and dat/ in %1 and in %2"),
      {beside, shared}));
}

void MakeSaveFolder(const GameFolders& folders) {
  // A portable layout was chosen because its dat folder exists, so nothing is left to make.
  if (folders.Kind != GameFolders::Layout::Installed) return;
  // The data folder itself may be missing too ($XDG_DATA_HOME names one of its own).
  std::string path;
  // Starting past the leading slash keeps the first path from being empty: "/a/b" yields "/a",
  // then "/a/b".
  std::size_t from = 1;
  const std::string& save = folders.Save;
  while (from <= save.size()) {
    std::size_t slash = save.find('/', from);
    if (slash == std::string::npos) slash = save.size();
    path = save.substr(0, slash);
    // Looking first matters: mkdir on an existing folder may fail with an error other than EEXIST,
    // for instance on a read-only mount.
    if (!IsFolder(path)) MakeFolder(path);
    from = slash + 1;
  }
  MakeFolder(save + "/dat");
}

}  // namespace qb
