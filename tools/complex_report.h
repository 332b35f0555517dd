// SPDX-License-Identifier: MIT
// The complex functions' accuracy report (accuracy_report --complex).
#ifndef TAVRIN_TOOLS_COMPLEX_REPORT_H
#define TAVRIN_TOOLS_COMPLEX_REPORT_H

// Prints the table of each function over each set, count points per set,
// the functions called in the rounding mode named ("to nearest", "upward",
// "downward", "toward zero", or "all" for a table each); returns 1 for a
// non-finite failure, a reference that differs from MPC's or an error above
// the ceiling, and, with strict_targets, where a target is missed.
int complex_report(long count, bool strict_targets, const char* mode);

// Prints tan's boundary arguments with the library's values there, as the
// rows of tests/complex_boundaries_test.cpp, and their errors against MPC.
int print_tan_boundaries();

#endif  // TAVRIN_TOOLS_COMPLEX_REPORT_H
