#pragma once
// The words every part of the end-to-end harness speaks in: paths, windows, time.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace qb::e2e {

namespace fs = std::filesystem;
using Window = unsigned long;  // an X window id, or a sway container's id
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// A variable of the tests' environment; `fallback` when it is unset or empty.
inline std::string Env(const char* name, const std::string& fallback = "") {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

}  // namespace qb::e2e
