#pragma once

#include <QString>

namespace vorvel {

// A number as Excel's General format shows it (TEXT(x, "General") and a
// column wide enough): from the 15 significant digits Excel keeps, rounded
// half away from zero to what fits in 11 characters, a minus sign in front
// of them. Plain decimals without trailing zeros where the whole part fits
// and they show as many digits as scientific notation would ("d.ddddd" and
// a two- or three-digit exponent: six digits at most); scientific notation
// otherwise:
//   85.3333333333333      -> 85.33333333
//   -0.512437811          -> -0.512437811
//   -10000000000          -> -10000000000
//   0.000462963333326857  -> 0.000462963
//   0.000000001           -> 0.000000001
//   0.0000123456789       -> 1.23457E-05
//   1E-10                 -> 1E-10
//   110101200001011000    -> 1.10101E+17
QString generalNumberText(double value);

}  // namespace vorvel
