#pragma once
// The program's own messages (its boxes' texts, --help, what it says on standard error) in the
// player's language: Japanese when the locale says so and the game's catalogue is there,
// English otherwise. The game's own texts (the questions, the log, the reset prompt) are not
// messages of this kind: they stay as the game has always had them.
#include <initializer_list>
#include <string>

namespace qb {

// Takes the player's language from the locale (LANG, LC_MESSAGES, LC_ALL, LANGUAGE) and finds
// the catalogues beside the executable in `executableDir`: locale/ there (a portable copy, the
// build tree) or ../share/locale (an installed copy). Only the messages' language and their
// characters follow the locale; numbers are written as they always were. Until this is called
// (the replay driver and the tests never do) every message is English.
void UsePlayerLanguage(const std::string& executableDir);

// The message `english` in the player's language: its translation when the catalogue has one,
// else `english` itself. The result lives as long as the program.
const char* Tr(const char* english);

// UTF-8 text in the encoding of the player's terminal (the locale's), for text that is shown
// there and not only written: a character the encoding lacks becomes "?".
std::string InTerminalEncoding(const std::string& utf8);

// `pattern` with %1 to %9 replaced by the values, in whatever order the language puts them.
std::string Filled(const char* pattern, std::initializer_list<std::string> values);

}  // namespace qb
