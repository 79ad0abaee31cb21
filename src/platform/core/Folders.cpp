#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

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

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
void MakeFolder(const std::string& path, FileFault fault) {
  if (::mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(path))) return;
  const int error = errno == EEXIST ? ENOTDIR : errno;
  throw FileError(FileProblem{fault, SystemReason(error), path});
}

bool Below(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         (folder == "/" || path[folder.size()] == '/');
}

// The player's folder for `kind` ($XDG_DATA_HOME or $XDG_CONFIG_HOME when absolute, else the
// home's `fallback`).
std::string UserFolder(const std::optional<std::string>& xdg, const FolderEnvironment& e,
                       const char* fallback) {
  if (xdg && !xdg->empty() && xdg->front() == '/') return Joined(*xdg, kGameName);
  const std::optional<std::string>& home = e.Home;
  if (!home || home->empty() || home->front() != '/') return {};
  return Joined(Joined(*home, fallback), kGameName);
}

// Makes `target` and its sub-folders, and whatever is missing between it and the folder that
// must stand already: the home when target lies in it, else the folder the player named
// ($XDG_... ), whose parent must stand.
void MakeBelowHome(const std::string& target, const std::vector<std::string>& inside,
                   const std::optional<std::string>& xdg, const FolderEnvironment& e,
                   FileFault fault) {
  std::string base;
  const std::optional<std::string>& home = e.Home;
  if (home && !home->empty() && home->front() == '/' && Below(target, *home)) {
    base = *home;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
  } else if (xdg && !xdg->empty() && xdg->front() == '/') {
    base = Parent(*xdg);
  } else {
    base = Parent(target);
  }
  if (!IsFolder(base)) {
    throw FileError(FileProblem{fault, MissingFolderReason(base, home && base == *home), target});
  }
  std::size_t from = base.size() + 1;
  while (from <= target.size()) {
    std::size_t slash = target.find('/', from);
    if (slash == std::string::npos) slash = target.size();
    const std::string path = target.substr(0, slash);
    if (!IsFolder(path)) MakeFolder(path, fault);
    from = slash + 1;
  }
  for (const std::string& sub : inside) MakeFolder(target + sub, fault);
}

}  // namespace

FolderEnvironment CurrentFolderEnvironment() {
  FolderEnvironment e;
  e.ExecutableDir = ExecutableDirectory();
  e.XdgDataHome = Env("XDG_DATA_HOME");
  e.XdgConfigHome = Env("XDG_CONFIG_HOME");
  e.Home = Env("HOME");
  if (!e.Home || e.Home->empty()) {
    if (const struct passwd* account = ::getpwuid(::getuid()); account && account->pw_dir) {
      e.Home = account->pw_dir;
    }
  }
  return e;
}

std::string UserDataFolder(const FolderEnvironment& environment) {
  return UserFolder(environment.XdgDataHome, environment, ".local/share");
}

std::string UserConfigFolder(const FolderEnvironment& environment) {
  return UserFolder(environment.XdgConfigHome, environment, ".config");
}

GameFolders FindGameFolders(const FolderEnvironment& environment) {
  const std::string& beside = environment.ExecutableDir;
  const std::string shared = Joined(Joined(Parent(beside), "share"), kGameName);
  const bool portable = HoldsGameData(beside);
  if (portable && !IsRegularFile(Joined(beside, kBuildTreeMark))) {
    return PortableFolders(beside);
  }
  if (portable || HoldsGameData(shared)) {
    const std::string save = UserDataFolder(environment);
    if (save.empty()) {
      throw FoldersNotFound(
          Tr("no home folder to keep the save file in: set HOME or XDG_DATA_HOME"));
    }
    std::string settings = UserConfigFolder(environment);
    if (settings.empty()) settings = save;  // only with XDG_DATA_HOME and no home at all
    if (portable) return {GameFolders::Layout::BuildTree, beside, save, settings};
    return {GameFolders::Layout::Installed, shared, save, settings};
  }
  throw FoldersNotFound(Filled(
      Tr("cannot find the game's pictures and sounds: looked for cg/ and dat/ in %1 and in %2"),
      {beside, shared}));
}

void MakeSaveFolder(const GameFolders& folders, const FolderEnvironment& environment) {
  if (!folders.InPlayerFolder()) return;
  // The data folder itself may be missing too ($XDG_DATA_HOME names one of its own).
  MakeBelowHome(folders.Save, {"/dat"}, environment.XdgDataHome, environment,
                FileFault::MakeSaveFolder);
}

void MakeSettingsFolder(const GameFolders& folders, const FolderEnvironment& environment) {
  if (!folders.InPlayerFolder() || folders.Settings == folders.Save) return;
  MakeBelowHome(folders.Settings, {}, environment.XdgConfigHome, environment,
                FileFault::MakeSettingsFolder);
}

}  // namespace qb
