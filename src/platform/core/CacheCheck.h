#pragma once
// The render caches (what a row last received from a block copy, the end spot of the last wide
// line, the ring of line shapes, the spans of the pen's spot, the text layouts, the glyphs,
// the font metrics and faces, the window's copy of the shown picture) each rest on a rule that
// says when a kept result still holds. Built with QB_CHECK_CACHES, as the test build is, every
// hit is worked out again the plain way and compared, and a mismatch ends the program with the
// cache's name and where it went wrong, so that a rule broken by a later change fails the
// tests instead of leaving wrong pixels. Without it the checks compile away. Private to the
// platform layer.
#include <string>

namespace qb {

#ifdef QB_CHECK_CACHES
inline constexpr bool kCheckCaches = true;
#else
inline constexpr bool kCheckCaches = false;
#endif

// Prints "qb: cache mismatch in <cache>: <where>" and aborts.
[[noreturn]] void CacheMismatch(const char* cache, const std::string& where);

// A check may work its result out again from a cache below (a text layout from the glyphs).
// The hits a check makes itself are not checked again inside it: every hit the drawing makes
// is, and the test build stays within a few times the time of a plain one.
class CheckScope {
 public:
  CheckScope() { ++depth_; }
  ~CheckScope() { --depth_; }
  CheckScope(const CheckScope&) = delete;
  CheckScope& operator=(const CheckScope&) = delete;
  static bool Inside() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};

}  // namespace qb
