#pragma once
// qb --watch: a recorded session played back in the game's window, frame by frame at the
// game's own pace, with its sounds, for a viewer who only looks on.
#include <optional>
#include <string>

#include "platform/Folders.h"
#include "replay/Script.h"

namespace qb::watch {

// The script `name` stands for: a script file, or the name of a recording (with or without
// .script) in `replaysFolder`; without a name, the newest recording there. Throws
// replay::BadInput, whose message says what was looked for where.
std::string FindRecording(const std::string& replaysFolder, const std::optional<std::string>& name);

// A recording as the watch plays it, read and checked whole before anything plays.
struct Recording {
  std::string Script;
  std::string Draws;
  int PlayCount = 0;
  replay::Script Commands;
  replay::Draws DrawnValues;
};
// Reads the script and the draws file beside it (replay::DrawsFileOf). Throws replay::BadInput
// with the message the watch shows: a header that names no count or another version, a line
// or a draw that does not read, draws of another session. An older recording's note goes to
// standard error.
Recording LoadRecording(const std::string& script);

// Watches the recording `name` stands for (FindRecording, in the save folder's recordings) in
// a window of its own. It plays in a scratch copy of the game's data, with the count of runs
// the recording began with, which goes when the watch ends; the player's own files, lock and
// recordings are never touched, so it may run beside a game. Returns the exit status: 0 once
// the viewer has closed the window; qb-replay's for the same faults (replay/SessionFormat.h)
// for a recording that cannot be watched or one that runs out of draws (said in the window's
// error box and on standard error); 1 when there is no window or no scratch copy.
int WatchRecording(const GameFolders& folders, const std::optional<std::string>& name);

}  // namespace qb::watch
