#pragma once
// The steps of the program's start that the game and the watch share, or that end it before
// a window opens: those of every platform, the desktop's and the page's alike. What only a
// program started from a command line does is in DesktopStartup.h.
#include <exception>
#include <optional>
#include <string>

#include "platform/Folders.h"
#include "platform/Window.h"
#include "shell/Session.h"
#include "storage/SaveFolderLock.h"

namespace qb {

// The game's window and its boxes go by this name.
inline constexpr char kGameTitle[] = "Q.B.";

// The game's texts are Japanese: without a font that draws them, every answer and the status
// would be blank from the first question on. Whether the machine has one.
bool DrawsTheGamesJapanese();

// When no font draws them, an error box (in English, which any font draws) and standard error
// say which package to install, and the exit status is 1; none when the game can go on. The
// box has a small window of its own, or stands in `desktop`'s when that is open already, with
// nothing of the game drawn in it yet.
std::optional<int> RefuseWithoutJapaneseFont(bool drawsJapanese);
std::optional<int> RefuseWithoutJapaneseFont(bool drawsJapanese, Desktop& desktop);

// The first start of an installed copy makes the player's folder; why it could not, if so,
// and that nothing of the session can be saved then.
std::optional<std::string> MakePlayerFolder(const GameFolders& folders);

// A second copy: the player wanted the game, and it runs. Its window comes forward, and this
// copy opens none; where the desktop cannot do that, a small window says why nothing new
// opens, as a message on a terminal nobody looks at would not. The exit status.
int LeaveToTheRunningCopy(const SaveFolderLock& saves);

// A lock that could not be taken costs the player nothing but a line on standard error: the
// game plays on without it. Not said where the save folder itself could not be made: that
// cause is said, once, and the lock's would only repeat it in other words.
void SayWhatTheLockMissed(const SaveFolderLock& saves);

// Where this session is recorded, when it is (the player may say not to).
std::optional<RecordingPlace> RecordingPlaceOf(bool record, const GameFolders& folders);

// A session that cannot be recorded is played all the same; standard error says why.
void SayWhyNotRecorded(const Session& session);

// What ended the game before or while it played, said on standard error: memory or
// descriptors run out are named as such. The exit status.
int SayWhyItEnded(const std::exception& e);

// The window's icon, from the game's data.
void ShowWindowIcon(Desktop& desktop, const GameFolders& folders);

}  // namespace qb
