#pragma once

#include <QString>

namespace vorvel {

// A number as Excel's General format shows it in a column of standard
// width: rounded to what fits in 11 characters (the minus sign counts), from
// the 15 significant digits Excel keeps. From 0.0001 up to what fits, in
// plain decimals without trailing zeros; otherwise in scientific notation
// with a two-digit (or three-digit) exponent:
//   85.3333333333333      -> 85.33333333
//   0.000462963333326857  -> 0.000462963
//   1.2345678912          -> 1.234567891
//   110101200001011000    -> 1.10101E+17
//   0.00001               -> 1E-05
QString generalNumberText(double value);

}  // namespace vorvel
