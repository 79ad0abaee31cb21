#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/InputFile.h"
#include "platform/OutputFile.h"
#include "platform/core/PixelWriter.h"
#include "platform/core/SdlOwners.h"

namespace qb {

namespace {

// No picture of this game is larger than its 512 x 384 window; the limit only keeps a damaged
// or hostile header from asking for gigabytes.
constexpr std::int64_t kMaxSide = 8192;

constexpr std::uint32_t kRgb = 0;        // uncompressed
constexpr std::uint32_t kBitFields = 3;  // uncompressed with colour masks

std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t S32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

void PutU16(std::uint8_t* p, std::uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw PictureError(FileProblem{FileFault::ReadPicture, why, path});
}

[[noreturn]] void FailWriting(const std::string& path, const std::string& why) {
  throw PictureError(FileProblem{FileFault::WritePicture, why, path});
}

// The picture file for SDL to read; only a regular file is opened, so that a FIFO at a
// picture's name never blocks.
SdlRwOwner OpenPicture(const std::string& path) {
  InputFile in(path);
  if (!in.IsOpen()) Fail(path, in.Why());
  std::FILE* stream = ::fdopen(in.Descriptor(), "rb");
  if (!stream) Fail(path, SystemReason(errno));
  in.Release();
  SdlRwOwner rw(SDL_RWFromFP(stream, SDL_TRUE));
  if (!rw) {
    std::fclose(stream);
    Fail(path, SDL_GetError());
  }
  return rw;
}

// SDL's reader believes the sizes in the header and allocates for them before it reads a
// single pixel, so the header is checked against the file first: a side out of range, or
// pixel rows that would run past the end of the file, and the file is refused.
struct Layout {
  int Width = 0;
  int Height = 0;
  bool TopDown = false;
  bool PlainRgb = false;  // three bytes a pixel, uncompressed
  std::int64_t DataStart = 0;
  std::int64_t Stride = 0;  // bytes a stored row, padded to four
  std::int64_t End() const { return DataStart + Stride * Height; }
};

Layout CheckHeader(const std::string& path, SDL_RWops* rw) {
  Sint64 fileSize = SDL_RWsize(rw);
  if (fileSize < 0) Fail(path, "its size cannot be read");

  std::uint8_t h[14 + 40] = {};
  std::size_t got = SDL_RWread(rw, h, 1, sizeof h);
  if (got < 14 + 12 || h[0] != 'B' || h[1] != 'M') Fail(path, "not a BMP file");

  std::uint32_t dataOffset = U32(h + 10);
  std::uint32_t infoSize = U32(h + 14);
  std::int64_t width = 0, height = 0;
  std::uint32_t bits = 0, compression = kRgb, coloursUsed = 0;
  std::int64_t paletteEntrySize = 4;
  if (infoSize == 12) {
    width = U16(h + 18);
    height = static_cast<std::int16_t>(U16(h + 20));
    bits = U16(h + 24);
    paletteEntrySize = 3;
  } else if (infoSize >= 40 && got >= 14 + 40) {
    width = S32(h + 18);
    height = S32(h + 22);
    bits = U16(h + 28);
    compression = U32(h + 30);
    coloursUsed = U32(h + 46);
  } else {
    Fail(path, "the BMP header is cut off or of an unknown kind");
  }

  // Negative heights mark rows stored top to bottom.
  const bool topDown = height < 0;
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Fail(path, "the picture size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is out of range");
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    Fail(path, std::to_string(bits) + " bits per pixel are not supported");
  }
  if (compression != kRgb && !(compression == kBitFields && (bits == 16 || bits == 32))) {
    Fail(path, "compressed BMP files are not supported");
  }

  std::int64_t paletteEntries = 0;
  if (bits <= 8) {
    paletteEntries = coloursUsed != 0 ? coloursUsed : (std::int64_t{1} << bits);
    if (paletteEntries > (std::int64_t{1} << bits)) Fail(path, "its palette is too large");
  }
  std::int64_t masks = (compression == kBitFields && infoSize == 40) ? 12 : 0;
  std::int64_t dataStart =
      dataOffset != 0 ? std::int64_t{dataOffset}
                      : 14 + std::int64_t{infoSize} + masks + paletteEntries * paletteEntrySize;
  std::int64_t stride = (width * bits + 31) / 32 * 4;
  if (dataStart + stride * height > fileSize) Fail(path, "the file is cut off");

  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) Fail(path, "it cannot be read twice");
  Layout layout;
  layout.Width = static_cast<int>(width);
  layout.Height = static_cast<int>(height);
  layout.TopDown = topDown;
  layout.PlainRgb = bits == 24 && compression == kRgb;
  layout.DataStart = dataStart;
  layout.Stride = stride;
  return layout;
}

// A row of B, G, R pixels as R, G, B; the file's bytes and the bitmap's never overlap.
void SwapRedAndBlue(std::uint8_t* __restrict to, const std::uint8_t* __restrict from, int pixels) {
  for (int x = 0; x < pixels; ++x) {
    to[3 * x] = from[3 * x + 2];
    to[3 * x + 1] = from[3 * x + 1];
    to[3 * x + 2] = from[3 * x];
  }
}

}  // namespace

void Bitmap::LoadFromFile(const std::string& path) {
  SdlRwOwner file = OpenPicture(path);
  const Layout layout = CheckHeader(path, file.get());
  // The file is read in one go: SDL's reader asks for a few kilobytes at a time, and every
  // one of those reads costs a system call.
  const auto size = static_cast<std::size_t>(layout.End());
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
  if (SDL_RWread(file.get(), bytes.get(), 1, size) != size) Fail(path, "the file is cut off");
  file.reset();

  if (layout.PlainRgb) {
    // The pictures the game ships: B, G, R bytes, read here rather than through SDL's
    // general converter, which costs several times as much.
    SetSize(layout.Width, layout.Height);
    PixelWriter pixels(*this);
    if (!pixels) return;
    for (int y = 0; y < layout.Height; ++y) {
      const int stored = layout.TopDown ? y : layout.Height - 1 - y;
      const std::uint8_t* s = bytes.get() + layout.DataStart + stored * layout.Stride;
      SwapRedAndBlue(pixels.Row(y), s, layout.Width);
    }
    return;
  }

  SdlRwOwner rw(SDL_RWFromConstMem(bytes.get(), static_cast<int>(size)));
  if (!rw) Fail(path, SDL_GetError());
  SdlSurfaceOwner loaded(SDL_LoadBMP_RW(rw.get(), 0));
  if (!loaded) Fail(path, SDL_GetError());
  SdlSurfaceOwner rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
  if (!rgb) Fail(path, SDL_GetError());
  loaded.reset();

  // Everything that can fail has been done: only now does the bitmap change.
  SetSize(rgb->w, rgb->h);
  PixelWriter pixels(*this);
  if (!pixels) return;
  const auto* src = static_cast<const std::uint8_t*>(rgb->pixels);
  for (int y = 0; y < rgb->h; ++y) {
    std::memcpy(pixels.Row(y), src + static_cast<std::size_t>(y) * rgb->pitch, Stride());
  }
}

void Bitmap::SaveToFile(const std::string& path) const {
  if (Empty()) FailWriting(path, "it is empty");
  // Only a file is replaced: a FIFO, a device or a folder at the name is refused at once.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    FailWriting(path, NotRegularReason(st.st_mode));
  }

  const std::size_t rowBytes = (Stride() + 3) / 4 * 4;
  const std::size_t imageBytes = rowBytes * height_;
  std::uint8_t header[54] = {};
  header[0] = 'B';
  header[1] = 'M';
  PutU32(header + 2, static_cast<std::uint32_t>(sizeof header + imageBytes));
  PutU32(header + 10, sizeof header);
  PutU32(header + 14, 40);
  PutU32(header + 18, width_);
  PutU32(header + 22, height_);  // positive: rows bottom to top
  PutU16(header + 26, 1);
  PutU16(header + 28, 24);
  PutU32(header + 34, static_cast<std::uint32_t>(imageBytes));
  PutU32(header + 38, 3780);  // 96 dots per inch, in dots per metre
  PutU32(header + 42, 3780);

  std::string file(reinterpret_cast<const char*>(header), sizeof header);
  file.reserve(sizeof header + imageBytes);
  std::string row(rowBytes, '\0');
  for (int y = height_ - 1; y >= 0; --y) {
    const std::uint8_t* src = Row(y);
    for (int x = 0; x < width_; ++x) {  // BMP keeps each pixel as blue, green, red
      row[3 * x] = static_cast<char>(src[3 * x + 2]);
      row[3 * x + 1] = static_cast<char>(src[3 * x + 1]);
      row[3 * x + 2] = static_cast<char>(src[3 * x]);
    }
    file += row;
  }
  // Written beside and renamed: a full disk never leaves a cut picture at the name.
  constexpr unsigned kPictureMode = 0644;
  if (const int error = ReplaceThroughNewFile(path, file, kPictureMode, false)) {
    FailWriting(path, SystemReason(error));
  }
}

}  // namespace qb
