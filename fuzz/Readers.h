#pragma once
// Each reader of outside input, driven the way the game drives it, with the input given as
// bytes. The fuzz targets call these, and so does the test that replays the inputs kept from
// fuzzing; a reader that misbehaves on an input fails both the same way.
//
// Inputs the game refuses are fine: the readers throw their own errors for them, which are
// caught here. Anything else (a crash, a sanitizer report, a broken promise checked below) is
// a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/WaveMixer.h"
#include "platform/core/ChannelMixer.h"
#include "platform/desktop/WaveFile.h"
#include "platform/headless/Headless.h"
#include "replay/Replay.h"
#include "shell/HeadlessForm.h"
#include "shell/PictureSize.h"
#include "shell/RunHandler.h"
#include "shell/TForm1.h"
#include "testkit/ProgramDir.h"

namespace qb::fuzz {

namespace fs = std::filesystem;
using test::ProgramDir;

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of a reader: reported the way a sanitizer reports, so that the fuzzer
// keeps the input.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

// A form on the headless services, as the replay driver makes one.
struct HeadlessForm {
  explicit HeadlessForm(const fs::path& dir)
      : form(HeadlessFormServices(services, PortableFolders(dir.string()))) {}
  HeadlessServices services;
  TForm1 form;
};

// The save file: the input is dat/my.dat when the form reads its data at start-up, and then
// the names file beside it, the other file read there. A file it cannot use is reported as an
// error naming the file, and the form is left usable.
inline void FeedSaveFile(const ProgramDir& dir, const std::uint8_t* data, std::size_t size) {
  static const std::string kCount = "3\r\n";
  static const std::string kNames = [&] {
    std::ifstream in(dir.Path() / "dat" / "name.dat", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  auto restore = [&](const char* file, const std::string& content) { dir.Write(file, content); };
  for (const char* file : {"dat/my.dat", "dat/name.dat"}) {
    dir.Write(file, Bytes(data, size));
    HeadlessForm h(dir.Path());
    RunHandler(h.form, [&] { h.form.LoadData(); });
    const std::string name = fs::path(file).filename().string();
    const std::vector<std::string>& errors = h.services.Dialogs.Errors;
    if (!errors.empty() && errors[0].find(name) == std::string::npos) {
      Broken(("a file error that does not name the file: " + errors[0]).c_str());
    }
    if (h.form.Items[2].Name.empty()) Broken("the item table is not filled");
    if (errors.empty() && h.form.Names.size() != 226) Broken("not 226 names");
    restore("dat/my.dat", kCount);
    restore("dat/name.dat", kNames);
  }
}

// The pictures: the input is the start picture, read into the visible picture and into
// entries 6 and 7 at start-up, and then made the background, read into haikei and enlarged
// eight times into entries 6 and 7. A frame is drawn after each.
inline void FeedPicture(const ProgramDir& dir, const std::uint8_t* data, std::size_t size) {
  dir.Write("cg/00.bmp", Bytes(data, size));
  HeadlessForm h(dir.Path());
  RunHandler(h.form, [&] { h.form.FormCreate(); });
  h.form.PaintFrame();
  h.form.LoadBackground("00.bmp");
  h.form.PaintFrame();
  if (h.form.cg.Width() != kPictureWidth || h.form.cg.Height() != kPictureHeight)
    Broken("the picture changed size");
  const Bitmap& page = h.form.Bitmaps[bank::BackgroundPage];
  if (!page.Empty() && h.form.haikei.Empty()) Broken("a background page without a picture");
}

// The waves: the input is opened by the mixer as the game opens every sound, mixed to its end
// and then played on a channel and released. Without a sound device (the fuzz targets open
// SDL's dummy one) the same reader runs at the device's usual rate.
inline void FeedWave(const ProgramDir& dir, WaveMixer* device, const std::uint8_t* data,
                     std::size_t size) {
  const std::string path = (dir.Path() / "dat" / "fuzz.wav").string();
  dir.Write("dat/fuzz.wav", Bytes(data, size));
  WaveHandle wave;
  try {
    wave = device ? device->LoadWave(path) : ReadWaveFile(path, 44100);
  } catch (const SoundError&) {
    return;
  }
  if (!wave) Broken("no wave and no error");
  if (wave->Samples.size() % ChannelMixer::kFrameBytes != 0) Broken("a partial sample frame");

  ChannelMixer mixer;
  mixer.Queue(0, wave);
  std::vector<std::uint8_t> out(4096);
  std::size_t rounds = wave->Samples.size() / out.size() + 2;
  while (!mixer.Silent() && rounds-- > 0) mixer.Mix(out.data(), static_cast<int>(out.size()));
  if (!mixer.Silent()) Broken("a wave that does not end");
  std::vector<WaveHandle> finished;
  mixer.TakeFinished(finished);

  if (device) {
    // Flag 1 clears the channel first: the device plays in real time, and waves queued behind
    // one another would pile up faster than it plays them.
    device->PlayOnChannel(0, wave, 1, 0);
    device->ReleaseWave(wave);
  }
}

// qb-replay's script: a script is either refused with a message naming its line, or every
// command in it is one the driver can run.
inline void FeedScript(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<replay::Command> commands;
  try {
    commands = replay::ParseScript(in);
  } catch (const replay::BadInput& bad) {
    if (bad.Message.rfind("qb-replay: line ", 0) != 0) Broken("a refusal that names no line");
    if (bad.Message.find('\n') != std::string::npos) Broken("a refusal of more than one line");
    return;
  }
  int lastLine = 0;
  for (const replay::Command& c : commands) {
    if (c.Line <= lastLine) Broken("commands out of line order");
    lastLine = c.Line;
    using T = replay::Command::Type;
    if (c.Kind == T::Frame && c.Y < 1) Broken("a frame count below 1");
    if (c.Kind == T::Key && c.Y < 0) Broken("a negative key code");
    if (c.Kind == T::Shot && c.Text.empty()) Broken("a shot without a path");
    if (c.Kind == T::Answer && c.Text != "yes" && c.Text != "no" && c.Text != "close") {
      Broken("an answer that is not yes, no or close");
    }
  }
}

// qb-replay's draws: refused with a message naming the file, or non-negative numbers that
// read back the same when written out again.
inline void FeedDraws(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::int64_t> draws;
  try {
    draws = replay::ParseDraws(in, "fuzz.draws");
  } catch (const replay::BadInput& bad) {
    if (bad.Message.rfind("qb-replay: fuzz.draws: ", 0) != 0)
      Broken("a refusal that names no file");
    if (bad.Message.find('\n') != std::string::npos) Broken("a refusal of more than one line");
    return;
  }
  std::ostringstream written;
  for (std::int64_t v : draws) {
    if (v < 0) Broken("a negative draw");
    written << v << ' ';
  }
  std::istringstream again(written.str());
  if (replay::ParseDraws(again, "again") != draws) Broken("draws that do not read back");
}

}  // namespace qb::fuzz
