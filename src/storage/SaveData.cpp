// The save file dat/my.dat (the count of runs) and the names file read at start-up.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Errors.h"
#include "shell/TForm1.h"
#include "storage/SaveFiles.h"
#include "storage/TextFile.h"

namespace qb {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The count is the first whole number of the file; an empty file, or one of blanks only,
// counts as 0. Anything else, or a number outside the signed 32-bit range, is an error rather
// than a count silently wrapped.
int32 ParseCount(const std::string& content, const std::string& path) {
  std::size_t i = 0;
  while (i < content.size() && IsBlank(content[i])) ++i;
  if (i == content.size()) return 0;
  std::size_t end = i;
  while (end < content.size() && !IsBlank(content[end])) ++end;
  std::string token = content.substr(i, end - i);
  std::size_t digits = (token[0] == '-' || token[0] == '+') ? 1 : 0;
  bool wellFormed = token.size() > digits && token.size() <= 32;
  for (std::size_t k = digits; wellFormed && k < token.size(); ++k) {
    wellFormed = token[k] >= '0' && token[k] <= '9';
  }
  if (!wellFormed) {
    throw FileError("The save file " + path + " does not hold a whole number (\"" +
                    token.substr(0, 32) + "\")");
  }
  errno = 0;
  long long value = std::strtoll(token.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
    throw FileError("The save file " + path + " holds a number out of range (" +
                    token.substr(0, 32) + ")");
  }
  return static_cast<int32>(value);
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
    const bool firstStart =
        services_.Folders.Kind == GameFolders::Layout::Installed && IsMissing(countFile);
    Player.PlayCount =
        firstStart ? 0 : ParseCount(ReadWholeFile(countFile, "the save file"), countFile);

    const std::string namesFile = DataPath("/dat/name.dat");
    std::string names = ReadWholeFile(namesFile, "the names file");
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
  ReplaceFile(SavePath(kSaveFile), std::to_string(Player.PlayCount) + "\r\n");
}

}  // namespace qb
