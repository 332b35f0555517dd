/* SPDX-License-Identifier: MIT */
/*
 * The ufuncs ctan, ctanh, ccos, ccosh, csin, csinh, cexp, csqrt, clog, catanh and
 * catan over the
 * library's array forms (tavrin_ctan_n, ...), and cabs and carg over
 * tavrin_cabs_n and tavrin_carg_n (complex128 to float64, complex64 to
 * float32 through double, the result rounded once to float on the way
 * out). One loop per dtype:
 *
 * complex128  contiguous runs go to the array form as they are (in place
 *             too: the form allows w == z); strided operands are gathered
 *             into a chunk on the stack, computed there and scattered, so
 *             every element has the bits of the scalar function.
 * complex64   gathered into doubles (exactly), computed by the complex128
 *             form, each part rounded once to float on the way out.
 *
 * And cpow (tavrin_cpow_n), z^w of two complex inputs, broadcast by numpy,
 * over the same two dtypes.
 *
 * And cis (tavrin_cis_n), e^(ix) of a real x: float64 -> complex128, the
 * contiguous runs as they are, strided ones through a chunk on the stack;
 * float32 -> complex64, widened to double (exactly), computed in double,
 * each part rounded once to float.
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
    {"csqrt", CSQRT_DOC, tavrin_csqrt_n, tavrin_csqrt},
    {"clog", CLOG_DOC, tavrin_clog_n, tavrin_clog},
    {"catanh", CATANH_DOC, tavrin_catanh_n, tavrin_catanh},
    {"catan", CATAN_DOC, tavrin_catan_n, tavrin_catan},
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

/* The m results of buffer as complex64 at out, out_step bytes apart, each
 * part rounded once to float. */
static void store_rounded(const double _Complex *buffer, npy_intp m, char *out, npy_intp out_step) {
  for (npy_intp i = 0; i < m; ++i) {
    double z[2];
    memcpy(z, &buffer[i], sizeof z);
    float w[2] = {(float)z[0], (float)z[1]};
    memcpy(out + i * out_step, w, sizeof w);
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
    store_rounded(buffer, m, out + start * out_step, out_step);
  }
}

/* cis over float64 to complex128, and float32 to complex64 (in double, each
 * part rounded once). The array form needs x and w apart: numpy copies an
 * operand that overlaps the other (their types differ, so neither is the
 * other). */
static void loop_cis_double(char **args, const npy_intp *dimensions, const npy_intp *steps,
                            void *data) {
  (void)data;
  const npy_intp n = dimensions[0], in_step = steps[0], out_step = steps[1];
  char *in = args[0], *out = args[1];
  if (in_step == (npy_intp)sizeof(double) && out_step == (npy_intp)sizeof(double _Complex)) {
    tavrin_cis_n((size_t)n, (const double *)in, (double _Complex *)out);
    return;
  }
  double x[chunk];
  double _Complex buffer[chunk];
  for (npy_intp start = 0; start < n; start += chunk) {
    const npy_intp m = n - start < chunk ? n - start : chunk;
    for (npy_intp i = 0; i < m; ++i) memcpy(&x[i], in + (start + i) * in_step, sizeof x[0]);
    tavrin_cis_n((size_t)m, x, buffer);
    for (npy_intp i = 0; i < m; ++i)
      memcpy(out + (start + i) * out_step, &buffer[i], sizeof buffer[0]);
  }
}

static void loop_cis_float(char **args, const npy_intp *dimensions, const npy_intp *steps,
                           void *data) {
  (void)data;
  const npy_intp n = dimensions[0], in_step = steps[0], out_step = steps[1];
  char *in = args[0], *out = args[1];
  double x[chunk];
  double _Complex buffer[chunk];
  for (npy_intp start = 0; start < n; start += chunk) {
    const npy_intp m = n - start < chunk ? n - start : chunk;
    for (npy_intp i = 0; i < m; ++i) {
      float v;
      memcpy(&v, in + (start + i) * in_step, sizeof v);
      x[i] = v;
    }
    tavrin_cis_n((size_t)m, x, buffer);
    store_rounded(buffer, m, out + start * out_step, out_step);
  }
}

static PyUFuncGenericFunction cis_loops[] = {loop_cis_float, loop_cis_double};
static char cis_types[] = {NPY_FLOAT, NPY_CFLOAT, NPY_DOUBLE, NPY_CDOUBLE};
static void *cis_data[] = {NULL, NULL};

/* cpow: two complex inputs. Contiguous complex128 operands go to
 * tavrin_cpow_n as they are (out may be z or w); other layouts and
 * complex64 (widened exactly, each result part rounded once to float)
 * through chunks on the stack. */
static void cpow_chunk(char **args, const npy_intp *steps, npy_intp start, npy_intp m, int single,
                       double _Complex *z, double _Complex *w) {
  for (npy_intp i = 0; i < m; ++i) {
    for (int k = 0; k < 2; ++k) {
      double _Complex *to = k == 0 ? &z[i] : &w[i];
      const char *from = args[k] + (start + i) * steps[k];
      if (single) {
        float f[2];
        memcpy(f, from, sizeof f);
        double d[2] = {f[0], f[1]};
        memcpy(to, d, sizeof *to);
      } else {
        memcpy(to, from, sizeof *to);
      }
    }
  }
  tavrin_cpow_n((size_t)m, z, w, z);
}

static void loop_cpow_cdouble(char **args, const npy_intp *dimensions, const npy_intp *steps,
                              void *data) {
  (void)data;
  const npy_intp n = dimensions[0];
  const npy_intp size = (npy_intp)sizeof(double _Complex);
  if (steps[0] == size && steps[1] == size && steps[2] == size) {
    tavrin_cpow_n((size_t)n, (const double _Complex *)args[0], (const double _Complex *)args[1],
                  (double _Complex *)args[2]);
    return;
  }
  double _Complex z[chunk], w[chunk];
  for (npy_intp start = 0; start < n; start += chunk) {
    const npy_intp m = n - start < chunk ? n - start : chunk;
    cpow_chunk(args, steps, start, m, 0, z, w);
    for (npy_intp i = 0; i < m; ++i) memcpy(args[2] + (start + i) * steps[2], &z[i], sizeof z[0]);
  }
}

static void loop_cpow_cfloat(char **args, const npy_intp *dimensions, const npy_intp *steps,
                             void *data) {
  (void)data;
  const npy_intp n = dimensions[0];
  double _Complex z[chunk], w[chunk];
  for (npy_intp start = 0; start < n; start += chunk) {
    const npy_intp m = n - start < chunk ? n - start : chunk;
    cpow_chunk(args, steps, start, m, 1, z, w);
    store_rounded(z, m, args[2] + start * steps[2], steps[2]);
  }
}

static PyUFuncGenericFunction cpow_loops[] = {loop_cpow_cfloat, loop_cpow_cdouble};
static char cpow_types[] = {NPY_CFLOAT,  NPY_CFLOAT,  NPY_CFLOAT,
                            NPY_CDOUBLE, NPY_CDOUBLE, NPY_CDOUBLE};
static void *cpow_data[] = {NULL, NULL};

/* cabs and carg: a complex-to-real array form (data: its struct
 * real_function). Contiguous complex128 to contiguous float64 goes to it as
 * it is (numpy copies overlapping operands); other layouts and complex64
 * through chunks on the stack. */
typedef void (*real_array_form)(size_t n, const double _Complex *z, double *r);

struct real_function {
  const char *name;
  const char *doc;
  real_array_form array;
};

static const struct real_function real_functions[] = {
    {"cabs", CABS_DOC, tavrin_cabs_n},
    {"carg", CARG_DOC, tavrin_carg_n},
};
enum { real_function_count = sizeof real_functions / sizeof real_functions[0] };

static void real_cdouble(char **args, const npy_intp *dimensions, const npy_intp *steps,
                         void *data) {
  const real_array_form f = ((const struct real_function *)data)->array;
  const npy_intp n = dimensions[0], in_step = steps[0], out_step = steps[1];
  char *in = args[0], *out = args[1];
  if (in_step == (npy_intp)sizeof(double _Complex) && out_step == (npy_intp)sizeof(double)) {
    f((size_t)n, (const double _Complex *)in, (double *)out);
    return;
  }
  double _Complex buffer[chunk];
  double r[chunk];
  for (npy_intp start = 0; start < n; start += chunk) {
    const npy_intp m = n - start < chunk ? n - start : chunk;
    for (npy_intp i = 0; i < m; ++i)
      memcpy(&buffer[i], in + (start + i) * in_step, sizeof buffer[0]);
    f((size_t)m, buffer, r);
    for (npy_intp i = 0; i < m; ++i) memcpy(out + (start + i) * out_step, &r[i], sizeof r[0]);
  }
}

static void real_cfloat(char **args, const npy_intp *dimensions, const npy_intp *steps,
                        void *data) {
  const real_array_form f = ((const struct real_function *)data)->array;
  const npy_intp n = dimensions[0], in_step = steps[0], out_step = steps[1];
  char *in = args[0], *out = args[1];
  double _Complex buffer[chunk];
  double r[chunk];
  for (npy_intp start = 0; start < n; start += chunk) {
    const npy_intp m = n - start < chunk ? n - start : chunk;
    for (npy_intp i = 0; i < m; ++i) {
      float z[2];
      memcpy(z, in + (start + i) * in_step, sizeof z);
      double w[2] = {z[0], z[1]};
      memcpy(&buffer[i], w, sizeof buffer[0]);
    }
    f((size_t)m, buffer, r);
    for (npy_intp i = 0; i < m; ++i) {
      const float v = (float)r[i];
      memcpy(out + (start + i) * out_step, &v, sizeof v);
    }
  }
}

static PyUFuncGenericFunction real_loops[] = {real_cfloat, real_cdouble};
static char real_types[] = {NPY_CFLOAT, NPY_FLOAT, NPY_CDOUBLE, NPY_DOUBLE};
static void *real_data[real_function_count][2];

static PyUFuncGenericFunction loops[] = {loop_cfloat, loop_cdouble};
static char types[] = {NPY_CFLOAT, NPY_CFLOAT, NPY_CDOUBLE, NPY_CDOUBLE};
static void *loop_data[function_count][2];

/* The names of the exception flags in `raised` ("invalid", "divide",
 * "overflow", "underflow"; inexact is left out), as a new list. */
static PyObject *flag_names(int raised) {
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
  return flags;
}

/* _scalar(name, z) -> (w, flags): the scalar function on one complex (cis
 * on its real part; w a float for "cabs", tavrin_carg(z) + 0i for "carg"),
 * and the names of the exception flags that call raised. For tests: the
 * bits and the flags the array loops must agree with. The caller's flags
 * are kept. */
static PyObject *scalar(PyObject *self, PyObject *args) {
  (void)self;
  const char *name;
  Py_complex z;
  if (!PyArg_ParseTuple(args, "sD", &name, &z)) return NULL;
  const struct function *f = NULL;
  for (int k = 0; k < function_count; ++k)
    if (strcmp(name, functions[k].name) == 0) f = &functions[k];
  const int cis = strcmp(name, "cis") == 0;
  const int cabs = strcmp(name, "cabs") == 0;
  const int carg = strcmp(name, "carg") == 0;
  if (f == NULL && !cis && !cabs && !carg) {
    PyErr_Format(PyExc_ValueError, "no function named %s", name);
    return NULL;
  }
  double parts[2] = {z.real, z.imag};
  double _Complex arg, w = 0.0;
  double r = 0.0;
  memcpy(&arg, parts, sizeof arg);
  fexcept_t saved;
  fegetexceptflag(&saved, FE_ALL_EXCEPT);
  feclearexcept(FE_ALL_EXCEPT);
  if (cabs || carg) {
    r = cabs ? tavrin_cabs(arg) : tavrin_carg(arg);
  } else {
    w = cis ? tavrin_cis(z.real) : f->scalar(arg);
  }
  const int raised = fetestexcept(FE_ALL_EXCEPT);
  fesetexceptflag(&saved, FE_ALL_EXCEPT);
  PyObject *flags = flag_names(raised);
  if (flags == NULL) return NULL;
  if (cabs) return Py_BuildValue("(dN)", r, flags);
  if (carg) w = r;
  memcpy(parts, &w, sizeof parts);
  Py_complex result = {parts[0], parts[1]};
  return Py_BuildValue("(DN)", &result, flags);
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

/* A ufunc of one input and one output with the two loops (float, double)
 * given, added to m as name; -1 where that fails. */
static int add_ufunc(PyObject *m, PyUFuncGenericFunction *loops_of, void **data, char *types_of,
                     const char *name, const char *doc) {
  PyObject *f =
      PyUFunc_FromFuncAndData(loops_of, data, types_of, 2, 1, 1, PyUFunc_None, name, doc, 0);
  if (f == NULL || PyModule_AddObject(m, name, f) < 0) {
    Py_XDECREF(f);
    return -1;
  }
  return 0;
}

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
  if (add_ufunc(m, cis_loops, cis_data, cis_types, "cis", CIS_DOC) < 0) {
    Py_DECREF(m);
    return NULL;
  }
  PyObject *cpow = PyUFunc_FromFuncAndData(cpow_loops, cpow_data, cpow_types, 2, 2, 1, PyUFunc_None,
                                           "cpow", CPOW_DOC, 0);
  if (cpow == NULL || PyModule_AddObject(m, "cpow", cpow) < 0) {
    Py_XDECREF(cpow);
    Py_DECREF(m);
    return NULL;
  }
  for (int k = 0; k < real_function_count; ++k) {
    real_data[k][0] = real_data[k][1] = (void *)&real_functions[k];
    if (add_ufunc(m, real_loops, real_data[k], real_types, real_functions[k].name,
                  real_functions[k].doc) < 0) {
      Py_DECREF(m);
      return NULL;
    }
  }
  for (int k = 0; k < function_count; ++k) {
    loop_data[k][0] = loop_data[k][1] = (void *)&functions[k];
    if (add_ufunc(m, loops, loop_data[k], types, functions[k].name, functions[k].doc) < 0) {
      Py_DECREF(m);
      return NULL;
    }
  }
  return m;
}
