// qb-replay's command line and its help.
#include "replay/Replay.h"

namespace qb::replay {

// The size limit and the exit statuses are spelled out here as plain text, so a change to the
// constants behind them must be repeated by hand.
std::string HelpText() {
  return "Usage: qb-replay [--dir DIR | --keep] --draws FILE [--script FILE]\n"
         "\n"
         "Plays a session of Q.B. without a window, a sound device, a clock or a dialog,\n"
         "from a script of input events and a file of random draws, and prints the game's\n"
         "state as JSON lines for every dump of the script.\n"
         "\n"
         "Options:\n"
         "  --dir DIR       an existing program folder (with cg/ and dat/) to play in,\n"
         "                  refused while the game plays there; without it, a scratch\n"
         "                  copy of the installed data, from the count the script's\n"
         "                  header names, removed at the end\n"
         "  --keep          leave the scratch copy for you to look into, and say where\n"
         "  --draws FILE    the random draws, whitespace-separated whole numbers\n"
         "  --script FILE   the script, one command a line (standard input without it):\n"
         "                  click X Y, middle X Y, right X Y, move X Y, key F1,\n"
         "                  answer yes|no|close, frame N, dump, shot FILE.bmp, close\n"
         "  --help          show this text\n"
         "\n"
         "Each FILE is a regular file of at most 64 MiB, or - for standard input.\n"
         "A recording of the game (replays/ in its save folder) replays to the same files.\n"
         "Exit status: 0 when the script ran to its end, 2 for a malformed line or\n"
         "argument or inputs that cannot be read, 3 when the draws ran out, 4 when a\n"
         "shot could not be written.\n";
}

// One pass from left to right, in which a repeated option keeps its last value. Only the form is
// checked here: main refuses --keep together with --dir, and draws and script both from standard
// input.
Options ParseCommandLine(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Moves the loop's own i, so the value is not read again as an option. The next word is taken
    // whatever it looks like: "--draws --keep" sets DrawsFile to "--keep" and leaves Keep false.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw BadInput{"qb-replay: " + arg + " needs a value"};
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      // Returns ahead of the check for --draws, so --help works alone; what follows it is not
      // looked at, but a bad argument before it still throws.
      o.Help = true;
      return o;
    } else if (arg == "--dir") {
      // An empty DIR counts as no --dir in main.
      o.Dir = value();
    } else if (arg == "--keep") {
      o.Keep = true;
    } else if (arg == "--draws") {
      o.DrawsFile = value();
    } else if (arg == "--script") {
      o.ScriptFile = value();
    } else {
      throw BadInput{
          "qb-replay: unknown argument " + arg +
          " (usage: qb-replay [--dir DIR | --keep] --draws FILE [--script FILE]; see --help)"};
    }
  }
  // Refuses an empty name too, as in --draws "".
  if (o.DrawsFile.empty()) throw BadInput{"qb-replay: --draws FILE is missing"};
  return o;
}

}  // namespace qb::replay
