// qb-replay [--dir DIR] --draws FILE [--script FILE] | --help
#include <sys/stat.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <iostream>
#include <optional>

#include "platform/Errors.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/ReadOnlyFile.h"
#include "replay/Replay.h"
#include "replay/SessionFormat.h"
#include "storage/SaveFiles.h"
#include "storage/SaveFolderLock.h"
#include "storage/ScratchFolder.h"

namespace {

using namespace qb;
using namespace qb::replay;

// The names that stand for standard input, which may be a pipe.
constexpr char kStandardInput[] = "-";
constexpr char kStandardInputDevice[] = "/dev/stdin";

#if defined(__GLIBC__)
// A replay is a short process: blocks it frees go back to its own heap for what it asks for
// next, not to the system, so that the pages of the start picture read whole (0.6 MB) are not
// faulted in afresh for what comes after it. glibc maps every block of 128 KB or more on its
// own and unmaps it when freed; only a block of this size or more is mapped so now.
constexpr int kOwnMappingBytes = 32 << 20;
#endif

bool IsStandardInput(const std::optional<std::string>& file) {
  return !file || *file == kStandardInput || *file == kStandardInputDevice;
}

[[noreturn]] void Refuse(FileFault fault, const std::string& reason, const std::string& path) {
  throw BadInput{"qb-replay: " + FileProblem{fault, reason, path}.Text()};
}

// A whole input file, or standard input: anything else than a regular file is refused at
// once, and so is one beyond the limit.
// An input's name as messages show it.
std::string Shown(const std::optional<std::string>& file) {
  return IsStandardInput(file) ? "(standard input)" : *file;
}

std::string ReadInput(const std::optional<std::string>& file, FileFault fault) {
  const bool standard = IsStandardInput(file);
  const std::string shown = Shown(file);
  std::optional<ReadOnlyFile> in;
  if (standard) {
    in.emplace(ReadOnlyFile::StandardInputTag{});
  } else {
    in.emplace(*file);
  }
  if (!in->IsOpen()) Refuse(fault, in->Why(), shown);
  if (in->Size() > kMostSessionFileBytes) {
    Refuse(fault, TooLargeReason(std::to_string(in->Size()), kMostSessionFileBytes), shown);
  }
  std::optional<std::string> content = in->ReadAll(kMostSessionFileBytes);
  if (!content) Refuse(fault, in->Why(), shown);
  if (static_cast<std::int64_t>(content->size()) > kMostSessionFileBytes) {
    Refuse(fault,
           TooLargeReason("over " + std::to_string(kMostSessionFileBytes), kMostSessionFileBytes),
           shown);
  }
  return std::move(*content);
}

// Keeps out of a folder a copy of the game plays from, as a second copy of the game does.
void Lock(std::optional<SaveFolderLock>& lock, const std::string& folder) {
  lock.emplace(folder + kSaveFolder);
  if (lock->HeldElsewhere()) {
    throw BadInput{"qb-replay: Q.B. is already running with its save file in " + folder +
                   kSaveFolder + "; replay in a copy of that folder"};
  }
  // As the game says it: a copy of the game started meanwhile would not be kept out.
  if (lock->Problem()) {
    std::cerr << "qb-replay: " << lock->Problem()->Text() << " "
              << Tr("(the replay plays on without it)") << "\n";
  }
}

// The folders of the game this qb-replay belongs to, when it belongs to one: a script's shots
// never write in them, whatever folder it plays in.
std::vector<std::string> PlayersFolders() {
  try {
    const GameFolders game = FindGameFolders(CurrentFolderEnvironment());
    return {game.Save, game.Data};
  } catch (const FoldersNotFound&) {
    return {};
  }
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
  try {
    Options o = ParseCommandLine(argc, argv);
    if (o.Help) {
      std::cout << HelpText();
      return 0;
    }
    if (IsStandardInput(o.DrawsFile) && IsStandardInput(o.ScriptFile)) {
      throw BadInput{"qb-replay: the draws and the script cannot both come from standard input"};
    }
    // Each text is kept once, in what it is read as.
    std::string drawsText = ReadInput(o.DrawsFile, FileFault::ReadDraws);
    std::string scriptText = ReadInput(o.ScriptFile, FileFault::ReadScript);
    const std::optional<std::string> drawsMark = DrawsMark(drawsText);
    const Draws draws = ParseDraws(std::move(drawsText), o.DrawsFile);
    const Header header = ReadHeader(scriptText);
    // Without --dir a recording starts from the count it names, as the watch plays it; a
    // script written by hand (no header) from 0.
    if (o.Dir.empty() && header.Version && !header.PlayCount) {
      throw BadInput{"qb-replay: " + Shown(o.ScriptFile) + ": no count of runs at the start in " +
                     "its first " + std::to_string(kHeaderLines) +
                     " lines, which every recording names, so it cannot be played as it was " +
                     "(give --dir DIR to play it in a folder of your own)"};
    }
    const Script commands = ParseScript(std::move(scriptText), &std::cerr);
    CheckDrawsAreTheScripts(header, drawsMark, Shown(o.ScriptFile), Shown(o.DrawsFile), &std::cerr);

    // What replays and watches killed before their end left in the temporary folder.
    ScratchFolder::RemoveAbandoned();
    std::optional<SaveFolderLock> lock;
    if (!o.Dir.empty()) {
      if (o.Keep)
        throw BadInput{
            "qb-replay: --keep is for the scratch copy, and --dir plays in "
            "a folder of your own"};
      struct stat st;
      if (::stat(o.Dir.c_str(), &st) != 0)
        Refuse(FileFault::UseReplayFolder, SystemReason(errno), o.Dir);
      if (!S_ISDIR(st.st_mode)) Refuse(FileFault::UseReplayFolder, SystemReason(ENOTDIR), o.Dir);
      Lock(lock, o.Dir);
      return Run(o.Dir, draws, commands, std::cout, std::cerr, PlayersFolders());
    }
    // Without --dir the replay never touches the player's files: it plays in a scratch copy
    // of the installed game's data, from the count the recording started with.
    GameFolders installed;
    try {
      installed = FindGameFolders(CurrentFolderEnvironment());
    } catch (const FoldersNotFound& e) {
      throw BadInput{std::string("qb-replay: ") + e.what() + " (give --dir DIR)"};
    }
    std::optional<ScratchFolder> scratch;
    try {
      scratch.emplace(installed.Data, header.PlayCount.value_or(0));
    } catch (const FileError& e) {
      throw BadInput{std::string("qb-replay: ") + e.what()};
    }
    if (o.Keep) {
      scratch->Keep();
      std::cerr << "qb-replay: playing in a scratch copy of the game's data, kept at "
                << scratch->Path() << "\n";
    }
    return Run(scratch->Path(), draws, commands, std::cout, std::cerr,
               {installed.Save, installed.Data});
  } catch (const BadInput& bad) {
    std::cerr << bad.Message << "\n";
    return kBadInputStatus;
  }
}
