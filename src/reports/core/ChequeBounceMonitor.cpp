#include "reports/core/ChequeBounceMonitor.h"

#include <QLocale>

#include "accounts/core/AgentCollections.h"
#include "accounts/core/AgentReceiptSums.h"
#include "accounts/core/DishonourMonths.h"
#include "common/core/BuildStop.h"
#include "common/core/Calendar.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/GroupedSheet.h"
#include "common/core/NamedColumns.h"
#include "common/core/ParallelReads.h"
#include "common/core/ReportLayout.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

namespace {

namespace C = MonitorCol;

QString c(const QDate& d, const char* format) { return QLocale::c().toString(d, QString::fromLatin1(format)); }

// The heads stand in row 2.
constexpr int kHeadRow = 2;

// The sheet's columns. Those from the first month to the cheques follow the end date: without a
// period they are not laid yet (no head, the sheet's own width). No column is styled as a figure.
QList<ReportColumn> monitorColumns(const MonitorPeriod* period) {
  const auto dated = [&](const QString& caption, int width) {
    return period ? ReportColumn{.caption = caption, .width = width} : ReportColumn{};
  };
  const QString month = period ? c(period->end, "MMM-yy") : QString();
  QList<NamedColumn> cols{{C::Serial, {.caption = "Sl.No", .width = 1500}},
                          {C::Code, {.caption = "Code", .width = 2000}},
                          {C::Unit, {.caption = "Unit", .width = 0}},
                          {C::Inspector, {.caption = "Inspector", .width = 0}},
                          {C::Promoter, {.caption = "Promoter", .width = 0}},
                          {C::SerialNo, {.caption = "SerialNo", .width = 0}},
                          {C::Name, {.caption = "Name", .width = 3000}},
                          {C::Location, {.caption = "Location", .width = 3000}},
                          {C::Gap, {.caption = " ", .width = 500}}};
  for (int k = 0; k < C::MonthCount - C::FirstMonth; ++k) {
    const QString head = period ? period->months.header(k, QStringLiteral("MMM-yy")) + ".DC" : QString();
    cols.append({C::FirstMonth + k, dated(head, 3000)});
  }
  cols.append({{C::MonthCount, dated(" ", 500)},
               {C::Cash, dated(month + ".Cash", 3000)},
               {C::Cheque, dated(month + ".Chq", 3000)},
               {C::Spacer, {.caption = " ", .width = 500}},
               {C::Bill, {.caption = "Cur.Bill", .width = 3000}},
               {C::Security, {.caption = "Sec.Bal", .width = 3000}},
               {C::AvgCopy, {.caption = "Avg.Copy", .width = 3000}},
               {C::Marker, {.caption = " ", .width = 0}}});
  return namedColumns(cols);
}

// The columns that follow the end date, in a run.
constexpr int kFirstDated = C::FirstMonth, kLastDated = C::Cheque;

// One agent's months of a second group of the server's (its serial written otherwise in some of
// its journals) added to those of the first.
void addMonths(DishonourRow& to, const DishonourRow& from) {
  if (to.months.empty()) to.months.resize(from.months.size());
  for (size_t k = 0; k < from.months.size() && k < to.months.size(); ++k) {
    if (!from.months[k]) continue;
    if (!to.months[k]) {
      to.months[k] = Money();
      ++to.monthsWithJournal;
    }
    *to.months[k] += *from.months[k];
  }
  to.dates += from.dates;
  to.total += from.total;
}

ReportLayout monitorLayout(const MonitorPeriod& period) {
  return ReportLayout(ReportLayout::Form::Compact, monitorColumns(&period), C::Marker);
}

}  // namespace

MonitorPeriod MonitorPeriod::of(const QDate& end) {
  MonitorPeriod p;
  p.end = end;
  p.months = MonthAxis::endingWith(end, 6);
  p.start = p.months.from();
  p.receiptsFrom = QDate(end.year(), end.month(), 1);
  p.prevMonthEnd = p.receiptsFrom.addDays(-1);
  return p;
}

QString MonitorAgent::groupKey(MonitorGrouping g) const {
  const QString& name = g == MonitorGrouping::Promoter ? promoter : inspector;
  return name.isEmpty() ? QStringLiteral("No Name") : name;
}

QStringList monitorNames(Db& db, const QString& schema, const QString& unit, const QString& product,
                         MonitorGrouping g) {
  const QString sql = g == MonitorGrouping::Promoter
                          ? "SELECT promoter_name FROM " + qualified(schema, "fieldpromoter") +
                                " WHERE unit_code = ? AND promoter_product_code = ? ORDER BY promoter_name"
                          : "SELECT ins_name FROM " + qualified(schema, "fieldinspector") +
                                " WHERE unit_code = ? AND ins_product_code = ? ORDER BY ins_name";
  QStringList out;
  QSqlQuery q = db.query(sql, {unit, product});
  while (q.next()) out << q.value(0).toString();
  return out;
}

MonitorReport buildChequeBounceMonitor(Db& db, const MonitorParams& p, const std::atomic_bool* stop) {
  MonitorReport r;
  r.params = p;
  r.period = MonitorPeriod::of(p.end);
  const MonitorPeriod& period = r.period;
  const auto table = [&](const char* t) { return qualified(p.schema, QString::fromLatin1(t)); };

  // The agents of the unit and product with a live dishonour in the six months, with their
  // promoter and inspector (an agent without one is listed under "No Name") and master row.
  DishonourRequest dis;
  dis.schema = p.schema;
  dis.units = {p.unit};
  dis.from = period.start;
  dis.to = period.end;
  dis.by = {DishonourKey::AgentSerial};
  const AgentSelection withDishonours = agentsWithDishonours(dis);
  QVariantList params = withDishonours.rows.params;
  QString sql =
      "SELECT d.agent_serialno, d.agent_code, d.unit_code, COALESCE(p.promoter_name, ''), COALESCE(i.ins_name, ''),"
      " m.agent_slno IS NOT NULL, COALESCE(m.agent_name, ''), COALESCE(m.agent_location, '')"
      " FROM (SELECT DISTINCT agent_serialno FROM (" + withDishonours.rows.sql + ") j0) j"
      " JOIN " + table("circ_agdetails") +
      " d ON d.agent_serialno = j.agent_serialno AND d.unit_code = ? AND d.agent_product_code = ?"
      " LEFT JOIN " + table("fieldpromoter") + " p ON p.unit_code = d.unit_code AND p.promoter_code = d.agent_promoter_code"
      " LEFT JOIN " + table("fieldinspector") + " i ON i.unit_code = d.unit_code AND i.ins_code = p.promoter_ins_code"
      " LEFT JOIN " + table("circ_agmaster") + " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno";
  params << p.unit << p.product;
  if (!p.name.isEmpty()) {
    sql += p.grouping == MonitorGrouping::Promoter ? " WHERE p.promoter_name = ?" : " WHERE i.ins_name = ?";
    params << p.name;
  }
  sql += " ORDER BY d.unit_code, 5, 4, d.agent_code";

  // The list and each figure are grouped readings of the unit that do not depend on one another:
  // they run at once, each on the connection it is handed, and are joined to the agents in
  // memory afterwards by codeKey, as the server matches codes (a money row may write the agent's
  // code or serial in another case or with a trailing blank, and the server's groups then name
  // it either way). The longest (the month's bill lines, the balances) are listed first.
  const QDate prevFrom(period.prevMonthEnd.year(), period.prevMonthEnd.month(), 1);
  QHash<QString, DishonourRow> months;
  QHash<QString, CashAndCheque> receipts;
  QHash<QString, OutstandingFigures> balances;
  QHash<QString, qint64> copies;
  int printHolidays = 0;
  std::vector<DbRead> reads;
  // The billed copies of the previous month, from the daily product's bill lines: a week of days
  // a statement (the last one to the month's end), each its own range of the days' index, so
  // that no one statement groups the whole month's lines; the weeks' sums are added here.
  constexpr int kCopyWeeks = 4;
  std::vector<QHash<QString, qint64>> weekCopies(kCopyWeeks);
  for (int w = 0; w < kCopyWeeks; ++w) {
    reads.push_back([&, w](Db& on) {
      stopIfAsked(stop);
      const QDate from = prevFrom.addDays(7 * w);
      const QDate to = w == kCopyWeeks - 1 ? period.prevMonthEnd : from.addDays(6);
      BulkReader q(on,
                   "SELECT bill_agent_code, SUM(bill_copies) FROM " + table("zav_billdetails") +
                       " WHERE unit_code = ? AND bill_date BETWEEN ? AND ? AND bill_ac_code = 'BILL' AND bill_use_flag = 0"
                       " GROUP BY bill_agent_code",
                   {p.unit, from, to});
      QHash<QString, qint64>& out = weekCopies[size_t(w)];
      while (q.next()) out[codeKey(q.text(0))] += q.integer(1);
    });
  }
  reads.push_back([&](Db& on) {
    stopIfAsked(stop);
    CollectionsScope scope;
    scope.schema = p.schema;
    scope.unit = p.unit;
    scope.products = {QStringLiteral("ZAV"), QStringLiteral("WKLY")};
    const QHash<QString, OutstandingFigures> read = AgentCollections(on, scope).balancesEndingOn(period.prevMonthEnd);
    for (auto it = read.begin(); it != read.end(); ++it) {
      OutstandingFigures& o = balances[codeKey(it.key())];
      o.currBill += it->currBill;
      o.secBal += it->secBal;
    }
  });
  reads.push_back([&](Db& on) {
    stopIfAsked(stop);
    ReceiptSumsRequest rr;
    rr.schema = p.schema;
    rr.units = {p.unit};
    rr.from = period.receiptsFrom;
    rr.to = period.end;
    rr.by = {ReceiptKey::AgentSerial, ReceiptKey::PayType};
    rr.security = SecurityReceipts::Both;
    rr.countFlaggedRows = true;  // every receipt of the agent, whatever its flags
    std::vector<ReceiptSum> rows = AgentReceiptSums(on).read(rr);
    for (ReceiptSum& sum : rows) sum.key.first() = codeKey(sum.key.first());
    receipts = cashAndCheque(rows, PayTypeSplit::ChequeIsPayType1);
  });
  reads.push_back([&](Db& on) {
    stopIfAsked(stop);
    BulkReader q(on, sql, params);
    while (q.next()) {
      MonitorAgent a;
      a.serial = q.text(0);
      a.code = q.text(1);
      a.unit = q.text(2);
      a.promoter = q.text(3);
      a.inspector = q.text(4);
      a.named = q.integer(5) != 0;
      a.name = q.text(6);
      a.location = q.text(7);
      r.agents.push_back(std::move(a));
    }
  });
  reads.push_back([&](Db& on) {
    stopIfAsked(stop);
    const QHash<QString, DishonourRow> read = DishonourMonths(on).onAxis(dis, period.months);
    for (auto it = read.begin(); it != read.end(); ++it) addMonths(months[codeKey(it.key())], *it);
  });
  reads.push_back([&](Db& on) {
    stopIfAsked(stop);
    const HolidayCalendar holidays =
        HolidayCalendar::load(on, prevFrom, period.prevMonthEnd, p.unit, p.product, p.schema);
    printHolidays = int(holidays.printHolidayRows().size());
  });
  runReadsAtOnce(db, reads);
  if (r.agents.empty()) return r;
  for (const QHash<QString, qint64>& week : weekCopies)
    for (auto it = week.begin(); it != week.end(); ++it) copies[it.key()] += *it;
  r.publishingDays = period.prevMonthEnd.day() - printHolidays;

  for (MonitorAgent& a : r.agents) {
    const auto m = months.constFind(codeKey(a.serial));
    if (m != months.constEnd()) {
      a.months = m->months;
      a.monthsWithDishonour = m->monthsWithJournal;
    } else {
      a.months.resize(size_t(period.months.count()));
    }
    const auto rc = receipts.constFind(codeKey(a.serial));
    if (rc != receipts.constEnd()) {
      if (rc->anyCash) a.cash = rc->cash;
      if (rc->anyCheque) a.cheque = rc->cheque;
    }
    const OutstandingFigures o = balances.value(codeKey(a.code));
    a.bill = o.currBill.rounded(0, Rounding::HalfEven);
    a.security = o.secBal.rounded(0, Rounding::HalfEven);
    if (r.publishingDays > 0)
      a.avgCopy = roundedQuotient(copies.value(codeKey(a.code)), r.publishingDays, Rounding::HalfEven);
  }
  return r;
}

void setMonitorSheet(ReportSheet& s) {
  s.clearAll();
  s.setColumnCount(C::Count);
  s.setRowCount(3);
  const QList<ReportColumn> cols = monitorColumns(nullptr);
  writeColumnHeads(s, kHeadRow, cols.first(kFirstDated - 1));
  writeColumnHeads(s, kHeadRow, cols.sliced(kLastDated), kLastDated + 1);
  s.setFrozenRows(3);
  s.setFont({1, 1, 3, C::Count}, arial8(true));
  s.setShowRowHeadings(false);
  s.setShowColumnHeadings(false);
}

void clearMonitorBody(ReportSheet& s) {
  s.clearRange({3, 1, std::max(s.rowCount(), 3), C::Count});
  s.setRowCount(3);
}

void setMonitorMonthColumns(ReportSheet& s, const MonitorPeriod& period, MonitorGrouping g) {
  clearMonitorBody(s);
  const QDate& e = period.end;
  writeColumnHeads(s, kHeadRow, monitorColumns(&period).sliced(kFirstDated - 1, kLastDated - kFirstDated + 1),
                   kFirstDated);
  // The title's period is the receipts' month, not the six months of the dishonours.
  s.setText(1, 1,
            QStringLiteral("Dishonoured Cheque Statement[") +
                (g == MonitorGrouping::Promoter ? QStringLiteral("Promoter") : QStringLiteral("Inspector")) +
                QStringLiteral("wise] - Receipts from ") + c(period.receiptsFrom, "dd-MMM-yyyy") +
                QStringLiteral(" to ") + c(e, "dd-MMM-yyyy"));
}

int writeChequeBounceMonitor(ReportSheet& s, const MonitorReport& r) {
  const ReportLayout layout = monitorLayout(r.period);
  const int monthCount = r.period.months.count();
  int last = 0;
  if (r.agents.empty()) {
    // The summary label alone, where it stands below an empty list.
    last = 5;
    s.setText(last, 1, QStringLiteral("Summary"));
  } else {
    s.setText(3, 1, QStringLiteral("Unit : ") + r.agents.front().unit);
    GroupedSheetOptions o;
    GroupLevel level;
    level.headingColumn = C::Serial;
    level.headingMarker = QStringLiteral("sth");
    level.totalCaption = QStringLiteral("Total");
    level.totalMarker = QStringLiteral("st");
    o.levels = {level};
    for (int k = 0; k < monthCount; ++k) o.totals.insert(C::FirstMonth + k, TotalRule::Sum);
    for (int col : {C::Cash, C::Cheque, C::Bill, C::Security, C::AvgCopy}) o.totals.insert(col, TotalRule::Sum);
    o.captionColumn = C::Name;
    o.serialColumn = C::Serial;
    o.serialPerGroup = true;
    o.detailMarker = QString();
    o.grandMarker = QStringLiteral("gt");
    o.summaryNameColumn = C::Name;
    // A total's month count is the number of its months whose total is above 0.
    o.derive = [monthCount](TotalBlock& b) {
      int n = 0;
      for (int k = 0; k < monthCount; ++k)
        if (b.lines[0].numbers.value(C::FirstMonth + k) > Money()) ++n;
      b.lines[0].numbers[C::MonthCount] = Money::fromThousandths(qint64(n) * 1000);
    };
    GroupedSheet g(o);
    for (const MonitorAgent& a : r.agents) {
      const QString key = a.groupKey(r.params.grouping);
      GroupedItem& it = g.add({key}, {key});
      it.text(C::Code, a.code).text(C::Unit, a.unit).text(C::Inspector, a.inspector).text(C::Promoter, a.promoter);
      it.text(C::SerialNo, a.serial);
      if (a.named) it.text(C::Name, a.name).text(C::Location, a.location).text(C::Gap, QStringLiteral(" "));
      for (int k = 0; k < monthCount && k < int(a.months.size()); ++k)
        if (a.months[size_t(k)]) it.number(C::FirstMonth + k, *a.months[size_t(k)]);
      it.count(C::MonthCount, a.monthsWithDishonour);
      if (a.cash) it.number(C::Cash, *a.cash);
      if (a.cheque) it.number(C::Cheque, *a.cheque);
      it.number(C::Bill, a.bill).number(C::Security, a.security);
      if (a.avgCopy) it.count(C::AvgCopy, *a.avgCopy);
    }
    const GroupedResult body = g.write(s, layout, 4);
    // One empty row, the label, then a line per group and the grand total's line.
    s.setText(body.lastRow + 2, 1, QStringLiteral("Summary"));
    const GroupedResult summary = g.writeSummary(s, layout, body.lastRow + 3);
    for (const GroupedRow& row : summary.rows) {
      // The summary copies the month to average-copy columns as numbers: the blank column shows 0.
      s.setNumber(row.row, C::Spacer, 0);
      s.clearCell(row.row, C::Marker);
    }
    last = summary.lastRow;
  }
  s.setFont({1, 1, last, C::Count}, arial8(false));
  s.setFont({1, 1, 3, C::Count}, arial8(true));
  s.setRowCount(last);
  s.setTopRow(1);
  s.setActiveCell(1, 1);
  return last;
}

}  // namespace circ
