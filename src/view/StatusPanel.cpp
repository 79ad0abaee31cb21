// The hero's figures down the right edge, painted into the background page when they change.
#include <algorithm>
#include <array>
#include <vector>
#ifdef QB_CHECK_CACHES
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

#include "platform/BlockCopy.h"
#include "platform/Cp932.h"
#include "shell/TForm1.h"

namespace qb {
namespace {

std::string Num(int32 v) { return std::to_string(v); }

// Text is a plain function pointer, which a lambda converts to only if it captures nothing, so a
// row takes its figures from the tmy it is handed. At Lv 3 the second row ends in "/130", from 3 *
// 10 + 100.
struct PanelLine {
  int Y;
  std::string (*Text)(const tmy&);  // UTF-8
};

// On a 16-pixel grid; the empty rows at 64, 96, 304 and 336 separate the groups.
const std::array<PanelLine, 17> kPanel = {{
    {32, [](const tmy& p) { return "Lv:" + Num(p.Lv); }},
    {48, [](const tmy& p) { return "ARK:" + Num(p.Ark) + "/" + Num(ArkCap(p.Lv)); }},
    {80, [](const tmy& p) { return "HP:" + Num(p.Hp); }},
    {112, [](const tmy& p) { return "攻:" + Num(p.Attack); }},
    {128, [](const tmy& p) { return "知:" + Num(p.Intellect); }},
    {144, [](const tmy& p) { return "精:" + Num(p.Spirit); }},
    {160, [](const tmy& p) { return "暗:" + Num(p.Darkness); }},
    {176, [](const tmy& p) { return "愛:" + Num(p.Love); }},
    {192, [](const tmy& p) { return "社:" + Num(p.Sociability); }},
    {208, [](const tmy& p) { return "制:" + Num(p.Control); }},
    {224, [](const tmy& p) { return "音:" + Num(p.Musicality); }},
    {240, [](const tmy& p) { return "怪:" + Num(p.Weirdness); }},
    {256, [](const tmy& p) { return "創:" + Num(p.Creativity); }},
    {272, [](const tmy& p) { return "謎:" + Num(p.Mystery); }},
    {288, [](const tmy& p) { return "ITEM:" + Num(p.ItemCount()) + "個"; }},
    {320, [](const tmy& p) { return "TORVAとの相性:" + Num(p.Affinity) + "％"; }},
    {352, [](const tmy& p) { return "距離:" + Num(p.Distance()) + "Km"; }},
}};

// Each line's cell, with room around it for whatever of a glyph reaches out of it.
constexpr int kGlyphReach = 8;

// The panel's lines right-aligned down the right edge of `page`, whose canvas is set for
// them, over the background enlarged again: over the whole page, or over `within` alone
// when the rest already holds it. Gives the area the lines were drawn in.
PixelRect PaintPanel(Bitmap& page, const Bitmap& background, const PixelRect* within,
                     const std::vector<std::string>& lines) {
  if (within) {
    StretchBltWithin(*within, page, 0, 0, kPictureWidth, kPictureHeight, background, 0, 0,
                     kBackgroundWidth, kBackgroundHeight);
  } else {
    StretchBlt(page, 0, 0, kPictureWidth, kPictureHeight, background, 0, 0, kBackgroundWidth,
               kBackgroundHeight);
  }
  Canvas& c = page.Canvas();
  int left = kPictureWidth, top = kPictureHeight, bottom = 0;
  for (std::size_t i = 0; i < kPanel.size(); ++i) {
    const std::string& text = lines[i];
    const int x = kPictureWidth - c.TextWidth(text);
    c.TextOut(x, kPanel[i].Y, text);
    left = std::min(left, x - kGlyphReach);
    top = std::min(top, kPanel[i].Y - kGlyphReach);
    bottom = std::max(bottom, kPanel[i].Y + c.TextHeight(text) + kGlyphReach);
  }
  return {left, top, kPictureWidth - left, bottom - top};
}

#ifdef QB_CHECK_CACHES
// The test build checks the panel it left standing against one painted afresh on a copy of
// the page, and ends the program where they differ.
void CheckStandingPanel(Bitmap& page, const Bitmap& background,
                        const std::vector<std::string>& lines) {
  // The copy is kept from one check to the next, where a new one was a whole picture
  // allocated at every report; counted as changed all over, it takes the whole page anew.
  // It needs the page's pixels only where the enlarged background leaves some showing.
  // Painting the panel reads only the brush and the font, set here.
  thread_local Bitmap fresh;
  fresh.SetSize(page.Width(), page.Height());
  fresh.MarkAllChanged();
  if (!StretchCoversAll(fresh, 0, 0, kPictureWidth, kPictureHeight, background, 0, 0,
                        kBackgroundWidth, kBackgroundHeight)) {
    BitBlt(fresh, 0, 0, page.Width(), page.Height(), page, 0, 0, RasterOp::Copy);
  }
  Canvas& c = fresh.Canvas();
  c.Brush = page.Canvas().Brush;
  c.Font = page.Canvas().Font;
  PaintPanel(fresh, background, nullptr, lines);
  for (int y = 0; y < page.Height(); ++y) {
    if (std::memcmp(fresh.Row(y), page.Row(y), static_cast<std::size_t>(page.Width()) * 3) != 0) {
      std::fprintf(stderr, "qb: cache mismatch in the status panel left standing: row %d\n", y);
      std::abort();
    }
  }
}
#endif

}  // namespace

void TForm1::DrawStatus() {
  Bitmap& page = Bitmaps[bank::BackgroundPage];
  Canvas& c = page.Canvas();
  c.Brush.SetColor(clBlack);
  c.Font.Bold = true;
  c.Font.Size = 12;
  c.Font.Color = clWhite;
  std::vector<std::string> lines;
  lines.reserve(kPanel.size());
  for (const PanelLine& line : kPanel) lines.push_back(Sjis(line.Text(Player)));
  // The background is enlarged again under the panel, which wipes the old figures. Where the
  // page is known to hold it already, only the panel's last area is: a redraw after every
  // report would otherwise enlarge the whole picture again for the sake of a column. Where
  // the page still holds the very lines in the same face, as after most reports, drawing them
  // again would write the pixels that are there.
  // Every change of the page goes on to the composed background at once, so where the panel
  // was drawn again over its last area, the page has changed since the last copy inside the
  // two areas alone.
  const PageOverBackground* known = DrawnOverBackground();
  if (known && known->Panel == lines && known->PanelFace == c.Font.Name) {
#ifdef QB_CHECK_CACHES
    CheckStandingPanel(page, haikei, lines);
#endif
    CopyBackgroundPage();
  } else if (known) {
    const PixelRect before = known->Drawn;
    const PixelRect drawn = PaintPanel(page, haikei, &before, lines);
    KeepPageRecord(drawn, std::move(lines), c.Font.Name);
    const PixelRect changed = Bounds(before, drawn);
    CopyBackgroundPage(&changed);
  } else {
    const PixelRect drawn = PaintPanel(page, haikei, nullptr, lines);
    KeepPageRecord(drawn, std::move(lines), c.Font.Name);
    CopyBackgroundPage();
  }
}

}  // namespace qb
