// The play record: seven lines about the hero of run PlayCount, rewritten at every save.
#include "platform/Cp932.h"
#include "shell/TForm1.h"
#include "storage/SaveFiles.h"
#include "storage/TextFile.h"

namespace qb {

Replacement TForm1::PreparePlayRecord() {
  const tmy& p = Player;
  auto n = [](int32 v) { return std::to_string(v); };
  std::string items;
  for (int k = 0; k < kItemFlags; ++k) {
    if (p.ItemFlag[k] == itemflag::Obtained || p.ItemFlag[k] == itemflag::Held)
      items += Items[k + 1].Name + " / ";
  }
  const std::string lines[7] = {
      Sjis("KESTRELL プレー回数 ") + n(p.PlayCount),
      "LV " + n(p.Lv),
      "HP " + n(p.Hp),
      Sjis("攻 " + n(p.Attack) + " 知 " + n(p.Intellect) + " 精 " + n(p.Spirit) + " 暗 " +
           n(p.Darkness) + " 愛 " + n(p.Love) + " 社 " + n(p.Sociability) + " 制 " + n(p.Control) +
           " 音 " + n(p.Musicality) + " 怪 " + n(p.Weirdness) + " 創 " + n(p.Creativity) + " 謎 " +
           n(p.Mystery)),
      Sjis("TORVAとの相性 " + n(p.Affinity) + "％"),
      Sjis("ITEM " + n(p.ItemCount()) + " 距離 " + n(p.Distance()) + "Km"),
      items,
  };
  std::string content;
  for (const std::string& line : lines) content += line + "\r\n";
  // The content stays code page 932 under its UTF-8 name.
  return Replacement(SavePath(RecordName(p.PlayCount)), content, FileFault::WritePlayRecord);
}

}  // namespace qb
