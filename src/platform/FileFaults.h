#pragma once
// Every message about a file of the game or of qb-replay that cannot be used is built here,
// from pieces kept apart: the fault ("cannot write the save file"), the file's name, the
// reason (the system's, or what stands at the name instead of a regular file) and, when the
// game does something about it, the outcome. One fault always has one wording, and a
// translation or a box that shortens long names can take the pieces as they are. The shape
// is the fault, why, then the file, whose long name can be shortened at the end; the one line
// whose shape the replay driver's contract fixes otherwise (a shot that cannot be written)
// is put together from the same pieces there.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace qb {

enum class FileFault {
  ReadSaveFile,
  WriteSaveFile,
  KeepSaveFileAside,
  ReadNames,
  WritePlayRecord,
  ReadPicture,
  WritePicture,
  ReadWave,
  MakeSaveFolder,
  MakeSettingsFolder,
  ReadSettings,
  WriteSettings,
  LockSaveFolder,
  WriteLockHolder,
  Record,
  MakeScratchFolder,
  ReadScript,
  ReadDraws,
  UseReplayFolder,
  KeepInBrowser,  // the page's files, in the browser's storage
  ReadXAuthority,
  ReadControllerMappings,
};

struct FileProblem {
  FileProblem(FileFault fault, std::string reason, std::string path, std::string outcome = {})
      : Fault(fault),
        Reason(std::move(reason)),
        Path(std::move(path)),
        Outcome(std::move(outcome)) {}

  FileFault Fault;
  std::string Reason;
  std::string Path;
  // What the game does about it, when it does something (a sentence); empty otherwise.
  std::string Outcome;

  // "cannot write the save file"
  std::string_view FaultText() const;
  // The whole message: "cannot write the save file: Permission denied: /home/p/.../my.dat",
  // and the outcome on a line of its own.
  std::string Text() const;
};

// The reasons, each worded once.
// The system's reason for errno `error`.
std::string SystemReason(int error);
// What stands at a name instead of a regular file, from its st_mode: "a FIFO, not a regular
// file", "a folder, not a regular file", ...
std::string NotRegularReason(unsigned mode);
// A folder that is not there, where a file was to be made in it, or another folder below it;
// `home` when it is the home folder.
std::string MissingFolderReason(const std::string& folder, bool home = false);
// A link at a name the game opens without following one.
std::string LinkNotFollowedReason();
// A save file whose first entry is not a count: not a whole number, or one out of range.
std::string NotANumberReason(const std::string& entry);
std::string OutOfRangeReason(const std::string& entry);
// A file beyond the size the reader takes; `size` as far as it is known.
std::string TooLargeReason(const std::string& size, std::int64_t limit);

// Why a script's shot does not write a picture at a name: a file that the shot did not write
// stands there; the name is in `folder`, one of the game's own; the name is a play record's.
std::string ShotWouldReplaceReason();
std::string ShotInGameFolderReason(const std::string& folder);
std::string ShotAtRecordNameReason();

// The outcomes.
// A save file that exists but cannot be read: kept as `aside` (its name in the save folder)
// before the first save replaces it, the next run numbered `nextRun`.
std::string KeptAsideOutcome(const std::string& aside, int nextRun);
// A save folder that could not be made: nothing of the session can be kept.
std::string NothingSavedOutcome();

}  // namespace qb
