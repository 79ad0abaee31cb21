#include "platform/core/TextLayout.h"

#include <algorithm>
#include <list>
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
// all the time, so the cache keeps this many rather than growing for hours.
constexpr std::size_t kMaxLayouts = 1024;

// A layout, and its place in the order of use.
struct Entry {
  TextLayout Layout;
  std::list<const Key*>::iterator Age;
};

using Layouts = std::unordered_map<Key, Entry, KeyHash, KeyEqual>;

// Lays the characters out into layout, which keeps the room its lists already have. The
// runs are counted first and written in place: the check of the cache lays out every string
// again at each hit, and a list grown run by run is most of that.
void Make(TextLayout& layout, int faceId, int points, bool bold, std::u32string_view text) {
  FontEngine& fonts = FontEngine::Instance();
  const FontMetrics m = fonts.Metrics(faceId, points);
  thread_local std::vector<const Glyph*> glyphs;
  glyphs.clear();
  std::size_t runs = 0;
  for (char32_t cp : text) {
    glyphs.push_back(&fonts.GetGlyph(faceId, points, bold, cp));
    runs += glyphs.back()->Runs.size();
  }
  layout.Runs.resize(runs);
  layout.Characters.resize(glyphs.size());
  TextLayout::Run* out = layout.Runs.data();
  TextLayout::Character* character = layout.Characters.data();
  int width = 0, firstRow = 0, lastRow = -1, left = 0, right = 0;
  bool anyRun = false;
  for (const Glyph* g : glyphs) {
    const int x0 = width + g->Left, top = m.Ascent - g->Top;
    *character++ = {static_cast<int>(out - layout.Runs.data()), width};
    for (const GlyphRun& run : g->Runs) {
      const int row = top + run.Row, x = x0 + run.X;
      *out++ = {row, x, run.Length};
      firstRow = anyRun ? std::min(firstRow, row) : row;
      lastRow = anyRun ? std::max(lastRow, row) : row;
      left = anyRun ? std::min(left, x) : x;
      right = anyRun ? std::max(right, x + run.Length) : x + run.Length;
      anyRun = true;
    }
    width += g->Advance;
  }
  layout.Width = width;
  layout.FirstRow = firstRow;
  layout.LastRow = lastRow;
  layout.Left = left;
  layout.Right = right;
}

}  // namespace

const TextLayout& LayoutText(int faceId, int points, bool bold, std::string_view text) {
  // The least recently used layout makes way when the cache is full. What the game keeps
  // showing (its questions, answers and messages, run after run) stays, while the figures
  // drawn once go; emptying the whole cache would lay out every string of the screen anew.
  static Layouts cache;
  static std::list<const Key*> recent;  // the most recently used first
  auto it = cache.find(KeyView{faceId, points, bold, text});
  if (it != cache.end()) {
    recent.splice(recent.begin(), recent, it->second.Age);
    if constexpr (kCheckCaches) {
      // Laid out again from the glyphs, whose own hits are checked where the drawing makes
      // them; the lists are kept from one check to the next.
      static TextLayout again;
      CheckScope scope;
      Make(again, faceId, points, bold, CodePointsFromSjis(text));
      if (again != it->second.Layout) {
        CacheMismatch("the text layouts",
                      "\"" + Utf8FromSjis(text) + "\" at " + std::to_string(points) + " points");
      }
    }
    return it->second.Layout;
  }
  if (cache.size() >= kMaxLayouts) {
    // The least recently used makes way, and its node, key and lists take the new layout:
    // a cache that is full makes its layouts without allocating.
    auto node = cache.extract(cache.find(View(*recent.back())));
    recent.pop_back();
    node.key().Face = faceId;
    node.key().Points = points;
    node.key().Bold = bold;
    node.key().Text.assign(text);
    Make(node.mapped().Layout, faceId, points, bold, CodePointsFromSjis(text));
    it = cache.insert(std::move(node)).position;
  } else {
    Entry entry;
    Make(entry.Layout, faceId, points, bold, CodePointsFromSjis(text));
    it = cache.emplace(Key{faceId, points, bold, std::string(text)}, std::move(entry)).first;
  }
  // The key stays where the map's node is, for the node's life.
  recent.push_front(&it->first);
  it->second.Age = recent.begin();
  return it->second.Layout;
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
