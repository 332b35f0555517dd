// SPDX-License-Identifier: MIT
// The reproducibility digest's inputs, 2^20 per routine: special values, the
// boundaries that matter and random bit patterns, the same on every build.
// Shared by the digest program and the tests of the batch entry points.
//
// Inputs are made from integer bit patterns, nextafter steps and single
// rounded operations, so the generator itself is the same on every build
// (compile users with -ffp-contract=off).
#ifndef TAVRIN_TESTS_DIGEST_INPUTS_H
#define TAVRIN_TESTS_DIGEST_INPUTS_H

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "near_multiples_of_pi.h"
#include "rng.h"

namespace digest_inputs {

constexpr int kPerRoutine = 1 << 20;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 0x1.921fb54442d18p+1;

inline double from_bits(std::uint64_t u) {
  double x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

// A double with a random significand and sign, exponent in [lo, hi].
inline double random_binade(SplitMix64& rng, int lo, int hi) {
  const std::uint64_t e =
      static_cast<std::uint64_t>(lo + 1023 + static_cast<int>(rng.next() % (hi - lo + 1)));
  const std::uint64_t r = rng.next();
  return from_bits((r & 0x8000000000000000u) | (e << 52) | (r & 0x000FFFFFFFFFFFFFu));
}

inline double step(double x, int n) {
  for (; n > 0; --n) x = std::nextafter(x, kInf);
  for (; n < 0; ++n) x = std::nextafter(x, -kInf);
  return x;
}

inline const double kSpecials[] = {0.0,
                                   -0.0,
                                   0.5,
                                   -0.5,
                                   1.0,
                                   -1.0,
                                   0x1p-1074,
                                   -0x1p-1074,
                                   0x1p-1022,
                                   std::numeric_limits<double>::max(),
                                   -std::numeric_limits<double>::max(),
                                   kInf,
                                   -kInf,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   1.5707963267948966,
                                   1.5707963267948963,
                                   3.141592653589793,
                                   710.0,
                                   710.4758600739439,
                                   -746.0,
                                   38.517,
                                   1e10,
                                   -1e10,
                                   6.7e9};
constexpr int kSpecialCount = sizeof kSpecials / sizeof kSpecials[0];

// The arguments for _redupi: specials, halfway quotients (k + 1/2) pi, the
// saturation thresholds and the doubles nearest multiples of pi, each with its
// neighbours, then random bit patterns and random magnitudes up to 2^34.
inline std::vector<double> redupi_inputs() {
  std::vector<double> v(kSpecials, kSpecials + kSpecialCount);
  SplitMix64 rng(11);
  for (int k = -20000; k < 20000; ++k) {
    const double centre = (k + 0.5) * kPi;
    for (int s = -2; s <= 2; ++s) v.push_back(step(centre, s));
  }
  for (double q :
       {2147483646.5, 2147483647.0, 2147483647.5, -2147483647.5, -2147483648.0, -2147483648.5}) {
    for (int s = -64; s <= 64; ++s) v.push_back(step(q * kPi, s));
  }
  for (const NearMultipleOfPi& c : kNearMultiplesOfPi) {
    for (int s = -2; s <= 2; ++s) {
      v.push_back(step(c.x, s));
      v.push_back(-step(c.x, s));
    }
  }
  while (v.size() < kPerRoutine) {
    const double x = v.size() % 2 ? from_bits(rng.next()) : random_binade(rng, -30, 34);
    v.push_back(x);
  }
  return v;
}

// The arguments for _ctans: specials in both parts, half the doubles nearest
// multiples of pi, the points (j + 1/2) pi/2 where the reduction of 2a is
// halfway between two multiples and the poles of tan (k + 1/2) pi, both with
// tiny distances and imaginary parts, X == Y and X close to Y, the unit
// square, imaginary parts up to 40, and random bit patterns.
inline std::vector<std::complex<double>> ctans_inputs() {
  std::vector<std::complex<double>> v;
  for (double a : kSpecials)
    for (double b : kSpecials) v.emplace_back(a, b);
  for (const NearMultipleOfPi& c : kNearMultiplesOfPi) {
    for (int s = -2; s <= 2; ++s) {
      for (double b : {0.0, 0x1p-60, 0x1p-30}) v.emplace_back(step(c.x, s) / 2, b);
    }
  }
  SplitMix64 rng(12);
  // Each random draw is its own statement: the order in which a call's
  // arguments are evaluated differs between compilers.
  while (v.size() < kPerRoutine) {
    double a, b;
    switch (v.size() % 7) {
      case 0: {
        const double halfway = (static_cast<double>(rng.next() % 64) + 0.5) * (kPi / 2);
        a = step(halfway, static_cast<int>(rng.next() % 64) - 32);
        b = std::fabs(random_binade(rng, -60, -1));
        break;
      }
      case 6: {
        const double pole = (static_cast<double>(rng.next() % 1000000) + 0.5) * kPi;
        a = step(pole, static_cast<int>(rng.next() % 64) - 32);
        b = std::fabs(random_binade(rng, -60, -1));
        break;
      }
      case 1:
        a = std::fabs(random_binade(rng, -40, -1));
        b = step(a, static_cast<int>(rng.next() % 9) - 4);
        break;
      case 2:
        a = random_binade(rng, -12, -1);
        b = random_binade(rng, -12, -1);
        break;
      case 3:
        a = random_binade(rng, -4, 1);
        b = random_binade(rng, 0, 5);
        break;
      case 4:
        a = from_bits(rng.next());
        b = from_bits(rng.next());
        break;
      default:
        a = random_binade(rng, -30, 34);
        b = random_binade(rng, -30, 8);
        break;
    }
    v.emplace_back(a, b);
  }
  return v;
}

// The arguments for _cchsh: specials, the 0.5 threshold and its neighbours,
// the overflow band, the subnormal band, magnitudes up to 2^10 and random
// bit patterns.
inline std::vector<double> cchsh_inputs() {
  std::vector<double> v(kSpecials, kSpecials + kSpecialCount);
  for (int s = -1000; s <= 1000; ++s) {
    v.push_back(step(0.5, s));
    v.push_back(step(-0.5, s));
    v.push_back(step(710.4758600739439, s));
    v.push_back(step(-710.4758600739439, s));
  }
  SplitMix64 rng(13);
  while (v.size() < kPerRoutine) {
    switch (v.size() % 4) {
      case 0: {
        const std::uint64_t lo = 0x40862E3D70A3D70Au;  // 709.78, below where exp overflows
        const std::uint64_t hi = 0x408633CED916872Bu;  // 710.476, past the last finite cosh
        v.push_back(from_bits(lo + rng.next() % (hi - lo)));
        break;
      }
      case 1: {
        const std::uint64_t lo = 0x4086220000000000u;  // 708.25
        const std::uint64_t hi = 0x4087480000000000u;  // 745
        v.push_back(-from_bits(lo + rng.next() % (hi - lo)));
        break;
      }
      case 2:
        v.push_back(random_binade(rng, -40, 10));
        break;
      default:
        v.push_back(from_bits(rng.next()));
        break;
    }
  }
  return v;
}

// The arguments for the complex functions, 2^18 of them, each region given in
// both orders (u + iv and v + iu) so that tan and tanh, cosh and cos, sinh
// and sin each meet their own: specials in both parts, the poles of tan near
// and beyond 2^26, the unit square, parts up to 400, the band 709 to 1460
// where e^x overflows but its products need not, the band below -708, tiny
// and subnormal parts, and random bit patterns.
inline std::vector<std::complex<double>> complex_inputs() {
  std::vector<std::complex<double>> v;
  for (double a : kSpecials)
    for (double b : kSpecials) v.emplace_back(a, b);
  for (const NearMultipleOfPi& c : kNearMultiplesOfPi) {
    for (int s = -2; s <= 2; ++s) {
      for (double b : {0.0, 0x1p-60, -0x1p-30}) {
        v.emplace_back(step(c.x, s) / 2, b);
        v.emplace_back(b, step(c.x, s) / 2);
      }
    }
  }
  SplitMix64 rng(14);
  constexpr std::size_t kComplexInputs = 1 << 18;
  while (v.size() < kComplexInputs) {
    double u, w;
    switch (v.size() / 2 % 8) {
      case 0: {
        const double pole = (static_cast<double>(rng.next() % 2000) + 0.5) * kPi;
        u = step(pole, static_cast<int>(rng.next() % 64) - 32) / 2;
        w = random_binade(rng, -60, -1);
        break;
      }
      case 1:
        u = random_binade(rng, -8, 0);
        w = random_binade(rng, -8, 0);
        break;
      case 2:
        u = random_binade(rng, -4, 2);
        w = random_binade(rng, 0, 8);
        break;
      case 3: {
        const std::uint64_t lo = 0x4086280000000000u;  // 709
        const std::uint64_t hi = 0x4096D00000000000u;  // 1460
        u = from_bits(lo + rng.next() % (hi - lo));
        if (rng.next() & 1) u = -u;
        w = (rng.next() & 1) ? step(kPi / 2, static_cast<int>(rng.next() % 64) - 32)
                             : random_binade(rng, -1074 + 52, 1);
        break;
      }
      case 4: {
        const std::uint64_t lo = 0x4086200000000000u;  // 708
        const std::uint64_t hi = 0x4088700000000000u;  // 782
        u = -from_bits(lo + rng.next() % (hi - lo));
        w = random_binade(rng, -4, 2);
        break;
      }
      case 5:
        u = random_binade(rng, -1022, -500);
        w = from_bits(rng.next() & 0x800FFFFFFFFFFFFFu);  // subnormal or zero
        break;
      case 6:
        u = random_binade(rng, 20, 1023);
        w = random_binade(rng, -3, 4);
        break;
      default:
        u = from_bits(rng.next());
        w = from_bits(rng.next());
        break;
    }
    v.emplace_back(u, w);
    v.emplace_back(w, u);
  }
  v.resize(kComplexInputs);
  return v;
}

}  // namespace digest_inputs

#endif  // TAVRIN_TESTS_DIGEST_INPUTS_H
