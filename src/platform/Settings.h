#pragma once
// The player's choices that the game remembers from one start to the next: how the window
// was left (fullscreen, its size) and the sound (muted, its volume). None of them is the
// game's: they sit around it, and neither its picture nor its recording knows them.
//
// They are kept in settings.ini, plain key=value lines, in the player's settings folder
// ($XDG_CONFIG_HOME/qb, else ~/.config/qb; beside the saves in a portable copy), written anew
// through the file layer (a new file renamed over the old one) whenever a choice changes. A
// file that cannot be read, or lines in it that mean nothing, are said once on standard error
// and left out; they never stop the game.
#include <optional>
#include <string>

#include "platform/Folders.h"
#include "platform/Window.h"

namespace qb {

struct PlayerSettings {
  WindowChoice Window;
  bool Muted = false;
  int Volume = kFullVolume;  // percent

  static constexpr int kFullVolume = 100;
  static constexpr int kVolumeStep = 10;  // what one press of + or - changes

  // The level the mixer plays at: 0 when muted.
  int Level() const { return Muted ? 0 : Volume; }
  friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

// The file's name in the settings folder.
inline constexpr char kSettingsFile[] = "/settings.ini";

// The settings a file's text gives; what is wrong in it (the first line that means nothing,
// by its number) in `problem`, when something is.
PlayerSettings ParseSettings(const std::string& text, std::string* problem);
// The file's text for `settings`, every key on a line of its own.
std::string FormatSettings(const PlayerSettings& settings);

// The settings of one copy of the game: read once, written whenever they change.
class SettingsFile {
 public:
  // Reads the file of `folders` (nothing when there is none yet: the defaults). A problem is
  // said on standard error, once.
  SettingsFile(const GameFolders& folders, const FolderEnvironment& environment);

  const PlayerSettings& Current() const { return current_; }
  // Takes the new choices and writes them, when they differ from what was written last. A
  // file that cannot be written is said on standard error the first time only; the choices
  // are kept for this session all the same.
  void Change(const PlayerSettings& settings);
  // The path of the file.
  const std::string& Path() const { return path_; }

 private:
  GameFolders folders_;
  FolderEnvironment environment_;
  std::string path_;
  PlayerSettings current_;
  PlayerSettings written_;
  bool complained_ = false;
};

}  // namespace qb
