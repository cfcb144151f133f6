#include "reports/core/BounceChart.h"

#include <QLocale>

#include "accounts/core/AgentCollections.h"
#include "accounts/core/AgentReceiptSums.h"
#include "accounts/core/DishonourMonths.h"
#include "common/core/BuildStop.h"
#include "common/core/ColumnPrint.h"
#include "common/core/NamedColumns.h"
#include "common/core/NumberFormat.h"
#include "common/core/ParallelReads.h"
#include "common/core/PrnText.h"
#include "common/core/ReportLayout.h"
#include "common/core/TextColumns.h"

namespace circ {

namespace {

QString c(const QDate& d, const QString& format) { return QLocale::c().toString(d, format); }

constexpr Rgb kTotalRed = 0xC00000;

// The unit of a key made by unitAgentKey.
QString unitOf(const QString& key) { return key.section(QChar(0x1f), 0, 0); }

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// The chart's lead columns and the look of its figures. The printout shows the lead and the
// columns after it up to the third figure, whichever they are, as amounts with two decimals.
constexpr int kLastPrinted = 5;
const QList<ReportColumn>& bounceLead() {
  static const QList<ReportColumn> c = namedColumns({
      {1, {.caption = "Sl.No", .width = 1200, .printWidth = 5}},
      {2, {.caption = "Unit Name", .width = 5000, .printWidth = 38}},
  });
  return c;
}
ReportColumn bounceFigure(int column, const QString& caption, int width) {
  return {.caption = caption, .width = width, .number = true, .printWidth = column <= kLastPrinted ? 12 : 0,
          .printAlign = "R", .printAs = PrintAs::ShownTwoDecimals};
}

}  // namespace

ChartColumns ChartColumns::of(const QDate& from, const QDate& to) {
  ChartColumns c;
  c.months = MonthAxis(from, to);
  c.count = c.months.count();
  // The headers name the month the month columns end on, whatever the To picker holds.
  const QDate first = firstOfMonth(from);
  c.toMonth = first.addMonths(c.count - 1);
  c.monthBefore = first.addMonths(c.count - 2);
  return c;
}

Money collectableOf(Money currBill, Money othCredit, Money totalOs) {
  const Money difference = currBill - othCredit;
  if (difference > totalOs) return totalOs > Money() ? totalOs : Money();
  return difference;
}

BounceChartReport buildBounceChart(Db& db, const ChartParams& p, const std::atomic_bool* stop) {
  BounceChartReport r;
  r.params = p;
  r.cols = ChartColumns::of(p.from, p.to);
  const ChartColumns& cols = r.cols;
  QStringList codes;
  for (const QStringList& u : p.units) {
    ChartUnit row;
    row.code = u.value(0);
    row.name = u.value(1);
    row.months.resize(size_t(cols.count));
    r.units.push_back(std::move(row));
    codes << u.value(0);
  }
  if (codes.isEmpty()) return r;

  // The live dishonours of every unit, month by month.
  DishonourRequest months;
  months.schema = p.schema;
  months.units = codes;
  months.from = cols.months.from();
  months.to = cols.months.to();
  months.by = {DishonourKey::Unit};

  // The agents of each unit with a dishonour since the first month, cancelled or not and with no
  // upper date, are those whose receipts, collectable and balances the chart shows.
  DishonourRequest set;
  set.schema = p.schema;
  set.units = codes;
  set.from = firstOfMonth(p.from);
  set.keepCancelled = true;
  AgentSelection agents = agentsWithDishonours(set);
  agents.sameUnit = true;

  ReceiptSumsRequest rr;
  rr.schema = p.schema;
  rr.units = codes;
  rr.from = firstOfMonth(cols.toMonth);
  rr.to = rr.from.addMonths(1).addDays(-1);
  rr.by = {ReceiptKey::Unit, ReceiptKey::PayType};
  rr.security = SecurityReceipts::Both;
  rr.countFlaggedRows = true;
  rr.agents = agents;

  const QDate before = firstOfMonth(cols.monthBefore);
  CollectionsScope scope;
  scope.schema = p.schema;
  scope.units = codes;
  scope.products = {p.product};
  scope.agents = agents;

  // The four readings do not depend on one another: they run at once, each on the connection it
  // is handed and into a table of its own (the balances of every period from the month before,
  // the longest, first), summed per unit afterwards.
  QHash<QString, DishonourRow> dis;
  QHash<QString, CashAndCheque> receipts;
  QHash<QString, OutstandingFigures> billed, everyPeriod;
  std::vector<DbRead> reads;
  // Security and copies of every period from the month before on, of any product.
  reads.push_back([&](Db& on) {
    stopIfAsked(stop);
    everyPeriod = AgentCollections(on, scope).outstandingStarting(before, QDate(), true);
  });
  reads.push_back([&](Db& on) {
    stopIfAsked(stop);
    billed = AgentCollections(on, scope).outstandingStarting(before, before.addMonths(1).addDays(-1));
  });
  reads.push_back([&](Db& on) {
    stopIfAsked(stop);
    receipts = cashAndCheque(AgentReceiptSums(on).read(rr), PayTypeSplit::CashIsPayType0);
  });
  if (cols.count > 0)
    reads.push_back([&](Db& on) {
      stopIfAsked(stop);
      dis = DishonourMonths(on).onAxis(months, cols.months);
    });
  runReadsAtOnce(db, reads);

  QHash<QString, Money> collectable;
  for (auto it = billed.begin(); it != billed.end(); ++it)
    collectable[unitOf(it.key())] +=
        collectableOf(it->currBill, it->othCredit, it->totalOs).rounded(0, Rounding::HalfAwayFromZero);
  struct Balance {
    Money security;
    qint64 copies = 0;
  };
  QHash<QString, Balance> balances;
  for (const auto& [key, f] : everyPeriod.asKeyValueRange()) {
    Balance& b = balances[unitOf(key)];
    b.security += f.secBal;
    b.copies += f.lastdayCopy;
  }

  for (ChartUnit& u : r.units) {
    const auto d = dis.constFind(u.code);
    if (d != dis.constEnd()) {
      for (int k = 0; k < cols.count; ++k) u.months[size_t(k)] = d->months[size_t(k)].value_or(Money());
      u.cnt = d->monthsAboveZero();
    }
    const auto rc = receipts.constFind(u.code);
    if (rc != receipts.constEnd()) {
      if (rc->anyCash) u.cash = rc->cash;
      if (rc->anyCheque) u.cheque = rc->cheque;
    }
    u.collectable = collectable.value(u.code);
    const auto b = balances.constFind(u.code);
    if (b != balances.constEnd()) {
      u.security = b->security;
      u.copies = b->copies;
    }
  }
  return r;
}

void setBounceChartSheet(ReportSheet& s, const QDate& from, const QDate& to, const QString& productName) {
  const ChartColumns cols = ChartColumns::of(from, to);
  QList<ReportColumn> columns = bounceLead();
  const auto figure = [&columns](const QString& caption, int width) {
    columns << bounceFigure(int(columns.size()) + 1, caption, width);
  };
  for (int k = 0; k < cols.count; ++k) figure(cols.months.header(k, QStringLiteral("MMM yyyy")), 2700);
  const QString toMonth = c(cols.toMonth, QStringLiteral("MMM yyyy"));
  const QString before = c(cols.monthBefore, QStringLiteral("MMM yy"));
  figure(QStringLiteral("Cnt."), 1300);
  figure(toMonth + " Cash", 3500);
  figure(toMonth + " Chq", 3500);
  figure(before + " Collble", 3500);
  figure(before + " Sec.", 3000);
  figure(before + " Avg Copy", 3500);
  const ReportLayout layout(ReportLayout::Form::Standard, columns, ReportLayout::kNoMarkerColumn);
  layout.apply(s, {QStringLiteral("ZQ - ") + productName, QStringLiteral("CORPORATE"),
                   QStringLiteral("Cheque Bounce Summary Report")});
  const int lastRow = std::max(s.rowCount(), 4);
  s.setAlignment({4, 1, lastRow, 2}, HAlign::Left, VAlign::Centre);
  s.setNumberFormat({4, 1, lastRow, 2}, QStringLiteral("#,##"));
  s.setAlignment({4, 3, lastRow, cols.last()}, HAlign::Right, VAlign::Centre);
  s.setActiveCell(1, 1);
}

QString bounceChartTitle(const QDate& from, const QDate& to, const QString& productName) {
  const QString product = QStringLiteral("   [") + productName + QStringLiteral("]");
  if (from == to) return QStringLiteral("Receipt Summary  ") + c(from, QStringLiteral("dd-MMM-yyyy")) + product;
  return QStringLiteral("Receipt Summary from ") + c(from, QStringLiteral("dd-MMM-yyyy")) + QStringLiteral(" And ") +
         c(to, QStringLiteral("dd-MMM-yyyy")) + product;
}

int writeBounceChart(ReportSheet& s, const BounceChartReport& r) {
  const ChartColumns& cols = r.cols;
  const int last = cols.last();
  s.clearFromRow(5);
  s.setText(5, 1, QStringLiteral("Cash"));
  s.setFont({5, 1, 5, 2}, arial8(true, kTotalRed));
  s.setAlignment({5, 1, 5, 2}, HAlign::Left, VAlign::Centre);

  // The totals are summed from the rows written, never read back from the cells.
  std::vector<Money> totals(size_t(last + 1));
  auto put = [&](int row, int column, const std::optional<Money>& m) {
    if (!m) return;
    s.setNumber(row, column, m->toDouble());
    totals[size_t(column)] += *m;
  };
  int row = 5;
  int serial = 0;
  for (const ChartUnit& u : r.units) {
    ++row;
    s.setText(row, 1, QString::number(++serial));
    s.setText(row, 2, u.name);
    for (int k = 0; k < cols.count; ++k) put(row, cols.firstMonth() + k, u.months[size_t(k)]);
    s.setNumber(row, cols.cnt(), u.cnt);
    put(row, cols.cash(), u.cash);
    put(row, cols.cheque(), u.cheque);
    put(row, cols.collectable(), u.collectable);
    put(row, cols.security(), u.security);
    if (u.copies) put(row, cols.copies(), Money::fromThousandths(*u.copies * 1000));
  }
  if (row > 5) {
    s.setFont({6, 1, row, last}, arial8(false));
    s.setAlignment({6, 1, row, 2}, HAlign::Left, VAlign::Centre);
    s.setAlignment({6, 3, row, last}, HAlign::Right, VAlign::Centre);
    s.setNumberFormat({6, 1, row, last}, QStringLiteral("#,##"));
  }

  const int total = row + 1;
  s.setText(total, 1, QStringLiteral("Total "));
  for (int col = cols.firstMonth(); col <= last; ++col)
    if (col != cols.cnt()) s.setNumber(total, col, totals[size_t(col)].toDouble());
  s.setCellBorders({total, 1, total, last});
  s.setFont({total, 1, total, last}, arial8(true, kTotalRed));
  s.setAlignment({total, 1, total, 2}, HAlign::Left, VAlign::Centre);
  s.setAlignment({total, 3, total, last}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({total, 3, total, last}, QStringLiteral("#,##"));
  // The To month's column stands out down to its total.
  if (cols.count > 0) s.setFill({6, cols.firstMonth() + cols.count - 1, total, cols.firstMonth() + cols.count - 1},
                                SheetColor::LightGrey);
  return total;
}

PrnOutcome printBounceChart(const ReportSheet& s, int currentRow) {
  PrnFrame f;
  f.fileName = QStringLiteral("rps");
  f.header = standardPageHeader(s, 4, {}, true);
  // The printed columns as declared; a space stands after the serial.
  QList<ReportColumn> printed = bounceLead();
  for (int c = int(printed.size()) + 1; c <= kLastPrinted; ++c) printed << bounceFigure(c, {}, 0);
  const auto line = [&s, printed](int row, bool captions) {
    const PrintedLine serial{.first = 1, .last = 1, .captions = captions};
    return printedRow(s, row, printed, serial) + QStringLiteral(" ") +
           printedRow(s, row, printed, {.first = 2, .captions = captions});
  };
  f.header.columnLine = "\\D"_prn + line(4, true) + "\\d"_prn;
  // The chart keeps no marker column: row 5, the unit rows and the total row are its body.
  f.kindOf = [currentRow](int row) -> std::optional<RowKind> {
    if (row > currentRow) return std::nullopt;
    return row == currentRow ? RowKind::GrandTotal : RowKind::Detail;
  };
  f.firstBodyRow = 5;
  f.countAfterHeader = 5;
  f.lastLine = 72;
  // The total's caption runs over the lead's fields and the space between them.
  const int lead = printedWidth(printed, 1, 2) + 1;
  f.writeRow = [&s, printed, line, lead](PrnReport& out, PrnRow& row) {
    if (row.kind == RowKind::GrandTotal) {
      out.dashLine();
      out.line("\\D"_prn + PadText(s.text(row.row, 1), lead, QStringLiteral("L")) +
               printedRow(s, row.row, printed, {.first = 3}) + "\\d"_prn);
      return;
    }
    out.line(line(row.row, false));
  };
  return printSheet(s, f);
}

}  // namespace circ
