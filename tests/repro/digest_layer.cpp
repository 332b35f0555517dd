// SPDX-License-Identifier: MIT
#include "repro/digest_layer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "layer_atan.h"
#include "layer_hypot.h"
#include "layer_log.h"
#include "layer_steps.h"
#include "mathlib.h"

#ifdef TAVRIN_DIGEST_SLEEF
#include <sleef.h>
#endif

namespace digest_layer {

namespace {

Source g_source = Source::fixed;
void (*g_observe)(double) = nullptr;

double observed(double v) {
  if (g_observe) g_observe(v);
  return v;
}

// 2^k for -1022 <= k <= 1023, from its bit pattern.
double power_of_two(int k) {
  const std::uint64_t u = static_cast<std::uint64_t>(k + 1023) << 52;
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

// ln 2 in two parts (Cody and Waite): the high part has 32 significant bits,
// so k * kLn2High is exact for |k| < 2^20.
// 0x3FE62E42FEE00000 = 0.693147180369123816490
constexpr double kLn2High = 0x1.62e42feep-1;
// 0x3DEA39EF35793C76 = 1.90821492927058770002e-10
constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
// 0x3FF71547652B82FE = 1.4426950408889634 (1 / ln 2)
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
// 0x4338000000000000 = 6755399441055744 (1.5 * 2^52): adding and subtracting
// it rounds a double of magnitude below 2^51 to the nearest integer.
constexpr double kRoundToInteger = 0x1.8p+52;

// 1 + t (1 + t/2 (1 + t/3 (... (1 + t/n)))): the Taylor series of e^t.
double exp_series(double t, int n) {
  double p = 1.0;
  for (; n >= 1; --n) p = 1.0 + (t / n) * p;
  return p;
}

}  // namespace

bool have_sleef() {
#ifdef TAVRIN_DIGEST_SLEEF
  return true;
#else
  return false;
#endif
}

namespace {

// SLEEF's portable 1.0-ulp functions; the layer's SSE2 form gives the same
// bits. Without SLEEF the fixed stand-in answers in their place.
#ifdef TAVRIN_DIGEST_SLEEF
#define TAVRIN_DIGEST_SLEEF_FUNCTION(f) Sleef_cinz_##f##d1_u10purec
#else
#define TAVRIN_DIGEST_SLEEF_FUNCTION(f) fixed_##f
#endif
double sleef_exp(double x) { return TAVRIN_DIGEST_SLEEF_FUNCTION(exp)(x); }
double sleef_cosh(double x) { return TAVRIN_DIGEST_SLEEF_FUNCTION(cosh)(x); }
double sleef_sinh(double x) { return TAVRIN_DIGEST_SLEEF_FUNCTION(sinh)(x); }
#ifdef TAVRIN_DIGEST_SLEEF
double sleef_sin(double x) { return Sleef_cinz_sind1_u10purec(x); }
double sleef_cos(double x) { return Sleef_cinz_cosd1_u10purec(x); }
void sleef_sincos(double x, double* s, double* c) {
  const Sleef_double_2 sc = Sleef_cinz_sincosd1_u10purec(x);
  *s = sc.x;
  *c = sc.y;
}
#else
double sleef_sin(double x) { return std::sin(x); }
double sleef_cos(double x) { return std::cos(x); }
void sleef_sincos(double x, double* s, double* c) {
  *s = std::sin(x);
  *c = std::cos(x);
}
#endif

}  // namespace

void use(Source source, void (*observe)(double)) {
  g_source = source;
  g_observe = observe;
}

// e^x = 2^k e^r with x = k ln 2 + r, |r| <= ln 2 / 2; e^r from its series to
// the r^13 term (the rest is below 2^-57); 2^k applied in two factors so that
// only the last product can overflow or round into the subnormals.
double fixed_exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 710.0) return std::numeric_limits<double>::infinity();
  if (x < -746.0) return 0.0;
  const double k = (x * kInvLn2 + kRoundToInteger) - kRoundToInteger;
  const double r = (x - k * kLn2High) - k * kLn2Low;
  const int ki = static_cast<int>(k);  // in [-1077, 1025]
  const int k1 = ki / 2;
  return (exp_series(r, 13) * power_of_two(k1)) * power_of_two(ki - k1);
}

// The series to the x^16 and x^17 terms (the rest is below 2^-70), for
// |x| <= 0.5 where _cchsh calls them.
double fixed_cosh(double x) {
  // 1 + x^2/(1*2) (1 + x^2/(3*4) (1 + ... (1 + x^2/(15*16)))).
  const double xx = x * x;
  double p = 1.0;
  for (int n = 16; n >= 2; n -= 2) p = 1.0 + (xx / ((n - 1) * n)) * p;
  return p;
}

double fixed_sinh(double x) {
  // x (1 + x^2/(2*3) (1 + ... (1 + x^2/(16*17)))); the last product keeps -0.
  const double xx = x * x;
  double p = 1.0;
  for (int n = 16; n >= 2; n -= 2) p = 1.0 + (xx / (n * (n + 1))) * p;
  return x * p;
}

}  // namespace digest_layer

namespace {

using tavrin_layer::ScalarLanes;
namespace own = tavrin_layer::scalar;

double own_exp(double x) { return own::exp<ScalarLanes>(x); }
double own_cosh(double x) { return own::cosh<ScalarLanes>(x); }
double own_sinh(double x) { return own::sinh<ScalarLanes>(x); }

// The value of the layer function in use: the fixed stand-in, SLEEF's, the
// own layer's, or the C library's (observed).
double from_source(double x, double (*fixed)(double), double (*sleef)(double),
                   double (*own_layer)(double), double (*c_library)(double)) {
  switch (digest_layer::g_source) {
    case digest_layer::Source::fixed:
      return fixed(x);
    case digest_layer::Source::sleef:
      return sleef(x);
    case digest_layer::Source::own:
      return own_layer(x);
    default:
      return digest_layer::observed(c_library(x));
  }
}

double c_exp(double x) { return std::exp(x); }
double c_cosh(double x) { return std::cosh(x); }
double c_sinh(double x) { return std::sinh(x); }

}  // namespace

extern "C" double _exp(double x) {
  return from_source(x, digest_layer::fixed_exp, digest_layer::sleef_exp, own_exp, c_exp);
}
extern "C" double _cosh(double x) {
  return from_source(x, digest_layer::fixed_cosh, digest_layer::sleef_cosh, own_cosh, c_cosh);
}
extern "C" double _sinh(double x) {
  return from_source(x, digest_layer::fixed_sinh, digest_layer::sleef_sinh, own_sinh, c_sinh);
}

// The sine and cosine: SLEEF's or the own layer's where that is the source,
// else the C library's.
extern "C" void _sincos(double x, double* s, double* c) {
  if (digest_layer::g_source == digest_layer::Source::sleef) {
    digest_layer::sleef_sincos(x, s, c);
    return;
  }
  if (digest_layer::g_source == digest_layer::Source::own) {
    own::sincos<ScalarLanes>(x, *s, *c);
    return;
  }
  *s = std::sin(x);
  *c = std::cos(x);
}
// The arctangents: the own layer's where that is the source, else the C
// library's (as the SLEEF layer has them).
extern "C" double _atan(double x) {
  if (digest_layer::g_source == digest_layer::Source::own) return own::atan<ScalarLanes>(x);
  return std::atan(x);
}
extern "C" double _atan2(double y, double x) {
  if (digest_layer::g_source == digest_layer::Source::own) return own::atan2<ScalarLanes>(y, x);
  return std::atan2(y, x);
}
// The logarithms: the own layer's where that is the source, else the C
// library's.
extern "C" double _log(double x) {
  if (digest_layer::g_source == digest_layer::Source::own) return own::log<ScalarLanes>(x);
  return std::log(x);
}
extern "C" double _log1p(double x) {
  if (digest_layer::g_source == digest_layer::Source::own) return own::log1p<ScalarLanes>(x);
  return std::log1p(x);
}
extern "C" double _sin(double x) {
  if (digest_layer::g_source == digest_layer::Source::sleef) return digest_layer::sleef_sin(x);
  double s, c;
  _sincos(x, &s, &c);
  return s;
}
extern "C" double _cos(double x) {
  if (digest_layer::g_source == digest_layer::Source::sleef) return digest_layer::sleef_cos(x);
  double s, c;
  _sincos(x, &s, &c);
  return c;
}
// The modulus: the own layer's template from every source but the C
// library's (the same bits on every target).
extern "C" double _hypot(double x, double y) {
  if (digest_layer::g_source == digest_layer::Source::c_library) {
    return digest_layer::observed(std::hypot(x, y));
  }
  return own::hypot<ScalarLanes>(x, y);
}
