#pragma once
#include <optional>
#include <string>

#include "platform/FileFaults.h"

namespace qb {

// One copy of the game at a time for one save file. Two copies playing from the same folder
// would both start their runs from the same count, and one run's record would be lost. The
// lock is an flock on a file in the folder of the save file, held open for the life of the
// program: the kernel lets it go however the program ends, so a crash never keeps the next
// copy out. The game takes it before anything else, and qb-replay in the folder --dir names;
// the tests, which play in folders of their own, do not. The holder writes its process id into
// the file, so that a second copy can find its window. The lock file is only ever one in that
// folder: a link at its name is not followed, and nothing but a regular file is opened.
class SaveFolderLock {
 public:
  explicit SaveFolderLock(const std::string& folder);
  ~SaveFolderLock();
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  // Another copy of the game holds the lock of this folder.
  bool HeldElsewhere() const { return heldElsewhere_; }
  // The process id of the copy that holds it, as that copy wrote it into the lock file, when
  // that process is a copy of the game of this account and holds the lock; 0 when it is not
  // known (a number nobody holding the lock answers to, none at all).
  int Holder() const { return holder_; }
  // What the second copy tells the player, naming the folder (UTF-8): that the window of the
  // running copy was brought forward, or, where that could not be done, why this one ends.
  std::string BroughtForward() const;
  std::string Refusal() const;
  // Why no lock could be taken, when none was and no other copy has it (a link or a FIFO at
  // the lock file's name, a folder that cannot be written, no descriptor left): the game
  // plays on without it, and says so.
  const std::optional<FileProblem>& Problem() const { return problem_; }
  // Why this copy's process id could not be written into the lock file it holds (one made by
  // another account): a second copy cannot bring this one's window forward, and says so.
  const std::optional<FileProblem>& HolderNotWritten() const { return pidProblem_; }

 private:
  std::string folder_;
  int fd_ = -1;
  bool heldElsewhere_ = false;
  int holder_ = 0;
  std::optional<FileProblem> problem_;
  std::optional<FileProblem> pidProblem_;
};

}  // namespace qb
