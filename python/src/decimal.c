// bcd58.Decimal: an immutable 32-byte record as a Python number. Operators and comparisons
// take int, float, decimal.Decimal and fractions.Fraction on either side; a Decimal operand
// goes straight to the C call.
#include <stddef.h>
#include <string.h>

#include "core.h"

// Stays NULL until bcd58_decimal_type_init has readied both types, so code that goes through this
// pointer has to run after that call.
PyTypeObject* Bcd58_DecimalType;
// Tentative definition: the functions below need the address of the type, while its initialiser
// further down needs the addresses of those functions.
static PyTypeObject DecimalType;

static const BcdNumber kZero = {{0}};

// ---- Allocation ----

// Freed objects kept for reuse: a result costs no trip to the allocator in a loop.
#define FREELIST_SIZE 256
static DecimalObject* freelist[FREELIST_SIZE];
// Slots 0 to freelist_count - 1 hold dead objects whose memory is still allocated; the list works
// as a stack, so the object freed last is reused first.
static int freelist_count;

// Copies the record as it stands, flags included, with no check of its digits; callers holding
// unchecked bytes go through bcd58_from_record or decimal_from_bytes. Returns a new reference, or
// NULL with the allocator's exception.
PyObject* bcd58_new_decimal(const BcdNumber* x) {
    DecimalObject* o;
    if (freelist_count > 0) {
        // A popped object still has the refcount of a dead one; PyObject_INIT sets it back to 1
        // before the object is handed out.
        o = freelist[--freelist_count];
        (void)PyObject_INIT(o, &DecimalType);
    } else {
        o = PyObject_New(DecimalObject, &DecimalType);
        if (o == NULL) return NULL;
    }
    // Overwrites all 32 bytes, so nothing of a reused object's former value shows through.
    o->value = *x;
    return (PyObject*)o;
}

// The object owns no references, so its memory can be parked as it is. With an empty list and 300
// objects dying in a row, 256 are kept and 44 go back to the allocator.
static void decimal_dealloc(PyObject* self) {
    if (freelist_count < FREELIST_SIZE && Py_IS_TYPE(self, &DecimalType))
        freelist[freelist_count++] = (DecimalObject*)self;
    else
        PyObject_Free(self);
}

// A record that is not a number (a nibble above 9) reads as the error zero, as in every
// library operation.
PyObject* bcd58_from_record(const BcdNumber* x) {
    // Replaces a malformed record silently, whatever quiet() says; decimal_from_bytes is the
    // variant that raises.
    if (!bcd_is_well_formed(x)) {
        BcdNumber e = kZero;
        e.bytes[0] = FLAG_ERROR;
        return bcd58_new_decimal(&e);
    }
    return bcd58_new_decimal(x);
}

// Unchecked cast: the caller must already know that o is a Decimal, either as self of a method or
// after IS_DECIMAL.
#define VALUE(o) (((DecimalObject*)(o))->value)
// An exact type test is enough because DecimalType lacks Py_TPFLAGS_BASETYPE and so cannot be
// subclassed.
#define IS_DECIMAL(o) Py_IS_TYPE((o), &DecimalType)

// ---- Error mapping ----

static _Thread_local int quiet_depth;

// The counter is thread-local and starts at 0, so a thread started inside a quiet() block still
// raises until it enters quiet() itself.
int bcd58_quiet_depth(void) {
    return quiet_depth;
}

int bcd58_raise_flagged(const BcdNumber* x, const char* function_name) {
    uint8_t f = x->bytes[0];
    // The test for both flags has to come first: a pole also carries FLAG_ERROR and would
    // otherwise be reported as a ValueError. The last branch takes overflow for granted, so x must
    // carry at least one of the two flags.
    if ((f & FLAG_ERROR) && (f & FLAG_OVERFLOW))
        PyErr_Format(PyExc_ZeroDivisionError, "%s: division by zero (a pole)", function_name);
    else if (f & FLAG_ERROR)
        PyErr_Format(PyExc_ValueError, "%s: argument outside the domain", function_name);
    else
        PyErr_Format(PyExc_OverflowError, "%s: result out of range (saturated)", function_name);
    return -1;
}

int bcd58_check_result(const BcdNumber* x, const char* function_name) {
    // Inside quiet() a flagged record passes as success, and the caller goes on to return it with
    // its flags still set.
    if ((x->bytes[0] & (FLAG_ERROR | FLAG_OVERFLOW)) == 0 || quiet_depth > 0) return 0;
    return bcd58_raise_flagged(x, function_name);
}

// quiet(): per thread, nestable.
typedef struct {
    // No fields of its own: the state is the thread's quiet_depth, so a single quiet object can be
    // entered repeatedly, even while it is already active.
    PyObject_HEAD
} QuietObject;

static PyObject* quiet_enter(PyObject* self, PyObject* unused) {
    (void)unused;
    // A count rather than a flag keeps an outer block quiet after an inner one ends: enter, enter,
    // exit leaves the depth at 1.
    ++quiet_depth;
    Py_INCREF(self);
    return self;
}

static PyObject* quiet_exit(PyObject* self, PyObject* const* args, Py_ssize_t nargs) {
    (void)self;
    (void)args;
    (void)nargs;
    // The guard keeps an __exit__ without a matching __enter__ from driving the depth to -1, after
    // which the next __enter__ would only reach 0 and have no effect.
    if (quiet_depth > 0) --quiet_depth;
    // A false result tells the with statement to let an exception raised in the block propagate;
    // quiet() changes flagged results and swallows no exceptions.
    Py_RETURN_FALSE;
}

static PyMethodDef quiet_methods[] = {
    {"__enter__", quiet_enter, METH_NOARGS, NULL},
    {"__exit__", (PyCFunction)(void (*)(void))quiet_exit, METH_FASTCALL, NULL},
    {NULL, NULL, 0, NULL},
};

PyTypeObject Bcd58_QuietType = {
    PyVarObject_HEAD_INIT(NULL, 0).tp_name = "bcd58.quiet",
    .tp_basicsize = sizeof(QuietObject),
    .tp_flags = Py_TPFLAGS_DEFAULT,
    .tp_doc =
        "Context manager: inside it, on this thread, results that the library flags\n"
        "come back as values instead of raising (a domain error as the error zero,\n"
        "a saturation as +-MAX, a zero divisor as +MAX with both flags). Nests.",
    .tp_methods = quiet_methods,
    .tp_new = PyType_GenericNew,
};

// ---- Construction ----

static PyObject* decimal_vectorcall(PyObject* type, PyObject* const* args, size_t nargsf,
                                    PyObject* kwnames) {
    (void)type;
    // nargsf may carry the PY_VECTORCALL_ARGUMENTS_OFFSET bit besides the count; the macro masks
    // it out.
    Py_ssize_t nargs = PyVectorcall_NARGS(nargsf);
    if (kwnames != NULL && PyTuple_GET_SIZE(kwnames) > 0) {
        PyErr_SetString(PyExc_TypeError, "Decimal() takes no keyword arguments");
        return NULL;
    }
    if (nargs == 0) return bcd58_new_decimal(&kZero);
    if (nargs > 1) {
        PyErr_Format(PyExc_TypeError, "Decimal() takes at most 1 argument (%zd given)", nargs);
        return NULL;
    }
    PyObject* v = args[0];
    // Decimals are immutable, so sharing the object is indistinguishable from a copy. It also
    // means a flagged Decimal passes through here without raising.
    if (IS_DECIMAL(v)) {
        Py_INCREF(v);
        return v;
    }
    BcdNumber r;
    // bcd58_to_record has already set the exception when it fails, so nothing is added here.
    if (bcd58_to_record(v, &r) < 0) return NULL;
    return bcd58_new_decimal(&r);
}

// Reached through an explicit Decimal.__new__ call, whereas calling the type goes to
// decimal_vectorcall directly. Both share one implementation, so a change to the accepted
// arguments belongs there.
static PyObject* decimal_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    // Keywords must be refused here because the call below passes NULL for kwnames and would drop
    // them unnoticed.
    if (kwargs != NULL && PyDict_GET_SIZE(kwargs) > 0) {
        PyErr_SetString(PyExc_TypeError, "Decimal() takes no keyword arguments");
        return NULL;
    }
    return decimal_vectorcall((PyObject*)type, &PyTuple_GET_ITEM(args, 0),
                              (size_t)PyTuple_GET_SIZE(args), NULL);
}

static PyObject* decimal_from_bytes(PyObject* cls, PyObject* arg) {
    (void)cls;
    BcdNumber r;
    if (bcd58_record_from_buffer(arg, &r) < 0) return NULL;
    if (!bcd_is_well_formed(&r)) {
        // Outside quiet() malformed bytes are an error of the caller; inside it they become the
        // error zero, matching what bcd58_from_record produces. Flags in a well-formed record do
        // not raise in either case.
        if (quiet_depth == 0) {
            PyErr_SetString(PyExc_ValueError,
                            "not a bcd58 number: a digit nibble of the record is above 9");
            return NULL;
        }
        r = kZero;
        r.bytes[0] = FLAG_ERROR;
    }
    return bcd58_new_decimal(&r);
}

static PyObject* decimal_to_bytes(PyObject* self, PyObject* unused) {
    (void)unused;
    // Gives the raw record rather than the value: two Decimals that compare equal can differ here,
    // for instance in their flags.
    return PyBytes_FromStringAndSize((const char*)VALUE(self).bytes, sizeof(BcdNumber));
}

// ---- Text ----

static PyObject* decimal_str(PyObject* self) {
    return bcd58_record_str(&VALUE(self));
}

static PyObject* decimal_repr(PyObject* self) {
    PyObject* s = bcd58_record_str(&VALUE(self));
    if (s == NULL) return NULL;
    PyObject* r = PyUnicode_FromFormat("Decimal('%U')", s);
    Py_DECREF(s);
    return r;
}

static PyObject* decimal_format(PyObject* self, PyObject* format_spec) {
    if (!PyUnicode_Check(format_spec)) {
        PyErr_SetString(PyExc_TypeError, "the format must be a str");
        return NULL;
    }
    PyObject* text = bcd58_record_str(&VALUE(self));
    // Covers two cases with one return: a failed conversion passes its NULL on, and an empty
    // format_spec hands the new text reference to the caller.
    if (text == NULL || PyUnicode_GET_LENGTH(format_spec) == 0) return text;
    PyObject* r;
    // The helper receives the exact text, not the object. While the package has not set one,
    // decimal.Decimal parses the same text and applies its own formatting.
    if (bcd58_format_helper != NULL) {
        r = PyObject_CallFunctionObjArgs(bcd58_format_helper, text, format_spec, NULL);
    } else {
        PyObject* d = PyObject_CallOneArg(bcd58_py_decimal_type, text);
        r = d ? PyObject_Format(d, format_spec) : NULL;
        Py_XDECREF(d);
    }
    Py_DECREF(text);
    return r;
}

// ---- Pickling and copying ----

static PyObject* decimal_reduce(PyObject* self, PyObject* unused) {
    (void)unused;
    // The text when it gives back the same 32 bytes, else the record itself (flags, unusual
    // records).
    PyObject* text = bcd58_record_str(&VALUE(self));
    if (text == NULL) return NULL;
    BcdNumber back;
    const char* s = PyUnicode_AsUTF8(text);
    // The bytes are compared, not the values, so a record whose text would lose a flag or a
    // different digit layout falls through to the from_bytes form. In the text form the N code
    // hands the reference to text over to the tuple, which is why no DECREF follows.
    if (s != NULL && bcd_parse(s, &back, NULL) == BCD_PARSE_OK &&
        memcmp(back.bytes, VALUE(self).bytes, sizeof back.bytes) == 0)
        return Py_BuildValue("(O(N))", (PyObject*)&DecimalType, text);
    Py_DECREF(text);
    PyObject* maker = PyObject_GetAttrString((PyObject*)&DecimalType, "from_bytes");
    if (maker == NULL) return NULL;
    // Both N codes take over their references, so maker and the new bytes object need no release
    // here.
    return Py_BuildValue("(N(N))", maker, decimal_to_bytes(self, NULL));
}

// Serves conjugate, __copy__ and __deepcopy__. The second argument is NULL for the first two and
// the memo dict for the last; it can be ignored because an immutable object is its own copy.
static PyObject* decimal_self(PyObject* self, PyObject* unused) {
    (void)unused;
    Py_INCREF(self);
    return self;
}

// ---- Conversions to Python numbers ----

static PyObject* decimal_int(PyObject* self) {
    return bcd58_round_to_int(&VALUE(self), BCD58_ROUND_TRUNC);
}

static PyObject* decimal_float(PyObject* self) {
    return PyFloat_FromDouble(bcd_to_double(&VALUE(self)));
}

static int decimal_bool(PyObject* self) {
    // Byte 3 packs the first two mantissa digits, so a value starting 5, 0 has 0x50 there. A
    // record with both of them zero counts as zero whatever its sign, exponent or flags; the error
    // zero is therefore false.
    return VALUE(self).bytes[3] != 0;
}

static PyObject* decimal_floor(PyObject* self, PyObject* unused) {
    (void)unused;
    return bcd58_round_to_int(&VALUE(self), BCD58_ROUND_FLOOR);
}

static PyObject* decimal_ceil(PyObject* self, PyObject* unused) {
    (void)unused;
    return bcd58_round_to_int(&VALUE(self), BCD58_ROUND_CEIL);
}

static PyObject* decimal_trunc(PyObject* self, PyObject* unused) {
    (void)unused;
    return bcd58_round_to_int(&VALUE(self), BCD58_ROUND_TRUNC);
}

static PyObject* decimal_round(PyObject* self, PyObject* const* args, Py_ssize_t nargs) {
    if (nargs > 1) {
        PyErr_SetString(PyExc_TypeError, "__round__ takes at most 1 argument");
        return NULL;
    }
    // An explicit None means the same as no argument, so round(x, None) gives an int and not a
    // Decimal.
    if (nargs == 0 || args[0] == Py_None)
        return bcd58_round_to_int(&VALUE(self), BCD58_ROUND_HALF_EVEN);
    // With NULL as the exception, an int too large for Py_ssize_t is clamped to its limit instead
    // of raising, so round(x, 10**30) asks for PY_SSIZE_T_MAX places.
    Py_ssize_t n = PyNumber_AsSsize_t(args[0], NULL);
    // -1 is also a valid argument, rounding to tens, so just the pending exception tells a failure
    // apart.
    if (n == -1 && PyErr_Occurred()) return NULL;
    return bcd58_round_decimals(&VALUE(self), n, BCD58_ROUND_HALF_EVEN);
}

static PyObject* decimal_as_integer_ratio(PyObject* self, PyObject* unused) {
    (void)unused;
    return bcd58_integer_ratio(&VALUE(self));
}

// ---- Arithmetic ----

typedef void (*BinaryOp)(const BcdNumber*, const BcdNumber*, BcdNumber*);

// Both operands as records: 0, 1 when one of them is not a number the operators take, -1 on
// error.
static inline int operands(PyObject* a, PyObject* b, BcdNumber* x, BcdNumber* y) {
    // The first operand that does not convert ends the work, leaving *y, and possibly *x, unset;
    // callers may read the records only after a 0.
    int r;
    if (IS_DECIMAL(a))
        *x = VALUE(a);
    else if ((r = bcd58_operand(a, x)) != 0)
        return r;
    if (IS_DECIMAL(b))
        *y = VALUE(b);
    else if ((r = bcd58_operand(b, y)) != 0)
        return r;
    return 0;
}

static inline PyObject* binary(PyObject* a, PyObject* b, BinaryOp op, const char* name) {
    BcdNumber x, y, z;
    // Two Decimals are passed by address straight from their objects, with no copy into x and y.
    if (IS_DECIMAL(a) && IS_DECIMAL(b)) {
        op(&VALUE(a), &VALUE(b), &z);
    } else {
        int r = operands(a, b, &x, &y);
        // NotImplemented rather than an exception lets Python try the other operand's reflected
        // method before it raises TypeError.
        if (r > 0) Py_RETURN_NOTIMPLEMENTED;
        if (r < 0) return NULL;
        op(&x, &y, &z);
    }
    // The check comes before the allocation, so a result that raises costs no object; inside
    // quiet() the flagged record is wrapped like any other.
    if (bcd58_check(&z, name) < 0) return NULL;
    return bcd58_new_decimal(&z);
}

// Python calls a number slot when either side is a Decimal: for 1 + x, a is the int and b the
// Decimal. The slots below therefore keep the operand order and assume nothing about the type of
// a.
static PyObject* decimal_add(PyObject* a, PyObject* b) {
    return binary(a, b, bcd_add, "x + y");
}
static PyObject* decimal_sub(PyObject* a, PyObject* b) {
    return binary(a, b, bcd_sub, "x - y");
}
static PyObject* decimal_mul(PyObject* a, PyObject* b) {
    return binary(a, b, bcd_mul, "x * y");
}
static PyObject* decimal_truediv(PyObject* a, PyObject* b) {
    return binary(a, b, bcd_div, "x / y");
}

// Returning 0 inside quiet() hands the case back to the caller, which must then produce a value
// for the zero divisor itself.
static int zero_divisor(const char* name) {
    if (quiet_depth > 0) return 0;
    PyErr_Format(PyExc_ZeroDivisionError, "%s: division by zero", name);
    return -1;
}

static PyObject* decimal_mod(PyObject* a, PyObject* b) {
    BcdNumber x, y, z;
    int r = operands(a, b, &x, &y);
    if (r > 0) Py_RETURN_NOTIMPLEMENTED;
    if (r < 0) return NULL;
    // Tested before the call so that the message names a zero divisor; inside quiet() bcd_mod runs
    // on the zero divisor and its result is returned.
    if (y.bytes[3] == 0 && zero_divisor("x % y") < 0) return NULL;
    bcd_mod(&x, &y, &z);
    if (bcd58_check(&z, "x % y") < 0) return NULL;
    return bcd58_new_decimal(&z);
}

// The integer quotient cut toward zero (as decimal.Decimal's //), from the exact ratios of
// the operands; a quotient beyond 58 digits is cut as an int is.
static PyObject* floor_quotient(const BcdNumber* x, const BcdNumber* y) {
    // The callers rule out a zero y beforehand, since its numerator becomes a factor of the
    // divisor d. Any failing step leaves NULL in the ones after it, so the releases at the end use
    // Py_XDECREF.
    PyObject* rx = bcd58_integer_ratio(x);
    PyObject* ry = rx ? bcd58_integer_ratio(y) : NULL;
    PyObject* result = NULL;
    if (ry != NULL) {
        // x / y becomes (nx * dy) / (dx * ny) in Python ints, which cannot overflow. For 7.5 // -2
        // the ratios are 15/2 and -2/1, giving n = 15 and d = -4.
        PyObject* n = PyNumber_Multiply(PyTuple_GET_ITEM(rx, 0), PyTuple_GET_ITEM(ry, 1));
        PyObject* d = PyNumber_Multiply(PyTuple_GET_ITEM(rx, 1), PyTuple_GET_ITEM(ry, 0));
        int neg = ((x->bytes[0] ^ y->bytes[0]) & FLAG_NEG) != 0;
        // Python's int // rounds toward minus infinity, so the division runs on absolute values
        // and the sign is put back afterwards: 15 // 4 = 3, then -3, where 15 // -4 would give -4.
        PyObject* an = n ? PyNumber_Absolute(n) : NULL;
        PyObject* ad = d ? PyNumber_Absolute(d) : NULL;
        PyObject* q = (an && ad) ? PyNumber_FloorDivide(an, ad) : NULL;
        // The extra INCREF gives sq a reference of its own when no negation is needed, because q
        // and sq are released separately below.
        PyObject* sq = q ? (neg ? PyNumber_Negative(q) : (Py_INCREF(q), q)) : NULL;
        BcdNumber z;
        if (sq != NULL && bcd58_to_record(sq, &z) == 0) result = bcd58_new_decimal(&z);
        Py_XDECREF(n);
        Py_XDECREF(d);
        Py_XDECREF(an);
        Py_XDECREF(ad);
        Py_XDECREF(q);
        Py_XDECREF(sq);
    }
    Py_XDECREF(rx);
    Py_XDECREF(ry);
    return result;
}

static PyObject* decimal_floordiv(PyObject* a, PyObject* b) {
    BcdNumber x, y;
    int r = operands(a, b, &x, &y);
    if (r > 0) Py_RETURN_NOTIMPLEMENTED;
    if (r < 0) return NULL;
    if (y.bytes[3] == 0) {
        if (zero_divisor("x // y") < 0) return NULL;
        return bcd58_new_decimal(&K_POS_MAX);
    }
    return floor_quotient(&x, &y);
}

static PyObject* decimal_divmod(PyObject* a, PyObject* b) {
    BcdNumber x, y, z;
    int r = operands(a, b, &x, &y);
    if (r > 0) Py_RETURN_NOTIMPLEMENTED;
    if (r < 0) return NULL;
    // The divisor is tested once for the pair, so the message names divmod instead of one of its
    // halves. After this line y can be zero only inside quiet().
    if (y.bytes[3] == 0 && zero_divisor("divmod(x, y)") < 0) return NULL;
    PyObject* q = y.bytes[3] == 0 ? bcd58_new_decimal(&K_POS_MAX) : floor_quotient(&x, &y);
    if (q == NULL) return NULL;
    bcd_mod(&x, &y, &z);
    // N takes over both new references, so neither is released here.
    return Py_BuildValue("(NN)", q, bcd58_new_decimal(&z));
}

static PyObject* decimal_pow(PyObject* a, PyObject* b, PyObject* m) {
    // Two-argument pow() and ** pass None here.
    if (m != Py_None) {
        PyErr_SetString(PyExc_TypeError, "pow() with a modulus is not defined for bcd58.Decimal");
        return NULL;
    }
    return binary(a, b, bcd_pow, "x ** y");
}

static PyObject* decimal_neg(PyObject* self) {
    BcdNumber z;
    // No flag check follows here or in decimal_abs: changing the sign of a flagged value does not
    // raise, even outside quiet().
    bcd_chs(&VALUE(self), &z);
    return bcd58_new_decimal(&z);
}

static PyObject* decimal_pos(PyObject* self) {
    Py_INCREF(self);
    return self;
}

static PyObject* decimal_abs(PyObject* self) {
    BcdNumber z;
    bcd_abs(&VALUE(self), &z);
    return bcd58_new_decimal(&z);
}

// ---- Comparison and hash ----

// The order of two records by value, as bcd_cmp gives it, without its register traffic: the
// sign, the exponent, then the packed digits, which compare as bytes. Records whose first
// digit is zero while the second is not (not normalized) go to bcd_cmp.
static int compare_records(const BcdNumber* x, const BcdNumber* y) {
    uint8_t dx = x->bytes[3], dy = y->bytes[3];
    // A first byte such as 0x05 means a leading zero digit, where the exponent no longer ranks the
    // values and comparing it first could give the wrong order. 0x00 is zero and stays on the fast
    // path.
    if ((dx != 0 && dx < 0x10) || (dy != 0 && dy < 0x10)) return bcd_cmp(x, y);
    // Zero gets sign 0 whatever its sign flag, so a negative zero equals a positive one and the
    // exponent of a zero is not looked at.
    int sx = dx == 0 ? 0 : ((x->bytes[0] & FLAG_NEG) ? -1 : 1);
    int sy = dy == 0 ? 0 : ((y->bytes[0] & FLAG_NEG) ? -1 : 1);
    if (sx != sy) return sx < sy ? -1 : 1;
    if (sx == 0) return 0;
    // Bytes 1 and 2 hold four BCD digits, the highest first: 0x01 0x25 gives 0 * 1000 + 1 * 100 +
    // 2 * 10 + 5 = 125, negated when FLAG_EXP_NEG is set.
    int ex = ((x->bytes[1] >> 4) * 1000 + (x->bytes[1] & 0x0F) * 100 + (x->bytes[2] >> 4) * 10 +
              (x->bytes[2] & 0x0F)) *
             ((x->bytes[0] & FLAG_EXP_NEG) ? -1 : 1);
    int ey = ((y->bytes[1] >> 4) * 1000 + (y->bytes[1] & 0x0F) * 100 + (y->bytes[2] >> 4) * 10 +
              (y->bytes[2] & 0x0F)) *
             ((y->bytes[0] & FLAG_EXP_NEG) ? -1 : 1);
    // 29 bytes from offset 3 are the 58 digits, two to a byte with the higher one in the upper
    // nibble, so byte order is numeric order: 2.5 starts with 0x25 and 2.49 with 0x24.
    int magnitude = ex != ey ? (ex < ey ? -1 : 1) : memcmp(x->bytes + 3, y->bytes + 3, 29);
    // memcmp promises just the sign of its result, so it is reduced to -1, 0 or 1 before it may be
    // negated.
    magnitude = magnitude < 0 ? -1 : (magnitude > 0 ? 1 : 0);
    // Among negative values the larger magnitude is the smaller number: for -3 and -2 the
    // magnitude is 1 and the result -1.
    return sx > 0 ? magnitude : -magnitude;
}

static PyObject* compare_result(int c, int op) {
    Py_RETURN_RICHCOMPARE(c, 0, op);
}

// Exact comparison through another exact type: decimal.Decimal for decimals, Fraction for the
// rest (int beyond 58 digits, float, rationals).
static PyObject* compare_exact(const BcdNumber* x, PyObject* other, int op) {
    // Builds the counterpart of x in the other operand's world and lets that type compare. x stays
    // on the left, so op needs no mirroring, and the result is passed on unchanged, NULL included.
    PyObject* mine;
    // Going through the text avoids any rounding, and a decimal NaN or infinity in other follows
    // decimal.Decimal's own comparison rules.
    if (PyObject_TypeCheck(other, (PyTypeObject*)bcd58_py_decimal_type)) {
        PyObject* text = bcd58_record_str(x);
        mine = text ? PyObject_CallOneArg(bcd58_py_decimal_type, text) : NULL;
        Py_XDECREF(text);
    } else {
        PyObject* ratio = bcd58_integer_ratio(x);
        // The ratio tuple doubles as the argument tuple, so this calls Fraction(numerator,
        // denominator).
        mine = ratio ? PyObject_Call(bcd58_py_fraction_type, ratio, NULL) : NULL;
        Py_XDECREF(ratio);
    }
    if (mine == NULL) return NULL;
    PyObject* r = PyObject_RichCompare(mine, other, op);
    Py_DECREF(mine);
    return r;
}

static PyObject* decimal_richcompare(PyObject* self, PyObject* other, int op) {
    const BcdNumber* x = &VALUE(self);
    if (IS_DECIMAL(other)) return compare_result(compare_records(x, &VALUE(other)), op);
    if (PyLong_Check(other)) {
        int overflow = 0;
        long long v = PyLong_AsLongLongAndOverflow(other, &overflow);
        // An int that fits a long long has at most 19 digits, so its record is exact. Larger ones
        // take the exact route, as a record cuts after 58 digits: 10**58 + 1 would turn into
        // 10**58 and compare equal to it.
        if (!overflow) {
            if (v == -1 && PyErr_Occurred()) return NULL;
            BcdNumber y;
            if (bcd58_operand(other, &y) < 0) return NULL;
            return compare_result(compare_records(x, &y), op);
        }
        return compare_exact(x, other, op);
    }
    if (PyFloat_Check(other)) {
        double f = PyFloat_AS_DOUBLE(other);
        // A NaN differs from itself. It is unordered, so != is true and the other five comparisons
        // are false; it must be caught before the exact route, as a Fraction has no counterpart
        // for it.
        if (f != f) {
            if (op == Py_NE) Py_RETURN_TRUE;
            Py_RETURN_FALSE;
        }
        // Rounding to double keeps the order: only a tie needs the exact comparison.
        double d = bcd_to_double(x);
        if (d < f) return compare_result(-1, op);
        if (d > f) return compare_result(1, op);
        // Equal doubles do not mean equal values: Decimal('0.1') converts to the double 0.1, whose
        // exact value is slightly above one tenth, so == is false and < is true.
        return compare_exact(x, other, op);
    }
    if (PyObject_TypeCheck(other, (PyTypeObject*)bcd58_py_decimal_type) ||
        PyObject_TypeCheck(other, (PyTypeObject*)bcd58_py_fraction_type))
        return compare_exact(x, other, op);
    // A str skips the isinstance test, which may run Python code of the ABC machinery, and ends at
    // NotImplemented: == is then false and an ordering raises TypeError.
    if (!PyUnicode_Check(other)) {
        int rational = PyObject_IsInstance(other, bcd58_py_rational_abc);
        if (rational < 0) return NULL;
        if (rational) return compare_exact(x, other, op);
    }
    Py_RETURN_NOTIMPLEMENTED;
}

static Py_hash_t decimal_hash(PyObject* self) {
    // Values that compare equal must hash equal, across types too: Decimal(2) == 2 holds, so both
    // have to find the same dict entry. A change to the comparison rules has to keep this in step.
    return bcd58_record_hash(&VALUE(self));
}

// ---- Attributes ----

static PyObject* get_is_error(PyObject* self, void* unused) {
    (void)unused;
    // Reads the flag without raising. Flagged values arise inside quiet() or from from_bytes, and
    // they keep their flags after the block has ended.
    return PyBool_FromLong((VALUE(self).bytes[0] & FLAG_ERROR) != 0);
}

static PyObject* get_is_overflow(PyObject* self, void* unused) {
    (void)unused;
    return PyBool_FromLong((VALUE(self).bytes[0] & FLAG_OVERFLOW) != 0);
}

static PyObject* get_real(PyObject* self, void* unused) {
    (void)unused;
    Py_INCREF(self);
    return self;
}

static PyObject* get_imag(PyObject* self, void* unused) {
    (void)self;
    (void)unused;
    return PyLong_FromLong(0);
}

// The NULL setters make all four attributes read-only, which the sharing of objects and the hash
// depend on.
static PyGetSetDef decimal_getset[] = {
    {"is_error", get_is_error, NULL,
     "True when the value carries FLAG_ERROR: the result of an argument outside the domain "
     "(the error zero), a zero divisor or a pole (+MAX with both flags).",
     NULL},
    {"is_overflow", get_is_overflow, NULL,
     "True when the value carries FLAG_OVERFLOW: a saturated value, +MAX or -MAX "
     "(+-9.99...9E+9999).",
     NULL},
    {"real", get_real, NULL, "The value itself (numbers.Real).", NULL},
    {"imag", get_imag, NULL, "0 (numbers.Real).", NULL},
    {NULL, NULL, NULL, NULL, NULL},
};

// The METH_ flags must match the C signatures, since the casts on the METH_FASTCALL entries hide a
// mismatch from the compiler.
static PyMethodDef decimal_methods[] = {
    {"from_bytes", decimal_from_bytes, METH_O | METH_CLASS,
     "from_bytes(record, /)\n--\n\n"
     "The Decimal of a 32-byte record (bytes or any buffer), flags included. A record with\n"
     "a digit nibble above 9 is not a number: ValueError, or the error zero inside quiet().\n"
     "Any other 32 bytes are taken as they are."},
    {"to_bytes", decimal_to_bytes, METH_NOARGS,
     "to_bytes()\n--\n\nThe 32-byte record: flag byte, four exponent digits, 58 mantissa "
     "digits, packed BCD."},
    {"as_integer_ratio", decimal_as_integer_ratio, METH_NOARGS,
     "as_integer_ratio()\n--\n\nThe exact value as (numerator, denominator) in lowest terms."},
    {"conjugate", decimal_self, METH_NOARGS, "conjugate()\n--\n\nThe value itself."},
    {"__reduce__", decimal_reduce, METH_NOARGS, NULL},
    {"__copy__", decimal_self, METH_NOARGS, NULL},
    {"__deepcopy__", decimal_self, METH_O, NULL},
    {"__format__", decimal_format, METH_O,
     "__format__(format_spec, /)\n--\n\n"
     "The format mini-language of decimal.Decimal on the exact value: 'e', 'f', 'g', '%',\n"
     "fill, alignment, sign, width, grouping and precision; ties round half to even. An\n"
     "empty format_spec gives str(). bcd58.format_sci and bcd58.format_fixed round as the library\n"
     "does, half away from zero."},
    {"__round__", (PyCFunction)(void (*)(void))decimal_round, METH_FASTCALL,
     "__round__(ndigits=None, /)\n--\n\n"
     "round(x) is the nearest int, ties to even; round(x, n) the Decimal rounded to n\n"
     "decimal places (n may be negative), ties to even."},
    {"__floor__", decimal_floor, METH_NOARGS, "The largest int not above the value."},
    {"__ceil__", decimal_ceil, METH_NOARGS, "The smallest int not below the value."},
    {"__trunc__", decimal_trunc, METH_NOARGS, "The int cut toward zero."},
    {NULL, NULL, 0, NULL},
};

// There are no in-place slots, so x += y falls back to nb_add and binds a new object. nb_index is
// absent as well, so a Decimal is not accepted as a sequence index.
static PyNumberMethods decimal_as_number = {
    .nb_add = decimal_add,
    .nb_subtract = decimal_sub,
    .nb_multiply = decimal_mul,
    .nb_remainder = decimal_mod,
    .nb_divmod = decimal_divmod,
    .nb_power = decimal_pow,
    .nb_negative = decimal_neg,
    .nb_positive = decimal_pos,
    .nb_absolute = decimal_abs,
    .nb_bool = decimal_bool,
    .nb_int = decimal_int,
    .nb_float = decimal_float,
    .nb_floor_divide = decimal_floordiv,
    .nb_true_divide = decimal_truediv,
};

// CPython takes the first line, up to the -- marker, as the text signature and shows the rest as
// __doc__, so that layout has to stay.
PyDoc_STRVAR(decimal_doc,
             "Decimal(value=0, /)\n--\n\n"
             "A decimal floating-point number with 58 significant digits and an exponent of\n"
             "-9999 ... +9999, held as the library's 32-byte record. Immutable and hashable.\n"
             "\n"
             "value may be:\n"
             "  str               strictly: [blanks] [+|-] digits [. digits] [e [+|-] digits]\n"
             "                    [blanks]; anything else raises bcd58.ParseError (a\n"
             "                    ValueError) naming the parser's code and the 1-based column.\n"
             "                    An exponent outside the range is refused.\n"
             "  int               exact up to 58 digits; beyond, the first 58 digits are kept\n"
             "                    and the rest cut toward zero (the library's text rule);\n"
             "                    from 10^10000 on OverflowError.\n"
             "  float             the shortest digits that read back as the same float\n"
             "                    (Decimal(0.1) is exactly 0.1); NaN raises ValueError,\n"
             "                    +-inf OverflowError (inside quiet(): the error zero, +-MAX).\n"
             "  decimal.Decimal   exact up to 58 digits, beyond cut as a text is; a value\n"
             "                    above the range raises OverflowError, one below gives zero;\n"
             "                    NaN and infinities as for float.\n"
             "  fractions.Fraction  numerator / denominator, each as an int, divided as by /.\n"
             "  bcd58.Decimal     the same value (the same object).\n"
             "Decimal.from_bytes(record) reads a 32-byte record.\n"
             "\n"
             "Operators + - * / % // ** and comparisons take int, float, decimal.Decimal and\n"
             "Fraction on either side (converted as above; a float by its shortest digits);\n"
             "comparisons are exact. Sums are cut to 58 digits, products rounded half away\n"
             "from zero, quotients as bcd58.div; % is the exact remainder with the sign of the\n"
             "dividend and // the quotient cut toward zero, as decimal.Decimal's. Outside\n"
             "quiet() a result the library flags raises: a domain error ValueError, a zero\n"
             "divisor ZeroDivisionError, a saturation OverflowError.");

// Py_TPFLAGS_DEFAULT alone rules out subclasses, on which IS_DECIMAL and the freelist rely, and
// leaves the type out of cyclic garbage collection, which suits an object without references.
// tp_vectorcall serves calls of the type itself, so the instances need no vectorcall offset.
static PyTypeObject DecimalType = {
    PyVarObject_HEAD_INIT(NULL, 0).tp_name = "bcd58.Decimal",
    .tp_basicsize = sizeof(DecimalObject),
    .tp_dealloc = decimal_dealloc,
    .tp_vectorcall_offset = 0,
    .tp_repr = decimal_repr,
    .tp_as_number = &decimal_as_number,
    .tp_hash = decimal_hash,
    .tp_str = decimal_str,
    .tp_flags = Py_TPFLAGS_DEFAULT,
    .tp_doc = decimal_doc,
    .tp_richcompare = decimal_richcompare,
    .tp_methods = decimal_methods,
    .tp_getset = decimal_getset,
    .tp_new = decimal_new,
    .tp_vectorcall = decimal_vectorcall,
};

// Has to succeed before the first Decimal is created, as PyType_Ready fills in the inherited slots
// and the base type. The exported pointer is set last, after both types are ready.
int bcd58_decimal_type_init(void) {
    if (PyType_Ready(&DecimalType) < 0) return -1;
    if (PyType_Ready(&Bcd58_QuietType) < 0) return -1;
    Bcd58_DecimalType = &DecimalType;
    return 0;
}
