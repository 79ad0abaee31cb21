#include "platform/core/PadInput.h"

#include <algorithm>

namespace qb {

BoxKey PadBoxKey(PadButton button) {
  switch (button) {
    case PadButton::Left: return BoxKey::Left;
    case PadButton::Right: return BoxKey::Right;
    case PadButton::South:
    case PadButton::Start: return BoxKey::Enter;
    case PadButton::East: return BoxKey::Escape;
    default: return BoxKey::Other;
  }
}

std::optional<PadPress> PadInput::Button(int pad, PadButton button, bool down,
                                         std::uint64_t nowMs) {
  Source from;
  switch (button) {
    case PadButton::Up: from = Source::DpadUp; break;
    case PadButton::Down: from = Source::DpadDown; break;
    case PadButton::Left: from = Source::DpadLeft; break;
    case PadButton::Right: from = Source::DpadRight; break;
    case PadButton::Back:
    case PadButton::Start: {
      // Back and Start held together are the guide button, the way out of the game, for
      // pads (and desktops) that keep the guide button to themselves. The one pressed first
      // has done its own part already; the second does only this.
      std::vector<int>& holding = button == PadButton::Back ? holdingBack_ : holdingStart_;
      const std::vector<int>& other = button == PadButton::Back ? holdingStart_ : holdingBack_;
      std::erase(holding, pad);
      if (!down) return std::nullopt;
      holding.push_back(pad);
      if (std::find(other.begin(), other.end(), pad) != other.end()) {
        return PadPress{PadButton::Guide, false};
      }
      return PadPress{button, false};
    }
    default:
      // SDL says a button once when it goes down and once when it comes up: held, it has
      // pressed once.
      if (!down) return std::nullopt;
      return PadPress{button, false};
  }
  if (!down) {
    Release(pad, from);
    return std::nullopt;
  }
  if (Find(pad, from)) return std::nullopt;  // already held
  return Press(pad, from, button, nowMs);
}

std::optional<PadPress> PadInput::Stick(int pad, Axis axis, int value, std::uint64_t nowMs) {
  const Source from = axis == Axis::LeftX ? Source::StickX : Source::StickY;
  const PadButton towardsLess = axis == Axis::LeftX ? PadButton::Left : PadButton::Up;
  const PadButton towardsMore = axis == Axis::LeftX ? PadButton::Right : PadButton::Down;
  const Held* held = Find(pad, from);
  const PadButton now = held ? held->Button : PadButton::Other;

  // Between the two limits the stick keeps its state: 17000 presses, 12000 still holds, 9000 lets
  // go. A jump from 17000 to -12000 lets go too, since it crossed the centre without reaching the
  // opposite push.
  PadButton want = now;
  if (value <= -kStickPush) {
    want = towardsLess;
  } else if (value >= kStickPush) {
    want = towardsMore;
  } else if ((value > -kStickRest && value < kStickRest) || (now == towardsLess && value > 0) ||
             (now == towardsMore && value < 0)) {
    want = PadButton::Other;
  }
  if (want == now) return std::nullopt;
  // This erases from the vector that held points into, so held must not be read afterwards. A jump
  // from 20000 to -20000 releases one direction and presses the other in the same call.
  if (held) Release(pad, from);
  if (want == PadButton::Other) return std::nullopt;
  return Press(pad, from, want, nowMs);
}

void PadInput::Removed(int pad) {
  std::erase_if(held_, [&](const Held& h) { return h.Pad == pad; });
  std::erase(holdingBack_, pad);
  std::erase(holdingStart_, pad);
  if (repeating_ && repeating_->Pad == pad) repeating_.reset();
}

void PadInput::ReleaseAll() {
  held_.clear();
  holdingBack_.clear();
  holdingStart_.clear();
  repeating_.reset();
}

std::optional<std::uint64_t> PadInput::RepeatDue() const {
  if (!repeating_) return std::nullopt;
  return nextRepeat_;
}

std::optional<PadPress> PadInput::TakeRepeat(std::uint64_t nowMs) {
  if (!repeating_ || nowMs < nextRepeat_) return std::nullopt;
  // At least 1, so that the next repeat always lands after nowMs and a caller taking repeats until
  // none is due comes to an end.
  const std::uint64_t interval = static_cast<std::uint64_t>(std::max(repeat_.IntervalMs, 1));
  // Repeats that a busy moment let pass are not made up for in a burst, as a key's are not.
  nextRepeat_ += interval;
  // Due at 1000 with an interval of 40: taken at 1010, the next is 1040; taken at 1100, 1040 has
  // passed, so it is 1140.
  if (nextRepeat_ <= nowMs) nextRepeat_ = nowMs + interval;
  return PadPress{repeating_->Button, true};
}

std::optional<PadPress> PadInput::Press(int pad, Source from, PadButton button,
                                        std::uint64_t nowMs) {
  held_.push_back({pad, from, button});
  // The newest press takes over the repeating. When it is let go, an older direction still held
  // stays in the list but does not start repeating again.
  repeating_ = held_.back();
  nextRepeat_ = nowMs + static_cast<std::uint64_t>(std::max(repeat_.DelayMs, 0));
  return PadPress{button, false};
}

void PadInput::Release(int pad, Source from) {
  std::erase_if(held_, [&](const Held& h) { return h.Pad == pad && h.From == from; });
  if (repeating_ && repeating_->Pad == pad && repeating_->From == from) repeating_.reset();
}

const PadInput::Held* PadInput::Find(int pad, Source from) const {
  for (const Held& h : held_)
    if (h.Pad == pad && h.From == from) return &h;
  return nullptr;
}

}  // namespace qb
