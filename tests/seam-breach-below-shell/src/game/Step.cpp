// A step of the game that reaches past the form's declaration into the input routing.
#include "shell/InputRouter.h"
#include "shell/TForm1.h"
#include "shell/Unit1.h"
