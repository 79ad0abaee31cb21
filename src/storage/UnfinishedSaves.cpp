// What saves cut short leave behind, finished or cleared away at start-up, and the names and
// contents the saves give their files.
#include <dirent.h>
#include <sys/stat.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Errors.h"
#include "platform/OutputFile.h"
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

std::string RecordName(int run) { return kRecordPrefix + std::to_string(run) + kRecordSuffix; }

std::string CountText(int count) { return std::to_string(count) + kCountLineEnd; }

std::optional<int> CountOfWholeText(std::string_view content) {
  if (!content.ends_with(kCountLineEnd)) return std::nullopt;
  content.remove_suffix(std::string_view(kCountLineEnd).size());
  int count = 0;
  const auto [end, ec] = std::from_chars(content.data(), content.data() + content.size(), count);
  if (content.empty() || ec != std::errc() || end != content.data() + content.size() ||
      CountText(count).size() != content.size() + std::string_view(kCountLineEnd).size()) {
    return std::nullopt;  // not as a save writes it: "+5", "007", "-0"
  }
  return count;
}

namespace {

// The largest new file of the save file there can be: a count of the most digits, its sign
// and its line end.
constexpr std::int64_t kMostCountTextBytes = 16;

// A save cut short after its fourth step (SaveData) has written all it writes: its count's
// new file is whole, the record it names is in place and that record has no new file of its
// own left. Renaming the count's new file over the save file is all that is left to do.
// Anything short of that, and anything that cannot be looked at, leaves the new files to go
// as any other leftovers.
void FinishCutSave(const std::string& folder) {
  try {
    const std::string count = ReplacementTarget(folder + kSaveFile, FileFault::WriteSaveFile);
    const std::vector<std::string> cut = UnfinishedReplacementsOf(count);
    if (cut.empty()) return;
    // Saves that failed remove their new files, and every start removes what is left, so
    // the newest is the save that was cut short.
    const std::optional<int> run =
        CountOfWholeText(ReadWholeFile(cut.front(), FileFault::ReadSaveFile, kMostCountTextBytes));
    if (!run) return;
    const std::string record =
        ReplacementTarget(folder + RecordName(*run), FileFault::WritePlayRecord);
    struct stat st;
    if (::lstat(record.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (!UnfinishedReplacementsOf(record).empty()) return;
    (void)RenameOver(cut.front(), count);
  } catch (const FileError&) {
    // Nothing can be finished; the leftovers go below.
  }
}

}  // namespace

void TForm1::RemoveUnfinishedSaves() {
  FinishCutSave(SavePath(""));
  // Only the game's own new files, in the save folder itself: a save through a link makes
  // its new file beside the file linked to, wherever that is, and a leftover there is not the
  // start-up's to judge.
  RemoveUnfinishedReplacements(SavePath(kSaveFolder), IsSaveFileName);
  RemoveUnfinishedReplacements(SavePath(""), IsRecordName);
}

}  // namespace qb
