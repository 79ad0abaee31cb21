#pragma once
#include <string>
#include <string_view>

namespace qb {

// The game's strings are byte strings in code page 932 (Shift-JIS with the Windows
// extensions). These are the one converter between them and the rest of the world.

// UTF-8 to code page 932. Throws EncodingError when a character has no code page 932 form;
// the game's own texts are checked by the tests, so this only fires on a typing mistake.
std::string Sjis(std::string_view utf8);

// Code page 932 to UTF-8, for file names, the replay dump and messages. A byte sequence that
// is not valid code page 932 turns into U+FFFD rather than failing.
std::string Utf8FromSjis(std::string_view sjis);

// Code page 932 to code points, for drawing.
std::u32string CodePointsFromSjis(std::string_view sjis);

// UTF-8 to code points, for drawing the messages that are not the game's own strings (an
// error names a file, whose name may hold any character). A byte sequence that is not valid
// UTF-8 turns into U+FFFD.
std::u32string CodePointsFromUtf8(std::string_view utf8);

}  // namespace qb
