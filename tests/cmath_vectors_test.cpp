// SPDX-License-Identifier: MIT
// CPython's published test vectors (cmath_testcases.txt) for tan, tanh, cos,
// cosh, sin, sinh and exp against the complex functions, at the tolerance of
// CPython's own test: each component within 5 ulps of the file's correctly
// rounded value (or 5e-323 absolute, near zero); zeros with their sign unless
// the case says ignore-real-sign or ignore-imag-sign (then both sides are
// compared in magnitude); infinities equal; NaN where NaN is given. A case
// flagged invalid, divide-by-zero or overflow must raise that C99 exception.
//
// Each line: <id> <function> <re> <im> -> <re> <im> [flags]; "--" starts a
// comment. TAVRIN_CMATH_TESTCASES names the file (found at configure time).
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;

struct Case {
  int line;
  std::string id, fn;
  complex arg, expected;
  std::vector<std::string> flags;

  bool has(const char* flag) const {
    for (const std::string& f : flags)
      if (f == flag) return true;
    return false;
  }
};

double parse_double(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

std::vector<Case> read_cases() {
  std::ifstream in(TAVRIN_CMATH_TESTCASES);
  std::vector<Case> cases;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::istringstream words(text);
    Case c;
    std::string ar, ai, arrow, er, ei;
    if (!(words >> c.id) || c.id.rfind("--", 0) == 0) continue;
    if (!(words >> c.fn >> ar >> ai >> arrow >> er >> ei) || arrow != "->") {
      ADD_FAILURE() << TAVRIN_CMATH_TESTCASES << ":" << line << ": unreadable: " << text;
      continue;
    }
    c.line = line;
    c.arg = {parse_double(ar), parse_double(ai)};
    c.expected = {parse_double(er), parse_double(ei)};
    for (std::string flag; words >> flag;) c.flags.push_back(flag);
    cases.push_back(c);
  }
  return cases;
}

const std::vector<Case>& all_cases() {
  static const std::vector<Case> cases = read_cases();
  return cases;
}

// Where the file predates DR 471 (C17's ctanh(+0 + i inf) = +0 + i NaN and
// ctanh(+0 + i NaN) = +0 + i NaN, where the file has NaN + i NaN), the
// library gives C17's value: these cases are checked against it. The
// argument is given too, so that a file whose ids mean other arguments is
// caught. Through tan z = -i tanh(iz), tan(+-inf + i0) = NaN + i0 and
// tan(NaN + i0) = NaN + i0, the zero's sign kept.
struct Override {
  const char* id;
  complex arg;
  complex expected;
  const char* reason;
};

constexpr double kInf = HUGE_VAL;
const double kNaN = std::nan("");

const Override kOverrides[] = {
    {"tanh1001", {0.0, kInf}, {0.0, kNaN}, "DR 471: tanh(+0 + i inf) = +0 + i NaN"},
    {"tanh1018", {0.0, -kInf}, {0.0, kNaN}, "DR 471, conjugate: tanh(+0 - i inf) = +0 + i NaN"},
    {"tanh1031", {-0.0, -kInf}, {-0.0, kNaN}, "DR 471, odd: tanh(-0 - i inf) = -0 + i NaN"},
    {"tanh1044", {-0.0, kInf}, {-0.0, kNaN}, "DR 471, odd: tanh(-0 + i inf) = -0 + i NaN"},
    {"tanh1003", {0.0, kNaN}, {0.0, kNaN}, "DR 471: tanh(+0 + i NaN) = +0 + i NaN"},
    {"tanh1033", {-0.0, kNaN}, {-0.0, kNaN}, "DR 471, odd: tanh(-0 + i NaN) = -0 + i NaN"},
    {"tan1018", {kInf, 0.0}, {kNaN, 0.0}, "tan(inf + i0) = -i tanh(+0 + i inf)"},
    {"tan1031", {kInf, -0.0}, {kNaN, -0.0}, "tan(inf - i0) = -i tanh(-0 + i inf)"},
    {"tan1001", {-kInf, 0.0}, {kNaN, 0.0}, "tan(-inf + i0) = -i tanh(+0 - i inf)"},
    {"tan1044", {-kInf, -0.0}, {kNaN, -0.0}, "tan(-inf - i0) = -i tanh(-0 - i inf)"},
    {"tan1003", {kNaN, 0.0}, {kNaN, 0.0}, "tan(NaN + i0) = -i tanh(+0 + i NaN)"},
    {"tan1033", {kNaN, -0.0}, {kNaN, -0.0}, "tan(NaN - i0) = -i tanh(-0 + i NaN)"},
};

const Override* override_for(const Case& c) {
  for (const Override& o : kOverrides)
    if (c.id == o.id) return &o;
  return nullptr;
}

bool same_value(double x, double y) {
  return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
}

// Whether got matches the expected component at CPython's tolerance.
bool close(double expected, double got) {
  if (!std::isfinite(expected) || !std::isfinite(got)) return same_value(expected, got);
  if (expected == 0 && got == 0) return std::signbit(expected) == std::signbit(got);
  const double err = std::fabs(got - expected);
  if (err <= 5e-323) return true;
  return expected != 0 &&
         err <= 5 * std::max(0x1p-1074, std::ldexp(1.0, std::ilogb(expected) - 52));
}

const std::map<std::string, complex (*)(complex)> kFunctions = {
    {"tan", tavrin_ctan}, {"tanh", tavrin_ctanh}, {"cos", tavrin_ccos}, {"cosh", tavrin_ccosh},
    {"sin", tavrin_csin}, {"sinh", tavrin_csinh}, {"exp", tavrin_cexp},
};

std::string show(complex z) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.17g %.17g (%a %a)", z.real(), z.imag(), z.real(), z.imag());
  return buf;
}

class CmathVectors : public ::testing::TestWithParam<const char*> {};

TEST_P(CmathVectors, EveryCaseAtCPythonsTolerance) {
  const std::string fn = GetParam();
  const auto f = kFunctions.at(fn);
  int cases = 0;
  for (const Case& c : all_cases()) {
    if (c.fn != fn) continue;
    ++cases;
    complex expected = c.expected;
    if (const Override* o = override_for(c)) {
      ASSERT_TRUE(same_value(o->arg.real(), c.arg.real()) &&
                  same_value(o->arg.imag(), c.arg.imag()))
          << c.id << " at line " << c.line << " is not the argument the override is for";
      expected = o->expected;
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    complex got = f(c.arg);
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    if (c.has("ignore-real-sign")) {
      got.real(std::fabs(got.real()));
      expected.real(std::fabs(expected.real()));
    }
    if (c.has("ignore-imag-sign")) {
      got.imag(std::fabs(got.imag()));
      expected.imag(std::fabs(expected.imag()));
    }
    EXPECT_TRUE(close(expected.real(), got.real()) && close(expected.imag(), got.imag()))
        << "line " << c.line << ": " << c.id << " " << fn << "(" << show(c.arg) << ")\n  is "
        << show(got) << "\n  expected " << show(expected);
    const struct {
      const char* flag;
      int bit;
    } kExceptions[] = {
        {"invalid", FE_INVALID}, {"divide-by-zero", FE_DIVBYZERO}, {"overflow", FE_OVERFLOW}};
    for (const auto& e : kExceptions) {
      if (!c.has(e.flag)) continue;
      EXPECT_TRUE(raised & e.bit) << "line " << c.line << ": " << c.id << " " << fn << "("
                                  << show(c.arg) << ") did not raise " << e.flag;
    }
  }
  // A file without this function's cases (a parse gone wrong) must not pass.
  EXPECT_GT(cases, 0) << "no " << fn << " cases in " << TAVRIN_CMATH_TESTCASES;
}

INSTANTIATE_TEST_SUITE_P(Functions, CmathVectors,
                         ::testing::Values("tan", "tanh", "cos", "cosh", "sin", "sinh", "exp"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// Each override names a case of the file: one left over from another
// version of the file would check nothing.
TEST(CmathVectorOverrides, EachNamesACaseOfTheFile) {
  for (const Override& o : kOverrides) {
    bool found = false;
    for (const Case& c : all_cases()) found |= c.id == o.id;
    EXPECT_TRUE(found) << o.id << " (" << o.reason << ") is not in " << TAVRIN_CMATH_TESTCASES;
  }
}

}  // namespace
