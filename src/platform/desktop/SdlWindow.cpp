#include "platform/desktop/SdlWindow.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/core/LastWords.h"
#include "platform/desktop/WaylandDesktop.h"
#include "platform/desktop/X11Desktop.h"

namespace qb {

namespace {

// Keys with a Windows virtual key code of their own, beyond letters, digits and F1 to F12.
struct KeyCode {
  SDL_Keycode Sdl;
  int Vk;
};
// clang-format off
constexpr KeyCode kKeys[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09}, {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, 0x10},    {SDLK_RSHIFT, 0x10},   {SDLK_LCTRL, 0x11},    {SDLK_RCTRL, 0x11},
    {SDLK_LALT, 0x12},      {SDLK_RALT, 0x12},     {SDLK_PAUSE, 0x13},    {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},    {SDLK_SPACE, VK_SPACE}, {SDLK_PAGEUP, 0x21},  {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},       {SDLK_HOME, 0x24},     {SDLK_LEFT, 0x25},     {SDLK_UP, VK_UP},
    {SDLK_RIGHT, 0x27},     {SDLK_DOWN, VK_DOWN},  {SDLK_INSERT, 0x2D},   {SDLK_DELETE, 0x2E},
    {SDLK_KP_0, 0x60},      {SDLK_KP_1, 0x61},     {SDLK_KP_2, 0x62},     {SDLK_KP_3, 0x63},
    {SDLK_KP_4, 0x64},      {SDLK_KP_5, 0x65},     {SDLK_KP_6, 0x66},     {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},      {SDLK_KP_9, 0x69},     {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, 0x6B},   {SDLK_KP_MINUS, 0x6D}, {SDLK_KP_PERIOD, 0x6E}, {SDLK_KP_DIVIDE, 0x6F},
    {SDLK_EQUALS, VK_OEM_PLUS}, {SDLK_PLUS, VK_OEM_PLUS}, {SDLK_MINUS, VK_OEM_MINUS},
};
// clang-format on

// 0 for a key the game has no code for.
int VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
  for (const KeyCode& c : kKeys)
    if (c.Sdl == k) return c.Vk;
  return 0;
}

// The work area of the screen the window opens on: the screen less its panels, where the
// desktop says; empty when it says nothing.
SDL_Rect WorkArea() {
  SDL_Rect area{};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0 && SDL_GetDisplayBounds(0, &area) != 0) return {};
  return area;
}

}  // namespace

SdlWindow::SdlWindow(const std::string& title, int width, int height, const WindowChoice& restore)
    : pictureWidth_(width), pictureHeight_(height) {
  workArea_ = WorkArea();
  WindowSize first = FirstWindowSize(workArea_.w, workArea_.h, width, height);
  frameFitOwed_ = workArea_.w > 0;
  // A size remembered from a larger screen than this one is not kept: the first size is.
  if (restore.Width >= width / kSmallestFraction && restore.Height >= height / kSmallestFraction &&
      (workArea_.w == 0 || (restore.Width <= workArea_.w && restore.Height <= workArea_.h))) {
    first = {restore.Width, restore.Height};
    frameFitOwed_ = false;  // the player's own size
  }
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 first.Width, first.Height,
                                 SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE));
  if (!window_) {
    throw std::runtime_error(std::string(Tr("cannot open the window")) + ": " + SDL_GetError());
  }
  SDL_SetWindowMinimumSize(window_.get(), std::max(width / kSmallestFraction, 1),
                           std::max(height / kSmallestFraction, 1));
  windowedW_ = first.Width;
  windowedH_ = first.Height;
  // The game reads no typed text; without this SDL keeps an input method busy for it.
  SDL_StopTextInput();
  picture_.assign(static_cast<std::size_t>(width) * height * 3, 0);
  presenter_ = MakePresenter(window_.get());
  createdMs_ = MonotonicMilliseconds();
  // Fullscreen again once the window stands on the screen: a window manager acts on the
  // request only for a window it manages, and the window covers the display itself only once
  // it is mapped where it goes.
  fullscreenOwed_ = restore.Fullscreen;
  Redraw(true);  // black from the first moment, not whatever the server had there
  pads_.SetKeyRepeat(DesktopKeyRepeat(window_.get()));
}

void SdlWindow::FitFrame() {
  // The frame is known only once the window manager has framed the window, a moment after it
  // opens; a desktop that never says (no window manager, Wayland) is not asked for long.
  int top = 0, left = 0, bottom = 0, right = 0;
  const bool told = SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0 &&
                    top + left + bottom + right > 0;
  if (!told) {
    if (MonotonicMilliseconds() - createdMs_ >= kFrameWaitMs) frameFitOwed_ = false;
    return;
  }
  frameFitOwed_ = false;
  if (Fullscreen()) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  const std::optional<WindowSize> fitted =
      FitWithFrame({w, h}, WindowFrame{top, left, bottom, right}, workArea_.w, workArea_.h,
                   pictureWidth_, pictureHeight_);
  if (!fitted) return;
  SDL_SetWindowSize(window_.get(), fitted->Width, fitted->Height);
  SDL_SetWindowPosition(window_.get(), workArea_.x + left, workArea_.y + top);
}

void SdlWindow::TellChanged() {
  if (changed_) changed_(WindowChoice{Fullscreen(), windowedW_, windowedH_});
}

void SdlWindow::SetIcon(const Bitmap& icon) {
  if (icon.Empty()) return;
  SdlSurfaceOwner surface(
      SDL_CreateRGBSurfaceWithFormat(0, icon.Width(), icon.Height(), 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return;
  for (int y = 0; y < icon.Height(); ++y) {
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < icon.Width(); ++x) {
      const Colour c = icon.Pixel(x, y);
      const std::uint8_t rgba[4] = {RedOf(c), GreenOf(c), BlueOf(c),
                                    std::uint8_t(c == clBlack ? 0 : 0xFF)};
      std::memcpy(row + 4 * x, rgba, 4);
    }
  }
  SDL_SetWindowIcon(window_.get(), surface.get());  // SDL keeps a copy of its own
}

void SdlWindow::Present(const Bitmap& picture) {
  if (fullscreenOwed_) {
    fullscreenOwed_ = false;
    ToggleFullscreen();
  }
  if (frameFitOwed_) FitFrame();
  if (picture.Width() != pictureWidth_ || picture.Height() != pictureHeight_) {
    // Only a picture that is not the window's size comes here: it is shown from the top-left
    // corner, cut to the window or with black beside it.
    std::fill(picture_.begin(), picture_.end(), 0);
    int w = std::min(picture.Width(), pictureWidth_);
    for (int y = 0; y < std::min(picture.Height(), pictureHeight_); ++y) {
      std::memcpy(picture_.data() + static_cast<std::size_t>(y) * pictureWidth_ * 3, picture.Row(y),
                  static_cast<std::size_t>(w) * 3);
    }
    shownSerial_ = 0;
    if (box_) Compose(PixelRect{0, 0, pictureWidth_, pictureHeight_});
    Redraw(false);
    return;
  }
  // The window already shows the last picture: only what changed since is converted and sent.
  // Rows of the same picture that have not been written since it was last shown are not even
  // compared.
  const bool same = picture.Serial() == shownSerial_;
  const std::vector<PixelRect> parts =
      CopyChanges(picture_.data(), picture.Data(), pictureWidth_, pictureHeight_,
                  same ? picture.RowChanges() : nullptr, shownChanges_);
  if (box_) {
    for (const PixelRect& part : parts) Compose(part);
  }
  Redraw(parts);
  shownSerial_ = picture.Serial();
  shownChanges_ = picture.Changes();
}

void SdlWindow::Compose(const PixelRect& part) {
  ComposeBox(composed_.data(), picture_.data(), pictureWidth_, pictureHeight_, *box_, boxFrame_,
             part);
}

void SdlWindow::ShowBox(const Bitmap* pixels, const PixelRect& frame,
                        std::function<void(Bitmap&, int)> crisp) {
  std::vector<PixelRect> parts;
  if (box_) parts.push_back(BoxArea(boxFrame_));
  box_ = pixels;
  boxFrame_ = frame;
  crisp_ = pixels ? std::move(crisp) : nullptr;
  crispScale_ = 0;
  if (box_) {
    composed_.resize(picture_.size());
    Compose(PixelRect{0, 0, pictureWidth_, pictureHeight_});
    parts.push_back(BoxArea(boxFrame_));
  } else {
    // A box stands seldom and briefly: its copies of the picture are not kept for the next.
    std::vector<std::uint8_t>().swap(composed_);
    crispPixels_.SetSize(0, 0);
  }
  Redraw(parts);
}

void SdlWindow::BoxChanged() {
  if (!box_) return;
  crispScale_ = 0;  // drawn anew at the next redraw
  Compose(BoxArea(boxFrame_));
  Redraw(std::vector<PixelRect>{BoxArea(boxFrame_)});
}

void SdlWindow::Redraw(bool full) {
  Redraw(std::vector<PixelRect>{PixelRect{0, 0, pictureWidth_, pictureHeight_}}, full);
}

void SdlWindow::Redraw(const std::vector<PixelRect>& parts, bool full) {
  const std::optional<PresenterOutput> output = presenter_->Output();
  if (!output) {
    RedrawFailed();
    return;
  }
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  Viewport v = Viewport::Fit(ww, wh, output->Width, output->Height, pictureWidth_, pictureHeight_);
  // A new surface (after a resize, a fullscreen toggle) or a new layout has no margin yet.
  full = full || redrawOwed_ || output->Fresh || v.Scale != shown_.Scale ||
         v.OffsetX != shown_.OffsetX || v.OffsetY != shown_.OffsetY ||
         v.SurfaceWidth != shown_.SurfaceWidth || v.SurfaceHeight != shown_.SurfaceHeight;
  shown_ = v;
  PlaceCrispBox(v);
  if (!presenter_->Show(Shown(), v, parts, full)) {
    RedrawFailed();
    return;
  }
  redrawOwed_ = false;
  failingSince_.reset();
}

void SdlWindow::PlaceCrispBox(const Viewport& v) {
  // One to one the composed picture shows the box as it is; enlarged, the box is drawn again
  // at the window's scale and shown over the picture at the same place.
  if (!box_ || !crisp_ || v.Scale <= 1) {
    if (crispScale_ != 0 || !box_) presenter_->SetOverlay(nullptr, 0, 0);
    crispScale_ = 0;
    return;
  }
  const PicturePoint at{v.OffsetX + boxFrame_.X * v.Scale, v.OffsetY + boxFrame_.Y * v.Scale};
  if (crispScale_ == v.Scale && at == crispAt_) return;
  crisp_(crispPixels_, v.Scale);
  crispScale_ = v.Scale;
  crispAt_ = at;
  presenter_->SetOverlay(&crispPixels_, at.X, at.Y);
}

void SdlWindow::RedrawFailed() {
  // A resize in flight can leave the window without a surface for a moment: the next frame
  // tries again. A window that stays unable to show anything is never left open empty.
  redrawOwed_ = true;
  if (gone_ && WaylandConnectionBroken(window_.get())) gone_(kDisplayLost);
  const std::uint64_t now = MonotonicMilliseconds();
  if (!failingSince_) failingSince_ = now;
  if (now - *failingSince_ >= kGiveUpMs && gone_) {
    gone_(std::string(Tr("cannot show the picture")) + ": " + presenter_->Failure());
  }
}

void SdlWindow::UsePresenter(const std::function<std::unique_ptr<Presenter>(SDL_Window*)>& make) {
  presenter_.reset();  // a window's surface and its renderer are not had at once
  presenter_ = make(window_.get());
  Redraw(true);
}

bool SdlWindow::Fullscreen() const {
  return covering_ || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::ToggleFullscreen() {
  SDL_Window* w = window_.get();
  if (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(w, 0);
  } else if (covering_) {
    SDL_SetWindowSize(w, windowedW_, windowedH_);
    SDL_SetWindowPosition(w, windowedX_, windowedY_);
    covering_ = false;
  } else if (HasWindowManager(w)) {
    // The desktop's own resolution: no mode switch, the rest of the desktop stays as it was.
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // No window manager to act on the request: the window covers its display by itself.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &bounds) == 0) {
      SDL_GetWindowPosition(w, &windowedX_, &windowedY_);
      SDL_SetWindowPosition(w, bounds.x, bounds.y);
      SDL_SetWindowSize(w, bounds.w, bounds.h);
      covering_ = true;
    }
  }
  Redraw(true);
  TellChanged();
}

std::optional<PicturePoint> SdlWindow::MapMouse(int x, int y) {
  if (shown_.PictureWidth == 0) {
    // Nothing shown yet: map with the window as it is now.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    SDL_GetWindowSizeInPixels(window_.get(), &pw, &ph);
    return Viewport::Fit(ww, wh, pw, ph, pictureWidth_, pictureHeight_).ToPicture(x, y);
  }
  return shown_.ToPicture(x, y);
}

// When the pointer leaves the window, SDL reports one last motion with the position pulled in
// to the window's edge, followed at once by the leave event. That position is not where the
// pointer is: the game's answer highlight would jump to the edge row, so the motion is dropped.
bool SdlWindow::IsLeavingMotion(const SDL_Event& e) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  if (e.motion.x > 0 && e.motion.y > 0 && e.motion.x < w - 1 && e.motion.y < h - 1) return false;
  SDL_Event next;
  return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
         next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_LEAVE;
}

bool SdlWindow::HandleWindowEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // The size to come back to is the one the player gave the window, not the screen's
        // (fullscreen, or a window covering the display) nor the maximized one.
        const Uint32 flags = SDL_GetWindowFlags(window_.get());
        if (!Fullscreen() && !(flags & SDL_WINDOW_MAXIMIZED) &&
            (e.window.data1 != windowedW_ || e.window.data2 != windowedH_)) {
          windowedW_ = e.window.data1;
          windowedH_ = e.window.data2;
          TellChanged();
        }
        Redraw(true);
        return true;
      }
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESTORED: Redraw(true); return true;
      default: return false;
    }
  }
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
    // The renderer's textures are gone: made again, and the whole picture shown anew.
    presenter_->Reset();
    Redraw(true);
    return true;
  }
  if (e.type == SDL_KEYDOWN) {
    SDL_Keycode k = e.key.keysym.sym;
    bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
      if (!e.key.repeat) ToggleFullscreen();
      return true;  // the window's own keys; neither the game nor a box sees them
    }
  }
  return false;
}

bool SdlWindow::Translate(const SDL_Event& e, InputEvent& out) {
  if (HandleWindowEvent(e)) return false;
  switch (e.type) {
    case SDL_QUIT:
      out = InputEvent{};
      out.Kind = InputEvent::Type::Close;
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_CLOSE) return false;
      out = InputEvent{};
      out.Kind = InputEvent::Type::Close;
      return true;
    case SDL_KEYDOWN: {
      // Escape is the way out of fullscreen every player tries first; with a box open it is
      // the box's, and in a window the game has no use for it.
      if (e.key.keysym.sym == SDLK_ESCAPE && Fullscreen()) {
        if (!e.key.repeat) ToggleFullscreen();
        return false;
      }
      int vk = VirtualKey(e.key.keysym.sym);
      if (vk == 0) return false;
      out = InputEvent{};
      out.Kind = InputEvent::Type::KeyDown;
      out.Key = vk;
      out.Repeat = e.key.repeat != 0;
      return true;
    }
    case SDL_MOUSEBUTTONDOWN: {
      MouseButton b;
      if (e.button.button == SDL_BUTTON_LEFT)
        b = MouseButton::Left;
      else if (e.button.button == SDL_BUTTON_MIDDLE)
        b = MouseButton::Middle;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        b = MouseButton::Right;
      else
        return false;
      auto p = MapMouse(e.button.x, e.button.y);
      if (!p) return false;  // on the black margin: not on the picture
      out = InputEvent{};
      out.Kind = InputEvent::Type::MouseDown;
      out.Button = b;
      out.X = p->X;
      out.Y = p->Y;
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (IsLeavingMotion(e) || IsEchoOfWarp(e)) return false;
      auto p = MapMouse(e.motion.x, e.motion.y);
      if (!p) return false;
      out = InputEvent{};
      out.Kind = InputEvent::Type::MouseMove;
      out.X = p->X;
      out.Y = p->Y;
      return true;
    }
    default: return false;
  }
}

namespace {

BoxKey BoxKeyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_TAB: return BoxKey::Tab;
    case SDLK_LEFT: return BoxKey::Left;
    case SDLK_RIGHT: return BoxKey::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return BoxKey::Enter;
    case SDLK_SPACE: return BoxKey::Space;
    case SDLK_ESCAPE: return BoxKey::Escape;
    case SDLK_y: return BoxKey::Y;
    case SDLK_n: return BoxKey::N;
    default: return BoxKey::Other;
  }
}

}  // namespace

bool SdlWindow::TranslateForBox(const SDL_Event& e, BoxInput& out) {
  if (HandleWindowEvent(e)) return false;
  out = BoxInput{};
  switch (e.type) {
    case SDL_QUIT:
      closePending_ = true;
      out.Kind = BoxInput::Type::Close;
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        closePending_ = true;
        out.Kind = BoxInput::Type::Close;
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        out.Kind = BoxInput::Type::Leave;
        return true;
      }
      return false;
    case SDL_KEYDOWN:
      out.Kind = BoxInput::Type::Key;
      out.Key = BoxKeyOf(e.key.keysym.sym);
      out.Shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      out.Repeat = e.key.repeat != 0;
      return out.Key != BoxKey::Other;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Only the left button works a box's buttons, as on every desktop.
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      out.Kind = e.type == SDL_MOUSEBUTTONDOWN ? BoxInput::Type::Press : BoxInput::Type::Release;
      if (auto p = MapMouse(e.button.x, e.button.y)) {
        out.X = p->X;
        out.Y = p->Y;
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (IsLeavingMotion(e)) return false;
      auto p = MapMouse(e.motion.x, e.motion.y);
      out.Kind = p ? BoxInput::Type::Move : BoxInput::Type::Leave;
      if (p) {
        out.X = p->X;
        out.Y = p->Y;
      }
      return true;
    }
    default: return false;
  }
}

template <class Take, class TakePad>
bool SdlWindow::Wait(int timeoutMs, Take take, TakePad takePad) {
  const std::uint64_t deadline =
      MonotonicMilliseconds() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
  for (;;) {
    const std::uint64_t now = MonotonicMilliseconds();
    pads_.Update(now);
    if (std::optional<PadPress> repeat = pads_.TakeRepeat(now)) {
      if (takePad(*repeat)) return true;
      continue;
    }
    int wait =
        std::min(now >= deadline ? 0 : static_cast<int>(deadline - now), pads_.MsUntilDue(now));
    // A redraw still owed is tried again while the game waits, not only at its next frame,
    // which may be long in coming while its frame timer is off.
    if (redrawOwed_) wait = std::min(wait, kRetryMs);
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, wait)) {
      if (redrawOwed_) Redraw(true);
      if (MonotonicMilliseconds() >= deadline) return false;
      continue;
    }
    // SDL says a broken Wayland connection as a quit: not a close the game could answer.
    if (e.type == SDL_QUIT && gone_ && WaylandConnectionBroken(window_.get())) gone_(kDisplayLost);
    if (IsEchoOfClose(e)) continue;
    std::optional<PadPress> press;
    if (pads_.Translate(e, press)) {
      if (press && takePad(*press)) return true;
      continue;
    }
    if (take(e)) return true;
  }
}

// Closing the only window brings its close event and, right after it, SDL's quit: one request,
// heard once, by the box or by the game. A quit on its own (the session ending, a signal) is a
// request of its own.
bool SdlWindow::IsEchoOfClose(const SDL_Event& e) {
  const bool echo = e.type == SDL_QUIT && closeSeen_;
  closeSeen_ = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE;
  return echo;
}

bool SdlWindow::WaitEvent(InputEvent& event, int timeoutMs) {
  if (closePending_) {
    // A close request that came while a box was open: the box has closed, now the game.
    closePending_ = false;
    event = InputEvent{};
    event.Kind = InputEvent::Type::Close;
    return true;
  }
  return Wait(
      timeoutMs, [&](const SDL_Event& e) { return Translate(e, event); },
      [&](const PadPress& p) {
        event = InputEvent{};
        // The guide button (or Back and Start together) is the pad's way out: the window's
        // close, which saves.
        event.Kind =
            p.Button == PadButton::Guide ? InputEvent::Type::Close : InputEvent::Type::PadDown;
        event.Pad = p.Button;
        event.Repeat = p.Repeat;
        return true;
      });
}

bool SdlWindow::WaitBoxInput(BoxInput& input, int timeoutMs) {
  return Wait(
      timeoutMs, [&](const SDL_Event& e) { return TranslateForBox(e, input); },
      [&](const PadPress& p) {
        input = BoxInput{};
        if (p.Button == PadButton::Guide) {
          // Closes the box, then the game, as the window's close does.
          closePending_ = true;
          input.Kind = BoxInput::Type::Close;
          return true;
        }
        input.Kind = BoxInput::Type::Key;
        input.Key = PadBoxKey(p.Button);
        input.Repeat = p.Repeat;
        return input.Key != BoxKey::Other;
      });
}

void SdlWindow::WarpPointer(PicturePoint at) {
  SDL_Window* w = window_.get();
  if (SDL_GetMouseFocus() != w) return;
  Viewport v = shown_;
  if (v.PictureWidth == 0) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GetWindowSizeInPixels(w, &pw, &ph);
    v = Viewport::Fit(ww, wh, pw, ph, pictureWidth_, pictureHeight_);
  }
  const PicturePoint to = v.ToWindow(at);
  // Echoes that never came (a desktop that warps without a word) are not kept for ever.
  constexpr std::size_t kWarpsAwaited = 8;
  if (warps_.size() >= kWarpsAwaited) warps_.erase(warps_.begin());
  warps_.push_back(to);
  SDL_WarpMouseInWindow(w, to.X, to.Y);
}

bool SdlWindow::IsEchoOfWarp(const SDL_Event& e) {
  const auto echo = std::find(warps_.begin(), warps_.end(), PicturePoint{e.motion.x, e.motion.y});
  if (echo == warps_.end()) return false;
  warps_.erase(warps_.begin(), echo + 1);  // the warps before it will echo no more
  return true;
}

void SdlWindow::FlushInput() {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  pads_.Flush();
}

}  // namespace qb
