// qb --records: the play records of a folder, newest first, in the terminal's encoding, and
// the files as they were.
#include "storage/RecordList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Cp932.h"
#include "support/TempDir.h"
#include "testkit/Slurp.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

std::string Same(const std::string& utf8) { return utf8; }

void WriteRecord(const fs::path& path, const std::string& sjis, long modified) {
  std::ofstream(path, std::ios::binary) << sjis;
  const struct utimbuf times { modified, modified };
  ::utime(path.c_str(), &times);
}

TEST(RecordList, NewestFirstConvertedAndTheFilesUntouched) {
  TempDir tmp;
  const fs::path d = tmp.Path();
  const std::string three = Sjis("KESTRELL プレー回数 3\r\nLV 5\r\n");
  const std::string twelve = Sjis("KESTRELL プレー回数 12\r\nLV 9\r\n");
  WriteRecord(d / "きろく3.txt", three, 2000000000);
  WriteRecord(d / "きろく12.txt", twelve, 1900000000);
  WriteRecord(d / "きろく4.txt", Sjis("KESTRELL プレー回数 4\r\n"), 2000000000);
  fs::create_directory(d / "きろく9.txt");   // a folder at a record's name: not one
  std::ofstream(d / "notes.txt") << "mine";  // not a record
  std::ostringstream out, err;
  EXPECT_EQ(WriteRecords(d.string(), out, err, &Same), 0) << err.str();
  const std::string text = out.str();
  const std::size_t four = text.find("== きろく4.txt ("), at3 = text.find("== きろく3.txt ("),
                    at12 = text.find("== きろく12.txt (");
  ASSERT_NE(four, std::string::npos) << text;
  ASSERT_NE(at3, std::string::npos) << text;
  ASSERT_NE(at12, std::string::npos) << text;
  EXPECT_LT(four, at3) << "as new: the higher run first";
  EXPECT_LT(at3, at12) << "the newest first";
  EXPECT_NE(text.find("KESTRELL プレー回数 12\nLV 9\n"), std::string::npos) << "plain line ends";
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find("notes"), std::string::npos);
  EXPECT_EQ(text.find("きろく9"), std::string::npos);
  EXPECT_EQ(Slurp(d / "きろく3.txt"), three) << "the file stays as the game wrote it";
  EXPECT_EQ(Slurp(d / "きろく12.txt"), twelve);
}

TEST(RecordList, NoRecordsAnUnreadableOneNoFolderAndAFileForAFolder) {
  TempDir tmp;
  std::ostringstream out, err;
  EXPECT_EQ(WriteRecords(tmp.Path().string(), out, err, &Same), 0);
  EXPECT_NE(out.str().find("No play records in " + tmp.Path().string()), std::string::npos);

  // A file far beyond any record the game writes: said, naming it, and the others still shown.
  std::ofstream(tmp.Path() / "きろく1.txt", std::ios::binary) << std::string((1 << 20) + 1, 'x');
  std::ofstream(tmp.Path() / "きろく2.txt", std::ios::binary) << Sjis("LV 1\r\n");
  std::ostringstream out2, err2;
  EXPECT_EQ(WriteRecords(tmp.Path().string(), out2, err2, &Same), 1);
  EXPECT_NE(err2.str().find((tmp.Path() / "きろく1.txt").string()), std::string::npos)
      << err2.str();
  EXPECT_NE(out2.str().find("LV 1\n"), std::string::npos);

  // A folder the game has not made yet (nothing played) has no records; a folder that cannot
  // be read is said.
  std::ostringstream out3, err3;
  EXPECT_EQ(WriteRecords((tmp.Path() / "none").string(), out3, err3, &Same), 0);
  EXPECT_NE(out3.str().find("No play records in " + (tmp.Path() / "none").string()),
            std::string::npos);
  EXPECT_EQ(err3.str(), "");
  std::ostringstream out4, err4;
  EXPECT_EQ(WriteRecords((tmp.Path() / "きろく2.txt").string(), out4, err4, &Same), 1);
  EXPECT_NE(err4.str().find("cannot read the play records"), std::string::npos) << err4.str();
}

}  // namespace
}  // namespace qb::test
