// What only the page has (Page.h): its folders, the tab that holds the game, and the player's
// files kept in the browser's storage as the game writes them.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/Cp932.h"
#include "platform/FileFaults.h"
#include "platform/OutputFile.h"
#include "platform/Page.h"
#include "platform/web/WebStorage.h"

// Page.js.
extern "C" {
// Waits for the tab's lock; once this returns, the player's files are in place in the tab that
// holds it. Non-zero in the tab refused.
int qb_page_tab_refused();
// The file at path was written or renamed to: a save is kept in the browser's storage before
// this returns, a recording's lines with the next save or before the page waits for input.
void qb_storage_written(const char* path);
// What the last failure to keep the files said, and of which file; 0 when none is pending.
int qb_storage_failure(char* reason, int reasonSize, char* path, int pathSize);
}

namespace qb {

namespace {

// Where Page.js puts the game's data, and where it keeps the player's files.
constexpr char kDataFolder[] = "/qb";
constexpr char kSaveFolder[] = "/saves";

}  // namespace

// The settings beside the saves, in the storage with them.
GameFolders PageFolders() {
  return {GameFolders::Layout::Installed, kDataFolder, kSaveFolder, kSaveFolder};
}

bool AnotherTabHoldsTheGame() { return qb_page_tab_refused() != 0; }

// Set while the page's platform stands: every file the game writes goes on to the storage.
void KeepFilesInTheBrowser(bool keep) {
  if (keep) {
    SetAfterWriteHook([](const std::string& path) { qb_storage_written(path.c_str()); });
  } else {
    SetAfterWriteHook(nullptr);
  }
}

std::optional<FileProblem> StorageFailure() {
  constexpr int kRoom = 1024;
  char reason[kRoom], path[kRoom];
  if (!qb_storage_failure(reason, kRoom, path, kRoom)) return std::nullopt;
  reason[kRoom - 1] = path[kRoom - 1] = '\0';
  return FileProblem{FileFault::KeepInBrowser, reason, path};
}

}  // namespace qb

// For the page's downloads: a play record (code page 932) as UTF-8, through the game's own
// converter. The caller frees the text.
extern "C" EMSCRIPTEN_KEEPALIVE char* qb_utf8_from_sjis(const char* sjis, int size) {
  const std::string utf8 = qb::Utf8FromSjis(std::string_view(sjis, static_cast<std::size_t>(size)));
  char* out = static_cast<char*>(std::malloc(utf8.size() + 1));
  if (out) std::memcpy(out, utf8.c_str(), utf8.size() + 1);
  return out;
}
