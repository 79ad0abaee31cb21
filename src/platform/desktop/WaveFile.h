#pragma once
#include <string>

#include "platform/WaveMixer.h"

namespace qb {

// Reads and checks a wave file and converts it to signed 16-bit stereo at the given rate, the
// form the mixer adds. Throws SoundError naming the file when it is missing, malformed, not
// plain PCM, or far larger than a sound of the game.
WaveHandle ReadWaveFile(const std::string& fileName, int frequency);

}  // namespace qb
