#pragma once
// Header-only, as ProgramDir.h reads through it and the soak, the benchmarks and the fuzz
// targets share that one.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qb::test {

// A file's bytes as they stand; "" when it cannot be opened.
inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace qb::test
