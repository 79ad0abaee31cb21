// The program's own messages in the player's language: the same error box in a Japanese and
// in an English locale, its whole text on standard error too.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "e2e/Harness.h"
#include "platform/Cp932.h"
#include "shell/PictureSize.h"
#include "support/JapaneseLocale.h"

namespace qb::e2e {
namespace {

struct Language {
  const char* Name;
  const char* Lang;
  const char* Fault;  // how the box begins
};

void PrintTo(const Language& l, std::ostream* out) { *out << l.Name; }

class BoxLanguage : public WindowTest, public ::testing::WithParamInterface<Language> {};

TEST_P(BoxLanguage, TheErrorBoxSpeaksTheLocalesLanguageAndSaysTheSameOnStandardError) {
  const std::string locales = test::JapaneseLocalePath();
  ASSERT_FALSE(locales.empty()) << "no Japanese locale could be made with localedef";
  fs::remove(game_.Dir() / "dat" / "my.dat");
  fs::create_directory(game_.Dir() / "dat" / "my.dat");
  ASSERT_TRUE(Open({"LC_ALL", "LC_MESSAGES", "LANGUAGE"},
                   {std::string("LANG=") + GetParam().Lang, "LOCPATH=" + locales}));
  const Window w = window_.W;
  const Rect r = window_.R;
  Shot shot;
  ASSERT_TRUE(PollPicture(x_, r, Ms(8000), shot, [](const Shot& s) { return FindBox(s); }))
      << game_.Errors();
  // The line on standard error is the box's whole text.
  const std::string errors = game_.Errors();
  const std::string start = std::string("qb: ") + GetParam().Fault;
  const std::size_t at = errors.find(start);
  ASSERT_NE(at, std::string::npos) << errors;
  std::string text = errors.substr(at + 4);
  // It ends where the next line of the game's begins, or SDL's disk driver's, which says so
  // when the sound device opens, once the first picture is shown.
  text = text.substr(0, std::min(text.find("\nqb: "), text.find("\nCRITICAL: ")));
  while (!text.empty() && text.back() == '\n') text.pop_back();
  EXPECT_NE(text.find((game_.Dir() / "dat" / "my.dat").string()), std::string::npos) << text;
  const DialogBox box(BoxKind::Error, CodePointsFromUtf8(text), kPictureWidth, kPictureHeight);
  EXPECT_TRUE(PollPicture(x_, r, Ms(3000), shot, [&](const Shot& s) { return ShowsBox(s, box); }))
      << "the box does not show " << text;
  Keep(shot, std::string("error-box-") + GetParam().Name);
  // The close closes the box, then the game, whose save fails once more and says so in a box
  // of its own, which the next close closes. (A wait that ran out would kill the game.)
  x_.Close(w);
  for (int i = 0; game_.Running() && i < 30; ++i) {
    std::this_thread::sleep_for(Ms(300));
    if (game_.Running()) x_.Close(w);
  }
  const std::optional<int> code = game_.WaitExit(Ms(3000));
  EXPECT_TRUE(code) << game_.Errors();
}

INSTANTIATE_TEST_SUITE_P(
    Locales, BoxLanguage,
    ::testing::Values(Language{"Japanese", "ja_JP.UTF-8", "セーブファイルを読めません"},
                      Language{"English", "en_US.UTF-8", "cannot read the save file"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace qb::e2e
