// Which layout a copy of the game is, where it reads its data and where it keeps its save
// file, from what stands beside the executable and the player's environment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Errors.h"
#include "platform/Folders.h"
#include "support/TempDir.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;
using Layout = GameFolders::Layout;

enum class Tree { Portable, Installed, Both, Neither, Built, MarkOnly };

// A prefix with bin/ in it, and the game's data where the tree puts it.
void Lay(const fs::path& prefix, Tree tree) {
  fs::create_directories(prefix / "bin");
  if (tree == Tree::Built || tree == Tree::MarkOnly) {
    std::ofstream(prefix / "bin" / kBuildTreeMark) << "a build\n";
  }
  if (tree == Tree::Built) tree = Tree::Portable;
  if (tree == Tree::MarkOnly) return;
  if (tree == Tree::Portable || tree == Tree::Both) {
    fs::create_directories(prefix / "bin" / "cg");
    fs::create_directories(prefix / "bin" / "dat");
  }
  if (tree == Tree::Installed || tree == Tree::Both) {
    fs::create_directories(prefix / "share" / "qb" / "cg");
    fs::create_directories(prefix / "share" / "qb" / "dat");
  }
  if (tree == Tree::Neither) {
    // Half of a layout is no layout.
    fs::create_directories(prefix / "bin" / "cg");
    fs::create_directories(prefix / "share" / "qb" / "dat");
  }
}

TEST(GameFolders, LayoutAndSaveFolderFromTheTreeAndTheEnvironment) {
  struct Case {
    const char* name;
    Tree tree;
    std::optional<std::string> xdg;                    // "<tmp>" stands for the temporary folder
    std::optional<std::string> home;                   // the same
    std::optional<Layout> layout;                      // none: no layout found
    const char* data;                                  // relative to the prefix
    const char* save;                                  // "<tmp>" stands for the temporary folder
    const char* settings = nullptr;                    // the same; none: beside the saves
    std::optional<std::string> config = std::nullopt;  // $XDG_CONFIG_HOME
  };
  const Case cases[] = {
      {"portable reads and writes beside the program", Tree::Portable, "<tmp>/xdg", "<tmp>/home",
       Layout::Portable, "bin", "<tmp>/prefix/bin", nullptr, "<tmp>/config"},
      {"a build tree reads beside the program and saves in the data home", Tree::Built, "<tmp>/xdg",
       "<tmp>/home", Layout::BuildTree, "bin", "<tmp>/xdg/qb", "<tmp>/config/qb", "<tmp>/config"},
      {"a build tree without XDG folders saves in the home", Tree::Built, std::nullopt,
       "<tmp>/home", Layout::BuildTree, "bin", "<tmp>/home/.local/share/qb",
       "<tmp>/home/.config/qb"},
      {"a mark without cg/ and dat/ is no layout", Tree::MarkOnly, std::nullopt, "<tmp>/home",
       std::nullopt, "", ""},
      {"portable wins when both stand there", Tree::Both, std::nullopt, "<tmp>/home",
       Layout::Portable, "bin", "<tmp>/prefix/bin"},
      {"installed with XDG_DATA_HOME set", Tree::Installed, "<tmp>/xdg", "<tmp>/home",
       Layout::Installed, "share/qb", "<tmp>/xdg/qb", "<tmp>/config/qb", "<tmp>/config"},
      {"installed without XDG_DATA_HOME", Tree::Installed, std::nullopt, "<tmp>/home",
       Layout::Installed, "share/qb", "<tmp>/home/.local/share/qb", "<tmp>/home/.config/qb"},
      {"a relative XDG_CONFIG_HOME is ignored", Tree::Installed, std::nullopt, "<tmp>/home",
       Layout::Installed, "share/qb", "<tmp>/home/.local/share/qb", "<tmp>/home/.config/qb",
       "config"},
      {"a relative XDG_DATA_HOME is ignored", Tree::Installed, "xdg", "<tmp>/home",
       Layout::Installed, "share/qb", "<tmp>/home/.local/share/qb", "<tmp>/home/.config/qb"},
      {"an empty XDG_DATA_HOME is ignored", Tree::Installed, "", "<tmp>/home", Layout::Installed,
       "share/qb", "<tmp>/home/.local/share/qb", "<tmp>/home/.config/qb"},
      {"neither layout", Tree::Neither, std::nullopt, "<tmp>/home", std::nullopt, "", ""},
      {"installed with no home folder at all", Tree::Installed, std::nullopt, std::nullopt,
       std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const fs::path prefix = tmp.Path() / "prefix";
    Lay(prefix, c.tree);
    auto expand = [&](const std::optional<std::string>& s) -> std::optional<std::string> {
      if (!s) return std::nullopt;
      std::string v = *s;
      if (v.rfind("<tmp>", 0) == 0) v = tmp.Path().string() + v.substr(5);
      return v;
    };
    const FolderEnvironment environment{(prefix / "bin").string(), expand(c.xdg), expand(c.home),
                                        expand(c.config)};
    if (!c.layout) {
      try {
        FindGameFolders(environment);
        ADD_FAILURE() << "a layout was found";
      } catch (const FoldersNotFound& e) {
        if (c.home) {
          // The message names both places it looked in.
          EXPECT_NE(std::string(e.what()).find((prefix / "bin").string()), std::string::npos)
              << e.what();
          EXPECT_NE(std::string(e.what()).find((prefix / "share" / "qb").string()),
                    std::string::npos)
              << e.what();
        }
      }
      continue;
    }
    const GameFolders folders = FindGameFolders(environment);
    EXPECT_EQ(folders.Kind, *c.layout);
    EXPECT_EQ(folders.Data, (prefix / c.data).string());
    EXPECT_EQ(folders.Save, *expand(std::string(c.save)));
    EXPECT_EQ(folders.Settings, c.settings ? *expand(std::string(c.settings)) : folders.Save);
    EXPECT_EQ(folders.InPlayerFolder(), c.layout != Layout::Portable);
  }
}

TEST(GameFolders, FirstStartMakesTheSaveFolderOrSaysWhyNot) {
  TempDir tmp;
  // XDG_DATA_HOME naming a folder of its own that is not there yet: made, below its parent.
  const FolderEnvironment xdg{"/unused", (tmp.Path() / "a" / "b").string(),
                              (tmp.Path() / "home").string(), std::nullopt};
  const GameFolders installed{Layout::Installed, "/unused",
                              (tmp.Path() / "a" / "b" / "qb").string(), ""};
  fs::create_directories(tmp.Path() / "a");
  MakeSaveFolder(installed, xdg);
  EXPECT_TRUE(fs::is_directory(tmp.Path() / "a" / "b" / "qb" / "dat"));
  MakeSaveFolder(installed, xdg);  // a second start finds it made

  // A file standing where the folder must be: an error naming it, and the file left alone.
  std::ofstream(tmp.Path() / "file") << "keep";
  const GameFolders blocked{Layout::Installed, "/unused", (tmp.Path() / "file").string(), ""};
  try {
    MakeSaveFolder(blocked,
                   FolderEnvironment{"/unused", std::nullopt, tmp.Path().string(), std::nullopt});
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find((tmp.Path() / "file").string()), std::string::npos)
        << e.what();
  }
  std::ifstream in(tmp.Path() / "file");
  std::string content;
  in >> content;
  EXPECT_EQ(content, "keep");

  // A portable copy makes nothing: its folder is the program's own.
  const GameFolders portable{Layout::Portable, (tmp.Path() / "p").string(),
                             (tmp.Path() / "p").string(), ""};
  MakeSaveFolder(portable, xdg);
  EXPECT_FALSE(fs::exists(tmp.Path() / "p"));
}

// Folders are made only below one that stands: a home that is not there is never made, nor
// anything above a folder the player named, and the message names what is missing.
TEST(GameFolders, NothingIsMadeAboveAHomeOrAFolderThatIsNotThere) {
  TempDir tmp;
  struct Case {
    const char* name;
    std::optional<std::string> xdg;  // relative to the temporary folder
    std::string home;                // the same
    std::string save;                // the same
    std::string missing;             // the folder the message names
  };
  const Case cases[] = {
      {"a home that is not there", std::nullopt, "nonexistent/x", "nonexistent/x/.local/share/qb",
       "nonexistent/x"},
      {"XDG_DATA_HOME below a folder that is not there", "gone/data", "home", "gone/data/qb",
       "gone"},
      {"XDG_DATA_HOME in a home that is not there", "nohome/.data", "nohome", "nohome/.data/qb",
       "nohome"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto in = [&](const std::string& p) { return (tmp.Path() / p).string(); };
    const FolderEnvironment e{"/unused", c.xdg ? std::optional(in(*c.xdg)) : std::nullopt,
                              in(c.home), std::nullopt};
    const GameFolders folders{Layout::Installed, "/unused", in(c.save), in(c.save)};
    try {
      MakeSaveFolder(folders, e);
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      const std::string what = error.what();
      EXPECT_NE(what.find(in(c.missing) + " is not there"), std::string::npos) << what;
      EXPECT_NE(what.find(in(c.save)), std::string::npos) << what;
    }
    EXPECT_FALSE(fs::exists(in(c.missing)));
  }
  // The home itself there: everything below it is made, as a first start needs.
  fs::create_directories(tmp.Path() / "h");
  const FolderEnvironment e{"/unused", std::nullopt, (tmp.Path() / "h").string(), std::nullopt};
  const GameFolders folders{Layout::BuildTree, "/unused",
                            (tmp.Path() / "h" / ".local" / "share" / "qb").string(),
                            (tmp.Path() / "h" / ".config" / "qb").string()};
  MakeSaveFolder(folders, e);
  MakeSettingsFolder(folders, e);
  EXPECT_TRUE(fs::is_directory(tmp.Path() / "h" / ".local" / "share" / "qb" / "dat"));
  EXPECT_TRUE(fs::is_directory(tmp.Path() / "h" / ".config" / "qb"));
}

}  // namespace
}  // namespace qb::test
