/*
 * Writes the tests' files and reads back what the game saved: the run count in dat/my.dat and the
 * numbered きろく records in the program folder. ExpectRunSaved checks that count and record agree,
 * while SavedFiles gathers them all in one map.
 */
#include "e2e/Files.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "platform/Cp932.h"

namespace qb::e2e {

void WriteFile(const fs::path& file, const std::string& content) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << content;
}

fs::path MakeTempFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder " + pattern);
  return pattern;
}

std::vector<fs::path> FilesEndingIn(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == extension) files.push_back(e.path());
  return files;
}

std::string SavedCount(const Game& game) {
  std::string s = Slurp(game.Dir() / "dat" / "my.dat");
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

void ExpectRunSaved(const Game& game, int count) {
  EXPECT_EQ(SavedCount(game), std::to_string(count));
  const std::string record = Slurp(game.Dir() / ("きろく" + std::to_string(count) + ".txt"));
  // Only the first line counts. Without a CR LF, find gives npos and the whole record is compared;
  // a missing record reads as "" and fails here.
  EXPECT_EQ(record.substr(0, record.find("\r\n")),
            Sjis("KESTRELL プレー回数 " + std::to_string(count)))
      << "no record of the run in progress";
}

std::map<std::string, std::string> SavedFiles(const fs::path& dir) {
  std::map<std::string, std::string> files{{"dat/my.dat", Slurp(dir / "dat" / "my.dat")}};
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("きろく")) files[name] = Slurp(e.path());
  }
  return files;
}

}  // namespace qb::e2e
