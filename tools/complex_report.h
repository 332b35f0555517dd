// SPDX-License-Identifier: MIT
// The complex functions' accuracy report (accuracy_report --complex).
#ifndef TAVRIN_TOOLS_COMPLEX_REPORT_H
#define TAVRIN_TOOLS_COMPLEX_REPORT_H

// Prints the table of each function over each set, count points per set;
// returns 1 where a target is missed or a non-finite failure occurs, else 0.
int complex_report(long count);

#endif  // TAVRIN_TOOLS_COMPLEX_REPORT_H
