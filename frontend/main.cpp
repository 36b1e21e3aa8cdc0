// The bcd58 calculator: the console dialogue is the whole program.
#include "frontend/dialogue.h"

int main() {
    return run_dialogue();
}
