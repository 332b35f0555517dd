/* SPDX-License-Identifier: MIT */
/*
 * The ufuncs ctan, ctanh, ccos, ccosh, csin, csinh and cexp over the
 * library's array forms (tavrin_ctan_n, ...), and carg over tavrin_carg_n
 * (complex128 -> float64, complex64 -> float32, the same two ways). One
 * loop per dtype:
 *
 * complex128  contiguous runs go to the array form as they are (in place
 *             too: the form allows w == z); strided operands are gathered
 *             into a chunk on the stack, computed there and scattered, so
 *             every element has the bits of the scalar function.
 * complex64   gathered into doubles (exactly), computed by the complex128
 *             form, each part rounded once to float on the way out.
 *
 * numpy owns everything else: type resolution and casting, broadcasting,
 * out= and where=, copies of overlapping operands, the GIL (released around
 * loops that need no Python objects) and the floating-point warnings (it
 * clears the status flags before the loops and tests them after, against
 * np.errstate). The loops leave the flags as the arithmetic raises them.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <complex.h>
#include <fenv.h>
#include <numpy/arrayobject.h>
#include <numpy/ufuncobject.h>
#include <string.h>
#include <tavrin_complex.h>
#include <tavrin_subr.h>

#include "docstrings.h"

typedef void (*array_form)(size_t n, const double _Complex *z, double _Complex *w);
typedef double _Complex (*scalar_form)(double _Complex z);

struct function {
  const char *name;
  const char *doc;
  array_form array;
  scalar_form scalar;
};

static const struct function functions[] = {
    {"ctan", CTAN_DOC, tavrin_ctan_n, tavrin_ctan},
    {"ctanh", CTANH_DOC, tavrin_ctanh_n, tavrin_ctanh},
    {"ccos", CCOS_DOC, tavrin_ccos_n, tavrin_ccos},
    {"ccosh", CCOSH_DOC, tavrin_ccosh_n, tavrin_ccosh},
    {"csin", CSIN_DOC, tavrin_csin_n, tavrin_csin},
    {"csinh", CSINH_DOC, tavrin_csinh_n, tavrin_csinh},
    {"cexp", CEXP_DOC, tavrin_cexp_n, tavrin_cexp},
};
enum { function_count = sizeof functions / sizeof functions[0] };

/* Elements per gathered chunk: 4 KiB on the stack, a whole number of the
 * array forms' blocks. */
enum { chunk = 256 };

static void loop_cdouble(char **args, const npy_intp *dimensions, const npy_intp *steps,
                         void *data) {
  const array_form f = ((const struct function *)data)->array;
  const npy_intp n = dimensions[0], in_step = steps[0], out_step = steps[1];
  char *in = args[0], *out = args[1];
  const npy_intp size = (npy_intp)sizeof(double _Complex);
  if (in_step == size && out_step == size) {
    f((size_t)n, (const double _Complex *)in, (double _Complex *)out);
    return;
  }
  double _Complex buffer[chunk];
  for (npy_intp start = 0; start < n; start += chunk) {
    const npy_intp m = n - start < chunk ? n - start : chunk;
    for (npy_intp i = 0; i < m; ++i)
      memcpy(&buffer[i], in + (start + i) * in_step, sizeof buffer[0]);
    f((size_t)m, buffer, buffer);
    for (npy_intp i = 0; i < m; ++i)
      memcpy(out + (start + i) * out_step, &buffer[i], sizeof buffer[0]);
  }
}

static void loop_cfloat(char **args, const npy_intp *dimensions, const npy_intp *steps,
                        void *data) {
  const array_form f = ((const struct function *)data)->array;
  const npy_intp n = dimensions[0], in_step = steps[0], out_step = steps[1];
  char *in = args[0], *out = args[1];
  double _Complex buffer[chunk];
  for (npy_intp start = 0; start < n; start += chunk) {
    const npy_intp m = n - start < chunk ? n - start : chunk;
    for (npy_intp i = 0; i < m; ++i) {
      float z[2];
      memcpy(z, in + (start + i) * in_step, sizeof z);
      double w[2] = {z[0], z[1]};
      memcpy(&buffer[i], w, sizeof buffer[0]);
    }
    f((size_t)m, buffer, buffer);
    for (npy_intp i = 0; i < m; ++i) {
      double z[2];
      memcpy(z, &buffer[i], sizeof z);
      float w[2] = {(float)z[0], (float)z[1]};
      memcpy(out + (start + i) * out_step, w, sizeof w);
    }
  }
}

/* carg: the argument as a real, the loops as above with a real output. */
static void loop_carg_cdouble(char **args, const npy_intp *dimensions, const npy_intp *steps,
                              void *data) {
  (void)data;
  const npy_intp n = dimensions[0], in_step = steps[0], out_step = steps[1];
  char *in = args[0], *out = args[1];
  if (in_step == (npy_intp)sizeof(double _Complex) && out_step == (npy_intp)sizeof(double)) {
    tavrin_carg_n((size_t)n, (const double _Complex *)in, (double *)out);
    return;
  }
  double _Complex buffer[chunk];
  double result[chunk];
  for (npy_intp start = 0; start < n; start += chunk) {
    const npy_intp m = n - start < chunk ? n - start : chunk;
    for (npy_intp i = 0; i < m; ++i)
      memcpy(&buffer[i], in + (start + i) * in_step, sizeof buffer[0]);
    tavrin_carg_n((size_t)m, buffer, result);
    for (npy_intp i = 0; i < m; ++i)
      memcpy(out + (start + i) * out_step, &result[i], sizeof result[0]);
  }
}

static void loop_carg_cfloat(char **args, const npy_intp *dimensions, const npy_intp *steps,
                             void *data) {
  (void)data;
  const npy_intp n = dimensions[0], in_step = steps[0], out_step = steps[1];
  char *in = args[0], *out = args[1];
  double _Complex buffer[chunk];
  double result[chunk];
  for (npy_intp start = 0; start < n; start += chunk) {
    const npy_intp m = n - start < chunk ? n - start : chunk;
    for (npy_intp i = 0; i < m; ++i) {
      float z[2];
      memcpy(z, in + (start + i) * in_step, sizeof z);
      double w[2] = {z[0], z[1]};
      memcpy(&buffer[i], w, sizeof buffer[0]);
    }
    tavrin_carg_n((size_t)m, buffer, result);
    for (npy_intp i = 0; i < m; ++i) {
      const float r = (float)result[i];
      memcpy(out + (start + i) * out_step, &r, sizeof r);
    }
  }
}

static PyUFuncGenericFunction carg_loops[] = {loop_carg_cfloat, loop_carg_cdouble};
static char carg_types[] = {NPY_CFLOAT, NPY_FLOAT, NPY_CDOUBLE, NPY_DOUBLE};
static void *carg_data[2];

static PyUFuncGenericFunction loops[] = {loop_cfloat, loop_cdouble};
static char types[] = {NPY_CFLOAT, NPY_CFLOAT, NPY_CDOUBLE, NPY_CDOUBLE};
static void *loop_data[function_count][2];

/* _scalar(name, z) -> (w, flags): the scalar function on one complex, and
 * the names of the exception flags that call raised ("invalid",
 * "divide", "overflow", "underflow"; inexact is left out). For tests: the
 * bits and the flags the array loops must agree with. The caller's flags
 * are kept. For "carg" w is tavrin_carg(z) + 0i. */
static PyObject *scalar(PyObject *self, PyObject *args) {
  (void)self;
  const char *name;
  Py_complex z;
  if (!PyArg_ParseTuple(args, "sD", &name, &z)) return NULL;
  const int is_carg = strcmp(name, "carg") == 0;
  for (int k = 0; k < function_count; ++k) {
    if (!is_carg && strcmp(name, functions[k].name) != 0) continue;
    double parts[2] = {z.real, z.imag};
    double _Complex arg, w;
    memcpy(&arg, parts, sizeof arg);
    fexcept_t saved;
    fegetexceptflag(&saved, FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
    double angle = 0.0;
    if (is_carg) {
      angle = tavrin_carg(arg);
    } else {
      w = functions[k].scalar(arg);
    }
    const int raised = fetestexcept(FE_ALL_EXCEPT);
    fesetexceptflag(&saved, FE_ALL_EXCEPT);
    if (is_carg) {
      parts[0] = angle;
      parts[1] = 0.0;
    } else {
      memcpy(parts, &w, sizeof parts);
    }
    static const struct {
      int flag;
      const char *name;
    } names[] = {{FE_INVALID, "invalid"},
                 {FE_DIVBYZERO, "divide"},
                 {FE_OVERFLOW, "overflow"},
                 {FE_UNDERFLOW, "underflow"}};
    PyObject *flags = PyList_New(0);
    for (size_t j = 0; flags != NULL && j < sizeof names / sizeof names[0]; ++j) {
      if (!(raised & names[j].flag)) continue;
      PyObject *s = PyUnicode_FromString(names[j].name);
      if (s == NULL || PyList_Append(flags, s) < 0) Py_CLEAR(flags);
      Py_XDECREF(s);
    }
    if (flags == NULL) return NULL;
    Py_complex result = {parts[0], parts[1]};
    return Py_BuildValue("(DN)", &result, flags);
  }
  PyErr_Format(PyExc_ValueError, "no function named %s", name);
  return NULL;
}

static PyObject *batch_target(PyObject *self, PyObject *args) {
  (void)self;
  (void)args;
  return PyUnicode_FromString(tavrin_subr_batch_target());
}

static PyMethodDef methods[] = {
    {"_scalar", scalar, METH_VARARGS,
     "_scalar(name, z) -> (w, flags): the scalar C function on z and the exception flags it "
     "raised (for tests)."},
    {"batch_target", batch_target, METH_NOARGS,
     "batch_target() -> str: the instruction set the array forms run on (AVX2, AVX3, ...)."},
    {NULL, NULL, 0, NULL},
};

static struct PyModuleDef module = {
    PyModuleDef_HEAD_INIT,
    "_ufuncs",
    "The library's complex functions as numpy ufuncs.",
    -1,
    methods,
    NULL,
    NULL,
    NULL,
    NULL,
};

PyMODINIT_FUNC PyInit__ufuncs(void) {
  import_array();
  import_umath();
  PyObject *m = PyModule_Create(&module);
  if (m == NULL) return NULL;
  /* The version of the library the extension was built against. */
  if (PyModule_AddObject(
          m, "__version__",
          PyUnicode_FromFormat("%d.%d.%d", TAVRIN_SUBR_VERSION_MAJOR, TAVRIN_SUBR_VERSION_MINOR,
                               TAVRIN_SUBR_VERSION_PATCH)) < 0) {
    Py_DECREF(m);
    return NULL;
  }
  carg_data[0] = carg_data[1] = NULL;
  PyObject *carg = PyUFunc_FromFuncAndData(carg_loops, carg_data, carg_types, 2, 1, 1, PyUFunc_None,
                                           "carg", CARG_DOC, 0);
  if (carg == NULL || PyModule_AddObject(m, "carg", carg) < 0) {
    Py_XDECREF(carg);
    Py_DECREF(m);
    return NULL;
  }
  for (int k = 0; k < function_count; ++k) {
    loop_data[k][0] = loop_data[k][1] = (void *)&functions[k];
    PyObject *f = PyUFunc_FromFuncAndData(loops, loop_data[k], types, 2, 1, 1, PyUFunc_None,
                                          functions[k].name, functions[k].doc, 0);
    if (f == NULL || PyModule_AddObject(m, functions[k].name, f) < 0) {
      Py_XDECREF(f);
      Py_DECREF(m);
      return NULL;
    }
  }
  return m;
}
