#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// The game reads exactly this many lines from its name file.
constexpr std::size_t kNameCount = 226;

// The names as written in the source, UTF-8. Throws when the list is not exactly
// kNameCount distinct names, so that a slip in editing it cannot go unnoticed.
std::vector<std::string> NameList();

// Converts with glibc's iconv; throws when a character has no code page 932 form.
std::string Cp932FromUtf8(std::string_view utf8);

// dat/name.dat: the names in code page 932, each line ended by CR LF.
std::string EncodeNameFile();

}  // namespace assetgen
