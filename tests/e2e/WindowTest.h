#pragma once
// The game in its window, taken the way a player starts: the window found, the start picture,
// a click to the title, clicks on to the first question of a run. GameWindow is that for any
// copy of the game on any desktop; WindowTest is the fixture of the tests that drive one copy
// on the environment's desktop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/Basics.h"
#include "e2e/Display.h"
#include "e2e/Game.h"
#include "e2e/Pictures.h"

namespace qb::e2e {

class GameWindow {
 public:
  GameWindow(Display& x, Game& game) : x_(x), game_(game) {}
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Each step takes the steps before it that were not taken yet, and says what did not show.
  // The game's window (the first named Q.B.) and its place on the screen.
  ::testing::AssertionResult Find();
  // The start picture, cg/00.bmp, whole; again after a box over it has gone.
  ::testing::AssertionResult AtStart();
  // A click on the start picture, and the title.
  ::testing::AssertionResult ToTitle();
  // Clicks from the title through the run's opening to its first question.
  ::testing::AssertionResult ToFirstQuestion();
  // F1 on the start screen and the reset prompt answered from the keyboard, Y, Y, N: the count
  // of runs reset; Enter dismisses the message, and the start picture shows again.
  ::testing::AssertionResult ResetFromTheKeys();
  // The window's close; the game must end by itself, with status 0.
  void CloseAndExpectCleanExit();

  Window W = 0;  // once found
  Rect R;        // the window's place on the screen, once found
  Shot Last;     // the last picture a step saw

 private:
  enum class Stage { Started, Found, AtStart, AtTitle, AtQuestion };

  Display& x_;
  Game& game_;
  Stage stage_ = Stage::Started;
};

class WindowTest : public ::testing::Test {
 protected:
  // Starts the game, as Game::Start does, and finds its window.
  ::testing::AssertionResult Open(const std::vector<std::string>& drop = {},
                                  const std::vector<std::string>& add = {},
                                  const std::vector<std::string>& args = {}) {
    game_.Start(drop, add, args);
    return window_.Find();
  }

  Game game_;
  Display x_;
  GameWindow window_{x_, game_};
};

}  // namespace qb::e2e
