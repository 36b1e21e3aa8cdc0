// Conversions between Python numbers and records: what the constructor and every function
// take, the shortest exact text, integer rounding, the exact ratio and the numeric hash.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core.h"

PyObject* bcd58_py_decimal_type;
PyObject* bcd58_py_fraction_type;
PyObject* bcd58_py_rational_abc;
PyObject* bcd58_parse_error;

static const BcdNumber kZero = {{0}};

// ---- Records ----

static inline int nibble(const BcdNumber* x, int i) {
    uint8_t b = x->bytes[3 + i / 2];
    return (i & 1) ? (b & 0x0F) : (b >> 4);
}

static int record_exponent(const BcdNumber* x) {
    int e = (x->bytes[1] >> 4) * 1000 + (x->bytes[1] & 0x0F) * 100 + (x->bytes[2] >> 4) * 10 +
            (x->bytes[2] & 0x0F);
    return (x->bytes[0] & FLAG_EXP_NEG) ? -e : e;
}

int bcd58_record_digits(const BcdNumber* x, char digits[BCD58_DIGITS], int* exponent,
                        int* negative) {
    *exponent = 0;
    *negative = 0;
    if (x->bytes[3] == 0 || !bcd_is_well_formed(x)) return 0;
    int n = 0;
    for (int i = 0; i < BCD58_DIGITS; ++i) {
        int d = nibble(x, i);
        digits[i] = (char)('0' + d);
        if (d != 0) n = i + 1;
    }
    *exponent = record_exponent(x);
    *negative = (x->bytes[0] & FLAG_NEG) != 0;
    return n;
}

int bcd58_pack_digits(const char* digits, Py_ssize_t n, long long exponent, int negative,
                      BcdNumber* out) {
    *out = kZero;
    if (n <= 0) return 0;
    if (exponent > BCD58_EXPONENT_LIMIT) {
        *out = negative ? K_NEG_MAX : K_POS_MAX;
        return 1;
    }
    if (exponent < -BCD58_EXPONENT_LIMIT) return -1;
    if (n > BCD58_DIGITS) n = BCD58_DIGITS;
    int e = (int)(exponent < 0 ? -exponent : exponent);
    out->bytes[0] = (uint8_t)((negative ? FLAG_NEG : 0) | (exponent < 0 ? FLAG_EXP_NEG : 0));
    out->bytes[1] = (uint8_t)(((e / 1000) << 4) | (e / 100 % 10));
    out->bytes[2] = (uint8_t)(((e / 10 % 10) << 4) | (e % 10));
    for (Py_ssize_t i = 0; i < n; ++i) {
        int d = digits[i] - '0';
        out->bytes[3 + i / 2] |= (uint8_t)((i & 1) ? d : d << 4);
    }
    return 0;
}

// Applies the error mapping to a conversion that left the range: +-MAX under quiet(), else
// OverflowError.
static int conversion_overflow(const char* what) {
    if (bcd58_quiet_depth() > 0) return 0;
    PyErr_Format(PyExc_OverflowError, "%s is too large for bcd58.Decimal (exponent above 9999)",
                 what);
    return -1;
}

// ---- int ----

static int int64_to_record(long long v, BcdNumber* out) {
    char buf[24];
    int neg = v < 0;
    unsigned long long m = neg ? 0ULL - (unsigned long long)v : (unsigned long long)v;
    int n = 0;
    char rev[24];
    while (m != 0) {
        rev[n++] = (char)('0' + m % 10);
        m /= 10;
    }
    for (int i = 0; i < n; ++i) buf[i] = rev[n - 1 - i];
    bcd58_pack_digits(buf, n, n - 1, neg, out);
    return 0;
}

// Every integer: exact up to 58 digits, beyond that the first 58 digits, the rest cut (toward
// zero), as the library's text rule drops them. Above 9.99...9E+9999 OverflowError.
static int int_to_record(PyObject* obj, BcdNumber* out) {
    int overflow = 0;
    long long v = PyLong_AsLongLongAndOverflow(obj, &overflow);
    if (!overflow) {
        if (v == -1 && PyErr_Occurred()) return -1;
        return int64_to_record(v, out);
    }
    int neg = overflow < 0;
    PyObject* mag = PyNumber_Absolute(obj);
    if (mag == NULL) return -1;
    size_t bits = _PyLong_NumBits(mag);
    if (bits == (size_t)-1 && PyErr_Occurred()) {
        Py_DECREF(mag);
        return -1;
    }
    // At least 10^((bits - 1) log10 2): from 10^10000 on it is out of range.
    double lower_digits = (double)(bits - 1) * 0.30102999566398119521;
    if (lower_digits >= 10000.0) {
        Py_DECREF(mag);
        *out = neg ? K_NEG_MAX : K_POS_MAX;
        return conversion_overflow("int");
    }
    // Divide by a power of ten that leaves at least 60 digits: the leading digits are the same.
    long long drop = (long long)lower_digits - 60;
    if (drop < 0) drop = 0;
    PyObject* head = mag;
    if (drop > 0) {
        PyObject* ten = PyLong_FromLong(10);
        PyObject* power = ten ? PyLong_FromLongLong(drop) : NULL;
        PyObject* scale = power ? PyNumber_Power(ten, power, Py_None) : NULL;
        head = scale ? PyNumber_FloorDivide(mag, scale) : NULL;
        Py_XDECREF(ten);
        Py_XDECREF(power);
        Py_XDECREF(scale);
        Py_DECREF(mag);
        if (head == NULL) return -1;
    }
    PyObject* text = PyObject_Str(head);
    Py_DECREF(head);
    if (text == NULL) return -1;
    Py_ssize_t n;
    const char* digits = PyUnicode_AsUTF8AndSize(text, &n);
    if (digits == NULL) {
        Py_DECREF(text);
        return -1;
    }
    int r = bcd58_pack_digits(digits, n, n - 1 + drop, neg, out);
    Py_DECREF(text);
    if (r > 0) return conversion_overflow("int");
    return 0;
}

// ---- float ----

// The shortest digits that read back as the same double (repr). NaN is a domain error and an
// infinity a saturation: the error zero and +-MAX under quiet().
static int float_to_record(double v, BcdNumber* out) {
    if (isnan(v)) {
        *out = kZero;
        out->bytes[0] = FLAG_ERROR;
        if (bcd58_quiet_depth() > 0) return 0;
        PyErr_SetString(PyExc_ValueError, "cannot convert float NaN to bcd58.Decimal");
        return -1;
    }
    if (isinf(v)) {
        *out = v < 0 ? K_NEG_MAX : K_POS_MAX;
        if (bcd58_quiet_depth() > 0) return 0;
        PyErr_SetString(PyExc_OverflowError, "cannot convert float infinity to bcd58.Decimal");
        return -1;
    }
    if (v == 0.0) {
        *out = kZero;
        return 0;
    }
    // Below 2^53 an integral double's shortest digits are the integer's own.
    if (fabs(v) < 9007199254740992.0 && v == (double)(long long)v)
        return int64_to_record((long long)v, out);
    char* text = PyOS_double_to_string(v, 'r', 0, 0, NULL);
    if (text == NULL) return -1;
    // repr's form: [-] digits [. digits] [e (+|-) digits], at most 17 significant digits and
    // a few zeros around them, read here without the general parser.
    char all[40];
    int len = 0, before_point = -1, neg = 0;
    const char* p = text;
    if (*p == '-') neg = 1, ++p;
    for (; (*p >= '0' && *p <= '9') || *p == '.'; ++p) {
        if (*p == '.')
            before_point = len;
        else if (len < (int)sizeof all)
            all[len++] = *p;
    }
    if (before_point < 0) before_point = len;
    long exponent = (*p == 'e' || *p == 'E') ? strtol(p + 1, NULL, 10) : 0;
    int zeros = 0;
    while (zeros < len && all[zeros] == '0') ++zeros;
    // The first significant digit's exponent: the digits before the point less one, less the
    // leading zeros, plus the exponent part.
    long long first = (long long)before_point - 1 - zeros + exponent;
    PyMem_Free(text);
    bcd58_pack_digits(all + zeros, len - zeros, first, neg, out);
    return 0;
}

// ---- str ----

static const char* const kParseNames[] = {"BCD_PARSE_OK",    "BCD_PARSE_INEXACT",
                                          "BCD_PARSE_EMPTY", "BCD_PARSE_SYNTAX",
                                          "BCD_PARSE_RANGE", "BCD_PARSE_TRAILING"};

static int is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
static int is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The 0-based index of the character at which the strict grammar stops accepting text, for a
// text that bcd_parse refused with status (the number's start for an exponent out of range).
static Py_ssize_t failure_index(const char* s, Py_ssize_t n, int status) {
    Py_ssize_t i = 0;
    while (i < n && is_space(s[i])) ++i;
    Py_ssize_t start = i;
    if (status == BCD_PARSE_EMPTY) return n;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    int have_digit = 0;
    while (i < n && is_digit(s[i])) ++i, have_digit = 1;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && is_digit(s[i])) ++i, have_digit = 1;
    }
    if (!have_digit) return i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (i >= n || !is_digit(s[i])) return i;
        while (i < n && is_digit(s[i])) ++i;
    }
    if (status == BCD_PARSE_RANGE) return start;
    if (status == BCD_PARSE_TRAILING)
        while (i < n && is_space(s[i])) ++i;
    return i;
}

static int raise_parse_error(PyObject* str, const char* s, Py_ssize_t n, int status) {
    Py_ssize_t index = failure_index(s, n, status);
    // The column counts characters, not UTF-8 bytes.
    Py_ssize_t column = 1;
    for (Py_ssize_t i = 0; i < index && i < n; ++i)
        if (((unsigned char)s[i] & 0xC0) != 0x80) ++column;
    const char* what = status == BCD_PARSE_EMPTY      ? "empty text"
                       : status == BCD_PARSE_RANGE    ? "exponent out of range"
                       : status == BCD_PARSE_TRAILING ? "text after the number"
                                                      : "syntax error";
    PyObject* shown = PyUnicode_GetLength(str) > 40 ? PyUnicode_Substring(str, 0, 40) : str;
    if (shown == NULL) return -1;
    if (shown != str) Py_INCREF(str);  // balanced below
    PyObject* message = PyUnicode_FromFormat(
        "invalid literal for bcd58.Decimal: %R%s: %s (%s) at column %zd", shown,
        shown != str ? " (cut)" : "", what, kParseNames[status], column);
    if (shown != str) {
        Py_DECREF(shown);
        Py_DECREF(str);
    }
    if (message == NULL) return -1;
    PyObject* error = PyObject_CallOneArg(bcd58_parse_error, message);
    Py_DECREF(message);
    if (error == NULL) return -1;
    PyObject* code = PyLong_FromLong(status);
    PyObject* col = PyLong_FromSsize_t(column);
    if (code && col && PyObject_SetAttrString(error, "code", code) == 0 &&
        PyObject_SetAttrString(error, "column", col) == 0)
        PyErr_SetObject(bcd58_parse_error, error);
    Py_XDECREF(code);
    Py_XDECREF(col);
    Py_DECREF(error);
    return -1;
}

// Strict: bcd_parse over the whole text, surrounding white space allowed. Digits beyond the
// 58th are cut as the library's text rule says; every other refusal raises ParseError.
static int str_to_record(PyObject* obj, BcdNumber* out) {
    Py_ssize_t n;
    const char* s = PyUnicode_AsUTF8AndSize(obj, &n);
    if (s == NULL) return -1;
    int status;
    if ((Py_ssize_t)strlen(s) != n) {
        status = BCD_PARSE_TRAILING;  // a NUL inside the text ends the number there
        const char* end = NULL;
        int head = bcd_parse(s, out, &end);
        if (head == BCD_PARSE_OK || head == BCD_PARSE_INEXACT) {
            *out = kZero;
            return raise_parse_error(obj, s, n, BCD_PARSE_TRAILING);
        }
        status = head == BCD_PARSE_EMPTY ? BCD_PARSE_SYNTAX : head;
    } else {
        status = bcd_parse(s, out, NULL);
        if (status == BCD_PARSE_OK || status == BCD_PARSE_INEXACT) return 0;
    }
    return raise_parse_error(obj, s, n, status);
}

// ---- decimal.Decimal ----

// Exact up to 58 digits, beyond that cut as for a text; above the range OverflowError, below
// it zero (the arithmetic's underflow).
static int pydecimal_to_record(PyObject* obj, BcdNumber* out) {
    PyObject* r = PyObject_CallMethod(obj, "is_finite", NULL);
    if (r == NULL) return -1;
    int finite = PyObject_IsTrue(r);
    Py_DECREF(r);
    if (finite < 0) return -1;
    if (!finite) {
        r = PyObject_CallMethod(obj, "is_nan", NULL);
        if (r == NULL) return -1;
        int nan = PyObject_IsTrue(r);
        Py_DECREF(r);
        if (nan < 0) return -1;
        r = PyObject_CallMethod(obj, "is_signed", NULL);
        if (r == NULL) return -1;
        int neg = PyObject_IsTrue(r);
        Py_DECREF(r);
        *out = kZero;
        if (nan) {
            out->bytes[0] = FLAG_ERROR;
            if (bcd58_quiet_depth() > 0) return 0;
            PyErr_SetString(PyExc_ValueError, "cannot convert a decimal NaN to bcd58.Decimal");
            return -1;
        }
        *out = neg ? K_NEG_MAX : K_POS_MAX;
        if (bcd58_quiet_depth() > 0) return 0;
        PyErr_SetString(PyExc_OverflowError, "cannot convert a decimal infinity to bcd58.Decimal");
        return -1;
    }
    PyObject* text = PyObject_Str(obj);
    if (text == NULL) return -1;
    const char* s = PyUnicode_AsUTF8(text);
    int status = s ? bcd_parse(s, out, NULL) : -1;
    Py_DECREF(text);
    if (status == BCD_PARSE_OK || status == BCD_PARSE_INEXACT) return 0;
    if (status != BCD_PARSE_RANGE) {
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_ValueError, "cannot convert this decimal to bcd58.Decimal");
        return -1;
    }
    r = PyObject_CallMethod(obj, "adjusted", NULL);
    if (r == NULL) return -1;
    long adjusted = PyLong_AsLong(r);
    Py_DECREF(r);
    if (adjusted == -1 && PyErr_Occurred()) return -1;
    *out = kZero;
    if (adjusted < 0) return 0;
    r = PyObject_CallMethod(obj, "is_signed", NULL);
    if (r == NULL) return -1;
    int neg = PyObject_IsTrue(r);
    Py_DECREF(r);
    *out = neg ? K_NEG_MAX : K_POS_MAX;
    return conversion_overflow("decimal.Decimal");
}

// ---- fractions.Fraction and other rationals ----

// numerator / denominator, each converted as an int, divided as by "/".
static int rational_to_record(PyObject* obj, BcdNumber* out) {
    PyObject* num = PyObject_GetAttrString(obj, "numerator");
    if (num == NULL) return -1;
    PyObject* den = PyObject_GetAttrString(obj, "denominator");
    if (den == NULL) {
        Py_DECREF(num);
        return -1;
    }
    BcdNumber a, b;
    int r = -1;
    if (!PyLong_Check(num) || !PyLong_Check(den))
        PyErr_SetString(PyExc_TypeError, "a rational's numerator and denominator must be int");
    else if (int_to_record(num, &a) == 0 && int_to_record(den, &b) == 0) {
        bcd_div(&a, &b, out);
        r = bcd58_check(out, "Decimal");
    }
    Py_DECREF(num);
    Py_DECREF(den);
    return r;
}

// ---- Records from buffers ----

int bcd58_record_from_buffer(PyObject* obj, BcdNumber* out) {
    Py_buffer view;
    if (PyObject_GetBuffer(obj, &view, PyBUF_SIMPLE) < 0) return -1;
    int ok = view.len == (Py_ssize_t)sizeof(BcdNumber);
    if (ok)
        memcpy(out->bytes, view.buf, sizeof out->bytes);
    else
        PyErr_Format(PyExc_ValueError, "a bcd58 record is 32 bytes, not %zd", view.len);
    PyBuffer_Release(&view);
    return ok ? 0 : -1;
}

// ---- Dispatch ----

static inline int is_decimal(PyObject* obj) {
    return Py_IS_TYPE(obj, Bcd58_DecimalType) || PyType_IsSubtype(Py_TYPE(obj), Bcd58_DecimalType);
}

int bcd58_is_scalar(PyObject* obj) {
    if (Py_IS_TYPE(obj, Bcd58_DecimalType) || PyLong_Check(obj) || PyFloat_Check(obj) ||
        PyUnicode_Check(obj))
        return 1;
    return is_decimal(obj) || PyObject_TypeCheck(obj, (PyTypeObject*)bcd58_py_decimal_type) ||
           PyObject_TypeCheck(obj, (PyTypeObject*)bcd58_py_fraction_type);
}

int bcd58_operand(PyObject* obj, BcdNumber* out) {
    if (Py_IS_TYPE(obj, Bcd58_DecimalType)) {
        *out = ((DecimalObject*)obj)->value;
        return 0;
    }
    if (PyLong_Check(obj)) return int_to_record(obj, out);
    if (PyFloat_Check(obj)) return float_to_record(PyFloat_AS_DOUBLE(obj), out);
    if (is_decimal(obj)) {
        *out = ((DecimalObject*)obj)->value;
        return 0;
    }
    if (PyObject_TypeCheck(obj, (PyTypeObject*)bcd58_py_decimal_type))
        return pydecimal_to_record(obj, out);
    if (PyObject_TypeCheck(obj, (PyTypeObject*)bcd58_py_fraction_type))
        return rational_to_record(obj, out);
    if (PyUnicode_Check(obj)) return 1;
    int rational = PyObject_IsInstance(obj, bcd58_py_rational_abc);
    if (rational < 0) return -1;
    if (rational) return rational_to_record(obj, out);
    if (PyIndex_Check(obj)) {
        PyObject* i = PyNumber_Index(obj);
        if (i == NULL) return -1;
        int r = int_to_record(i, out);
        Py_DECREF(i);
        return r;
    }
    return 1;
}

int bcd58_to_record(PyObject* obj, BcdNumber* out) {
    if (Py_IS_TYPE(obj, Bcd58_DecimalType)) {
        *out = ((DecimalObject*)obj)->value;
        return 0;
    }
    if (PyUnicode_Check(obj)) return str_to_record(obj, out);
    int r = bcd58_operand(obj, out);
    if (r <= 0) return r;
    PyErr_Format(PyExc_TypeError,
                 "bcd58.Decimal takes str, int, float, decimal.Decimal, fractions.Fraction or "
                 "bcd58.Decimal, not '%.100s'",
                 Py_TYPE(obj)->tp_name);
    return -1;
}

// ---- Text ----

PyObject* bcd58_record_str(const BcdNumber* x) {
    char d[BCD58_DIGITS];
    int e, neg;
    int n = bcd58_record_digits(x, d, &e, &neg);
    if (n == 0) return PyUnicode_FromString("0");
    char buf[BCD58_DIGITS + 32];
    char* p = buf;
    if (neg) *p++ = '-';
    if (e > -7 && e < 21) {
        if (e >= 0) {
            for (int i = 0; i <= e; ++i) *p++ = i < n ? d[i] : '0';
            if (n > e + 1) {
                *p++ = '.';
                for (int i = e + 1; i < n; ++i) *p++ = d[i];
            }
        } else {
            *p++ = '0';
            *p++ = '.';
            for (int i = 0; i < -e - 1; ++i) *p++ = '0';
            for (int i = 0; i < n; ++i) *p++ = d[i];
        }
        *p = '\0';
    } else {
        *p++ = d[0];
        if (n > 1) {
            *p++ = '.';
            for (int i = 1; i < n; ++i) *p++ = d[i];
        }
        snprintf(p, 16, "E%+d", e);
    }
    return PyUnicode_FromString(buf);
}

// ---- Rounding to an integer ----

// Whether a magnitude with a non-zero dropped part goes up to the next integer.
static int round_up(int mode, int neg, int half_even_up) {
    switch (mode) {
        case BCD58_ROUND_FLOOR:
            return neg;
        case BCD58_ROUND_CEIL:
            return !neg;
        case BCD58_ROUND_HALF_EVEN:
            return half_even_up;
        default:
            return 0;
    }
}

// The magnitude of x * 10^ndec rounded to an integer by mode, as digits in out (at most 59,
// no leading zeros, "0" for zero). Returns the digit count, or 0 when x * 10^ndec is already
// an integer (nothing to round; the caller takes the exact value).
static int round_digits(const char* d, int nd, int e, long long ndec, int neg, int mode,
                        char out[BCD58_DIGITS + 2]) {
    long long keep = e + ndec + 1;  // digits before the point after scaling
    if (keep >= nd) return 0;
    if (keep <= 0) {
        // Nothing is kept; the dropped part is non-zero.
        out[0] =
            round_up(mode, neg, keep == 0 && (d[0] > '5' || (d[0] == '5' && nd > 1))) ? '1' : '0';
        return 1;
    }
    int k = (int)keep;
    int up =
        round_up(mode, neg, d[k] > '5' || (d[k] == '5' && (nd > k + 1 || ((d[k - 1] - '0') & 1))));
    memcpy(out + 1, d, (size_t)k);
    out[0] = '0';
    if (up) {
        int i = k;
        while (out[i] == '9') out[i--] = '0';
        out[i] += 1;
    }
    if (out[0] == '0') {
        memmove(out, out + 1, (size_t)k);
        return k;
    }
    return k + 1;
}

static PyObject* digits_to_int(const char* d, int n, int neg) {
    char buf[BCD58_DIGITS + 4];
    int p = 0;
    if (neg) buf[p++] = '-';
    memcpy(buf + p, d, (size_t)n);
    buf[p + n] = '\0';
    return PyLong_FromString(buf, NULL, 10);
}

// m * 10^k for k >= 0 as a Python int.
static PyObject* scaled_int(PyObject* m, long long k) {
    if (k == 0) return m;
    PyObject* ten = PyLong_FromLong(10);
    PyObject* power = ten ? PyLong_FromLongLong(k) : NULL;
    PyObject* scale = power ? PyNumber_Power(ten, power, Py_None) : NULL;
    PyObject* r = scale ? PyNumber_Multiply(m, scale) : NULL;
    Py_XDECREF(ten);
    Py_XDECREF(power);
    Py_XDECREF(scale);
    Py_DECREF(m);
    return r;
}

PyObject* bcd58_round_to_int(const BcdNumber* x, int mode) {
    char d[BCD58_DIGITS], out[BCD58_DIGITS + 2];
    int e, neg;
    int n = bcd58_record_digits(x, d, &e, &neg);
    if (n == 0) return PyLong_FromLong(0);
    int r = round_digits(d, n, e, 0, neg, mode, out);
    if (r > 0) return digits_to_int(out, r, neg && !(r == 1 && out[0] == '0'));
    PyObject* m = digits_to_int(d, n, neg);
    return m ? scaled_int(m, (long long)e - (n - 1)) : NULL;
}

PyObject* bcd58_round_decimals(const BcdNumber* x, Py_ssize_t ndec, int mode) {
    char d[BCD58_DIGITS], out[BCD58_DIGITS + 2];
    int e, neg;
    int n = bcd58_record_digits(x, d, &e, &neg);
    if (n == 0) return bcd58_new_decimal(&kZero);
    if (ndec > 100000) ndec = 100000;
    if (ndec < -100000) ndec = -100000;
    int r = round_digits(d, n, e, ndec, neg, mode, out);
    if (r == 0) return bcd58_new_decimal(x);
    BcdNumber result;
    if (r == 1 && out[0] == '0') return bcd58_new_decimal(&kZero);
    if (bcd58_pack_digits(out, r, (long long)r - 1 - ndec, neg, &result) > 0 &&
        bcd58_check(&result, "round") < 0)
        return NULL;
    return bcd58_new_decimal(&result);
}

// ---- Exact ratio and hash ----

// Divides the decimal digit string d[0, n) by a small divisor when it divides exactly;
// returns the new length, or 0 when it does not divide (d unchanged).
static int divide_digits(char* d, int n, int divisor) {
    if (n <= 0 || n > BCD58_DIGITS) return 0;
    char q[BCD58_DIGITS];
    int rem = 0;
    for (int i = 0; i < n; ++i) {
        int cur = rem * 10 + (d[i] - '0');
        q[i] = (char)('0' + cur / divisor);
        rem = cur % divisor;
    }
    if (rem != 0) return 0;
    int skip = 0;
    while (skip < n - 1 && q[skip] == '0') ++skip;
    memcpy(d, q + skip, (size_t)(n - skip));
    return n - skip;
}

PyObject* bcd58_integer_ratio(const BcdNumber* x) {
    char d[BCD58_DIGITS];
    int e, neg;
    int n = bcd58_record_digits(x, d, &e, &neg);
    if (n == 0) return Py_BuildValue("(ii)", 0, 1);
    long long k = (long long)e - (n - 1);
    if (k >= 0) {
        PyObject* m = digits_to_int(d, n, neg);
        PyObject* num = m ? scaled_int(m, k) : NULL;
        return num ? Py_BuildValue("(Ni)", num, 1) : NULL;
    }
    // The denominator 10^-k = 2^-k 5^-k shares only factors 2 and 5 with the mantissa.
    long long twos = -k, fives = -k;
    for (int r; twos > 0 && (r = divide_digits(d, n, 2)) > 0; --twos) n = r;
    for (int r; fives > 0 && (r = divide_digits(d, n, 5)) > 0; --fives) n = r;
    PyObject* num = digits_to_int(d, n, neg);
    PyObject* two = PyLong_FromLong(2);
    PyObject* five = PyLong_FromLong(5);
    PyObject* e2 = PyLong_FromLongLong(twos);
    PyObject* e5 = PyLong_FromLongLong(fives);
    PyObject* p2 = (two && e2) ? PyNumber_Power(two, e2, Py_None) : NULL;
    PyObject* p5 = (five && e5) ? PyNumber_Power(five, e5, Py_None) : NULL;
    PyObject* den = (p2 && p5) ? PyNumber_Multiply(p2, p5) : NULL;
    Py_XDECREF(two);
    Py_XDECREF(five);
    Py_XDECREF(e2);
    Py_XDECREF(e5);
    Py_XDECREF(p2);
    Py_XDECREF(p5);
    if (num == NULL || den == NULL) {
        Py_XDECREF(num);
        Py_XDECREF(den);
        return NULL;
    }
    return Py_BuildValue("(NN)", num, den);
}

// Python's numeric hash works modulo the Mersenne prime 2^61 - 1 where Py_hash_t has 64 bits
// and 2^31 - 1 where it has 32.
#ifdef PyHASH_BITS
#define HASH_BITS PyHASH_BITS
#else
#define HASH_BITS _PyHASH_BITS
#endif
#define HASH_MODULUS (((uint64_t)1 << HASH_BITS) - 1)

// Any 64-bit value reduced modulo the Mersenne prime, by folding its high bits onto its low.
static inline uint64_t reduce(uint64_t x) {
    while (x > HASH_MODULUS) x = (x & HASH_MODULUS) + (x >> HASH_BITS);
    return x == HASH_MODULUS ? 0 : x;
}

// a * b modulo the prime, for a and b below it.
static uint64_t mulmod(uint64_t a, uint64_t b) {
#if HASH_BITS <= 32
    return reduce(a * b);  // below 2^62
#elif defined(__SIZEOF_INT128__)
    unsigned __int128 p = (unsigned __int128)a * b;
    return reduce((uint64_t)(p & HASH_MODULUS) + (uint64_t)(p >> HASH_BITS));
#else
    uint64_t r = 0;  // without a double-width product: doubling and adding, bit by bit
    for (int bit = HASH_BITS - 1; bit >= 0; --bit) {
        r = reduce(r << 1);
        if ((b >> bit) & 1) r = reduce(r + a);
    }
    return r;
#endif
}

static uint64_t powmod(uint64_t base, unsigned long long e) {
    uint64_t r = 1;
    while (e) {
        if (e & 1) r = mulmod(r, base);
        base = mulmod(base, base);
        e >>= 1;
    }
    return r;
}

static inline uint64_t addmod(uint64_t a, uint64_t b) {
    return reduce(a + b);  // both below 2^62
}

// 10^k modulo the prime for every exponent k of a record's last digit, the negative ones by the
// inverse of ten; the exponents of ordinary values from a table.
#define POWER_TABLE 128
static uint64_t power_of_ten(long long k) {
    static uint64_t up[POWER_TABLE], down[POWER_TABLE];
    if (up[0] == 0) {
        uint64_t inverse = powmod(10, HASH_MODULUS - 2);
        up[0] = down[0] = 1;
        for (int i = 1; i < POWER_TABLE; ++i) {
            up[i] = mulmod(up[i - 1], 10);
            down[i] = mulmod(down[i - 1], inverse);
        }
    }
    if (k >= 0) return k < POWER_TABLE ? up[k] : powmod(10, (unsigned long long)k);
    if (-k < POWER_TABLE) return down[-k];
    return powmod(down[1], (unsigned long long)-k);
}

// Python's hash of a rational value m * 10^k: m * 10^k reduced modulo the prime, the inverse
// of ten standing for a negative power, the sign applied, -1 mapped to -2. Equal values of
// int, float, Fraction and decimal.Decimal hash alike. m is the record's 58-digit mantissa,
// read nine bytes (18 digits) at a time, and k its exponent less 57.
Py_hash_t bcd58_record_hash(const BcdNumber* x) {
    if (x->bytes[3] == 0 || !bcd_is_well_formed(x)) return 0;
    static const uint64_t hundreds[10] = {1,
                                          100,
                                          10000,
                                          1000000,
                                          100000000,
                                          10000000000ULL,
                                          1000000000000ULL,
                                          100000000000000ULL,
                                          10000000000000000ULL,
                                          1000000000000000000ULL};
    uint64_t m = 0;
    for (int i = 3; i < 32;) {
        int take = 32 - i < 9 ? 32 - i : 9;
        uint64_t chunk = 0;
        for (int j = 0; j < take; ++j, ++i)
            chunk = chunk * 100 + (uint64_t)(x->bytes[i] >> 4) * 10 + (x->bytes[i] & 0x0F);
        m = addmod(mulmod(m, reduce(hundreds[take])), reduce(chunk));
    }
    uint64_t h = mulmod(m, power_of_ten((long long)record_exponent(x) - 57));
    Py_hash_t r = (Py_hash_t)h;
    if (x->bytes[0] & FLAG_NEG) r = -r;
    return r == -1 ? -2 : r;
}
