#include "Sounds.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace assetgen {

namespace {

// Equal temperament from A = 440 Hz, the octave from middle C, in millihertz. Every other
// octave is a shift of this one, so the sounds need no floating point and come out the
// same on every machine.
constexpr std::int64_t kMiddleOctave[12] = {261626, 277183, 293665, 311127, 329628, 349228,
                                            369994, 391995, 415305, 440000, 466164, 493883};

std::int64_t MilliHertz(int semitone) {
  semitone = std::clamp(semitone, 0, 127);
  const int octave = semitone / 12;  // middle C, note 60, is octave 5
  return (kMiddleOctave[semitone % 12] << octave) >> 5;
}

// Pitch in cents of a MIDI note number, to millihertz, between neighbouring semitones by a
// straight line, which is close enough for slides and vibrato.
std::int64_t MilliHertzOfCents(int cents) {
  cents = std::clamp(cents, 0, 12699);
  const std::int64_t low = MilliHertz(cents / 100), high = MilliHertz(cents / 100 + 1);
  return low + (high - low) * (cents % 100) / 100;
}

constexpr std::int64_t kUnit = 65536;  // envelope full scale

std::int64_t Envelope(const Note& note, std::int64_t sample, std::int64_t length) {
  const std::int64_t attack = std::int64_t(note.attackMs) * kSampleRate / 1000;
  std::int64_t level = kUnit;
  if (attack > 0 && sample < attack) level = sample * kUnit / attack;
  const std::int64_t left = length - sample;
  switch (note.decay) {
    case Decay::Hold: {
      const std::int64_t release = std::min<std::int64_t>(length / 4, kSampleRate / 50);
      if (release > 0 && left < release) level = level * left / release;
      break;
    }
    case Decay::Fall: level = level * left / length; break;
    case Decay::Pluck: level = level * left / length * left / length; break;
  }
  return level;
}

constexpr std::int64_t kFull = 32767;  // a voice's full scale

// The naive triangle, +-kFull; the vibrato swings the pitch with it.
std::int64_t Triangle(std::uint32_t phase) {
  const std::int64_t p = phase;
  const std::int64_t half = std::int64_t(1) << 31;
  return p < half ? -kFull + 2 * kFull * p / half : kFull - 2 * kFull * (p - half) / half;
}

// A square or triangle drawn naively has partials far above half the sample rate, which fold
// back as whistles that follow no note. Each corner of the waveform is therefore rounded over
// the two samples around it, by the polynomial residual of a band-limited step (for a jump)
// or of a band-limited ramp (for a bend). One period is 2^32 of phase; a sample's distance from
// a corner is counted in 65536ths of a sample.
constexpr std::int64_t kOne = 65536;

// Whether the sample at `phase` lies within one sample of `corner`, and if so how far past it.
bool NearCorner(std::uint32_t phase, std::uint32_t corner, std::uint32_t step, std::int64_t& at) {
  const std::int64_t past = std::int32_t(phase - corner);
  if (std::abs(past) >= std::int64_t(step)) return false;
  at = past * kOne / std::int64_t(step);
  return true;
}

// What a band-limited unit step adds to the naive one, in 65536ths.
std::int64_t StepResidual(std::int64_t at) {
  return at < 0 ? (at + kOne) * (at + kOne) / (2 * kOne) : -(kOne - at) * (kOne - at) / (2 * kOne);
}

// Its integral: what a band-limited bend of one unit per sample adds, in 65536ths.
std::int64_t RampResidual(std::int64_t at) {
  const std::int64_t u = at < 0 ? at + kOne : kOne - at;
  return u * u / kOne * u / kOne / 6;
}

std::int64_t BandLimitedTriangle(std::uint32_t phase, std::uint32_t step) {
  std::int64_t value = Triangle(phase);
  // The slope turns by 8 kFull per period at the bottom and back at the top.
  const std::int64_t turn = 8 * kFull;
  std::int64_t at = 0;
  if (NearCorner(phase, 0, step, at)) value += (turn * RampResidual(at) * (step >> 4)) >> 44;
  if (NearCorner(phase, std::uint32_t(1) << 31, step, at))
    value -= (turn * RampResidual(at) * (step >> 4)) >> 44;
  return value;
}

// A pulse that is high for `duty` eighths of its period, without its mean. A narrow pulse sits
// low for most of its period; left so, the whole sound leans to one side, and normalising its
// peak leaves the other side half empty.
std::int64_t BandLimitedPulse(std::uint32_t phase, std::uint32_t step, int duty) {
  duty = std::clamp(duty, 1, 7);
  const std::uint32_t fall = std::uint32_t(duty) << 29;
  std::int64_t value = phase < fall ? kFull : -kFull;
  std::int64_t at = 0;
  if (NearCorner(phase, 0, step, at)) value += 2 * kFull * StepResidual(at) / kOne;
  if (NearCorner(phase, fall, step, at)) value -= 2 * kFull * StepResidual(at) / kOne;
  return value - kFull * (2 * duty - 8) / 8;
}

// Adds one note to the mix.
void RenderNote(const Note& note, std::vector<std::int64_t>& mix) {
  const std::int64_t start = std::int64_t(note.startMs) * kSampleRate / 1000;
  const std::int64_t length = std::int64_t(note.lengthMs) * kSampleRate / 1000;
  // A triangle starts at its rising zero crossing rather than at its bottom, which would start
  // a low note with half a period's push to one side.
  std::uint32_t phase = note.voice == Voice::Triangle ? std::uint32_t(1) << 30 : 0;
  std::uint32_t noise = 0x4001;  // 15-bit shift register of the noise voice
  for (std::int64_t i = 0; i < length; ++i) {
    const std::int64_t at = start + i;
    if (at < 0 || at >= std::int64_t(mix.size())) continue;
    int cents = note.pitch * 100 + int((note.slideTo - note.pitch) * 100 * i / length);
    if (note.vibratoCents != 0) {
      // A 6 Hz triangle swing of the pitch.
      const std::uint32_t lfo = std::uint32_t(i * 6 * 65536 / kSampleRate) << 16;
      cents += int(Triangle(lfo) * note.vibratoCents / 32767);
    }
    const std::uint64_t step = std::uint64_t(MilliHertzOfCents(cents)) * (std::uint64_t(1) << 32) /
                               (kSampleRate * 1000ull);
    const std::uint32_t before = phase;
    phase += std::uint32_t(step);
    std::int64_t value = 0;
    switch (note.voice) {
      case Voice::Square: value = BandLimitedPulse(phase, std::uint32_t(step), note.duty); break;
      case Voice::Triangle: value = BandLimitedTriangle(phase, std::uint32_t(step)); break;
      case Voice::Noise:
        if (phase < before) {
          const std::uint32_t bit = (noise ^ (noise >> 1)) & 1;
          noise = (noise >> 1) | (bit << 14);
        }
        value = (noise & 1) ? kFull : -kFull;
        break;
    }
    mix[std::size_t(at)] += value * note.volume / 100 * Envelope(note, i, length) / kUnit;
  }
}

// The pole of the high-pass, in 65536ths: 1 - 2 pi 20 Hz / 22050 Hz.
constexpr std::int64_t kHighPassPole = kOne - kOne * 2 * 314159 * 20 / 100000 / kSampleRate;

}  // namespace

std::vector<short> Render(const SoundRecipe& recipe) {
  const std::size_t count = std::size_t(std::int64_t(recipe.lengthMs) * kSampleRate / 1000);
  std::vector<std::int64_t> mix(count, 0);
  for (const Note& note : recipe.notes) RenderNote(note, mix);

  // Soften the chip edges a little, and take out what offset is left (the noise voice wanders)
  // with a gentle high-pass, whose corner lies far below the lowest note.
  std::int64_t smoothed = 0;
  std::int64_t lastIn = 0, passed = 0;  // passed in 65536ths
  std::int64_t peak = 1;
  for (std::int64_t& sample : mix) {
    smoothed += (sample - smoothed) * recipe.smoothing / 256;
    passed = passed * kHighPassPole / kOne + (smoothed - lastIn) * kOne;
    lastIn = smoothed;
    sample = passed / kOne;
    peak = std::max(peak, std::abs(sample));
  }

  // -6 dBFS leaves headroom when two sounds meet in the mixer; a recipe's level moves its
  // peak from there so that sounds heard one after the other match in loudness.
  const std::int64_t target = std::int64_t(16422) * recipe.level / 100;
  const std::int64_t fade = std::int64_t(kSampleRate) * 4 / 1000;
  std::vector<short> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::int64_t value = mix[i] * target / peak;
    const std::int64_t fromStart = std::int64_t(i), fromEnd = std::int64_t(count - 1 - i);
    if (fromStart < fade) value = value * fromStart / fade;
    if (fromEnd < fade) value = value * fromEnd / fade;
    samples[i] = short(value);
  }
  return samples;
}

namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string EncodeWave(const std::vector<short>& samples) {
  const std::uint32_t dataSize = std::uint32_t(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataSize);
  out += "RIFF";
  Put(out, 36 + dataSize, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, 1, 2);  // mono
  Put(out, kSampleRate, 4);
  Put(out, kSampleRate * 2, 4);  // bytes per second
  Put(out, 2, 2);                // bytes per frame
  Put(out, 16, 2);               // bits per sample
  out += "data";
  Put(out, dataSize, 4);
  for (short s : samples) Put(out, std::uint16_t(s), 2);
  return out;
}

}  // namespace assetgen
