/*
 * Turns sound keys and window changes into settings, and lays a short note about the sound over
 * the picture. TakeKey and WindowChanged each start from the current settings, alter their own
 * part and hand the whole to Change. A window size waits in pending_ until Flush finds it settled.
 * The caller supplies the time: it sleeps no longer than MsUntilDue says, then calls Flush, and
 * Shown when Stale.
 */
#include "shell/PlayerChoices.h"

#include <algorithm>

#include "platform/BlockCopy.h"
#include "platform/Canvas.h"
#include "platform/Colour.h"
#include "platform/Cp932.h"
#include "platform/InputEvent.h"
#include "platform/Messages.h"

namespace qb {
namespace {

struct SoundKeyPlay {
  int Key;
  SoundKey What;
};

constexpr SoundKeyPlay kSoundKeys[] = {
    {VK_M, SoundKey::Mute},           {VK_OEM_PLUS, SoundKey::Louder}, {VK_ADD, SoundKey::Louder},
    {VK_OEM_MINUS, SoundKey::Softer}, {VK_SUBTRACT, SoundKey::Softer},
};

// The note's look: white bold on black in the top-right corner, as the watch's lines are.
constexpr int kNotePoints = 9;
constexpr int kNoteMargin = 4;

}  // namespace

std::optional<SoundKey> SoundKeyOf(int virtualKey) {
  for (const SoundKeyPlay& k : kSoundKeys)
    if (k.Key == virtualKey) return k.What;
  return std::nullopt;
}

PlayerSettings AfterSoundKey(PlayerSettings s, SoundKey key) {
  switch (key) {
    case SoundKey::Mute: s.Muted = !s.Muted; break;
    case SoundKey::Louder:
    case SoundKey::Softer: {
      // A volume key is the player wanting to hear: it unmutes as it steps.
      const int step =
          key == SoundKey::Louder ? PlayerSettings::kVolumeStep : -PlayerSettings::kVolumeStep;
      // While muted, a press only brings the sound back: muted at 60, either volume key gives 60
      // again.
      if (!s.Muted) s.Volume = std::clamp(s.Volume + step, 0, PlayerSettings::kFullVolume);
      s.Muted = false;
      break;
    }
  }
  return s;
}

std::string SoundNote(const PlayerSettings& s) {
  if (s.Muted) return Tr("sound off");
  return Filled(Tr("volume %1 %"), {std::to_string(s.Volume)});
}

PlayerChoices::PlayerChoices(SettingsFile& settings, WaveMixer& mixer)
    : settings_(settings), mixer_(mixer) {
  mixer_.SetOutputLevel(settings_.Current().Level());
}

bool PlayerChoices::TakeKey(int virtualKey, std::uint64_t nowMs) {
  const std::optional<SoundKey> key = SoundKeyOf(virtualKey);
  if (!key) return false;
  const PlayerSettings next = AfterSoundKey(settings_.Current(), *key);
  mixer_.SetOutputLevel(next.Level());
  settings_.Change(next);
  note_ = SoundNote(next);
  noteUntil_ = nowMs + kNoteMs;
  return true;
}

void PlayerChoices::WindowChanged(const WindowChoice& choice, std::uint64_t nowMs) {
  PlayerSettings next = settings_.Current();
  const bool toggled = next.Window.Fullscreen != choice.Fullscreen;
  next.Window = choice;
  if (toggled) {
    settings_.Change(next);
    // The waiting choice is older than the one just handed over; kept, it would let Flush undo the
    // toggle.
    sizeChangedAt_.reset();
    return;
  }
  // Kept, not yet written: Change would write it.
  pending_ = next;
  // Each further size restarts the wait: changes at 0, 300 and 600 ms are written from 1100 ms on.
  sizeChangedAt_ = nowMs;
}

void PlayerChoices::Flush(std::uint64_t nowMs, bool atEnd) {
  if (!sizeChangedAt_ || (!atEnd && nowMs < *sizeChangedAt_ + kSizeSettleMs)) return;
  sizeChangedAt_.reset();
  PlayerSettings next = settings_.Current();
  // Only the window comes from pending_, since a sound key may have changed the rest while it
  // waited.
  next.Window = pending_.Window;
  settings_.Change(next);
}

const Bitmap& PlayerChoices::Shown(const Bitmap& picture, std::uint64_t nowMs) {
  noteShown_ = Showing(nowMs);
  if (!noteShown_) return picture;
  if (shown_.Width() != picture.Width() || shown_.Height() != picture.Height()) {
    shown_.SetSize(picture.Width(), picture.Height());
  }
  // A fresh copy each time wipes the previous note, which may have been wider.
  BitBlt(shown_, 0, 0, picture.Width(), picture.Height(), picture, 0, 0, RasterOp::Copy);
  Canvas& c = shown_.Canvas();
  c.Font.Size = kNotePoints;
  c.Font.Bold = true;
  c.Font.Color = clWhite;
  c.Brush.SetColor(clBlack);
  const std::string text = Sjis(note_);
  const int width = c.TextWidth(text);
  c.TextOut(shown_.Width() - width - kNoteMargin, kNoteMargin, text);
  return shown_;
}

std::optional<int> PlayerChoices::MsUntilDue(std::uint64_t nowMs) const {
  std::optional<std::uint64_t> due;
  if (Showing(nowMs)) due = noteUntil_;
  // With no note standing, the maximum lets the size's time win. Note until 2500, size changed at
  // 1200: due at 1700, so 400 ms at 1300.
  if (sizeChangedAt_) due = std::min(due.value_or(UINT64_MAX), *sizeChangedAt_ + kSizeSettleMs);
  if (!due) return std::nullopt;
  // A time already past gives 0, as the unsigned subtraction would wrap.
  return static_cast<int>(*due > nowMs ? *due - nowMs : 0);
}

}  // namespace qb
