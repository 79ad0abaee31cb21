#pragma once
// Other programs the tests run to their end: the desktop's tools, qb-replay, wayland.sh.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/Basics.h"

namespace qb::e2e {

// Runs a program to its end, at most `limit`; killed when it takes longer. The exit status,
// or -1 when it had to be killed.
int RunTool(const std::vector<std::string>& argv, Ms limit = Ms(5000));
// The same, for what it writes to standard output; nullopt unless it ended with status 0.
std::optional<std::string> ToolOutput(const std::vector<std::string>& argv, Ms limit = Ms(5000));

// What a spawn takes and a wait gives, for the tools here and the game's own process alike.
// The arguments as argv wants them; the strings must outlive the result.
std::vector<char*> Argv(const std::vector<std::string>& args);
// Waits for a child at most `limit`; kills it (or its group) when it takes longer.
std::optional<int> Reap(pid_t pid, Ms limit, bool group);

}  // namespace qb::e2e
