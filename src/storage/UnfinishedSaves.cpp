// What saves cut short leave behind, cleared away at start-up, and the names of the records.
#include <dirent.h>

#include <memory>
#include <string>
#include <string_view>

#include "shell/TForm1.h"
#include "storage/SaveFiles.h"
#include "storage/TextFile.h"

namespace qb {
namespace {

bool IsSaveFileName(std::string_view name) {
  return name == std::string_view(kSaveFile).substr(std::string_view(kSaveFolder).size() + 1);
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

bool IsRecordName(std::string_view name) {
  std::string_view prefix = std::string_view(kRecordPrefix).substr(1);  // without the '/'
  if (!name.starts_with(prefix) || !name.ends_with(kRecordSuffix)) return false;
  name.remove_prefix(prefix.size());
  name.remove_suffix(std::string_view(kRecordSuffix).size());
  if (name.starts_with('-')) name.remove_prefix(1);
  if (name.empty()) return false;
  for (char c : name)
    if (c < '0' || c > '9') return false;
  return true;
}

std::vector<std::string> RecordNames(const std::string& folder) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get()))
    if (IsRecordName(entry->d_name)) names.emplace_back(entry->d_name);
  return names;
}

void TForm1::RemoveUnfinishedSaves() {
  // Only the game's own new files, in the save folder itself: a save through a link makes
  // its new file beside the file linked to, wherever that is, and a leftover there is not the
  // start-up's to judge.
  RemoveUnfinishedReplacements(SavePath(kSaveFolder), IsSaveFileName);
  RemoveUnfinishedReplacements(SavePath(""), IsRecordName);
}

}  // namespace qb
