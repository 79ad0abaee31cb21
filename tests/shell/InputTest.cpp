// Clicks, the right click's item use, and the F1 reset prompt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/FormFixture.h"
#include "testkit/AnswerRows.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;

// A run on question 5 (two answers) with its answers on show.
struct QuestionFixture : FormFixture {
  // Takes a run to question 5, whose first click puts the answers up and moves the scene from 5 to
  // 6, where each test begins.
  QuestionFixture() {
    StartRun();
    Form().Scene = 5;
    // Queued before the click, so the draws are there when its handler asks for them.
    Random.Append({1, 1});
    Click(10, 10);
    // Drops the sounds of the set-up, so that a test's sound checks see its own clicks alone.
    Sounds.clear();
  }
};

// The heights lie on both sides of each edge: RowTop(2) - 1 still belongs to row 1, while
// RowTop(3) is the first row without an answer. A pick hides the answers, plays a sound and moves
// the scene from 6 to 7.
TEST(Input, OnlyANonEmptyAnswerRowIsPicked) {
  struct Case {
    int y;
    bool picked;
  };
  for (Case c : {Case{RowTop(1) - 1, false}, Case{RowTop(1), true}, Case{RowTop(2) - 1, true},
                 Case{RowTop(2), true}, Case{RowTop(3), false}, Case{kBelowRows - 1, false},
                 Case{kBelowRows, false}, Case{383, false}}) {
    QuestionFixture f;
    f.Random.Append({1, 1, 1});
    f.Click(200, c.y);
    EXPECT_EQ(f.Form().AnswerMode == answermode::Hidden, c.picked) << "y = " << c.y;
    EXPECT_EQ(f.Sounds.empty(), !c.picked) << "y = " << c.y;
    // Even an ignored click sets the answer index from the row.
    EXPECT_EQ(f.Form().AnswerIndex, RowOf(c.y));
    EXPECT_EQ(f.Form().Scene, c.picked ? 7 : 6);
  }
}

TEST(Input, PickLogsTheAnswerAndMiddleClickActsAsLeft) {
  QuestionFixture f;
  f.Random.Append({1, 1, 1});
  // The handler is called directly to pass the middle button. With rows 38 high, y 80 gives 80 div
  // 38 = 2, the second answer.
  RunHandler(f.Form(), [&] { f.Form().cgMouseDown(MouseButton::Middle, 5, 80); });
  EXPECT_EQ(f.LogLines()[0], "＞『女』を選択");
  EXPECT_EQ(f.Form().LogKind[1], 0);
  EXPECT_THAT(f.Sounds, ElementsAre("1.wav"));
}

// One click uses up one item: 17 goes before 3 as the higher number, and 40 is passed over
// although it is higher still.
TEST(Input, RightClickUsesTheHighestHeldItem) {
  QuestionFixture f;
  TForm1& form = f.Form();
  form.Player.Hp = 10;
  form.Player.Counters[LastHp] = 10;
  form.Player.ItemFlag[3] = itemflag::Held;
  form.Player.ItemFlag[17] = itemflag::Held;
  form.Player.ItemFlag[40] = itemflag::Obtained;  // not yet announced: cannot be used
  form.Player.ItemCount() = 2;
  f.Random.Push(14);
  f.RightClick(10, 300);
  EXPECT_EQ(form.Player.ItemFlag[17], 0);
  EXPECT_EQ(form.Player.ItemFlag[3], 2);
  // The item gives 20 plus the queued draw of 14, the 34 that the log reports below.
  EXPECT_EQ(form.Player.Hp, 10 + 20 + 14);
  // The report announces item 40 and counts it: 2 - 1 + 1.
  EXPECT_EQ(form.Player.ItemCount(), 2);
  EXPECT_THAT(f.Sounds, ElementsAre("KAIFUKU.wav"));
  std::vector<std::string> log = f.LogLines();
  EXPECT_EQ(log[1], "HPが 34回復しました");
  EXPECT_EQ(log[2], "ITEM【とるばたま】を失いました");
  // The fixture's left click at (10, 10) left the 10; this click came at y 300.
  EXPECT_EQ(form.MouseY, 10) << "a right click does not move the pointer row";
  EXPECT_EQ(form.AnswerMode, 1);
}

// The last two cases hold an item, so it is the HP or the scene that stops the click, not an empty
// bag.
TEST(Input, RightClickWithoutItemOrHpOrOutsideARun) {
  struct Case {
    const char* name;
    int hp;
    int scene;
    bool held;
    const char* logged;  // null: nothing
  };
  for (Case c : {Case{"no item", 10, 6, false, "ITEMを持っていません"},
                 Case{"no HP", 0, 6, true, nullptr}, Case{"title", 10, -1, true, nullptr}}) {
    QuestionFixture f;
    TForm1& form = f.Form();
    form.Player.Hp = c.hp;
    form.Scene = c.scene;
    if (c.held) form.Player.ItemFlag[2] = itemflag::Held;
    auto before = f.LogLines();
    f.RightClick(10, 10);
    if (c.logged) {
      EXPECT_EQ(f.LogLines()[0], c.logged) << c.name;
    } else {
      EXPECT_EQ(f.LogLines(), before) << c.name;
    }
    EXPECT_EQ(form.Player.Hp, c.hp) << c.name;
  }
}

// The prompt stops at the first reply that does not fit, and the third question wants a No.
// Closing a dialog counts as neither Yes nor No, so it ends the prompt at any step.
TEST(Input, ResetPromptResetsOnlyAfterYesYesNo) {
  struct Case {
    std::vector<DialogResult> replies;
    bool reset;
    std::size_t asked;
  };
  using R = DialogResult;
  const Case cases[] = {
      {{R::Yes, R::Yes, R::No}, true, 3},
      {{R::Yes, R::Yes, R::Yes}, false, 3},
      {{R::No}, false, 1},
      {{R::Yes, R::No}, false, 2},
      {{R::Closed}, false, 1},
      {{R::Yes, R::Closed}, false, 2},
      {{R::Yes, R::Yes, R::Closed}, false, 3},
  };
  for (const Case& c : cases) {
    FormFixture f;
    f.WriteFile("dat/my.dat", "12\r\n");
    f.Create();
    f.Dialogs.Replies.assign(c.replies.begin(), c.replies.end());
    f.PressF1();
    EXPECT_EQ(f.Form().Player.PlayCount, c.reset ? 0 : 12);
    EXPECT_EQ(f.ReadFile("dat/my.dat"), c.reset ? "0\r\n" : "12\r\n");
    // A reset shows one more dialog after its questions, the closing message: 3 + 1 = 4.
    ASSERT_EQ(f.Dialogs.Shown.size(), c.asked + (c.reset ? 1 : 0));
    EXPECT_EQ(f.Dialogs.Shown[0], "おっと、初期化したい？\n今までの記録とか消えるけどいい？)");
    if (c.reset) {
      EXPECT_EQ(f.Dialogs.Shown.back(), "初期化完了....");
      EXPECT_NO_THROW(f.ReadFile("きろく0.txt"));
    }
    EXPECT_THAT(f.Sounds, ElementsAre("1.wav"));
  }
}

TEST(Input, F1DoesNothingOnceTheStartScreenIsLeft) {
  FormFixture f;
  f.Create();
  f.Click(10, 10);
  // These replies would carry a reset through, so a prompt shown by mistake could not go
  // unnoticed.
  f.Dialogs.Replies = {DialogResult::Yes, DialogResult::Yes, DialogResult::No};
  f.PressF1();
  EXPECT_TRUE(f.Dialogs.Shown.empty());
  int other = 0x71;
  // Back on the start screen, only the key now differs from F1.
  f.Form().Scene = scene::StartScreen;
  f.Form().FormKeyDown(other);
  EXPECT_TRUE(f.Dialogs.Shown.empty());
}

}  // namespace
}  // namespace qb::test
