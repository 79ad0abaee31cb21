// The session format's writer and reader agree: every verb of the table, with the arguments
// its kind of line takes, is written as a line that reads back as the same command.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>

#include "platform/InputEvent.h"
#include "replay/Command.h"
#include "replay/Script.h"
#include "replay/SessionFormat.h"

namespace qb::test {
namespace {

using replay::Arguments;
using replay::Command;

// Commands of one verb, one for each kind of argument its line can carry, edges among them.
std::vector<Command> Samples(const replay::Verb& verb) {
  auto with = [&](int x, int y, std::string text = "") {
    return Command{.Kind = verb.Kind, .X = x, .Y = y, .Text = std::move(text)};
  };
  switch (verb.Takes) {
    case Arguments::None: return {with(0, 0)};
    case Arguments::Point: return {with(0, 0), with(511, 383), with(-3, 40000)};
    case Arguments::Key: return {with(0, VK_F1), with(0, 0), with(0, 0x41)};
    case Arguments::Answer: return {with(0, 0, "yes"), with(0, 0, "no"), with(0, 0, "close")};
    case Arguments::Count: return {with(0, 1), with(0, 250)};
    case Arguments::Path: return {with(0, 0, "a.bmp"), with(0, 0, "shots/after the boss.bmp")};
  }
  return {};
}

TEST(SessionFormat, EveryVerbIsWrittenAsALineThatReadsBackAsTheSameCommand) {
  for (const replay::Verb& verb : replay::kVerbs) {
    for (const Command& c : Samples(verb)) {
      const std::string line = replay::FormatCommand(c);
      SCOPED_TRACE(line);
      EXPECT_TRUE(line.starts_with(verb.Word));
      std::istringstream in(line + "\n");
      const std::vector<Command> read = replay::ParseScript(in).Commands();
      ASSERT_EQ(read.size(), 1u);
      EXPECT_EQ(read[0].Kind, c.Kind);
      EXPECT_EQ(read[0].X, c.X);
      EXPECT_EQ(read[0].Y, c.Y);
      EXPECT_EQ(read[0].Text, c.Text);
      EXPECT_EQ(read[0].Line, 1);
    }
  }
}

TEST(SessionFormat, EveryKindOfCommandHasOneVerbOfItsOwn) {
  std::set<Command::Type> kinds;
  std::set<std::string_view> words;
  for (const replay::Verb& verb : replay::kVerbs) {
    EXPECT_TRUE(kinds.insert(verb.Kind).second) << verb.Word;
    EXPECT_TRUE(words.insert(verb.Word).second) << verb.Word;
    EXPECT_EQ(&replay::VerbOf(verb.Kind), &verb);
    EXPECT_EQ(replay::FindVerb(verb.Word), &verb);
  }
  // The kinds run from the first to the last without a gap: none is left without a verb.
  EXPECT_EQ(static_cast<int>(*kinds.rbegin()) + 1, static_cast<int>(kinds.size()));
  EXPECT_EQ(*kinds.rbegin(), Command::Type::Close);
  EXPECT_EQ(replay::FindVerb("Click"), nullptr);
}

TEST(SessionFormat, AnAnswerIsWrittenAsTheReplyItQueues) {
  for (DialogResult answer : {DialogResult::Yes, DialogResult::No, DialogResult::Closed}) {
    EXPECT_EQ(replay::ReplyOf(replay::AnswerOf(answer)), answer);
  }
}

// The header as both programs read it: the count where it stands in the first lines, refused
// with its own line's number when it is no count of the save file's range; the mark, which
// the draws file's first line must repeat.
TEST(SessionFormat, TheHeaderIsReadTheSameWayByBothPrograms) {
  const std::string version = "# qb 1.0.0: the session of 2026-12-18 10:11:12\n";
  const std::string count = "# the count of runs at the start (dat/my.dat): ";
  const std::string mark = "# the session's mark, which its draws file names too: ";
  struct Case {
    std::string script;
    std::optional<int> count;
    std::optional<std::string> mark;
    const char* refused = nullptr;  // the start of the refusal
  };
  const Case cases[] = {
      {version + count + "12\nclick 1 2\n", 12, std::nullopt},
      {"# qb 1.0.0\r\n" + count + "-3\r\nclose\r\n", -3, std::nullopt},
      {version + mark + "3f9c0a5e7b21d846\n" + count + "7\n", 7, "3f9c0a5e7b21d846"},
      {"click 1 2\nclose\n", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {version + count + "12x\n", std::nullopt, std::nullopt,
       "qb-replay: line 2: the count of runs at the start is not a whole number: 12x"},
      {version + count + "+5\n", std::nullopt, std::nullopt,
       "qb-replay: line 2: the count of runs at the start is not a whole number: +5"},
      {version + count + "99999999999\n", std::nullopt, std::nullopt,
       "qb-replay: line 2: the count of runs at the start is out of range: 99999999999"},
      {version + "#\n#\n#\n#\n#\n#\n" + count + "x\n", std::nullopt, std::nullopt,
       "qb-replay: line 8: the count"},
      // Past the header, a count is a comment like any other.
      {version + "#\n#\n#\n#\n#\n#\n#\n" + count + "x\n", std::nullopt, std::nullopt},
      {version + mark + "3f9c\x1b[2J\n", std::nullopt, std::nullopt,
       "qb-replay: line 2: the session's mark is not 16 hexadecimal digits: 3f9c\\x1b[2J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      const replay::Header h = replay::ReadHeader(c.script);
      EXPECT_EQ(c.refused, nullptr);
      EXPECT_EQ(h.PlayCount, c.count);
      EXPECT_EQ(h.Mark, c.mark);
    } catch (const replay::BadInput& bad) {
      ASSERT_NE(c.refused, nullptr) << bad.Message;
      EXPECT_TRUE(bad.Message.starts_with(c.refused)) << bad.Message;
    }
  }
}

// A recording's session mark is written in both its files, and read back from both.
TEST(SessionFormat, TheMarkOfANewSessionIsInBothFiles) {
  const std::string a = replay::NewSessionMark(), b = replay::NewSessionMark();
  EXPECT_EQ(a.size(), 16u);
  EXPECT_NE(a, b);
  const replay::Header h = replay::ReadHeader(replay::HeaderMarkLine(a) + "\n");
  EXPECT_EQ(h.Mark, a);
  EXPECT_EQ(replay::DrawsMark(replay::DrawsMarkLine(a) + "\n3\n"), a);
  // The draws' header is a comment to the draws' reader.
  EXPECT_EQ(replay::ParseDraws(replay::DrawsMarkLine(a) + "\n3\n4\n", "d").Values(),
            (std::vector<std::int64_t>{3, 4}));
}

}  // namespace
}  // namespace qb::test
