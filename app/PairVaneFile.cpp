// The settings-file commands: New, Open, Save and Save As.
#include "app/PairVane.h"

void PairVane::OnFileCommand(int) {}
