#pragma once
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/FileFaults.h"

namespace qb {

// A fault of one file: the message is the problem's text, and the pieces stay at hand for
// whoever shows it.
class FileFaultError : public std::runtime_error {
 public:
  explicit FileFaultError(FileProblem problem)
      : std::runtime_error(problem.Text()), problem_(std::move(problem)) {}
  // A fault that names no file (a mixer that cannot play).
  explicit FileFaultError(const std::string& text) : std::runtime_error(text) {}
  const std::optional<FileProblem>& Problem() const { return problem_; }

 private:
  std::optional<FileProblem> problem_;
};

// A picture that cannot be read or written.
class PictureError : public FileFaultError {
 public:
  using FileFaultError::FileFaultError;
};

// A wave file that cannot be opened, or a mixer that cannot play.
class SoundError : public FileFaultError {
 public:
  using FileFaultError::FileFaultError;
};

// A string that cannot be converted to or from code page 932.
class EncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file of the game (the save file, the play record, a recording, a folder of its own) that
// cannot be opened, read or written. The message names the file and the system's reason.
class FileError : public FileFaultError {
 public:
  using FileFaultError::FileFaultError;
};

}  // namespace qb
