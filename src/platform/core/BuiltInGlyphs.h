#pragma once
// A small pixel font of the printable ASCII characters, built into the program: what the text
// engine draws with when no font at all can be found, so that the box saying which font to
// install still has words in it. Private to the platform layer.
#include <optional>

#include "platform/core/Fonts.h"

namespace qb {

// Whether the built-in font has the character.
bool HasBuiltInGlyph(char32_t codePoint);

// The character at a text size of `pixels` (one em): the font's pixels enlarged by the whole
// number that fits the em, never less than one; bold is struck twice, as the engine's is.
// None for a character the font does not have.
std::optional<Glyph> BuiltInGlyph(char32_t codePoint, int pixels, bool bold);

FontMetrics BuiltInMetrics(int pixels);

}  // namespace qb
