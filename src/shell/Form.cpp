// The form's life: creation, start-up, close and destruction, and the reset of the hero.
#include "platform/Errors.h"
#include "shell/PictureSize.h"
#include "shell/TForm1.h"

namespace qb {

TForm1::TForm1(FormServices services) : WaveMix1(services.Mixer), services_(std::move(services)) {}

std::string TForm1::DataPath(const std::string& relative) const {
  return services_.Folders.Data + relative;
}

std::string TForm1::SavePath(const std::string& relative) const {
  return services_.Folders.Save + relative;
}

int32 TForm1::Random(int32 n) {
  if (n <= 0) return 0;
  return services_.Random.Draw(n);
}

void TForm1::FormCreate() {
  // The click sound is opened into every slot; only slot 0 is ever replaced and played.
  try {
    for (WaveHandle& slot : WaveSlot) slot = WaveMix1.LoadWave(DataPath("/dat/1.wav"));
  } catch (const SoundError&) {
  }

  // The random generator was seeded from the clock when the services were made.

  // The picture is always drawn whole at its own size, whatever size the start picture has; a
  // start picture that cannot be read leaves it black until the first frame.
  try {
    cg.LoadFromFile(DataPath("/cg/00.bmp"));
  } catch (const PictureError&) {
  }
  cg.SetSize(kPictureWidth, kPictureHeight);

  Scene = scene::StartScreen;

  for (Bitmap& b : Bitmaps) b.SetSize(0, 0);
  for (int entry : {bank::BackgroundPage, bank::ComposedBackground}) {
    try {
      Bitmaps[entry].LoadFromFile(DataPath("/cg/00.bmp"));
    } catch (const PictureError&) {
    }
  }

  // A save cut short before its rename leaves its new file beside the old one, which is still
  // the last whole save: the leftovers go before the files are read.
  RemoveUnfinishedSaves();
  LoadData();
}

// Before any run has started since the program started, the hero in memory is the zeros of
// an unstarted run while PlayCount still names the last finished one: writing the record then
// would replace that run's record with zeros, so only the count is saved.
void TForm1::FormClose() {
  if (RunStartedThisSession) {
    SaveData();
  } else {
    WriteSaveFile();
  }
}

void TForm1::FormDestroy() {
  for (Bitmap& b : Bitmaps) b.SetSize(0, 0);
  for (int slot = 4; slot >= 0; --slot) WaveMix1.ReleaseWave(WaveSlot[slot]);
}

void TForm1::ResetPlayer() {
  Player.Lv = 0;
  Player.Ark = 0;
  Player.Hp = 0;
  Player.Attack = Player.Intellect = Player.Spirit = Player.Darkness = 0;
  Player.Love = Player.Sociability = Player.Control = Player.Musicality = 0;
  Player.Weirdness = Player.Creativity = Player.Mystery = 0;
  Player.Affinity = 0;
  Player.ItemCount() = 0;
  Player.Distance() = 0;
  Player.ItemFlag.fill(itemflag::NotHeld);
  for (int i = LastLv; i <= LastArk; ++i) Player.Counters[i] = 0;
}

}  // namespace qb
