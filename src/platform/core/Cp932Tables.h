#pragma once
// Made by tools/cp932gen from glibc's converter: do not edit; make it again with
//   qb-cp932gen src/platform/core/Cp932Tables.h src/platform/core/Cp932Tables.cpp
// Code page 932 as tables, private to Cp932.cpp.
#include <cstdint>

namespace qb::cp932 {

// The lead bytes of the two-byte characters, and how many.
inline constexpr int kLeadCount = 55;
// The code point of each single byte; 0xFFFF where that byte alone is none.
extern const std::uint16_t kSingle[256];
extern const std::uint8_t kLeads[kLeadCount];
// Lead by lead (kLeads' order), the code point of each trail byte; 0 where the pair
// is none.
extern const std::uint16_t kPairs[kLeadCount * 256];

// Every code point past ASCII that has a form, rising: the code point in the high
// half, the form in the low (one byte, or the lead byte above the trail).
inline constexpr int kFormCount = 9278;
extern const std::uint32_t kForms[kFormCount];
// The characters that take no bytes at all (the tag characters): the converter
// drops them.
inline constexpr char32_t kDroppedFirst = 0xE0000;
inline constexpr char32_t kDroppedLast = 0xE007F;

}  // namespace qb::cp932
