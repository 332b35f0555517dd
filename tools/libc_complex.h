/* SPDX-License-Identifier: MIT */
/* The C library's ctan, ctanh, ccos, ccosh, csin, csinh, cexp, csqrt, clog, catanh and catan with
 * the argument and the result as pairs of doubles (real, imaginary). */
#ifndef TAVRIN_TOOLS_LIBC_COMPLEX_H
#define TAVRIN_TOOLS_LIBC_COMPLEX_H

#ifdef __cplusplus
extern "C" {
#endif
void libc_ctan(double re, double im, double out[2]);
void libc_ctanh(double re, double im, double out[2]);
void libc_ccos(double re, double im, double out[2]);
void libc_ccosh(double re, double im, double out[2]);
void libc_csin(double re, double im, double out[2]);
void libc_csinh(double re, double im, double out[2]);
void libc_cexp(double re, double im, double out[2]);
void libc_csqrt(double re, double im, double out[2]);
void libc_clog(double re, double im, double out[2]);
void libc_catanh(double re, double im, double out[2]);
void libc_catan(double re, double im, double out[2]);
/* cpow(z, w), z = re + i im, w = wre + i wim. */
void libc_cpow(double re, double im, double wre, double wim, double out[2]);
/* carg(re + i im). */
double libc_carg(double re, double im);
#ifdef __cplusplus
}
#endif

#endif /* TAVRIN_TOOLS_LIBC_COMPLEX_H */
