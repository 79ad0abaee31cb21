#include "replay/Shots.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/Errors.h"
#include "storage/SaveFiles.h"

namespace qb::replay {
namespace {

// The folders of a program folder that hold the game's own files.
constexpr const char* kGameFolders[] = {"/dat", "/cg", kReplaysFolder};

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw PictureError(FileProblem{FileFault::WritePicture, why, path});
}

// The name the system knows `path` by, links and "..", followed; none when it is not there.
std::optional<std::string> Real(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

bool IsWithin(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() && path.starts_with(folder) &&
                            (folder == "/" || path[folder.size()] == '/'));
}

}  // namespace

ShotPlaces::ShotPlaces(const std::vector<std::string>& programFolders) {
  for (const std::string& folder : programFolders) {
    const std::optional<std::string> real = Real(folder);
    if (!real) continue;
    for (const char* sub : kGameFolders) {
      // A folder not there yet (replays/ before the first session) is guarded by its name.
      guarded_.push_back(Real(*real + sub).value_or(*real + sub));
    }
  }
}

void ShotPlaces::Write(const Bitmap& picture, const std::string& path) {
  struct stat st;
  const bool replacing = ::lstat(path.c_str(), &st) == 0;
  if (replacing) {
    if (!S_ISREG(st.st_mode)) Refuse(path, NotRegularReason(st.st_mode));
    if (!written_.contains({st.st_dev, st.st_ino})) Refuse(path, ShotWouldReplaceReason());
  }
  // Where the picture would go, its folder's links followed.
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string parent = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  errno = 0;
  const std::optional<std::string> folder = Real(parent);
  if (!folder) Refuse(path, SystemReason(errno != 0 ? errno : ENOENT));
  if (name.empty() || name == "." || name == "..") Refuse(path, NotRegularReason(S_IFDIR));
  const std::string target = (*folder == "/" ? "" : *folder) + "/" + name;
  for (const std::string& guarded : guarded_) {
    if (IsWithin(target, guarded)) Refuse(path, ShotInGameFolderReason(guarded));
  }
  if (IsRecordName(name)) Refuse(path, ShotAtRecordNameReason());

  // A new picture never replaces what took the name meanwhile.
  picture.SaveToFile(path, /*onlyNew=*/!replacing);
  if (::lstat(path.c_str(), &st) == 0) written_.insert({st.st_dev, st.st_ino});
}

}  // namespace qb::replay
