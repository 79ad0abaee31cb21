#pragma once
// Owners for the objects of the C libraries behind the platform layer (SDL, FreeType,
// fontconfig, iconv): each is a move-only std::unique_ptr whose deleter is the library's own free
// function, so that every such object has exactly one owner and is freed on every path.
// Private to the platform layer.
#include <memory>

namespace qb {

template <auto Free>
struct FreeWith {
  template <class T>
  void operator()(T* p) const {
    if (p) Free(p);
  }
};

// Owned<SDL_Surface, SDL_FreeSurface>, Owned<FcPattern, FcPatternDestroy>, ...
template <class T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

}  // namespace qb
