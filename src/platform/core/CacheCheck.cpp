/*
 * Reports a failed cache check on stderr, then aborts without unwinding, so destructors don't run.
 */
#include "platform/core/CacheCheck.h"

#include <cstdio>
#include <cstdlib>

namespace qb {

void CacheMismatch(const char* cache, const std::string& where) {
  std::fprintf(stderr, "qb: cache mismatch in %s: %s\n", cache, where.c_str());
  std::abort();
}

}  // namespace qb
