// A breach: the game knowing one platform's own header.
#include "platform/Window.h"
#include "platform/web/WebWindow.h"
