// SPDX-License-Identifier: MIT
// The reduction by pi/2 of the library's own sine and cosine beyond the
// reach of Cody and Waite's (layer_steps.h), for every finite double.
#ifndef TAVRIN_LAYER_REDUCE_LARGE_H
#define TAVRIN_LAYER_REDUCE_LARGE_H

namespace tavrin_layer {

// x = k pi/2 + rh + rl with |rh + rl| <= pi/4 and |rl| <= ulp(rh)/2, for
// finite |x| >= 2^20; returns k mod 4 (0, 1, 2 or 3) as a double.
// Method (Payne and Hanek): with |x| = m 2^e, m a 53-bit integer, only the
// bits of 2/pi from 2^-(e-1) down matter to x 2/pi modulo 4 (the earlier
// ones give multiples of 4); 192 of them times m, in 64-bit integer words,
// hold x 2/pi mod 4 with 190 bits after the point, to within 2^-137. The
// fraction, rounded to the nearest quarter turn, is at least 2^-62 for
// every double (the nearest to a multiple of pi/2 is 6381956970095103
// 2^797, 2^-60.9 from it), so it is known to 2^-75 of itself; its leading
// 106 bits times pi/2 in double-double (Dekker) give rh + rl to about
// 2^-100 of r. Only integer operations and exact conversions until that
// product: nothing depends on the target or on the rounding mode. The
// vector lane kit runs the same steps in every lane (reduce_large_lanes.h).
double reduce_half_pi_large(double x, double* rh, double* rl);

}  // namespace tavrin_layer

#endif  // TAVRIN_LAYER_REDUCE_LARGE_H
