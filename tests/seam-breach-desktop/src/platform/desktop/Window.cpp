// SDL through the folder's own header: at home here.
#include "platform/desktop/Window.h"
