// The save file, the play record and what becomes of them when something goes wrong.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/FormFixture.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

TEST(SaveFile, CountIsReadFromTheFirstWholeNumber) {
  struct Case {
    std::string content;
    int count;  // when read
    bool error;
  };
  const Case cases[] = {
      {"7\r\n", 7, false},      {" 7\r\n", 7, false},         {"7", 7, false},
      {"", 0, false},           {"  \r\n \r\n", 0, false},    {"-3\r\n", -3, false},
      {"abc\r\n", 0, true},     {"99999999999\r\n", 0, true}, {"2147483647", 2147483647, false},
      {"-2147483649", 0, true}, {"7x\r\n", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.content + "\"");
    FormFixture f;
    f.WriteFile("dat/my.dat", c.content);
    TForm1& form = f.Create();
    EXPECT_EQ(form.Player.PlayCount, c.count);
    ASSERT_EQ(f.Dialogs.Errors.size(), c.error ? 1u : 0u);
    if (c.error) EXPECT_NE(f.Dialogs.Errors[0].find("dat/my.dat"), std::string::npos);
    // The item names never depend on the save file.
    EXPECT_EQ(form.Items[2].Name, S("クオーベルソード"));
  }
}

TEST(SaveFile, MissingSaveFileIsReportedAndTheFirstSaveMakesIt) {
  FormFixture f(DataFiles{.SaveFile = false});
  TForm1& form = f.Create();
  ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
  EXPECT_NE(f.Dialogs.Errors[0].find("my.dat"), std::string::npos);
  EXPECT_NE(f.Dialogs.Errors[0].find("No such file"), std::string::npos);
  EXPECT_EQ(form.Items[18].Name, S("とるばたま"));
  f.Click(10, 10);
  f.Click(10, 10);
  f.Close();
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "1\r\n");
}

TEST(SaveFile, ShortNamesFileIsNoError) {
  FormFixture f;
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "name" + std::to_string(i) + "\r\n";
  f.WriteFile("dat/name.dat", ten);
  TForm1& form = f.Create();
  EXPECT_TRUE(f.Dialogs.Errors.empty());
  EXPECT_EQ(form.Names[9], "name9");
  EXPECT_EQ(form.Names[10], "");
  EXPECT_EQ(form.Names.size(), 226u);
}

TEST(SaveFile, OneRunThenCloseAddsOne) {
  FormFixture f;
  f.WriteFile("dat/my.dat", "7\r\n");
  f.Create();
  f.Click(10, 10);
  f.Click(10, 10);
  f.Close();
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "8\r\n");
  EXPECT_NO_THROW(f.ReadFile("きろく8.txt"));
}

TEST(SaveFile, FailedSaveKeepsTheOldFileAndIsReported) {
  FormFixture f;
  f.WriteFile("dat/my.dat", "41\r\n");
  f.Create();
  f.Click(10, 10);
  f.Click(10, 10);
  // A folder where the new file must go: the save cannot be made, whoever runs the test.
  fs::create_directory(f.Dir() / "dat" / "my.dat.new");
  f.Close();
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "41\r\n");
  ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
  EXPECT_NE(f.Dialogs.Errors[0].find("my.dat"), std::string::npos);
  EXPECT_FALSE(fs::exists(f.Dir() / "きろく42.txt")) << "a failed save file stops the record";
}

TEST(SaveFile, FirstCloseWithoutARunKeepsTheLastRecord) {
  FormFixture f;
  f.WriteFile("dat/my.dat", "3\r\n");
  f.WriteFile("きろく3.txt", "the record of run 3\r\n");
  f.Create();
  f.Close();
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "3\r\n");
  EXPECT_EQ(f.ReadFile("きろく3.txt"), "the record of run 3\r\n");
}

TEST(PlayRecord, SevenLinesInCodePage932) {
  FormFixture f;
  f.WriteFile("dat/my.dat", "2\r\n");
  TForm1& form = f.Create();
  f.Click(10, 10);
  f.Click(10, 10);
  tmy& p = form.Player;
  p.Lv = 5;
  p.Hp = -4;
  // clang-format off
  p.Attack = 1; p.Intellect = 2; p.Spirit = -1; p.Darkness = -3; p.Love = 4;
  p.Sociability = 5; p.Control = 6; p.Musicality = 7; p.Weirdness = 8; p.Creativity = 9;
  p.Mystery = 10; p.Affinity = 33;
  // clang-format on
  p.ItemCount() = 2;
  p.Distance() = 40;
  p.ItemFlag[17] = 2;
  p.ItemFlag[3] = 1;
  p.ItemFlag[12] = 0;
  f.Close();
  const std::string expected = S("KESTRELL プレー回数 3\r\n") + "LV 5\r\nHP -4\r\n" +
                               S("攻 1 知 2 精 -1 暗 -3 愛 4 社 5 制 6 音 7 怪 8 創 9 謎 10\r\n") +
                               S("TORVAとの相性 33％\r\n") + S("ITEM 2 距離 40Km\r\n") +
                               S("石 / とるばたま / \r\n");
  EXPECT_EQ(f.ReadFile("きろく3.txt"), expected);

  // Saved again in the same run: one file, the later values.
  p.ItemFlag[3] = 0;
  p.ItemFlag[17] = 0;
  f.Close();
  std::string again = f.ReadFile("きろく3.txt");
  EXPECT_EQ(again.substr(again.size() - 4), "\r\n\r\n") << "line 7 is empty without items";
}

TEST(PlayRecord, ResetWritesTheRecordOfRunZero) {
  FormFixture f;
  f.WriteFile("dat/my.dat", "9\r\n");
  f.Create();
  f.Dialogs.Replies = {DialogResult::Yes, DialogResult::Yes, DialogResult::No};
  f.PressF1();
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "0\r\n");
  EXPECT_EQ(f.ReadFile("きろく0.txt").substr(0, S("KESTRELL プレー回数 0\r\n").size()),
            S("KESTRELL プレー回数 0\r\n"));
}

}  // namespace
}  // namespace qb::test
