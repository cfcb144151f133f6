#pragma once
// Columns that show a code or a series number (an agent's code, a receipt's number) are wide
// enough for the longest the program's own series write, in the font they are drawn in: a
// grid's, a lookup's or a report sheet's. A column is known by its caption ("Agent Code",
// "Receipt No", "Ag.Code"); a serial count ("Sl No") or a count ("No Of Shakhas") is none.
#include <QFont>
#include <QString>

class QTableView;

namespace circ {

// The widest code of the program's own series a column must show whole ("PDCBRN000123": a
// post-dated cheque's number in a unit of three letters).
extern const QString kWidestCode;

// The caption names a column of codes or series numbers.
bool namesACode(const QString& caption);
// Pixels a cell needs for the widest code in `font`, `margins` included.
int codeWidth(const QFont& font, int margins);
// The width a code column of `view` needs: codeWidth in the view's font and cell margins.
int codeColumnWidth(const QTableView* view);
// Every column of `view` whose header names a code is widened to codeColumnWidth; hidden columns
// stay hidden. The pixels added.
int fitCodeColumns(QTableView* view);

}  // namespace circ
