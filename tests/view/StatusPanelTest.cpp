// The status panel: the player's figures right-aligned on the background page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "shell/PictureSize.h"
#include "support/PictureCompare.h"
#include "view/ViewFixture.h"

namespace qb::test {
namespace {

// One state of the player and the whole panel it must give. The setter is a plain function
// pointer, so the lambdas in the table can capture nothing.
struct PanelCase {
  const char* name;
  void (*set)(tmy&);
  std::vector<std::pair<int, std::string>> lines;  // y and the UTF-8 text
};

// Neither case sets the second figure of the ARK line; DrawStatus has to supply it, 100 in the
// first case and 250 in the second. The y values step by 16, and the skipped ones, 64, 96, 304 and
// 336, part the groups.
const PanelCase kPanelCases[] = {
    {"a new run: every figure 0",
     [](tmy&) {},
     {{32, "Lv:0"},
      {48, "ARK:0/100"},
      {80, "HP:0"},
      {112, "攻:0"},
      {128, "知:0"},
      {144, "精:0"},
      {160, "暗:0"},
      {176, "愛:0"},
      {192, "社:0"},
      {208, "制:0"},
      {224, "音:0"},
      {240, "怪:0"},
      {256, "創:0"},
      {272, "謎:0"},
      {288, "ITEM:0個"},
      {320, "TORVAとの相性:0％"},
      {352, "距離:0Km"}}},
    {"negative and three-digit figures",
     [](tmy& p) {
       p.Lv = 15;
       p.Ark = -30;
       p.Hp = 120;
       p.Attack = -5;
       p.Intellect = 999;
       p.Spirit = -100;
       p.Darkness = 7;
       p.Love = 110;
       p.Sociability = -1;
       p.Control = 45;
       p.Musicality = 300;
       p.Weirdness = -12;
       p.Creativity = 8;
       p.Mystery = 101;
       p.ItemCount() = 12;
       p.Affinity = -8;
       p.Distance() = 105;
     },
     {{32, "Lv:15"},
      {48, "ARK:-30/250"},
      {80, "HP:120"},
      {112, "攻:-5"},
      {128, "知:999"},
      {144, "精:-100"},
      {160, "暗:7"},
      {176, "愛:110"},
      {192, "社:-1"},
      {208, "制:45"},
      {224, "音:300"},
      {240, "怪:-12"},
      {256, "創:8"},
      {272, "謎:101"},
      {288, "ITEM:12個"},
      {320, "TORVAとの相性:-8％"},
      {352, "距離:105Km"}}},
};

TEST(StatusPanel, LinesRightAlignedToThePicturesEdge) {
  // Each line's cell is one em, 16 pixels, tall: every row of it starts where the text does.
  const int rows = Height(12);
  for (const PanelCase& c : kPanelCases) {
    ViewFixture f;
    TForm1& form = f.Form();
    c.set(form.Player);
    form.DrawStatus();
    const Bitmap& page = Page(form);

    // Starting from bare background instead of a copy of the page makes a stray pixel anywhere
    // outside the listed lines fail too.
    Bitmap expected = Plain(kPictureWidth, kPictureHeight, kBg);
    for (const auto& [y, text] : c.lines)
      Write(expected, kPictureWidth - Width(S(text), 12), y, S(text), 12, clWhite, true);
    EXPECT_EQ(FirstDifference(page, expected), "") << c.name;
    EXPECT_EQ(FirstDifference(Composed(form), page), "") << c.name << ": the page is copied on";

    // The comparison above draws its text with the same calls it measures with, so the extents are
    // checked again on the page's own pixels. The cells are opaque black, which differs from kBg,
    // so blank columns inside a cell count as drawn. A cell 60 pixels wide must span x = 452 to
    // 511.
    for (const auto& [y, text] : c.lines) {
      const int w = Width(S(text), 12);
      for (int row = y; row < y + rows; ++row) {
        // A row with nothing drawn keeps these start values and fails both checks.
        int left = kPictureWidth, right = -1;
        for (int x = 0; x < kPictureWidth; ++x)
          if (page.Pixel(x, row) != kBg) {
            left = std::min(left, x);
            right = x;
          }
        EXPECT_EQ(right, 511) << c.name << ": " << text << ", row " << row;
        EXPECT_EQ(left, kPictureWidth - w) << c.name << ": " << text << ", row " << row;
      }
    }
  }
}

TEST(StatusPanel, RedrawingLeavesNoTraceOfTheLastPanel) {
  // Whatever was drawn before, the panel looks as if drawn once on a fresh page.
  ViewFixture once;
  // This setter changes nothing, so the reference is the panel of an untouched run.
  kPanelCases[0].set(once.Form().Player);
  once.Form().DrawStatus();

  struct Case {
    const char* name;
    void (*before)(tmy&);
  };
  // In the second case cells such as "HP:120" reach further left than "HP:0", so the later,
  // narrower text cannot cover them by itself.
  for (Case c : {Case{"the same figures twice", [](tmy&) {}},
                 Case{"wider figures before", kPanelCases[1].set}}) {
    ViewFixture f;
    c.before(f.Form().Player);
    f.Form().DrawStatus();
    // Brings the figures back to those of the reference run; without it the wider case would
    // differ by its text, not by leftovers.
    f.Form().ResetPlayer();
    f.Form().DrawStatus();
    EXPECT_EQ(FirstDifference(Page(f.Form()), Page(once.Form())), "") << c.name;
    EXPECT_EQ(FirstDifference(Composed(f.Form()), Composed(once.Form())), "") << c.name;
  }
}

}  // namespace
}  // namespace qb::test
