#pragma once
// The display names of the items, by item number. Item 0 and every number from 64 on have no
// name; the item flags go up to kLastItem, so a reader must not index this with an arbitrary
// flag number without checking it against the size first.
#include <array>

namespace qb {

// Index k is item k, as UTF-8; index 0 is "".
const std::array<const char*, 64>& ItemNames();

}  // namespace qb
