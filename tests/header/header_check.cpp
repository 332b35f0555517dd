// SPDX-License-Identifier: MIT
// The public header on its own, compiled as each C++ standard it supports.
#include <tavrin_complex.h>
#include <tavrin_subr.h>

// Each function's address initialises a pointer of a hand-written type, with std::complex<double>
// where the C check has double _Complex. C++ does not convert between function pointers with
// different parameter or return types, so a changed signature stops the compilation; nothing is
// called.
double (*check_redupi)(double) = _redupi;
// std::complex comes in through the library's headers, since <complex> is not included here.
double (*check_ctans)(std::complex<double>) = _ctans;
void (*check_cchsh)(double, double*, double*) = _cchsh;
std::complex<double> (*check_ctan)(std::complex<double>) = tavrin_ctan;
std::complex<double> (*check_cexp)(std::complex<double>) = tavrin_cexp;
double (*check_cabs)(std::complex<double>) = tavrin_cabs;
// The unqualified size_t needs those headers to make the name visible in the global namespace.
void (*check_cabs_n)(size_t, const std::complex<double>*, double*) = tavrin_cabs_n;
std::complex<double> (*check_csqrt)(std::complex<double>) = tavrin_csqrt;
void (*check_csqrt_n)(size_t, const std::complex<double>*, std::complex<double>*) = tavrin_csqrt_n;
std::complex<double> (*check_clog)(std::complex<double>) = tavrin_clog;
void (*check_clog_n)(size_t, const std::complex<double>*, std::complex<double>*) = tavrin_clog_n;
std::complex<double> (*check_catanh)(std::complex<double>) = tavrin_catanh;
void (*check_catanh_n)(size_t, const std::complex<double>*,
                       std::complex<double>*) = tavrin_catanh_n;
std::complex<double> (*check_catan)(std::complex<double>) = tavrin_catan;
void (*check_catan_n)(size_t, const std::complex<double>*, std::complex<double>*) = tavrin_catan_n;
std::complex<double> (*check_cpow)(std::complex<double>, std::complex<double>) = tavrin_cpow;
void (*check_cpow_n)(size_t, const std::complex<double>*, const std::complex<double>*,
                     std::complex<double>*) = tavrin_cpow_n;
// In C++ empty parentheses already mean no parameters, so this matches the (void) form in C.
const char* (*check_batch_target)() = tavrin_subr_batch_target;
