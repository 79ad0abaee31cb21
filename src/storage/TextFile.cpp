#include "storage/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Errors.h"
#include "platform/OutputFile.h"
#include "platform/ReadOnlyFile.h"

namespace qb {
namespace {

// A file the game makes for the first time: readable by all, as text files are.
constexpr unsigned kNewFileMode = 0644;

// As many links in a row as the kernel itself follows before it gives up.
constexpr int kMaxLinks = 40;

[[noreturn]] void Fail(FileFault fault, const std::string& path, const std::string& reason) {
  throw FileError(FileProblem{fault, reason, path});
}

// The name a save of path finally goes to: the symbolic links at path followed, one after
// the other, to the name that is not a link (which need not exist yet). Only the last part
// of the name is followed: links among the folders lead to the same folder either way.
std::string SaveTarget(const std::string& path, FileFault fault) {
  std::string name = path;
  std::vector<char> buffer(PATH_MAX);
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
    ssize_t n = ::readlink(name.c_str(), buffer.data(), buffer.size());
    if (n < 0) Fail(fault, path, SystemReason(errno));
    if (static_cast<std::size_t>(n) == buffer.size()) Fail(fault, path, SystemReason(ENAMETOOLONG));
    std::string to(buffer.data(), static_cast<std::size_t>(n));
    std::size_t slash = name.rfind('/');
    name = (!to.empty() && to.front() == '/') || slash == std::string::npos
               ? to
               : name.substr(0, slash + 1) + to;
  }
  Fail(fault, path, SystemReason(ELOOP));
}

// A new file's name beside `name`: `name` + ".new", optionally followed by "." and a number
// of 2 up to the most CreateBeside tries.
bool IsNewFileOf(std::string_view file, std::string_view& name) {
  const std::string_view suffix = kNewFileSuffix;
  std::size_t at = file.rfind(suffix);
  if (at == std::string_view::npos || at == 0) return false;
  std::string_view number = file.substr(at + suffix.size());
  if (!number.empty()) {
    if (number.size() < 2 || number[0] != '.' || number[1] == '0') return false;
    int n = 0;
    for (char c : number.substr(1)) {
      if (c < '0' || c > '9' || n > kMostNewFileNames) return false;
      n = n * 10 + (c - '0');
    }
    if (n < 2 || n > kMostNewFileNames) return false;
  }
  name = file.substr(0, at);
  return true;
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

std::string ReplacementTarget(const std::string& path, FileFault fault) {
  return SaveTarget(path, fault);
}

Replacement::Replacement(const std::string& path, std::string_view content, FileFault fault)
    : target_(SaveTarget(path, fault)),
      named_(target_ == path ? path : path + " (" + target_ + ")"),
      fault_(fault) {
  struct stat st;
  const bool replacing = ::lstat(target_.c_str(), &st) == 0;
  if (replacing) {
    // A save replaces a save file and nothing else: not a FIFO, a folder, or a device that a
    // link points at.
    if (!S_ISREG(st.st_mode)) Fail(fault, named_, NotRegularReason(st.st_mode));
    // The rename needs only the folder's permission, so a file the user has protected from
    // writing would be replaced all the same: its own permission is asked first.
    if (::access(target_.c_str(), W_OK) != 0) Fail(fault, named_, SystemReason(errno));
  } else if (errno != ENOENT) {
    Fail(fault, named_, SystemReason(errno));
  }
  // The file replaced keeps its permissions; a new one gets the usual, through the umask.
  const int error = WriteBeside(target_, content, replacing ? (st.st_mode & 0777) : kNewFileMode,
                                replacing, written_);
  if (error == ENOENT) {
    // The file was never there to be missed: its folder is (a save folder that could not be
    // made), and that is what the player can act on.
    const std::string folder = target_.substr(0, target_.find_last_of('/'));
    struct stat folderStat;
    if (!folder.empty() && ::stat(folder.c_str(), &folderStat) != 0) {
      Fail(fault, named_, MissingFolderReason(folder));
    }
  }
  if (error != 0) Fail(fault, named_, SystemReason(error));
}

Replacement::Replacement(Replacement&& other) noexcept
    : target_(std::move(other.target_)),
      named_(std::move(other.named_)),
      written_(std::exchange(other.written_, std::string())),
      fault_(other.fault_) {}

Replacement::~Replacement() {
  if (!written_.empty()) ::unlink(written_.c_str());
}

void Replacement::Commit() {
  const std::string written = std::exchange(written_, std::string());
  if (const int error = RenameOver(written, target_)) Fail(fault_, named_, SystemReason(error));
}

void ReplaceFile(const std::string& path, const std::string& content, FileFault fault) {
  Replacement(path, content, fault).Commit();
}

std::vector<std::string> UnfinishedReplacementsOf(const std::string& target) {
  std::vector<std::pair<std::int64_t, std::string>> found;
  auto changedAt = [](const struct stat& st) {
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  };
  // The folder read once rather than every name the new files can have looked up (99 at each
  // start); a folder that can be searched but not read is looked through name by name.
  const std::size_t slash = target.rfind('/');
  const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string_view file = std::string_view(target).substr(prefix.size());
  const int dirFd =
      ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::unique_ptr<DIR, DirCloser> dir(dirFd < 0 ? nullptr : ::fdopendir(dirFd));
  if (dirFd >= 0 && !dir) ::close(dirFd);
  if (dir) {
    while (const dirent* entry = ::readdir(dir.get())) {
      std::string_view name;
      if (!IsNewFileOf(entry->d_name, name) || name != file) continue;
      struct stat st;
      if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
        continue;
      }
      found.emplace_back(changedAt(st), prefix + entry->d_name);
    }
  } else {
    for (int n = 1; n <= kMostNewFileNames; ++n) {
      std::string name = target + kNewFileSuffix;
      if (n > 1) name += "." + std::to_string(n);
      struct stat st;
      if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      found.emplace_back(changedAt(st), name);
    }
  }
  std::sort(found.begin(), found.end(), std::greater<>());
  std::vector<std::string> names;
  names.reserve(found.size());
  for (auto& [changed, name] : found) names.push_back(std::move(name));
  return names;
}

void RemoveUnfinishedReplacements(const std::string& folder, bool (*isGameName)(std::string_view)) {
  // Every name is looked at and removed in the folder opened once, never through a path that
  // could lead elsewhere.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(dirFd));
  if (!dir) {
    ::close(dirFd);
    return;
  }
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view name;
    if (!IsNewFileOf(entry->d_name, name) || !isGameName(name)) continue;
    struct stat st;
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      leftovers.emplace_back(entry->d_name);
    }
  }
  for (const std::string& name : leftovers) ::unlinkat(dirFd, name.c_str(), 0);
}

bool IsMissing(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

std::string ReadWholeFile(const std::string& path, FileFault fault, std::int64_t limit) {
  ReadOnlyFile in(path);
  if (!in.IsOpen()) Fail(fault, path, in.Why());
  // Cut at the limit, the file would read as something it does not hold.
  if (in.Size() > limit) Fail(fault, path, TooLargeReason(std::to_string(in.Size()), limit));
  std::optional<std::string> content = in.ReadAll(limit);
  if (!content) Fail(fault, path, in.Why());
  if (static_cast<std::int64_t>(content->size()) > limit) {
    Fail(fault, path, TooLargeReason("over " + std::to_string(limit), limit));
  }
  return *content;
}

}  // namespace qb
