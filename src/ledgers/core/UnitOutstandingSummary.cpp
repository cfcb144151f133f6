#include "ledgers/core/UnitOutstandingSummary.h"

#include <QSqlQuery>

#include "common/core/LongWork.h"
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
    QSqlQuery q = db.query("SELECT u.unit_code, u.unit_name FROM " + qualified(r.masterSchema, "unitmaster") +
                               " u JOIN " + qualified(r.masterSchema, "unitaccess") +
                               " a ON a.unit_code = u.unit_code AND a.user_id = ? ORDER BY u.unit_priority, u.unit_code",
                           {r.userId});
    while (q.next()) {
      UnitSums u;
      u.code = q.value(0).toString();
      u.name = q.value(1).toString();
      units.push_back(u);
    }
  }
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
      piece.rows = q.value(0).toLongLong();
      piece.code = q.value(1).toString();
      for (size_t c = 0; c < summed.size(); ++c) piece.values.push_back(q.value(2 + int(c)));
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

// The figures of a row in sheet columns from 3 (consolidated) or 2 (summary); copies that the
// consolidated sheet writes as text are marked.
struct Figure {
  double value;
  bool asText = false;
};

std::vector<Figure> consolidatedFigures(const UnitSums& u) {
  return {{double(u.lastDayCopies), true}, {u.opening.toDouble()},      {u.previousBill.toDouble()},
          {u.receipt.toDouble()},          {double(u.returnCopies)},    {u.returnAmount.toDouble()},
          {double(u.saleCopies), true},    {u.saleAmount.toDouble()},   {u.consolidatedOs().toDouble()},
          {u.security.toDouble()}};
}

std::vector<Figure> summaryFigures(const UnitSums& u) {
  return {{u.opening.toDouble()},       {u.saleAmount.toDouble()},    {u.receipt.toDouble()},
          {u.returnAmount.toDouble()},  {u.unbilledDebit.toDouble()}, {u.unbilledCredit.toDouble()},
          {u.securityContribution.toDouble()}, {u.summaryOs().toDouble()}};
}

void putFigures(ReportSheet& s, int r, int firstColumn, const std::vector<Figure>& figures) {
  for (size_t i = 0; i < figures.size(); ++i) {
    const int c = firstColumn + int(i);
    if (figures[i].asText) s.setText(r, c, formatSheetNumber(figures[i].value, {}));
    else s.setNumber(r, c, figures[i].value);
  }
}

// From the `from`-th figure on.
bool allZero(const std::vector<Figure>& figures, size_t from = 0) {
  return std::all_of(figures.begin() + std::ptrdiff_t(std::min(from, figures.size())), figures.end(),
                     [](const Figure& f) { return f.value == 0; });
}

void styleRows(ReportSheet& s, UnitReport kind, int r1, int r2, const SheetFont& font) {
  if (r2 < r1) return;
  // The summary's opening balance (column 2) stays left-aligned in the general form.
  const int last = kind == UnitReport::Consolidated ? kUnitMarkerColumn : kUnitCodeColumn;
  s.setFont({r1, 1, r2, last}, font);
  s.setAlignment({r1, 1, r2, 2}, HAlign::Left, VAlign::Centre);
  s.setAlignment({r1, 3, r2, last}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({r1, 3, r2, last}, QStringLiteral("0.00"));
}

}  // namespace

void setUnitSheet(ReportSheet& s, UnitReport kind, const QString& productName, const QDate& to) {
  const std::vector<TwoRowHead> consHeads = {
      {"Code", {}, 4750},       {{}, {}, 0},           {"Copy", shortDate(to), 2000}, {"Opening ", "Balance", 2500},
      {"Prev", "Bill", 2500},   {"Receipt", {}, 2500}, {"Ret.", "Copy", 2500},        {"Ret.", "Amt.", 2500},
      {"Sale", "Copies", 2000}, {"Amount", {}, 2500},  {"Total", "O/S", 2500},        {"Security", "Balance", 2500},
      {{}, {}, 0}};
  const std::vector<TwoRowHead> summaryHeads = {
      {"Unit", {}, 5500},           {"Opening ", "Balance", 3500},      {"Curr", "Bill", 3000},
      {"Receipt", {}, 3500},        {"Return", {}, 3000},               {"Debit.", "Journals", 3000},
      {"Credit", "Journals", 3000}, {"Security", "Contribution", 3000}, {"Total", "O/S", 3500},
      {{}, {}, 0}};
  layOutTwoRowHeads(s, {"ZQ - " + productName, QStringLiteral("CORPORATE"), QStringLiteral("Consolidated Outstanding Report ")},
                    kind == UnitReport::Consolidated ? consHeads : summaryHeads);
  // Both sheets mark the row before their Total in a column of its own (the consolidated sheet
  // every row, for its printout); the summary's stands beyond its columns.
  s.setMarkerColumn(kUnitMarkerColumn);
}

int writeUnitRows(ReportSheet& s, UnitReport kind, const std::vector<UnitSums>& units) {
  const bool cons = kind == UnitReport::Consolidated;
  const int firstFigure = cons ? 3 : 2;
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
    s.setText(r, 1, u.name);
    putFigures(s, r, firstFigure, f);
    if (cons) markRow(s, r, kUnitMarkerColumn, RowKind::Detail, kDetail);
    else s.setText(r, kUnitCodeColumn, u.code);
    lastFigures = f;
  }
  styleRows(s, kind, kUnitFirstRow, r, arial8(false));
  // Bill to O/S all zero (the opening balance aside): the row stays, blank.
  if (!cons && r >= kUnitFirstRow && allZero(lastFigures, 1)) s.clearRange(SheetRange::row(r, 1, 12));
  if (r > 15) s.setTopRow(r - 12);
  ++r;
  markRow(s, r, kUnitMarkerColumn, RowKind::Blank, kDetail);
  ++r;
  s.setText(r, 1, QStringLiteral("Total"));
  std::vector<Figure> total;
  const std::vector<Figure> shape = cons ? consolidatedFigures({}) : summaryFigures({});
  for (size_t i = 0; i < shape.size(); ++i) total.push_back({totals.empty() ? 0 : totals[i], shape[i].asText});
  putFigures(s, r, firstFigure, total);
  if (cons) markRow(s, r, kUnitMarkerColumn, RowKind::GrandTotal, kTotal);
  styleRows(s, kind, r, r, arial8(true, SheetColor::Maroon));
  return r;
}

QStringList consolidatedPrintLines(const ReportSheet& s) {
  PrnPages out(s);
  // The plain text of a cell (copies: a whole number), or an amount with two decimals.
  const auto plain = [&](int r, int c) {
    return s.isNumber(r, c) ? formatSheetNumber(s.number(r, c), {}) : s.rawText(r, c);
  };
  // Copies written as text print with two decimals too where the line takes amounts.
  const auto money = [&](int r, int c) {
    double v = 0;
    if (s.isNumber(r, c)) return fixedDecimals(s.number(r, c), 2);
    return parseTypedNumber(s.rawText(r, c), &v) ? fixedDecimals(v, 2) : s.rawText(r, c);
  };
  const auto header = [&] {
    out.titles();
    for (int r : {4, 5}) {
      QString t = "\\D\\C"_prn + PadText(s.text(r, 1), 10, "L") + PadText(s.text(r, 2), 26, "L");
      for (int c = 3; c <= 12; ++c) t += PadText(s.text(r, c), 10, "R");
      out.lines << t + "\\d\\c"_prn;
    }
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
      QString t = "\\C"_prn + PadText(s.text(r, 1), 36, "L") + PadText(plain(r, 3), 10, "R");
      for (int c = 4; c <= 12; ++c) t += PadText(money(r, c), 10, "R");
      out.lines << t + "\\c"_prn;
      out.dashes();
      out.count += 3;
    } else {
      QString t = "\\C"_prn + PadText(s.text(r, 1), 10, "L") + PadText(s.text(r, 2), 26, "L");
      for (int c = 3; c <= 12; ++c)
        t += PadText(c == 3 || c == 7 || c == 9 ? plain(r, c) : money(r, c), 10, "R");
      out.lines << t + "\\c"_prn;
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
