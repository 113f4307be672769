// The help command.
#include "app/PairVane.h"

void PairVane::ShowHelp() {}
