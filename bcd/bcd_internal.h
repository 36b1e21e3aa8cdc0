// The arithmetic core's internal interface, for the library's own folders: working storage,
// the digit layer, record helpers, the core's register routines and the series evaluator.
// Library users include bcd/bcd.h only. Each function family adds its own internal header
// (circular/circular_internal.h, explog/explog_internal.h, gamma/gamma_internal.h) and reaches
// the other families through bcd/bcd.h alone.
#ifndef BCD58_BCD_INTERNAL_H
#define BCD58_BCD_INTERNAL_H

#include "bcd/bcd.h"
#include "bcd/digits.h"
#include "bcd/record.h"
#include "bcd/registers.h"
#include "bcd/series.h"
#include "bcd/storage.h"

#endif
