#pragma once
// Each reader of outside input, driven the way the game drives it, with the input given as
// bytes. The fuzz targets call these, and so does the test that replays the inputs kept from
// fuzzing; a reader that misbehaves on an input fails both the same way.
//
// Inputs the game refuses are fine: the readers throw their own errors for them, which are
// caught here. Anything else (a crash, a sanitizer report, a broken promise checked below) is
// a fault.
#include <fcntl.h>
#include <sys/file.h>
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
#include "replay/Recorder.h"
#include "replay/Replay.h"
#include "shell/HeadlessForm.h"
#include "shell/PictureSize.h"
#include "shell/RunHandler.h"
#include "shell/TForm1.h"
#include "storage/SaveFiles.h"
#include "storage/SaveFolderLock.h"
#include "storage/ScratchFolder.h"
#include "testkit/ProgramDir.h"
#include "watch/Watch.h"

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
  replay::Script script;
  try {
    script = replay::ParseScript(in);
  } catch (const replay::BadInput& bad) {
    if (bad.Message.rfind("qb-replay: line ", 0) != 0) Broken("a refusal that names no line");
    if (bad.Message.find('\n') != std::string::npos) Broken("a refusal of more than one line");
    for (const char c : bad.Message) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) Broken("a control byte in a refusal");
    }
    return;
  }
  int lastLine = 0;
  std::size_t count = 0;
  std::int64_t frames = 0;
  for (const replay::Command& c : script) {
    if (c.Line <= lastLine) Broken("commands out of line order");
    lastLine = c.Line;
    ++count;
    using T = replay::Command::Type;
    if (c.Kind == T::Frame && c.Y < 1) Broken("a frame count below 1");
    if (c.Kind == T::Frame) frames += c.Y;
    if (c.Kind == T::Key && c.Y < 0) Broken("a negative key code");
    if (c.Kind == T::Shot && c.Text.empty()) Broken("a shot without a path");
    if (c.Kind == T::Answer && c.Text != "yes" && c.Text != "no" && c.Text != "close") {
      Broken("an answer that is not yes, no or close");
    }
  }
  if (count != script.size()) Broken("a count of commands that is not the commands read");
  if (frames != script.Frames() || frames > replay::kMostScriptFrames) {
    Broken("frames beyond the cap, or not those counted");
  }
  if (count > 0 && script.back().Line != lastLine) Broken("a last command that is not the last");
}

// qb-replay's draws: refused with a message naming the file, or non-negative numbers that
// read back the same when written out again.
inline void FeedDraws(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  replay::Draws draws;
  try {
    draws = replay::ParseDraws(in, "fuzz.draws");
  } catch (const replay::BadInput& bad) {
    if (bad.Message.rfind("qb-replay: fuzz.draws: ", 0) != 0)
      Broken("a refusal that names no file");
    if (bad.Message.find('\n') != std::string::npos) Broken("a refusal of more than one line");
    return;
  }
  const std::vector<std::int64_t> values = draws.Values();
  if (values.size() != draws.size()) Broken("a count of draws that is not the draws read");
  std::ostringstream written;
  for (std::int64_t v : values) {
    if (v < 0) Broken("a negative draw");
    written << v << ' ';
  }
  std::istringstream again(written.str());
  if (replay::ParseDraws(again, "again").Values() != values) Broken("draws that do not read back");
}

// A message made of input: one line, with no control byte of the input in it raw.
inline void CheckMessage(const std::string& message) {
  if (message.find('\n') != std::string::npos) Broken("a refusal of more than one line");
  for (const char c : message) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) Broken("a control byte in a refusal");
  }
}

// The watch's loading of a recording, its header first: the input is the script up to its
// first two NUL bytes in a row, and the draws file after them (empty without them). A
// recording is refused with a message naming one of its two files, or loads with the count its
// header names and commands that read again as they were counted.
inline void FeedRecording(const ProgramDir& dir, const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = Bytes(data, size);
  const std::size_t split = bytes.find(std::string_view("\0\0", 2));
  const std::string script = (dir.Path() / "fuzz.script").string();
  const std::string draws = (dir.Path() / "fuzz.draws").string();
  dir.Write("fuzz.script", bytes.substr(0, split));
  dir.Write("fuzz.draws", split == std::string_view::npos ? "" : bytes.substr(split + 2));
  watch::Recording r;
  try {
    r = watch::LoadRecording(script);
  } catch (const replay::BadInput& bad) {
    CheckMessage(bad.Message);
    if (bad.Message.find(script) == std::string::npos &&
        bad.Message.find(draws) == std::string::npos) {
      Broken("a refusal that names neither file");
    }
    return;
  }
  const replay::Header header = replay::ReadHeader(bytes.substr(0, split));
  if (!header.PlayCount || *header.PlayCount != r.PlayCount) Broken("a count the header lacks");
  std::size_t count = 0;
  for (const replay::Command& c : r.Commands) count += c.Line > 0 ? 1 : 0;
  if (count != r.Commands.size()) Broken("commands that do not read again as counted");
  if (r.DrawnValues.Values().size() != r.DrawnValues.size()) Broken("draws miscounted");
}

// The lock's holder: the input is the lock file. Held by someone else, the lock is found
// taken and its holder unknown (no copy of the game of this account holds it), and the file is
// left as it was; free, it is taken and holds this process's number alone.
inline void FeedLockFile(const ProgramDir& dir, const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = Bytes(data, size);
  dir.Write("dat/qb.lock", bytes);
  const std::string folder = (dir.Path() / "dat").string();
  const std::string file = folder + "/qb.lock";
  {
    const int other = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (other < 0 || ::flock(other, LOCK_EX | LOCK_NB) != 0) Broken("the fixture's own lock");
    {
      SaveFolderLock second(folder);
      if (!second.HeldElsewhere()) Broken("a lock held elsewhere taken again");
      if (second.Holder() != 0) Broken("a holder trusted from the file alone");
      (void)second.Refusal();
    }
    ::close(other);
    if (dir.Read("dat/qb.lock") != bytes) Broken("a lock file written by the copy refused");
  }
  SaveFolderLock first(folder);
  if (first.HeldElsewhere() || first.Problem()) Broken("a free lock not taken");
  if (dir.Read("dat/qb.lock") != std::to_string(::getpid()) + "\n") {
    Broken("a lock that holds more than its holder's number");
  }
}

// The readers of file names: the play records' numbers (the count of a start whose save file
// cannot be read goes on after the highest), the leftovers of a save cut short, the sessions
// the recorder keeps and the abandoned scratch folders. The input is a list of names, one a
// line, each made as a file in the program folder, in dat/ and in replays/, and as a folder in
// the temporary folder. A name of none of the game's own kinds is never removed.
inline void FeedFileNames(const ProgramDir& dir, const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMostNames = 40;
  constexpr std::size_t kLongestName = 200;
  std::vector<std::string> names;
  std::string_view rest = Bytes(data, size);
  while (!rest.empty() && names.size() < kMostNames) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string name;
    for (const char c : rest.substr(0, std::min(end, kLongestName))) {
      if (c != '\0' && c != '/') name += c;
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!name.empty() && name != "." && name != "..") names.push_back(name);
  }
  const fs::path tmp = dir.Path() / "tmp";
  const fs::path replays = dir.Path() / "replays";
  fs::create_directories(tmp);
  fs::create_directories(replays);
  std::vector<fs::path> made;
  for (const std::string& name : names) {
    for (const fs::path& folder : {dir.Path(), dir.Path() / "dat", replays}) {
      std::error_code ignored;
      if (fs::exists(folder / name, ignored)) continue;
      std::ofstream(folder / name) << "x";
      made.push_back(folder / name);
    }
    std::error_code ignored;
    if (fs::create_directory(tmp / name, ignored)) made.push_back(tmp / name);
  }
  dir.Write("dat/my.dat", "not a count");  // the count then goes on after the highest record
  {
    HeadlessForm h(dir.Path());
    RunHandler(h.form, [&] { h.form.LoadData(); });
    if (h.form.Player.PlayCount < 0) Broken("a count below 0 from the records' names");
  }
  {
    std::tm start{};
    start.tm_year = 126;
    start.tm_mday = 1;
    try {
      replay::Recorder recorder(replays.string(), start);
    } catch (const FileError&) {
    }
  }
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  ::setenv("TMPDIR", tmp.c_str(), 1);
  ScratchFolder::RemoveAbandoned();
  if (before) {
    ::setenv("TMPDIR", kept.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  // The game's own kinds: play records, a file's new copy, recordings, scratch folders.
  auto ours = [](const std::string& name) {
    return IsRecordName(name) || name.find(".new") != std::string::npos ||
           name.ends_with(".script") || name.ends_with(".draws") || name.starts_with("qb-scratch-");
  };
  for (const fs::path& path : made) {
    std::error_code ignored;
    if (!ours(path.filename().string()) && !fs::exists(path, ignored)) {
      Broken("a name of nobody's removed");
    }
  }
  std::error_code ignored;
  fs::remove_all(tmp, ignored);
  fs::remove_all(replays, ignored);
  for (const fs::path& path : made) fs::remove_all(path, ignored);
  dir.RemovePlayRecords();
  dir.Write("dat/my.dat", "3\r\n");
}

// Parsed commands run, with their extreme arguments (coordinates, key codes, answers, counts of
// frames): the input is a script, and its bytes are the draws too. A script that reads plays
// to its end, a close or the end of its draws, and nothing else; a shot is left out (it writes
// where the script says) and so is a script of more than kMostFuzzedFrames frames (each costs
// the time of a frame, and the cap on them has its own test).
inline void FeedCommands(const ProgramDir& dir, const std::uint8_t* data, std::size_t size) {
  constexpr std::int64_t kMostFuzzedFrames = 2000;
  const std::string_view bytes = Bytes(data, size);
  replay::Script script;
  try {
    script = replay::ParseScript(std::string(bytes));
  } catch (const replay::BadInput&) {
    return;
  }
  if (script.Frames() > kMostFuzzedFrames) return;
  for (const replay::Command& c : script) {
    if (c.Kind == replay::Command::Type::Shot) return;
  }
  std::vector<std::int64_t> values;
  for (const char c : bytes) values.push_back(static_cast<unsigned char>(c));
  std::ostringstream out, err;
  const int status = replay::Run(dir.Path().string(), values, script, out, err);
  if (status != replay::kRanToTheEnd && status != replay::kOutOfDrawsStatus) {
    Broken("a replay that ended otherwise than at its end or out of draws");
  }
  dir.RemovePlayRecords();
  dir.Write("dat/my.dat", "3\r\n");
}

}  // namespace qb::fuzz
