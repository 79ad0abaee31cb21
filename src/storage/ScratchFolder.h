#pragma once
// A program folder of its own for playing a recording without touching the player's files:
// qb-replay without --dir and qb --watch play there.
#include <string>

namespace qb {

// Each holds a lock of its own for as long as its owner runs: a file in it, locked by the
// owner, which the kernel lets go however the owner ends (a kill included). So a scratch folder
// whose owner is gone is told from one in use by that lock, never by its name alone, and the
// next start removes it.
class ScratchFolder {
 public:
  // A fresh private folder under the temporary folder ($TMPDIR when it names one, else /tmp)
  // holding a copy of dataDir's cg/ and dat/ (the files the game ships with), with dat/my.dat
  // holding playCount in the game's own save format. The abandoned scratch folders of this
  // account are removed first. Throws FileError naming the folder or the file when it cannot
  // be made.
  ScratchFolder(const std::string& dataDir, int playCount);
  const std::string& Path() const { return path_; }
  // Leaves the folder where it is when this goes, for the player to look into: it is no
  // scratch folder of anyone's any more, and no start removes it.
  void Keep();
  // Removes it and everything in it, following no link.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Removes the scratch folders of this account in the temporary folder whose owners have
  // gone (killed, crashed): folders of its own, each with its owner's lock file, which nobody
  // holds any more. Nothing else there is touched. Silent.
  static void RemoveAbandoned();

 private:
  void Remove();
  std::string path_;
  int owner_ = -1;  // the lock, held open
  bool kept_ = false;
};

}  // namespace qb
