// Placeholder until the dialogue lands.
#include "frontend/dialogue.h"

int run_dialogue() { return 0; }
