#include "platform/web/WebWindow.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/Clock.h"
#include "platform/InputEvent.h"
#include "platform/Viewport.h"

// Page.js: the canvas, the queue of the page's input and the wait for it.
extern "C" {
// Waits until an input is queued or timeoutMs have passed; the page goes on meanwhile.
int qb_page_wait(int timeoutMs);
// Takes the oldest input queued: its fields, and the key's name for a key; 0 when none is.
int qb_page_take(int* fields, char* key, int keySize);
void qb_page_title(const char* utf8);
void qb_page_icon(const std::uint8_t* rgba, int width, int height);
// Draws the parts (x, y, w, h each, picture pixels) of the RGBA picture on the canvas,
// enlarged by its scale; the overlay (RGBA, at canvas pixels), when there is one, over them.
void qb_page_show(const std::uint8_t* rgba, int width, int height, const int* parts, int count);
void qb_page_overlay(const std::uint8_t* rgba, int width, int height, int x, int y);
// The whole number the canvas enlarges the picture by now.
int qb_page_scale();
int qb_page_leaving();
}

namespace qb {

namespace {

// What the page's script queues, by its first field.
enum PageKind {
  kMouseDown = 1,
  kMouseUp = 2,
  kMouseMove = 3,
  kMouseLeave = 4,
  kKeyDown = 5,
  kCloseAsked = 6,
  kPadButton = 7,
  kPadAxis = 8,
  kPadGone = 9,
};
constexpr int kFields = 8;
constexpr int kKeyNameSize = 24;

// Keys with a Windows virtual key code of their own, by the page's name of the key, beyond
// letters, digits and F1 to F12. The page names a letter or a digit of the main keys by what
// it writes on the player's layout, as the desktop does, and every other key by its place.
struct KeyCode {
  std::string_view Page;
  int Vk;
};
// clang-format off
constexpr KeyCode kKeys[] = {
    {"Backspace", 0x08},   {"Tab", 0x09},          {"Enter", VK_RETURN},  {"NumpadEnter", VK_RETURN},
    {"ShiftLeft", 0x10},   {"ShiftRight", 0x10},   {"ControlLeft", 0x11}, {"ControlRight", 0x11},
    {"AltLeft", 0x12},     {"AltRight", 0x12},     {"Pause", 0x13},       {"CapsLock", 0x14},
    {"Escape", 0x1B},      {"Space", VK_SPACE},    {"PageUp", 0x21},      {"PageDown", 0x22},
    {"End", 0x23},         {"Home", 0x24},         {"ArrowLeft", 0x25},   {"ArrowUp", VK_UP},
    {"ArrowRight", 0x27},  {"ArrowDown", VK_DOWN}, {"Insert", 0x2D},      {"Delete", 0x2E},
    {"Numpad0", 0x60},     {"Numpad1", 0x61},      {"Numpad2", 0x62},     {"Numpad3", 0x63},
    {"Numpad4", 0x64},     {"Numpad5", 0x65},      {"Numpad6", 0x66},     {"Numpad7", 0x67},
    {"Numpad8", 0x68},     {"Numpad9", 0x69},      {"NumpadMultiply", 0x6A},
    {"NumpadAdd", 0x6B},   {"NumpadSubtract", 0x6D}, {"NumpadDecimal", 0x6E}, {"NumpadDivide", 0x6F},
    {"Equal", VK_OEM_PLUS}, {"Minus", VK_OEM_MINUS},
};
// clang-format on

// 0 for a key the game has no code for.
int VirtualKey(std::string_view name) {
  if (name.size() == 4 && name.starts_with("Key") && name[3] >= 'A' && name[3] <= 'Z') return name[3];
  if (name.size() == 6 && name.starts_with("Digit") && name[5] >= '0' && name[5] <= '9')
    return name[5];
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : -1;
    if (n >= 1 && n <= 12) return VK_F1 + n - 1;
  }
  for (const KeyCode& c : kKeys)
    if (c.Page == name) return c.Vk;
  return 0;
}

BoxKey BoxKeyOf(std::string_view name) {
  if (name == "Tab") return BoxKey::Tab;
  if (name == "ArrowLeft") return BoxKey::Left;
  if (name == "ArrowRight") return BoxKey::Right;
  if (name == "Enter" || name == "NumpadEnter") return BoxKey::Enter;
  if (name == "Space") return BoxKey::Space;
  if (name == "Escape") return BoxKey::Escape;
  if (name == "KeyY") return BoxKey::Y;
  if (name == "KeyN") return BoxKey::N;
  return BoxKey::Other;
}

// The buttons of a controller in the browser's standard layout, by their number there.
constexpr PadButton kPadButtons[] = {
    PadButton::South,     PadButton::East,         PadButton::West,      PadButton::North,
    PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::Other, PadButton::Other,
    PadButton::Back,      PadButton::Start,        PadButton::LeftStick, PadButton::RightStick,
    PadButton::Up,        PadButton::Down,         PadButton::Left,      PadButton::Right,
    PadButton::Guide,
};

PadButton PadButtonOf(int index) {
  if (index < 0 || index >= static_cast<int>(sizeof kPadButtons / sizeof kPadButtons[0]))
    return PadButton::Other;
  return kPadButtons[index];
}

// RGB rows to the RGBA the canvas takes, opaque.
void ToRgba(std::uint8_t* rgba, const std::uint8_t* rgb, int width, const PixelRect& part) {
  for (int y = part.Y; y < part.Y + part.H; ++y) {
    const std::uint8_t* from = rgb + (static_cast<std::size_t>(y) * width + part.X) * 3;
    std::uint8_t* to = rgba + (static_cast<std::size_t>(y) * width + part.X) * 4;
    for (int x = 0; x < part.W; ++x, from += 3, to += 4) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = 0xFF;
    }
  }
}

}  // namespace

struct WebWindow::PageInput {
  int Fields[kFields] = {};
  char Key[kKeyNameSize] = {};
  int Kind() const { return Fields[0]; }
  int X() const { return Fields[1]; }
  int Y() const { return Fields[2]; }
};

WebWindow::WebWindow(const std::string& title, int width, int height)
    : pictureWidth_(width), pictureHeight_(height) {
  qb_page_title(title.c_str());
  picture_.assign(static_cast<std::size_t>(width) * height * 3, 0);
  composed_.assign(picture_.size(), 0);
  rgba_.assign(static_cast<std::size_t>(width) * height * 4, 0);
  // Nothing drawn yet: the page's canvas is black until the game's first frame (an opaque
  // canvas starts black), and that frame is the first the page is given.
}

void WebWindow::SetIcon(const Bitmap& icon) {
  if (icon.Empty()) return;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(icon.Width()) * icon.Height() * 4);
  for (int y = 0; y < icon.Height(); ++y) {
    for (int x = 0; x < icon.Width(); ++x) {
      const Colour c = icon.Pixel(x, y);
      std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * icon.Width() + x) * 4;
      p[0] = RedOf(c);
      p[1] = GreenOf(c);
      p[2] = BlueOf(c);
      p[3] = c == clBlack ? 0 : 0xFF;  // black is the icon's transparent colour
    }
  }
  qb_page_icon(rgba.data(), icon.Width(), icon.Height());
}

void WebWindow::Present(const Bitmap& picture) {
  std::vector<PixelRect> parts;
  if (picture.Width() != pictureWidth_ || picture.Height() != pictureHeight_) {
    // Only a picture that is not the canvas's size comes here: it is shown from the top-left
    // corner, cut to the canvas or with black beside it.
    std::fill(picture_.begin(), picture_.end(), 0);
    const int w = std::min(picture.Width(), pictureWidth_);
    for (int y = 0; y < std::min(picture.Height(), pictureHeight_); ++y) {
      std::memcpy(picture_.data() + static_cast<std::size_t>(y) * pictureWidth_ * 3, picture.Row(y),
                  static_cast<std::size_t>(w) * 3);
    }
    shownSerial_ = 0;
    parts.push_back({0, 0, pictureWidth_, pictureHeight_});
  } else {
    // Only what changed since the last frame is converted and drawn.
    const bool same = picture.Serial() == shownSerial_;
    parts = CopyChanges(picture_.data(), picture.Data(), pictureWidth_, pictureHeight_,
                        same ? picture.RowChanges() : nullptr, shownChanges_);
    shownSerial_ = picture.Serial();
    shownChanges_ = picture.Changes();
  }
  Redraw(std::move(parts));
}

void WebWindow::Compose(const PixelRect& part) {
  ComposeBox(composed_.data(), picture_.data(), pictureWidth_, pictureHeight_, *box_, boxFrame_,
             part);
}

void WebWindow::Redraw(std::vector<PixelRect> parts) {
  const int scale = std::max(1, qb_page_scale());
  if (scale != shownScale_) {
    parts.assign(1, PixelRect{0, 0, pictureWidth_, pictureHeight_});
    shownScale_ = scale;
  }
  if (parts.empty()) return;
  for (const PixelRect& part : parts) {
    if (box_) Compose(part);
    ToRgba(rgba_.data(), box_ ? composed_.data() : picture_.data(), pictureWidth_, part);
  }
  std::vector<int> rects;
  rects.reserve(parts.size() * 4);
  bool overBox = false;
  const PixelRect boxArea = box_ ? BoxArea(boxFrame_) : PixelRect{};
  for (const PixelRect& part : parts) {
    rects.insert(rects.end(), {part.X, part.Y, part.W, part.H});
    overBox = overBox || (box_ && part.X < boxArea.X + boxArea.W && boxArea.X < part.X + part.W &&
                          part.Y < boxArea.Y + boxArea.H && boxArea.Y < part.Y + part.H);
  }
  qb_page_show(rgba_.data(), pictureWidth_, pictureHeight_, rects.data(),
               static_cast<int>(parts.size()));
  // Enlarged, the box is drawn again at the canvas's own resolution, over the picture where
  // that was drawn anew.
  if (!box_ || !crisp_ || scale <= 1 || !overBox) return;
  if (crispScale_ != scale) {
    crisp_(crispPixels_, scale);
    crispScale_ = scale;
    const int w = crispPixels_.Width(), h = crispPixels_.Height();
    crispRgba_.assign(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
      ToRgba(crispRgba_.data() + static_cast<std::size_t>(y) * w * 4, crispPixels_.Row(y), w,
             PixelRect{0, 0, w, 1});
  }
  qb_page_overlay(crispRgba_.data(), crispPixels_.Width(), crispPixels_.Height(),
                  boxFrame_.X * scale, boxFrame_.Y * scale);
}

void WebWindow::ShowBox(const Bitmap* pixels, const PixelRect& frame,
                        std::function<void(Bitmap&, int)> crisp) {
  std::vector<PixelRect> parts;
  if (box_) parts.push_back(BoxArea(boxFrame_));
  box_ = pixels;
  boxFrame_ = frame;
  crisp_ = pixels ? std::move(crisp) : nullptr;
  crispScale_ = 0;
  if (box_) parts.push_back(BoxArea(boxFrame_));
  Redraw(std::move(parts));
}

void WebWindow::BoxChanged() {
  if (!box_) return;
  crispScale_ = 0;  // drawn anew at this redraw
  Redraw({BoxArea(boxFrame_)});
}

bool WebWindow::Leaving() const { return qb_page_leaving() != 0; }

std::optional<WebWindow::PageInput> WebWindow::TakeInput() {
  PageInput in;
  if (!qb_page_take(in.Fields, in.Key, kKeyNameSize)) return std::nullopt;
  in.Key[kKeyNameSize - 1] = '\0';
  if (in.Kind() == kCloseAsked && leaving_) leaving_();
  return in;
}

std::optional<PadPress> WebWindow::Pad(const PageInput& in) {
  const std::uint64_t now = MonotonicMilliseconds();
  const int pad = in.Fields[6];
  switch (in.Kind()) {
    case kPadButton: return pads_.Button(pad, PadButtonOf(in.Fields[3]), in.Fields[7] != 0, now);
    case kPadAxis:
      return pads_.Stick(pad, in.Fields[3] == 0 ? PadInput::Axis::LeftX : PadInput::Axis::LeftY,
                         in.Fields[7], now);
    case kPadGone: pads_.Removed(pad); return std::nullopt;
    default: return std::nullopt;
  }
}

template <class Take, class TakePad>
bool WebWindow::Wait(int timeoutMs, Take take, TakePad takePad) {
  const std::uint64_t deadline =
      MonotonicMilliseconds() + static_cast<std::uint64_t>(std::max(timeoutMs, 0));
  for (;;) {
    const std::uint64_t now = MonotonicMilliseconds();
    if (std::optional<PadPress> repeat = pads_.TakeRepeat(now)) {
      if (takePad(*repeat)) return true;
      continue;
    }
    while (std::optional<PageInput> in = TakeInput()) {
      if (in->Kind() >= kPadButton) {
        if (std::optional<PadPress> press = Pad(*in); press && takePad(*press)) return true;
        continue;
      }
      if (take(*in)) return true;
    }
    if (now >= deadline) return false;
    std::uint64_t until = deadline;
    if (std::optional<std::uint64_t> due = pads_.RepeatDue()) until = std::min(until, *due);
    qb_page_wait(static_cast<int>(until > now ? until - now : 0));
  }
}

bool WebWindow::Translate(const PageInput& in, InputEvent& out) {
  out = InputEvent{};
  switch (in.Kind()) {
    case kCloseAsked: out.Kind = InputEvent::Type::Close; return true;
    case kKeyDown: {
      const int vk = VirtualKey(in.Key);
      if (vk == 0) return false;
      out.Kind = InputEvent::Type::KeyDown;
      out.Key = vk;
      out.Repeat = in.Fields[4] != 0;
      return true;
    }
    case kMouseDown: {
      constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle,
                                          MouseButton::Right};
      const int button = in.Fields[3];
      if (button < 0 || button > 2) return false;
      out.Kind = InputEvent::Type::MouseDown;
      out.Button = kButtons[button];
      out.X = in.X();
      out.Y = in.Y();
      return true;
    }
    case kMouseMove:
      out.Kind = InputEvent::Type::MouseMove;
      out.X = in.X();
      out.Y = in.Y();
      return true;
    default: return false;
  }
}

bool WebWindow::TranslateForBox(const PageInput& in, BoxInput& out) {
  out = BoxInput{};
  switch (in.Kind()) {
    case kCloseAsked:
      closePending_ = true;
      out.Kind = BoxInput::Type::Close;
      return true;
    case kMouseLeave: out.Kind = BoxInput::Type::Leave; return true;
    case kKeyDown:
      out.Kind = BoxInput::Type::Key;
      out.Key = BoxKeyOf(in.Key);
      out.Shift = in.Fields[5] != 0;
      out.Repeat = in.Fields[4] != 0;
      return out.Key != BoxKey::Other;
    case kMouseDown:
    case kMouseUp:
      // Only the left button works a box's buttons, as on every desktop.
      if (in.Fields[3] != 0) return false;
      out.Kind = in.Kind() == kMouseDown ? BoxInput::Type::Press : BoxInput::Type::Release;
      out.X = in.X();
      out.Y = in.Y();
      return true;
    case kMouseMove:
      out.Kind = BoxInput::Type::Move;
      out.X = in.X();
      out.Y = in.Y();
      return true;
    default: return false;
  }
}

bool WebWindow::WaitEvent(InputEvent& event, int timeoutMs) {
  if (closePending_) {
    // A close that came while a box was open: the box has closed, now the game.
    closePending_ = false;
    event = InputEvent{};
    event.Kind = InputEvent::Type::Close;
    return true;
  }
  return Wait(
      timeoutMs, [&](const PageInput& in) { return Translate(in, event); },
      [&](const PadPress& p) {
        event = InputEvent{};
        event.Kind = InputEvent::Type::PadDown;
        event.Pad = p.Button;
        event.Repeat = p.Repeat;
        return true;
      });
}

bool WebWindow::WaitBoxInput(BoxInput& input, int timeoutMs) {
  return Wait(
      timeoutMs, [&](const PageInput& in) { return TranslateForBox(in, input); },
      [&](const PadPress& p) {
        input = BoxInput{};
        input.Kind = BoxInput::Type::Key;
        input.Key = PadBoxKey(p.Button);
        input.Repeat = p.Repeat;
        return input.Key != BoxKey::Other;
      });
}

void WebWindow::FlushInput() {
  // The controllers' inputs still tell what is held; their presses are dropped with the rest.
  // A close asked for is never dropped.
  while (std::optional<PageInput> in = TakeInput()) {
    if (in->Kind() >= kPadButton) (void)Pad(*in);
    if (in->Kind() == kCloseAsked) closePending_ = true;
  }
}

}  // namespace qb
