// The form's life: creation, start-up, close and destruction, and the reset of the hero.
#include "platform/BlockCopy.h"
#include "platform/Errors.h"
#include "shell/PictureSize.h"
#include "shell/TForm1.h"

namespace qb {

TForm1::TForm1(FormServices services) : WaveMix1(services.Mixer), services_(std::move(services)) {}

namespace {

// `to` takes `from`'s size and pixels, as reading the same file into it would give.
void CopyPicture(Bitmap& to, const Bitmap& from) {
  to.SetSize(from.Width(), from.Height());
  BitBlt(to, 0, 0, from.Width(), from.Height(), from, 0, 0, RasterOp::Copy);
}

}  // namespace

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
  // The click sound is opened into every slot; only slot 0 is ever replaced and played. The
  // slots share one opening of it: they are never played, so five copies would only be memory,
  // and a file that cannot be opened leaves every slot empty either way.
  try {
    const WaveHandle click = WaveMix1.LoadWave(DataPath("/dat/1.wav"));
    for (WaveHandle& slot : WaveSlot) slot = click;
  } catch (const SoundError&) {
  }

  // The random generator was seeded from the clock when the services were made.

  // The picture is always drawn whole at its own size, whatever size the start picture has; a
  // start picture that cannot be read leaves it black until the first frame.
  // The start picture is read once, into the background page, and copied from there into the
  // picture and the composed background: the same pixels as three readings of the file.
  Bitmap& page = Bitmaps[bank::BackgroundPage];
  page.SetSize(0, 0);
  bool read = true;
  try {
    page.LoadFromFile(DataPath("/cg/00.bmp"));
  } catch (const PictureError&) {
    read = false;
  }
  if (read) CopyPicture(cg, page);
  cg.SetSize(kPictureWidth, kPictureHeight);

  Scene = scene::StartScreen;

  for (Bitmap& b : Bitmaps) {
    if (&b != &page) b.SetSize(0, 0);
  }
  if (read) CopyPicture(Bitmaps[bank::ComposedBackground], page);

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
