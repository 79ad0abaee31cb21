#include "Sounds.h"

namespace assetgen {

namespace {

using enum Voice;
using enum Decay;

// Each sound is a short score. Times and lengths are in milliseconds, pitches MIDI note
// numbers (60 is middle C, 72 the C above).
// A sound: file, length, smoothing, level, notes. A note: start, length, voice, pitch, slide
// to, volume, decay, duty, attack, vibrato.
std::vector<SoundRecipe> BuildRecipes() {
  // clang-format off
  return {
      // The click of a chosen answer: a bright falling blip with a tick on top. Every answer
      // plays it just before the next question's sound, so it is kept very short, and the
      // levels of the two make them sound equally loud (their loudest tenth of a second,
      // weighted for the ear, within half a decibel).
      {"1.wav", 110, 200, 135,
       {
           {0, 70, Square, 86, 81, 70, Pluck, 2, 1},
           {20, 80, Triangle, 93, 93, 45, Pluck, 4, 2},
       }},
      // A new question: two soft notes that rise at the end like a spoken question.
      {"3.wav", 330, 150, 70,
       {
           {0, 120, Triangle, 76, 76, 70, Fall, 4, 3},
           {0, 110, Square, 76, 76, 22, Pluck, 1, 3},
           {110, 220, Triangle, 81, 83, 75, Fall, 4, 3},
           {110, 200, Square, 81, 83, 22, Pluck, 1, 3},
       }},
      // The start of a run: an arpeggio up to a held C with a little vibrato, over a bass.
      {"start.wav", 1000, 150, 100,
       {
           {0, 90, Square, 67, 67, 55, Hold, 2, 2},
           {90, 90, Square, 72, 72, 55, Hold, 2, 2},
           {180, 90, Square, 76, 76, 55, Hold, 2, 2},
           {270, 90, Square, 79, 79, 55, Hold, 2, 2},
           {360, 640, Square, 84, 84, 55, Fall, 2, 4, 18},
           {360, 640, Triangle, 79, 79, 40, Fall, 4, 6},
           {0, 180, Triangle, 48, 48, 80, Hold, 4, 4},
           {180, 180, Triangle, 55, 55, 80, Hold, 4, 4},
           {360, 640, Triangle, 48, 48, 85, Fall, 4, 4},
           {360, 140, Noise, 118, 118, 22, Pluck, 4, 1},
       }},
      // A road event: three falling notes, the last one sagging, as if the hero stops short.
      {"slow.wav", 720, 140, 100,
       {
           {0, 180, Triangle, 81, 81, 75, Fall, 4, 4},
           {180, 180, Triangle, 77, 77, 75, Fall, 4, 4},
           {360, 360, Triangle, 74, 69, 80, Fall, 4, 4, 25},
           {0, 170, Square, 69, 69, 20, Pluck, 4, 4},
           {180, 170, Square, 65, 65, 20, Pluck, 4, 4},
           {360, 330, Square, 62, 57, 20, Fall, 4, 4},
       }},
      // An enemy appears: a fast tritone alarm over a low, trembling drone and a rumble.
      {"time.wav", 820, 170, 100,
       {
           {0, 70, Square, 71, 71, 45, Pluck, 1, 1},
           {70, 70, Square, 77, 77, 45, Pluck, 1, 1},
           {140, 70, Square, 71, 71, 45, Pluck, 1, 1},
           {210, 70, Square, 77, 77, 45, Pluck, 1, 1},
           {280, 70, Square, 71, 71, 45, Pluck, 1, 1},
           {350, 70, Square, 77, 77, 45, Pluck, 1, 1},
           {420, 70, Square, 71, 71, 45, Pluck, 1, 1},
           {490, 70, Square, 77, 77, 45, Pluck, 1, 1},
           {0, 820, Triangle, 40, 39, 90, Fall, 4, 10, 30},
           {0, 320, Noise, 72, 60, 30, Fall, 4, 5},
           {560, 260, Square, 52, 51, 30, Fall, 4, 3},
       }},
      // The enemy is beaten: a burst of falling noise, then a little rising jingle.
      {"enemy_out.wav", 900, 190, 100,
       {
           {0, 340, Noise, 112, 84, 85, Pluck, 4, 1},
           {0, 200, Triangle, 52, 36, 60, Pluck, 4, 1},
           {320, 80, Square, 79, 79, 45, Hold, 2, 2},
           {400, 80, Square, 84, 84, 45, Hold, 2, 2},
           {480, 80, Square, 88, 88, 45, Hold, 2, 2},
           {560, 340, Square, 91, 91, 45, Fall, 2, 2, 12},
           {560, 340, Triangle, 72, 72, 55, Fall, 4, 4},
       }},
      // Healing: a ringing arpeggio that climbs two octaves and shimmers at the top.
      {"KAIFUKU.wav", 820, 160, 100,
       {
           {0, 300, Triangle, 72, 72, 55, Pluck, 4, 2},
           {60, 300, Triangle, 76, 76, 55, Pluck, 4, 2},
           {120, 300, Triangle, 79, 79, 55, Pluck, 4, 2},
           {180, 300, Triangle, 84, 84, 55, Pluck, 4, 2},
           {240, 300, Triangle, 88, 88, 55, Pluck, 4, 2},
           {300, 300, Triangle, 91, 91, 55, Pluck, 4, 2},
           {360, 460, Triangle, 96, 96, 50, Fall, 4, 4, 35},
           {30, 150, Square, 84, 84, 16, Pluck, 1, 2},
           {150, 150, Square, 91, 91, 16, Pluck, 1, 2},
           {270, 150, Square, 96, 96, 16, Pluck, 1, 2},
       }},
  };
  // clang-format on
}

}  // namespace

const std::vector<SoundRecipe>& SoundRecipes() {
  static const std::vector<SoundRecipe> recipes = BuildRecipes();
  return recipes;
}

}  // namespace assetgen
