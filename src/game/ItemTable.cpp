#include "game/ItemNames.h"
#include "platform/Cp932.h"
#include "shell/TForm1.h"

namespace qb {

// Item k is named by entry k + 1 of Items; entry 0 belongs to no item and items 64 and up
// stay nameless.
void TForm1::InitTables() {
  const auto& names = ItemNames();
  for (int k = 1; k <= 63; ++k) Items[k + 1].Name = Sjis(names[k]);
}

}  // namespace qb
