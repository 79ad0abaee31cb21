#pragma once
#include <stdexcept>
#include <string>

namespace qb {

// A picture that cannot be read or written.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A wave file that cannot be opened, or a mixer that cannot play.
class SoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A string that cannot be converted to or from code page 932.
class EncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text file of the game (the save file, the play record) that cannot be opened, read or
// written. The message names the file and the system's reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qb
