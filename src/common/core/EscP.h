#pragma once
// Our default spooler's work: the printer marks of a .prn file turned into ESC/P control codes
// for dot-matrix line printers, and the result sent raw to CUPS.
#include <QByteArray>
#include <QString>

namespace circ {

// ESC @ (reset) first, then the text with its marks replaced:
//   \E \e  emphasised on / off      ESC E / ESC F
//   \C \c  condensed on / off       SI / DC2
//   \D \d  double-strike on / off   ESC G / ESC H
//   \R     one line of reverse feed ESC j 36 (36/216 inch, one line at 6 lines an inch)
// A backslash before any other character is printed as it stands.
QByteArray escpFromPrn(const QByteArray& prn);

// Sends `data` to CUPS as a raw job: `lpProgram -o raw [-d printer]`, the data on its standard
// input; no shell is involved. Returns the failure's description, or an empty text.
QString sendRawToCups(const QByteArray& data, const QString& printer, const QString& lpProgram = QStringLiteral("lp"));

// The spooler program: `circulation-spool [-d printer] file.prn`. Returns its exit code
// (0 printed, 1 failed, 2 wrong arguments) and the reason of a failure.
int runSpooler(const QStringList& arguments, QString* error, const QString& lpProgram = QStringLiteral("lp"));

}  // namespace circ
