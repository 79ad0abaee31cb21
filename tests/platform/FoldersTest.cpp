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

enum class Tree { Portable, Installed, Both, Neither };

// A prefix with bin/ in it, and the game's data where the tree puts it.
void Lay(const fs::path& prefix, Tree tree) {
  fs::create_directories(prefix / "bin");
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
    std::optional<std::string> xdg;   // "<tmp>" stands for the temporary folder
    std::optional<std::string> home;  // the same
    std::optional<Layout> layout;     // none: no layout found
    const char* data;                 // relative to the prefix
    const char* save;                 // "<tmp>" stands for the temporary folder
  };
  const Case cases[] = {
      {"portable reads and writes beside the program", Tree::Portable, "<tmp>/xdg", "<tmp>/home",
       Layout::Portable, "bin", "<tmp>/prefix/bin"},
      {"portable wins when both stand there", Tree::Both, std::nullopt, "<tmp>/home",
       Layout::Portable, "bin", "<tmp>/prefix/bin"},
      {"installed with XDG_DATA_HOME set", Tree::Installed, "<tmp>/xdg", "<tmp>/home",
       Layout::Installed, "share/qb", "<tmp>/xdg/qb"},
      {"installed without XDG_DATA_HOME", Tree::Installed, std::nullopt, "<tmp>/home",
       Layout::Installed, "share/qb", "<tmp>/home/.local/share/qb"},
      {"a relative XDG_DATA_HOME is ignored", Tree::Installed, "xdg", "<tmp>/home",
       Layout::Installed, "share/qb", "<tmp>/home/.local/share/qb"},
      {"an empty XDG_DATA_HOME is ignored", Tree::Installed, "", "<tmp>/home", Layout::Installed,
       "share/qb", "<tmp>/home/.local/share/qb"},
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
    const FolderEnvironment environment{(prefix / "bin").string(), expand(c.xdg), expand(c.home)};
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
  }
}

TEST(GameFolders, FirstStartMakesTheSaveFolderOrSaysWhyNot) {
  TempDir tmp;
  const GameFolders installed{Layout::Installed, "/unused",
                              (tmp.Path() / "a" / "b" / "qb").string()};
  MakeSaveFolder(installed);
  EXPECT_TRUE(fs::is_directory(tmp.Path() / "a" / "b" / "qb" / "dat"));
  MakeSaveFolder(installed);  // a second start finds it made

  // A file standing where the folder must be: an error naming it, and the file left alone.
  std::ofstream(tmp.Path() / "file") << "keep";
  const GameFolders blocked{Layout::Installed, "/unused", (tmp.Path() / "file").string()};
  try {
    MakeSaveFolder(blocked);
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
                             (tmp.Path() / "p").string()};
  MakeSaveFolder(portable);
  EXPECT_FALSE(fs::exists(tmp.Path() / "p"));
}

}  // namespace
}  // namespace qb::test
