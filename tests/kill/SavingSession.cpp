// One recorded session that saves at every occasion the game has, wired as the program entry
// wires it, with the clock pinned and the draws given, so that every run of it makes the same
// calls in the same order: the reset confirmed (when asked), one whole run played with clicks
// on the first answer row, the close. The kill test runs it under the kill preload.
//
//   qb_saving_session FOLDER [--reset]
//
// FOLDER is a portable program folder; the session is recorded in its replays/. Prints
// "played" when the session went to its end.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/WaveMixer.h"
#include "platform/headless/Headless.h"
#include "shell/InputRouter.h"
#include "shell/Session.h"
#include "testkit/AnswerRows.h"

int main(int argc, char** argv) {
  using namespace qb;
  if (argc < 2) {
    std::fprintf(stderr, "usage: qb_saving_session FOLDER [--reset]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool reset = argc > 2 && std::strcmp(argv[2], "--reset") == 0;
  constexpr int kDraws = 5000;
  constexpr int kMostClicks = 3000;
  std::vector<std::int64_t> values;
  values.reserve(kDraws);
  for (int i = 0; i < kDraws; ++i) values.push_back(7 * i + 3);
  ScriptedRandom source(values);
  FixedClock clock;
  SilentWaveMixer mixer;
  ScriptedDialogs shown;
  const std::tm start{};
  Session session({mixer, shown, clock, source, PortableFolders(folder)},
                  RecordingPlace{folder + "/replays", start});
  if (!session.Recording()) {
    std::printf("not recorded: %s\n", session.NotRecorded().value_or("").c_str());
    return 1;
  }
  TForm1& form = session.Form();
  InputRouter& router = session.Router();
  session.Start();
  auto frame = [&] {
    clock.Pass(form.Timer1.Interval / 1000.0);
    router.TimerEvent();
  };
  auto deliver = [&](InputEvent::Type type, int x, int y, int key = 0) {
    InputEvent e;
    e.Kind = type;
    e.Button = MouseButton::Left;
    e.X = x;
    e.Y = y;
    e.Key = key;
    return router.Deliver(e);
  };
  frame();
  if (reset) {
    // The reset prompt asks three times; the third answer that confirms it is No.
    shown.Replies = {DialogResult::Yes, DialogResult::Yes, DialogResult::No};
    deliver(InputEvent::Type::KeyDown, 0, 0, VK_F1);
    frame();
  }
  bool started = false;
  for (int i = 0; i < kMostClicks; ++i) {
    deliver(InputEvent::Type::MouseDown, 100, test::RowMiddle(1));
    frame();
    if (form.Scene >= 0) started = true;
    if (started && form.Scene == -1) break;
  }
  frame();
  deliver(InputEvent::Type::Close, 0, 0);
  const bool played = started && form.Scene == -1;
  std::printf("%s\n", played ? "played" : "the run did not end");
  return played ? 0 : 1;
}
