#pragma once
// The text engine behind the canvas: finds a face by the name the game asks for, renders and
// caches glyphs. Private to the platform layer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qb {

// A row segment of fully covered pixels: glyphs are rendered one bit deep, crisp as the
// game's text always was, so a glyph is only these runs.
struct GlyphRun {
  int Row, X, Length;
  friend bool operator==(const GlyphRun&, const GlyphRun&) = default;
};

struct Glyph {
  int Left = 0;  // from the pen position to the first column of the coverage
  int Top = 0;   // from the baseline up to the first row of the coverage
  int Width = 0;
  int Rows = 0;
  int Advance = 0;  // pixels the pen moves on
  std::vector<GlyphRun> Runs;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

struct FontMetrics {
  int Ascent = 0;   // pixels above the baseline
  int Descent = 0;  // pixels below it; a text cell is Ascent + Descent high, one em in the
                    // game's face
  friend bool operator==(const FontMetrics&, const FontMetrics&) = default;
};

class FontEngine {
 public:
  static FontEngine& Instance();
  ~FontEngine();

  // Point sizes are taken at 96 dots per inch, as the desktop the game was drawn on had.
  static int PixelsFromPoints(int points);

  // The face of a name (a code page 932 string, as the game stores it), found on first use.
  int FaceId(const std::string& faceName);
  const Glyph& GetGlyph(int faceId, int points, bool bold, char32_t codePoint);
  // Whether the face draws the character itself, rather than its empty stand-in.
  bool HasGlyph(int faceId, char32_t codePoint);
  FontMetrics Metrics(int faceId, int points);
  // Whether the first face opened says on standard error when no Japanese font is found (by
  // default it does); a program that checks for itself says it better.
  void SayNoJapaneseFont(bool say);

 private:
  FontEngine();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qb
