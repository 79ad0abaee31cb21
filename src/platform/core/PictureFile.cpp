#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/OutputFile.h"
#include "platform/ReadOnlyFile.h"
#include "platform/core/BmpFormat.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/PixelWriter.h"

namespace qb {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw PictureError(FileProblem{FileFault::ReadPicture, why, path});
}

[[noreturn]] void FailWriting(const std::string& path, const std::string& why) {
  throw PictureError(FileProblem{FileFault::WritePicture, why, path});
}

// Up to count bytes from the file's offset; fewer only at its end.
std::size_t ReadAt(ReadOnlyFile& in, std::uint8_t* to, std::size_t count, std::int64_t offset,
                   const std::string& path) {
  const std::optional<std::size_t> got = in.ReadAt(offset, to, count);
  if (!got) Fail(path, in.Why());
  return *got;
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
  // Only a regular file is opened, so that a FIFO at a picture's name never blocks.
  ReadOnlyFile in(path);
  if (!in.IsOpen()) Fail(path, in.Why());
  bmp::Layout layout;
  std::unique_ptr<std::uint8_t[]> bytes;
  try {
    std::uint8_t head[bmp::kHeadBytes] = {};
    const std::size_t got = ReadAt(in, head, sizeof head, 0, path);
    // The header is checked against the file's size before anything is allocated for it.
    layout = bmp::ReadLayout(head, got, in.Size());
    // The file is read in one go: every read costs a system call.
    const auto size = static_cast<std::size_t>(layout.End());
    bytes.reset(new std::uint8_t[size]);
    if (ReadAt(in, bytes.get(), size, 0, path) != size) Fail(path, "the file is cut off");
  } catch (const bmp::Refusal& refused) {
    Fail(path, refused.Why);
  }

  if (layout.PlainRgb) {
    // The pictures the game ships: B, G, R bytes, swapped straight into the bitmap's rows.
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

  std::vector<std::uint8_t> rgb;
  try {
    rgb = bmp::DecodeRgb(layout, bytes.get());
  } catch (const bmp::Refusal& refused) {
    Fail(path, refused.Why);
  }
  // Everything that can fail has been done: only now does the bitmap change.
  SetSize(layout.Width, layout.Height);
  PixelWriter pixels(*this);
  if (!pixels) return;
  for (int y = 0; y < layout.Height; ++y) {
    std::memcpy(pixels.Row(y), rgb.data() + static_cast<std::size_t>(y) * Stride(), Stride());
  }
}

void Bitmap::SaveToFile(const std::string& path, bool onlyNew) const {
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
  const int error = onlyNew ? CreateThroughNewFile(path, file, kPictureMode)
                            : ReplaceThroughNewFile(path, file, kPictureMode, false);
  if (error != 0) {
    FailWriting(path, SystemReason(error));
  }
}

}  // namespace qb
