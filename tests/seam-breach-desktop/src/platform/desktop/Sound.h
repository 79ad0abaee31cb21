// A header that keeps SDL out of what it declares: at home beside its .cpp, which uses SDL.
#pragma once
#include <string>
