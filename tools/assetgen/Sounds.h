#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// The chip voices every sound is made of.
enum class Voice { Square, Triangle, Noise };

// How a note fades after its attack: Hold keeps full level and lets go over its last 20 ms,
// Fall goes down in a straight line, Pluck falls fast at first and then tails off.
enum class Decay { Hold, Fall, Pluck };

// One note of a recipe. Pitches are MIDI note numbers (60 is middle C); for the noise voice
// the pitch sets how fast the noise generator is clocked, so higher is hissier.
struct Note {
  int startMs;
  int lengthMs;
  Voice voice;
  int pitch;
  int slideTo;  // pitch at the end of the note; equal to pitch for a steady note
  int volume;   // 0 to 100, relative to the other notes of the same sound
  Decay decay = Decay::Pluck;
  int duty = 4;  // square voice: high part of the period in eighths
  int attackMs = 2;
  int vibratoCents = 0;  // depth of a 6 Hz vibrato
};

struct SoundRecipe {
  std::string_view file;
  int lengthMs;
  int smoothing;  // one-pole low-pass coefficient in 256ths; 256 leaves the mix untouched
  int level;      // the peak in percent of -6 dBFS, so that sounds heard one after the other match
  std::vector<Note> notes;
};

constexpr int kSampleRate = 22050;

// The game's sounds, by file name.
const std::vector<SoundRecipe>& SoundRecipes();

// Renders a recipe to 16-bit samples: band-limited voices without an offset, normalised to the
// recipe's level and faded in and out over a few milliseconds so that it starts and stops on
// zero without a click.
std::vector<short> Render(const SoundRecipe& recipe);

// A mono 16-bit PCM wave file.
std::string EncodeWave(const std::vector<short>& samples);

}  // namespace assetgen
