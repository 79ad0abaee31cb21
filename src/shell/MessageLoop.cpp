#include "shell/MessageLoop.h"

#include "shell/FrameTimer.h"

namespace qb {

int PlayUntilClosed(Desktop& desktop, Session& session) {
  TForm1& form = session.Form();
  InputRouter& router = session.Router();
  Window& window = desktop.MainWindow();
  FrameTimer timer(form.Timer1, MonotonicMilliseconds, [&] {
    router.TimerEvent();
    window.Present(form.cg);
  });
  desktop.SetModalIdle([&] { return timer.Poll(); });
  // When the display goes away, the game saves as a close would, if it still can.
  desktop.SetDisplayLost([&] { return router.Close(); });

  session.Start();
  window.Present(form.cg);
  for (bool open = true; open;) {
    int wait = timer.WaitMs();
    InputEvent e;
    while (open && window.WaitEvent(e, wait)) {
      open = router.Deliver(e);
      wait = 0;
    }
    if (open) timer.Poll();
  }
  desktop.SetDisplayLost(nullptr);  // saved already
  form.FormDestroy();
  desktop.SetModalIdle(nullptr);  // the timer goes with this frame
  // A player who closed the window has seen a failed save's box; a close nobody could
  // answer (a signal) said it on standard error only, and the status says it too.
  return desktop.CloseUnanswerable() && !router.Close() ? 1 : 0;
}

}  // namespace qb
