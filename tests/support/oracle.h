// SPDX-License-Identifier: MIT
// Higher-precision references for the accuracy tests and the error of a
// double result in units in the last place. The reference type `quad` is the
// widest the target has, in arithmetic only (no quad library functions):
// long double where it has 113 bits (aarch64, riscv64, s390x), __float128
// where the compiler has it (x86, ppc64le), else a double-double of 106 bits
// (armhf, whose long double is double).
#ifndef TAVRIN_TESTS_ORACLE_H
#define TAVRIN_TESTS_ORACLE_H

#include <cfloat>
#include <cmath>

#if LDBL_MANT_DIG == 113
using quad = long double;
#elif defined(__SIZEOF_FLOAT128__)
using quad = __float128;
#else
#define TAVRIN_ORACLE_DOUBLE_DOUBLE 1

// hi + lo, |lo| <= ulp(hi) / 2: about 106 significant bits, in the double
// range. Each operation is built from exact error terms of rounded double
// operations (the tests are compiled without contraction).
struct DoubleDouble {
  double hi = 0, lo = 0;

  constexpr DoubleDouble() = default;
  constexpr DoubleDouble(double h) : hi(h) {}  // NOLINT: converts like a float type
  constexpr DoubleDouble(int i) : hi(i) {}     // NOLINT
  explicit constexpr operator double() const { return hi + lo; }

  // s + e == a + b exactly.
  static DoubleDouble two_sum(double a, double b) {
    DoubleDouble r;
    r.hi = a + b;
    const double bb = r.hi - a;
    r.lo = (a - (r.hi - bb)) + (b - bb);
    return r;
  }
  static DoubleDouble fast_two_sum(double a, double b) {  // |a| >= |b|
    DoubleDouble r;
    r.hi = a + b;
    r.lo = b - (r.hi - a);
    return r;
  }
  // Dekker's split: a == hi + lo with 26 bits in each (scaled down where the
  // factor 2^27 + 1 would overflow).
  static void split(double a, double& hi, double& lo) {
    const double scale = std::fabs(a) > 0x1p995 ? 0x1p-28 : 1.0;
    const double s = a * scale;
    const double t = 134217729.0 * s;
    hi = (t - (t - s)) / scale;
    lo = a - hi;
  }
  // p + e == a * b exactly (barring underflow).
  static DoubleDouble two_prod(double a, double b) {
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    DoubleDouble r;
    r.hi = a * b;
    r.lo = ((ah * bh - r.hi) + ah * bl + al * bh) + al * bl;
    return r;
  }

  friend DoubleDouble operator-(DoubleDouble a) { return {-a.hi, -a.lo}; }
  friend DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = two_sum(a.hi, b.hi);
    const DoubleDouble t = two_sum(a.lo, b.lo);
    s = fast_two_sum(s.hi, s.lo + t.hi);
    return fast_two_sum(s.hi, s.lo + t.lo);
  }
  friend DoubleDouble operator-(DoubleDouble a, DoubleDouble b) { return a + -b; }
  friend DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble p = two_prod(a.hi, b.hi);
    return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
  }
  friend DoubleDouble operator/(DoubleDouble a, DoubleDouble b) {
    const double q1 = a.hi / b.hi;
    const DoubleDouble r = a - b * DoubleDouble(q1);
    const double q2 = r.hi / b.hi;
    const DoubleDouble r2 = r - b * DoubleDouble(q2);
    return fast_two_sum(q1, q2) + DoubleDouble(r2.hi / b.hi);
  }
  DoubleDouble& operator+=(DoubleDouble b) { return *this = *this + b; }
  DoubleDouble& operator*=(DoubleDouble b) { return *this = *this * b; }
  // Comparisons of normalised pairs: by hi, then by lo.
  friend bool operator<(DoubleDouble a, DoubleDouble b) {
    return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
  }
  friend bool operator>(DoubleDouble a, DoubleDouble b) { return b < a; }
  friend bool operator<=(DoubleDouble a, DoubleDouble b) { return !(b < a); }

 private:
  constexpr DoubleDouble(double h, double l) : hi(h), lo(l) {}
};

using quad = DoubleDouble;
#endif

// A long double value (a long double reference function's result) as a quad.
inline quad quad_from(long double v) {
  const double hi = static_cast<double>(v);
  return quad(hi) + quad(static_cast<double>(v - hi));
}

// pi as the unevaluated sum of three doubles, good to about 2^-160.
constexpr double kPiA = 0x1.921fb54442d18p+1;
constexpr double kPiB = 0x1.1a62633145c07p-53;
constexpr double kPiC = -0x1.f1976b7ed8fbcp-109;

inline quad quad_abs(quad v) { return v < quad(0) ? -v : v; }

// x - k*pi to about 2^-100 absolute for |k| < 2^40: k*kPiA is exact in quad.
inline quad minus_multiple_of_pi(double x, double k) {
  return (static_cast<quad>(x) - static_cast<quad>(k) * kPiA) - static_cast<quad>(k) * kPiB -
         static_cast<quad>(k) * kPiC;
}

// The multiple of pi that r = x - k*pi removed, recovered from the result.
inline double removed_multiple(double x, double r) {
  return std::nearbyint(
      static_cast<double>((static_cast<quad>(x) - r) / minus_multiple_of_pi(0.0, -1.0)));
}

// cosh y - cos x = sum_{m>=1} (Y^m - (-X)^m) / (2m)!, summed in quad until
// the terms no longer matter; X = x*x and Y = y*y are exact in quad. Each
// term is the previous one times X / ((2m - 1) 2m), so that no power or
// factorial leaves the double range.
inline quad cosh_minus_cos(double x, double y) {
  const quad xx = static_cast<quad>(x) * x;
  const quad yy = static_cast<quad>(y) * y;
  quad tx = 1, ty = 1, sum = 0;
  for (int m = 1; m < 400; ++m) {
    const quad n = static_cast<quad>(2 * m - 1) * (2 * m);
    tx = tx * xx / n;
    ty = ty * yy / n;
    sum += (m % 2 ? ty + tx : ty - tx);
    // (ty - tx) is 0 for even m when X == Y: judge the size of the terms.
    if (m > 2 && ty + tx <= quad_abs(sum) * static_cast<quad>(1e-36)) break;
  }
  return sum;
}

// |got - exact| in units of the last place of a double in exact's binade.
inline double ulp_error(double got, quad exact) {
  if (std::isnan(got) || std::isinf(got)) return got == static_cast<double>(exact) ? 0.0 : INFINITY;
  double a = std::fabs(static_cast<double>(exact));
  if (std::isinf(a) || static_cast<quad>(a) > quad_abs(exact)) a = std::nextafter(a, 0.0);
  // The spacing above a; at the largest double, the same spacing below it.
  const double ulp = std::isinf(std::nextafter(a, INFINITY)) ? a - std::nextafter(a, 0.0)
                                                             : std::nextafter(a, INFINITY) - a;
  return static_cast<double>(quad_abs(static_cast<quad>(got) - exact) / ulp);
}

#endif  // TAVRIN_TESTS_ORACLE_H
