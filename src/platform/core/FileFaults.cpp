/*
 * Builds the wording for file errors. A FileProblem holds a fault, a reason, a path and perhaps an
 * outcome, and Text joins them into one message. The free functions supply the reason or outcome
 * strings. They only word what the caller has already found out: none of them touches a file or
 * keeps state.
 */
#include "platform/FileFaults.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/Messages.h"

namespace qb {

// The returned view owns nothing, so each case must give text that outlives the call; a sentence
// built in a local string would dangle.
std::string_view FileProblem::FaultText() const {
  switch (Fault) {
    case FileFault::ReadSaveFile: return Tr("cannot read the save file");
    case FileFault::WriteSaveFile: return Tr("cannot write the save file");
    case FileFault::KeepSaveFileAside: return Tr("cannot keep the unreadable save file aside");
    case FileFault::ReadNames: return Tr("cannot read the names file");
    case FileFault::WritePlayRecord: return Tr("cannot write the play record");
    case FileFault::ReadPicture: return Tr("cannot read the picture");
    case FileFault::WritePicture: return Tr("cannot write the picture");
    case FileFault::ReadWave: return Tr("cannot open the wave");
    case FileFault::MakeSaveFolder: return Tr("cannot make the folder for the save file");
    case FileFault::MakeSettingsFolder: return Tr("cannot make the folder for the settings");
    case FileFault::ReadSettings: return Tr("cannot read the settings");
    case FileFault::WriteSettings: return Tr("cannot write the settings");
    case FileFault::LockSaveFolder: return Tr("cannot lock the save folder");
    case FileFault::WriteLockHolder:
      return Tr("cannot write this copy's process id into the lock file");
    case FileFault::Record: return Tr("cannot record the session");
    case FileFault::MakeScratchFolder: return Tr("cannot make the scratch folder");
    case FileFault::ReadScript: return Tr("cannot read the script");
    case FileFault::ReadDraws: return Tr("cannot read the draws file");
    case FileFault::KeepInBrowser: return Tr("cannot keep the file in the browser's storage");
    case FileFault::UseReplayFolder: return Tr("cannot play in the folder");
    case FileFault::ReadXAuthority: return Tr("cannot read the X authority file");
    case FileFault::ReadControllerMappings: return Tr("cannot read the controller mappings file");
  }
  // Reached when no case matches, so a FileFault added without its own case still gets a usable
  // sentence.
  return Tr("cannot use the file");
}

std::string FileProblem::Text() const {
  // A save folder blocked by a file reads "cannot make the folder for the save file: Not a
  // directory: /a/qb", with the outcome, if there is one, on a second line.
  std::string text = std::string(FaultText()) + ": " + Reason + ": " + Path;
  if (!Outcome.empty()) text += "\n" + Outcome;
  return text;
}

// Takes the error as a value because later calls may change errno. The copy into a string matters
// too, since strerror may reuse its buffer.
std::string SystemReason(int error) { return std::strerror(error); }

// Expects a mode already known not to be regular: a regular file would fall through to "something
// else". The link case needs a mode from lstat, as stat follows links.
std::string NotRegularReason(unsigned mode) {
  return S_ISDIR(mode)                    ? Tr("a folder, not a regular file")
         : S_ISFIFO(mode)                 ? Tr("a FIFO, not a regular file")
         : S_ISCHR(mode) || S_ISBLK(mode) ? Tr("a device, not a regular file")
         : S_ISSOCK(mode)                 ? Tr("a socket, not a regular file")
         : S_ISLNK(mode)                  ? Tr("a symbolic link, not a regular file")
                                          : Tr("something else, not a regular file");
}

std::string MissingFolderReason(const std::string& folder, bool home) {
  return Filled(home ? Tr("the home folder %1 is not there") : Tr("the folder %1 is not there"),
                {folder});
}

std::string LinkNotFollowedReason() { return Tr("a symbolic link, which is not followed there"); }

namespace {

// A piece of a file quoted in a message: a control character (a NUL among them, which would
// end the message there) is shown as a mark.
std::string Quoted(std::string entry) {
  // Without the cast, where char is signed, a UTF-8 byte such as 0xE3 would be -29, below 0x20,
  // and be turned into a mark.
  for (char& c : entry)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return entry;
}

}  // namespace

// An entry of 12 and a newline ends the reason with ("12?"); the quotes keep an empty entry
// visible.
std::string NotANumberReason(const std::string& entry) {
  return Tr("it does not hold a whole number") + (" (\"" + Quoted(entry) + "\")");
}

std::string OutOfRangeReason(const std::string& entry) {
  return Tr("it holds a number out of range") + (" (" + Quoted(entry) + ")");
}

std::string KeptAsideOutcome(const std::string& aside, int nextRun) {
  // The values go in after Tr, so Tr is given the same fixed sentence whatever the name and run
  // number.
  return Filled(Tr("The file is kept as %1 before the first save replaces it, and the next run "
                   "is run %2, after the highest play record here, so no record of an earlier "
                   "run is replaced."),
                {aside, std::to_string(nextRun)});
}

std::string NothingSavedOutcome() {
  return Tr(
      "Nothing of this session can be saved: the count of runs and the play records are "
      "lost when the game ends.");
}

std::string ShotWouldReplaceReason() {
  return Tr("a file stands there already, and a shot only adds new pictures");
}

std::string ShotInGameFolderReason(const std::string& folder) {
  return Filled(Tr("it is in %1, one of the game's own folders, where a shot never writes"),
                {folder});
}

std::string ShotAtRecordNameReason() {
  return Tr("it is named as a play record, which a shot never writes");
}

// Compares nothing itself. With "5000" and 4096 it gives "it is 5000 bytes, more than the 4096
// bytes read".
std::string TooLargeReason(const std::string& size, std::int64_t limit) {
  return Filled(Tr("it is %1 bytes, more than the %2 bytes read"), {size, std::to_string(limit)});
}

}  // namespace qb
