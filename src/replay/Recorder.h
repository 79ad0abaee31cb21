#pragma once
// The flight recorder: every session of the game is written down as it goes, as a qb-replay
// script of what reached the form and a file of the random draws the game made, so that a
// player who met something odd can hand over the exact session after the fact.
//
// Both files are written one whole line at a time, straight to the system, so that a kill or a
// crash loses at most the step it happened in. A step's line is written once its handler has
// returned, or before that when the step is about to write a file of the game (WriteAhead):
// the recording always reaches the disk before the files its steps write, so that a kill at
// any instant leaves a recording that replays at least as far as the files on the disk. The
// answers the player gave the step's dialogs come before its line, because qb-replay queues
// answers for the dialogs to come. Runs of timer frames are counted and written as one line
// before the next other line. A mouse move is written only before a frame or a click, and only
// when the pointer has moved since the last one written: nothing else reads it.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/OutputFile.h"
#include "platform/Random.h"
#include "replay/Command.h"
#include "replay/SessionFormat.h"

namespace qb::replay {

class Recorder {
 public:
  // The sessions the folder keeps: this one and the newest 19 before it.
  static constexpr int kSessionsKept = 20;

  // Starts the recording of the session that started at `start` (local time) in `folder`,
  // which is made when it is missing: <folder>/<start>.script and .draws, with a suffix when
  // those names are taken. Then removes the recordings of all but the newest kSessionsKept
  // sessions by their files' times (a clock once set wrong makes names that say nothing),
  // this one among them. Throws FileError naming the file when it cannot start.
  Recorder(const std::string& folder, const std::tm& start);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  const std::string& ScriptPath() const { return script_.Path; }
  const std::string& DrawsPath() const { return draws_.Path; }

  // A comment line in the script.
  void Comment(const std::string& text);
  // The header's line that names the count of runs in dat/my.dat at the start, which a replay
  // of the recording starts from (RecordedPlayCount reads it back).
  void CommentPlayCount(int playCount);

  // What reached the form, told as it happens.
  void PointerMoved(int x, int y);  // cgMouseMove
  void Frame();                     // a timer event, before its handler
  // A step: a click of any button, a key, the close. Begun before its handler runs, with the
  // command its line says; ended when the handler has returned, when the line is written.
  void BeginStep(const replay::Command& step);
  void EndStep();
  // The step under way is about to write a file: its line, with the answers given so far, is
  // written now.
  void WriteAhead();
  // A confirmation dialog answered, and a draw R(n) the game made: the value drawn.
  void Answered(DialogResult answer);
  void Drawn(std::int32_t value);

  // A RandomSource that hands on the draws of another and records each.
  class RandomTap : public RandomSource {
   public:
    RandomTap(Recorder& recorder, RandomSource& source) : recorder_(recorder), source_(source) {}
    std::int32_t Draw(std::int32_t n) override;

   private:
    Recorder& recorder_;
    RandomSource& source_;
  };

  // Dialogs that show what other dialogs show and record each confirmation's answer.
  class DialogTap : public Dialogs {
   public:
    DialogTap(Recorder& recorder, Dialogs& dialogs) : recorder_(recorder), dialogs_(dialogs) {}
    DialogResult Confirm(const std::string& text) override;
    void Message(const std::string& text) override { dialogs_.Message(text); }
    void ShowError(const std::string& utf8Text) override { dialogs_.ShowError(utf8Text); }

   private:
    Recorder& recorder_;
    Dialogs& dialogs_;
  };

 private:
  struct File {
    OutputFile Out;
    std::string Path;
    long long Size = 0;  // the bytes of the whole lines written
  };

  void Begin(const replay::Command& step);
  bool PointerMovedSinceWritten() const { return pointer_ && pointer_ != written_; }
  // The pending run of frames, and the pointer when it has moved since it was last written.
  void WriteFrames();
  void WritePointer();
  void WriteCommand(const replay::Command& command) { WriteLine(script_, FormatCommand(command)); }
  void WriteLine(File& file, const std::string& line);

  File script_;
  File draws_;
  bool writing_ = true;
  bool closed_ = false;
  int pendingFrames_ = 0;
  // Where the pointer is, and where the last move written put it; none before the first.
  std::optional<std::pair<int, int>> pointer_;
  std::optional<std::pair<int, int>> written_;
  bool inStep_ = false;
  bool stepWritten_ = false;  // the step's line is written ahead
  replay::Command step_{.Kind = replay::Command::Type::Close};
  std::vector<DialogResult> answers_;
};

}  // namespace qb::replay
