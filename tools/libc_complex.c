/* SPDX-License-Identifier: MIT */
/* The C library's complex functions behind a plain interface of doubles, so
 * that the C++ report can call them beside the library's on the same points:
 * libc_<name>(re, im, out) stores the real and imaginary parts of the result.
 * A double _Complex is laid out as double[2], real part first (C99 6.2.5), so
 * the argument is built in place (CMPLX is not in every C library's header
 * for every compiler). */
#include "libc_complex.h"

#include <complex.h>

#define TAVRIN_LIBC_COMPLEX(name)                         \
  void libc_##name(double re, double im, double out[2]) { \
    double _Complex z;                                    \
    double _Complex w;                                    \
    ((double*)&z)[0] = re;                                \
    ((double*)&z)[1] = im;                                \
    w = name(z);                                          \
    out[0] = creal(w);                                    \
    out[1] = cimag(w);                                    \
  }

TAVRIN_LIBC_COMPLEX(ctan)
TAVRIN_LIBC_COMPLEX(ctanh)
TAVRIN_LIBC_COMPLEX(ccos)
TAVRIN_LIBC_COMPLEX(ccosh)
TAVRIN_LIBC_COMPLEX(csin)
TAVRIN_LIBC_COMPLEX(csinh)
TAVRIN_LIBC_COMPLEX(cexp)
TAVRIN_LIBC_COMPLEX(csqrt)
TAVRIN_LIBC_COMPLEX(clog)
TAVRIN_LIBC_COMPLEX(catanh)
TAVRIN_LIBC_COMPLEX(catan)

void libc_cpow(double re, double im, double wre, double wim, double out[2]) {
  double _Complex z;
  double _Complex w;
  double _Complex r;
  ((double*)&z)[0] = re;
  ((double*)&z)[1] = im;
  ((double*)&w)[0] = wre;
  ((double*)&w)[1] = wim;
  r = cpow(z, w);
  out[0] = creal(r);
  out[1] = cimag(r);
}

double libc_carg(double re, double im) {
  double _Complex z;
  ((double*)&z)[0] = re;
  ((double*)&z)[1] = im;
  return carg(z);
}
