#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace vorvel {

// A number under a fraction format code (spelled as
// platform::NumberFormat::code) as Excel shows it, blanks included:
// - "# ?/?", "# ??/??", "# ???/???": a whole part, then the fraction
//   closest to what is left whose denominator has at most as many digits
//   as the code has places for it ("# ?/?": 0.3 -> "2/7");
//   "?/?" and the like: the whole number as one fraction (1.05 -> "21/20").
// - "# ?/10", "#\ ??/100": a fixed denominator, never reduced (0.5 -> 5/10).
// - ? pads the numerator in front and the denominator behind with blanks,
//   0 pads the numerator and the whole part with zeros; # pads nothing.
// - A zero whole part shows nothing ("0.5" -> " 1/2"), a fraction that
//   rounds to nothing shows blanks in its place ("2" -> "2    "), zero
//   shows "0"; a negative number has its minus sign in front of it all
//   (-1.05 under "# ??/??" -> "-1  1/20").
// Nothing when the code is no single-section fraction format of that kind
// (colours, conditions, several sections, text around it), or the number is
// too large to be a whole part.
std::optional<QString> fractionText(double value, QStringView code);

}  // namespace vorvel
