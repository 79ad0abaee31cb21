#include "shell/DesktopStartup.h"

#include <cstdio>
#include <string>

#include "platform/Messages.h"
#include "shell/Startup.h"

namespace qb {

std::optional<int> AnswerCommandLine(const CommandLine& line, GameFolders& folders) {
  if (line.What == CommandLine::Action::Version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  // The help names the folder this copy keeps its files in, so the folders come first.
  std::optional<std::string> noFolders;
  try {
    folders = FindGameFolders(CurrentFolderEnvironment());
  } catch (const FoldersNotFound& e) {
    noFolders = e.what();
  }
  const std::string help = HelpText(noFolders ? Tr("nowhere: ") + *noFolders : folders.Save);
  if (line.What == CommandLine::Action::Unknown) {
    std::fprintf(stderr, "qb: %s\n\n%s", Filled(Tr("unknown option %1"), {line.Unknown}).c_str(),
                 help.c_str());
    return kUsageStatus;
  }
  if (line.What == CommandLine::Action::Help) {
    std::fputs(help.c_str(), stdout);
    return 0;
  }
  if (noFolders) {
    std::fprintf(stderr, "qb: %s\n", noFolders->c_str());
    return 1;
  }
  return std::nullopt;
}

}  // namespace qb
