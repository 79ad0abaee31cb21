#pragma once
// Where a script's shots may put their pictures. A script may come from someone else, and the
// README invites a player to run a handed-over recording: so a shot only ever adds a picture.
// It makes a new file, or replaces a picture an earlier shot of the same run wrote there; it
// never replaces anything else, and never writes in the game's own folders (dat/, cg/ and
// replays/ of the folder played in, and of the player's own), nor at a play record's name,
// wherever that is.
#include <sys/types.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"

namespace qb::replay {

class ShotPlaces {
 public:
  // `programFolders`: the folder played in, and the player's own folders when there are any.
  explicit ShotPlaces(const std::vector<std::string>& programFolders);

  // Writes the picture at `path`, or throws PictureError saying why it cannot: a refusal, or
  // the system's reason. The file there is left as it was.
  void Write(const Bitmap& picture, const std::string& path);

 private:
  // The folders a shot never writes in, each as the system names it (links followed).
  std::vector<std::string> guarded_;
  // The files this run's shots made, by device and inode.
  std::set<std::pair<dev_t, ino_t>> written_;
};

}  // namespace qb::replay
