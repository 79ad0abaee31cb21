/*
 * Turns the program's arguments into a CommandLine and supplies the texts for help and version.
 * Nothing is printed or started here: ParseCommandLine only records the chosen action with its
 * details, and the texts are returned as strings. The option names are spelled out both in the
 * parser and in the help text, so a new or renamed option has to be changed in both places.
 */
#include "shell/CommandLine.h"

#include <string_view>

#include "platform/Messages.h"
#include "replay/Recorder.h"

namespace qb {

// Reads the words left to right from argv[1], as argv[0] is the program's name. When several
// actions are asked for, help outranks version, and version outranks records and watch, wherever
// they stand; between records and watch the first one wins. So "--watch --version" ends as
// Version, and "--records --watch" as Records.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      c.What = CommandLine::Action::Help;
    } else if (arg == "--version") {
      if (c.What != CommandLine::Action::Help) c.What = CommandLine::Action::Version;
    } else if (arg == "--records") {
      // Taken only while no other action has been chosen, so it cannot displace help, version or
      // an earlier --watch.
      if (c.What == CommandLine::Action::Play) c.What = CommandLine::Action::Records;
    } else if (arg == "--no-record") {
      // Independent of the action: it may stand before or after the other options and changes none
      // of them.
      c.Record = false;
    } else if (arg == "--watch") {
      // The word after --watch is consumed even when another action has already won, since it
      // would otherwise be read as an unknown option. A recording whose name begins with a dash is
      // taken for an option; "./-a.script" gets round that. Of two recordings given, the later one
      // stays.
      if (c.What == CommandLine::Action::Play) c.What = CommandLine::Action::Watch;
      // The recording is the next word, unless that is an option.
      if (i + 1 < argc && argv[i + 1][0] != '-') c.Recording = argv[++i];
    } else {
      // Overrides whatever was chosen before, help included, and ends the reading at once: "--help
      // --bogus" gives Unknown with "--bogus", and later words are not looked at.
      c.What = CommandLine::Action::Unknown;
      c.Unknown = arg;
      return c;
    }
  }
  return c;
}

// Only the middle message goes through Filled, with the values in the order of %1, %2 and %3: the
// save folder, the number of sessions kept, the settings folder. Tr gets the text with its
// placeholders still in it, so a translation must keep them. The session count comes from the
// recorder's own constant and follows it when that changes. The first two messages end in a blank
// line, which a translation must keep too, or the paragraphs run together where the pieces are
// joined.
std::string HelpText(const std::string& saveFolder, const std::string& settingsFolder) {
  // Three messages, so that the translation of each keeps to its own paragraphs.
  return std::string(
             Tr("Usage: qb [--no-record] [--help | --version]\n"
                "       qb --watch [RECORDING]\n"
                "       qb --records\n"
                "\n"
                "Q.B. is a small Japanese adventure in one window: a run walks the hero through\n"
                "sixty questions, and every answer moves the hero's level, HP and statistics.\n"
                "Road events and short battles interrupt the questionnaire on the way.\n"
                "\n"
                "Mouse and keys (the keys act as the mouse does; mix them freely):\n"
                "  left or middle click   answer the question under the pointer, or go on\n"
                "  right click            use an item to restore HP\n"
                "  1 to 5 (keypad too)    answer with that row: a left click in its middle\n"
                "  Up, Down               move the pointer (and the bar) to the next answer\n"
                "                         above or below, over rows without one\n"
                "  Enter, Space           a left click where the pointer was left\n"
                "  I                      use an item: a right click where the pointer was left\n"
                "  F1                     on the start screen: offer to reset the count of runs\n"
                "  Alt+Enter, F11         fullscreen on and off; Escape leaves it\n"
                "  M                      sound off and on\n"
                "  -, + (keypad too)      the volume down or up, 10 % a press\n"
                "The window can be resized and maximized; the picture grows by whole pixels.\n"
                "Fullscreen, the window's size, the sound and its volume are remembered.\n"
                "\n"
                "In a dialog box (the keys are the box's while it is open):\n"
                "  Y, N                   answer はい (yes) or いいえ (no)\n"
                "  Enter, Space           press the focused button\n"
                "  Tab, Shift+Tab, Left, Right   move the focus\n"
                "  Escape                 close the box, which answers neither\n"
                "\n"
                "A game controller plays as the keys: D-pad or left stick up and down for Up\n"
                "and Down, the south button (A) or Start for Enter, the west button (X) for I,\n"
                "Back for F1. Back and Start held together, or the guide button, close the game\n"
                "as the window's close does. In a box, left and right move the focus, the south\n"
                "button presses, the east button (B) closes. Any pad SDL knows, or one described\n"
                "in SDL_GAMECONTROLLERCONFIG.\n"
                "\n")) +
         Filled(Tr("The save file (dat/my.dat) and the play records (きろく<N>.txt) of this copy\n"
                   "are kept in:\n"
                   "  %1\n"
                   "and the recordings of the last %2 sessions in replays/ there: each session\n"
                   "as a script and a draws file, which qb-replay plays back exactly. The\n"
                   "settings (settings.ini) are kept in:\n"
                   "  %3\n"
                   "\n"),
                {saveFolder, std::to_string(replay::Recorder::kSessionsKept), settingsFolder}) +
         Tr("qb --watch plays a recording back in the window, as it was played, with its\n"
            "sounds and the recorded pointer: RECORDING is its .script file or its name in\n"
            "replays/, the newest there when none is given. It plays in a copy of its own,\n"
            "and changes none of the files above. Space (a pad's south button) pauses and\n"
            "goes on, Right (the D-pad's) steps one frame while paused, + and - set the speed\n"
            "(1x, 2x, 4x, 8x), Escape ends it.\n"
            "\n"
            "qb --records shows the play records above, newest first, in the terminal's\n"
            "encoding; the files stay as they are.\n"
            "\n"
            "Options:\n"
            "  --no-record          do not record this session\n"
            "  --watch [RECORDING]  watch a recorded session\n"
            "  --records            show the play records\n"
            "  --help               show this text\n"
            "  --version            show the version\n");
}

// The std::string stands first so that each + joins text; the result already ends its line.
std::string VersionText() { return std::string("qb ") + QB_VERSION + "\n"; }

}  // namespace qb
