#include "shell/DesktopStartup.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "shell/Startup.h"
#include "storage/RecordList.h"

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
  const std::string nowhere = noFolders ? Tr("nowhere: ") + *noFolders : std::string();
  const std::string help =
      HelpText(noFolders ? nowhere : folders.Save, noFolders ? nowhere : folders.Settings);
  if (line.What == CommandLine::Action::Unknown) {
    std::fprintf(
        stderr, "qb: %s\n",
        Filled(Tr("unknown option %1 (qb --help lists the options)"), {line.Unknown}).c_str());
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
  if (line.What == CommandLine::Action::Records) {
    return WriteRecords(folders.Save, std::cout, std::cerr, &InTerminalEncoding);
  }
  return std::nullopt;
}

JapaneseFontCheck::JapaneseFontCheck() {
  // fontconfig reads the environment on the thread while the window opens on this one: the
  // window's own settings of it are made before, since a change could move what it reads.
  PrepareDesktopEnvironment();
  answer_ = AnswerBeside(DrawsTheGamesJapanese);
}

bool JapaneseFontCheck::Passed() {
  if (!passed_) passed_ = answer_.get();
  return *passed_;
}

}  // namespace qb
