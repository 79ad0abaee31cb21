// The hero's figures down the right edge, painted into the background page when they change.
#include <algorithm>
#include <array>

#include "platform/BlockCopy.h"
#include "platform/Cp932.h"
#include "shell/TForm1.h"

namespace qb {
namespace {

std::string Num(int32 v) { return std::to_string(v); }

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

}  // namespace

void TForm1::DrawStatus() {
  Bitmap& page = Bitmaps[bank::BackgroundPage];
  // The background is enlarged again under the panel, which wipes the old figures. Where the
  // page is known to hold it already, only the panel's last area is: a redraw after every
  // report would otherwise enlarge the whole picture again for the sake of a column.
  if (const PixelRect* drawn = DrawnOverBackground()) {
    StretchBltWithin(*drawn, page, 0, 0, kPictureWidth, kPictureHeight, haikei, 0, 0, kBackgroundWidth,
             kBackgroundHeight);
  } else {
    StretchBlt(page, 0, 0, kPictureWidth, kPictureHeight, haikei, 0, 0, kBackgroundWidth,
             kBackgroundHeight);
  }
  Canvas& c = page.Canvas();
  c.Brush.SetColor(clBlack);
  c.Font.Bold = true;
  c.Font.Size = 12;
  c.Font.Color = clWhite;
  // Each line's cell, with room around it for whatever of a glyph reaches out of it.
  constexpr int kGlyphReach = 8;
  int left = kPictureWidth, top = kPictureHeight, bottom = 0;
  for (const PanelLine& line : kPanel) {
    std::string text = Sjis(line.Text(Player));
    const int x = kPictureWidth - c.TextWidth(text);
    c.TextOut(x, line.Y, text);
    left = std::min(left, x - kGlyphReach);
    top = std::min(top, line.Y - kGlyphReach);
    bottom = std::max(bottom, line.Y + c.TextHeight(text) + kGlyphReach);
  }
  KeepPageRecord({left, top, kPictureWidth - left, bottom - top});
  CopyBackgroundPage();
}

}  // namespace qb
