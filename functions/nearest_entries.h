// SPDX-License-Identifier: MIT
// The seven complex functions as tavrin_ctan and the others compute them, for
// a caller that already holds round to nearest (tavrin::RoundToNearest): the
// array forms, which set the mode once for the whole array rather than once
// per element. The same bits and flags as the C entry points.
#ifndef TAVRIN_FN_NEAREST_ENTRIES_H
#define TAVRIN_FN_NEAREST_ENTRIES_H

#include <complex>

namespace tavrin_fn {

std::complex<double> ctan_nearest(std::complex<double> z);
std::complex<double> ctanh_nearest(std::complex<double> z);
std::complex<double> ccos_nearest(std::complex<double> z);
std::complex<double> ccosh_nearest(std::complex<double> z);
std::complex<double> csin_nearest(std::complex<double> z);
std::complex<double> csinh_nearest(std::complex<double> z);
std::complex<double> cexp_nearest(std::complex<double> z);

}  // namespace tavrin_fn

#endif  // TAVRIN_FN_NEAREST_ENTRIES_H
