#pragma once
// How a report sheet shows a number: spreadsheet number formats ("0.00", "#,##0", "0%",
// sections for negatives and zero) and the General form, and how a typed entry is read as a number.
#include <QString>

namespace circ {

// The text of `value` under `format` (empty or "General": up to 15 significant digits, no
// trailing zeros). Halves round away from zero, as spreadsheets show them. Formats this
// program does not draw itself (dates, fractions, scientific) show in the General form.
QString formatSheetNumber(double value, const QString& format);

// Reads a typed number: optional sign, digits with or without thousands commas, decimals,
// an exponent, a trailing percent sign. False for anything else.
bool parseTypedNumber(const QString& typed, double* value);

// `value` written with exactly `decimals` decimals, halves away from zero, after rounding it to
// 15 significant digits (so 2.675 gives "2.68"); no thousands separators; "-" for negatives.
QString fixedDecimals(double value, int decimals);

// The whole number a typed text begins with, after leading blanks and with its sign ("1a0"
// gives 1, " 12 " 12); 0 when it begins with none.
int leadingWholeNumber(const QString& typed);
// The number a typed text begins with, decimals included ("2.5x" gives 2.5, "-.5" -0.5); 0 when
// it begins with none.
double leadingDecimalNumber(const QString& typed);

}  // namespace circ
