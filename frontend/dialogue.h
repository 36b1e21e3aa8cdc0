// The console dialogue of the calculator.
#ifndef BCD58_FRONTEND_DIALOGUE_H
#define BCD58_FRONTEND_DIALOGUE_H

// Offers the function list, then reads and evaluates at most six expressions from standard
// input, printing each value in the 66-character form (zero after a failure) and one line on
// standard error for each failure or flagged value. Ends early at a line beginning with "0" or
// at the end of input. Returns the exit status: 0, or 1 when writing standard output failed
// (closed, full, an I/O error), which it reports as "bcd58: write error: " and the cause in one
// line on standard error, stopping at once, or when reading standard input failed, reported
// as "bcd58: read error: " and the cause.
int run_dialogue();

#endif
