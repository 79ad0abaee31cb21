// The font the engine falls back on when the machine has none: every printable ASCII
// character drawn and told apart from the others, at the box's sizes.
#include "platform/core/BuiltInGlyphs.h"

#include <gtest/gtest.h>

#include <set>

namespace qb {
namespace {

// The covered pixels of a glyph, as (row, column) pairs.
std::set<std::pair<int, int>> Covered(const Glyph& g) {
  std::set<std::pair<int, int>> on;
  for (const GlyphRun& r : g.Runs)
    for (int x = r.X; x < r.X + r.Length; ++x) on.insert({r.Row, x});
  return on;
}

TEST(BuiltInGlyphs, EveryPrintableCharacterDrawsAndNoTwoLookTheSame) {
  std::set<std::set<std::pair<int, int>>> seen;
  for (char32_t c = U'!'; c <= U'~'; ++c) {
    const std::optional<Glyph> g = BuiltInGlyph(c, 12, false);
    ASSERT_TRUE(g) << static_cast<char>(c);
    const auto on = Covered(*g);
    EXPECT_FALSE(on.empty()) << static_cast<char>(c);
    EXPECT_TRUE(seen.insert(on).second) << static_cast<char>(c) << " looks like another";
    for (const auto& [row, column] : on) {
      EXPECT_LT(column, g->Width) << static_cast<char>(c);
      EXPECT_LT(row, g->Rows) << static_cast<char>(c);
    }
  }
  EXPECT_TRUE(Covered(*BuiltInGlyph(U' ', 12, false)).empty());
  for (char32_t c : {U'\t', U'\x7F', U'é', U'あ'}) EXPECT_FALSE(HasBuiltInGlyph(c));
  EXPECT_FALSE(BuiltInGlyph(U'あ', 12, false));
}

// Enlarged by whole pixels with the em, as the box is drawn at the window's scale; bold one
// pixel wider, as the engine's own bold is.
TEST(BuiltInGlyphs, GrowsByWholePixelsWithTheEm) {
  const Glyph one = *BuiltInGlyph(U'A', 12, false);
  struct Case {
    int Pixels, Scale;
  };
  for (const Case& k : {Case{8, 1}, Case{12, 1}, Case{23, 1}, Case{24, 2}, Case{36, 3}}) {
    const Glyph g = *BuiltInGlyph(U'A', k.Pixels, false);
    EXPECT_EQ(g.Advance, one.Advance * k.Scale) << k.Pixels;
    EXPECT_EQ(g.Top, one.Top * k.Scale) << k.Pixels;
    EXPECT_EQ(Covered(g).size(), Covered(one).size() * k.Scale * k.Scale) << k.Pixels;
    const FontMetrics m = BuiltInMetrics(k.Pixels);
    EXPECT_EQ(m.Ascent + m.Descent, 12 * k.Scale) << k.Pixels;
    EXPECT_GE(m.Ascent, g.Top) << "capitals stay inside the line";
    EXPECT_GE(m.Descent, g.Rows - g.Top) << "tails stay inside the line";
  }
  const Glyph bold = *BuiltInGlyph(U'l', 12, true);
  const Glyph plain = *BuiltInGlyph(U'l', 12, false);
  EXPECT_EQ(bold.Advance, plain.Advance + 1);
  EXPECT_GT(Covered(bold).size(), Covered(plain).size());
}

}  // namespace
}  // namespace qb
