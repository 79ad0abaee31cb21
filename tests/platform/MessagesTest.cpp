// The program's own messages in the player's language, and how a box lays out a message
// whose words, numbers and paths must stay whole.
#include "platform/Messages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/Cp932.h"
#include "platform/FileFaults.h"
#include "platform/core/DialogBox.h"
#include "shell/CommandLine.h"
#include "shell/PictureSize.h"
#include "support/JapaneseLocale.h"

namespace qb {
namespace {

std::string Utf8FromCodePoints(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The messages as a player with this LANG would read them, from the catalogue the build made.
void PlayerLanguage(const std::string& lang, const std::string& locPath = {}) {
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::unsetenv("LANGUAGE");
  ::setenv("LANG", lang.c_str(), 1);
  if (!locPath.empty()) ::setenv("LOCPATH", locPath.c_str(), 1);
  UsePlayerLanguage(QB_BINARY_DIR);
}

TEST(Messages, JapaneseForAJapaneseLocaleAndEnglishOtherwise) {
  const std::string locales = test::JapaneseLocalePath();
  ASSERT_FALSE(locales.empty()) << "no Japanese locale could be made with localedef";
  const FileProblem problem(FileFault::WriteSaveFile, NotRegularReason(S_IFDIR),
                            "/home/player/.local/share/qb/dat/my.dat");
  struct Case {
    const char* lang;
    std::string fault;
    std::string reason;
    std::string help;
  };
  const Case cases[] = {
      {test::kJapaneseLocale, "セーブファイルに書き込めません",
       "通常のファイルではなくフォルダーです", "使い方: qb"},
      {"C", "cannot write the save file", "a folder, not a regular file", "Usage: qb"},
      {"en_US.UTF-8", "cannot write the save file", "a folder, not a regular file", "Usage: qb"},
      {"de_DE.UTF-8", "cannot write the save file", "a folder, not a regular file", "Usage: qb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    PlayerLanguage(c.lang, locales);
    const FileProblem p(FileFault::WriteSaveFile, NotRegularReason(S_IFDIR), problem.Path);
    // The fault first, then why, then the file.
    EXPECT_EQ(p.Text(), c.fault + ": " + c.reason + ": " + problem.Path);
    const std::string help = HelpText("/somewhere", "/elsewhere");
    EXPECT_TRUE(help.starts_with(c.help)) << help;
    EXPECT_NE(help.find("/somewhere"), std::string::npos);
    EXPECT_NE(help.find("/elsewhere"), std::string::npos);
  }
  // Numbers stay as they always were, whatever the locale says of them.
  EXPECT_EQ(std::to_string(1.5), "1.500000");
  PlayerLanguage("C");
}

// Where a message breaks into lines in a box: never inside a number or a word, and a path too
// long for a line loses its middle, not its end.
TEST(Messages, ABoxBreaksLinesBetweenWordsAndShortensALongPathInItsMiddle) {
  const std::string longPath =
      "/home/a-player-with-a-long-name/.local/share/some/deeply/nested/folders/that/go/on/and/"
      "on/qb/dat/my.dat";
  const std::string message = "セーブファイルに書き込めません: 許可がありません: " + longPath;
  const DialogBox box(BoxKind::Error, CodePointsFromUtf8(message), kPictureWidth, kPictureHeight);
  ASSERT_GE(box.Lines().size(), 2u);
  EXPECT_TRUE(box.Lines()[0].starts_with(U"セーブファイルに書き込めません"))
      << "the fault does not come first";
  const std::u32string& pathLine = box.Lines().back();
  EXPECT_TRUE(pathLine.starts_with(U"/home/a-player")) << Utf8FromCodePoints(pathLine);
  EXPECT_TRUE(pathLine.ends_with(U"qb/dat/my.dat")) << Utf8FromCodePoints(pathLine);
  EXPECT_NE(pathLine.find(U'…'), std::u32string::npos) << "the path was not shortened";

  // In a narrow box: the number, the English words and the path each stay on one line.
  struct Case {
    std::string text;
    std::u32string whole;
  };
  const Case cases[] = {
      {"ここにある一番大きいプレー記録の番号17のつぎから数えます", U"17"},
      {"ここにある一番大きいプレー記録の番号123456のつぎから数えます", U"123456"},
      {"cannot write the save file: Permission denied", U"Permission"},
      {"読めません: /tmp/qb/dat/my.dat", U"/tmp/qb/dat/my.dat"},
  };
  for (int width : {230, 260, 300}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text + " at " + std::to_string(width));
      const DialogBox narrow(BoxKind::Message, CodePointsFromUtf8(c.text), width, kPictureHeight);
      int found = 0;
      for (const std::u32string& line : narrow.Lines()) {
        if (line.find(c.whole) != std::u32string::npos) ++found;
      }
      EXPECT_EQ(found, 1) << "broken apart";
    }
  }
}

}  // namespace
}  // namespace qb
