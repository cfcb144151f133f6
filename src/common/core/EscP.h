#pragma once
// Our default spooler's conversion: the printer marks of a .prn file turned into ESC/P control
// codes for dot-matrix line printers.
#include <QByteArray>

namespace circ {

// ESC @ (reset) and ESC t 1 (the PC437 table the file is written in) first, then the text
// with its marks replaced:
//   \E \e  emphasised on / off      ESC E / ESC F
//   \C \c  condensed on / off       SI / DC2
//   \D \d  double-strike on / off   ESC G / ESC H
//   \R     one line of reverse feed ESC j 36 (36/216 inch, one line at 6 lines an inch)
//   \\     one backslash of the text
// A backslash before any other character is printed as it stands.
QByteArray escpFromPrn(const QByteArray& prn);

}  // namespace circ
