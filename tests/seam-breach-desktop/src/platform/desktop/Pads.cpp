#include "platform/desktop/Pads.h"
