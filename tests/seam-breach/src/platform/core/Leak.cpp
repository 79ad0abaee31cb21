// A core file that reaches past the seam: the seam check must refuse this tree. The include is
// spaced oddly on purpose, as the check must see through that too.
// clang-format off
#include <cstdint>
  #  include "SDL_rwops.h"
// clang-format on
