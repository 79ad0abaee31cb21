// A core file that reaches past the seam: the seam check must refuse this tree.
#include <cstdint>
  #  include "SDL_rwops.h"
