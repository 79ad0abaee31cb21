// Code that needs no SDL, settled in desktop/: the seam check must refuse this tree.
#pragma once
#include <vector>
