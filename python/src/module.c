// The module bcd58._core: every library function under its C name without "bcd_", the
// constants, quiet(), evaluate() and the array entry points.
#include <string.h>

#include "core.h"

// Makes the C library callable from Python. A function built by the UNARY or BINARY macro hands
// its arguments to call_unary or call_binary, which computes straight from exact Decimal objects
// and otherwise goes through PROLOGUE (keywords, arrays, argument count) and arg_record. The
// result record passes bcd58_check, which can turn its flags into an exception, before it becomes
// a new Decimal. evaluate() has its own argument handling and runs the evaluator through
// bcd58_eval_run. PyInit__core sets up the Decimal type first, because the module constants are
// Decimals, then the exception classes, the module's attributes and last the array support.
PyObject* bcd58_eval_error;
// An owned reference to whatever object was last given to _set_format_helper, and NULL until the
// first such call, so a reader has to be ready for NULL.
PyObject* bcd58_format_helper;

// The operand is const and the result goes to a separate record. The fast paths below rely on
// this: they pass pointers into live Decimal objects, which must not change.
typedef void (*UnaryOp)(const BcdNumber*, BcdNumber*);
typedef void (*BinaryOp)(const BcdNumber*, const BcdNumber*, BcdNumber*);

// ---- Argument handling ----

// Checks the keywords of a call: only workers= (the array functions' thread count) is taken,
// and on numbers it is ignored. Builds the keyword dict for the array path when asked.
static int check_keywords(const char* name, PyObject* const* args, Py_ssize_t nargs,
                          PyObject* kwnames, PyObject** kwargs) {
    *kwargs = NULL;
    // Both NULL and an empty tuple mean a call without keywords. *kwargs then stays NULL and no
    // dict is built, so callers must release it with Py_XDECREF.
    if (kwnames == NULL || PyTuple_GET_SIZE(kwnames) == 0) return 0;
    // All names are checked before anything is allocated, so the error return here has nothing to
    // release. %R prints the offending key with its quotes.
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(kwnames); ++i) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, i);
        if (!PyUnicode_Check(key) || PyUnicode_CompareWithASCIIString(key, "workers") != 0) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument %R", name, key);
            return -1;
        }
    }
    PyObject* d = PyDict_New();
    if (d == NULL) return -1;
    // In the vectorcall layout the keyword values follow the positional ones in the same array, so
    // the value of kwnames[i] is args[nargs + i]. For sin(a, workers=4), nargs is 1 and args[1] is
    // the 4. The dict takes its own references to keys and values.
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(kwnames); ++i)
        if (PyDict_SetItem(d, PyTuple_GET_ITEM(kwnames, i), args[nargs + i]) < 0) {
            Py_DECREF(d);
            return -1;
        }
    *kwargs = d;
    return 0;
}

// The array path: when an argument is not a number, the array support gets the call first.
// Returns the array result, NULL with an exception, or Py_NotImplemented (borrowed, not to be
// returned) when the scalar path goes on.
static PyObject* try_arrays(const char* name, PyObject* const* args, Py_ssize_t nargs,
                            PyObject* kwargs) {
    // The first argument that is not a scalar hands over the whole call, with all arguments and
    // keywords, and both outcomes return, so the array support is asked at most once. A call with
    // numbers alone never reaches it.
    for (Py_ssize_t i = 0; i < nargs; ++i)
        if (!bcd58_is_scalar(args[i])) {
            PyObject* r = bcd58_array_call(name, args, nargs, kwargs);
            if (r != Py_NotImplemented) return r;
            // The array support returned an owned reference to NotImplemented. It is released here
            // so that both NotImplemented returns of this function are borrowed and prologue can
            // compare the pointer without releasing anything.
            Py_DECREF(r);
            return Py_NotImplemented;
        }
    return Py_NotImplemented;
}

// The common start of every function: keywords, the array path, the argument count. Returns
// NULL to go on with the scalar path, or a result (or NULL and *failed) to return.
static PyObject* prologue(const char* name, PyObject* const* args, Py_ssize_t nargs,
                          PyObject* kwnames, Py_ssize_t min_args, Py_ssize_t max_args,
                          int* failed) {
    *failed = 0;
    // check_keywords sets this to NULL before it does anything else, so it is defined even when
    // the check fails, and in that case there is no dict to release.
    PyObject* kwargs;
    if (check_keywords(name, args, nargs, kwnames, &kwargs) < 0) {
        *failed = 1;
        return NULL;
    }
    PyObject* r = try_arrays(name, args, nargs, kwargs);
    // The dict served the array path only. From here on workers= has no effect, which is how a
    // call on plain numbers can accept it and ignore it.
    Py_XDECREF(kwargs);
    // Anything but NotImplemented ends the call: an array result is returned as it is, and NULL
    // means an exception is set. *failed tells that NULL apart from the NULL that means "go on
    // with the scalar path".
    if (r != Py_NotImplemented) {
        if (r == NULL) *failed = 1;
        return r;
    }
    // The count is tested after the array path, so the array support sees calls with any number of
    // arguments and has to judge the count itself. For numbers the test protects the args[0] and
    // args[1] reads that follow PROLOGUE: sin(1, 2) ends here with "sin() takes exactly 1 argument
    // (2 given)".
    if (nargs < min_args || nargs > max_args) {
        if (min_args == max_args)
            PyErr_Format(PyExc_TypeError, "%s() takes exactly %zd argument%s (%zd given)", name,
                         min_args, min_args == 1 ? "" : "s", nargs);
        else
            PyErr_Format(PyExc_TypeError, "%s() takes %zd to %zd arguments (%zd given)", name,
                         min_args, max_args, nargs);
        *failed = 1;
    }
    return NULL;
}

// Returns from the function that uses it, so it must stand before anything that needs releasing.
// It picks up args, nargs and kwnames by name from that function, which therefore has to call its
// parameters exactly so. The do/while (0) makes it one statement that takes a semicolon.
#define PROLOGUE(name, lo, hi)                                                     \
    do {                                                                           \
        int failed_;                                                               \
        PyObject* early_ = prologue(name, args, nargs, kwnames, lo, hi, &failed_); \
        if (early_ != NULL || failed_) return early_;                              \
    } while (0)

// Fills *out from any accepted number, returning 0, or -1 when the conversion fails. Py_IS_TYPE
// matches the exact type only, so an instance of a subclass takes the general conversion in
// bcd58_to_record, as every other object does.
static inline int arg_record(PyObject* obj, BcdNumber* out) {
    if (Py_IS_TYPE(obj, Bcd58_DecimalType)) {
        *out = ((DecimalObject*)obj)->value;
        return 0;
    }
    return bcd58_to_record(obj, out);
}

// Runs one library function of one number. A lone exact Decimal without keywords skips the
// prologue and the copy, and the operation reads the record inside the object. Everything else is
// checked and converted into x first. Both ways meet at the flag check.
static inline PyObject* call_unary(const char* name, UnaryOp op, PyObject* const* args,
                                   Py_ssize_t nargs, PyObject* kwnames) {
    BcdNumber x, r;
    // The order of the tests matters: args[0] may be read only once nargs is known to be 1.
    // Testing kwnames as well keeps a call with a misspelt keyword on the slow path, where
    // check_keywords refuses it.
    if (nargs == 1 && kwnames == NULL && Py_IS_TYPE(args[0], Bcd58_DecimalType)) {
        op(&((DecimalObject*)args[0])->value, &r);
    } else {
        PROLOGUE(name, 1, 1);
        if (arg_record(args[0], &x) < 0) return NULL;
        op(&x, &r);
    }
    // The flags of the result are looked at only after the operation. Outside quiet() an error or
    // saturation becomes an exception here and no object is created; inside quiet() the flagged
    // record goes on and becomes an ordinary Decimal.
    if (bcd58_check(&r, name) < 0) return NULL;
    return bcd58_new_decimal(&r);
}

// The counterpart of call_unary for two numbers. The fast path needs both operands to be exact
// Decimals; with one of them something else, such as add(Decimal(1), 2), both go through
// arg_record and are copied into x and y.
static inline PyObject* call_binary(const char* name, BinaryOp op, PyObject* const* args,
                                    Py_ssize_t nargs, PyObject* kwnames) {
    BcdNumber x, y, r;
    if (nargs == 2 && kwnames == NULL && Py_IS_TYPE(args[0], Bcd58_DecimalType) &&
        Py_IS_TYPE(args[1], Bcd58_DecimalType)) {
        op(&((DecimalObject*)args[0])->value, &((DecimalObject*)args[1])->value, &r);
    } else {
        PROLOGUE(name, 2, 2);
        // The operands are converted from left to right and the || stops at the first failure, so
        // when both are bad the exception is the one for the first argument.
        if (arg_record(args[0], &x) < 0 || arg_record(args[1], &y) < 0) return NULL;
        op(&x, &y, &r);
    }
    if (bcd58_check(&r, name) < 0) return NULL;
    return bcd58_new_decimal(&r);
}

// ---- The functions of one and two numbers ----

#define SIG1(name) #name "(x, /, *, workers=None)\n--\n\n"
// A docstring that starts with "name(...)", then a line "--" and an empty line, follows CPython's
// convention for built-in functions: that head becomes __text_signature__, which help() and
// inspect.signature() use, and is cut from __doc__. Changing the "\n--\n\n" part would leave the
// signature in the visible text.
#define SIG2(name, a, b) #name "(" #a ", " #b ", /, *, workers=None)\n--\n\n"
// Joined to the docstrings by concatenation of string literals, so every doc argument given to
// UNARY or BINARY must itself be a literal or a macro that expands to one.
#define ARGS_NOTE "\n\nTakes anything Decimal() takes, or an array of records (see bcd58.array)."
// Starts with a single line break, because it continues the paragraph of the description it is
// written after, while ARGS_NOTE, which the macros append last, opens a paragraph of its own with
// two.
#define ERRORS_NOTE                                                                         \
    "\nOutside quiet() a domain error raises ValueError, a pole or zero divisor with both " \
    "flags ZeroDivisionError, a saturation OverflowError."

// One line of UNARY defines both fn_name, the Python entry point, and doc_name, its docstring, the
// two names that FN looks for in the method table. The C function is named separately, and #name
// is the Python name used in error messages. A function defined here stays invisible to Python
// until it has an FN line too.
#define UNARY(name, cfunc, doc)                                                      \
    static PyObject* fn_##name(PyObject* m, PyObject* const* args, Py_ssize_t nargs, \
                               PyObject* kwnames) {                                  \
        (void)m;                                                                     \
        return call_unary(#name, cfunc, args, nargs, kwnames);                       \
    }                                                                                \
    PyDoc_STRVAR(doc_##name, SIG1(name) doc ARGS_NOTE);

// As UNARY, with a and b being only the parameter names shown in the signature. They are
// positional-only, so pow(x=2, y=3) is refused by check_keywords although the docstring shows x
// and y.
#define BINARY(name, a, b, cfunc, doc)                                               \
    static PyObject* fn_##name(PyObject* m, PyObject* const* args, Py_ssize_t nargs, \
                               PyObject* kwnames) {                                  \
        (void)m;                                                                     \
        return call_binary(#name, cfunc, args, nargs, kwnames);                      \
    }                                                                                \
    PyDoc_STRVAR(doc_##name, SIG2(name, a, b) doc ARGS_NOTE);

// Moves, parts and roots.
UNARY(abs, bcd_abs, "|x|: the sign cleared, flags kept. Exact.")
UNARY(neg, bcd_neg,
      "-|x|: the sign forced negative (not toggled; zero stays zero), flags kept. Exact.\n"
      "The operator -x toggles the sign instead (chs).")
UNARY(chs, bcd_chs, "-x: the sign toggled unless x is zero, flags kept. Exact.")
UNARY(int, bcd_int,
      "The integer part of x, cut toward zero (int(-2.5) is -2), as a Decimal. Exact; |x| < 1\n"
      "gives zero.")
UNARY(frac, bcd_frac,
      "x - int(x) with the sign of x (frac(-2.5) is -0.5). Exact; an integral x gives zero.")
UNARY(sqrt, bcd_sqrt,
      "The square root of x, cut after its 58th digit (exact truncation).\n"
      "Domain x >= 0: a negative x is a domain error (the error zero)." ERRORS_NOTE)
BINARY(hypot, a, b, bcd_hypot,
       "sqrt(a^2 + b^2) without intermediate overflow; within 2.7 ulp. Defined everywhere;\n"
       "only a result beyond the range saturates." ERRORS_NOTE)

// Arithmetic.
BINARY(add, a, b, bcd_add,
       "a + b: the exact sum cut (toward zero) to 58 digits. A saturated sum raises\n"
       "OverflowError outside quiet().")
BINARY(sub, a, b, bcd_sub, "a - b: the exact difference cut to 58 digits.")
BINARY(mul, a, b, bcd_mul, "a * b rounded half away from zero to 58 digits (within 0.5 ulp).")
BINARY(div, a, b, bcd_div,
       "a / b: rounded half away from zero when the mantissa of a is at least that of b,\n"
       "cut otherwise (within 1 ulp). A zero divisor gives +MAX with both flags:\n"
       "ZeroDivisionError outside quiet().")
BINARY(mod, a, b, bcd_mod,
       "a - trunc(a / b) * b, exact, with the sign of a (the % operator). A zero divisor is\n"
       "a domain error (the error zero)." ERRORS_NOTE)
BINARY(max, a, b, bcd_max, "The larger of a and b as passed, flags included; a when equal.")
BINARY(min, a, b, bcd_min, "The smaller of a and b as passed, flags included; b when equal.")

// Circular functions.
#define CIRCULAR_NOTE                                                                       \
    "\nRadians; the argument is reduced exactly for every x up to 9.99E+9999. Accuracy "    \
    "(docs/accuracy.md):\nmedian about 1.5 ulp, at least 55 correct digits in every range " \
    "except where the reduced\nargument lies within 1E-4 ... 1E-3 of a multiple of pi/2, "  \
    "where about 45 digits hold."
#define TANGENT_SERIES_NOTE                                                                  \
    "\nWhere the reduced argument lies below 1E-4 (x there, or that near an even multiple\n" \
    "of pi/2), the tangent series' term counts, fixed by its exponent, keep 50.7 digits\n"   \
    "(tan) and 51.2 digits (cot)."
UNARY(sin, bcd_sin,
      "sin x, for every x. sin(0) = 0; a tiny x is its own sine; the sine of every 58-digit\n"
      "multiple of pi below 1E+5 is exactly zero and sin(pi/2) exactly one." CIRCULAR_NOTE)
UNARY(cos, bcd_cos, "cos x, for every x; even. cos(0) = 1, cos(+-pi/2) = 0 exactly." CIRCULAR_NOTE)
UNARY(tan, bcd_tan,
      "tan x, for every x; odd. tan(pi) = 0 exactly; next to an odd multiple of pi/2 the\n"
      "true remainder is kept: the tangent of pi/2 to 58 digits is finite (about 2E+57 in\n"
      "magnitude), never a pole." CIRCULAR_NOTE TANGENT_SERIES_NOTE)
UNARY(csc, bcd_csc,
      "1 / sin x. csc(0) is a pole: +MAX (OverflowError outside quiet()); a sine that is\n"
      "exactly zero for a non-zero x (csc(pi)) is a zero divisor: +MAX with both flags\n"
      "(ZeroDivisionError)." CIRCULAR_NOTE)
UNARY(sec, bcd_sec,
      "1 / cos x. Where the cosine is exactly zero (sec(+-pi/2)): +MAX (OverflowError\n"
      "outside quiet())." CIRCULAR_NOTE)
UNARY(cot, bcd_cot,
      "1 / tan x; odd. cot(0) is a pole: +MAX (OverflowError); a tangent that is exactly\n"
      "zero for a non-zero x (cot(pi)): +MAX with both flags (ZeroDivisionError)." CIRCULAR_NOTE
          TANGENT_SERIES_NOTE)
UNARY(abs_sin, bcd_abs_sin,
      "|sin x| from the tangent, sqrt(t / (t + 1/t)); the root is cut. A zero tangent gives\n"
      "zero. At least 50.6 correct digits in the measured ranges.")

// Inverse circular functions.
#define INVERSE_NOTE                                                                   \
    "\nAccuracy: within 11 ulp (asin, atan) or 12 ulp (the others) in every measured " \
    "range,\nnext to the ends of the domain too."
UNARY(asin, bcd_asin,
      "asin x in [-pi/2, pi/2]. Domain |x| <= 1, compared exactly; beyond it a domain error.\n"
      "|x| = 1 gives pi/2 with the sign of x." INVERSE_NOTE ERRORS_NOTE)
UNARY(acos, bcd_acos,
      "acos x in [0, pi]. Domain |x| <= 1; beyond it a domain error. acos(-1) is pi less\n"
      "1E-57." INVERSE_NOTE ERRORS_NOTE)
UNARY(atan, bcd_atan, "atan x in (-pi/2, pi/2], for every x; atan(+MAX) = pi/2." INVERSE_NOTE)
BINARY(atan2, a, b, bcd_atan2,
       "The angle of the point with ABSCISSA a and ORDINATE b, in [0, 2 pi): note the order,\n"
       "the reverse of math.atan2(y, x), and the range. atan2(1, 1) = pi/4, atan2(-1, 0) =\n"
       "pi, atan2(0, b) = pi/2 for b >= 0 and 3 pi/2 for b < 0, atan2(0, 0) = pi/2.\n"
       "Accuracy: median 0.5 ulp, at least 56.7 correct digits.")
UNARY(acot, bcd_acot,
      "acot x = pi/2 - atan x in (0, pi), for every x; acot(0) = pi/2." INVERSE_NOTE)
UNARY(acsc, bcd_acsc,
      "acsc x = asin(1/x). Domain |x| >= 1; |x| < 1, zero included, is a domain error.\n"
      "|x| = 1 gives pi/2 with the sign of x." INVERSE_NOTE ERRORS_NOTE)
UNARY(asec, bcd_asec,
      "asec x = pi/2 - asin(1/x) in [0, pi]. Domain |x| >= 1; |x| < 1 is a domain error.\n"
      "asec(1) = 0, asec(-1) = pi less 1E-57." INVERSE_NOTE ERRORS_NOTE)

// Logarithms and exponentials.
UNARY(ln, bcd_ln,
      "The natural logarithm. Domain x > 0: a negative x is a domain error (ValueError);\n"
      "ln(0) is a pole, -MAX (OverflowError outside quiet()); ln(1) = 0 exactly.\n"
      "Accuracy: within 9 ulp next to 1; mantissas from about 1.05 to 1.1, where the fixed\n"
      "17 terms of its series leave out more, keep 46.5 digits, so 46.9 digits over\n"
      "0.11 ... 9.8 and 51.8 over every exponent.")
UNARY(log10, bcd_log10,
      "log10 x = ln x / ln 10, with the special values of ln; log10(10^n) = n exactly.\n"
      "Accuracy from ln's: 47.3 digits over 0.11 ... 9.8, 51.7 over every exponent.")
UNARY(exponent, bcd_exponent,
      "The signed decimal exponent of x as an integer Decimal (zero for zero). Exact.")
UNARY(exp, bcd_exp,
      "e^x, for every x. exp(0) = 1. Saturates to +MAX (OverflowError outside quiet())\n"
      "above about 23025.85 and gives zero below about -23023.55. Accuracy: within 6 ulp for\n"
      "|x| < 1; beyond, about one digit less per integer digit of |x| / ln 10: 55.6 digits\n"
      "below 100, 53.5 digits up to 23000.")
UNARY(exp10, bcd_exp10,
      "10^x; exactly 1E+x for an integer |x| <= 9999. From 10000 on +MAX (OverflowError\n"
      "outside quiet()). Accuracy: 56.1 digits for |x| < 10, 53.2 digits beyond.")
BINARY(pow, x, y, bcd_pow,
       "x^y. An integral y of at most nine digits goes by binary powering with one final\n"
       "rounding: exact whenever the exact power has at most 58 digits, within 6 ulp\n"
       "otherwise. Every other y gives e^(y ln x), as accurate as exp of y ln x: 48.8 digits\n"
       "for x in 0.1 ... 10 and |y| < 10, 44.1 digits where y ln x is in the thousands.\n"
       "0^0 = 1; 0^y for y < 0 is a pole, +MAX.\n"
       "A negative x needs an integral y: any fraction digit is a domain error." ERRORS_NOTE)

// Hyperbolic functions and their inverses.
#define HYPERBOLIC_NOTE                                                                 \
    "\nBuilt from exp and ln: within 20 ulp below 10 (54.5 digits for sinh just above " \
    "1E-3,\nwhere e^x - e^-x cancels), the exponential's loss beyond (53.5 digits near 23000)."
UNARY(sinh, bcd_sinh,
      "sinh x, odd; +-MAX once e^|x| saturates (|x| above about 23026)." HYPERBOLIC_NOTE)
UNARY(cosh, bcd_cosh, "cosh x >= 1; cosh(0) = 1; +MAX once e^|x| saturates." HYPERBOLIC_NOTE)
UNARY(tanh, bcd_tanh, "tanh x, odd, in [-1, 1]; exactly +-1 from |x| about 67 on." HYPERBOLIC_NOTE)
UNARY(csch, bcd_csch,
      "1 / sinh x; zero is a pole: +MAX (OverflowError outside quiet())." HYPERBOLIC_NOTE)
UNARY(sech, bcd_sech, "1 / cosh x in (0, 1]; zero once cosh saturates." HYPERBOLIC_NOTE)
UNARY(coth, bcd_coth,
      "1 / tanh x; zero is a pole: +MAX (OverflowError outside quiet())." HYPERBOLIC_NOTE)
#define INVERSE_HYPERBOLIC_NOTE                                                             \
    "\nAccuracy: about 1 ulp at the median; where the logarithm's argument has a mantissa " \
    "of\n1.05 ... 1.1 the logarithm's band: at least 46.5 digits in every measured range."
UNARY(asinh, bcd_asinh,
      "asinh x = ln(x + sqrt(x^2 + 1)), for every x, odd." INVERSE_HYPERBOLIC_NOTE)
UNARY(acosh, bcd_acosh,
      "acosh x. Domain x >= 1: acosh(1) = 0, below 1 a domain error "
      "(ValueError)." INVERSE_HYPERBOLIC_NOTE)
UNARY(atanh, bcd_atanh,
      "atanh x = ln((1 + x) / (1 - x)) / 2. Domain |x| < 1; |x| >= 1 is a domain "
      "error." INVERSE_HYPERBOLIC_NOTE)
UNARY(acsch, bcd_acsch,
      "acsch x = asinh(1/x); zero is a pole, +MAX (OverflowError outside "
      "quiet())." INVERSE_HYPERBOLIC_NOTE)
UNARY(asech, bcd_asech,
      "asech x. Domain 0 < x <= 1: asech(1) = 0; x <= 0 and x > 1 are domain "
      "errors." INVERSE_HYPERBOLIC_NOTE)
UNARY(acoth, bcd_acoth,
      "acoth x = ln((x + 1) / (x - 1)) / 2. Domain |x| > 1; |x| <= 1 is a domain "
      "error." INVERSE_HYPERBOLIC_NOTE)

// Gamma.
UNARY(gamma, bcd_gamma,
      "Gamma(x). gamma(0) is a domain error (ValueError); every negative integer is a pole,\n"
      "+MAX with both flags (ZeroDivisionError outside quiet()). The integers 1 ... 54 are\n"
      "exact. Above about 3249.77 +MAX (OverflowError). Accuracy: about 1E-56 relative on\n"
      "[2, 3], at least 55.9 digits up to 30 and 54.5 next to the negative integers; above\n"
      "30 it is exp(lngamma(x)), 45.1 digits up to 3249, and 48.1 digits for negative x\n"
      "whose 1 - x is above 30.")
UNARY(lngamma, bcd_lngamma,
      "ln |Gamma(x)|. 0 and the negative integers are poles, +MAX with both flags\n"
      "(ZeroDivisionError outside quiet()). Above 30 by the Stirling series, within 10 ulp\n"
      "for large x; where x or Gamma(x) has a mantissa of 1.05 ... 1.1 the logarithm's band:\n"
      "46.8 digits on (0, 30], 48.7 on (30, 1E+4], 48.9 next to the poles. At or below 30 it\n"
      "is ln(gamma(x)); next to its zeros at 1 and 2 the rounding of Gamma next to 1 stays\n"
      "as an absolute error of at most 1.3E-56, so 35.7 digits at 1 or 2 +- 1E-20 and fewer\n"
      "closer in (lngamma(1 + 1E-57) is about 20 times its value).")
UNARY(fact, bcd_fact,
      "Gamma(int(x + 1)): the fraction is dropped after 1 is added (fact(2.5) = 2). Exact for\n"
      "0 ... 53; the negative integers as gamma's (fact(-1) is a domain error). At least\n"
      "45 digits up to 3000.")

// ---- Functions with other arguments ----

static PyObject* fn_cmp(PyObject* m, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    (void)m;
    // There is no fast path here: a comparison of two Decimals also goes through the prologue,
    // which finds two scalars and lets the call go on.
    PROLOGUE("cmp", 2, 2);
    BcdNumber x, y;
    if (arg_record(args[0], &x) < 0 || arg_record(args[1], &y) < 0) return NULL;
    // A plain int is returned and no flag check follows, so comparing flagged numbers does not
    // raise even outside quiet().
    return PyLong_FromLong(bcd_cmp(&x, &y));
}
PyDoc_STRVAR(doc_cmp,
             "cmp(a, b, /)\n--\n\n"
             "-1, 0 or 1 as a is below, equal to or above b, by value: every zero "
             "equals every other,\nand the flags play no part." ARGS_NOTE);

// Reads a digit count as a C int. Values are clamped to -100000 ... 100000, which makes the
// narrowing from long to int lossless: 250000 becomes 100000 and -7 stays -7. An int too large
// even for a long raises OverflowError in PyLong_AsLong and is not clamped.
static int int_arg(PyObject* obj, int* out) {
    long v = PyLong_AsLong(obj);
    // -1 is both a legal value and the error mark of PyLong_AsLong, so only PyErr_Occurred tells
    // the two apart.
    if (v == -1 && PyErr_Occurred()) return -1;
    *out = v > 100000 ? 100000 : (v < -100000 ? -100000 : (int)v);
    return 0;
}

// Significant digits, not decimal places: round(1234.5, 2) gives 1200. The clamped count is handed
// to bcd_round unchanged, without a range check of its own here.
static PyObject* fn_round(PyObject* m, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    (void)m;
    PROLOGUE("round", 2, 2);
    BcdNumber x, r;
    int n;
    if (arg_record(args[0], &x) < 0 || int_arg(args[1], &n) < 0) return NULL;
    bcd_round(&x, &r, n);
    if (bcd58_check(&r, "round") < 0) return NULL;
    return bcd58_new_decimal(&r);
}
PyDoc_STRVAR(doc_round,
             "round(x, n, /)\n--\n\n"
             "x rounded half away from zero to n SIGNIFICANT digits (n < 1 acts as 1, n >= 58\n"
             "returns x); the flags of x stay. The built-in round(x, n) rounds to n decimal\n"
             "places, ties to even, instead." ARGS_NOTE);

// The coefficients are converted into a C table of records first, and only then is the polynomial
// evaluated, in one library call. One coefficient that cannot be converted therefore ends the call
// before any arithmetic.
static PyObject* fn_poly(PyObject* m, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    (void)m;
    PROLOGUE("poly", 2, 2);
    BcdNumber x, r;
    // x is converted before the sequence is opened, so a bad x can return at once with nothing to
    // release.
    if (arg_record(args[1], &x) < 0) return NULL;
    // Gives an owned reference to a list or tuple: the argument itself if it is one already,
    // otherwise a new list of its items. Any iterable will do, a generator for example.
    PyObject* seq = PySequence_Fast(args[0], "poly() needs a sequence of coefficients");
    if (seq == NULL) return NULL;
    Py_ssize_t n = PySequence_Fast_GET_SIZE(seq);
    // Zero coefficients are refused because the degree passed below is n - 1 and would be -1. The
    // upper limit keeps the cast of the degree to int exact and bounds the size of the table.
    if (n == 0 || n > 100000) {
        Py_DECREF(seq);
        PyErr_SetString(PyExc_ValueError, "poly() needs 1 ... 100000 coefficients");
        return NULL;
    }
    BcdNumber* table = PyMem_Malloc((size_t)n * sizeof(BcdNumber));
    if (table == NULL) {
        Py_DECREF(seq);
        return PyErr_NoMemory();
    }
    for (Py_ssize_t i = 0; i < n; ++i)
        if (arg_record(PySequence_Fast_GET_ITEM(seq, i), &table[i]) < 0) {
            PyMem_Free(table);
            Py_DECREF(seq);
            return NULL;
        }
    // The table now holds copies of all the values, so the sequence is no longer needed during the
    // evaluation. From here on the table is the only thing left to free.
    Py_DECREF(seq);
    // The last argument is the degree, not the count: the three coefficients [1, 2, 3] are passed
    // with 2 and mean 1 + 2x + 3x^2.
    bcd_poly(table, &x, &r, (int)(n - 1));
    PyMem_Free(table);
    if (bcd58_check(&r, "poly") < 0) return NULL;
    return bcd58_new_decimal(&r);
}
PyDoc_STRVAR(doc_poly,
             "poly(coefficients, x, /)\n--\n\n"
             "c[0] + c[1] x + ... + c[n] x^n by Horner's rule, each step one rounded product\n"
             "and one cut sum. coefficients is a sequence of numbers, lowest power first.");

// The result is a float and carries no flags, and bcd58_check is not called, so a flagged x is
// converted without an exception.
static PyObject* fn_to_double(PyObject* m, PyObject* const* args, Py_ssize_t nargs,
                              PyObject* kwnames) {
    (void)m;
    PROLOGUE("to_double", 1, 1);
    BcdNumber x;
    if (arg_record(args[0], &x) < 0) return NULL;
    return PyFloat_FromDouble(bcd_to_double(&x));
}
PyDoc_STRVAR(doc_to_double,
             "to_double(x, /)\n--\n\n"
             "The float nearest to x (as float(x)); beyond the float range an infinity of "
             "the sign\nof x, below it zero or a subnormal." ARGS_NOTE);

static PyObject* fn_from_double(PyObject* m, PyObject* const* args, Py_ssize_t nargs,
                                PyObject* kwnames) {
    (void)m;
    PROLOGUE("from_double", 1, 1);
    double v = PyFloat_AsDouble(args[0]);
    // -1.0 is a valid input as well as the error return of PyFloat_AsDouble, so the exception
    // state decides. from_double(-1.0) passes this test.
    if (v == -1.0 && PyErr_Occurred()) return NULL;
    BcdNumber r;
    bcd_from_double(&v, &r);
    // Needed although the input is a float: an infinity or a NaN arrives here as a flagged record
    // and has to raise outside quiet().
    if (bcd58_check(&r, "from_double") < 0) return NULL;
    return bcd58_new_decimal(&r);
}
PyDoc_STRVAR(doc_from_double,
             "from_double(v, /)\n--\n\n"
             "The library's conversion of a float: SIX significant digits, as printed by "
             "\"%lg\"\n(from_double(pi) is 3.14159). +-inf give +-MAX and NaN the error zero, "
             "which raise\noutside quiet(). Decimal(v) keeps the shortest round-trip digits "
             "instead.");

static PyObject* fn_format_sci(PyObject* m, PyObject* const* args, Py_ssize_t nargs,
                               PyObject* kwnames) {
    (void)m;
    PROLOGUE("format_sci", 2, 2);
    BcdNumber x;
    int n;
    if (arg_record(args[0], &x) < 0 || int_arg(args[1], &n) < 0) return NULL;
    // A buffer of fixed size on the stack is enough here, since the length of this form is bounded
    // by the 58 digits of a number. format_fixed below has to allocate, because its length grows
    // with the number of decimals.
    char out[BCD_SCI_SIZE];
    bcd_format_sci(out, &x, n);
    return PyUnicode_FromString(out);
}
PyDoc_STRVAR(doc_format_sci,
             "format_sci(x, n, /)\n--\n\n"
             "x rounded half away from zero to n significant digits (1 ... 58) as sign, "
             "digit, \".\",\nn - 1 digits, \"E\", exponent sign and four digits: "
             "format_sci(2, 3) is '+2.00E+0000'." ARGS_NOTE);

static PyObject* fn_format_fixed(PyObject* m, PyObject* const* args, Py_ssize_t nargs,
                                 PyObject* kwnames) {
    (void)m;
    PROLOGUE("format_fixed", 2, 2);
    BcdNumber x;
    int n;
    if (arg_record(args[0], &x) < 0 || int_arg(args[1], &n) < 0) return NULL;
    // A negative number of decimals acts as 0. This has to come before the size is computed, so
    // that the size and the formatting work from the same n.
    if (n < 0) n = 0;
    int size = bcd_format_fixed_size(n);
    char* out = PyMem_Malloc((size_t)size);
    if (out == NULL) return PyErr_NoMemory();
    bcd_format_fixed(out, &x, n);
    // The text is copied into the new str, so the buffer can be freed straight after, whether or
    // not creating the str succeeded; r is then NULL with the exception set.
    PyObject* r = PyUnicode_FromString(out);
    PyMem_Free(out);
    return r;
}
PyDoc_STRVAR(doc_format_fixed,
             "format_fixed(x, n, /)\n--\n\n"
             "x with n decimals, always with a sign, rounded half away from zero ('+1.41');\n"
             "the 66-character form when fewer than two significant digits would show or more\n"
             "than 58 would be needed." ARGS_NOTE);

static PyObject* fn_to_text(PyObject* m, PyObject* const* args, Py_ssize_t nargs,
                            PyObject* kwnames) {
    (void)m;
    // The output has a fixed length whatever the value, and no flag check is made: a flagged
    // number gives its digits like any other.
    PROLOGUE("to_text", 1, 1);
    BcdNumber x;
    if (arg_record(args[0], &x) < 0) return NULL;
    char out[BCD_TEXT_SIZE];
    bcd_to_text(out, &x);
    return PyUnicode_FromString(out);
}
PyDoc_STRVAR(doc_to_text,
             "to_text(x, /)\n--\n\n"
             "The 66-character form: sign, digit, \".\", 57 digits, \"E\", exponent sign, four\n"
             "exponent digits. The flags do not show." ARGS_NOTE);

// Returns the UTF-8 form of a str and its length in bytes, or NULL with an exception, also when
// the str cannot be encoded (a lone surrogate). The pointer belongs to the str object and must not
// be freed; it stays good as long as that object lives, here for the whole call, since the caller
// holds the arguments.
static const char* text_arg(const char* name, PyObject* obj, Py_ssize_t* n) {
    if (!PyUnicode_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "%s() needs a str, not '%.100s'", name,
                     Py_TYPE(obj)->tp_name);
        return NULL;
    }
    return PyUnicode_AsUTF8AndSize(obj, n);
}

static PyObject* fn_from_text(PyObject* m, PyObject* const* args, Py_ssize_t nargs,
                              PyObject* kwnames) {
    (void)m;
    PROLOGUE("from_text", 1, 1);
    Py_ssize_t n;
    const char* s = text_arg("from_text", args[0], &n);
    if (s == NULL) return NULL;
    BcdNumber r;
    // Only the pointer is passed, so a NUL character inside the str ends the text for the reader,
    // and n is not used. No flag check follows: this function raises for a wrong type or a failed
    // encoding or allocation, but not for what the text says.
    bcd_from_text(s, &r);
    return bcd58_new_decimal(&r);
}
PyDoc_STRVAR(doc_from_text,
             "from_text(text, /)\n--\n\n"
             "The lenient reader: the value of the longest prefix of text made of "
             "\"+-.0123456789eE\";\nit never fails. Digits after the 58th are cut; a text "
             "without a significant digit\ngives zero; an exponent out of range is clamped; "
             "'1.2.3' gives 123. Decimal(text) is\nstrict.");

static PyObject* fn_parse(PyObject* m, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    (void)m;
    PROLOGUE("parse", 1, 1);
    Py_ssize_t n;
    const char* s = text_arg("parse", args[0], &n);
    if (s == NULL) return NULL;
    BcdNumber r;
    int status;
    // bcd_parse sees a C string and would stop at a NUL without noticing the rest. Comparing the
    // two lengths catches this: "1\x002" has 3 bytes but strlen gives 1, so it is reported as a
    // syntax error with the value zero instead of being read as 1.
    if ((Py_ssize_t)strlen(s) == n) {
        status = bcd_parse(s, &r, NULL);
    } else {  // a NUL inside the text
        bcd_zero(&r);
        status = BCD_PARSE_SYNTAX;
    }
    // "N" hands the new Decimal's reference over to the tuple, where "O" would add a second one
    // and leak the object. If creating the Decimal failed, Py_BuildValue gets a NULL and passes
    // the pending exception on.
    return Py_BuildValue("(Ni)", bcd58_new_decimal(&r), status);
}
PyDoc_STRVAR(doc_parse,
             "parse(text, /)\n--\n\n"
             "The strict reader as a status: (value, code), code 0 BCD_PARSE_OK, 1 INEXACT "
             "(digits\nbeyond the 58th, cut), 2 EMPTY, 3 SYNTAX, 4 RANGE, 5 TRAILING; the value "
             "is zero\nunless the code is 0 or 1. Never raises for a bad text.");

// Takes raw bytes through the buffer interface and skips the prologue and arg_record, because the
// question is whether the record is a number at all, so it cannot be converted to one first.
static PyObject* fn_is_well_formed(PyObject* m, PyObject* arg) {
    (void)m;
    BcdNumber r;
    if (bcd58_record_from_buffer(arg, &r) < 0) return NULL;
    return PyBool_FromLong(bcd_is_well_formed(&r));
}
PyDoc_STRVAR(doc_is_well_formed,
             "is_well_formed(record, /)\n--\n\n"
             "True when every exponent and mantissa nibble of the 32-byte record is a decimal "
             "digit\n(the record is a number); the flag byte is not looked at.");

static PyObject* fn_version(PyObject* m, PyObject* unused) {
    (void)m;
    (void)unused;
    return PyUnicode_FromString(bcd_version());
}
PyDoc_STRVAR(doc_version,
             "version()\n--\n\nThe version of the linked library, 'major.minor.patch'.");

static PyObject* fn_quiet(PyObject* m, PyObject* unused) {
    (void)m;
    (void)unused;
    // Each call makes a new object of the context manager type, and this function changes nothing
    // itself: calling quiet() without a with statement does not go through any state here.
    return PyObject_CallNoArgs((PyObject*)&Bcd58_QuietType);
}
PyDoc_STRVAR(doc_quiet,
             "quiet()\n--\n\n"
             "A context manager: inside `with bcd58.quiet():` the calling thread gets the "
             "library's\nflagged values instead of exceptions: the error zero for a domain "
             "error, +-MAX for a\nsaturation, +MAX with both flags for a zero divisor or a "
             "pole. Read them with\nx.is_error and x.is_overflow. Other threads are not "
             "affected; blocks nest.");

// ---- The evaluator ----

static int valid_name(const char* s, Py_ssize_t n) {
    // Letters are compared as ASCII ranges, not with isalpha(), so the answer does not depend on
    // the locale and every byte of a non-ASCII character is refused. "x_1" passes; "", "_x" and
    // "1x" do not.
    if (n == 0 || !((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) return 0;
    // All n bytes are tested, and a NUL is in none of the ranges. An accepted name thus has no NUL
    // inside and can be passed on as a plain C string without being cut short.
    for (Py_ssize_t i = 1; i < n; ++i) {
        char c = s[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return 0;
    }
    return 1;
}

// The size of the two arrays on the stack of fn_evaluate and the limit it checks. The docstring of
// evaluate() states the number as well, so the two must be changed together.
#define MAX_VARIABLES 50

// Builds an EvalError with its attributes, sets it as the current exception and returns NULL in
// every case, so that a caller can return its result directly. If a step on the way fails, the
// exception of that step is left set instead.
static PyObject* raise_eval_error(PyObject* expression, int status, const char* message,
                                  int column) {
    // For status 9 the text is the message alone, for every other status it ends in the column.
    // The .column attribute is set in both cases.
    PyObject* text = status == 9 ? PyUnicode_FromString(message)
                                 : PyUnicode_FromFormat("%s at column %d", message, column);
    if (text == NULL) return NULL;
    PyObject* error = PyObject_CallOneArg(bcd58_eval_error, text);
    Py_DECREF(text);
    if (error == NULL) return NULL;
    PyObject* msg = PyUnicode_FromString(message);
    PyObject* col = PyLong_FromLong(column);
    PyObject* st = PyLong_FromLong(status);
    // The && chain stops at the first failure, so SetAttrString is never called with a NULL value
    // and the exception raised by the failing step is not overwritten.
    if (msg && col && st && PyObject_SetAttrString(error, "message", msg) == 0 &&
        PyObject_SetAttrString(error, "column", col) == 0 &&
        PyObject_SetAttrString(error, "status", st) == 0 &&
        PyObject_SetAttrString(error, "expression", expression) == 0)
        PyErr_SetObject(bcd58_eval_error, error);
    // Any of the three may be NULL if its creation failed, hence the X forms. The exception state
    // and the attributes hold their own references, so all local ones, error included, are
    // released on success too.
    Py_XDECREF(msg);
    Py_XDECREF(col);
    Py_XDECREF(st);
    Py_DECREF(error);
    return NULL;
}

// Works in four stages: pick the two arguments, turn the mapping into parallel arrays of names and
// records, run the evaluator, and translate its status. PROLOGUE is not used, because the keywords
// here are expression and variables and there is no array form.
static PyObject* fn_evaluate(PyObject* m, PyObject* const* args, Py_ssize_t nargs,
                             PyObject* kwnames) {
    (void)m;
    PyObject* expression = NULL;
    PyObject* variables = Py_None;
    if (nargs >= 1) expression = args[0];
    if (nargs >= 2) variables = args[1];
    if (nargs > 2) {
        PyErr_SetString(PyExc_TypeError, "evaluate() takes at most 2 arguments");
        return NULL;
    }
    Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t i = 0; i < nkw; ++i) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, i);
        // A keyword counts only if its argument was not given by position. evaluate("1+2",
        // expression="3") therefore falls through to the last branch and is refused, where it
        // would otherwise silently replace the first text.
        if (PyUnicode_CompareWithASCIIString(key, "expression") == 0 && expression == NULL)
            expression = args[nargs + i];
        else if (PyUnicode_CompareWithASCIIString(key, "variables") == 0 && nargs < 2)
            variables = args[nargs + i];
        else {
            PyErr_Format(PyExc_TypeError, "evaluate() got an unexpected keyword argument %R", key);
            return NULL;
        }
    }
    if (expression == NULL || !PyUnicode_Check(expression)) {
        PyErr_SetString(PyExc_TypeError, "evaluate() needs the expression as a str");
        return NULL;
    }
    Py_ssize_t length;
    const char* text = PyUnicode_AsUTF8AndSize(expression, &length);
    if (text == NULL) return NULL;
    // The evaluator takes the length as an int. Without this test the cast in the call below could
    // turn a very long text into a wrong or negative length.
    if (length > 0x7FFFFFFF) {
        PyErr_SetString(PyExc_ValueError, "evaluate(): the expression is too long");
        return NULL;
    }
    const char* names[MAX_VARIABLES];
    BcdNumber values[MAX_VARIABLES];
    int count = 0;
    PyObject* items = NULL;
    if (variables != Py_None) {
        // Tested up front so that an argument such as a number gets a clear TypeError here.
        // Anything else that has an items attribute is accepted, not just a dict.
        if (!PyDict_Check(variables) && !PyObject_HasAttrString(variables, "items")) {
            PyErr_SetString(PyExc_TypeError, "evaluate(): variables must be a mapping or None");
            return NULL;
        }
        items = PyMapping_Items(variables);
        if (items == NULL) return NULL;
        Py_ssize_t n = PyList_GET_SIZE(items);
        // Must come before the loop: names and values have exactly MAX_VARIABLES places, and
        // count, which indexes both, grows by one per item up to n.
        if (n > MAX_VARIABLES) {
            Py_DECREF(items);
            PyErr_Format(PyExc_ValueError, "evaluate(): at most %d variables, not %zd",
                         MAX_VARIABLES, n);
            return NULL;
        }
        for (Py_ssize_t i = 0; i < n; ++i) {
            PyObject* item = PyList_GET_ITEM(items, i);
            PyObject* key = PyTuple_GET_ITEM(item, 0);
            Py_ssize_t klen;
            // klen is set only when the key is a str that could be encoded. The test of k == NULL
            // comes first on the next line and keeps valid_name from reading it otherwise.
            const char* k = PyUnicode_Check(key) ? PyUnicode_AsUTF8AndSize(key, &klen) : NULL;
            if (k == NULL || !valid_name(k, klen)) {
                // A key that could not be encoded has already set an exception, and that one is
                // kept. A key that is not a str or is badly formed has set none and gets the
                // ValueError here.
                if (!PyErr_Occurred())
                    PyErr_Format(PyExc_ValueError,
                                 "evaluate(): %R is not a variable name (a letter, then "
                                 "letters, digits and '_')",
                                 key);
                Py_DECREF(items);
                return NULL;
            }
            if (arg_record(PyTuple_GET_ITEM(item, 1), &values[count]) < 0) {
                Py_DECREF(items);
                return NULL;
            }
            // Only the pointer is stored, not the characters. It points into the key object, which
            // the items list keeps alive, so the list must not be released before the evaluator
            // has run.
            names[count++] = k;
        }
    }
    BcdNumber result;
    int column = 0;
    const char* message = NULL;
    // column and message are written only when the evaluation itself fails. On success, and when a
    // variable is refused, they keep the 0 and NULL they start with, so they may be used only for
    // a status above 0.
    int status =
        bcd58_eval_run(text, (int)length, names, values, count, &result, &column, &message);
    Py_XDECREF(items);
    // A negative status comes from the assignment of the variables, before the text is looked at,
    // so there is no column to report and a plain ValueError is raised instead of an EvalError.
    if (status < 0) {
        PyErr_SetString(PyExc_ValueError,
                        "evaluate(): the variables do not fit the evaluator's table (names "
                        "are significant to 20 characters)");
        return NULL;
    }
    if (status > 0) {
        // The column counts characters, not UTF-8 bytes.
        int chars = 0;
        // Counts the characters that begin before the reported byte: continuation bytes have the
        // bit pattern 10xxxxxx and are passed over. In "é+" the é takes two bytes, so the end of
        // the text is byte column 4; of the three bytes before it two begin a character, and the
        // column reported is 3.
        for (int i = 0; i < column - 1 && i < (int)length; ++i)
            if (((unsigned char)text[i] & 0xC0) != 0x80) ++chars;
        return raise_eval_error(expression, status, message, chars + 1);
    }
    // The evaluation can succeed with a flagged value, for example after a division by zero. That
    // is a matter of the result's flags, not of the expression, so it follows the same rule as the
    // other functions, quiet() included.
    if (bcd58_check(&result, "evaluate") < 0) return NULL;
    return bcd58_new_decimal(&result);
}
PyDoc_STRVAR(
    doc_evaluate,
    "evaluate(expression, variables=None)\n--\n\n"
    "Evaluates an expression of the calculator's language: numbers, + - * / % ^ and the\n"
    "postfix !, parentheses, the constants Pi and Log2, the 36 functions with their\n"
    "calculator names (Sin, Sqrt, ATan2, Gamma, ...; letter case matters) and assignments\n"
    "name = value. variables maps names (a letter, then letters, digits and '_'; at most\n"
    "50, significant to 20 characters) to anything Decimal() takes. Each call starts with\n"
    "only these variables and ans zero; assignments inside the expression do not outlive\n"
    "the call. Raises bcd58.EvalError (a ValueError) with .message, .column (1-based)\n"
    "and .status when the expression is not valid; a flagged result raises as any\n"
    "function's does outside quiet().");

// ---- The module ----

static PyObject* fn_set_format_helper(PyObject* m, PyObject* arg) {
    (void)m;
    // The new object gets its reference first, and Py_XSETREF stores it before releasing the old
    // one. Code run by the destruction of the old helper thus finds a valid pointer, and passing
    // the same object twice does no harm.
    Py_XINCREF(arg);
    Py_XSETREF(bcd58_format_helper, arg);
    Py_RETURN_NONE;
}

// The entry points take four parameters while PyCFunction takes two. The cast through void
// (*)(void) avoids a compiler warning about the mismatch, and the two METH flags tell the
// interpreter the real signature. A function with another signature must not be entered with this
// macro.
#define FN(name) \
    { #name, (PyCFunction)(void (*)(void))fn_##name, METH_FASTCALL | METH_KEYWORDS, doc_##name }

// The last four functions stand outside FN because they take one object or nothing and no
// keywords, which METH_O and METH_NOARGS have the interpreter check. The entry of NULLs marks the
// end and has to stay last.
static PyMethodDef module_methods[] = {
    FN(abs),
    FN(neg),
    FN(chs),
    FN(int),
    FN(frac),
    FN(sqrt),
    FN(hypot),
    FN(add),
    FN(sub),
    FN(mul),
    FN(div),
    FN(mod),
    FN(max),
    FN(min),
    FN(cmp),
    FN(round),
    FN(sin),
    FN(cos),
    FN(tan),
    FN(csc),
    FN(sec),
    FN(cot),
    FN(abs_sin),
    FN(asin),
    FN(acos),
    FN(atan),
    FN(atan2),
    FN(acot),
    FN(acsc),
    FN(asec),
    FN(ln),
    FN(log10),
    FN(exponent),
    FN(exp),
    FN(exp10),
    FN(pow),
    FN(sinh),
    FN(cosh),
    FN(tanh),
    FN(csch),
    FN(sech),
    FN(coth),
    FN(asinh),
    FN(acosh),
    FN(atanh),
    FN(acsch),
    FN(asech),
    FN(acoth),
    FN(gamma),
    FN(lngamma),
    FN(fact),
    FN(poly),
    FN(to_double),
    FN(from_double),
    FN(format_sci),
    FN(format_fixed),
    FN(to_text),
    FN(from_text),
    FN(parse),
    FN(evaluate),
    {"is_well_formed", fn_is_well_formed, METH_O, doc_is_well_formed},
    {"version", fn_version, METH_NOARGS, doc_version},
    {"quiet", fn_quiet, METH_NOARGS, doc_quiet},
    {"_set_format_helper", fn_set_format_helper, METH_O, NULL},
    {NULL, NULL, 0, NULL},
};

// An m_size of -1 says that the module keeps its state in global variables, such as the two
// exception classes and the format helper, and so does not support being set up separately for
// several interpreters.
static struct PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    .m_name = "bcd58._core",
    .m_doc = "The native half of bcd58: the Decimal type and the library's functions.",
    .m_size = -1,
    .m_methods = module_methods,
};

// Returns a new reference to an attribute of an imported module, or NULL with an exception. The
// module itself can be released at once, since the attribute is held by a reference of its own.
static PyObject* import_attr(const char* module, const char* name) {
    PyObject* mod = PyImport_ImportModule(module);
    if (mod == NULL) return NULL;
    PyObject* r = PyObject_GetAttrString(mod, name);
    Py_DECREF(mod);
    return r;
}

static int add_constant(PyObject* module, const char* name, const BcdNumber* x) {
    PyObject* v = bcd58_new_decimal(x);
    if (v == NULL) return -1;
    // PyModule_AddObject takes over the reference only when it succeeds. After a failure v still
    // belongs to this function and has to be released here; after a success it must not be.
    if (PyModule_AddObject(module, name, v) < 0) {
        Py_DECREF(v);
        return -1;
    }
    return 0;
}

// Runs when the module is first imported. Each failure returns NULL with the exception of the step
// that failed, and Python reports that as the error of the import.
PyMODINIT_FUNC PyInit__core(void) {
    // Comes first, because everything that creates a Decimal, add_constant below included, needs
    // the finished type, and Bcd58_DecimalType is used as an object further down.
    if (bcd58_decimal_type_init() < 0) return NULL;
    bcd58_py_decimal_type = import_attr("decimal", "Decimal");
    // Each import runs only if the one before it succeeded, otherwise NULL is handed on. No import
    // is thus started with an exception pending, and the single test of the last pointer covers
    // all three. The references stay in the globals for as long as the process runs.
    bcd58_py_fraction_type = bcd58_py_decimal_type ? import_attr("fractions", "Fraction") : NULL;
    bcd58_py_rational_abc = bcd58_py_fraction_type ? import_attr("numbers", "Rational") : NULL;
    if (bcd58_py_rational_abc == NULL) return NULL;
    PyObject* module = PyModule_Create(&module_def);
    if (module == NULL) return NULL;
    bcd58_parse_error = PyErr_NewExceptionWithDoc(
        "bcd58.ParseError",
        "A text that Decimal() refuses: a ValueError with .code (the parser's status, "
        "BCD_PARSE_EMPTY 2, SYNTAX 3, RANGE 4, TRAILING 5) and .column (1-based).",
        PyExc_ValueError, NULL);
    bcd58_eval_error = PyErr_NewExceptionWithDoc(
        "bcd58.EvalError",
        "An expression that evaluate() refuses: a ValueError with .message (the "
        "evaluator's text), .column (1-based), .status (its code) and .expression.",
        PyExc_ValueError, NULL);
    if (bcd58_parse_error == NULL || bcd58_eval_error == NULL) goto fail;
    // PyModule_AddObject takes one reference to each object it stores. The globals and the static
    // type go on being used from C, so they need a reference besides the one the module gets;
    // without these lines, deleting the attribute from the module could destroy a class still in
    // use.
    Py_INCREF(bcd58_parse_error);
    Py_INCREF(bcd58_eval_error);
    Py_INCREF(Bcd58_DecimalType);
    Py_INCREF(&Bcd58_QuietType);
    if (PyModule_AddObject(module, "ParseError", bcd58_parse_error) < 0 ||
        PyModule_AddObject(module, "EvalError", bcd58_eval_error) < 0 ||
        PyModule_AddObject(module, "Decimal", (PyObject*)Bcd58_DecimalType) < 0 ||
        PyModule_AddObject(module, "_Quiet", (PyObject*)&Bcd58_QuietType) < 0 ||
        add_constant(module, "pi", &K_PI) < 0 || add_constant(module, "e", &K_E) < 0 ||
        add_constant(module, "ln2", &K_LN2) < 0 ||
        PyModule_AddStringConstant(module, "__version__", bcd_version()) < 0)
        goto fail;
    // Called last, when the module already holds its types, exceptions and constants. A failure
    // here fails the whole import.
    if (bcd58_arrays_init(module) < 0) goto fail;
    return module;
fail:
    // Releasing the module also releases the objects added to it so far. The exception set by the
    // failing step stays in place for the import to report.
    Py_DECREF(module);
    return NULL;
}
