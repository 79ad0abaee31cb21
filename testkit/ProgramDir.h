#pragma once
// A program directory under the system's temporary folder with the game's pictures, sounds,
// names and save file copied in; removed with everything in it. Header-only, so that the test
// suite, the long soak, the benchmarks and the fuzz targets share it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "testkit/Slurp.h"

namespace qb::test {

class ProgramDir {
 public:
  explicit ProgramDir(const std::filesystem::path& assets) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "qb-dir-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    for (const char* sub : {"cg", "dat"}) {
      fs::create_directories(path_ / sub);
      for (const auto& e : fs::directory_iterator(assets / sub)) {
        fs::copy_file(e.path(), path_ / sub / e.path().filename());
      }
    }
  }
  ~ProgramDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ProgramDir(const ProgramDir&) = delete;
  ProgramDir& operator=(const ProgramDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  std::string Read(const std::filesystem::path& relative) const { return Slurp(path_ / relative); }

  void Write(const std::filesystem::path& relative, std::string_view content) const {
    std::ofstream out(path_ / relative, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }

  // The play records pile up, one per run; clearing them keeps a long soak's folder small.
  void RemovePlayRecords() const {
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
      if (e.is_regular_file()) std::filesystem::remove(e.path(), ignored);
    }
  }

 private:
  std::filesystem::path path_;
};

}  // namespace qb::test
