#pragma once
// The game's sound through the browser's Web Audio. Each channel plays its waves one after
// another, as the desktop's mixer does; the page's script (Page.js) keeps the audio context,
// which browsers let start only on the player's first click or key, and lets it rest while
// nothing plays.
#include <emscripten.h>

#include <memory>

#include "platform/WaveMixer.h"

namespace qb {

class WebWaveMixer : public WaveMixer {
 public:
  // None when the browser has no Web Audio: the game then plays silent, and says so.
  static std::unique_ptr<WebWaveMixer> Open();

  WaveHandle LoadWave(const std::string& fileName) override;
  void PlayOnChannel(int channel, const WaveHandle& wave, int flags, int loops) override;
  void ReleaseWave(WaveHandle& wave) override;
  // Called at every frame: lets the audio rest once everything queued has played.
  void RestWhenSilent();

 private:
  WebWaveMixer() = default;
};

}  // namespace qb
