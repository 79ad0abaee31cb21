#pragma once
#include <SDL.h>

#include <functional>
#include <string>

#include "platform/Dialogs.h"

namespace qb {

class SdlWindow;

// SDL's message boxes, modal to the game window, with the game's frames going on behind them.
//
// SDL_ShowMessageBox does not return until the box is closed. The form toolkit's dialogs kept
// the program's timers running meanwhile, and the game relies on that, so the box is shown from
// a worker thread while this thread keeps calling the idle function and keeps the window
// painted. On X11, SDL runs the box in a child process of its own (it forks, to keep its
// setlocale call away from the program); this thread holds still until that fork is done.
class SdlDialogs : public Dialogs {
 public:
  explicit SdlDialogs(SdlWindow& window) : window_(window) {}

  void SetIdle(std::function<void()> idle) { idle_ = std::move(idle); }

  DialogResult Confirm(const std::string& text) override;
  void Message(const std::string& text) override;
  void ShowError(const std::string& utf8Text) override;

 private:
  // The id of the button pressed, or -1 for the close box (and for a box that failed).
  int Show(Uint32 flags, const std::string& utf8Text, const SDL_MessageBoxButtonData* buttons,
           int buttonCount);
  int ShowBlocking(const SDL_MessageBoxData& data);

  SdlWindow& window_;
  std::function<void()> idle_;
};

}  // namespace qb
