// A deterministic mixed workload over the whole library and the evaluator, for the tests that
// run it from many threads at once and compare with a run on one thread.
//
// Step i of the workload of a given seed applies operation i mod (operation count) to
// arguments derived from (seed, i mod period). The evaluator steps carry variables and "ans"
// from step to step, but every cycle through the operations starts its evaluator steps with an
// assignment, so the result of step i equals that of step i mod period when the steps of the
// seed run in order on one thread.
#ifndef BCD58_TESTS_COMMON_WORKLOAD_H
#define BCD58_TESTS_COMMON_WORKLOAD_H

#include <cstdint>

#include "bcd/bcd.h"

// The number of steps after which the arguments repeat, a multiple of the operation count.
int workload_period();
// The operations, in the order the steps cycle through them.
int workload_operation_count();
const char* workload_operation_name(int op);
// The operation that step i applies.
int workload_operation_of(long step);

// Runs step i for seed and returns its result record. Steps of one seed must run in order on
// one thread (the evaluator steps depend on the steps before them).
BcdNumber workload_step(int seed, long step);

#endif
