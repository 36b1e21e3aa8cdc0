// Array support of the extension module: the functions over arrays of 32-byte records, split
// over threads with the GIL released; bcd58.DecimalArray, which needs nothing beyond Python;
// and, when NumPy is installed, bcd58.dtype and bcd58.array().
//
// What counts as an array of records: a bcd58.DecimalArray, or any object with the buffer
// protocol of at least one dimension that is C-contiguous (a NumPy array that is not is copied
// into one that is) and whose items are either
//   - 32 bytes each, one record per item (a NumPy array of bcd58.dtype, or of "V32" or "S32"),
//     except items that are numbers or text (complex long double, "U8"), or
//   - single bytes (bytes, bytearray, uint8 arrays of any shape), whose length must then be a
//     multiple of 32.
// A buffer of no dimension (a NumPy scalar) is not an array.
//
// Results: a NumPy array of bcd58.dtype when an argument is a NumPy array (the shape of that
// argument when its items are records), otherwise a DecimalArray. Flags never raise on arrays:
// each element carries its flags as the single call gives them, and DecimalArray.is_error and
// .is_overflow are the masks.
#include <pthread.h>
#include <stdatomic.h>
#include <string.h>
#include <unistd.h>

#include "bcd58_module.h"

// ---- NumPy, imported on first use ----

static PyObject* numpy_module;  // the module, once imported
static PyObject* ndarray_type;  // numpy.ndarray
static PyObject* record_dtype;  // bcd58.dtype

// NumPy if it has been imported by anyone (no import is attempted); borrowed, or NULL.
static PyObject* numpy_if_loaded(void) {
    if (numpy_module != NULL) return numpy_module;
    PyObject* module = PyDict_GetItemString(PyImport_GetModuleDict(), "numpy");
    if (module == NULL) return NULL;
    PyObject* type = PyObject_GetAttrString(module, "ndarray");
    if (type == NULL) {  // NumPy in the middle of its own import
        PyErr_Clear();
        return NULL;
    }
    Py_INCREF(module);
    numpy_module = module;
    ndarray_type = type;
    return numpy_module;
}

// NumPy, imported now if need be; NULL with ImportError naming what needed it.
static PyObject* numpy_required(const char* what) {
    if (numpy_module != NULL) return numpy_module;
    PyObject* imported = PyImport_ImportModule("numpy");
    if (imported == NULL) {
        if (PyErr_ExceptionMatches(PyExc_ImportError)) {
            PyErr_Clear();
            PyErr_Format(PyExc_ImportError,
                         "%s needs NumPy, which is not installed; bcd58.DecimalArray "
                         "works without it",
                         what);
        }
        return NULL;
    }
    PyObject* type = PyObject_GetAttrString(imported, "ndarray");
    if (type == NULL) {
        Py_DECREF(imported);
        return NULL;
    }
    numpy_module = imported;
    ndarray_type = type;
    return numpy_module;
}

static int is_ndarray(PyObject* obj) {
    if (numpy_if_loaded() == NULL) return 0;
    return PyObject_TypeCheck(obj, (PyTypeObject*)ndarray_type);
}

// bcd58.dtype: flag byte, two bytes of packed exponent digits, 29 of packed mantissa digits.
static PyObject* get_record_dtype(void) {
    if (record_dtype != NULL) return record_dtype;
    PyObject* np = numpy_required("bcd58.dtype");
    if (np == NULL) return NULL;
    PyObject* fields = Py_BuildValue("[(ss)(ss(i))(ss(i))]", "flags", "u1", "exponent", "u1", 2,
                                     "mantissa", "u1", 29);
    if (fields == NULL) return NULL;
    PyObject* dtype = PyObject_CallMethod(np, "dtype", "O", fields);
    Py_DECREF(fields);
    if (dtype == NULL) return NULL;
    record_dtype = dtype;
    return record_dtype;
}

// ---- Reading arrays of records ----

// The buffer format of a DecimalArray: NumPy reads it as bcd58.dtype.
static const char kRecordFormat[] = "T{B:flags:(2)B:exponent:(29)B:mantissa:}";

typedef struct {
    Py_buffer view;
    PyObject* holder;  // the object whose buffer is held (a contiguous copy, perhaps)
    const BcdNumber* records;
    Py_ssize_t n;
    int numpy;         // the argument is a NumPy array
    int record_items;  // items are whole records (so the shape carries over)
} Records;

static void records_release(Records* r) {
    if (r->holder != NULL) {
        PyBuffer_Release(&r->view);
        Py_CLEAR(r->holder);
    }
}

// Whether items of this format and size are records: 32-byte items other than numbers and
// text, or single bytes. 1 for records, 0 for bytes, -1 (TypeError set) otherwise.
static int item_kind(const Py_buffer* view) {
    const char* format = view->format;
    if (view->itemsize == 32) {
        size_t length = format ? strlen(format) : 0;
        if (format && (strcmp(format, "Zg") == 0 || (length > 0 && format[length - 1] == 'w'))) {
            PyErr_Format(PyExc_TypeError,
                         "an array of records holds 32-byte records, not numbers or text "
                         "(item format '%s')",
                         format);
            return -1;
        }
        return 1;
    }
    if (view->itemsize == 1 &&
        (format == NULL || strcmp(format, "B") == 0 || strcmp(format, "b") == 0 ||
         strcmp(format, "c") == 0 || strcmp(format, "s") == 0 || strcmp(format, "1s") == 0))
        return 0;
    PyErr_Format(PyExc_TypeError,
                 "an array of records holds 32-byte records or bytes; its items are %zd "
                 "bytes (format '%s')",
                 view->itemsize, format ? format : "B");
    return -1;
}

// Fills r from an array argument. 0, or -1 with an exception set.
static int records_get(PyObject* obj, Records* r) {
    memset(r, 0, sizeof *r);
    r->numpy = is_ndarray(obj);
    PyObject* holder;
    if (r->numpy) {
        // a NumPy array with strides: its records copied into a contiguous array
        holder = PyObject_CallMethod(numpy_module, "ascontiguousarray", "O", obj);
        if (holder == NULL) return -1;
    } else {
        holder = obj;
        Py_INCREF(holder);
    }
    if (PyObject_GetBuffer(holder, &r->view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) {
        Py_DECREF(holder);
        return -1;
    }
    r->holder = holder;
    const int kind = item_kind(&r->view);
    if (kind < 0) {
        records_release(r);
        return -1;
    }
    if (kind == 0 && r->view.len % 32 != 0) {
        PyErr_Format(PyExc_ValueError,
                     "a buffer of records holds a multiple of 32 bytes; this one holds %zd",
                     r->view.len);
        records_release(r);
        return -1;
    }
    r->record_items = kind;
    r->records = (const BcdNumber*)r->view.buf;
    r->n = r->view.len / 32;
    return 0;
}

// ---- bcd58.DecimalArray ----

typedef struct {
    PyObject_HEAD BcdNumber* records;
    Py_ssize_t n;
    Py_buffer view;  // the buffer of base when the array is a view
    PyObject* base;  // NULL when the array owns its records
} ArrayObject;

static PyTypeObject ArrayType;

static ArrayObject* array_alloc(Py_ssize_t n) {
    ArrayObject* a = PyObject_New(ArrayObject, &ArrayType);
    if (a == NULL) return NULL;
    a->base = NULL;
    a->n = n;
    a->records = PyMem_Malloc(n > 0 ? (size_t)n * sizeof(BcdNumber) : 1);
    if (a->records == NULL) {
        a->n = 0;
        Py_DECREF(a);
        PyErr_NoMemory();
        return NULL;
    }
    return a;
}

static void array_dealloc(ArrayObject* a) {
    if (a->base != NULL) {
        PyBuffer_Release(&a->view);
        Py_DECREF(a->base);
    } else {
        PyMem_Free(a->records);
    }
    PyObject_Free(a);
}

// A DecimalArray that reads the records of an array argument in place.
static PyObject* array_view(PyObject* obj) {
    Records r;
    if (records_get(obj, &r) != 0) return NULL;
    ArrayObject* a = PyObject_New(ArrayObject, &ArrayType);
    if (a == NULL) {
        records_release(&r);
        return NULL;
    }
    a->view = r.view;
    a->base = r.holder;
    a->records = (BcdNumber*)r.records;
    a->n = r.n;
    return (PyObject*)a;
}

static int is_array_argument(PyObject* obj);

// A new DecimalArray holding copies of the records of an array, or of the conversions of the
// items of any other iterable.
static PyObject* array_from(PyObject* obj) {
    if (is_array_argument(obj)) {
        Records r;
        if (records_get(obj, &r) == 0) {
            ArrayObject* a = array_alloc(r.n);
            if (a != NULL) memcpy(a->records, r.records, (size_t)r.n * sizeof(BcdNumber));
            records_release(&r);
            return (PyObject*)a;
        }
        // A buffer of other items (a NumPy array of floats or of texts) is converted item by
        // item, in the order of its elements whatever its shape.
        if (!PyErr_ExceptionMatches(PyExc_TypeError)) return NULL;
        PyErr_Clear();
        if (is_ndarray(obj)) {
            PyObject* flat = PyObject_CallMethod(obj, "ravel", NULL);
            PyObject* list = flat ? PyObject_CallMethod(flat, "tolist", NULL) : NULL;
            Py_XDECREF(flat);
            if (list == NULL) return NULL;
            PyObject* a = array_from(list);
            Py_DECREF(list);
            return a;
        }
    }
    if (PyUnicode_Check(obj)) {
        PyErr_SetString(PyExc_TypeError,
                        "a DecimalArray is built from an iterable of numbers, not from a str");
        return NULL;
    }
    PyObject* seq = PySequence_Fast(obj,
                                    "a DecimalArray is built from an iterable of numbers "
                                    "or a buffer of 32-byte records");
    if (seq == NULL) return NULL;
    const Py_ssize_t n = PySequence_Fast_GET_SIZE(seq);
    ArrayObject* a = array_alloc(n);
    if (a == NULL) {
        Py_DECREF(seq);
        return NULL;
    }
    PyObject** items = PySequence_Fast_ITEMS(seq);
    for (Py_ssize_t i = 0; i < n; ++i) {
        if (bcd58_to_record(items[i], &a->records[i]) != 0) {
            Py_DECREF(seq);
            Py_DECREF(a);
            return NULL;
        }
    }
    Py_DECREF(seq);
    return (PyObject*)a;
}

static PyObject* array_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    (void)type;
    static char* keywords[] = {"values", NULL};
    PyObject* values = NULL;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O:DecimalArray", keywords, &values))
        return NULL;
    if (values == NULL) return (PyObject*)array_alloc(0);
    return array_from(values);
}

static Py_ssize_t array_length(ArrayObject* a) {
    return a->n;
}

static PyObject* array_item(ArrayObject* a, Py_ssize_t i) {
    if (i < 0 || i >= a->n) {
        PyErr_SetString(PyExc_IndexError, "DecimalArray index out of range");
        return NULL;
    }
    return bcd58_from_record(&a->records[i]);
}

static PyObject* array_subscript(ArrayObject* a, PyObject* key) {
    if (PySlice_Check(key)) {
        Py_ssize_t start, stop, step;
        if (PySlice_Unpack(key, &start, &stop, &step) < 0) return NULL;
        const Py_ssize_t n = PySlice_AdjustIndices(a->n, &start, &stop, step);
        ArrayObject* out = array_alloc(n);
        if (out == NULL) return NULL;
        for (Py_ssize_t k = 0, i = start; k < n; ++k, i += step) out->records[k] = a->records[i];
        return (PyObject*)out;
    }
    Py_ssize_t i = PyNumber_AsSsize_t(key, PyExc_IndexError);
    if (i == -1 && PyErr_Occurred()) return NULL;
    if (i < 0) i += a->n;
    return array_item(a, i);
}

static int array_getbuffer(ArrayObject* a, Py_buffer* view, int flags) {
    if (flags & PyBUF_WRITABLE) {
        PyErr_SetString(PyExc_BufferError, "a DecimalArray is read-only");
        view->obj = NULL;
        return -1;
    }
    if (PyBuffer_FillInfo(view, (PyObject*)a, a->records, a->n * 32, 1, PyBUF_SIMPLE) != 0)
        return -1;
    view->itemsize = 32;
    view->ndim = 1;
    view->format = (flags & PyBUF_FORMAT) ? (char*)kRecordFormat : NULL;
    // shape and strides live in the view's spare fields: internal is free for the exporter
    view->shape = (flags & PyBUF_ND) ? &a->n : NULL;
    static Py_ssize_t record_stride = 32;
    view->strides = (flags & PyBUF_STRIDES) == PyBUF_STRIDES ? &record_stride : NULL;
    return 0;
}

static PyBufferProcs array_as_buffer = {(getbufferproc)array_getbuffer, NULL};

// A mask of one flag: a NumPy bool array when NumPy is installed, else a list of bools.
static PyObject* flag_mask(ArrayObject* a, uint8_t flag) {
    PyObject* list = PyList_New(a->n);
    if (list == NULL) return NULL;
    for (Py_ssize_t i = 0; i < a->n; ++i) {
        PyObject* b = (a->records[i].bytes[0] & flag) ? Py_True : Py_False;
        Py_INCREF(b);
        PyList_SET_ITEM(list, i, b);
    }
    PyObject* np = numpy_if_loaded();
    if (np == NULL) return list;
    PyObject* mask = PyObject_CallMethod(np, "array", "Os", list, "bool");
    Py_DECREF(list);
    return mask;
}

static PyObject* array_is_error(ArrayObject* a, void* closure) {
    (void)closure;
    return flag_mask(a, FLAG_ERROR);
}

static PyObject* array_is_overflow(ArrayObject* a, void* closure) {
    (void)closure;
    return flag_mask(a, FLAG_OVERFLOW);
}

// The doubles: nearest to each value, +-inf for saturated values, NaN for a domain error.
static double record_double(const BcdNumber* x) {
    if (x->bytes[0] & FLAG_ERROR) return Py_NAN;
    return bcd_to_double(x);
}

static PyObject* array_to_float(ArrayObject* a, PyObject* unused) {
    (void)unused;
    PyObject* np = numpy_if_loaded();
    if (np == NULL) {
        // array.array('d') without NumPy
        PyObject* module = PyImport_ImportModule("array");
        if (module == NULL) return NULL;
        PyObject* out = PyObject_CallMethod(module, "array", "s", "d");
        Py_DECREF(module);
        if (out == NULL) return NULL;
        for (Py_ssize_t i = 0; i < a->n; ++i) {
            PyObject* r = PyObject_CallMethod(out, "append", "d", record_double(&a->records[i]));
            if (r == NULL) {
                Py_DECREF(out);
                return NULL;
            }
            Py_DECREF(r);
        }
        return out;
    }
    PyObject* out = PyObject_CallMethod(np, "empty", "ns", a->n, "float64");
    if (out == NULL) return NULL;
    Py_buffer view;
    if (PyObject_GetBuffer(out, &view, PyBUF_C_CONTIGUOUS | PyBUF_WRITABLE) != 0) {
        Py_DECREF(out);
        return NULL;
    }
    double* d = view.buf;
    for (Py_ssize_t i = 0; i < a->n; ++i) d[i] = record_double(&a->records[i]);
    PyBuffer_Release(&view);
    return out;
}

static PyObject* array_to_strings(ArrayObject* a, PyObject* unused) {
    (void)unused;
    PyObject* list = PyList_New(a->n);
    if (list == NULL) return NULL;
    for (Py_ssize_t i = 0; i < a->n; ++i) {
        PyObject* value = bcd58_from_record(&a->records[i]);
        PyObject* text = value ? PyObject_Str(value) : NULL;
        Py_XDECREF(value);
        if (text == NULL) {
            Py_DECREF(list);
            return NULL;
        }
        PyList_SET_ITEM(list, i, text);
    }
    return list;
}

static PyObject* array_to_bytes(ArrayObject* a, PyObject* unused) {
    (void)unused;
    return PyBytes_FromStringAndSize((const char*)a->records, a->n * 32);
}

static PyObject* array_reduce(ArrayObject* a, PyObject* unused) {
    (void)unused;
    PyObject* bytes = array_to_bytes(a, NULL);
    if (bytes == NULL) return NULL;
    return Py_BuildValue("O(N)", (PyObject*)Py_TYPE(a), bytes);
}

static PyObject* array_repr(ArrayObject* a) {
    const Py_ssize_t shown = a->n <= 8 ? a->n : 6;
    PyObject* parts = PyList_New(0);
    if (parts == NULL) return NULL;
    for (Py_ssize_t i = 0; i < shown; ++i) {
        PyObject* value = bcd58_from_record(&a->records[i]);
        PyObject* text = value ? PyObject_Str(value) : NULL;
        Py_XDECREF(value);
        PyObject* quoted = text ? PyObject_Repr(text) : NULL;
        Py_XDECREF(text);
        if (quoted == NULL || PyList_Append(parts, quoted) != 0) {
            Py_XDECREF(quoted);
            Py_DECREF(parts);
            return NULL;
        }
        Py_DECREF(quoted);
    }
    if (shown < a->n) {
        PyObject* more = PyUnicode_FromFormat("... (%zd records)", a->n);
        if (more == NULL || PyList_Append(parts, more) != 0) {
            Py_XDECREF(more);
            Py_DECREF(parts);
            return NULL;
        }
        Py_DECREF(more);
    }
    PyObject* separator = PyUnicode_FromString(", ");
    PyObject* joined = separator ? PyUnicode_Join(separator, parts) : NULL;
    Py_XDECREF(separator);
    Py_DECREF(parts);
    if (joined == NULL) return NULL;
    PyObject* repr = PyUnicode_FromFormat("DecimalArray([%U])", joined);
    Py_DECREF(joined);
    return repr;
}

static PyMethodDef array_methods[] = {
    {"to_float", (PyCFunction)array_to_float, METH_NOARGS,
     "to_float()\n--\n\nThe nearest double of each record: a NumPy float64 array when NumPy is "
     "installed, else an array.array('d'). Saturated values give +-inf, domain errors NaN."},
    {"to_strings", (PyCFunction)array_to_strings, METH_NOARGS,
     "to_strings()\n--\n\nThe list of str() of each element, the shortest exact decimals."},
    {"to_bytes", (PyCFunction)array_to_bytes, METH_NOARGS,
     "to_bytes()\n--\n\nThe records, 32 bytes each, as one bytes object."},
    {"__reduce__", (PyCFunction)array_reduce, METH_NOARGS, NULL},
    {NULL, NULL, 0, NULL},
};

static PyGetSetDef array_getset[] = {
    {"is_error", (getter)array_is_error, NULL,
     "Mask of the records that carry FLAG_ERROR (domain errors, zero divisors, poles of "
     "Gamma).",
     NULL},
    {"is_overflow", (getter)array_is_overflow, NULL,
     "Mask of the records that carry FLAG_OVERFLOW (saturated values +-MAX).", NULL},
    {NULL, NULL, NULL, NULL, NULL},
};

static PySequenceMethods array_as_sequence = {
    .sq_length = (lenfunc)array_length,
    .sq_item = (ssizeargfunc)array_item,
};

static PyMappingMethods array_as_mapping = {
    .mp_length = (lenfunc)array_length,
    .mp_subscript = (binaryfunc)array_subscript,
};

static PyTypeObject ArrayType = {
    PyVarObject_HEAD_INIT(NULL, 0).tp_name = "bcd58.DecimalArray",
    .tp_basicsize = sizeof(ArrayObject),
    .tp_dealloc = (destructor)array_dealloc,
    .tp_repr = (reprfunc)array_repr,
    .tp_as_sequence = &array_as_sequence,
    .tp_as_mapping = &array_as_mapping,
    .tp_as_buffer = &array_as_buffer,
    .tp_flags = Py_TPFLAGS_DEFAULT,
    .tp_doc =
        "DecimalArray(values=())\n--\n\n"
        "A read-only one-dimensional array of bcd58 records (32 bytes each), made from "
        "an iterable of numbers (anything Decimal() takes) or copied from a buffer of "
        "records. It works without NumPy; with NumPy, numpy.asarray(a) views it as an "
        "array of bcd58.dtype. Indexing gives Decimal values.",
    .tp_methods = array_methods,
    .tp_getset = array_getset,
    .tp_new = array_new,
};

// ---- Which arguments are arrays ----

static int is_array_argument(PyObject* obj) {
    if (Py_IS_TYPE(obj, &ArrayType)) return 1;
    if (PyObject_TypeCheck(obj, Bcd58_DecimalType) || PyFloat_Check(obj) || PyLong_Check(obj) ||
        PyUnicode_Check(obj) || !PyObject_CheckBuffer(obj))
        return 0;
    Py_buffer view;
    if (PyObject_GetBuffer(obj, &view, PyBUF_RECORDS_RO) != 0) {
        // A buffer that cannot describe itself with strides (rare): an array, and the strict
        // request later reports what is wrong with it.
        PyErr_Clear();
        return 1;
    }
    const int array = view.ndim >= 1;  // a NumPy scalar has no dimension
    PyBuffer_Release(&view);
    return array;
}

// ---- The parallel loop ----

// Elements per block taken by a worker; a scalar operand of a two-argument call is repeated
// over one block.
#define BLOCK 64

typedef struct {
    int op;
    int arity;
    const BcdNumber* a;
    const BcdNumber* b;
    int a_step;  // 1 along the array, 0 for one record repeated
    int b_step;
    BcdNumber* out;
    size_t n;
    size_t chunk;        // elements a worker takes at a time, a multiple of BLOCK
    atomic_size_t next;  // the first element not yet taken
} Job;

static void run_range(const Job* job, size_t lo, size_t hi) {
    if (job->arity == 1) {
        bcd_map1(job->op, job->a + lo, job->out + lo, hi - lo);
        return;
    }
    if (job->a_step && job->b_step) {
        bcd_map2(job->op, job->a + lo, job->b + lo, job->out + lo, hi - lo);
        return;
    }
    BcdNumber repeated[BLOCK];
    const BcdNumber* scalar = job->a_step ? job->b : job->a;
    for (int k = 0; k < BLOCK; ++k) repeated[k] = *scalar;
    for (size_t i = lo; i < hi; i += BLOCK) {
        const size_t m = hi - i < BLOCK ? hi - i : BLOCK;
        const BcdNumber* a = job->a_step ? job->a + i : repeated;
        const BcdNumber* b = job->b_step ? job->b + i : repeated;
        bcd_map2(job->op, a, b, job->out + i, m);
    }
}

static void* worker(void* arg) {
    Job* job = arg;
    for (;;) {
        const size_t lo = atomic_fetch_add(&job->next, job->chunk);
        if (lo >= job->n) break;
        run_range(job, lo, lo + job->chunk < job->n ? lo + job->chunk : job->n);
    }
    return NULL;
}

#define MAX_WORKERS 256

// The operations that take tens of nanoseconds: a thread pays off only on long arrays.
static int is_cheap(int op) {
    switch (op) {
        case BCD_OP_COPY:
        case BCD_OP_ABS:
        case BCD_OP_NEG:
        case BCD_OP_CHS:
        case BCD_OP_INT:
        case BCD_OP_FRAC:
        case BCD_OP_EXPONENT:
        case BCD_OP_ADD:
        case BCD_OP_SUB:
        case BCD_OP_MUL:
        case BCD_OP_MAX:
        case BCD_OP_MIN:
            return 1;
        default:
            return 0;
    }
}

// Runs the job on up to `workers` threads, the calling one included. Called without the GIL.
static void run_job(Job* job, int workers) {
    const size_t per_worker = is_cheap(job->op) ? 32768 : 512;
    size_t useful = (job->n + per_worker - 1) / per_worker;
    if (useful < 1) useful = 1;
    if ((size_t)workers > useful) workers = (int)useful;
    // Blocks small enough that fast threads take over from slow ones on a loaded machine.
    size_t chunk = job->n / ((size_t)workers * 16);
    if (chunk < BLOCK) chunk = BLOCK;
    if (chunk > 65536) chunk = 65536;
    job->chunk = (chunk + BLOCK - 1) / BLOCK * BLOCK;
    atomic_init(&job->next, 0);
    pthread_t threads[MAX_WORKERS];
    int started = 0;
    for (int t = 1; t < workers; ++t) {
        // A thread that cannot be started leaves its share to the others.
        if (pthread_create(&threads[started], NULL, worker, job) == 0) ++started;
    }
    worker(job);
    for (int t = 0; t < started; ++t) pthread_join(threads[t], NULL);
}

static int default_workers(void) {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    if (n < 1) return 1;
    return n > MAX_WORKERS ? MAX_WORKERS : (int)n;
}

// workers=: None for the core count, else an int >= 1 (above MAX_WORKERS counts as it).
static int parse_workers(PyObject* kwargs, int* workers) {
    *workers = default_workers();
    if (kwargs == NULL) return 0;
    PyObject* key;
    PyObject* value;
    Py_ssize_t pos = 0;
    while (PyDict_Next(kwargs, &pos, &key, &value)) {
        if (!PyUnicode_Check(key) || PyUnicode_CompareWithASCIIString(key, "workers") != 0) {
            PyErr_Format(PyExc_TypeError, "unexpected keyword argument %R", key);
            return -1;
        }
        if (value == Py_None) continue;
        if (!PyLong_Check(value)) {
            PyErr_SetString(PyExc_TypeError, "workers must be an int or None");
            return -1;
        }
        const long w = PyLong_AsLong(value);
        if (w == -1 && PyErr_Occurred()) {
            if (!PyErr_ExceptionMatches(PyExc_OverflowError)) return -1;
            PyErr_Clear();
            *workers = MAX_WORKERS;
            continue;
        }
        if (w < 1) {
            PyErr_SetString(PyExc_ValueError, "workers must be at least 1");
            return -1;
        }
        *workers = w > MAX_WORKERS ? MAX_WORKERS : (int)w;
    }
    return 0;
}

static int find_op(const char* name) {
    for (int op = 0; op < BCD_OP_COUNT; ++op) {
        if (strcmp(bcd_op_name(op), name) == 0) return op;
    }
    return -1;
}

// The result array: a NumPy array of bcd58.dtype (of the given shape, or of n records when
// shape is NULL) or a DecimalArray of n records. Its records are written through *out; for a
// NumPy result *view holds its buffer until the caller releases it.
static PyObject* new_result(int numpy, const Py_buffer* shape, Py_ssize_t n, BcdNumber** out,
                            Py_buffer* view) {
    if (!numpy) {
        ArrayObject* a = array_alloc(n);
        if (a == NULL) return NULL;
        *out = a->records;
        return (PyObject*)a;
    }
    PyObject* dtype = get_record_dtype();
    if (dtype == NULL) return NULL;
    PyObject* dims = PyTuple_New(shape ? shape->ndim : 1);
    if (dims == NULL) return NULL;
    for (int d = 0; d < (shape ? shape->ndim : 1); ++d) {
        PyObject* size = PyLong_FromSsize_t(shape ? shape->shape[d] : n);
        if (size == NULL) {
            Py_DECREF(dims);
            return NULL;
        }
        PyTuple_SET_ITEM(dims, d, size);
    }
    PyObject* result = PyObject_CallMethod(numpy_module, "empty", "OO", dims, dtype);
    Py_DECREF(dims);
    if (result == NULL) return NULL;
    if (PyObject_GetBuffer(result, view, PyBUF_C_CONTIGUOUS | PyBUF_WRITABLE) != 0) {
        Py_DECREF(result);
        return NULL;
    }
    *out = view->buf;
    return result;
}

PyObject* bcd58_array_call(const char* function_name, PyObject* const* args, Py_ssize_t nargs,
                           PyObject* kwargs) {
    int any_array = 0;
    for (Py_ssize_t i = 0; i < nargs; ++i) any_array |= is_array_argument(args[i]);
    if (!any_array) Py_RETURN_NOTIMPLEMENTED;

    const int op = find_op(function_name);
    if (op < 0) {
        PyErr_Format(PyExc_TypeError, "%s() does not take arrays", function_name);
        return NULL;
    }
    const int arity = bcd_op_arity(op);
    if (nargs != arity) {
        PyErr_Format(PyExc_TypeError, "%s() takes %d argument%s (%zd given)", function_name, arity,
                     arity == 1 ? "" : "s", nargs);
        return NULL;
    }
    int workers;
    if (parse_workers(kwargs, &workers) != 0) return NULL;

    Records in[2];
    memset(in, 0, sizeof in);
    BcdNumber scalar[2];
    int along[2] = {0, 0};  // the argument is an array walked along (else one record repeated)
    Py_ssize_t n = 1;
    int numpy = 0;
    PyObject* result = NULL;
    Py_buffer out_view;
    BcdNumber* out = NULL;
    const Py_buffer* shape = NULL;
    for (int i = 0; i < arity; ++i) {
        if (!is_array_argument(args[i])) {
            if (bcd58_to_record(args[i], &scalar[i]) != 0) goto done;
            continue;
        }
        if (records_get(args[i], &in[i]) != 0) goto done;
        along[i] = 1;
        numpy |= in[i].numpy;
        if (in[i].n != 1 && n != 1 && in[i].n != n) {
            PyErr_Format(PyExc_ValueError, "%s(): arrays of %zd and %zd records do not match",
                         function_name, n, in[i].n);
            goto done;
        }
        if (in[i].n != 1) n = in[i].n;
    }
    for (int i = 0; i < arity; ++i) {
        if (!along[i]) continue;
        if (in[i].n == 1 && n != 1) {
            // an array of one record beside a longer one: broadcast like a scalar
            scalar[i] = in[i].records[0];
            along[i] = 0;
        } else if (shape == NULL && in[i].numpy && in[i].record_items) {
            shape = &in[i].view;  // the result keeps the shape of a NumPy array of records
        }
    }
    result = new_result(numpy, shape, n, &out, &out_view);
    if (result == NULL) goto done;

    Job job;
    job.op = op;
    job.arity = arity;
    job.a = along[0] ? in[0].records : &scalar[0];
    job.a_step = along[0];
    job.b = arity == 1 ? NULL : along[1] ? in[1].records : &scalar[1];
    job.b_step = arity == 1 || along[1];
    job.out = out;
    job.n = (size_t)n;
    Py_BEGIN_ALLOW_THREADS;
    run_job(&job, workers);
    Py_END_ALLOW_THREADS;
    if (numpy) PyBuffer_Release(&out_view);

done:
    for (int i = 0; i < arity; ++i) records_release(&in[i]);
    return result;
}

// ---- Module functions ----

static PyObject* module_asarray(PyObject* self, PyObject* obj) {
    (void)self;
    if (Py_IS_TYPE(obj, &ArrayType)) {
        Py_INCREF(obj);
        return obj;
    }
    if (is_array_argument(obj)) return array_view(obj);
    return array_from(obj);
}

static PyObject* module_array(PyObject* self, PyObject* obj) {
    (void)self;
    PyObject* dtype = get_record_dtype();
    if (dtype == NULL) return NULL;
    PyObject* records = array_from(obj);
    if (records == NULL) return NULL;
    ArrayObject* a = (ArrayObject*)records;
    PyObject* out = PyObject_CallMethod(numpy_module, "empty", "nO", a->n, dtype);
    if (out != NULL) {
        Py_buffer view;
        if (PyObject_GetBuffer(out, &view, PyBUF_C_CONTIGUOUS | PyBUF_WRITABLE) != 0) {
            Py_CLEAR(out);
        } else {
            memcpy(view.buf, a->records, (size_t)a->n * sizeof(BcdNumber));
            PyBuffer_Release(&view);
        }
    }
    Py_DECREF(records);
    // A NumPy array of numbers or texts keeps its shape.
    if (out != NULL && is_ndarray(obj)) {
        PyObject* shape = PyObject_GetAttrString(obj, "shape");
        PyObject* shaped = shape ? PyObject_CallMethod(out, "reshape", "O", shape) : NULL;
        Py_XDECREF(shape);
        Py_DECREF(out);
        out = shaped;
    }
    return out;
}

// bcd58.dtype is made on first access, so that importing the module does not import NumPy.
static PyObject* module_getattr(PyObject* self, PyObject* name) {
    (void)self;
    if (PyUnicode_Check(name) && PyUnicode_CompareWithASCIIString(name, "dtype") == 0) {
        PyObject* dtype = get_record_dtype();
        Py_XINCREF(dtype);
        return dtype;
    }
    PyErr_Format(PyExc_AttributeError, "module 'bcd58' has no attribute %R", name);
    return NULL;
}

static PyMethodDef array_functions[] = {
    {"asarray", module_asarray, METH_O,
     "asarray(x)\n--\n\nx as a DecimalArray: a DecimalArray itself; a buffer of 32-byte records "
     "(a NumPy array of bcd58.dtype, bytes, ...) viewed in place, without a copy; any other "
     "iterable converted element by element. Then .to_float() and .to_strings() give doubles "
     "and texts."},
    {"array", module_array, METH_O,
     "array(values)\n--\n\nA new NumPy array of bcd58.dtype: the records of a buffer of "
     "records copied, or the conversions of an iterable of numbers (anything Decimal() takes); "
     "a NumPy array of numbers or texts keeps its shape, other input gives one dimension. "
     "Needs NumPy."},
    {"__getattr__", module_getattr, METH_O, NULL},
    {NULL, NULL, 0, NULL},
};

int bcd58_arrays_init(PyObject* module) {
    if (PyType_Ready(&ArrayType) != 0) return -1;
    Py_INCREF(&ArrayType);
    if (PyModule_AddObject(module, "DecimalArray", (PyObject*)&ArrayType) != 0) {
        Py_DECREF(&ArrayType);
        return -1;
    }
    return PyModule_AddFunctions(module, array_functions);
}
