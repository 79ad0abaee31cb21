#include "Desktop.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Image.h"

namespace assetgen {

namespace {

// A gold Q on a night-blue tile with three stars, 16 x 16, each cell 3 x 3 in the icon.
// clang-format off
const PixelMap kIcon = {
    {{'n', Hex(0x141a48)}, {'m', Hex(0x242a62)}, {'h', Hex(0xfff2a8)}, {'y', Hex(0xffc83a)},
     {'o', Hex(0xf07a2a)}, {'d', Hex(0x080a24)}, {'w', Hex(0xdde2ff)}},
    {
        "..mmmmmmmmmmmm..",
        ".nnnnhhhhhhnnnn.",
        "mnnnnhhhhhhdnwnn",
        "mnnhhndddddhhnnn",
        "mnnhhdnnnnnhhdnn",
        "mnnyydnnnnnyydwn",
        "mnnyydnnnnnyydnn",
        "mnnyydnnnnnyydnn",
        "mnnyydnnnnnyydnn",
        "mnnyydnhhnnyydnn",
        "mnnyydnyydnyydnn",
        "mnnoodnndhhnddnn",
        "mnnoodnnnoodnnnn",
        "mwnndhhhhndhhnnn",
        ".nnnnoooodnoodn.",
        "..nnnnddddnndd..",
    }};
// clang-format on

constexpr int kCell = 3;

}  // namespace

std::string IconSvg() {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\""
      " shape-rendering=\"crispEdges\">\n";
  // Each colour becomes a few rectangles: runs of cells in a row, stacked with the same run
  // in the rows below. The first colour, the tile's ground, fills every cell that is not
  // transparent, so that smoothing renderers show no hairline seams between the cells.
  struct Block {
    std::size_t x, end, y, height;
  };
  for (std::size_t i = 0; i < kIcon.legend.size(); ++i) {
    const Ink& ink = kIcon.legend[i];
    auto painted = [&](char cell) { return i == 0 ? cell != '.' : cell == ink.symbol; };
    std::vector<Block> blocks;
    for (std::size_t y = 0; y < kIcon.rows.size(); ++y) {
      const std::string_view row = kIcon.rows[y];
      for (std::size_t x = 0; x < row.size();) {
        if (!painted(row[x])) {
          ++x;
          continue;
        }
        std::size_t end = x;
        while (end < row.size() && painted(row[end])) ++end;
        auto above = std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) {
          return b.x == x && b.end == end && b.y + b.height == y;
        });
        if (above != blocks.end()) {
          ++above->height;
        } else {
          blocks.push_back({x, end, y, 1});
        }
        x = end;
      }
    }
    for (const Block& b : blocks) {
      char rect[128];
      std::snprintf(rect, sizeof rect,
                    "  <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\""
                    " fill=\"#%02x%02x%02x\"/>\n",
                    int(b.x) * kCell, int(b.y) * kCell, int(b.end - b.x) * kCell,
                    int(b.height) * kCell, ink.colour.r, ink.colour.g, ink.colour.b);
      svg += rect;
    }
  }
  svg += "</svg>\n";
  return svg;
}

Image IconImage(int size) {
  const int cells = int(kIcon.rows.size());
  Image icon(size, size, kIconTransparent);
  icon.Stamp(kIcon, 0, 0, size / cells);
  return icon;
}

std::string DesktopEntry() {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Q.B.\n"
         "GenericName=Questionnaire adventure\n"
         "GenericName[ja]=質問アドベンチャー\n"
         "Comment=Answer sixty questions on a long road and see what kind of hero you become\n"
         "Comment[ja]="
         "六十の質問に答えながら旅をする、マウスでもキーでも遊べる小さなアドベンチャー\n"
         "Keywords=questionnaire;adventure;quiz;RPG;\n"
         "Keywords[ja]=質問;アドベンチャー;クイズ;RPG;\n"
         "Exec=qb\n"
         "Icon=qb\n"
         "Terminal=false\n"
         "Categories=Game;AdventureGame;\n"
         // The window's class is the program's name, which the desktop matches the running
         // window to this entry by.
         "StartupWMClass=qb\n";
}

}  // namespace assetgen
