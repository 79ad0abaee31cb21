// The session format's writer and reader agree: every verb of the table, with the arguments
// its kind of line takes, is written as a line that reads back as the same command.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "platform/InputEvent.h"
#include "replay/Command.h"
#include "replay/Script.h"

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
      const std::vector<Command> read = replay::ParseScript(in);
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

}  // namespace
}  // namespace qb::test
