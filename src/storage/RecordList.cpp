/*
 * Turns a save folder into a listing on the terminal. The names found there are first narrowed to
 * regular files and sorted by time and run number; each file is then read whole under a size
 * limit, decoded to UTF-8 and written under a heading. A record that fails at any stage is
 * reported on the error stream and the rest still follow.
 */
#include "storage/RecordList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/Cp932.h"
#include "platform/Errors.h"
#include "platform/FileFaults.h"
#include "platform/Messages.h"
#include "platform/ReadOnlyFile.h"
#include "storage/SaveFiles.h"

namespace qb {
namespace {

// A play record is seven short lines; one far larger is not one the game wrote.
constexpr std::int64_t kRecordLimit = 1 << 20;
constexpr std::int64_t kNanosPerSecond = 1000000000;

// unique_ptr calls its deleter only for a non-null pointer, so a failed opendir never reaches
// closedir.
struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

// Local time to the minute, the fraction of a second dropped; empty when the time cannot be
// converted.
std::string TimeOf(std::int64_t nanos) {
  const std::time_t seconds = static_cast<std::time_t>(nanos / kNanosPerSecond);
  std::tm local{};
  char text[32] = "";
  if (::localtime_r(&seconds, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace

std::vector<RecordFile> ListRecords(const std::string& folder) {
  std::vector<RecordFile> records;
  for (const std::string& name : RecordNames(folder)) {
    struct stat st;
    // stat follows links, so a link to a regular file is listed too; a file gone since the names
    // were read is skipped.
    if (::stat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Cutting both ends leaves the digits: "きろく12.txt" gives "12", and Run 12.
    std::string number = name.substr(std::string_view(kRecordPrefix).size() - 1);
    number.resize(number.size() - std::string_view(kRecordSuffix).size());
    records.push_back(
        RecordFile{name, std::int64_t{st.st_mtim.tv_sec} * kNanosPerSecond + st.st_mtim.tv_nsec,
                   std::strtoll(number.c_str(), nullptr, 10)});
  }
  std::sort(records.begin(), records.end(), [](const RecordFile& a, const RecordFile& b) {
    return a.Modified != b.Modified ? a.Modified > b.Modified : a.Run > b.Run;
  });
  return records;
}

int WriteRecords(const std::string& folder, std::ostream& out, std::ostream& err,
                 std::string (*toTerminal)(const std::string& utf8)) {
  // Opened only to learn whether the folder can be read; ListRecords returns names alone and no
  // error.
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  // A folder not made yet is a player who has not played yet: no records, and no fault.
  const bool missing = !dir && errno == ENOENT;
  if (!dir && !missing) {
    err << "qb: " << Tr("cannot read the play records") << ": " << SystemReason(errno) << ": "
        << folder << "\n";
    return 1;
  }
  dir.reset();
  const std::vector<RecordFile> records = missing ? std::vector<RecordFile>{} : ListRecords(folder);
  if (records.empty()) {
    out << toTerminal(Filled(Tr("No play records in %1 yet."), {folder})) << "\n";
    return 0;
  }
  int status = 0;
  bool first = true;
  for (const RecordFile& r : records) {
    const std::string path = folder + "/" + r.Name;
    ReadOnlyFile file(path);
    std::optional<std::string> text;
    if (file.IsOpen()) text = file.ReadAll(kRecordLimit);
    std::string why;
    if (!text) {
      why = file.Why();
    } else if (static_cast<std::int64_t>(text->size()) > kRecordLimit) {
      why = TooLargeReason(std::to_string(file.Size()), kRecordLimit);
    }
    std::string shown;
    if (why.empty()) {
      try {
        shown = Utf8FromSjis(*text);
      } catch (const EncodingError&) {
        why = Tr("it is not text in code page 932");
      }
    }
    // The exit status stays 1 from here on, even when later records are shown.
    if (!why.empty()) {
      err << "qb: " << Tr("cannot read the play record") << ": " << why << ": " << path << "\n";
      status = 1;
      continue;
    }
    std::erase(shown, '\r');
    if (!shown.empty() && shown.back() != '\n') shown += '\n';
    // The blank line goes between records shown; one that failed leaves no gap.
    if (!first) out << "\n";
    first = false;
    out << toTerminal("== " + r.Name + " (" + TimeOf(r.Modified) + ") ==\n" + shown);
  }
  return status;
}

}  // namespace qb
