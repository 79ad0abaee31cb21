#pragma once
// A program folder of its own for playing a recording without touching the player's files:
// qb-replay without --dir and qb --watch play there.
#include <string>

namespace qb {

class ScratchFolder {
 public:
  // A fresh private folder under the temporary folder ($TMPDIR when it names one, else /tmp)
  // holding a copy of dataDir's cg/ and dat/ (the files the game ships with), with dat/my.dat
  // holding playCount in the game's own save format. Throws FileError naming the folder or
  // the file when it cannot be made.
  ScratchFolder(const std::string& dataDir, int playCount);
  const std::string& Path() const { return path_; }
  // Leaves the folder where it is when this goes, for the player to look into.
  void Keep() { kept_ = true; }
  // Removes it and everything in it, following no link.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  void Remove();
  std::string path_;
  bool kept_ = false;
};

}  // namespace qb
