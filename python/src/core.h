// Internal to the scalar half of bcd58._core: record helpers, the conversions, the error
// mapping and the entry points of the evaluator glue. The array half sees bcd58_module.h only.
#ifndef BCD58_PYTHON_CORE_H
#define BCD58_PYTHON_CORE_H

#include "bcd58_module.h"

#ifdef __cplusplus
extern "C" {
#endif

#define BCD58_DIGITS 58
#define BCD58_EXPONENT_LIMIT 9999

// The Python types the conversions recognise, set at module initialisation (new references
// held for the life of the process).
extern PyObject* bcd58_py_decimal_type;   // decimal.Decimal
extern PyObject* bcd58_py_fraction_type;  // fractions.Fraction
extern PyObject* bcd58_py_rational_abc;   // numbers.Rational
extern PyObject* bcd58_parse_error;       // bcd58.ParseError (a ValueError)
extern PyObject* bcd58_eval_error;        // bcd58.EvalError (a ValueError)
extern PyObject* bcd58_format_helper;     // set by the package: format(text, format_spec)

// The Decimal and quiet types: readied by bcd58_decimal_type_init (0, or -1 with an exception).
extern PyTypeObject Bcd58_QuietType;
int bcd58_decimal_type_init(void);

// A new Decimal object without the conversions (freelist or allocator).
PyObject* bcd58_new_decimal(const BcdNumber* x);

// Nesting depth of quiet() on the calling thread.
int bcd58_quiet_depth(void);

// Raises the exception of a flagged result whatever quiet() says: OverflowError,
// ValueError or ZeroDivisionError. Returns -1.
int bcd58_raise_flagged(const BcdNumber* x, const char* function_name);

// Fast form of bcd58_check_result for the hot paths: most results carry no flag.
static inline int bcd58_check(const BcdNumber* x, const char* function_name) {
    if ((x->bytes[0] & (FLAG_ERROR | FLAG_OVERFLOW)) == 0) return 0;
    return bcd58_check_result(x, function_name);
}

// The significant digits of x as characters '0' ... '9' with trailing zeros left out; returns
// their count (0 for a record that counts as zero). *exponent is the decimal exponent of the
// first digit, *negative the sign.
int bcd58_record_digits(const BcdNumber* x, char digits[BCD58_DIGITS], int* exponent,
                        int* negative);

// Packs n digits (the first non-zero unless n is 0; at most 58 used, the rest cut) with the
// decimal exponent of the first digit. Returns 0, 1 when the exponent is above the range
// (out is +-MAX with FLAG_OVERFLOW), -1 below it (out is zero).
int bcd58_pack_digits(const char* digits, Py_ssize_t n, long long exponent, int negative,
                      BcdNumber* out);

// True when obj is one of the types a function takes as a number (Decimal, int, float, str,
// decimal.Decimal, fractions.Fraction and their subclasses).
int bcd58_is_scalar(PyObject* obj);

// Operand conversion for the operators: like bcd58_to_record but without str; returns 1 when
// obj is not a number the operators take (no exception set), 0 on success, -1 on error.
int bcd58_operand(PyObject* obj, BcdNumber* out);

// The 32 bytes of a buffer (bytes, bytearray, memoryview ...): 0, or -1 with ValueError when
// it does not hold exactly 32 bytes (TypeError when obj is no buffer).
int bcd58_record_from_buffer(PyObject* obj, BcdNumber* out);

// The shortest exact text of x ("0.5", "2", "1.5E-10").
PyObject* bcd58_record_str(const BcdNumber* x);

// Integer of x rounded at n decimals by mode, as a Python int when as_int, else the rounded
// Decimal. Modes below.
enum { BCD58_ROUND_TRUNC, BCD58_ROUND_FLOOR, BCD58_ROUND_CEIL, BCD58_ROUND_HALF_EVEN };
PyObject* bcd58_round_to_int(const BcdNumber* x, int mode);
PyObject* bcd58_round_decimals(const BcdNumber* x, Py_ssize_t n, int mode);

// (numerator, denominator) in lowest terms, exact.
PyObject* bcd58_integer_ratio(const BcdNumber* x);

// Python's numeric hash of the exact value of x.
Py_hash_t bcd58_record_hash(const BcdNumber* x);

// The evaluator glue (eval_glue.cpp): evaluates text[0, length) with the named variables on
// a cleared table of the calling thread. Returns the evaluator's status, or -1 when the
// variables do not fit the table; on failure *column is the 1-based column and *message the
// status text.
int bcd58_eval_run(const char* text, int length, const char* const* names, const BcdNumber* values,
                   int count, BcdNumber* result, int* column, const char** message);

#ifdef __cplusplus
}
#endif

#endif
