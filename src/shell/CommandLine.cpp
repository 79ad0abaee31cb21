#include "shell/CommandLine.h"

#include <string_view>

namespace qb {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      c.What = CommandLine::Action::Help;
    } else if (arg == "--version") {
      if (c.What != CommandLine::Action::Help) c.What = CommandLine::Action::Version;
    } else {
      c.What = CommandLine::Action::Unknown;
      c.Unknown = arg;
      return c;
    }
  }
  return c;
}

std::string HelpText(const std::string& saveFolder) {
  return "Usage: qb [--help | --version]\n"
         "\n"
         "Q.B. is a small Japanese adventure in one window: a run walks the hero through\n"
         "sixty questions, and every answer moves the hero's level, HP and statistics.\n"
         "Road events and short battles interrupt the questionnaire on the way.\n"
         "\n"
         "Mouse and keys:\n"
         "  left or middle click   answer the question under the pointer, or go on\n"
         "  right click            use an item to restore HP\n"
         "  F1                     on the start screen: offer to reset the count of runs\n"
         "  Alt+Enter, F11         fullscreen on and off\n"
         "\n"
         "The save file (dat/my.dat) and the play records (きろく<N>.txt) of this copy\n"
         "are kept in:\n"
         "  " +
         saveFolder +
         "\n"
         "\n"
         "Options:\n"
         "  --help      show this text\n"
         "  --version   show the version\n";
}

std::string VersionText() { return std::string("qb ") + QB_VERSION + "\n"; }

}  // namespace qb
