// The save file dat/my.dat (the count of runs) and the names file read at start-up.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/Errors.h"
#include "platform/OutputFile.h"
#include "platform/ReadOnlyFile.h"
#include "shell/TForm1.h"
#include "storage/SaveFiles.h"
#include "storage/TextFile.h"

namespace qb {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// What some editors put before the text of a file they save as UTF-8.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The longest entry the count is read from, as the game always read it.
constexpr std::size_t kMostCountChars = 32;

// The count is the first whole number of the file; an empty file, or one of blanks only,
// counts as 0. Anything else, or a number outside the signed 32-bit range, is an error rather
// than a count silently wrapped.
int32 ParseCount(std::string_view content, const std::string& path) {
  // An editor's byte-order mark is no part of the count.
  if (content.starts_with(kUtf8ByteOrderMark)) content.remove_prefix(kUtf8ByteOrderMark.size());
  std::size_t i = 0;
  while (i < content.size() && IsBlank(content[i])) ++i;
  if (i == content.size()) return 0;
  std::size_t end = i;
  while (end < content.size() && !IsBlank(content[end])) ++end;
  const std::string token(content.substr(i, end - i));
  std::size_t digits = (token[0] == '-' || token[0] == '+') ? 1 : 0;
  bool wellFormed = token.size() > digits && token.size() <= kMostCountChars;
  for (std::size_t k = digits; wellFormed && k < token.size(); ++k) {
    wellFormed = token[k] >= '0' && token[k] <= '9';
  }
  const std::string shown = token.substr(0, kMostCountChars);
  if (!wellFormed) {
    throw FileError(FileProblem{FileFault::ReadSaveFile, NotANumberReason(shown), path});
  }
  errno = 0;
  long long value = std::strtoll(token.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
    throw FileError(FileProblem{FileFault::ReadSaveFile, OutOfRangeReason(shown), path});
  }
  return static_cast<int32>(value);
}

// The name an unreadable save file is kept under, beside it.
constexpr char kUnreadableSuffix[] = ".unreadable";
constexpr int kMostUnreadableNames = 99;
// A save file kept aside by a copy is read whole; one larger than this is not kept.
constexpr std::int64_t kMostKeptAsideBytes = 64 << 20;

// Keeps the file at `from` (a link followed) also as `to`, which must not stand yet: a second
// link to the same file, so that `from` stays where it is until a save replaces it, or, on a
// file system that takes no links (or where the file linked to is on another), a copy of it.
// 0, or the errno (EEXIST when `to` is taken).
int KeepAs(const std::string& from, const std::string& to) {
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    AfterWrite(to);
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  ReadOnlyFile in(from);
  if (!in.IsOpen()) return in.Error() != 0 ? in.Error() : EINVAL;
  std::optional<std::string> content = in.ReadAll(kMostKeptAsideBytes);
  if (!content) return in.Error();
  if (static_cast<std::int64_t>(content->size()) > kMostKeptAsideBytes) return EFBIG;
  struct stat st;
  const unsigned mode = ::fstat(in.Descriptor(), &st) == 0 ? (st.st_mode & 0777) : 0600;
  OutputFile out = OutputFile::CreateNew(to, mode);
  if (!out.IsOpen()) return out.Error();
  if (!out.Write(*content) || !out.SyncAndClose()) {
    const int error = out.Error();
    ::unlink(to.c_str());
    return error;
  }
  return 0;
}

// The n-th name an unreadable save file can be kept under: my.dat.unreadable, then .2, .3 ...
std::string AsideName(const std::string& countFile, int n) {
  std::string aside = countFile + kUnreadableSuffix;
  if (n > 1) aside += "." + std::to_string(n);
  return aside;
}

// The name the first save will keep it under: the first that nothing stands at now.
std::string FreeAsideName(const std::string& countFile) {
  struct stat st;
  for (int n = 1; n <= kMostUnreadableNames; ++n) {
    const std::string aside = AsideName(countFile, n);
    if (::lstat(aside.c_str(), &st) != 0 && errno == ENOENT) return aside;
  }
  return AsideName(countFile, 1);
}

// The run number of the highest play record in the folder; 0 when there is none.
int32 HighestRecord(const std::string& folder) {
  int32 highest = 0;
  for (const std::string& name : RecordNames(folder)) {
    std::string_view number = name;
    number.remove_prefix(std::string_view(kRecordPrefix).size() - 1);
    number.remove_suffix(std::string_view(kRecordSuffix).size());
    long long n = std::strtoll(std::string(number).c_str(), nullptr, 10);
    if (n > highest && n <= INT32_MAX) highest = static_cast<int32>(n);
  }
  return highest;
}

}  // namespace

void TForm1::LoadData() {
  // The item names do not depend on the save file: whatever goes wrong below is reported,
  // but the items still have their names.
  try {
    const std::string countFile = SavePath(kSaveFile);
    // An installed game keeps each player's save file in the player's own folder, where the
    // first start finds none: the count of runs starts at 0. A portable copy ships its save
    // file, so there a missing one is the error it always was.
    const bool firstStart = services_.Folders.InPlayerFolder() && IsMissing(countFile);
    if (!firstStart) {
      try {
        Player.PlayCount = ParseCount(ReadWholeFile(countFile, FileFault::ReadSaveFile), countFile);
      } catch (const FileError& e) {
        // A regular file that is there but cannot be read as a count must cost no record:
        // it is kept aside at the first save, and the runs go on after the highest record.
        // What is missing, or not a file at all, stays the error it was.
        struct stat st;
        if (::stat(countFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw;
        SaveFileUnreadable = true;
        Player.PlayCount = HighestRecord(SavePath(""));
        FileProblem problem = *e.Problem();
        const std::string aside = FreeAsideName(countFile);
        problem.Outcome =
            KeptAsideOutcome(aside.substr(SavePath("").size() + 1), Player.PlayCount + 1);
        throw FileError(problem);
      }
    }

    const std::string namesFile = DataPath("/dat/name.dat");
    std::string names = ReadWholeFile(namesFile, FileFault::ReadNames);
    Names.assign(226, std::string());
    std::size_t pos = 0;
    for (std::string& line : Names) {
      if (pos >= names.size()) break;
      std::size_t eol = names.find('\n', pos);
      if (eol == std::string::npos) eol = names.size();
      line = names.substr(pos, eol - pos);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      pos = eol + 1;
    }
  } catch (const FileError&) {
    InitTables();
    throw;
  }
  InitTables();
}

// A save puts two files in place, the play record of run PlayCount and the count, and a kill
// can come between any two of its calls. So that the next start finds the count and its record
// agreeing (the run counted with its record, or neither), the save goes in this order:
//   1. an unreadable save file is kept aside under a name of its own, as a second link to it
//      (a copy where the folder takes no links), so my.dat itself stays where it is;
//   2. the record's new file is written whole and synced beside the record;
//   3. the count's new file likewise beside my.dat;
//   4. the record's new file is renamed over the record;
//   5. the count's over my.dat.
// Until step 4 nothing the next start reads has changed, and it removes the new files. Once
// step 4 is done, everything is written and only renames are left: the next start finds the
// count's new file whole with the record it names in place, none of that record's own new files
// left, and finishes the save with step 5 (RemoveUnfinishedSaves). A reset is the same save with
// a count of 0, so it too leaves the count at 0 with the record of run 0, or the count as it was;
// the older records stay either way.
// A file that cannot be written is another matter, and goes as it always went: a save file that
// cannot be written leaves the record unwritten, and a record that cannot be written still lets
// the count be saved; either is said.
void TForm1::SaveData() {
  if (BeforeFileWrite) BeforeFileWrite();
  KeepUnreadableSaveFileAside();
  std::optional<Replacement> record;
  std::optional<FileError> recordFailed;
  try {
    record.emplace(PreparePlayRecord());
  } catch (const FileError& e) {
    recordFailed = e;
  }
  Replacement count = PrepareSaveFile();
  if (record) {
    try {
      record->Commit();
    } catch (const FileError& e) {
      recordFailed = e;
    }
  }
  count.Commit();
  if (recordFailed) throw *recordFailed;
}

void TForm1::WriteSaveFile() {
  if (BeforeFileWrite) BeforeFileWrite();
  KeepUnreadableSaveFileAside();
  PrepareSaveFile().Commit();
}

Replacement TForm1::PrepareSaveFile() {
  return Replacement(SavePath(kSaveFile), CountText(Player.PlayCount), FileFault::WriteSaveFile);
}

void TForm1::KeepUnreadableSaveFileAside() {
  if (!SaveFileUnreadable) return;
  const std::string countFile = SavePath(kSaveFile);
  // Kept aside under a name of its own, never over another file; only a file the save could
  // replace is kept (one protected from writing is refused by the save, as it always is).
  if (::access(countFile.c_str(), W_OK) == 0) {
    int error = EEXIST;
    for (int n = 1; n <= kMostUnreadableNames && error == EEXIST; ++n) {
      error = KeepAs(countFile, AsideName(countFile, n));
    }
    if (error != 0) {
      throw FileError(FileProblem{FileFault::KeepSaveFileAside, SystemReason(error), countFile});
    }
  }
  SaveFileUnreadable = false;
}

}  // namespace qb
