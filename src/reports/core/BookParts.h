#pragma once
// What the journal reports and the auditors' books write alike: amounts in "0.00" cells, amounts
// read back from cells for printed totals, dated titles, print fields one blank apart and the
// page footer that carries running totals.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <span>

#include "common/core/Money.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"

namespace circ {

// The amount rounded to two decimals as a number shown "0.00".
void putMoney(ReportSheet& sheet, int row, int column, Money amount);
// The amount rounded to two decimals, its format left to the column (long bodies format their
// amount columns in one pass).
inline void putAmount(ReportSheet& sheet, int row, int column, Money amount) {
  sheet.setNumber(row, column, amount.rounded(2).toDouble());
}
// An amount cell as the sheet shows it; an empty cell counts 0.
Money cellMoney(const ReportSheet& sheet, int row, int column);
// One column of a book's sheet, declared once beside its writer: caption, width (0 hidden),
// whether it holds figures, and its printed width and alignment (0: not printed).
struct BookColumn {
  int column;  // its place in the sheet, counting from 1
  const char* caption;
  int width;
  bool number;
  int printWidth;
  const char* printAlign;
};
// The sheet's columns of the specs, in their order (each spec standing at its own place).
QList<ReportColumn> bookColumns(std::span<const BookColumn> specs);
// The printed columns' fields in sheet order, one blank between them.
QList<PrnField> bookFields(std::span<const BookColumn> specs);
// A printed line of the fields with the texts given by sheet column, the other fields blank.
QString fieldLine(const QList<PrnField>& layout, const QHash<int, QString>& texts);
// "<on><from>" for one day, else "<from text><from> to <to>" ("dd-MMM-yyyy").
QString datedTitle(const QString& on, const QString& from, const QDate& a, const QDate& b);
// The page footer of a book that shows running totals: a dash line, the total lines (none: two
// empty lines), two empty lines and the signature, then empty lines to the page's end.
void footerWithTotals(PrnReport& out, int count, const QStringList& totalLines);

}  // namespace circ
