// A script may come from someone else: its shots only ever add pictures. Played with and
// without --dir, each path of the table either gets a new picture and nothing else changes,
// or is refused with status 4, the reason said, and every file left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "support/TempDir.h"
#include "testkit/Slurp.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

// Whether two files hold the same bytes, read a piece at a time.
bool SameBytes(const fs::path& a, const fs::path& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  if (!x || !y) return false;
  std::vector<char> p(1 << 16), q(1 << 16);
  for (;;) {
    x.read(p.data(), static_cast<std::streamsize>(p.size()));
    y.read(q.data(), static_cast<std::streamsize>(q.size()));
    if (x.gcount() != y.gcount() ||
        std::memcmp(p.data(), q.data(), static_cast<std::size_t>(x.gcount())) != 0) {
      return false;
    }
    if (!x || !y) return !x && !y;  // both at their end
  }
}

// The copy of qb-replay the test plays: a program many megabytes long, held in every listing
// by whether it still has the bytes of the one it was copied from rather than by its bytes.
const fs::path kReplayCopy = fs::path("bin") / "qb-replay";
const fs::path kReplayBuilt = fs::path(QB_BINARY_DIR) / "qb-replay";

// Every file and link under the folder, with its content (a link's target), so that any change
// shows; the scratch copies a replay without --dir makes are not the test's to look at.
std::map<std::string, std::string> Listing(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& p = it->path();
    const std::string name = p.lexically_relative(root).string();
    if (name == "tmp" || name == "played/dat/qb.lock") {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink()) {
      files[name] = "-> " + fs::read_symlink(p).string();
    } else if (it->is_regular_file() && fs::path(name) == kReplayCopy) {
      files[name] = SameBytes(p, kReplayBuilt) ? "(qb-replay as built)" : Slurp(p);
    } else if (it->is_regular_file()) {
      files[name] = Slurp(p);
    } else {
      files[name] = "(folder)";
    }
  }
  return files;
}

void Write(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

TEST(ReplayShot, OnlyAddsAPictureWhereNothingOfTheGameOrThePlayerIsReplaced) {
  TempDir root;
  const fs::path r = root.Path();
  // An installed game with a player's folder, as a player who runs a handed-over recording has.
  fs::create_directories(r / "bin");
  fs::create_directories(r / "share" / "qb");
  fs::copy(fs::path(QB_SOURCE_DIR) / "assets" / "cg", r / "share" / "qb" / "cg");
  fs::copy(fs::path(QB_SOURCE_DIR) / "assets" / "dat", r / "share" / "qb" / "dat");
  fs::copy_file(kReplayBuilt, r / kReplayCopy);
  Write(r / "data" / "qb" / "dat" / "my.dat", "7\r\n");
  Write(r / "data" / "qb" / "きろく7.txt", "the player's record");
  Write(r / "data" / "qb" / "replays" / "2026-12-18T10-11-12.script", "close\n");
  // A program folder for --dir.
  fs::create_directories(r / "played");
  fs::copy(fs::path(QB_SOURCE_DIR) / "assets" / "cg", r / "played" / "cg");
  fs::copy(fs::path(QB_SOURCE_DIR) / "assets" / "dat", r / "played" / "dat");
  Write(r / "played" / "dat" / "my.dat", "5\r\n");
  Write(r / "played" / "きろく2.txt", "record 2");
  fs::create_directories(r / "played" / "replays");
  // Outside the game: a file, links, a folder.
  Write(r / "outside" / "notes.txt", "a note of the player's");
  Write(r / "outside" / "old.bmp", "a picture of another run");
  fs::create_directory_symlink(r / "played" / "dat", r / "outside" / "to-dat");
  fs::create_symlink(r / "outside" / "notes.txt", r / "outside" / "link.bmp");
  fs::create_symlink(r / "outside" / "nothing", r / "outside" / "dangling.bmp");
  fs::create_directories(r / "outside" / "folder.bmp");
  fs::create_directories(r / "tmp");
  Write(r / "draws", "");

  struct Case {
    const char* name;
    bool withDir;
    std::vector<std::string> shots;  // relative to the test's folder, or from played/cg
    int status;
    std::string reason;          // part of the message
    const char* made = nullptr;  // the picture it adds
  };
  const Case cases[] = {
      {"a new picture outside", true, {"@/outside/new.bmp"}, 0, "", "outside/new.bmp"},
      {"a new picture, again at the same name",
       true,
       {"@/outside/new.bmp", "@/outside/new.bmp"},
       0,
       "",
       "outside/new.bmp"},
      {"a new picture from ../", true, {"../shots.bmp"}, 0, "", "played/shots.bmp"},
      {"an existing file outside", true, {"@/outside/notes.txt"}, 4, "a file stands there already"},
      {"an existing picture of another run",
       true,
       {"@/outside/old.bmp"},
       4,
       "a file stands there already"},
      {"an existing file through ../",
       true,
       {"../../outside/notes.txt"},
       4,
       "a file stands there already"},
      {"the save file", true, {"@/played/dat/my.dat"}, 4, "a file stands there already"},
      {"the save file through ../", true, {"../dat/my.dat"}, 4, "a file stands there already"},
      {"a new file in dat/", true, {"../dat/new.bmp"}, 4, "one of the game's own folders"},
      {"a new file in cg/", true, {"new.bmp"}, 4, "one of the game's own folders"},
      {"a new file in replays/",
       true,
       {"@/played/replays/new.bmp"},
       4,
       "one of the game's own folders"},
      {"a new file in dat/ through a link",
       true,
       {"@/outside/to-dat/new.bmp"},
       4,
       "one of the game's own folders"},
      {"a play record", true, {"@/played/きろく2.txt"}, 4, "a file stands there already"},
      {"a play record still to come", true, {"@/played/きろく9.txt"}, 4, "named as a play record"},
      {"a play record's name elsewhere",
       true,
       {"@/outside/きろく1.txt"},
       4,
       "named as a play record"},
      {"a link to a file", true, {"@/outside/link.bmp"}, 4, "a symbolic link"},
      {"a link to nothing", true, {"@/outside/dangling.bmp"}, 4, "a symbolic link"},
      {"a folder", true, {"@/outside/folder.bmp"}, 4, "a folder"},
      {"a refusal after a picture that was written",
       true,
       {"@/outside/new.bmp", "@/outside/notes.txt"},
       4,
       "a file stands there already",
       "outside/new.bmp"},
      // Without --dir the replay plays in a scratch copy; the player's folders stay guarded.
      {"without --dir: a new picture outside",
       false,
       {"@/outside/new.bmp"},
       0,
       "",
       "outside/new.bmp"},
      {"without --dir: the player's save file",
       false,
       {"@/data/qb/dat/my.dat"},
       4,
       "a file stands there already"},
      {"without --dir: the player's play record",
       false,
       {"@/data/qb/きろく7.txt"},
       4,
       "a file stands there already"},
      {"without --dir: a new file in the player's dat/",
       false,
       {"@/data/qb/dat/new.bmp"},
       4,
       "one of the game's own folders"},
      {"without --dir: a new file in the player's replays/",
       false,
       {"@/data/qb/replays/new.bmp"},
       4,
       "one of the game's own folders"},
      {"without --dir: a new file in the installed data",
       false,
       {"@/share/qb/cg/new.bmp"},
       4,
       "one of the game's own folders"},
      {"without --dir: an existing file outside",
       false,
       {"@/outside/notes.txt"},
       4,
       "a file stands there already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = "frame\n";
    for (std::string shot : c.shots) {
      if (shot.starts_with("@")) shot = r.string() + shot.substr(1);
      script += "shot " + shot + "\nframe 2\n";
    }
    Write(r / "script", script);
    const auto before = Listing(r);
    const std::string cmd =
        "cd " + (r / "played" / "cg").string() + " && XDG_DATA_HOME=" + (r / "data").string() +
        " TMPDIR=" + (r / "tmp").string() + " " + (r / "bin" / "qb-replay").string() +
        (c.withDir ? " --dir " + (r / "played").string() : std::string()) + " --draws " +
        (r / "draws").string() + " --script " + (r / "script").string() + " >/dev/null 2>" +
        (r / "err").string();
    const int raw = std::system(cmd.c_str());
    const std::string err = Slurp(r / "err");
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << err;
    auto expected = before;
    expected.erase("err");
    if (c.made) {
      ASSERT_TRUE(fs::is_regular_file(r / c.made)) << err;
      EXPECT_EQ(Slurp(r / c.made).substr(0, 2), "BM");
      expected[c.made] = Slurp(r / c.made);
    }
    auto after = Listing(r);
    after.erase("err");
    EXPECT_EQ(after, expected);
    if (c.status == 4) {
      const std::string refused =
          c.shots.back().starts_with("@") ? r.string() + c.shots.back().substr(1) : c.shots.back();
      const std::size_t at = err.find("cannot write the picture " + refused + ": ");
      ASSERT_NE(at, std::string::npos) << err;
      EXPECT_NE(err.find(c.reason, at), std::string::npos) << err;
    }
    if (c.made) fs::remove(r / c.made);
  }
}

}  // namespace
}  // namespace qb::test
