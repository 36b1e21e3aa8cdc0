// Write failures of standard output: a program that loses its results must say so.
#ifndef BCD58_FRONTEND_OUTPUT_CHECK_H
#define BCD58_FRONTEND_OUTPUT_CHECK_H

// Writes "<program>: write error: <reason of error>" to standard error (an errno value; 0
// reads as an I/O error).
void report_write_error(const char* program, int error);

// Flushes standard output (the C++ stream and the C stream under it). When any write to it
// has failed (closed, full, an I/O error), reports it once with report_write_error and returns
// false; otherwise returns true.
bool output_ok(const char* program);

#endif
