#pragma once
// A form on the headless services in a program directory of its own, with the game's data
// copied in: the fixture of the tests that drive the game. The services (Random, Clock, Mixer,
// Dialogs) are the fixture's own members.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "platform/headless/Headless.h"
#include "shell/RunHandler.h"
#include "shell/TForm1.h"
#include "support/TempDir.h"
#include "testkit/AnswerRows.h"

namespace qb::test {

// Which of the game's files go into the program directory.
struct DataFiles {
  bool Pictures = true;
  bool Sounds = true;
  bool SaveFile = true;
  bool Names = true;
  // An installed copy: the data in the folder, the player's files in its player/ (made, as the
  // first start makes it), where the save file goes when there is one.
  bool Installed = false;
};

class FormFixture : public HeadlessServices {
 public:
  explicit FormFixture(DataFiles files = {});

  // Makes the form and runs FormCreate, as the program entry does.
  TForm1& Create();
  TForm1& Form() { return *form_; }

  // Creates the form and clicks through the start screen, the title and the greeting, so
  // that the next click poses question 1. Takes one draw: the question set.
  void StartRun(int questionSet = 0);

  // Clicks as the player does, each through the application's error handling.
  void Click(int x, int y);
  void RightClick(int x, int y);
  // Clicks the middle of answer row k (1 to 5).
  void Pick(int row) { Click(100, RowMiddle(row)); }
  void Frames(int n);
  void PressF1();
  void Close();

  std::filesystem::path Dir() const { return dir_.Path(); }
  // Where the player's files are: Dir() for a portable copy.
  std::filesystem::path SaveDir() const { return folders_.Save; }
  std::string ReadFile(const std::string& relative) const;
  void WriteFile(const std::string& relative, const std::string& content) const;

  // The log's lines, newest first, as UTF-8; only the non-empty ones.
  std::vector<std::string> LogLines() const;

  std::vector<std::string> Sounds;      // every PlayWave, played or not
  std::vector<std::string> Narrations;  // UTF-8, every text set on row 0, in order

 private:
  TempDir dir_;
  GameFolders folders_;
  std::unique_ptr<TForm1> form_;
};

// The bank's background page and composed background.
inline Bitmap& Page(TForm1& form) { return form.Bitmaps[bank::BackgroundPage]; }
inline Bitmap& Composed(TForm1& form) { return form.Bitmaps[bank::ComposedBackground]; }

// UTF-8 to code page 932, short for the tests.
inline std::string S(const std::string& utf8) { return Sjis(utf8); }

}  // namespace qb::test
