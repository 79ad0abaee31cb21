#include "platform/core/TextLayout.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/Cp932.h"
#include "platform/core/CacheCheck.h"
#include "platform/core/Fonts.h"
#include "platform/core/PixelFill.h"
#include "platform/core/PixelWriter.h"

namespace qb {
namespace {

struct Key {
  int Face;
  int Points;
  bool Bold;
  std::string Text;
};

// Lookups go by a view of the string, so that finding a layout allocates nothing.
struct KeyView {
  int Face;
  int Points;
  bool Bold;
  std::string_view Text;
};

KeyView View(const Key& k) { return {k.Face, k.Points, k.Bold, k.Text}; }
KeyView View(const KeyView& k) { return k; }

struct KeyHash {
  using is_transparent = void;
  template <class K>
  std::size_t operator()(const K& key) const {
    const KeyView k = View(key);
    return std::hash<std::string_view>{}(k.Text) ^
           (static_cast<std::size_t>(k.Face) * 0x9E3779B97F4A7C15ULL) ^
           (static_cast<std::size_t>(k.Points) << 8) ^ static_cast<std::size_t>(k.Bold);
  }
};

struct KeyEqual {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const KeyView x = View(a), y = View(b);
    return x.Face == y.Face && x.Points == y.Points && x.Bold == y.Bold && x.Text == y.Text;
  }
};

// Enough for every string of several screens; the figures of the status panel make new ones
// all the time, so the cache starts again when it is full rather than growing for hours.
constexpr std::size_t kMaxLayouts = 1024;

// Lays the characters out into layout, which keeps the room its lists already have.
void Make(TextLayout& layout, int faceId, int points, bool bold, std::u32string_view text) {
  FontEngine& fonts = FontEngine::Instance();
  const FontMetrics m = fonts.Metrics(faceId, points);
  layout.Width = 0;
  layout.FirstRow = 0;
  layout.LastRow = -1;
  layout.Left = 0;
  layout.Right = 0;
  layout.Runs.clear();
  layout.Characters.clear();
  bool anyRun = false;
  for (char32_t cp : text) {
    const Glyph& g = fonts.GetGlyph(faceId, points, bold, cp);
    const int left = layout.Width + g.Left, top = m.Ascent - g.Top;
    layout.Characters.push_back({static_cast<int>(layout.Runs.size()), layout.Width});
    for (const GlyphRun& run : g.Runs) {
      const int row = top + run.Row, x = left + run.X;
      layout.Runs.push_back({row, x, run.Length});
      layout.FirstRow = anyRun ? std::min(layout.FirstRow, row) : row;
      layout.LastRow = anyRun ? std::max(layout.LastRow, row) : row;
      layout.Left = anyRun ? std::min(layout.Left, x) : x;
      layout.Right = anyRun ? std::max(layout.Right, x + run.Length) : x + run.Length;
      anyRun = true;
    }
    layout.Width += g.Advance;
  }
}

}  // namespace

const TextLayout& LayoutText(int faceId, int points, bool bold, std::string_view text) {
  static std::unordered_map<Key, TextLayout, KeyHash, KeyEqual> cache;
  auto it = cache.find(KeyView{faceId, points, bold, text});
  if (it != cache.end()) {
    if constexpr (kCheckCaches) {
      // Laid out again from the glyphs, whose own hits are checked where the drawing makes
      // them; the lists are kept from one check to the next.
      static TextLayout again;
      CheckScope scope;
      Make(again, faceId, points, bold, CodePointsFromSjis(text));
      if (again != it->second) {
        CacheMismatch("the text layouts",
                      "\"" + Utf8FromSjis(text) + "\" at " + std::to_string(points) + " points");
      }
    }
    return it->second;
  }
  if (cache.size() >= kMaxLayouts) cache.clear();
  TextLayout layout;
  Make(layout, faceId, points, bold, CodePointsFromSjis(text));
  return cache.emplace(Key{faceId, points, bold, std::string(text)}, std::move(layout))
      .first->second;
}

TextLayout LayoutCodePoints(int faceId, int points, bool bold, std::u32string_view text) {
  TextLayout layout;
  Make(layout, faceId, points, bold, text);
  return layout;
}

void DrawLayout(Bitmap& target, int x, int y, const TextLayout& layout, Colour colour) {
  PixelWriter pixels(target);
  if (!pixels) return;
  const std::uint8_t r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
  for (const TextLayout::Run& run : layout.Runs) {
    const int py = y + run.Row;
    if (py < 0 || py >= target.Height()) continue;
    const int x0 = std::max(x + run.X, 0), x1 = std::min(x + run.X + run.Length, target.Width());
    if (x0 < x1) FillPixels(pixels.Row(py) + 3 * x0, x1 - x0, r, g, b);
  }
}

}  // namespace qb
