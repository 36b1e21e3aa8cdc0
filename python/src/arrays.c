// Array support of the extension module. Until the batch functions are wired in, no argument is
// treated as an array.
#include "bcd58_module.h"

PyObject* bcd58_array_call(const char* function_name, PyObject* const* args, Py_ssize_t nargs,
                           PyObject* kwargs) {
    (void)function_name;
    (void)args;
    (void)nargs;
    (void)kwargs;
    Py_RETURN_NOTIMPLEMENTED;
}

int bcd58_arrays_init(PyObject* module) {
    (void)module;
    return 0;
}
