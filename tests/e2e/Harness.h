#pragma once
// What the end-to-end tests drive the real game with: a fresh program folder and the game's
// process, the desktop (windows, screenshots, the close box, the mouse and keys) on X11 or on
// Wayland, the game's window taken to its first screens, and readers for what the game leaves
// behind (pictures, wave files, the disk audio, the saved files).
#include "e2e/AnswerPanel.h"
#include "e2e/Basics.h"
#include "e2e/Boxes.h"
#include "e2e/Desktop.h"
#include "e2e/Display.h"
#include "e2e/Files.h"
#include "e2e/Game.h"
#include "e2e/Pictures.h"
#include "e2e/Process.h"
#include "e2e/Sound.h"
#include "e2e/WindowTest.h"
