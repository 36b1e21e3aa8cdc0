// bcd58-eval: the calculator for scripts.
#ifndef BCD58_FRONTEND_SCRIPT_H
#define BCD58_FRONTEND_SCRIPT_H

// Evaluates each expression argument in order, or, when there is none, each line of standard
// input; prints one result line per successful expression on standard output and one
// diagnostic per failure on standard error. Variables and "ans" carry from one expression to
// the next. Returns the exit status: 0 when every expression succeeded, 1 when any failed or
// standard output could not be written, 2 for a usage error. See usage_text in script.cpp.
int run_script(int argc, char** argv);

#endif
