// SPDX-License-Identifier: MIT
// The seven complex functions as a table for the tests: the scalar and the
// batch form of each, and its symmetry in -z.
#ifndef TAVRIN_TESTS_COMPLEX_FUNCTIONS_H
#define TAVRIN_TESTS_COMPLEX_FUNCTIONS_H

#include <complex>
#include <string>

#include "support/bits.h"
#include "tavrin_complex.h"

namespace complex_functions {

using complex = std::complex<double>;
using Scalar = complex (*)(complex);
using Batch = void (*)(size_t, const complex*, complex*);

// f(-z) = -f(z), f(-z) = f(z), or neither (exp).
enum class Parity { kOdd, kEven, kNone };

struct Function {
  const char* name;
  Scalar scalar;
  Batch batch;
  Parity parity;
};

inline const Function kFunctions[] = {
    {"ctan", tavrin_ctan, tavrin_ctan_n, Parity::kOdd},
    {"ctanh", tavrin_ctanh, tavrin_ctanh_n, Parity::kOdd},
    {"ccos", tavrin_ccos, tavrin_ccos_n, Parity::kEven},
    {"ccosh", tavrin_ccosh, tavrin_ccosh_n, Parity::kEven},
    {"csin", tavrin_csin, tavrin_csin_n, Parity::kOdd},
    {"csinh", tavrin_csinh, tavrin_csinh_n, Parity::kOdd},
    {"cexp", tavrin_cexp, tavrin_cexp_n, Parity::kNone},
};

inline std::string describe(complex z) {
  return "(" + ::describe(z.real()) + ", " + ::describe(z.imag()) + ")";
}

inline bool same_bits(complex a, complex b) {
  return ::same_bits(a.real(), b.real()) && ::same_bits(a.imag(), b.imag());
}

}  // namespace complex_functions

#endif  // TAVRIN_TESTS_COMPLEX_FUNCTIONS_H
