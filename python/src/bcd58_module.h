// Shared between the files of the Python extension module bcd58._core: the value object, the
// conversions every function accepts, the error mapping, and the array entry point.
#ifndef BCD58_PYTHON_MODULE_H
#define BCD58_PYTHON_MODULE_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "bcd58/bcd.h"

#ifdef __cplusplus
extern "C" {
#endif

// A bcd58.Decimal: an immutable 32-byte record.
typedef struct {
    PyObject_HEAD BcdNumber value;
} DecimalObject;

// The type object, set when the module is initialised.
extern PyTypeObject* Bcd58_DecimalType;

// Converts anything the Decimal constructor takes (Decimal, str, int, float, decimal.Decimal,
// fractions.Fraction) into a record. Returns 0, or -1 with a Python exception set.
int bcd58_to_record(PyObject* obj, BcdNumber* out);

// A new Decimal holding the record, or NULL with an exception set.
PyObject* bcd58_from_record(const BcdNumber* x);

// Applies the error mapping of the calling thread to a library result: outside quiet() a result
// flagged as a domain error, a zero divisor or a saturation raises ValueError, ZeroDivisionError
// or OverflowError naming the function. Returns 0, or -1 with the exception set.
int bcd58_check_result(const BcdNumber* x, const char* function_name);

// Array calls. When one of the positional arguments is an array of records (a NumPy array of
// bcd58.dtype or any buffer of 32-byte records), applies the named library function element by
// element (keyword argument workers= splits the work over threads) and returns the new array.
// When no argument is an array it returns a new reference to Py_NotImplemented, so that the
// caller goes on with its scalar path. NULL with an exception set on failure. kwargs is a dict
// of the call's keyword arguments (only workers= reaches it), or NULL when there are none.
PyObject* bcd58_array_call(const char* function_name, PyObject* const* args, Py_ssize_t nargs,
                           PyObject* kwargs);

// Adds the array support (bcd58.dtype, array(), asarray(), the array type) to the module.
// Returns 0, or -1 with an exception set. NumPy is optional: without it the module still imports.
int bcd58_arrays_init(PyObject* module);

#ifdef __cplusplus
}
#endif

#endif
