#include "reports/core/ReceiptSummary.h"

#include <QHash>
#include <QSet>
#include <functional>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NamedColumns.h"
#include "common/core/NumberFormat.h"
#include "common/core/ParallelReads.h"
#include "common/core/ReportSheet.h"
#include "common/core/UnitsOfUser.h"
#include "copies/core/CopiesOnDate.h"
#include "reports/core/MisMoney.h"
#include "reports/core/MisSheet.h"

namespace circ {

namespace {

constexpr Rgb kRed = SheetColor::Red;

// The stretch of days fromDay..toDay of every month of from..to as ranges of dates (a To day past
// a month's end ends at its last day), so that the server reads only those days along the index.
QList<std::pair<QDate, QDate>> dayRanges(const QDate& from, const QDate& to, int fromDay, int toDay) {
  QList<std::pair<QDate, QDate>> out;
  if (toDay < fromDay || !from.isValid()) return out;
  for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1)) {
    if (fromDay > m.daysInMonth()) continue;
    const QDate lo = std::max(from, QDate(m.year(), m.month(), fromDay));
    const QDate hi = std::min(to, QDate(m.year(), m.month(), std::min(toDay, m.daysInMonth())));
    if (lo <= hi) out.append({lo, hi});
  }
  return out;
}

}  // namespace

int ReceiptSummary::setSheet(ReportSheet& s, const QDate& from, const QDate& to, const QString& productName) {
  using C = MisSummaryColumns;
  misTitles(s, "ZQ - " + productName, QStringLiteral("CORPORATE"), QStringLiteral("Collection Analysis Summary Report"));
  const C col{MonthAxis(from, to).count()};
  writeColumnHeads(s, 4, columns(from, to));
  s.setColumnCount(col.share());
  const int last = col.share();
  misHeaderRow(s, last);
  s.setAlignment(SheetRange::row(4, C::Serial, C::UnitName), HAlign::Left, VAlign::Centre);
  s.setAlignment(SheetRange::row(4, C::FirstMonth, last), HAlign::Right, VAlign::Centre);
  const int rows = std::max(s.rowCount(), 5);
  s.setAlignment({5, C::Serial, rows, C::UnitName}, HAlign::Left, VAlign::Centre);
  s.setNumberFormat({5, C::Serial, rows, C::UnitName}, QStringLiteral("#,##"));
  s.setAlignment({5, C::FirstMonth, rows, last}, HAlign::Right, VAlign::Centre);
  s.setActiveCell(1, 1);
  s.setShowHeadingsAndGrid(false);
  return 4;
}

QList<ReportColumn> ReceiptSummary::columns(const QDate& from, const QDate& to) {
  using C = MisSummaryColumns;
  const auto figures = [](int column, const QString& caption, int width) {
    return misFigureColumn(MisPrintForm::OnePage, column, {.caption = caption, .width = width, .number = true});
  };
  const MonthAxis months(from, to);
  const C col{months.count()};
  QList<ReportColumn> out = namedColumns(
      {{C::Serial, {.caption = "Sl.No", .width = 1200, .format = "#,##", .printWidth = 5}},
       {C::UnitName, {.caption = "Unit Name", .width = 10000, .format = "#,##", .printWidth = 38, .printGap = 1}}});
  for (int k = 0; k < months.count(); ++k)
    out << figures(col.month(k), months.header(k, QStringLiteral("MMM yyyy")), 3000);
  out << figures(col.average(), QStringLiteral("Avg"), 3000) << figures(col.share(), QStringLiteral("%"), 1000);
  return out;
}

QString ReceiptSummary::title(const QDate& from, const QDate& to, const QString& productName) {
  if (from == to) return "Receipt Summary  " + shortDate(from) + "   [" + productName + "]";
  return "Receipt Summary from " + shortDate(from) + " And " + shortDate(to) + "   [" + productName + "]";
}

QString ReceiptSummary::exportName(const QString& caption, const QString& unit, const QDate& from) {
  return caption + " " + unit + " " + shortDate(from);
}

ReceiptSummary::ReceiptSummary(Db& db, MisSummaryParams p) : db_(db), p_(std::move(p)), axis_(p_.from, p_.to) {}

ReceiptSummaryOutcome ReceiptSummary::build(ReportSheet& s) {
  ReceiptSummaryOutcome out;
  printRows_.clear();
  s.clearFromRow(5);
  if (p_.from > p_.to || axis_.isEmpty()) {
    out.refusal = SummaryRefusal::Dates;
    return out;
  }
  // The day range must give a date in every month: the From day one that each month has.
  const int fromDay = leadingWholeNumber(p_.fromDay), toDay = leadingWholeNumber(p_.toDay);
  int shortest = 31;
  for (int k = 0; k < axis_.count(); ++k) shortest = std::min(shortest, axis_.firstDay(k).daysInMonth());
  if (fromDay < 1 || fromDay > shortest) {
    out.refusal = SummaryRefusal::FromDay;
    return out;
  }
  if (toDay < 1 || toDay > 31) {
    out.refusal = SummaryRefusal::ToDay;
    return out;
  }
  using C = MisSummaryColumns;
  s.setText(3, 1, title(p_.from, p_.to, p_.productName));
  const int months = axis_.count();
  // The sheet setSheet laid out for the same range.
  const C col{months};
  const int last = col.share();
  const auto heading = [&](int row, const QString& text) {
    s.setText(row, C::Serial, text);
    const SheetRange labels = SheetRange::row(row, C::Serial, C::UnitName);
    s.setFont(labels, arial8(true, kRed));
    s.setAlignment(labels, HAlign::Left, VAlign::Centre);
    printRows_.append({row, RowKind::GroupHeading});
  };
  int row = 5;
  heading(row, QStringLiteral("Cash"));
  out.currentRow = row;
  if (p_.products.isEmpty()) {
    out.refusal = SummaryRefusal::NoProducts;
    return out;
  }

  const WorkingYear& y = p_.year;
  const QList<QStringList> units = unitsOfUser(db_, y.masterDb, p_.session.userId);
  QStringList codes;
  for (const QStringList& u : units) codes << u.value(0);
  // Each unit's month of the day range, by pay type: cash (every type but cheques), cheques,
  // and both. A To day past a month's end ends that month on its last day.
  const QList<std::pair<QDate, QDate>> ranges = dayRanges(axis_.from(), axis_.to(), fromDay, toDay);
  QHash<QString, Money> cash, cheque, both;  // unit + month index
  const auto key = [](const QString& unit, int k) { return unit + QChar(0x1f) + QString::number(k); };
  QSet<QString> ticked;  // the products as the server tells codes apart
  for (const QString& product : p_.products) ticked.insert(codeKey(product));
  // Each unit a statement of its own, read beside the others on the pooled connections: one
  // statement over every unit runs on one server thread for as long as all of them together.
  // The lines are read along the receipts' index by day and product, which the income reports read
  // too, so that one index of the year's lines serves them all in the server's memory. The
  // products are a key rather than a condition, so that the server keeps to the index in day
  // order; a unit's rows are its own whatever way its lines write its code.
  const bool indexed = schemasWithIndex(db_, {y.finDb}, QStringLiteral("circ_receipt"),
                                        QString::fromLatin1(kReceiptDayProductIndex))
                           .contains(y.finDb);
  struct DaySum {
    QDate day;
    QString product;
    int payType;
    Money amount;
  };
  std::vector<std::vector<DaySum>> ofUnit(size_t(codes.size()));
  std::vector<DbRead> reads;
  if (!ranges.isEmpty())
    for (size_t u = 0; u < ofUnit.size(); ++u)
      reads.push_back([&, u](Db& db) {
        QVariantList params{axis_.from(), axis_.to(), codes[qsizetype(u)]};
        QStringList within;
        for (const auto& [lo, hi] : ranges) {
          within << QStringLiteral("r.rec_date BETWEEN ? AND ?");
          params << lo << hi;
        }
        params << fromDay << toDay;
        BulkReader q(db,
                     "SELECT r.rec_date, r.rec_product_code, r.rec_pay_type, SUM(r.rec_total) FROM " +
                         qualified(y.finDb, "circ_receipt") + " r" +
                         (indexed ? " FORCE INDEX (" + QString::fromLatin1(kReceiptDayProductIndex) + ")" : QString()) +
                         " WHERE r.rec_cancel_flag = 0 AND r.rec_date BETWEEN ? AND ? AND r.unit_code = ?"
                         " AND r.rec_sales_security = 0 AND r.rec_use_flag = 0 AND (" + within.join(" OR ") +
                         ") AND DAYOFMONTH(r.rec_date) BETWEEN ? AND ? GROUP BY 1, 2, 3",
                     params);
        while (q.next())
          if (!q.isNull(3)) ofUnit[u].push_back({q.date(0), q.text(1), q.toInt(2), Money::fromVariant(q.value(3))});
      });
  runReadsAtOnce(db_, reads);
  for (size_t u = 0; u < ofUnit.size(); ++u)
    for (const DaySum& sum : ofUnit[u]) {
      if (!ticked.contains(codeKey(sum.product))) continue;
      const int k = axis_.indexOf(sum.day);
      if (k < 0) continue;
      const QString at = key(codes[qsizetype(u)], k);
      (sum.payType == 1 ? cheque : cash)[at] += sum.amount;
      both[at] += sum.amount;
    }

  struct PageRows {
    int first = 0, last = -1, total = 0;
    QList<Money> unitSums;  // each unit row's months together
  };
  QList<PageRows> pages;
  const auto page = [&](const QHash<QString, Money>& sums) {
    PageRows p;
    p.first = row + 1;
    QList<Money> totals(months);
    for (int u = 0; u < units.size(); ++u) {
      ++row;
      Money unitSum;
      s.setText(row, C::Serial, QString::number(u + 1));
      s.setText(row, C::UnitName, units[u].value(1));
      for (int k = 0; k < months; ++k) {
        const Money v = sums.value(key(units[u].value(0), k));
        s.setNumber(row, col.month(k), v.toDouble());
        totals[k] += v;
        unitSum += v;
      }
      p.unitSums << unitSum;
      s.setFont(SheetRange::row(row, C::Serial, last), arial8(false));
      s.setAlignment(SheetRange::row(row, C::Serial, C::UnitName), HAlign::Left, VAlign::Centre);
      s.setAlignment(SheetRange::row(row, C::FirstMonth, last), HAlign::Right, VAlign::Centre);
      s.setNumberFormat(SheetRange::row(row, C::Serial, last), QStringLiteral("#,##"));
      printRows_.append({row, RowKind::Detail});
    }
    p.last = row;
    p.total = ++row;
    s.setText(row, C::Serial, QStringLiteral("Total "));
    const SheetRange whole = SheetRange::row(row, C::Serial, last);
    s.setCellBorders(whole);
    s.setOutline(whole);
    s.setFont(whole, arial8(true, kRed));
    s.setAlignment(SheetRange::row(row, C::Serial, C::UnitName), HAlign::Left, VAlign::Centre);
    s.setAlignment(SheetRange::row(row, C::FirstMonth, last), HAlign::Right, VAlign::Centre);
    s.setNumberFormat(SheetRange::row(row, C::FirstMonth, last), QStringLiteral("#,##"));
    for (int k = 0; k < months; ++k) s.setNumber(row, col.month(k), totals[k].toDouble());
    // The To month stands out on every row of the page but its heading.
    s.setFill({p.first, col.lastMonth(), row, col.lastMonth()}, SheetColor::LightGrey);
    printRows_.append({row, RowKind::GrandTotal});
    pages << p;
    return p;
  };
  page(cash);
  for (const auto& [text, sums] : {std::pair{QStringLiteral("Cheque"), &cheque}, std::pair{QStringLiteral("Summary"), &both}}) {
    printRows_.append({row + 1, RowKind::Blank});
    row += 2;
    heading(row, text);
    page(*sums);
  }

  // Averages over every month column, halves up; each page's shares of its averages' sum.
  for (const PageRows& p : pages) {
    qint64 sumOfAverages = 0;
    QHash<int, qint64> averages;
    for (int r = p.first; r <= p.last; ++r) {
      const Money sum = p.unitSums[r - p.first];
      if (sum <= Money()) continue;
      const qint64 avg = (sum.thousandths() + 500LL * months) / (1000LL * months);
      averages.insert(r, avg);
      s.setNumber(r, col.average(), double(avg));
      sumOfAverages += avg;
    }
    s.setNumber(p.total, col.average(), double(sumOfAverages));
    if (sumOfAverages > 0)
      for (int r = p.first; r <= p.last; ++r)
        s.setNumber(r, col.share(), double(averages.value(r)) / double(sumOfAverages) * 100.0);
  }
  s.setRowCount(row + 5);
  out.currentRow = row;
  return out;
}

}  // namespace circ
