// What saves cut short leave behind, cleared away at start-up.
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/TForm1.h"
#include "storage/SaveFiles.h"
#include "storage/TextFile.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

// A name the game gives a play record: the prefix, a run number (negative when the save file
// said so), the suffix, and nothing else.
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

}  // namespace

void TForm1::RemoveUnfinishedSaves() {
  RemoveUnfinishedReplacement(SavePath(kSaveFile));

  // The records are named by the run, so the folder is searched for every record's leftover,
  // and for the leftovers beside the files that linked records point at.
  const fs::path folder = SavePath("");
  const std::string_view suffix = kReplacementSuffix;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::string_view base = name;
    const bool leftover = base.ends_with(suffix);
    if (leftover) base.remove_suffix(suffix.size());
    if (!IsRecordName(base)) continue;
    std::error_code ignored;
    if (leftover || it->is_symlink(ignored)) {
      RemoveUnfinishedReplacement((folder / std::string(base)).string());
    }
  }
}

}  // namespace qb
