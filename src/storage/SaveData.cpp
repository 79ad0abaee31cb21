// The save file dat/my.dat (the count of runs) and the names file read at start-up.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/Errors.h"
#include "platform/OutputFile.h"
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

void TForm1::SaveData() {
  WriteSaveFile();
  WritePlayRecord();
}

void TForm1::WriteSaveFile() {
  if (BeforeFileWrite) BeforeFileWrite();
  const std::string countFile = SavePath(kSaveFile);
  if (SaveFileUnreadable) {
    // Kept aside under a name of its own, never over another file; only a file the save
    // could replace is moved (one protected from writing is refused below, as it always is).
    if (::access(countFile.c_str(), W_OK) == 0) {
      int error = EEXIST;
      for (int n = 1; n <= kMostUnreadableNames && error == EEXIST; ++n) {
        const std::string aside = AsideName(countFile, n);
        error = RenameWithoutReplacing(countFile, aside);
      }
      if (error != 0) {
        throw FileError(FileProblem{FileFault::KeepSaveFileAside, SystemReason(error), countFile});
      }
    }
    SaveFileUnreadable = false;
  }
  ReplaceFile(countFile, std::to_string(Player.PlayCount) + "\r\n", FileFault::WriteSaveFile);
}

}  // namespace qb
