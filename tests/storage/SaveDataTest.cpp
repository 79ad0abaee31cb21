// The save file, the play record and what becomes of them when something goes wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "platform/OutputFile.h"
#include "storage/SaveFolderLock.h"
#include "storage/TextFile.h"
#include "support/Apart.h"
#include "support/FormFixture.h"
#include "testkit/Slurp.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

TEST(SaveFile, CountIsReadFromTheFirstWholeNumber) {
  struct Case {
    std::string content;
    int count;  // when read
    bool error;
  };
  const Case cases[] = {
      {"7\r\n", 7, false},
      {" 7\r\n", 7, false},
      {"7", 7, false},
      {"", 0, false},
      {"  \r\n \r\n", 0, false},
      {"-3\r\n", -3, false},
      {"abc\r\n", 0, true},
      {"99999999999\r\n", 0, true},
      {"2147483647", 2147483647, false},
      {"-2147483649", 0, true},
      {"7x\r\n", 0, true},
      // As some editors save it: a byte-order mark first, blanks of every kind around.
      {"\xEF\xBB\xBF"
       "7\r\n",
       7, false},
      {"\xEF\xBB\xBF", 0, false},
      {" \t7 \t\r\n", 7, false},
      {"\v7\f", 7, false},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "7",
       0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.content + "\"");
    FormFixture f;
    f.WriteFile("dat/my.dat", c.content);
    TForm1& form = f.Create();
    EXPECT_EQ(form.Player.PlayCount, c.count);
    ASSERT_EQ(f.Dialogs.Errors.size(), c.error ? 1u : 0u);
    if (c.error) {
      EXPECT_NE(f.Dialogs.Errors[0].find("dat/my.dat"), std::string::npos);
    }
    // The item names never depend on the save file.
    EXPECT_EQ(form.Items[2].Name, S("クオーベルソード"));
  }
}

TEST(SaveFile, MissingSaveFileIsReportedAndTheFirstSaveMakesIt) {
  FormFixture f(DataFiles{.SaveFile = false});
  TForm1& form = f.Create();
  ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
  EXPECT_NE(f.Dialogs.Errors[0].find("my.dat"), std::string::npos);
  EXPECT_NE(f.Dialogs.Errors[0].find("No such file"), std::string::npos);
  EXPECT_EQ(form.Items[18].Name, S("とるばたま"));
  f.Click(10, 10);
  f.Click(10, 10);
  f.Close();
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "1\r\n");
}

// An installed copy keeps the player's files apart from its data, and a player's first start
// has no save file yet: that is a count of 0, not an error.
TEST(SaveFile, InstalledCopyStartsAtZeroAndSavesInThePlayersFolder) {
  FormFixture f(DataFiles{.SaveFile = false, .Installed = true});
  TForm1& form = f.Create();
  EXPECT_TRUE(f.Dialogs.Errors.empty()) << f.Dialogs.Errors[0];
  EXPECT_EQ(form.Player.PlayCount, 0);
  EXPECT_EQ(form.Items[18].Name, S("とるばたま"));
  f.Click(10, 10);
  f.Click(10, 10);
  f.Close();
  EXPECT_EQ(f.ReadFile("player/dat/my.dat"), "1\r\n");
  EXPECT_TRUE(fs::exists(f.SaveDir() / "きろく1.txt"));
  // Nothing of the shipped data is written to.
  EXPECT_FALSE(fs::exists(f.Dir() / "dat" / "my.dat"));
  EXPECT_FALSE(fs::exists(f.Dir() / "きろく1.txt"));

  // A save file there that does not parse is the error it always was.
  FormFixture bad(DataFiles{.Installed = true});
  bad.WriteFile("player/dat/my.dat", "abc\r\n");
  bad.Create();
  ASSERT_EQ(bad.Dialogs.Errors.size(), 1u);
  EXPECT_NE(bad.Dialogs.Errors[0].find("player/dat/my.dat"), std::string::npos);
}

TEST(SaveFile, ShortNamesFileIsNoError) {
  FormFixture f;
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "name" + std::to_string(i) + "\r\n";
  f.WriteFile("dat/name.dat", ten);
  TForm1& form = f.Create();
  EXPECT_TRUE(f.Dialogs.Errors.empty());
  EXPECT_EQ(form.Names[9], "name9");
  EXPECT_EQ(form.Names[10], "");
  EXPECT_EQ(form.Names.size(), 226u);
}

TEST(SaveFile, OneRunThenCloseAddsOne) {
  FormFixture f;
  f.WriteFile("dat/my.dat", "7\r\n");
  f.Create();
  f.Click(10, 10);
  f.Click(10, 10);
  f.Close();
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "8\r\n");
  EXPECT_NO_THROW(f.ReadFile("きろく8.txt"));
}

TEST(SaveFile, FailedSaveKeepsTheOldFileAndIsReported) {
  FormFixture f;
  f.WriteFile("dat/my.dat", "41\r\n");
  f.Create();
  f.Click(10, 10);
  f.Click(10, 10);
  // Folders at every name the new file could take: the save cannot be made, whoever runs the
  // test, and takes none of them.
  fs::create_directory(f.Dir() / "dat" / "my.dat.new");
  for (int n = 2; n <= kMostNewFileNames; ++n)
    fs::create_directory(f.Dir() / "dat" / ("my.dat.new." + std::to_string(n)));
  f.Close();
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "41\r\n");
  ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
  EXPECT_NE(f.Dialogs.Errors[0].find("my.dat"), std::string::npos);
  EXPECT_FALSE(fs::exists(f.Dir() / "きろく42.txt")) << "a failed save file stops the record";
}

TEST(SaveFile, FirstCloseWithoutARunKeepsTheLastRecord) {
  FormFixture f;
  f.WriteFile("dat/my.dat", "3\r\n");
  f.WriteFile("きろく3.txt", "the record of run 3\r\n");
  f.Create();
  f.Close();
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "3\r\n");
  EXPECT_EQ(f.ReadFile("きろく3.txt"), "the record of run 3\r\n");
}

// ---- what stands at the save file's name --------------------------------------------------

// A file's content, or what stands there instead; read without ever opening a FIFO.
std::string WhatIsAt(const fs::path& file) {
  std::error_code e;
  const fs::file_status st = fs::status(file, e);
  if (!fs::exists(st)) return "(nothing)";
  if (fs::is_fifo(st)) return "(a FIFO)";
  if (fs::is_directory(st)) return "(a folder)";
  return Slurp(file);
}

// One start-up, one run begun, one close, in a program folder set up as the case says.
struct SaveCase {
  const char* Name;
  // Permission bits are the point of the case: it runs as an ordinary user.
  bool OrdinaryUser;
  std::function<void(const fs::path&)> Before;  // the folder with dat/my.dat holding 41
  const char* StartError;                       // part of the error at start-up; "" for none
  int Count;                                    // PlayCount after start-up
  const char* CloseError;                       // part of the error of the save at close
  const char* SavedIn;                          // where the save should be
  std::string Saved;                            // what is there after the close
  // What the case leaves beside the save: "" when all is as it should be, else what is not.
  std::function<std::string(const fs::path&)> Check = [](const fs::path&) { return ""; };
};

// The case's outcome as one text, so that it can come back from a child process: the error
// at start-up, the count, the error at close, what the save left and what the checks found
// after start-up and after the close, each ended by a zero byte.
std::string RunSaveCase(const SaveCase& c, FormFixture& f) {
  TForm1& form = f.Create();
  auto firstError = [&] { return f.Dialogs.Errors.empty() ? "" : f.Dialogs.Errors[0]; };
  std::string out = firstError() + '\0' + std::to_string(form.Player.PlayCount) + '\0';
  std::string found = c.Check(f.Dir());
  if (!found.empty()) found = "after start-up: " + found + "; ";
  f.Click(10, 10);
  f.Click(10, 10);
  f.Dialogs.Errors.clear();
  f.Close();
  out += firstError() + '\0' + WhatIsAt(f.Dir() / c.SavedIn) + '\0';
  const std::string afterClose = c.Check(f.Dir());
  out += found + (afterClose.empty() ? "" : "after the close: " + afterClose) + '\0';
  // The folder must be removable again by whoever made it.
  fs::permissions(f.Dir() / "dat", fs::perms::owner_all, fs::perm_options::add);
  return out;
}

std::vector<std::string> Fields(const std::string& outcome) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t at; (at = outcome.find('\0', from)) != std::string::npos; from = at + 1)
    fields.push_back(outcome.substr(from, at - from));
  return fields;
}

void MakeFifo(const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0) << file; }

TEST(SaveFile, WhatASaveGivesForWhatStandsAtItsName) {
  const std::string blanks(static_cast<std::size_t>(kReadLimit) - 1, ' ');
  auto noLeftover = [](const char* name) {
    return [name](const fs::path& dir) {
      return fs::exists(dir / name) ? std::string(name) + " is left" : "";
    };
  };
  // clang-format off
  const SaveCase cases[] = {
      {"a plain file", false, [](const fs::path&) {},
       "", 41, "", "dat/my.dat", "42\r\n", noLeftover("dat/my.dat.new")},
      {"a link to a file elsewhere", false,
       [](const fs::path& d) {
         fs::create_directory(d / "saves");
         fs::rename(d / "dat/my.dat", d / "saves/count");
         fs::create_symlink("../saves/count", d / "dat/my.dat");
         std::ofstream(d / "saves/count.new") << "99";  // not the game's: it stays
       },
       "", 41, "", "saves/count", "42\r\n",
       [](const fs::path& d) -> std::string {
         if (!fs::is_symlink(d / "dat/my.dat")) return "the link was replaced";
         if (fs::read_symlink(d / "dat/my.dat") != "../saves/count") return "the link moved";
         if (WhatIsAt(d / "saves/count.new") != "99") return "saves/count.new was touched";
         return fs::exists(d / "saves/count.new.2") ? "saves/count.new.2 is left" : "";
       }},
      {"a link to nothing", false,
       [](const fs::path& d) {
         fs::remove(d / "dat/my.dat");
         fs::create_symlink("count", d / "dat/my.dat");
       },
       "No such file", 0, "", "dat/count", "1\r\n",
       [](const fs::path& d) {
         return fs::is_symlink(d / "dat/my.dat") ? "" : "the link was replaced";
       }},
      {"a file protected from writing", true,
       [](const fs::path& d) { fs::permissions(d / "dat/my.dat", fs::perms(0444)); },
       "", 41, "Permission denied", "dat/my.dat", "41\r\n",
       [](const fs::path& d) -> std::string {
         if (fs::status(d / "dat/my.dat").permissions() != fs::perms(0444)) return "mode changed";
         return fs::exists(d / "きろく42.txt") ? "a record after a failed save" : "";
       }},
      {"a folder protected from writing", true,
       [](const fs::path& d) { fs::permissions(d / "dat", fs::perms(0555)); },
       "", 41, "Permission denied", "dat/my.dat", "41\r\n", noLeftover("dat/my.dat.new")},
      {"leftovers of saves cut short", false,
       [](const fs::path& d) {
         for (const char* name : {"dat/my.dat.new", "きろく10.txt.new", "きろく25.txt.new",
                                  "きろく-3.txt.new", "きろく10.txt", "notes.txt.new",
                                  "きろくx.txt.new", "dat/name.dat.new", "きろく10.txt.new.new",
                                  "dat/my.dat.new.2", "きろく10.txt.new.3", "きろく10.txt.new.0",
                                  "きろく10.txt.new.100", "notes.txt"})
           std::ofstream(d / name) << "kept?";
         // A link at a leftover's name is not the game's: neither it nor its file goes.
         fs::create_symlink("notes.txt", d / "きろく11.txt.new");
       },
       "", 41, "", "dat/my.dat", "42\r\n",
       [](const fs::path& d) {
         std::string wrong;
         for (const char* gone : {"きろく10.txt.new", "きろく25.txt.new", "きろく-3.txt.new",
                                  "dat/my.dat.new.2", "きろく10.txt.new.3"})
           if (fs::exists(d / gone)) wrong += std::string(gone) + " is left; ";
         for (const char* kept : {"きろく10.txt", "notes.txt.new", "きろくx.txt.new",
                                  "dat/name.dat.new", "きろく10.txt.new.new", "きろく10.txt.new.0",
                                  "きろく10.txt.new.100", "notes.txt", "きろく11.txt.new"})
           if (!fs::exists(fs::symlink_status(d / kept))) wrong += std::string(kept) + " was removed; ";
         return wrong;
       }},
      {"a record linked to a file elsewhere, with a new file beside it", false,
       [](const fs::path& d) {
         fs::create_directory(d / "docs");
         std::ofstream(d / "docs/report.txt") << "a report";
         std::ofstream(d / "docs/report.txt.new") << "not the game's";
         fs::create_symlink("docs/report.txt", d / "きろく42.txt");
       },
       "", 41, "", "docs/report.txt.new", "not the game's",
       [](const fs::path& d) -> std::string {
         if (!fs::is_symlink(d / "きろく42.txt")) return "the link was replaced";
         if (fs::exists(d / "docs/report.txt.new.2")) return "the save's new file is left";
         // Before the close the report as it was; after it, the record written through.
         const std::string report = WhatIsAt(d / "docs/report.txt");
         return report == "a report" || report.starts_with(S("KESTRELL プレー回数 42"))
                    ? ""
                    : "the record went elsewhere";
       }},
      {"a FIFO", false,
       [](const fs::path& d) { fs::remove(d / "dat/my.dat"); MakeFifo(d / "dat/my.dat"); },
       "not a regular file", 0, "not a regular file", "dat/my.dat", "(a FIFO)"},
      {"a FIFO as the names file", false,
       [](const fs::path& d) { fs::remove(d / "dat/name.dat"); MakeFifo(d / "dat/name.dat"); },
       "cannot read the names file: a FIFO, not a regular file", 41, "", "dat/my.dat", "42\r\n"},
      {"a file as large as the reader reads", false,
       [&](const fs::path& d) { std::ofstream(d / "dat/my.dat") << blanks << "7"; },
       "", 7, "", "dat/my.dat", "8\r\n"},
      {"a file larger than the reader reads", false,
       [&](const fs::path& d) { std::ofstream(d / "dat/my.dat") << blanks << " 7"; },
       "1048577 bytes", 0, "", "dat/my.dat", "1\r\n"},
  };
  // clang-format on
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The folder is laid out here, by whoever runs the suite (who may read the game's data
    // where it was checked out), and handed to the user the case runs as.
    FormFixture f;
    f.WriteFile("dat/my.dat", "41\r\n");
    c.Before(f.Dir());
    if (c.OrdinaryUser) HandToOrdinaryUser(f.Dir());
    const Apart run = RunApart([&] { return RunSaveCase(c, f); }, c.OrdinaryUser);
    if (run.How == Apart::End::NoOrdinaryUser) {
      ADD_FAILURE() << "no user nobody to run as: permission bits prove nothing for root";
      continue;
    }
    if (run.How != Apart::End::Returned) {
      ADD_FAILURE() << (run.How == Apart::End::Hung ? "start-up or the save hung" : "crashed");
      continue;
    }
    const std::vector<std::string> out = Fields(run.Text);
    ASSERT_EQ(out.size(), 5u) << run.Text;
    const std::string& startError = out[0];
    if (*c.StartError) {
      EXPECT_NE(startError.find(c.StartError), std::string::npos) << startError;
      EXPECT_NE(startError.find("dat/"), std::string::npos) << "names no file: " << startError;
    } else {
      EXPECT_EQ(startError, "");
    }
    EXPECT_EQ(out[1], std::to_string(c.Count));
    const std::string& closeError = out[2];
    if (*c.CloseError) {
      EXPECT_NE(closeError.find(c.CloseError), std::string::npos) << closeError;
      EXPECT_NE(closeError.find("dat/my.dat"), std::string::npos) << closeError;
    } else {
      EXPECT_EQ(closeError, "");
    }
    EXPECT_EQ(out[3], c.Saved);
    EXPECT_EQ(out[4], "");
  }
}

// What stands at the name of the new file a replacement writes, or what the old file's
// permissions were, must change nothing but the file replaced.
TEST(ReplaceFile, MakesItsNewFileAfreshAndKeepsTheOldFilesPermissions) {
  TempDir dir;
  const fs::path save = dir.Path() / "count";
  const fs::path victim = dir.Path() / "elsewhere";
  std::ofstream(victim) << "keep";

  // A link at the new file's name: never written through, and not the save's to remove; the
  // save makes a name of its own beside it and leaves nothing of its own behind.
  std::ofstream(save) << "1";
  fs::create_symlink(victim, dir.Path() / "count.new");
  ReplaceFile(save.string(), "2", FileFault::WriteSaveFile);
  EXPECT_EQ(WhatIsAt(save), "2");
  EXPECT_EQ(WhatIsAt(victim), "keep");
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "count.new"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "count.new.2")));

  // A FIFO there too: the save neither blocks nor fails.
  fs::remove(dir.Path() / "count.new");
  MakeFifo(dir.Path() / "count.new");
  const Apart run = RunApart([&] {
    ReplaceFile(save.string(), "3", FileFault::WriteSaveFile);
    return std::string("saved");
  });
  EXPECT_EQ(run.How, Apart::End::Returned);
  EXPECT_EQ(WhatIsAt(save), "3");
  EXPECT_TRUE(fs::is_fifo(dir.Path() / "count.new"));

  // A file kept private stays private.
  fs::permissions(save, fs::perms(0600));
  ReplaceFile(save.string(), "4", FileFault::WriteSaveFile);
  EXPECT_EQ(WhatIsAt(save), "4");
  EXPECT_EQ(fs::status(save).permissions(), fs::perms(0600));
}

// The new files a cut save can have left of one file: only the names a save gives them, only
// plain files, the newest first (a start finishes the newest).
TEST(ReplaceFile, TheUnfinishedReplacementsOfAFileAreItsOwnNewFilesNewestFirst) {
  TempDir dir;
  const fs::path save = dir.Path() / "count";
  std::ofstream(save) << "1";
  const auto now = fs::file_time_type::clock::now();
  // Minutes since each was written; -1: a folder. Found: count.new, count.new.2, count.new.99.
  const std::pair<const char*, int> files[] = {
      {"count.new", 3},     {"count.new.2", 1}, {"count.new.99", 2}, {"count.new.3", -1},
      {"count.new.100", 0}, {"count.new.0", 0}, {"count.new.1", 0},  {"count.new.02", 0},
      {"count.new.new", 0}, {"counts.new", 0},  {"other.new", 0},    {"count.newer", 0},
  };
  for (const auto& [name, minutesAgo] : files) {
    const fs::path p = dir.Path() / name;
    if (minutesAgo < 0) {
      fs::create_directory(p);
      continue;
    }
    std::ofstream(p) << "2";
    fs::last_write_time(p, now - std::chrono::minutes(minutesAgo));
  }
  fs::create_symlink(save, dir.Path() / "count.new.4");
  const std::string at = dir.Path().string() + "/";
  EXPECT_EQ(UnfinishedReplacementsOf(save.string()),
            (std::vector<std::string>{at + "count.new.2", at + "count.new.99", at + "count.new"}));
  EXPECT_TRUE(UnfinishedReplacementsOf((dir.Path() / "nothing").string()).empty());
}

// A save file that stands there but cannot be read as a count costs no record: it is kept
// aside under a name of its own before the first save replaces it, the count goes on after
// the highest play record, and the box says both.
TEST(SaveFile, AnUnreadableSaveFileIsKeptAsideAndTheCountGoesOnAfterTheHighestRecord) {
  FormFixture f;
  f.WriteFile("dat/my.dat", "twelve\r\n");
  f.WriteFile("dat/my.dat.unreadable", "an earlier one");
  for (const char* record : {"きろく3.txt", "きろく12.txt", "きろく-20.txt", "きろく7.txt.new"})
    f.WriteFile(record, record);
  TForm1& form = f.Create();
  EXPECT_EQ(form.Player.PlayCount, 12);
  ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
  const std::string& box = f.Dialogs.Errors[0];
  EXPECT_NE(box.find("it does not hold a whole number (\"twelve\"): " +
                     (f.Dir() / "dat/my.dat").string()),
            std::string::npos)
      << box;
  // The name it will be kept under (the first is taken) and the number of the next run.
  EXPECT_NE(box.find("kept as dat/my.dat.unreadable.2 "), std::string::npos) << box;
  EXPECT_NE(box.find("the next run is run 13,"), std::string::npos) << box;
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "twelve\r\n") << "nothing is moved before a save";

  f.Click(10, 10);
  f.Click(10, 10);
  f.Close();
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "13\r\n");
  EXPECT_EQ(f.ReadFile("dat/my.dat.unreadable.2"), "twelve\r\n");
  EXPECT_EQ(f.ReadFile("dat/my.dat.unreadable"), "an earlier one");
  EXPECT_EQ(f.ReadFile("きろく12.txt"), "きろく12.txt");
  EXPECT_TRUE(fs::exists(f.Dir() / "きろく13.txt"));
  // Kept aside once: the next save only replaces the count.
  f.Close();
  EXPECT_FALSE(fs::exists(f.Dir() / "dat" / "my.dat.unreadable.3"));
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "13\r\n");

  // Closed before any run: the count is saved as it goes on, and no record is replaced.
  FormFixture g;
  g.WriteFile("dat/my.dat", std::string(kReadLimit + 1, '7'));
  g.WriteFile("きろく5.txt", "five");
  TForm1& again = g.Create();
  EXPECT_EQ(again.Player.PlayCount, 5);
  g.Close();
  EXPECT_EQ(g.ReadFile("dat/my.dat"), "5\r\n");
  EXPECT_EQ(g.ReadFile("dat/my.dat.unreadable").size(), static_cast<std::size_t>(kReadLimit + 1));
  EXPECT_EQ(g.ReadFile("きろく5.txt"), "five");
}

// The lock file is the save folder's own: a link at its name is never followed (not even one
// to nothing, which would make a file elsewhere), and a FIFO there is never waited on; the
// game plays on without the lock and says why.
TEST(SaveFolderLock, NeverLeavesTheFolderNorWaits) {
  TempDir dir;
  TempDir elsewhere;
  const fs::path lock = dir.Path() / "qb.lock";
  fs::create_symlink(elsewhere.Path() / "made", lock);
  {
    SaveFolderLock l(dir.Path().string());
    EXPECT_FALSE(l.HeldElsewhere());
    ASSERT_TRUE(l.Problem());
    EXPECT_NE(
        l.Problem()->Text().find("a symbolic link, which is not followed there: " + lock.string()),
        std::string::npos)
        << l.Problem()->Text();
  }
  EXPECT_FALSE(fs::exists(elsewhere.Path() / "made"));
  fs::remove(lock);
  MakeFifo(lock);
  const Apart run = RunApart([&] {
    SaveFolderLock l(dir.Path().string());
    return l.Problem() ? l.Problem()->Text() : "locked";
  });
  ASSERT_EQ(run.How, Apart::End::Returned);
  EXPECT_NE(run.Text.find("a FIFO, not a regular file"), std::string::npos) << run.Text;
  // A plain lock file is taken, and a second holder is told another copy has it.
  fs::remove(lock);
  SaveFolderLock first(dir.Path().string());
  EXPECT_FALSE(first.Problem());
  SaveFolderLock second(dir.Path().string());
  EXPECT_TRUE(second.HeldElsewhere());
}

TEST(PlayRecord, SevenLinesInCodePage932) {
  FormFixture f;
  f.WriteFile("dat/my.dat", "2\r\n");
  TForm1& form = f.Create();
  f.Click(10, 10);
  f.Click(10, 10);
  tmy& p = form.Player;
  p.Lv = 5;
  p.Hp = -4;
  // clang-format off
  p.Attack = 1; p.Intellect = 2; p.Spirit = -1; p.Darkness = -3; p.Love = 4;
  p.Sociability = 5; p.Control = 6; p.Musicality = 7; p.Weirdness = 8; p.Creativity = 9;
  p.Mystery = 10; p.Affinity = 33;
  // clang-format on
  p.ItemCount() = 2;
  p.Distance() = 40;
  p.ItemFlag[17] = itemflag::Held;
  p.ItemFlag[3] = itemflag::Obtained;
  p.ItemFlag[12] = itemflag::NotHeld;
  f.Close();
  const std::string expected = S("KESTRELL プレー回数 3\r\n") + "LV 5\r\nHP -4\r\n" +
                               S("攻 1 知 2 精 -1 暗 -3 愛 4 社 5 制 6 音 7 怪 8 創 9 謎 10\r\n") +
                               S("TORVAとの相性 33％\r\n") + S("ITEM 2 距離 40Km\r\n") +
                               S("石 / とるばたま / \r\n");
  EXPECT_EQ(f.ReadFile("きろく3.txt"), expected);

  // Saved again in the same run: one file, the later values.
  p.ItemFlag[3] = itemflag::NotHeld;
  p.ItemFlag[17] = itemflag::NotHeld;
  f.Close();
  std::string again = f.ReadFile("きろく3.txt");
  EXPECT_EQ(again.substr(again.size() - 4), "\r\n\r\n") << "line 7 is empty without items";
}

TEST(PlayRecord, ResetWritesTheRecordOfRunZero) {
  FormFixture f;
  f.WriteFile("dat/my.dat", "9\r\n");
  f.Create();
  f.Dialogs.Replies = {DialogResult::Yes, DialogResult::Yes, DialogResult::No};
  f.PressF1();
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "0\r\n");
  EXPECT_EQ(f.ReadFile("きろく0.txt").substr(0, S("KESTRELL プレー回数 0\r\n").size()),
            S("KESTRELL プレー回数 0\r\n"));
}

}  // namespace
}  // namespace qb::test
