#pragma once
// What the journal reports and the auditors' books write alike: amounts in "0.00" cells, amounts
// read back from cells for printed totals, dated titles and the page footer that carries running
// totals. Their columns are declared as every report's are (namedColumns), printed one blank apart
// (printFields(columns, 1)).
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "common/core/ColumnPrint.h"
#include "common/core/ListBlock.h"
#include "common/core/Money.h"
#include "common/core/NamedColumns.h"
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
// A printed line of the fields with the texts given by sheet column, the other fields blank.
QString fieldLine(const QList<PrnField>& layout, const QHash<int, QString>& texts);
// A reading's rows held as text fields (their bytes as the driver gave them), each with its day,
// to be handed on in the report's order: sorting a year of wide rows costs the server more than
// reading them, and the server hands them in the order of its primary key, which within a day
// is already the report's order as a rule.
class HeldRows {
 public:
  explicit HeldRows(int fields) : fields_(fields) {}
  void add(qint64 day, std::initializer_list<QByteArrayView> fields);
  // The rows of `other` (of as many fields) after these.
  void append(const HeldRows& other);
  size_t size() const { return days_.size(); }
  qint64 day(size_t row) const { return days_[row]; }
  QByteArrayView field(size_t row, int f) const {
    const size_t at = row * size_t(fields_) + size_t(f);
    return QByteArrayView(arena_.data() + starts_[at], qsizetype(starts_[at + 1] - starts_[at]));
  }
  // The rows by day, then by field `f` as the server orders text columns (compareCodeText) or,
  // `whole`, as whole numbers; ties keep the order they came in.
  std::vector<quint32> ordered(int f, bool whole) const;

 private:
  int fields_;
  std::vector<char> arena_;
  std::vector<quint64> starts_{0};  // per row and field, then the end
  std::vector<qint64> days_;
};

// The kinds of row of a book's block, each looking as a row of a small book written cell by cell
// does: taken once from that sample, then given to blocks built on other threads.
class BookRowKinds {
 public:
  BookRowKinds(const ReportSheet& sample, std::initializer_list<int> sampleRows);
  // An empty block of the sample's columns with these kinds of row, in the order given.
  std::shared_ptr<ListBlock> block() const;
  // The sheet's kind of a row of kind `k` (none: a plain row).
  std::optional<RowKind> rowKind(int k) const { return kinds_[size_t(k)]; }

 private:
  int columns_;
  std::vector<std::vector<CellStyle>> looks_;
  std::vector<std::optional<RowKind>> kinds_;
};

// The dates from `from` to `to` in stretches of a calendar month (the first and last ones cut at
// the dates): a year's rows read a stretch at a time on connections at once.
std::vector<std::pair<QDate, QDate>> monthStretches(const QDate& from, const QDate& to);

// "<on><from>" for one day, else "<from text><from> to <to>" ("dd-MMM-yyyy").
QString datedTitle(const QString& on, const QString& from, const QDate& a, const QDate& b);

// The running totals of two figures that close a book's pages: every page but the last ends with
// the totals of all the lines printed so far (when neither is zero), "Page Total" in the
// `caption` field and the lot between `on` and `off`, then a dash line; the last page with none.
// The frame it closes refers to it, so it lives until the printout is written.
struct PageTotals {
  QList<PrnField> fields;
  int caption = 0, first = 0, second = 0;
  QString on, off;
  Money firstTotal, secondTotal;
  // Adds a printed row's two figures.
  void add(const ReportSheet& sheet, int row);
  void closePages(PrnFrame& frame);
};

}  // namespace circ
