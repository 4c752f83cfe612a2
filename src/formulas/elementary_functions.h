// sin, cos, asin, exp and x^4 for the formulas, correctly rounded to nearest
// in practice, with the same bits on every target: the C libraries' functions
// differ between targets, and on x86-64 Linux between processors.
#pragma once

namespace kestrum::maths {

double Sin(double x);
double Cos(double x);
double Asin(double x);
double Exp(double x);
double Pow4(double x);  // x^4, as pow(x, 4.0)

}  // namespace kestrum::maths
