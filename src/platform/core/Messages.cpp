// What every platform's messages share: the values put into a message's pattern.
#include "platform/Messages.h"

namespace qb {

std::string Filled(const char* pattern, std::initializer_list<std::string> values) {
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    const std::size_t n = p[1] >= '1' && p[1] <= '9' ? static_cast<std::size_t>(p[1] - '1') : 9;
    if (*p == '%' && n < values.size()) {
      out += values.begin()[n];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace qb
