#include "platform/FileFaults.h"

#include <sys/stat.h>

#include <cstring>

namespace qb {

std::string_view FileProblem::FaultText() const {
  switch (Fault) {
    case FileFault::ReadSaveFile: return "cannot read the save file";
    case FileFault::WriteSaveFile: return "cannot write the save file";
    case FileFault::KeepSaveFileAside: return "cannot keep the unreadable save file aside";
    case FileFault::ReadNames: return "cannot read the names file";
    case FileFault::WritePlayRecord: return "cannot write the play record";
    case FileFault::ReadPicture: return "cannot read the picture";
    case FileFault::WritePicture: return "cannot write the picture";
    case FileFault::ReadWave: return "cannot open the wave";
    case FileFault::MakeSaveFolder: return "cannot make the folder for the save file";
    case FileFault::LockSaveFolder: return "cannot lock the save folder";
    case FileFault::Record: return "cannot record the session";
    case FileFault::MakeScratchFolder: return "cannot make the scratch folder";
    case FileFault::ReadScript: return "cannot read the script";
    case FileFault::ReadDraws: return "cannot read the draws file";
    case FileFault::UseReplayFolder: return "cannot play in the folder";
  }
  return "cannot use the file";
}

std::string FileProblem::Text() const {
  std::string text = std::string(FaultText()) + ": " + Reason + ": " + Path;
  if (!Outcome.empty()) text += "\n" + Outcome;
  return text;
}

std::string SystemReason(int error) { return std::strerror(error); }

std::string NotRegularReason(unsigned mode) {
  const char* kind = S_ISDIR(mode)                    ? "a folder"
                     : S_ISFIFO(mode)                 ? "a FIFO"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                     : S_ISSOCK(mode)                 ? "a socket"
                     : S_ISLNK(mode)                  ? "a symbolic link"
                                                      : "something else";
  return std::string(kind) + ", not a regular file";
}

std::string LinkNotFollowedReason() { return "a symbolic link, which is not followed there"; }

namespace {

// A piece of a file quoted in a message: a control character (a NUL among them, which would
// end the message there) is shown as a mark.
std::string Quoted(std::string entry) {
  for (char& c : entry)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return entry;
}

}  // namespace

std::string NotANumberReason(const std::string& entry) {
  return "it does not hold a whole number (\"" + Quoted(entry) + "\")";
}

std::string OutOfRangeReason(const std::string& entry) {
  return "it holds a number out of range (" + Quoted(entry) + ")";
}

std::string KeptAsideOutcome(const std::string& aside, int count) {
  return "The file is kept as " + aside + " before the first save replaces it, and the count " +
         "of runs goes on from " + std::to_string(count) +
         ", after the highest play record here, so no record of an earlier run is replaced.";
}

std::string TooLargeReason(const std::string& size, std::int64_t limit) {
  return "it is " + size + " bytes, more than the " + std::to_string(limit) + " bytes read";
}

}  // namespace qb
