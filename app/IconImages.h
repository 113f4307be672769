#pragma once
// Image lists filled from the program's icon resources.
#include "win/ImageList.h"

#include <vector>

// Makes images a new list of size x size pictures with one slot per icon id, so that an icon that
// fails to load leaves its slot empty instead of shifting the others. Null when the list cannot be
// made.
HIMAGELIST FillIconImages(Win::ImageList& images, const std::vector<int>& ids, int size);
