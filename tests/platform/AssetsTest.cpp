// The committed pictures, sounds and data files must be exactly what tools/assetgen makes of
// its sources, and must have the shape the game reads. Editing a source without running
// `make assets`, or touching a generated file by hand, fails here.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Cp932.h"

namespace {

namespace fs = std::filesystem;

// Checks the committed assets in two ways, file by file from one table: byte for byte against a
// fresh run of the generator, and by parsing each one according to its Kind. The comparison
// catches stale or hand-edited files, while the parsing catches a generator whose output has the
// wrong format. GeneratedFolder owns the temporary output, and the parameterised suite shares a
// single instance between its cases. A last test walks a second run's output to prove that the
// table has no gaps.
enum class Kind { Picture, Wave, Names, Save, Text, Png };

struct Asset {
  const char* path;  // under assets/ and under the generator's output folder
  Kind kind;
  int width = 0, height = 0;  // pictures and icons only
};

// Drives both parameterised tests and the coverage test, so a file added to the generator needs a
// row here, and a row without a generated file fails.
const Asset kAssets[] = {
    {"cg/00.bmp", Kind::Picture, 512, 384},
    {"cg/title.bmp", Kind::Picture, 64, 48},
    {"cg/0a.bmp", Kind::Picture, 64, 48},
    {"cg/01.bmp", Kind::Picture, 64, 48},
    {"cg/icon.bmp", Kind::Picture, 64, 64},
    {"dat/start.wav", Kind::Wave},
    {"dat/3.wav", Kind::Wave},
    {"dat/1.wav", Kind::Wave},
    {"dat/slow.wav", Kind::Wave},
    {"dat/time.wav", Kind::Wave},
    {"dat/enemy_out.wav", Kind::Wave},
    {"dat/KAIFUKU.wav", Kind::Wave},
    {"dat/name.dat", Kind::Names},
    {"dat/my.dat", Kind::Save},
    {"qb.svg", Kind::Text},
    {"qb.desktop", Kind::Text},
    {"icons/qb-16.png", Kind::Png, 16, 16},
    {"icons/qb-32.png", Kind::Png, 32, 32},
    {"icons/qb-48.png", Kind::Png, 48, 48},
    {"icons/qb-64.png", Kind::Png, 64, 64},
    {"icons/qb-128.png", Kind::Png, 128, 128},
    {"icons/qb-256.png", Kind::Png, 256, 256},
};

// Names the case by its file in test output.
void PrintTo(const Asset& asset, std::ostream* out) { *out << asset.path; }

// Binary mode keeps CR LF pairs as they are. A file that cannot be opened reads as an empty
// string, so two missing files would compare equal; callers check existence or size first.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Little-endian, as in BMP and WAV: bytes 36 00 (hex) give 54. The cast to uint8_t stops a char
// above 7F from being sign-extended into the high bits. Nothing here checks bounds, so callers
// test the size beforehand.
std::uint32_t U16(const std::string& b, std::size_t at) {
  return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8;
}
std::uint32_t U32(const std::string& b, std::size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}
// PNG stores its numbers with the high byte first.
std::uint32_t BigU32(const std::string& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint8_t(b[at + 3]);
}

// A fresh folder with one run of the generator in it, removed again afterwards.
class GeneratedFolder {
 public:
  GeneratedFolder() {
    std::string pattern = (fs::temp_directory_path() / "qb-assets-XXXXXX").string();
    // mkdtemp writes the final name into the pattern itself. On failure path_ stays empty, so Ok()
    // is false and the destructor removes nothing.
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    const std::string command = std::string("'") + QB_BINARY_DIR + "/qb-assetgen' '" +
                                path_.string() + "' > /dev/null 2>&1";
    status_ = std::system(command.c_str());
  }
  ~GeneratedFolder() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // A copy would delete the folder while the other object still used it.
  GeneratedFolder(const GeneratedFolder&) = delete;
  GeneratedFolder& operator=(const GeneratedFolder&) = delete;

  bool Ok() const { return !path_.empty() && status_ == 0; }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
  // Starts as a failure, so a generator that was never launched does not count as a success.
  int status_ = -1;
};

fs::path Committed(const char* path) { return fs::path(QB_SOURCE_DIR) / "assets" / path; }

// The generator runs once for the whole suite.
class AssetsTest : public ::testing::TestWithParam<Asset> {
 protected:
  static void SetUpTestSuite() { generated_ = new GeneratedFolder(); }
  static void TearDownTestSuite() {
    delete generated_;
    generated_ = nullptr;
  }
  static inline GeneratedFolder* generated_ = nullptr;
};

TEST_P(AssetsTest, CommittedFileIsWhatTheGeneratorMakes) {
  ASSERT_TRUE(generated_->Ok()) << "qb-assetgen did not run cleanly from " << QB_BINARY_DIR;
  const fs::path generated = generated_->Path() / GetParam().path;
  ASSERT_TRUE(fs::exists(generated)) << "the generator no longer writes " << GetParam().path;
  ASSERT_TRUE(fs::exists(Committed(GetParam().path))) << GetParam().path << " is not committed";
  // Not EXPECT_EQ on the contents: a diff of two binary files helps nobody.
  EXPECT_TRUE(ReadAll(generated) == ReadAll(Committed(GetParam().path)))
      << GetParam().path << " differs from the generator's output; run `make assets`";
}

TEST_P(AssetsTest, CommittedFileHasTheShapeTheGameReads) {
  const Asset& asset = GetParam();
  const std::string bytes = ReadAll(Committed(asset.path));
  switch (asset.kind) {
    case Kind::Picture: {
      // 14 bytes of file header plus 40 of info header, which covers the fixed offsets read below.
      ASSERT_GE(bytes.size(), 54u);
      EXPECT_EQ(bytes.substr(0, 2), "BM");
      EXPECT_EQ(U32(bytes, 14), 40u) << "plain BITMAPINFOHEADER";
      EXPECT_EQ(int(U32(bytes, 18)), asset.width);
      EXPECT_EQ(int(U32(bytes, 22)), asset.height) << "positive height: rows bottom-up";
      EXPECT_EQ(U16(bytes, 28), 24u);
      EXPECT_EQ(U32(bytes, 30), 0u) << "uncompressed";
      // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16,
      // while a width of 64 needs 192 and gets no padding.
      const std::size_t stride = (std::size_t(asset.width) * 3 + 3) / 4 * 4;
      EXPECT_EQ(bytes.size(), U32(bytes, 10) + stride * std::size_t(asset.height));
      // And the game's own loader takes it at that size.
      qb::Bitmap bitmap;
      ASSERT_NO_THROW(bitmap.LoadFromFile(Committed(asset.path).string()));
      EXPECT_EQ(bitmap.Width(), asset.width);
      EXPECT_EQ(bitmap.Height(), asset.height);
      break;
    }
    case Kind::Wave: {
      ASSERT_GE(bytes.size(), 12u);
      ASSERT_EQ(bytes.substr(0, 4), "RIFF");
      ASSERT_EQ(bytes.substr(8, 4), "WAVE");
      std::string format, data;
      // Chunks follow the 12-byte RIFF header in no assumed order, and unknown ones are skipped.
      // The loop condition guarantees a whole chunk header, so the subtraction in the size check
      // cannot wrap below zero.
      for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = U32(bytes, at + 4);
        ASSERT_LE(size, bytes.size() - at - 8) << "chunk " << id << " runs past the end";
        if (id == "fmt ") format = bytes.substr(at + 8, size);
        if (id == "data") data = bytes.substr(at + 8, size);
        // Odd-sized chunks carry a pad byte that their size leaves out: a size of 5 advances 8 + 5
        // + 1 = 14.
        at += 8 + size + (size & 1);
      }
      // Also fails when no fmt chunk was found, since format is then still empty.
      ASSERT_GE(format.size(), 16u);
      EXPECT_EQ(U16(format, 0), 1u) << "PCM";
      EXPECT_EQ(U16(format, 2), 1u) << "mono";
      EXPECT_EQ(U16(format, 14), 16u) << "16 bits";
      const std::uint32_t rate = U32(format, 4);
      ASSERT_GT(rate, 0u);
      const std::size_t samples = data.size() / 2;
      const double seconds = double(samples) / rate;
      EXPECT_GE(seconds, 0.05);
      EXPECT_LE(seconds, 1.5);
      // At least two samples, so the mean has a non-zero divisor and the first and last samples
      // can be read.
      ASSERT_GE(data.size(), 4u);
      // Loud enough to hear but with headroom for the mixer, so never clipped; centred on
      // zero, since an offset wastes headroom and thumps on outputs that block it; and silent
      // at both ends so that starting and stopping does not click.
      int peak = 0;
      std::int64_t sum = 0;
      const std::size_t count = data.size() / 2;
      for (std::size_t i = 0; i < count; ++i) {
        // The cast restores the sign, so FFFF becomes -1. Holding it in an int lets abs(-32768)
        // give 32768, which 16 bits cannot hold.
        const int sample = std::int16_t(U16(data, 2 * i));
        peak = std::max(peak, std::abs(sample));
        sum += sample;
      }
      EXPECT_GE(peak, 32768 / 4) << "quieter than -12 dBFS";
      EXPECT_LE(peak, 32768 * 3 / 4) << "louder than -2.5 dBFS";
      EXPECT_LE(std::abs(double(sum) / double(count) / 32768.0), 0.002) << "an offset";
      EXPECT_EQ(std::int16_t(U16(data, 0)), 0) << "the first sample";
      EXPECT_EQ(std::int16_t(U16(data, 2 * (count - 1))), 0) << "the last sample";
      break;
    }
    case Kind::Names: {
      std::set<std::string> names;
      std::size_t lines = 0;
      for (std::size_t at = 0; at < bytes.size();) {
        // The last line needs its CR LF as well, so at lands exactly on the end of the file.
        const std::size_t end = bytes.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "line " << lines + 1 << " lacks its CR LF";
        const std::string line = bytes.substr(at, end - at);
        ++lines;
        EXPECT_FALSE(line.empty()) << "line " << lines;
        // The search stops only at a CR LF pair, so a lone CR or LF would otherwise pass as part
        // of a name.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "line " << lines;
        // These three bytes are U+FFFD, the replacement character, in UTF-8.
        EXPECT_EQ(qb::Utf8FromSjis(line).find("\xEF\xBF\xBD"), std::string::npos)
            << "line " << lines << " is not code page 932";
        names.insert(line);
        at = end + 2;
      }
      EXPECT_EQ(lines, 226u);
      EXPECT_EQ(names.size(), lines) << "a name is listed twice";
      break;
    }
    case Kind::Save: EXPECT_EQ(bytes, "0\r\n") << "a fresh save counts no runs"; break;
    case Kind::Text: EXPECT_FALSE(bytes.empty()); break;
    case Kind::Png: {
      // The 8-byte signature plus the 25-byte IHDR chunk. Its data begins at 16, after the
      // signature, a length and the type, with width first and height next.
      ASSERT_GE(bytes.size(), 33u);
      EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1A\n");
      EXPECT_EQ(bytes.substr(12, 4), "IHDR");
      EXPECT_EQ(int(BigU32(bytes, 16)), asset.width);
      EXPECT_EQ(int(BigU32(bytes, 20)), asset.height);
      EXPECT_EQ(bytes.substr(24, 2), std::string("\x08\x06", 2)) << "8-bit RGBA";
      // IEND has no data, so its type sits just before the closing 4-byte CRC.
      EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, AssetsTest, ::testing::ValuesIn(kAssets),
                         [](const ::testing::TestParamInfo<Asset>& info) {
                           // gtest allows only letters, digits and underscores in case names, so
                           // cg/00.bmp becomes cg_00_bmp. Names must also be unique, so two paths
                           // may not differ in punctuation alone.
                           std::string name;
                           for (const char* c = info.param.path; *c; ++c)
                             name += std::isalnum(std::uint8_t(*c)) ? *c : '_';
                           return name;
                         });

// Whatever the generator writes must be in the table above, and so be committed and checked.
TEST(AssetsTable, CoversEveryGeneratedFile) {
  // Runs the generator again, because the shared folder exists only while the AssetsTest suite is
  // running.
  const GeneratedFolder generated;
  ASSERT_TRUE(generated.Ok());
  std::set<std::string> listed;
  for (const Asset& asset : kAssets) listed.insert(asset.path);
  for (const auto& entry : fs::recursive_directory_iterator(generated.Path())) {
    if (!entry.is_regular_file()) continue;
    // Relative and with forward slashes, to match the spelling in the table.
    const std::string name = fs::relative(entry.path(), generated.Path()).generic_string();
    EXPECT_EQ(listed.count(name), 1u) << name << " is made but neither committed nor checked";
  }
}

}  // namespace
