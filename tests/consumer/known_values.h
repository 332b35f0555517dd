// SPDX-License-Identifier: MIT
/* Known results of the three routines, shared by the consumer programs:
 * each program calls them through the installed package and compares bits. */
#ifndef TAVRIN_CONSUMER_KNOWN_VALUES_H
#define TAVRIN_CONSUMER_KNOWN_VALUES_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>

static int check_bits(const char *what, double got, uint64_t expected) {
  uint64_t bits;
  memcpy(&bits, &got, sizeof bits);
  printf("%-24s %-24.17g %s\n", what, got, bits == expected ? "ok" : "WRONG");
  return bits == expected ? 0 : 1;
}

#define REDUPI_100 0xBFE0FDAA22168C23u    /* _redupi(100) = -0.5309649148733836 */
#define CTANS_QUARTER 0x3FD000B60BF4A8A2u /* _ctans(0.25 + 0.25i) = 0.25004340331600805 */
#define CCHSH_710 0x7FE3E21A464507FAu     /* cosh and sinh of 710 = 1.1169973830808557e+308 */

#define TINY_1E_310 0x000012688B70E62Bu     /* 1e-310, subnormal: tan z = z at 1e-310 - 1e-310 i */
#define NEG_TINY_1E_310 0x800012688B70E62Bu /* -1e-310 */
#define ONE 0x3FF0000000000000u             /* 1.0: e^(-0 + i0), tanh(inf + i) */

#endif
