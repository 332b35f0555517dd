// SPDX-License-Identifier: MIT
// Hard cases for the reduction modulo pi: in each binade from 2 to 2^33, the
// double nearest a multiple of pi and the double nearest an odd multiple (the
// poles of tan at half of it), as `accuracy_report --near-multiples` finds
// them from the continued fraction of 2^(e-52)/pi. There x - k*pi is tiny and
// the part of pi that the three-part split leaves out shows in the result.
#ifndef TAVRIN_TESTS_NEAR_MULTIPLES_OF_PI_H
#define TAVRIN_TESTS_NEAR_MULTIPLES_OF_PI_H

struct NearMultipleOfPi {
  double x;
  double k;  // the multiple of pi nearest x
};

inline constexpr NearMultipleOfPi kNearMultiplesOfPi[] = {
    {0x1.921fb54442d18p+1, 1},            // 2^1
    {0x1.921fb54442d18p+2, 2},            // 2^2
    {0x1.2d97c7f3321d2p+3, 3},            // 2^3
    {0x1.2d97c7f3321d2p+4, 6},            // 2^4
    {0x1.5fdbbe9bba775p+4, 7},            // 2^4
    {0x1.dd85a7410f58dp+5, 19},           // 2^5
    {0x1.6c6cbc45dc8dep+6, 29},           // 2^6
    {0x1.6c6cbc45dc8dep+7, 58},           // 2^7
    {0x1.f05f23c0427aap+7, 79},           // 2^7
    {0x1.6c6cbc45dc8dep+8, 116},          // 2^8
    {0x1.e0a9e6ab97de7p+8, 153},          // 2^8
    {0x1.6c6cbc45dc8dep+9, 232},          // 2^9
    {0x1.4b7022674312bp+9, 211},          // 2^9
    {0x1.6c6cbc45dc8dep+10, 464},         // 2^10
    {0x1.b7099e6806f3cp+10, 559},         // 2^10
    {0x1.6c6cbc45dc8dep+11, 928},         // 2^11
    {0x1.91bb2d56f1c0dp+11, 1023},        // 2^11
    {0x1.6c6cbc45dc8dep+12, 1856},        // 2^12
    {0x1.da2f23dfde4adp+12, 2415},        // 2^12
    {0x1.6c6cbc45dc8dep+13, 3712},        // 2^13
    {0x1.fe691f24548fdp+13, 5199},        // 2^13
    {0x1.6c6cbc45dc8dep+14, 7424},        // 2^14
    {0x1.5a4fbea3a16b6p+14, 7055},        // 2^14
    {0x1.635e3d74befcap+15, 14479},       // 2^15
    {0x1.67e57cdd4dc54p+16, 29327},       // 2^16
    {0x1.65a1dd290660fp+17, 58285},       // 2^17
    {0x1.bf9b3c6059d24p+18, 145897},      // 2^18
    {0x1.39c6fd67805a7p+19, 204551},      // 2^19
    {0x1.39c6fd67805a7p+20, 409102},      // 2^20
    {0x1.a9adcc7f96cfp+20, 554999},       // 2^20
    {0x1.9eb7148f354d6p+21, 1081409},     // 2^21
    {0x1.9eb7148f354d6p+22, 2162818},     // 2^22
    {0x1.344ba16f4f99ap+22, 1607819},     // 2^22
    {0x1.9eb7148f354d6p+23, 4325636},     // 2^23
    {0x1.d3ecce1f28274p+23, 4880635},     // 2^23
    {0x1.b951f1572eba5p+24, 9206271},     // 2^24
    {0x1.b951f1572eba5p+25, 18412542},    // 2^25
    {0x1.4456bdcf64b08p+25, 13531907},    // 2^25
    {0x1.b951f1572eba5p+26, 36825084},    // 2^26
    {0x1.1726926f7c621p+26, 23293177},    // 2^26
    {0x1.b951f1572eba5p+27, 73650168},    // 2^27
    {0x1.683c41e3558e3p+27, 60118261},    // 2^27
    {0x1.b951f1572eba5p+28, 147300336},   // 2^28
    {0x1.e1dcc9111b506p+28, 160832243},   // 2^28
    {0x1.b951f1572eba5p+29, 294600672},   // 2^29
    {0x1.19793c427a3e4p+29, 187896057},   // 2^29
    {0x1.b951f1572eba5p+30, 589201344},   // 2^30
    {0x1.55202aefde314p+30, 455432915},   // 2^30
    {0x1.b951f1572eba5p+31, 1178402688},  // 2^31
    {0x1.0ec1dbdf3fa1bp+31, 722969773},   // 2^31
    {0x1.55202aefde314p+32, 1821731660},  // 2^32
    {0x1.6409e69b372ep+32, 1901372461},   // 2^32
};

#endif  // TAVRIN_TESTS_NEAR_MULTIPLES_OF_PI_H
