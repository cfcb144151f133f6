#pragma once
// The text of a printed line and the bytes that reach the dot-matrix printer.
//
// A layout writes its printer marks as mark characters (PrnMarker, or a literal with the
// suffix _prn: "\\E\\D"_prn), never as backslashes: a backslash in a line is always text,
// so text from the data ("12\C MARKET ROAD") can never switch a printer mode. In the .prn
// file a mark is a backslash and its letter, as the spoolers expect, and a backslash of the
// text is written twice ("\\").
//
// The file holds only what the printer's character table (PC437) prints: other characters
// are transliterated into Latin letters (ICU; Malayalam included), what is left prints as
// "?", and control characters print as blanks.
#include <QByteArray>
#include <QString>
#include <cstddef>

namespace circ {

namespace PrnMarker {
// Noncharacters, which no text from outside holds.
inline const QString EmphasisedOn = QString(QChar(0xFDD0));
inline const QString EmphasisedOff = QString(QChar(0xFDD1));
inline const QString CondensedOn = QString(QChar(0xFDD2));
inline const QString CondensedOff = QString(QChar(0xFDD3));
inline const QString DoubleStrikeOn = QString(QChar(0xFDD4));
inline const QString DoubleStrikeOff = QString(QChar(0xFDD5));
inline const QString ReverseFeed = QString(QChar(0xFDD6));
// The mark's letter in the file ("E" for EmphasisedOn), or 0 for a character that is no mark.
char letterOf(QChar c);
}  // namespace PrnMarker

// A layout's own text with marks written as in the file: "\\E" and its kind become mark
// characters; any other backslash stays text.
QString operator""_prn(const char* text, std::size_t size);

// A line as the .prn file spells it (marks as a backslash and a letter, a backslash of the
// text doubled), still in Unicode: what tests compare.
QString prnFileText(const QString& line);

// The bytes of a line in the file: prnFileText in the printer's table, without the line end.
// A run of characters the table lacks is transliterated; when its Latin letters are longer,
// they take up blanks that follow the run, so that the columns after it stay where they were.
QByteArray printerBytes(const QString& line);

}  // namespace circ
