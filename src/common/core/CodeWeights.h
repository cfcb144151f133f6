#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace circ {

// Codes found here as the server's joins find them: the tables' collation compares two codes by
// their weights, trailing blanks aside. serverCodeKey gives those weights (in hexadecimal, as
// HEX(WEIGHT_STRING()) of the code without its trailing blanks): a plain ASCII code is weighed
// here (a letter as its capital, any other character as itself), any other comes `weighed` by
// the server (weighedUnlessAscii). A reading that relies on it checks that the collation weighs
// the plain ASCII codes it reads so.
QByteArray serverCodeKey(QByteArrayView code, QByteArrayView weighed = {});
// Whether every byte of `code` is plain ASCII.
bool plainAscii(QByteArrayView code);
// SQL over `column`: its weights in hexadecimal where it is not plain ASCII, else NULL.
QString weighedUnlessAscii(const QString& column);
// SQL over a small table's code `column`: the code, then its weights in hexadecimal.
QString codeWithWeights(const QString& column);

}  // namespace circ
