#include "ledgers/core/UnitOutstandingSummary.h"

#include <QSqlQuery>

#include "common/core/ColumnPrint.h"
#include "common/core/LongWork.h"
#include "common/core/NamedColumns.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NumberFormat.h"
#include "common/core/ParallelReads.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/TextColumns.h"
#include "copies/core/AgentStretches.h"
#include "ledgers/core/AgentOutstanding.h"
#include "ledgers/core/OutstandingSheets.h"

namespace circ {

namespace {

// A summed column and the member it fills: an amount or a count of copies.
struct Summed {
  const char* column;
  Money UnitSums::*amount = nullptr;
  qint64 UnitSums::*copies = nullptr;
};

// Each report sums only the columns its sheet shows (the index holds them all, so a pass reads
// no row of the table).
const std::vector<Summed>& summedColumns(bool consolidated) {
  static const std::vector<Summed> cons = {
      {"os_lastday_copy", nullptr, &UnitSums::lastDayCopies}, {"os_op_bal", &UnitSums::opening},
      {"os_prev_bill", &UnitSums::previousBill},              {"os_receipt", &UnitSums::receipt},
      {"os_ret_copy", nullptr, &UnitSums::returnCopies},      {"os_ret_amt", &UnitSums::returnAmount},
      {"os_sale_copy", nullptr, &UnitSums::saleCopies},       {"os_sale_amt", &UnitSums::saleAmount},
      {"os_sec_bal", &UnitSums::security},                    {"os_debit", &UnitSums::debit},
      {"os_credit", &UnitSums::credit}};
  static const std::vector<Summed> summary = {
      {"os_op_bal", &UnitSums::opening},          {"os_sale_amt", &UnitSums::saleAmount},
      {"os_receipt", &UnitSums::receipt},         {"os_ret_amt", &UnitSums::returnAmount},
      {"os_ub_debit", &UnitSums::unbilledDebit},  {"os_ub_credit", &UnitSums::unbilledCredit},
      {"os_sec_contr", &UnitSums::securityContribution}};
  return consolidated ? cons : summary;
}

}  // namespace

std::vector<UnitSums> readUnitSums(Db& db, const UnitSummaryRequest& r) {
  const bool cons = r.products.isEmpty();
  const std::vector<Summed>& summed = summedColumns(cons);
  // The user's units first, then each unit's rows summed over its stretch of the index, every unit
  // at once: one pass grouped by unit reads a large unit's year through the whole table and a sort.
  std::vector<UnitSums> units;
  {
    enum UnitField { Code, Name };
    QSqlQuery q = db.query("SELECT u.unit_code, u.unit_name FROM " + qualified(r.masterSchema, "unitmaster") +
                               " u JOIN " + qualified(r.masterSchema, "unitaccess") +
                               " a ON a.unit_code = u.unit_code AND a.user_id = ? ORDER BY u.unit_priority, u.unit_code",
                           {r.userId});
    while (q.next()) {
      UnitSums u;
      u.code = q.value(Code).toString();
      u.name = q.value(Name).toString();
      units.push_back(u);
    }
  }
  // The select list's fields, in its order: the summed columns from `FirstSum` on, as listed.
  enum SumField { Rows, UnitCode, FirstSum };
  QStringList sums;
  for (const Summed& c : summed) sums << QString("SUM(%1)").arg(QLatin1String(c.column));
  QString sql = "SELECT COUNT(*), MIN(unit_code), " + sums.join(", ") + " FROM " +
                qualified(r.schema, "circ_outstanding") + " FORCE INDEX (ix_unit_agent_sums) WHERE unit_code = ? AND ";
  QVariantList range{r.from, r.to};
  if (cons) {
    sql += "os_from_date >= ? AND os_to_date <= ?";
  } else {
    sql += "os_from_date BETWEEN ? AND ? AND product_code IN (" + placeholders(int(r.products.size())) + ")";
    for (const QString& p : r.products) range << p;
  }
  // A unit's rows in stretches of agent codes, each summed on a connection of its own; the
  // stretches' sums are added here.
  struct Piece {
    size_t unit;
    SqlPart stretch;
    qint64 rows = 0;
    QString code;
    std::vector<QVariant> values;
  };
  std::vector<Piece> pieces;
  for (size_t i = 0; i < units.size(); ++i) {
    const QStringList bounds =
        agentStretchBounds(db, r.schema, units[i].code, {}, kPooledReadConnections + 1, kAgentsPerStretch);
    for (qsizetype s = 0; s <= bounds.size(); ++s) pieces.push_back({i, inAgentStretch("os_agent_code", bounds, s)});
  }
  std::vector<DbRead> reads;
  for (Piece& piece : pieces)
    reads.push_back([&](Db& on) {
      QVariantList p = QVariantList{units[piece.unit].code} + range;
      QString stmt = sql;
      if (!piece.stretch.isEmpty()) {
        stmt += " AND " + piece.stretch.sql;
        p << piece.stretch.params;
      }
      QSqlQuery q = on.query(stmt, p);
      if (!q.next()) return;
      piece.rows = q.value(Rows).toLongLong();
      piece.code = q.value(UnitCode).toString();
      for (size_t c = 0; c < summed.size(); ++c) piece.values.push_back(q.value(FirstSum + int(c)));
    });
  runReadsAtOnce(db, reads);
  std::vector<char> found(units.size(), 0);
  for (const Piece& piece : pieces) {
    if (piece.rows == 0) continue;
    UnitSums& u = units[piece.unit];
    // The code as the unit's rows hold it.
    if (!found[piece.unit]) u.code = piece.code;
    found[piece.unit] = 1;
    for (size_t c = 0; c < summed.size(); ++c) {
      if (summed[c].amount) u.*summed[c].amount += Money::fromVariant(piece.values[c]);
      else u.*summed[c].copies += piece.values[c].toLongLong();
    }
  }
  // A unit without rows in the range has no line.
  std::vector<UnitSums> out;
  for (size_t i = 0; i < units.size(); ++i)
    if (found[i]) out.push_back(units[i]);
  return out;
}

namespace {

const QString kDetail = QStringLiteral("det");
const QString kTotal = QStringLiteral("EndTot");

// The figures of a row by their sheet columns; copies that the consolidated sheet writes as text
// are marked.
struct Figure {
  int column;
  double value;
  bool asText = false;
};

std::vector<Figure> consolidatedFigures(const UnitSums& u) {
  using namespace ConsolidatedCol;
  return {{Copies, double(u.lastDayCopies), true},      {Opening, u.opening.toDouble()},
          {PreviousBill, u.previousBill.toDouble()},    {Receipt, u.receipt.toDouble()},
          {ReturnCopies, double(u.returnCopies)},       {ReturnAmount, u.returnAmount.toDouble()},
          {SaleCopies, double(u.saleCopies), true},     {Sale, u.saleAmount.toDouble()},
          {TotalOs, u.consolidatedOs().toDouble()},     {Security, u.security.toDouble()}};
}

std::vector<Figure> summaryFigures(const UnitSums& u) {
  using namespace UnitSummaryCol;
  return {{Opening, u.opening.toDouble()},        {Bill, u.saleAmount.toDouble()},
          {Receipt, u.receipt.toDouble()},        {Return, u.returnAmount.toDouble()},
          {DebitJournals, u.unbilledDebit.toDouble()}, {CreditJournals, u.unbilledCredit.toDouble()},
          {SecurityContribution, u.securityContribution.toDouble()}, {TotalOs, u.summaryOs().toDouble()}};
}

void putFigures(ReportSheet& s, int r, const std::vector<Figure>& figures) {
  for (const Figure& f : figures) {
    if (f.asText) s.setText(r, f.column, formatSheetNumber(f.value, {}));
    else s.setNumber(r, f.column, f.value);
  }
}

// Every figure but the one in column `except`.
bool allZero(const std::vector<Figure>& figures, int except = 0) {
  return std::all_of(figures.begin(), figures.end(),
                     [except](const Figure& f) { return f.column == except || f.value == 0; });
}

// Each sheet's name column and its last column.
struct UnitColumns {
  int name, last;
};
UnitColumns unitColumns(UnitReport kind) {
  if (kind == UnitReport::Consolidated) return {ConsolidatedCol::Name, ConsolidatedCol::Marker};
  return {UnitSummaryCol::Unit, UnitSummaryCol::UnitCode};
}

// The sheets' columns; the figures stand to the right from the copies (the summary: from the
// bill, its opening balance left-aligned in the general form), each in "0.00". Both sheets mark
// the row before their Total in a column of their own (the consolidated sheet every row, for its
// printout); the summary's stands beyond its columns.
ReportLayout unitLayout(UnitReport kind, const QDate& to = {}) {
  const bool cons = kind == UnitReport::Consolidated;
  const QString F = QStringLiteral("0.00");
  // The consolidated printout writes copies as stored and amounts with two decimals.
  constexpr PrintAs G = PrintAs::General, M = PrintAs::ShownValueTwoDecimals;
  return ReportLayout(
      ReportLayout::Form::TwoRowHeads,
      cons ? namedColumns({{ConsolidatedCol::Name, {"Code", 4750, false, {}, {}, false, 10}},
                           {ConsolidatedCol::Gap, {{}, 0, false, {}, {}, false, 26}},
                           {ConsolidatedCol::Copies, {"Copy", 2000, true, shortDate(to), F, false, 10, "R", G}},
                           {ConsolidatedCol::Opening, {"Opening ", 2500, true, "Balance", F, false, 10, "R", M}},
                           {ConsolidatedCol::PreviousBill, {"Prev", 2500, true, "Bill", F, false, 10, "R", M}},
                           {ConsolidatedCol::Receipt, {"Receipt", 2500, true, {}, F, false, 10, "R", M}},
                           {ConsolidatedCol::ReturnCopies, {"Ret.", 2500, true, "Copy", F, false, 10, "R", G}},
                           {ConsolidatedCol::ReturnAmount, {"Ret.", 2500, true, "Amt.", F, false, 10, "R", M}},
                           {ConsolidatedCol::SaleCopies, {"Sale", 2000, true, "Copies", F, false, 10, "R", G}},
                           {ConsolidatedCol::Sale, {"Amount", 2500, true, {}, F, false, 10, "R", M}},
                           {ConsolidatedCol::TotalOs, {"Total", 2500, true, "O/S", F, false, 10, "R", M}},
                           {ConsolidatedCol::Security, {"Security", 2500, true, "Balance", F, false, 10, "R", M}},
                           {ConsolidatedCol::Marker, {{}, 0, true, {}, F}}})
           : namedColumns({{UnitSummaryCol::Unit, {"Unit", 5500}},
                           {UnitSummaryCol::Opening, {"Opening ", 3500, false, "Balance"}},
                           {UnitSummaryCol::Bill, {"Curr", 3000, true, "Bill", F}},
                           {UnitSummaryCol::Receipt, {"Receipt", 3500, true, {}, F}},
                           {UnitSummaryCol::Return, {"Return", 3000, true, {}, F}},
                           {UnitSummaryCol::DebitJournals, {"Debit.", 3000, true, "Journals", F}},
                           {UnitSummaryCol::CreditJournals, {"Credit", 3000, true, "Journals", F}},
                           {UnitSummaryCol::SecurityContribution, {"Security", 3000, true, "Contribution", F}},
                           {UnitSummaryCol::TotalOs, {"Total", 3500, true, "O/S", F}},
                           {UnitSummaryCol::UnitCode, {{}, 0, true, {}, F}}}),
      kUnitMarkerColumn);
}

}  // namespace

void setUnitSheet(ReportSheet& s, UnitReport kind, const QString& productName, const QDate& to) {
  unitLayout(kind, to).apply(
      s, {"ZQ - " + productName, QStringLiteral("CORPORATE"), QStringLiteral("Consolidated Outstanding Report ")});
}

int writeUnitRows(ReportSheet& s, UnitReport kind, const std::vector<UnitSums>& units) {
  const bool cons = kind == UnitReport::Consolidated;
  const UnitColumns columns = unitColumns(kind);
  s.clearFromRow(kUnitFirstRow);
  int r = kUnitFirstRow - 1;
  std::vector<double> totals;
  std::vector<Figure> lastFigures;
  for (const UnitSums& u : units) {
    const std::vector<Figure> f = cons ? consolidatedFigures(u) : summaryFigures(u);
    if (totals.empty()) totals.assign(f.size(), 0);
    for (size_t i = 0; i < f.size(); ++i) totals[i] += f[i].value;
    // The consolidated report shows no unit whose figures are all zero; the summary blanks
    // only its last row when that one is.
    if (cons && allZero(f)) continue;
    ++r;
    s.setText(r, columns.name, u.name);
    putFigures(s, r, f);
    if (cons) markRow(s, r, kUnitMarkerColumn, RowKind::Detail, kDetail);
    else s.setText(r, kUnitCodeColumn, u.code);
    lastFigures = f;
  }
  unitLayout(kind).styleRows(s, kUnitFirstRow, r, arial8(false));
  // Bill to O/S all zero (the opening balance aside): the row stays, blank.
  if (!cons && r >= kUnitFirstRow && allZero(lastFigures, UnitSummaryCol::Opening))
    s.clearRange(SheetRange::row(r, columns.name, columns.last));
  if (r > 15) s.setTopRow(r - 12);
  ++r;
  markRow(s, r, kUnitMarkerColumn, RowKind::Blank, kDetail);
  ++r;
  s.setText(r, columns.name, QStringLiteral("Total"));
  std::vector<Figure> total = cons ? consolidatedFigures({}) : summaryFigures({});
  for (size_t i = 0; i < total.size(); ++i) total[i].value = totals.empty() ? 0 : totals[i];
  putFigures(s, r, total);
  if (cons) markRow(s, r, kUnitMarkerColumn, RowKind::GrandTotal, kTotal);
  unitLayout(kind).styleRows(s, r, r, arial8(true, SheetColor::Maroon));
  return r;
}

QStringList consolidatedPrintLines(const ReportSheet& s) {
  PrnPages out(s);
  using namespace ConsolidatedCol;
  const QList<ReportColumn> columns = unitLayout(UnitReport::Consolidated).columns();
  // The total prints its copies returned and sold as amounts, its caption across the name's fields.
  QList<ReportColumn> totals = columns;
  for (int c : {ReturnCopies, SaleCopies}) totals[c - 1].printAs = PrintAs::ShownValueTwoDecimals;
  const auto header = [&] {
    out.titles();
    for (int r : {4, 5}) out.lines << "\\D\\C"_prn + printedCaptions(s, r, columns) + "\\d\\c"_prn;
    out.dashes();
    out.count = 7;
  };
  header();
  for (int r = kUnitFirstRow; r <= s.rowCount(); ++r) {
    const std::optional<RowKind> kind = s.rowKind(r);
    if (!kind) break;
    if (out.count >= 62) {
      out.footer(false, PrnReport::kPageLines);
      header();
    }
    if (*kind == RowKind::GrandTotal) {
      out.dashes();
      out.lines << "\\C"_prn + PadText(s.text(r, Name), printedWidth(columns, Name, Gap), "L") +
                       printedRow(s, r, totals, {.first = Copies}) + "\\c"_prn;
      out.dashes();
      out.count += 3;
    } else {
      out.lines << "\\C"_prn + printedRow(s, r, columns) + "\\c"_prn;
      out.count += 1;
    }
  }
  out.footer(true, PrnReport::kPageLines);
  return out.lines;
}

bool printConsolidated(const ReportSheet& sheet, QString* path) {
  PrnPages pages(sheet);
  pages.lines = madeAsLongWork([&] { return consolidatedPrintLines(sheet); });
  return pages.print(QStringLiteral("os"), path);
}

}  // namespace circ
