// SDL two headers deep: at home here.
#pragma once
#include "platform/desktop/Window.h"
