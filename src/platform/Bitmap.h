#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Colour.h"

namespace qb {

// Where the pixels of one row last came from, when a block copy wrote them: the source
// picture, row and column, the columns written, and the change counts of the source row and
// of this row at that moment. While both counts still stand, the row holds those pixels, or
// after an OR copy those pixels ORed into what it held.
struct CopiedRow {
  std::uint64_t Source = 0;  // the source's Serial(); 0 for none
  int SourceRow = 0;
  int SourceX = 0;
  int X = 0;
  int Width = 0;
  std::uint64_t SourceChange = 0;
  std::uint64_t Change = 0;
  bool Combined = false;   // ORed in rather than copied
  Colour Brush = clWhite;  // what the source was ANDed with before it was ORed in
};

// A 24-bit picture in memory with a canvas of its own. Pixels are stored as R, G, B bytes,
// rows top to bottom without padding, so a whole-row copy is one memcpy.
//
// Every row counts its changes: pixels are written only through the platform core's one
// writer (core/PixelWriter.h), which gives a row it hands out a new number from this
// picture's own count. A copy of the picture kept elsewhere (the window's, a block copy's
// rows) can then tell which rows may have changed since, without reading them. Outside the
// platform core the rows can only be read; a picture changes through its canvas, the block
// copies, SetPixel, SetSize and LoadFromFile.
class Bitmap {
 public:
  Bitmap();
  Bitmap(int width, int height);
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  Bitmap(Bitmap&&) noexcept;
  Bitmap& operator=(Bitmap&&) noexcept;
  ~Bitmap();

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // A new size keeps nothing of the old picture: every pixel turns black. Setting the size a
  // bitmap already has keeps its pixels.
  void SetSize(int width, int height);

  Colour Pixel(int x, int y) const;
  // Drawing, as the canvas's shapes are: nothing changes while drawing is held.
  void SetPixel(int x, int y, Colour c);
  const std::uint8_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * Stride();
  }
  std::size_t Stride() const { return static_cast<std::size_t>(width_) * 3; }
  const std::uint8_t* Data() const { return pixels_.data(); }

  // One number per picture, which moves with its pixels when the bitmap is moved.
  std::uint64_t Serial() const { return serial_; }
  // The count of changes so far, and each row's count at its last change.
  std::uint64_t Changes() const { return changes_; }
  const std::uint64_t* RowChanges() const { return rowChange_.data(); }
  // Counts every row as changed without changing a pixel: whoever kept a copy of the picture
  // must look at all of it again. The benchmarks measure the frame after a changed background
  // this way.
  void MarkAllChanged();

  // While held, no pixel of this bitmap changes (block copies into it, its canvas's shapes
  // and text, SetPixel, a picture read from a file), but everything else happens as usual:
  // the size changes, canvas settings persist and the pen moves. The replay driver holds the
  // picture for frames that a later frame repaints whole before anyone can look at it.
  void HoldDrawing(bool held) { held_ = held; }
  bool DrawingHeld() const { return held_; }

  // The settings of this bitmap's canvas persist between drawing steps, as the game expects.
  class Canvas& Canvas() {
    return *canvas_;
  }

  // Reads a Windows BMP file (1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed). Throws
  // PictureError and leaves the bitmap as it was when the file is missing or unusable.
  void LoadFromFile(const std::string& path);
  // Writes the picture as an uncompressed 24-bit BMP, beside its name and renamed, so that a
  // cut picture is never left there; throws PictureError on failure. A file at the name is
  // replaced, unless `onlyNew`: then the picture goes only where nothing stands (EEXIST).
  void SaveToFile(const std::string& path, bool onlyNew = false) const;

 private:
  friend class PixelWriter;
  void TakeFrom(Bitmap& other) noexcept;

  int width_ = 0;
  int height_ = 0;
  bool held_ = false;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t serial_;
  std::uint64_t changes_ = 0;
  std::vector<std::uint64_t> rowChange_;
  std::vector<CopiedRow> copied_;
  std::unique_ptr<class Canvas> canvas_;
};

}  // namespace qb
