#pragma once
// What the player sets around the game, never in it: the sound's mute and volume (M, - and +,
// the keypad's too) and the window as it was left, remembered in the settings file. A key of
// these is not a game input: it never reaches the form, nor the recording, so a session
// replays the same whatever was pressed. What a key did is shown for a moment in a corner,
// drawn over a copy of the picture (as the watch draws its lines), never into the game's.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Settings.h"
#include "platform/WaveMixer.h"
#include "platform/Window.h"

namespace qb {

// What a key does to the sound; none for a key that is not one of them.
enum class SoundKey { Mute, Louder, Softer };
std::optional<SoundKey> SoundKeyOf(int virtualKey);
// The settings after `key`: M mutes and unmutes; + and - move the volume one step (and
// unmute), from 0 to the full volume.
PlayerSettings AfterSoundKey(PlayerSettings settings, SoundKey key);
// The note that says how the sound now is: "sound off", or "volume 60 %" (UTF-8).
std::string SoundNote(const PlayerSettings& settings);

class PlayerChoices {
 public:
  // How long a note stands; and how long the window's size must rest before it is written
  // (a resize by dragging is a stream of sizes).
  static constexpr std::uint64_t kNoteMs = 1500;
  static constexpr std::uint64_t kSizeSettleMs = 500;

  // Sets the mixer to the level the settings say.
  PlayerChoices(SettingsFile& settings, WaveMixer& mixer);

  // A key of the window: true when it was one of these, and is used up.
  bool TakeKey(int virtualKey, std::uint64_t nowMs);
  // The player changed the window. Fullscreen is written at once, a size once it has rested.
  void WindowChanged(const WindowChoice& choice, std::uint64_t nowMs);
  // Writes what waits to be written, when it is due (`now`, or at once at the end).
  void Flush(std::uint64_t nowMs, bool atEnd = false);

  // The picture to show: `picture` itself, or a copy with the note over it while one stands.
  const Bitmap& Shown(const Bitmap& picture, std::uint64_t nowMs);
  // Whether what Shown gave last is out of date: a note has come or gone since.
  bool Stale(std::uint64_t nowMs) const { return Showing(nowMs) != noteShown_; }
  // How long until the picture shown changes by itself (a note goes, a size is due to be
  // written); none when nothing waits.
  std::optional<int> MsUntilDue(std::uint64_t nowMs) const;

 private:
  bool Showing(std::uint64_t nowMs) const { return nowMs < noteUntil_ && !note_.empty(); }

  SettingsFile& settings_;
  WaveMixer& mixer_;
  std::string note_;
  std::uint64_t noteUntil_ = 0;
  bool noteShown_ = false;  // the last picture Shown gave had the note
  // A window size not yet written, and since when it has stood.
  PlayerSettings pending_;
  std::optional<std::uint64_t> sizeChangedAt_;
  Bitmap shown_;
};

}  // namespace qb
