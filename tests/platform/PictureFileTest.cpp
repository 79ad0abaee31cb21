#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "support/Apart.h"
#include "support/LittleEndian.h"
#include "support/TempDir.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

// The 54 bytes of a BMP with an information header, followed by dataBytes zero bytes.
Bytes MakeBmp(std::int32_t width, std::int32_t height, int bits, std::size_t dataBytes,
              std::uint32_t paletteEntries = 0) {
  std::size_t dataStart = 54 + 4 * paletteEntries;
  Bytes b(dataStart + dataBytes, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(dataStart));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  Put32(b, 22, static_cast<std::uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, bits);
  Put32(b, 46, paletteEntries);
  return b;
}

class PictureFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) {
    return temp_.Write(name, bytes);
  }
  Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  TempDir temp_;
  const fs::path& dir_ = temp_.Path();
};

// A picture whose every pixel differs, so that a swapped channel, a flipped row or a lost
// column shows.
Bitmap Pattern(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 MakeColour(static_cast<std::uint8_t>(10 + x * 20),
                            static_cast<std::uint8_t>(200 - y * 30),
                            static_cast<std::uint8_t>(x * 7 + y * 11)));
  return b;
}

void ExpectSamePixels(const Bitmap& a, const Bitmap& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << "at " << x << ", " << y;
}

TEST_F(PictureFileTest, SavedPictureReadsBackPixelForPixel) {
  // Five pixels make 15 bytes a row, so every row carries one byte of padding.
  Bitmap original = Pattern(5, 3);
  std::string path = (dir_ / "round.bmp").string();
  original.SaveToFile(path);

  Bytes file = Read(path);
  ASSERT_EQ(file.size(), 54u + 16 * 3);
  // Bottom-up: the file's first row is the picture's last, stored blue, green, red.
  EXPECT_EQ(file[54], BlueOf(original.Pixel(0, 2)));
  EXPECT_EQ(file[56], RedOf(original.Pixel(0, 2)));

  Bitmap loaded;
  loaded.LoadFromFile(path);
  ExpectSamePixels(loaded, original);
}

TEST_F(PictureFileTest, ReadsPaletteAndTopDownPictures) {
  // 3 x 2, 8 bits a pixel, two palette colours, rows stored top to bottom (negative height).
  Bytes bmp = MakeBmp(3, -2, 8, 2 * 4, 2);
  const std::uint8_t palette[8] = {0x30, 0x20, 0x10, 0, 0xFF, 0x80, 0x00, 0};  // B G R x
  std::copy(palette, palette + 8, bmp.begin() + 54);
  const std::uint8_t rows[8] = {0, 1, 0, 0, 1, 1, 0, 0};
  std::copy(rows, rows + 8, bmp.begin() + 62);

  Bitmap loaded;
  loaded.LoadFromFile(Write("palette.bmp", bmp));
  ASSERT_EQ(loaded.Width(), 3);
  ASSERT_EQ(loaded.Height(), 2);
  const Colour dark = MakeColour(0x10, 0x20, 0x30), orange = MakeColour(0x00, 0x80, 0xFF);
  EXPECT_EQ(loaded.Pixel(0, 0), dark);
  EXPECT_EQ(loaded.Pixel(1, 0), orange);
  EXPECT_EQ(loaded.Pixel(0, 1), orange);
  EXPECT_EQ(loaded.Pixel(2, 1), dark);
}

// Three-byte pictures are read by the game itself: rows bottom-up or top-down, padded to four
// bytes, with the pixels starting where the header says, past a gap if there is one.
TEST_F(PictureFileTest, ReadsThreeByteRowsEitherWayUp) {
  const Bitmap original = Pattern(5, 3);
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    constexpr std::size_t kGap = 6, kStride = 16;
    Bytes bmp = MakeBmp(5, topDown ? -3 : 3, 24, kGap + 3 * kStride);
    Put32(bmp, 10, 54 + kGap);
    for (int y = 0; y < 3; ++y) {
      const std::size_t row = 54 + kGap + (topDown ? y : 2 - y) * kStride;
      for (int x = 0; x < 5; ++x) {
        const Colour c = original.Pixel(x, y);
        bmp[row + 3 * x] = BlueOf(c);
        bmp[row + 3 * x + 1] = GreenOf(c);
        bmp[row + 3 * x + 2] = RedOf(c);
      }
      bmp[row + 15] = 0xEE;  // padding, never read as a pixel
    }
    Bitmap loaded;
    loaded.LoadFromFile(Write("three.bmp", bmp));
    ExpectSamePixels(loaded, original);
  }
}

TEST_F(PictureFileTest, UnusableFilesThrowAndLeaveTheBitmapAsItWas) {
  Bytes good(0);
  {
    std::string path = (dir_ / "good.bmp").string();
    Pattern(64, 48).SaveToFile(path);
    good = Read(path);
  }
  Bytes cutOff(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  Bytes headerOnly(good.begin(), good.begin() + 20);
  // The header that makes SDL allocate 2.6 GB, in a file of 9 KB.
  Bytes huge = MakeBmp(30000, 30000, 24, 9000);
  Bytes tooWide = MakeBmp(8193, 1, 24, 8193 * 3 + 1);
  Bytes twoBit = MakeBmp(4, 4, 2, 64);
  Bytes rle = MakeBmp(4, 4, 8, 64, 2);
  Put32(rle, 30, 1);

  struct Case {
    std::string Name;
    std::string Path;
  };
  const std::vector<Case> cases = {
      {"missing", (dir_ / "nowhere.bmp").string()},
      {"a directory", dir_.string()},
      {"empty", Write("empty.bmp", {})},
      {"text renamed", Write("text.bmp", Bytes{'h', 'e', 'l', 'l', 'o', '\n'})},
      {"header only", Write("header.bmp", headerOnly)},
      {"cut off", Write("cut.bmp", cutOff)},
      {"30000 x 30000 in 9 KB", Write("huge.bmp", huge)},
      {"zero width", Write("zerow.bmp", MakeBmp(0, 4, 24, 64))},
      {"zero height", Write("zeroh.bmp", MakeBmp(4, 0, 24, 64))},
      {"negative width", Write("negw.bmp", MakeBmp(-4, 4, 24, 64))},
      {"most negative height", Write("negh.bmp", MakeBmp(4, INT32_MIN, 24, 64))},
      {"wider than the limit", Write("wide.bmp", tooWide)},
      {"two bits a pixel", Write("twobit.bmp", twoBit)},
      {"run-length compressed", Write("rle.bmp", rle)},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Bitmap target = Pattern(2, 2);
    try {
      target.LoadFromFile(c.Path);
      ADD_FAILURE() << "no error";
    } catch (const PictureError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Path), std::string::npos) << e.what();
    }
    ExpectSamePixels(target, Pattern(2, 2));
  }
}

// A FIFO at a picture's name is refused at once, like a missing file: opened the ordinary way
// it would wait for a writer for ever.
TEST_F(PictureFileTest, AFifoIsRefusedWithoutWaiting) {
  const std::string fifo = (dir_ / "fifo.bmp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const Apart run = RunApart([&] {
    try {
      Bitmap().LoadFromFile(fifo);
      return std::string("no error");
    } catch (const PictureError& e) {
      return std::string(e.what());
    }
  });
  ASSERT_EQ(run.How, Apart::End::Returned) << "the loader hung or crashed";
  EXPECT_NE(run.Text.find("a FIFO, not a regular file: " + fifo), std::string::npos) << run.Text;
}

TEST_F(PictureFileTest, SavingWhereNoFileCanBeMadeThrows) {
  Bitmap b = Pattern(2, 2);
  EXPECT_THROW(b.SaveToFile((dir_ / "no-such-dir" / "x.bmp").string()), PictureError);
  EXPECT_THROW(Bitmap().SaveToFile((dir_ / "empty.bmp").string()), PictureError);
}

}  // namespace
}  // namespace qb::test
