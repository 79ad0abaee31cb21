#include "shell/MessageLoop.h"

#include <algorithm>

#include "shell/FrameTimer.h"

namespace qb {

int PlayUntilClosed(Desktop& desktop, Session& session, PlayerChoices& choices) {
  TForm1& form = session.Form();
  InputRouter& router = session.Router();
  Window& window = desktop.MainWindow();
  auto present = [&] { window.Present(choices.Shown(form.cg, MonotonicMilliseconds())); };
  FrameTimer timer(form.Timer1, MonotonicMilliseconds, [&] {
    router.TimerEvent();
    present();
  });
  desktop.SetModalIdle([&] { return timer.Poll(); });
  // When the display goes away, the game saves as a close would, if it still can.
  desktop.SetDisplayLost([&] { return router.Close(); });
  desktop.SetWindowChanged(
      [&](const WindowChoice& c) { choices.WindowChanged(c, MonotonicMilliseconds()); });

  session.Start();
  present();
  for (bool open = true; open;) {
    int wait = timer.WaitMs();
    if (const std::optional<int> due = choices.MsUntilDue(MonotonicMilliseconds())) {
      wait = std::min(wait, *due);
    }
    InputEvent e;
    bool changed = false;
    while (open && window.WaitEvent(e, wait)) {
      if (e.Kind == InputEvent::Type::KeyDown && choices.TakeKey(e.Key, MonotonicMilliseconds())) {
        changed = true;  // the player's, not the game's: shown at once, and not recorded
      } else {
        open = router.Deliver(e);
      }
      wait = 0;
    }
    const std::uint64_t now = MonotonicMilliseconds();
    choices.Flush(now);
    // A note that came or went shows without waiting for the next frame.
    if (open && (changed || choices.Stale(now))) present();
    if (open) timer.Poll();
  }
  choices.Flush(MonotonicMilliseconds(), true);
  desktop.SetWindowChanged(nullptr);
  desktop.SetDisplayLost(nullptr);  // saved already
  // A failed save of the close has been said (in a box, or on standard error when nobody
  // could answer one); the status says it too, whoever closed.
  const int status = router.Close() ? 0 : 1;
  desktop.Closed(status);
  form.FormDestroy();
  desktop.SetModalIdle(nullptr);  // the timer goes with this frame
  return status;
}

}  // namespace qb
