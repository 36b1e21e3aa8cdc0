// The bcd58-eval program: the calculator for scripts.
#include "frontend/script.h"

int main(int argc, char** argv) {
    return run_script(argc, argv);
}
