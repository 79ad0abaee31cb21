// The font file named in QB_FONT_FILE stands for the search among the desktop's fonts; one
// that cannot be read is said so, by its name, and the search goes on as without it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Canvas.h"
#include "platform/Cp932.h"
#include "platform/core/FontSource.h"

namespace qb::test {
namespace {

TEST(FontFile, ANamedFileStandsForTheSearchAndAnUnreadableOneIsSaidSoAndPassedOver) {
  const std::string face = Utf8FromSjis(Font::DefaultName());
  unsetenv("QB_FONT_FILE");
  const std::optional<FontFile> searched = FindFontFile(face);
  ASSERT_TRUE(searched) << "no font found among the desktop's fonts";

  // Any readable file is taken as it is, for any face: what it holds is the text engine's to
  // read, as with a file named when the program is built.
  const std::string other = testing::TempDir() + "qb-named-font-" + std::to_string(getpid());
  std::ofstream(other) << "a font";
  setenv("QB_FONT_FILE", other.c_str(), 1);
  const std::optional<FontFile> named = FindFontFile(face);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->Path, other);
  EXPECT_EQ(named->Index, 0);
  EXPECT_EQ(FindFontFile("no such face")->Path, other);
  std::filesystem::remove(other);

  setenv("QB_FONT_FILE", "", 1);
  EXPECT_EQ(FindFontFile(face)->Path, searched->Path) << "an empty setting names nothing";

  const std::string missing = testing::TempDir() + "qb-no-such-folder/font.ttf";
  setenv("QB_FONT_FILE", missing.c_str(), 1);
  testing::internal::CaptureStderr();
  const std::optional<FontFile> fallen = FindFontFile(face);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(fallen);
  EXPECT_EQ(fallen->Path, searched->Path);
  EXPECT_NE(said.find(missing), std::string::npos) << said;
  EXPECT_NE(said.find("QB_FONT_FILE"), std::string::npos) << said;
  unsetenv("QB_FONT_FILE");
}

}  // namespace
}  // namespace qb::test
