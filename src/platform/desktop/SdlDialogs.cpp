#include "platform/desktop/SdlDialogs.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/Cp932.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/desktop/X11DialogEscape.h"

namespace qb {

namespace {

constexpr char kCaption[] = "Q.B.";
constexpr int kYes = 1;
constexpr int kNo = 2;
constexpr int kOk = 1;

// The box being shown, shared by the worker that shows it, the thread that waits for it and
// the fork handler. There is never more than one: the boxes are modal.
struct BoxState {
  std::mutex Lock;
  std::condition_variable Changed;
  bool Active = false;
  bool Forked = false;
  bool Done = false;
  int Result = -1;
  int Button = -1;
};
BoxState box;

void AfterForkInParent() {
  std::lock_guard<std::mutex> lock(box.Lock);
  if (box.Active) {
    box.Forked = true;
    box.Changed.notify_all();
  }
}

// The game's thread keeps still until SDL has forked the box's process: a fork copies the
// program as it stands, and a lock that another thread holds at that moment (the allocator's,
// Xlib's) stays locked for ever in the child. The game's thread, which draws and allocates, is
// therefore parked on a condition variable, holding nothing, until the copy is made; the box
// is then no less safe than SDL's own blocking call.
void WatchForks() {
  static std::once_flag once;
  std::call_once(once, [] { pthread_atfork(nullptr, &AfterForkInParent, nullptr); });
}

// Windows line ends (and lone carriage returns) become the line feeds SDL breaks lines at.
std::string WithLineFeeds(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

DialogResult SdlDialogs::Confirm(const std::string& text) {
  // Enter answers Yes, the default button of the toolkit's confirmation. Escape is given to no
  // button: any answer it gave would be wrong for one of the reset prompt's questions.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "はい"},
      {0, kNo, "いいえ"},
  };
  int id = Show(SDL_MESSAGEBOX_INFORMATION, Utf8FromSjis(text), buttons, 2);
  if (id == kYes) return DialogResult::Yes;
  if (id == kNo) return DialogResult::No;
  return DialogResult::Closed;
}

void SdlDialogs::Message(const std::string& text) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kOk,
       "OK"},
  };
  Show(SDL_MESSAGEBOX_INFORMATION, Utf8FromSjis(text), buttons, 1);
}

void SdlDialogs::ShowError(const std::string& utf8Text) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kOk,
       "OK"},
  };
  Show(SDL_MESSAGEBOX_ERROR, utf8Text, buttons, 1);
}

int SdlDialogs::ShowBlocking(const SDL_MessageBoxData& data) {
  int button = -1;
  if (SDL_ShowMessageBox(&data, &button) < 0) {
    std::fprintf(stderr, "Q.B.: cannot show a dialog (%s): %s\n", SDL_GetError(), data.message);
    button = -1;
  }
  window_.FlushInput();
  return button;
}

int SdlDialogs::Show(Uint32 flags, const std::string& utf8Text,
                     const SDL_MessageBoxButtonData* buttons, int buttonCount) {
  const std::string text = WithLineFeeds(utf8Text);
  SDL_MessageBoxData data{};
  data.flags = flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.window = window_.Handle();  // modal to the game window, centred over it
  data.title = kCaption;
  data.message = text.c_str();
  data.numbuttons = buttonCount;
  data.buttons = buttons;

  WatchForks();
  {
    std::lock_guard<std::mutex> lock(box.Lock);
    box.Active = true;
    box.Forked = box.Done = false;
    box.Result = box.Button = -1;
  }
  std::thread worker;
  try {
    worker = std::thread([&data] {
      int button = -1;
      int result = SDL_ShowMessageBox(&data, &button);
      std::string error = result < 0 ? SDL_GetError() : "";
      if (result < 0) std::fprintf(stderr, "Q.B.: cannot show a dialog: %s\n", error.c_str());
      std::lock_guard<std::mutex> lock(box.Lock);
      box.Result = result;
      box.Button = button;
      box.Done = true;
      box.Changed.notify_all();
    });
  } catch (const std::system_error&) {
    std::lock_guard<std::mutex> lock(box.Lock);
    box.Active = false;
    return ShowBlocking(data);  // no thread to spare: the frames stop while the box is open
  }

  {
    // A box that does not fork (another video driver, another SDL) is waited for this long
    // before the frames go on regardless.
    std::unique_lock<std::mutex> lock(box.Lock);
    box.Changed.wait_for(lock, std::chrono::seconds(2), [] { return box.Forked || box.Done; });
  }

  std::exception_ptr failure;
  {
    X11DialogEscape escape(window_.Handle());
    auto next = std::chrono::steady_clock::now();
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(box.Lock);
        if (box.Done) break;
      }
      if (idle_ && !failure) {
        try {
          idle_();
        } catch (...) {
          failure = std::current_exception();  // handed on once the box is closed
        }
      }
      if (window_.PumpWhileModal()) escape.RequestClose();
      escape.Poll();
      next = std::max(next + std::chrono::milliseconds(10), std::chrono::steady_clock::now());
      std::unique_lock<std::mutex> lock(box.Lock);
      box.Changed.wait_until(lock, next, [] { return box.Done; });
    }
  }
  worker.join();

  int button;
  {
    std::lock_guard<std::mutex> lock(box.Lock);
    box.Active = false;
    button = box.Result < 0 ? -1 : box.Button;
  }
  // Clicks and keys that reached the game window while the box was open are not the player's
  // answer to anything the game shows next.
  window_.FlushInput();
  if (failure) std::rethrow_exception(failure);
  return button;
}

}  // namespace qb
