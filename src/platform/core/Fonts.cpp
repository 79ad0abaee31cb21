#include "platform/core/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/Cp932.h"
#include "platform/ReadOnlyFile.h"
#include "platform/core/BuiltInGlyphs.h"
#include "platform/core/CacheCheck.h"
#include "platform/core/FontSource.h"
#include "platform/core/Owned.h"

namespace qb {
namespace {

using LibraryOwner = Owned<FT_LibraryRec_, FT_Done_FreeType>;
using FaceOwner = Owned<FT_FaceRec_, FT_Done_Face>;

LibraryOwner OpenLibrary() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  return LibraryOwner(library);
}

// A font file read as FreeType asks for its parts, instead of mapped whole into memory: of a
// face of several megabytes (6 MB for the usual Japanese one) every page FreeType touched
// would stay resident while the game runs, about 1.5 MB once a question and its answers are
// drawn; read this way only the tables FreeType keeps take memory, and a glyph's outline is
// read when the glyph is first drawn and let go after. FreeType reads a glyph's metrics a
// few bytes at a time, so small reads come from a few blocks of the file kept at hand.
class FaceFile {
 public:
  explicit FaceFile(const std::string& path) : file_(path) {
    stream_.descriptor.pointer = this;
    stream_.size = static_cast<unsigned long>(std::max<std::int64_t>(file_.Size(), 0));
    stream_.read = Read;
  }
  bool IsOpen() const { return file_.IsOpen(); }
  FT_Stream Stream() { return &stream_; }

 private:
  static constexpr std::size_t kBlockBytes = 4096, kBlocks = 32;
  struct Block {
    std::uint64_t Number = 0, LastUse = 0;
    std::size_t Bytes = 0;  // 0: not read
    std::uint8_t Data[kBlockBytes];
  };

  // FreeType's way to read: `count` bytes at `offset`, the count read; with no count, a seek,
  // 0 where it may go.
  static unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                            unsigned long count) {
    auto* self = static_cast<FaceFile*>(stream->descriptor.pointer);
    if (count == 0) return offset <= stream->size ? 0 : 1;
    if (count > kBlockBytes) return self->ReadDirect(offset, buffer, count);
    unsigned long done = 0;
    while (done < count) {
      const std::uint64_t at = offset + done;
      const Block* block = self->BlockAt(at / kBlockBytes);
      const std::size_t from = at % kBlockBytes;
      if (!block || from >= block->Bytes) break;
      const std::size_t n = std::min<std::size_t>(block->Bytes - from, count - done);
      std::memcpy(buffer + done, block->Data + from, n);
      done += n;
    }
    return done;
  }

  // A failed read is a short one: FreeType says the face's error where it needs the bytes.
  unsigned long ReadDirect(unsigned long offset, unsigned char* buffer, unsigned long count) {
    return static_cast<unsigned long>(
        file_.ReadAt(static_cast<std::int64_t>(offset), buffer, count).value_or(0));
  }

  // The block of that number, read now if it is not at hand (in place of the one used
  // longest ago); null when it cannot be read.
  const Block* BlockAt(std::uint64_t number) {
    Block* oldest = nullptr;
    for (std::unique_ptr<Block>& b : blocks_) {
      if (b->Bytes > 0 && b->Number == number) {
        b->LastUse = ++uses_;
        return b.get();
      }
      if (!oldest || b->LastUse < oldest->LastUse) oldest = b.get();
    }
    if (blocks_.size() < kBlocks) {
      blocks_.push_back(std::make_unique<Block>());
      oldest = blocks_.back().get();
    }
    oldest->Number = number;
    oldest->LastUse = ++uses_;
    oldest->Bytes =
        ReadDirect(static_cast<unsigned long>(number * kBlockBytes), oldest->Data, kBlockBytes);
    return oldest->Bytes > 0 ? oldest : nullptr;
  }

  ReadOnlyFile file_;
  FT_StreamRec stream_{};
  std::vector<std::unique_ptr<Block>> blocks_;
  std::uint64_t uses_ = 0;
};

// The face has the characters of the game's Japanese text: kana and kanji.
bool CoversJapanese(FT_Face face) {
  return face && FT_Get_Char_Index(face, 0x3042) != 0 && FT_Get_Char_Index(face, 0x6F22) != 0;
}

}  // namespace

struct FontEngine::Impl {
  LibraryOwner library = OpenLibrary();
  // The files the faces below read from, for as long as the faces.
  std::vector<std::unique_ptr<FaceFile>> files;
  // One face per requested name, by its id; faces are opened once and kept for the
  // program's life. A face is null when no font at all can be found: its text is then drawn
  // in the built-in font, which has the Latin letters, so an English message still reads.
  std::vector<FaceOwner> faces;
  std::map<std::string, int> faceIds;
  std::string lastName;
  int lastId = -1;
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  std::map<std::pair<int, int>, FontMetrics> metrics;
  bool japanese = false;
  bool warned = false;

  // The id of the face for a name, opened on first use; its face is null when no font at all
  // can be found.
  int Id(const std::string& sjisName) {
    if (lastId >= 0 && sjisName == lastName) {
      if constexpr (kCheckCaches) {
        auto known = faceIds.find(sjisName);
        if (known == faceIds.end() || known->second != lastId) {
          CacheMismatch("the last face asked for", Utf8FromSjis(sjisName));
        }
      }
      return lastId;
    }
    auto it = faceIds.find(sjisName);
    if (it == faceIds.end()) {
      FaceOwner owner;
      const std::optional<FontFile> file = FindFontFile(Utf8FromSjis(sjisName));
      FT_Face face = nullptr;
      if (library && file) {
        auto read = std::make_unique<FaceFile>(file->Path);
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = read->Stream();
        if (read->IsOpen() && FT_Open_Face(library.get(), &args, file->Index, &face) == 0) {
          owner.reset(face);
          files.push_back(std::move(read));
        }
      }
      japanese = japanese || CoversJapanese(owner.get());
      if (!japanese && !warned) {
        warned = true;
        std::fprintf(stderr,
                     "qb: no Japanese font found (install fonts-ipafont-gothic); "
                     "Japanese text will not show\n");
      }
      faces.push_back(std::move(owner));
      it = faceIds.emplace(sjisName, static_cast<int>(faces.size()) - 1).first;
    }
    lastName = sjisName;
    lastId = it->second;
    return lastId;
  }

  // The size a face was last set to, by face. Setting a TrueType face's size, even to the
  // one it has, makes FreeType run the font's own programs again (its set-up and its size's
  // hinting) before the next glyph: a face set once per size change draws the same glyphs.
  std::unordered_map<FT_Face, int> sizeSet;

  bool SetSize(FT_Face face, int pixels) {
    auto it = sizeSet.find(face);
    if (it != sizeSet.end() && it->second == pixels) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
      sizeSet.erase(face);
      return false;
    }
    sizeSet[face] = pixels;
    return true;
  }

  FontMetrics Measure(FT_Face face, int pixels) {
    FontMetrics m;
    if (SetSize(face, pixels)) {
      // The cell is the face's ascent and descent taken together, scaled and rounded once.
      // Each rounded up on its own would make the cell a pixel taller than the em, and opaque
      // lines set one em apart would cover the background rows meant to stay between them.
      // The baseline sits at the ascent rounded to the nearest pixel; the descent is what is
      // left.
      const FT_Size_Metrics& size = face->size->metrics;
      FT_Pos ascent = size.ascender, cell = size.ascender - size.descender;  // 26.6 pixels
      if (FT_IS_SCALABLE(face)) {
        ascent = FT_MulFix(face->ascender, size.y_scale);
        cell = FT_MulFix(face->ascender - face->descender, size.y_scale);
      }
      m.Ascent = static_cast<int>((ascent + 32) >> 6);
      m.Descent = std::max(static_cast<int>((cell + 32) >> 6) - m.Ascent, 0);
    }
    return m;
  }

  Glyph Render(FT_Face face, int pixels, bool bold, char32_t codePoint) {
    Glyph g;
    RenderInto(g, face, pixels, bold, codePoint);
    return g;
  }

  // Renders into `g`, keeping the room its runs have: the check of the glyph cache renders
  // a glyph again at every hit.
  void RenderInto(Glyph& g, FT_Face face, int pixels, bool bold, char32_t codePoint) {
    g.Left = g.Top = g.Width = g.Rows = g.Advance = 0;
    g.Runs.clear();
    if (face && pixels > 0 && SetSize(face, pixels) &&
        FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
      FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      g.Left = slot->bitmap_left;
      g.Top = slot->bitmap_top;
      g.Rows = static_cast<int>(bm.rows);
      g.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
      int width = static_cast<int>(bm.width);
      // Bold as the toolkit made it: the glyph struck twice, one pixel apart, one pixel wider.
      g.Width = width + (bold ? 1 : 0);
      if (bold) ++g.Advance;
      thread_local std::vector<std::uint8_t> covered;
      covered.assign(static_cast<std::size_t>(g.Width), 0);
      for (int y = 0; y < g.Rows; ++y) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::fill(covered.begin(), covered.end(), 0);
        for (int x = 0; x < width; ++x) {
          bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0
                                                        : row[x] >= 128;
          if (!on) continue;
          covered[static_cast<std::size_t>(x)] = 1;
          if (bold) covered[static_cast<std::size_t>(x) + 1] = 1;
        }
        for (int x = 0; x < g.Width;) {
          if (!covered[static_cast<std::size_t>(x)]) {
            ++x;
            continue;
          }
          int start = x;
          while (x < g.Width && covered[static_cast<std::size_t>(x)]) ++x;
          g.Runs.push_back({y, start, x - start});
        }
      }
    } else if (pixels > 0) {
      if (!face) {
        if (std::optional<Glyph> builtIn = BuiltInGlyph(codePoint, pixels, bold)) {
          g = *builtIn;
          return;
        }
      }
      g.Advance = pixels / 2;
    }
  }
};

FontEngine& FontEngine::Instance() {
  static FontEngine engine;
  return engine;
}

FontEngine::FontEngine() : impl_(std::make_unique<Impl>()) {}
FontEngine::~FontEngine() = default;

int FontEngine::PixelsFromPoints(int points) {
  return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

int FontEngine::FaceId(const std::string& faceName) { return impl_->Id(faceName); }

void FontEngine::SayNoJapaneseFont(bool say) { impl_->warned = !say || impl_->warned; }

bool FontEngine::HasGlyph(int faceId, char32_t codePoint) {
  FT_Face face = impl_->faces[static_cast<std::size_t>(faceId)].get();
  if (!face) return HasBuiltInGlyph(codePoint);
  return FT_Get_Char_Index(face, codePoint) != 0;
}

FontMetrics FontEngine::Metrics(int faceId, int points) {
  int pixels = PixelsFromPoints(points);
  FT_Face face = impl_->faces[static_cast<std::size_t>(faceId)].get();
  if (pixels <= 0) return {};
  if (!face) return BuiltInMetrics(pixels);
  auto key = std::make_pair(faceId, pixels);
  auto it = impl_->metrics.find(key);
  if (it != impl_->metrics.end()) {
    if constexpr (kCheckCaches) {
      if (impl_->Measure(face, pixels) != it->second) {
        CacheMismatch("the font metrics", std::to_string(pixels) + " pixels");
      }
    }
    return it->second;
  }
  return impl_->metrics.emplace(key, impl_->Measure(face, pixels)).first->second;
}

const Glyph& FontEngine::GetGlyph(int faceId, int points, bool bold, char32_t codePoint) {
  int pixels = PixelsFromPoints(points);
  std::uint64_t key = (static_cast<std::uint64_t>(faceId) << 48) |
                      (static_cast<std::uint64_t>(pixels & 0x7FFF) << 33) |
                      (static_cast<std::uint64_t>(bold) << 32) | codePoint;
  FT_Face face = impl_->faces[static_cast<std::size_t>(faceId)].get();
  auto it = impl_->glyphs.find(key);
  if (it != impl_->glyphs.end()) {
    if constexpr (kCheckCaches) {
      if (!CheckScope::Inside()) {
        thread_local Glyph again;
        impl_->RenderInto(again, face, pixels, bold, codePoint);
        if (again != it->second) {
          char where[48];
          std::snprintf(where, sizeof where, "U+%04X at %d pixels",
                        static_cast<unsigned>(codePoint), pixels);
          CacheMismatch("the glyphs", where);
        }
      }
    }
    return it->second;
  }
  return impl_->glyphs.emplace(key, impl_->Render(face, pixels, bold, codePoint)).first->second;
}

}  // namespace qb
