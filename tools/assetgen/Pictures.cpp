#include "Pictures.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "PixelFont.h"
#include "shell/PictureSize.h"

namespace assetgen {

namespace {

// A row of rounded humps: period, height in pixels and phase. Summed humps make a ridge line
// of rolling hills without any floating point, so the pictures come out the same everywhere.
struct Hump {
  int period, height, phase;
};

int Ridge(int x, int base, std::initializer_list<Hump> humps) {
  int y = base;
  for (const Hump& h : humps) {
    const int u = ((x + h.phase) % h.period + h.period) % h.period;
    y -= h.height * 4 * u * (h.period - u) / (h.period * h.period);
  }
  return y;
}

// Fills from the ridge line down to the bottom of the band, with an optional lighter rim.
void FillBelowRidge(Image& image, int bottom, Rgb body, Rgb rim, int base,
                    std::initializer_list<Hump> humps) {
  for (int x = 0; x < image.Width(); ++x) {
    const int top = Ridge(x, base, humps);
    for (int y = top; y < bottom; ++y) image.Set(x, y, y == top ? rim : body);
  }
}

void Stars(Image& image, std::uint32_t seed, int count, int top, int bottom,
           std::initializer_list<Rgb> shades) {
  Speckle speckle(seed);
  const std::vector<Rgb> palette(shades);
  for (int i = 0; i < count; ++i) {
    const int x = speckle.Below(image.Width());
    const int y = top + speckle.Below(bottom - top);
    image.Set(x, y, palette[std::size_t(speckle.Below(int(palette.size())))]);
  }
}

// ---------------------------------------------------------------------------------------
// The start screen is drawn on a 256 x 192 canvas and doubled, so that every element keeps
// the same chunky pixel as the backgrounds next to it.

constexpr int kStartScale = 2;

// The title's letters, 9 x 11 cells each; the full stops are 3 cells wide.
// clang-format off
constexpr std::string_view kTitleQ[] = {
  "..#####...",
  ".#######..",
  "###...###.",
  "##.....##.",
  "##.....##.",
  "##.....##.",
  "##.##..##.",
  "##..##.##.",
  "###..####.",
  ".########.",
  "..#####.##",
};
constexpr std::string_view kTitleB[] = {
  "#######..",
  "########.",
  "##....###",
  "##....###",
  "#######..",
  "########.",
  "##.....##",
  "##.....##",
  "##....###",
  "########.",
  "#######..",
};
constexpr std::string_view kTitleDot[] = {
  "...", "...", "...", "...", "...", "...", "...", "...", "###", "###", "###",
};
// clang-format on

struct TitleMask {
  int width, height;
  std::vector<bool> on;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && on[std::size_t(y) * width + x];
  }
};

TitleMask BuildTitleMask(int cell) {
  struct Part {
    const std::string_view* rows;
    int columns;
  };
  const Part parts[] = {{kTitleQ, 10}, {kTitleDot, 3}, {kTitleB, 9}, {kTitleDot, 3}};
  constexpr int kGap = 2;
  int columns = 0;
  for (const Part& p : parts) columns += p.columns + kGap;
  columns -= kGap;
  TitleMask mask{columns * cell, 11 * cell, {}};
  mask.on.assign(std::size_t(mask.width) * mask.height, false);
  int left = 0;
  for (const Part& p : parts) {
    for (int row = 0; row < 11; ++row)
      for (int column = 0; column < p.columns; ++column)
        if (p.rows[row][std::size_t(column)] == '#')
          for (int dy = 0; dy < cell; ++dy)
            for (int dx = 0; dx < cell; ++dx)
              mask.on[std::size_t(row * cell + dy) * mask.width + (left + column) * cell + dx] =
                  true;
    left += p.columns + kGap;
  }
  return mask;
}

void DrawTitle(Image& canvas, int x0, int y0, int cell) {
  const TitleMask mask = BuildTitleMask(cell);
  const Rgb shadow = Hex(0x07040f);
  const Rgb outline = Hex(0x2a0f22);
  // Gold at the top running to ember red at the bottom, in dithered bands.
  const std::vector<Rgb> fill = {Hex(0xfff2a8), Hex(0xffd04a), Hex(0xffa030), Hex(0xe8602a),
                                 Hex(0xb83a2a)};
  const Rgb highlight = Hex(0xfffbe6);
  const Rgb innerShade = Hex(0x8a2a26);
  auto near = [&](int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (mask.At(x + dx, y + dy)) return true;
    return false;
  };
  for (int y = -2; y < mask.height + 5; ++y)
    for (int x = -2; x < mask.width + 5; ++x) {
      const int px = x0 + x, py = y0 + y;
      if (mask.At(x, y)) {
        if (!mask.At(x, y - 1)) {
          canvas.Set(px, py, highlight);
        } else if (!mask.At(x + 1, y) || !mask.At(x, y + 1)) {
          canvas.Set(px, py, innerShade);
        } else {
          const int position = y * 4 * 16 / mask.height;
          const int index = std::min(position / 16, 3);
          const bool upper = Bayer(px, py) < position - index * 16;
          const int stop = index + (upper ? 1 : 0);
          canvas.Set(px, py, fill[std::size_t(stop)]);
        }
      } else if (near(x, y, 1)) {
        canvas.Set(px, py, outline);
      } else if (near(x - 3, y - 3, 1)) {
        canvas.Set(px, py, shadow);
      }
    }
}

// A lone watchtower on the hill, where the road of the game begins.
// clang-format off
const PixelMap kStartTower = {
    {{'#', Hex(0x0c0818)}, {'=', Hex(0x1c1430)}, {'o', Hex(0xffc24a)}, {'y', Hex(0xa86a2a)},
     {'^', Hex(0x140c22)}, {'f', Hex(0xd0484a)}, {'|', Hex(0x3a3050)}},
    {
        "......|.......",
        "......|ff.....",
        "......|fff....",
        "......|.......",
        ".....^^^......",
        "....^^^^^.....",
        "...^^^^^^^....",
        "..^^^^^^^^^...",
        ".^^^^^^^^^^^..",
        "..#########...",
        "..#=#=#=#=#...",
        "..#########...",
        "...#######....",
        "...##ooo##....",
        "...##oyo##....",
        "...#######....",
        "...#######....",
        "...####o##....",
        "...####y##....",
        "...#######....",
        "...#######....",
        "..##o######...",
        "..##y######...",
        "..#########...",
        "..#########...",
        ".###########..",
        ".###########..",
        "#############.",
    }};
// clang-format on

// ---------------------------------------------------------------------------------------
// The title scene: a castle under the moon, with the game's initials in the sky.

// clang-format off
const PixelMap kMoon = {
    {{'o', Hex(0xf4ecb8)}, {'c', Hex(0xc8be88)}, {'-', Hex(0x3a3a6a)}},
    {
        "..ooo..",
        ".oooc-.",
        "oooc...",
        "oooc...",
        "oooc...",
        ".oooc-.",
        "..ooo..",
    }};
// clang-format on

// The letters sit in the sky like a constellation of gold blocks, with a dark drop shadow so
// they stand off the stars.
// clang-format off
const PixelMap kTitleLetters = {
    {{'#', Hex(0xffd24a)}, {'+', Hex(0xfff2a8)}, {'=', Hex(0xc8842a)}, {'s', Hex(0x05060f)}},
    {
        ".++++++....+++++++..",
        "+######s...+######+.",
        "##ssss##s..##sssss##",
        "##s...##s..##s...##s",
        "##s...##s..##s..##ss",
        "##s...##s..######ss.",
        "##s#..##s..##ssss##.",
        "##s.#.##s..##s...##s",
        "##s..###s..##s...##s",
        "=######=s..=######=s",
        ".=====s=#..=======ss",
        "..sssss.ss..sssssss.",
    }};
// clang-format on

// A castle of three towers with lit windows, a banner and an open gate, moonlit from the
// right.
// clang-format off
const PixelMap kCastle = {
    {{'#', Hex(0x1b1638)}, {'=', Hex(0x3a3268)}, {'o', Hex(0xffcc50)}, {'y', Hex(0xb8782a)},
     {'^', Hex(0x231c44)}, {'r', Hex(0x3e3470)}, {'f', Hex(0xd84a54)}, {'|', Hex(0x6a6494)},
     {'d', Hex(0x0a0814)}, {'g', Hex(0x7a4a24)}, {'w', Hex(0xe09a3a)}},
    {
        "............|...............",
        "............|ff.............",
        "............|fff............",
        "...........^^^r.............",
        "..........^^^^rr............",
        ".........^^^^^^rr...........",
        "........^^^^^^^^rr..........",
        ".........######=............",
        ".........#o##o#=............",
        ".........#y##y#=............",
        "..|......######=.........|..",
        "..|ff....######=.........|f.",
        ".^^^r....######=........^^^r",
        "^^^^^r...######=.......^^^^r",
        ".####=#.#.#.#.#=#.#.#..####=",
        ".#o##=#########=#####..#o##=",
        ".#y##=####o####=#####..#y##=",
        ".####=#########=###########=",
        ".####=#########=####o######=",
        ".####=####ddd##=####y######=",
        ".####=###ddddd#=###########=",
        ".####=###dgwgd#=###########=",
        ".####=###dgwgd#=###########=",
        "############################",
    }};
// clang-format on

// The moonlit track that climbs from the foreground to the gate.
// clang-format off
const PixelMap kTitlePath = {
    {{'p', Hex(0x2c2852)}, {'q', Hex(0x3a3564)}},
    {
        "...........pp....",
        "..........ppq....",
        ".........ppqq....",
        "........ppqq.....",
        ".......ppqqq.....",
        ".....pppqqq......",
        "...ppppqqq.......",
        ".pppppqqqq.......",
        "pppppqqqq........",
    }};
// clang-format on

// ---------------------------------------------------------------------------------------
// The departure: the town's west gate against the dawn, the road leading out through it.

// clang-format off
const PixelMap kDawnClouds = {
    {{'c', Hex(0x8a4a78)}, {'l', Hex(0xc06a78)}},
    {
        "..........................................lllll.......",
        "...cccc................................lllccccccll.....",
        ".cccccccccc......................lllcccccccc..........",
        "....ccccccccccc...........................ccc.........",
        "...........................llll.......................",
        "......................lllcccccccl.....................",
    }};
// clang-format on

// clang-format off
const PixelMap kRisingSun = {
    {{'o', Hex(0xfff0c0)}, {'y', Hex(0xffd890)}, {'h', Hex(0xf8b870)}},
    {
        "....hhhhhh....",
        "..hhyyyyyyhh..",
        ".hyyyooooyyyh.",
        "hyyoooooooyyyh",
        "hyoooooooooyyh",
        "yoooooooooooyy",
        "oooooooooooooo",
        "oooooooooooooo",
    }};
// clang-format on

// The road runs from the gate's arch to the bottom edge, widening as it comes nearer.
// clang-format off
const PixelMap kDepartureRoad = {
    {{'r', Hex(0x8a6a58)}, {'s', Hex(0x74584a)}, {'e', Hex(0x5a4638)}},
    {
        "..........................errrrrrsrrre..........................",
        ".........................errsrrrrrrrrre.........................",
        "........................errrrrrrrrsrrrre........................",
        ".......................errrrrsrrrrrrrrrre.......................",
        "......................ersrrrrrrrrrrsrrrrre......................",
        ".....................errrrrrrrsrrrrrrrrrrse.....................",
        "....................errrrsrrrrrrrrrrsrrrrrre....................",
        "...................esrrrrrrrrrrsrrrrrrrrrrsre...................",
        "..................errrrrrrsrrrrrrrrrrsrrrrrrre..................",
        ".................errrsrrrrrrrrrrsrrrrrrrrrrsrre.................",
        "................errrrrrrrrrsrrrrrrrrrrsrrrrrrrre................",
        "...............errrrrrsrrrrrrrrrrsrrrrrrrrrrsrrre...............",
        "..............errsrrrrrrrrrrsrrrrrrrrrrsrrrrrrrrre..............",
        ".............errrrrrrrrsrrrrrrrrrrsrrrrrrrrrrsrrrre.............",
    }};
// clang-format on

// The hero, seen from behind, setting out with a pack on the back.
// clang-format off
const PixelMap kTraveller = {
    {{'h', Hex(0x2a1a18)}, {'c', Hex(0x3c5a7a)}, {'p', Hex(0x6a4a2a)}, {'l', Hex(0x2a2430)},
     {'s', Hex(0x6a5044)}},
    {
        ".hh.",
        ".hh.",
        "cppc",
        "cppc",
        ".cc.",
        ".ll.",
        ".l.l",
        "ssss",
    }};
// clang-format on

// Wall, towers and arch are backlit by the low sun: dark faces, a warm rim on their tops.
// clang-format off
const PixelMap kTownGate = {
    {{'#', Hex(0x3a2c44)}, {'=', Hex(0x4a3a52)}, {'+', Hex(0xc07a5a)}, {'^', Hex(0x2c2238)},
     {'r', Hex(0x7a4a50)}, {'w', Hex(0xffc870)}, {'f', Hex(0xe05048)}, {'|', Hex(0x8a6a6a)},
     {'k', Hex(0x5a4658)}, {'b', Hex(0x2a2032)}},
    {
        "..................|.........................|...................",
        "..................|ff.......................|ff.................",
        "..................|f........................|f..................",
        ".................^^^r......................^^^r.................",
        "................^^^^^r....................^^^^^r................",
        "...............^^^^^^^r..................^^^^^^^r...............",
        "..............^^^^^^^^^r................^^^^^^^^^r..............",
        "..............#########=................#########=..............",
        "..............#########=................#########=..............",
        "..............####w####=................####w####=..............",
        "..............####w####=................####w####=..............",
        "+.+.+.+.+.+.+.#########=+.+.+.+.+.+.+.+.#########=+.+.+.+.+.+.+.",
        "++++++++++++++#########=++++++++++++++++#########=++++++++++++++",
        "#######################=#########################=##############",
        "###=#####=#####=#####=#=###=##k##k#####=#####=###=#=#####=#####=",
        "#######################=####k#....#k#############=##############",
        "=#####=#####=#####=####==##k........k#####=#####==####=#####=###",
        "#######################=##k..........k###########=##############",
        "###=#####=#####=#####=#=#k............k=#####=###=#=#####=#####=",
        "#######################=#k............k##########=##############",
        "=#####=#####=#####=####==k............k###=#####==####=#####=###",
        "#######################=#k............k##########=##############",
        "###=#####=#####=#####=#=#k............k=#####=###=#=#####=#####=",
        "bbbbbbbbbbbbbbbbbbbbbbbbbk............kbbbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbbbbbbbbbbbbbbbbbbbbbbbk............kbbbbbbbbbbbbbbbbbbbbbbbbb",
    }};
// clang-format on

// ---------------------------------------------------------------------------------------
// The road: a track across fields at dusk, shown behind the whole game, so it stays dim and
// quiet for the texts drawn over it.

// clang-format off
const PixelMap kDuskClouds = {
    {{'c', Hex(0x2c3050)}, {'l', Hex(0x3a3a5a)}},
    {
        "..............................................................",
        "........cccccc.............................llll...............",
        "....cccccccccccccc.....................lllllccccll............",
        "..........ccccccccccc.....................ccccccc.............",
        "..............................................................",
        "..........................lllll...............................",
        ".....................llllcccccccll............................",
        "..........................ccccc...............................",
    }};
// clang-format on

// A few trees and a waymark along the horizon.
// clang-format off
const PixelMap kRoadsideTrees = {
    {{'t', Hex(0x1a2a24)}, {'u', Hex(0x22342c)}, {'k', Hex(0x2a2420)}, {'w', Hex(0x5a5040)}},
    {
        "...........................................................t....",
        "......tt..................................................ttt...",
        ".....tttu.................................tt.............ttttu..",
        ".....tttu...............................tttu..............tu...",
        "......tu.................................tu................k....",
        ".......k...............................w..k................k....",
        ".......k...............................k........................",
        "...............................................................",
        "....................................................tt.........",
        "...................................................tttu........",
        "...................................................ttttu.......",
        "....................................................tu.........",
        ".....................................................k.........",
    }};
// clang-format on

}  // namespace

Image StartScreen() {
  constexpr int kWidth = qb::kPictureWidth / kStartScale,
                kHeight = qb::kPictureHeight / kStartScale;
  Image canvas(kWidth, kHeight);
  canvas.DitheredRamp(0, 150,
                      {Hex(0x05071a), Hex(0x0a0f2c), Hex(0x141843), Hex(0x231d58), Hex(0x3a2468)});
  Stars(canvas, 0x51a7u, 110, 0, 140,
        {Hex(0x3c4270), Hex(0x5a608e), Hex(0x8a90c0), Hex(0xc8ccf0), Hex(0xffffff)});
  // A few bright stars with a cross of glow.
  for (const auto& [x, y] : {std::pair{22, 18}, {231, 30}, {200, 96}, {40, 120}, {128, 10}}) {
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      canvas.Set(x + dx, y + dy, Hex(0x7a80c0));
    canvas.Set(x, y, Hex(0xffffff));
  }

  // Far and near hills, the near ones nearly black so the hints at the bottom read well.
  FillBelowRidge(canvas, kHeight, Hex(0x1e1440), Hex(0x34245e), 152,
                 {{97, 10, 11}, {61, 6, 40}, {37, 3, 5}});
  FillBelowRidge(canvas, kHeight, Hex(0x0b0818), Hex(0x1a1230), 166, {{83, 12, 30}, {53, 5, 9}});
  canvas.Stamp(kStartTower, 222, Ridge(228, 166, {{83, 12, 30}, {53, 5, 9}}) - 26);

  DrawTitle(canvas, (kWidth - 31 * 5) / 2, 26, 5);

  const std::string_view subtitle = "SIXTY QUESTIONS, ONE LONG ROAD";
  PixelFont::WriteShadowed(canvas, subtitle, (kWidth - PixelFont::TextWidth(subtitle, 1)) / 2, 96,
                           1, Hex(0xc4b4ff), Hex(0x1a1030));
  // A thin ornament under the subtitle.
  for (int x = 78; x < kWidth - 78; ++x)
    if (x % 4 != 0) canvas.Set(x, 107, Hex(0x5a4a9a));
  canvas.Set(kWidth / 2, 107, Hex(0xffd04a));

  const std::string_view click = "CLICK TO START";
  PixelFont::WriteShadowed(canvas, click, (kWidth - PixelFont::TextWidth(click, 2)) / 2, 132, 2,
                           Hex(0xfff0c0), Hex(0x3a1a40));
  const std::string_view reset = "F1: RESET";
  PixelFont::Write(canvas, reset, kWidth - PixelFont::TextWidth(reset, 1) - 8, kHeight - 12, 1,
                   Hex(0x8e88b0));
  return canvas.Enlarged(kStartScale);
}

Image TitleScene() {
  Image image(qb::kBackgroundWidth, qb::kBackgroundHeight);
  image.DitheredRamp(0, 40,
                     {Hex(0x060818), Hex(0x0b1030), Hex(0x141a48), Hex(0x221f58), Hex(0x33296a)});
  Stars(image, 0x7177u, 34, 0, 30, {Hex(0x4a5080), Hex(0x7a80b0), Hex(0xc0c6ee)});
  image.Stamp(kMoon, 52, 5);
  FillBelowRidge(image, qb::kBackgroundHeight, Hex(0x1d1838), Hex(0x2c2650), 40,
                 {{64, 6, 18}, {23, 2, 4}});
  image.Stamp(kCastle, 32, 12);
  FillBelowRidge(image, qb::kBackgroundHeight, Hex(0x0f0c20), Hex(0x1a1634), 45,
                 {{57, 5, 9}, {19, 1, 3}});
  image.Stamp(kTitlePath, 33, 36);
  image.Stamp(kTitleLetters, 4, 9);
  return image;
}
Image DepartureScene() {
  Image image(qb::kBackgroundWidth, qb::kBackgroundHeight);
  image.DitheredRamp(
      0, 34,
      {Hex(0x1c2050), Hex(0x3a2e6a), Hex(0x6a3c78), Hex(0xa8506e), Hex(0xd8705a), Hex(0xf0a060)});
  Stars(image, 0x0a0au, 8, 0, 8, {Hex(0x5a5a90), Hex(0x8a86b8)});
  image.Stamp(kDawnClouds, 0, 6);
  image.Stamp(kRisingSun, 25, 26);
  FillBelowRidge(image, qb::kBackgroundHeight, Hex(0x6a4a58), Hex(0x8a5a5a), 34,
                 {{37, 2, 8}, {17, 1, 2}});
  // Fields on both sides of the road, darker towards the viewer.
  image.DitheredRamp(35, 48, {Hex(0x4a4a40), Hex(0x34382e), Hex(0x232820)});
  image.Stamp(kDepartureRoad, 0, 34);
  image.Stamp(kTownGate, 0, 9);
  image.Stamp(kTraveller, 30, 37);
  return image;
}
Image RoadScene() {
  Image image(qb::kBackgroundWidth, qb::kBackgroundHeight);
  image.DitheredRamp(0, 20,
                     {Hex(0x1a2040), Hex(0x232a4a), Hex(0x2e3454), Hex(0x3c3e5c), Hex(0x4c4862)});
  image.Stamp(kDuskClouds, 0, 3);
  FillBelowRidge(image, 21, Hex(0x2a3246), Hex(0x343c54), 20, {{29, 3, 20}, {13, 1, 5}});

  // Fields in perspective: rows of plots that widen towards the viewer and seams that fan
  // out from the vanishing point, in a few close, muted greens so that text over them reads.
  constexpr int kVanishX = 40, kVanishY = 18, kHorizon = 20;
  constexpr int kRowEdges[] = {20, 21, 23, 26, 30, 35, 41, qb::kBackgroundHeight};
  const Rgb plots[] = {Hex(0x24382a), Hex(0x2a3e2c), Hex(0x30402c),
                       Hex(0x283a30), Hex(0x343e2a), Hex(0x22342a)};
  for (int y = kHorizon; y < qb::kBackgroundHeight; ++y) {
    int band = 0;
    while (kRowEdges[band + 1] <= y) ++band;
    const int depth = y - kVanishY;
    for (int x = 0; x < qb::kBackgroundWidth; ++x) {
      const int spread = (x - kVanishX) * 6 / depth;
      const int column = (spread + 600) / 9;
      const Rgb plot = plots[std::size_t((band * 5 + column * 3) % 6)];
      Rgb colour = plot;
      // Furrows in every other plot, and a darker seam along each row edge.
      if ((band + column) % 2 == 0 && ((spread + 600) % 3) == 0)
        colour = Mix(plot, Hex(0x141e18), 80);
      if (y == kRowEdges[band] && band > 0) colour = Mix(plot, Hex(0x141e18), 110);
      image.Set(x, y, colour);
    }
  }

  // The road, a dusty track that bends gently on its way to the horizon.
  for (int y = kHorizon; y < qb::kBackgroundHeight; ++y) {
    const int depth = y - kHorizon;
    const int centre = kVanishX + depth * depth / 70 - depth / 6;
    const int half = depth * 9 / 28;
    for (int x = centre - half - 1; x <= centre + half + 1; ++x) {
      const bool edge = x < centre - half || x > centre + half;
      Rgb colour = edge ? Hex(0x3a382e) : Hex(0x4e4438);
      if (!edge && Bayer(x, y) == 0) colour = Hex(0x5a4e40);
      if (!edge && Bayer(x * 3, y) == 15 && depth > 10) colour = Hex(0x443a30);
      image.Set(x, y, colour);
    }
  }
  image.Stamp(kRoadsideTrees, 0, 12);
  return image;
}

}  // namespace assetgen
