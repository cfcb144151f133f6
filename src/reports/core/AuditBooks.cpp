#include "reports/core/AuditBooks.h"

#include "reports/core/BookParts.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ListBlock.h"
#include "common/core/ParallelReads.h"
#include "common/core/PrnText.h"
#include "common/core/ReportLayout.h"
#include "common/core/SqlPart.h"
#include "common/core/TextColumns.h"
#include "common/core/TextIndex.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

namespace {

const QString kL = QStringLiteral("L");
const QString kR = QStringLiteral("R");
const QString kFormat = QStringLiteral("0.00");
constexpr Rgb kDarkRed = 0xC00000;



Money abs(Money m) { return m < Money() ? -m : m; }



QString sqlIn(const QString& column, const QStringList& codes, QVariantList& params) {
  return boundInList(column, codes, params);
}

}  // namespace



// ---------------------------------------------------------------- trial balance

namespace {
namespace TB = TrialBalanceCol;
const QList<ReportColumn>& trialBalanceColumns() {
  static const QList<ReportColumn> c = namedColumns({
      {TB::Code, {.caption = "Code", .width = 2000, .printWidth = 10}},
      {TB::Name, {.caption = "Name", .width = 6000, .printWidth = 21}},
      {TB::Place, {.caption = "Place", .width = 7000, .printWidth = 21}},
      {TB::Debit, {.caption = "Dr.", .width = 3000, .number = true, .printWidth = 12, .printAlign = "R"}},
      {TB::Credit, {.caption = "Cr.", .width = 3000, .number = true, .printWidth = 12, .printAlign = "R"}},
      {TB::Marker, {.caption = "", .width = 0, .number = true}},
  });
  return c;
}
const ReportLayout& tbLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard, trialBalanceColumns(), TB::Marker);
  return l;
}
const QList<PrnField>& tbFields() {
  static const QList<PrnField> f = printFields(trialBalanceColumns(), 1);
  return f;
}
}  // namespace

std::vector<TrialBalanceAgent> readTrialBalance(Db& db, const BookScope& s, const QStringList& products) {
  // The balances are summed per agent code and serial number without names, and each serial's
  // name and place read once: grouped with the names, the server's temporary table of a large
  // unit goes to disk. An agent's serials then meet here, as the server's grouping by code meets
  // them, with the greatest of their names and places.
  QVariantList p{s.unit, s.product, s.unit, sqlDate(s.from), sqlDate(s.to), s.unit};
  QString sql = QStringLiteral(
                    "SELECT t.tb_agent_code, t.tb_agent_serialno, SUM(t.tb_debit_amount) - SUM(t.tb_credit_amount)"
                    " FROM %1 t"
                    " JOIN %2 m ON m.agent_slno = t.tb_agent_serialno AND m.unit_code = ?"
                    " JOIN %3 d ON d.agent_code = t.tb_agent_code AND d.agent_product_code = ? AND d.unit_code = ?"
                    " WHERE t.tb_from_date >= ? AND t.tb_to_date <= ? AND t.unit_code = ? AND ")
                    .arg(qualified(s.schema, "circ_trialbalance"), qualified(s.schema, "circ_agmaster"),
                         qualified(s.schema, "circ_agdetails"));
  sql += sqlIn(QStringLiteral("t.tb_product_code"), products, p);
  if (!s.allUses) sql += QStringLiteral(" AND d.agent_use_flag = 0");
  sql += QStringLiteral(" GROUP BY t.tb_agent_code, t.tb_agent_serialno");
  QHash<QString, std::pair<QString, QString>> places;  // by codeKey of the serial: name, place
  {
    BulkReader q(db,
                 QStringLiteral("SELECT agent_slno, agent_name, agent_location FROM %1 WHERE unit_code = ?")
                     .arg(qualified(s.schema, "circ_agmaster")),
                 {s.unit}, 2048);
    while (q.next()) places.insert(codeKey(q.text(0)), {q.text(1), q.text(2)});
  }
  enum Field { AgentCode, Serial, Balance };  // the select list, in its order
  std::vector<TrialBalanceAgent> out;
  QHash<QString, size_t> byCode;
  const auto greatest = [](QString& have, const QString& v) {
    if (compareCodeText(v, have) > 0) have = v;
  };
  BulkReader q(db, sql, p);
  while (q.next()) {
    const QString code = q.text(AgentCode);
    const std::pair<QString, QString> place = places.value(codeKey(q.text(Serial)));
    const Money balance = Money::parse(q.text(Balance));
    const auto at = byCode.constFind(codeKey(code));
    if (at == byCode.constEnd()) {
      byCode.insert(codeKey(code), out.size());
      out.push_back({code, place.first, place.second, balance});
      continue;
    }
    TrialBalanceAgent& a = out[*at];
    a.balance += balance;
    greatest(a.name, place.first);
    greatest(a.place, place.second);
  }
  // By code, as the server orders its text columns.
  std::sort(out.begin(), out.end(),
            [](const TrialBalanceAgent& a, const TrialBalanceAgent& b) { return compareCodeText(a.code, b.code) < 0; });
  return out;
}

void setTrialBalanceSheet(ReportSheet& sheet, const QStringList& titles) {
  tbLayout().apply(sheet, titles);
  sheet.setNumberFormat({4, TB::Debit, std::max(sheet.rowCount(), 4), TB::Count}, kFormat);
  sheet.setActiveCell(1, 1);
}

int writeTrialBalance(ReportSheet& sheet, const std::vector<TrialBalanceAgent>& agents) {
  const ReportLayout& l = tbLayout();
  l.clearBody(sheet);
  int r = 4;
  Money dr, cr;
  for (const TrialBalanceAgent& a : agents) {
    ++r;
    sheet.setText(r, TB::Code, a.code);
    sheet.setText(r, TB::Name, a.name);
    sheet.setText(r, TB::Place, a.place);
    // A balance above zero is owed to the agent; zero and below is owed by the agent.
    if (a.balance > Money()) {
      putAmount(sheet, r, TB::Credit, abs(a.balance));
      cr += abs(a.balance);
    } else {
      putAmount(sheet, r, TB::Debit, abs(a.balance));
      dr += abs(a.balance);
    }
  }
  l.finishRows(sheet, 5, r, RowKind::Detail, QStringLiteral("det"));
  sheet.setNumberFormat({5, TB::Debit, r, TB::Credit}, kFormat);
  if (!agents.empty()) {
    l.finishRow(sheet, ++r, RowKind::Blank, QStringLiteral("det"));
    ++r;
    sheet.setText(r, TB::Name, QStringLiteral("Grand Total"));
    sheet.setText(r, TB::Debit, dr.rounded(2).toString());
    sheet.setText(r, TB::Credit, cr.rounded(2).toString());
    l.finishRow(sheet, r, RowKind::GrandTotal, QStringLiteral("gtot"));
    sheet.setFontColour(SheetRange::row(r, TB::Code, TB::Count), kDarkRed);
    sheet.setHAlign({r, TB::Debit, r, TB::Credit}, HAlign::Right);
  }
  sheet.setRowCount(r + 2);
  return r;
}

PrnOutcome printTrialBalance(const ReportSheet& sheet) {
  PrnFrame f = tablePrintout(sheet, tbLayout(), {.fileName = "tb", .condensed = true, .breakLine = 59, .gap = 1});
  // The captions and the rows print in the normal width, the captions emphasised.
  f.header.columnLine = "\\D"_prn + PrnReport::fields(sheet, 4, tbFields()) + "\\d"_prn;
  PageTotals totals{tbFields(), TB::Code, TB::Debit, TB::Credit, "\\D"_prn, "\\d"_prn};
  f.writeRow = [&](PrnReport& out, PrnRow& row) {
    const QString fields = PrnReport::fields(sheet, row.row, tbFields());
    if (row.kind == RowKind::GrandTotal) {
      out.dashLine();
      out.line("\\D"_prn + fields + "\\d"_prn);
      return;
    }
    out.line(fields);
    totals.add(sheet, row.row);
  };
  totals.closePages(f);
  return printSheet(sheet, f);
}

// ---------------------------------------------------------------- control statement

namespace {
namespace CT = ControlCol;
// Printed as a line of its own (description, debit, credit), not as fields.
const QList<ReportColumn>& controlColumns() {
  static const QList<ReportColumn> c = namedColumns({
      {CT::Margin, {.caption = "", .width = 100}},
      {CT::Description, {.caption = "     Description", .width = 11800, .printWidth = 50}},
      {CT::Debit, {.caption = "Debit", .width = 4000, .number = true, .printWidth = 15, .printAlign = "R"}},
      {CT::Credit, {.caption = "Credit", .width = 4000, .number = true, .printWidth = 15, .printAlign = "R"}},
      {CT::Marker, {.caption = "", .width = 0, .number = true}},
      {CT::Spare, {.caption = "", .width = 0, .number = true}},
  });
  return c;
}
const ReportLayout& ctrlLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard, controlColumns(), CT::Marker);
  return l;
}
SheetFont arial9(bool bold) {
  SheetFont f;
  f.name = QStringLiteral("Arial");
  f.size = 9;
  f.bold = bold;
  return f;
}
void ctrlHeading(ReportSheet& s, int r, const QString& name, const QString& marker) {
  s.setText(r, CT::Description, name);
  markRow(s, r, ctrlLayout().markerColumn(), RowKind::GroupHeading, marker);
  const SheetRange range{r, CT::Description, r, CT::Credit};
  s.setAlignment(range, HAlign::Centre, VAlign::Centre);
  s.setFont(range, arial9(true));
  s.setCellBorders(range);
  s.setFill(range, 0xC0FFC0);
}
void ctrlDetail(ReportSheet& s, int r, const QString& marker) {
  markRow(s, r, ctrlLayout().markerColumn(), RowKind::Detail, marker);
  s.setFont({r, CT::Description, r, CT::Credit}, arial9(false));
  s.setAlignment(SheetRange::cell(r, CT::Description), HAlign::Left, VAlign::Centre);
  s.setAlignment({r, CT::Debit, r, CT::Credit}, HAlign::Right, VAlign::Centre);
}
}  // namespace

std::vector<ControlRow> readControl(Db& db, const BookScope& s, const QStringList& products) {
  QVariantList p{s.unit, sqlDate(s.from), sqlDate(s.to), s.allUses ? 1 : 0};
  QString sql = QStringLiteral(
                    "SELECT control_pdt_code, control_head, control_debit_amt, control_credit_amt, control_type"
                    " FROM %1 WHERE unit_code = ? AND control_from_date >= ? AND control_to_date <= ?"
                    " AND control_use_flag = ? AND ((control_type IN (1, 3) AND ")
                    .arg(qualified(s.schema, "circ_control"));
  sql += sqlIn(QStringLiteral("control_pdt_code"), products, p);
  sql += QStringLiteral(") OR (control_type = 2 AND control_pdt_code = ?)) ORDER BY control_type, control_priority");
  p << s.product;
  enum Field { Product, Head, Debit, Credit, Type };  // the select list, in its order
  std::vector<ControlRow> out;
  BulkReader q(db, sql, p);
  while (q.next())
    out.push_back({q.text(Product), q.text(Head), Money::parse(q.text(Debit)), Money::parse(q.text(Credit)),
                   q.toInt(Type)});
  return out;
}

void setControlSheet(ReportSheet& sheet, const QStringList& titles) {
  ctrlLayout().apply(sheet, titles);
  sheet.setAlignment({4, CT::Debit, std::max(sheet.rowCount(), 4), CT::Count}, HAlign::Right, VAlign::Centre);
}

int writeControlHeading(ReportSheet& sheet) {
  ctrlLayout().clearBody(sheet);
  ctrlHeading(sheet, 5, QStringLiteral("Bill Account"), QStringLiteral("achead"));
  return 5;
}

int writeControl(ReportSheet& sheet, const std::vector<ControlRow>& rows, const QStringList& products) {
  int r = writeControlHeading(sheet);
  // Bill account: heads that follow each other share a row (the balances of several products).
  QString head;
  bool first = true;
  Money opening, closing;
  for (const ControlRow& c : rows) {
    if (c.type != 1) continue;
    if (first || c.head != head) {
      ++r;
      sheet.setText(r, CT::Description, c.head);
      head = c.head;
      first = false;
    }
    if (c.head == QLatin1String("Opening Balance")) {
      opening += c.debit - c.credit;
      sheet.clearCell(r, CT::Debit);
      sheet.clearCell(r, CT::Credit);
      putMoney(sheet, r, opening > Money() ? CT::Debit : CT::Credit, abs(opening));
    } else if (c.head == QLatin1String("Closing Balance")) {
      closing += c.debit - c.credit;
      sheet.clearCell(r, CT::Debit);
      sheet.clearCell(r, CT::Credit);
      putMoney(sheet, r, closing >= Money() ? CT::Debit : CT::Credit, abs(closing));
    } else {
      if (c.debit > Money()) putMoney(sheet, r, CT::Debit, cellMoney(sheet, r, CT::Debit) + c.debit.rounded(2));
      if (c.credit > Money()) putMoney(sheet, r, CT::Credit, cellMoney(sheet, r, CT::Credit) + c.credit.rounded(2));
    }
    ctrlDetail(sheet, r, QStringLiteral("det"));
  }
  ctrlHeading(sheet, ++r, QStringLiteral("Security Account"), QStringLiteral("sachead"));
  for (const ControlRow& c : rows) {
    if (c.type != 2) continue;
    ++r;
    sheet.setText(r, CT::Description, c.head);
    if (c.debit > Money()) putMoney(sheet, r, CT::Debit, c.debit);
    if (c.credit > Money()) putMoney(sheet, r, CT::Credit, c.credit);
    ctrlDetail(sheet, r, QStringLiteral("det"));
  }
  ctrlHeading(sheet, ++r, QStringLiteral("Sale Copies"), QStringLiteral("sachead"));
  for (const QString& product : products) {
    for (const ControlRow& c : rows) {
      if (c.type != 3 || c.product != product || c.credit.isZero()) continue;
      ++r;
      sheet.setText(r, CT::Description, c.head);
      sheet.setNumber(r, CT::Credit, c.credit.toDouble());
      ctrlDetail(sheet, r, QStringLiteral("cdet"));
    }
  }
  return r;
}

PrnOutcome printControl(const ReportSheet& sheet) {
  PrnFrame f;
  f.fileName = QStringLiteral("ctrl");
  f.header = standardPageHeader(sheet, 4, {});
  f.header.titles[2].width = PrnReport::kLineWidth;
  // The printed columns side by side, without blanks between them.
  auto line = [&sheet](int r) { return printedRow(sheet, r, controlColumns()); };
  f.header.columnLine = line(4);
  // The body ends at the first row without a description.
  f.kindOf = [&sheet](int r) -> std::optional<RowKind> {
    if (sheet.text(r, CT::Description).isEmpty()) return std::nullopt;
    return sheet.rowKind(r).value_or(RowKind::Detail);
  };
  f.breakLine = 61;
  f.writeRow = [&](PrnReport& out, PrnRow& row) {
    const QString heading = "\\E\\D"_prn + PadText(sheet.text(row.row, CT::Description), 20, kL) + "\\d\\e"_prn;
    // The bill account's heading opens the body; the later ones stand between dash lines.
    if (row.kind == RowKind::GroupHeading && row.firstBodyRow) {
      out.line(heading);
      out.dashLine();
    } else if (row.kind == RowKind::GroupHeading) {
      out.dashLine();
      out.line(heading);
      out.dashLine();
    } else {
      out.line(line(row.row));
    }
  };
  return printSheet(sheet, f);
}

// ---------------------------------------------------------------- sales day book

bool SalesDayBill::allZero() const {
  return dailyCopies == 0 && sundayCopies == 0 && dailyValue.isZero() && sundayValue.isZero() &&
         securityContribution.isZero() && interest.isZero();
}

namespace {
namespace SD = SalesDayCol;
const QList<ReportColumn>& salesDayColumns() {
  static const QList<ReportColumn> c = namedColumns({
      {SD::Code, {.caption = "Code", .width = 2500, .printWidth = 10}},
      {SD::BillNo, {.caption = "Bill No", .width = 4200, .printWidth = 14}},
      {SD::DailyCopies, {.caption = "Daily Copy", .width = 2750, .number = true, .printWidth = 12, .printAlign = "R"}},
      {SD::DailyValue, {.caption = "Value", .width = 2500, .number = true, .printWidth = 13, .printAlign = "R"}},
      {SD::SundayCopies, {.caption = "Sunday", .width = 2750, .number = true, .printWidth = 13, .printAlign = "R"}},
      {SD::SundayValue, {.caption = "Value", .width = 2500, .number = true, .printWidth = 13, .printAlign = "R"}},
      {SD::TotalCopies, {.caption = "Tot Copies", .width = 3000, .number = true, .printWidth = 13, .printAlign = "R"}},
      {SD::TotalValue, {.caption = "Value", .width = 3000, .number = true, .printWidth = 13, .printAlign = "R"}},
      {SD::SecurityContribution, {.caption = "Sec Contr", .width = 2750, .number = true, .printWidth = 13, .printAlign = "R"}},
      {SD::Interest, {.caption = "Int on Sec", .width = 2500, .number = true, .printWidth = 13, .printAlign = "R"}},
      {SD::Marker, {.caption = "", .width = 150}},
      {SD::Spare, {.caption = "", .width = 0}},
  });
  return c;
}
const ReportLayout& sdbLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard, salesDayColumns(), SD::Marker);
  return l;
}
const QList<PrnField>& sdbFields() {
  static const QList<PrnField> f = printFields(salesDayColumns(), 1);
  return f;
}
}  // namespace

std::vector<SalesDayBill> readSalesDayBook(Db& db, const BookScope& s) {
  // The daily paper's book whatever the working product; bills in agent order. A year of a large
  // unit's bills is read a month of the bills' first days at a time on connections at once (the
  // last month with every later first day), each in the book's order, and the months merged here
  // in that order: read on one connection, the server sends them one after another.
  const std::vector<std::pair<QDate, QDate>> stretches = monthStretches(s.from, s.to);
  const QString sql = QStringLiteral(
                          "SELECT sb_agent_code, sb_agent_bill_no, sb_daily_copy, sb_daily_value, sb_sunday_copy,"
                          " sb_sunday_value, sb_sec_contribution, sb_int_sec FROM %1"
                          " WHERE unit_code = ? AND sb_from_date >= ? AND sb_from_date <= ? AND sb_to_date <= ?"
                          " AND product_code = 'ZAV' ORDER BY sb_agent_code, sb_agent_bill_no, sb_from_date")
                          .arg(qualified(s.schema, "circ_salesdaybook"));
  std::vector<std::vector<SalesDayBill>> read(stretches.size());
  std::vector<DbRead> reads;
  for (size_t k = 0; k < stretches.size(); ++k)
    reads.push_back([&, k](Db& on) {
      // The select list, in its order.
      enum Field { Agent, BillNo, DailyCopies, DailyValue, SundayCopies, SundayValue, SecurityContribution, Interest };
      const QDate last = k + 1 == stretches.size() ? QDate(9999, 12, 31) : stretches[k].second;
      BulkReader q(on, sql, {s.unit, sqlDate(stretches[k].first), sqlDate(last), sqlDate(s.to)}, 2048);
      while (q.next()) {
        SalesDayBill b{q.text(Agent),
                       q.text(BillNo),
                       q.integer(DailyCopies),
                       q.integer(SundayCopies),
                       Money::parseBytes(q.bytes(DailyValue)),
                       Money::parseBytes(q.bytes(SundayValue)),
                       Money::parseBytes(q.bytes(SecurityContribution)),
                       Money::parseBytes(q.bytes(Interest))};
        if (!b.allZero()) read[k].push_back(std::move(b));
      }
    });
  runReadsAtOnce(db, reads);
  // By agent and bill number as the server orders its text columns; a bill of an earlier month
  // before a later one's of the same agent and number, as the first day orders them.
  const auto after = [](const SalesDayBill& a, size_t ka, const SalesDayBill& b, size_t kb) {
    int c = compareCodeText(a.agent, b.agent);
    if (c == 0) c = compareCodeText(a.billNo, b.billNo);
    return c != 0 ? c > 0 : ka > kb;
  };
  std::vector<size_t> next(read.size(), 0), heads;  // heads: a heap of the months not yet merged
  const auto later = [&](size_t x, size_t y) { return after(read[x][next[x]], x, read[y][next[y]], y); };
  size_t total = 0;
  for (size_t k = 0; k < read.size(); ++k) {
    total += read[k].size();
    if (!read[k].empty()) heads.push_back(k);
  }
  std::make_heap(heads.begin(), heads.end(), later);
  std::vector<SalesDayBill> out;
  out.reserve(total);
  while (!heads.empty()) {
    std::pop_heap(heads.begin(), heads.end(), later);
    const size_t k = heads.back();
    out.push_back(std::move(read[k][next[k]++]));
    if (next[k] < read[k].size()) std::push_heap(heads.begin(), heads.end(), later);
    else heads.pop_back();
  }
  return out;
}

void setSalesDayBookSheet(ReportSheet& sheet, const QStringList& titles) {
  sdbLayout().apply(sheet, titles);
  sheet.setNumberFormat({4, SD::DailyCopies, std::max(sheet.rowCount(), 4), SD::Interest}, kFormat);
  sheet.setActiveCell(1, 1);
}

namespace {
void addBill(SalesDayBill& total, const SalesDayBill& b) {
  total.dailyCopies += b.dailyCopies;
  total.sundayCopies += b.sundayCopies;
  total.dailyValue += b.dailyValue;
  total.sundayValue += b.sundayValue;
  total.securityContribution += b.securityContribution;
  total.interest += b.interest;
}
}  // namespace

int writeSalesDayBookCells(ReportSheet& sheet, const std::vector<SalesDayBill>& bills) {
  const ReportLayout& l = sdbLayout();
  l.clearBody(sheet);
  int r = 4;
  SalesDayBill t;  // the grand total
  auto amounts = [&sheet](int row, Money a, Money b, Money c, Money d) {
    putAmount(sheet, row, SD::DailyValue, a);
    putAmount(sheet, row, SD::SundayValue, b);
    putAmount(sheet, row, SD::TotalValue, a + b);
    putAmount(sheet, row, SD::SecurityContribution, c);
    putAmount(sheet, row, SD::Interest, d);
  };
  for (const SalesDayBill& b : bills) {
    ++r;
    sheet.setText(r, SD::Code, b.agent);
    sheet.setText(r, SD::BillNo, b.billNo);
    sheet.setText(r, SD::DailyCopies, QString::number(b.dailyCopies));
    sheet.setText(r, SD::SundayCopies, QString::number(b.sundayCopies));
    sheet.setText(r, SD::TotalCopies, QString::number(b.dailyCopies + b.sundayCopies));
    amounts(r, b.dailyValue, b.sundayValue, b.securityContribution, b.interest);
    addBill(t, b);
  }
  l.finishRows(sheet, 5, r, RowKind::Detail, QStringLiteral("det"));
  l.finishRow(sheet, ++r, RowKind::Blank, QStringLiteral("det"));
  ++r;
  sheet.setText(r, SD::BillNo, QStringLiteral("Grand Total"));
  sheet.setText(r, SD::DailyCopies, QString::number(t.dailyCopies));
  sheet.setText(r, SD::SundayCopies, QString::number(t.sundayCopies));
  sheet.setText(r, SD::TotalCopies, QString::number(t.dailyCopies + t.sundayCopies));
  amounts(r, t.dailyValue, t.sundayValue, t.securityContribution, t.interest);
  l.finishRow(sheet, r, RowKind::GrandTotal, QStringLiteral("gtot"));
  sheet.setNumberFormat({5, SD::DailyCopies, r, SD::Interest}, kFormat);
  if (r >= 16) sheet.setTopRow(r - 14);
  return r;
}

namespace {
// The book's kinds of row, and the sheet rows of each in a book of two bills written cell by cell
// (rows 5 and 6 the bills, 7 the blank row, 8 the grand total), whose looks and row kinds the
// block's rows take.
enum SalesDayRow { SdBill, SdBlank, SdGrandTotal, SdKinds };
constexpr int kSalesDaySampleRow[SdKinds] = {5, 7, 8};
}  // namespace

int writeSalesDayBook(ReportSheet& sheet, const std::vector<SalesDayBill>& bills) {
  // A year of a large unit's bills runs to hundreds of thousands of rows: they stand as a block
  // of compact rows that reads as the cells writeSalesDayBookCells writes.
  ReportSheet sample;
  setSalesDayBookSheet(sample, {});
  const Money one = Money::parse("1");
  writeSalesDayBookCells(sample, {{"A", "B", 1, 1, one, one, one, one}, {"A", "B", 1, 1, one, one, one, one}});
  auto block = std::make_shared<ListBlock>(sdbLayout().columnCount());
  std::vector<std::optional<RowKind>> kinds;
  for (int k = 0; k < SdKinds; ++k) {
    block->addRowKindLike(sample, kSalesDaySampleRow[k]);
    kinds.push_back(sample.rowKind(kSalesDaySampleRow[k]));
  }
  SalesDayBill t;  // the grand total
  char digits[3][24];
  // Copies are texts, as the cells hold them.
  const auto copies = [&digits](int slot, qint64 n) {
    return QByteArrayView(digits[slot], std::to_chars(digits[slot], digits[slot] + sizeof digits[slot], n).ptr - digits[slot]);
  };
  const auto amount = [](Money m) { return m.rounded(2).toDouble(); };
  const auto figures = [&](ListBlock& row, const SalesDayBill& b) {
    row.text(SD::DailyCopies, copies(0, b.dailyCopies))
        .number(SD::DailyValue, amount(b.dailyValue))
        .text(SD::SundayCopies, copies(1, b.sundayCopies))
        .number(SD::SundayValue, amount(b.sundayValue))
        .text(SD::TotalCopies, copies(2, b.dailyCopies + b.sundayCopies))
        .number(SD::TotalValue, amount(b.dailyValue + b.sundayValue))
        .number(SD::SecurityContribution, amount(b.securityContribution))
        .number(SD::Interest, amount(b.interest));
  };
  for (const SalesDayBill& b : bills) {
    ListBlock& row = block->startRow(SdBill).text(SD::Code, QStringView(b.agent)).text(SD::BillNo, QStringView(b.billNo));
    figures(row, b);
    row.text(SD::Marker, u"det");
    addBill(t, b);
  }
  block->startRow(SdBlank).text(SD::Marker, u"det");
  figures(block->startRow(SdGrandTotal).text(SD::BillNo, u"Grand Total"), t);
  block->text(SD::Marker, u"gtot");
  block->finish();
  sdbLayout().clearBody(sheet);
  const int r = 4 + block->rowCount();
  sheet.setMarkerColumn(SD::Marker);
  sheet.setRows(5, block);
  for (int i = 0; i < block->rowCount(); ++i)
    if (const std::optional<RowKind> kind = kinds[size_t(block->rowKind(i))]) sheet.setRowKind(5 + i, *kind);
  if (r >= 16) sheet.setTopRow(r - 14);
  return r;
}

PrnOutcome printSalesDayBook(const ReportSheet& sheet) {
  PrnFrame f = tablePrintout(sheet, sdbLayout(), {.fileName = "sdb", .condensed = true, .breakLine = 59, .gap = 1});
  qint64 daily = 0, sunday = 0;
  Money dailyValue, sundayValue, bothValue, sec, interest;
  f.writeRow = [&, detail = f.writeRow](PrnReport& out, PrnRow& row) {
    if (row.kind == RowKind::GrandTotal) {
      out.dashLine();
      out.line("\\C\\D"_prn + PrnReport::fields(sheet, row.row, sdbFields()) + "\\c\\d"_prn);
      out.dashLine();
      return;
    }
    detail(out, row);
    daily += sheet.text(row.row, SD::DailyCopies).toLongLong();
    sunday += sheet.text(row.row, SD::SundayCopies).toLongLong();
    dailyValue += cellMoney(sheet, row.row, SD::DailyValue);
    sundayValue += cellMoney(sheet, row.row, SD::SundayValue);
    bothValue += cellMoney(sheet, row.row, SD::TotalValue);
    sec += cellMoney(sheet, row.row, SD::SecurityContribution);
    interest += cellMoney(sheet, row.row, SD::Interest);
  };
  // Every page but the last closes with the totals of all bills printed so far.
  f.footer = [&](PrnReport& out, int count) {
    out.dashLine();
    // The caption over the code and bill number, the totals in their own fields.
    out.line("\\C\\D"_prn + PadText("Page Total", 25, kL) +
             fieldLine(sdbFields().mid(2), {{SD::DailyCopies, QString::number(daily)},
                                            {SD::DailyValue, dailyValue.toString()},
                                            {SD::SundayCopies, QString::number(sunday)},
                                            {SD::SundayValue, sundayValue.toString()},
                                            {SD::TotalCopies, QString::number(daily + sunday)},
                                            {SD::TotalValue, bothValue.toString()},
                                            {SD::SecurityContribution, sec.toString()},
                                            {SD::Interest, interest.toString()}}) +
             "\\c\\d"_prn);
    out.pageFooter(count + 2);
  };
  f.lastFooter = [](PrnReport& out, int count) { out.pageFooter(count); };
  return printSheet(sheet, f);
}

// ---------------------------------------------------------------- cash book

namespace {
namespace CB = CashBookCol;
const QList<ReportColumn>& cashBookColumns() {
  static const QList<ReportColumn> c = namedColumns({
      {CB::ReceiptNo, {.caption = "Receipt No", .width = 4000, .printWidth = 14}},
      {CB::Date, {.caption = "Date", .width = 2750, .printWidth = 14}},
      {CB::Code, {.caption = "Code", .width = 2500, .printWidth = 9}},
      {CB::Mode, {.caption = "Mode", .width = 2000, .printWidth = 8}},
      {CB::ChequeNo, {.caption = "Chq/DD No", .width = 3000, .printWidth = 10}},
      {CB::Cash, {.caption = "Cash", .width = 3500, .number = true, .printWidth = 12, .printAlign = "R"}},
      {CB::Cheque, {.caption = "Cheque", .width = 3500, .number = true, .printWidth = 12, .printAlign = "R"}},
      {CB::DayCash, {.caption = "DayTot Cash.", .width = 4000, .number = true, .printWidth = 12, .printAlign = "R"}},
      {CB::DayCheque, {.caption = "DayTot Chq.", .width = 4000, .number = true, .printWidth = 12, .printAlign = "R"}},
      {CB::Spare, {.caption = "", .width = 0, .number = true}},
      {CB::Marker, {.caption = "", .width = 0, .number = true}},
  });
  return c;
}
const ReportLayout& cbLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard, cashBookColumns(), CB::Marker);
  return l;
}
const QList<PrnField>& cbFields() {
  static const QList<PrnField> f = printFields(cashBookColumns(), 1);
  return f;
}
}  // namespace

namespace {

// A receipt of the cash book as the reading hands it on: its texts as the driver left them,
// valid until the next receipt.
struct ReceiptCells {
  QByteArrayView recNo, xRecNo, masterNo, agent, chequeNo;
  QDate date;
  int payType = 0;
  Money amount;
};

// The book's receipts are read a month of its dates at a time on connections at once: a year of
// a large unit's, read on one connection, waits for the server to send them one after another.
std::vector<std::pair<QDate, QDate>> cashStretches(const BookScope& s) { return monthStretches(s.from, s.to); }

// The receipts of the book in its order: those of each stretch of cashStretches handed to
// `take(stretch, receipt)` on the connection that read them. The receipts are read alone, kept
// when their agent has its master and daily detail rows, and put in order here: the server's joins
// per receipt, and its sort of a year's receipts, cost more than their reading.
void readCashReceipts(Db& db, const BookScope& s, const std::function<void(size_t stretch, const ReceiptCells&)>& take) {
  QSet<QString> agents;  // serial numbers, as the server tells them apart
  {
    BulkReader q(db,
                 QStringLiteral("SELECT d.agent_serialno FROM %1 d JOIN %2 m ON m.agent_slno = d.agent_serialno"
                                " AND m.unit_code = ? WHERE d.agent_product_code = ? AND d.unit_code = ?")
                     .arg(qualified(s.schema, "circ_agdetails"), qualified(s.schema, "circ_agmaster")),
                 {s.unit, s.product, s.unit});
    while (q.next()) agents.insert(codeKey(q.text(0)));
  }
  const std::vector<std::pair<QDate, QDate>> stretches = cashStretches(s);
  // A stretch of a month is found by the date's index: the server would otherwise walk the
  // unit's receipts of every month for it.
  QString sql = QStringLiteral(
                    "SELECT r.rec_no, r.x_rec_no, r.rec_master_no, r.rec_date, r.rec_agent_code, r.rec_pay_type,"
                    " r.rec_chq_no, r.rec_total, r.rec_agent_serialno FROM %1 r%2"
                    " WHERE r.unit_code = ? AND r.rec_product_code = ? AND r.rec_date BETWEEN ? AND ?"
                    " AND r.rec_sales_security = 0 AND r.rec_cancel_flag = 0")
                    .arg(qualified(s.schema, "circ_receipt"),
                         stretches.size() > 1 ? QStringLiteral(" FORCE INDEX (ix_unit_day_product_money)") : QString());
  if (!s.allUses) sql += QStringLiteral(" AND r.rec_use_flag = 0");
  std::vector<DbRead> reads;
  for (size_t k = 0; k < stretches.size(); ++k)
    reads.push_back([&, k](Db& on) {
      // The select list, in its order.
      enum Field { RecNo, XRecNo, MasterNo, Date, AgentCode, PayType, ChequeNo, Total, AgentSerial };
      // A month's receipts come from a few thousand agents: each serial as sent is judged once.
      TextIndex serials;
      std::vector<bool> known;
      char xRecNo[24], payType[24];
      // Held as read and put in the book's order (by day, then by number) here.
      enum Held { HRecNo, HXRecNo, HMasterNo, HAgent, HChequeNo, HPayType, HTotal, HeldFields };
      HeldRows held(HeldFields);
      {
        BulkReader q(on, sql, {s.unit, s.product, sqlDate(stretches[k].first), sqlDate(stretches[k].second)}, 4096);
        while (q.next()) {
          if (q.isNull(AgentSerial)) continue;
          const QByteArrayView serial = q.bytes(AgentSerial);
          const quint32 id = serials.id(std::string_view(serial.data(), size_t(serial.size())));
          if (id == known.size()) known.push_back(agents.contains(codeKey(QString::fromUtf8(serial))));
          if (!known[id]) continue;
          // The second view's number is a whole number, written as the server writes it.
          const auto xEnd = std::to_chars(xRecNo, xRecNo + sizeof xRecNo, q.integer(XRecNo)).ptr;
          const auto payEnd = std::to_chars(payType, payType + sizeof payType, q.integer(PayType)).ptr;
          held.add(q.date(Date).toJulianDay(), {q.bytes(RecNo), QByteArrayView(xRecNo, xEnd - xRecNo), q.bytes(MasterNo),
                                               q.bytes(AgentCode), q.bytes(ChequeNo),
                                               QByteArrayView(payType, payEnd - payType), q.bytes(Total)});
        }
      }
      for (const quint32 i : held.ordered(s.allUses ? HXRecNo : HRecNo, s.allUses))
        take(k, {held.field(i, HRecNo), held.field(i, HXRecNo), held.field(i, HMasterNo), held.field(i, HAgent),
                 held.field(i, HChequeNo), QDate::fromJulianDay(held.day(i)), int(held.field(i, HPayType).toLongLong()),
                 Money::parseBytes(held.field(i, HTotal))});
    });
  runReadsAtOnce(db, reads);
}

}  // namespace

std::vector<CashReceipt> readCashBook(Db& db, const BookScope& s) {
  std::vector<std::vector<CashReceipt>> stretches(cashStretches(s).size());
  readCashReceipts(db, s, [&](size_t k, const ReceiptCells& r) {
    CashReceipt c;
    c.number = QString::fromUtf8(s.allUses ? r.xRecNo : r.recNo);
    c.xRecNo = QString::fromUtf8(r.xRecNo);
    c.masterNo = QString::fromUtf8(r.masterNo);
    c.date = r.date;
    c.agent = QString::fromUtf8(r.agent);
    c.payType = r.payType;
    c.chequeNo = QString::fromUtf8(r.chequeNo);
    c.amount = r.amount;
    stretches[k].push_back(c);
  });
  std::vector<CashReceipt> out;
  for (std::vector<CashReceipt>& receipts : stretches) {
    out.insert(out.end(), std::make_move_iterator(receipts.begin()), std::make_move_iterator(receipts.end()));
    receipts = {};
  }
  return out;
}

void setCashBookSheet(ReportSheet& sheet, const QStringList& titles) {
  cbLayout().apply(sheet, titles);
  sheet.setNumberFormat({4, CB::Cash, std::max(sheet.rowCount(), 4), CB::Count}, kFormat);
  sheet.setActiveCell(1, 1);
}

int writeCashBookCells(ReportSheet& sheet, const std::vector<CashReceipt>& receipts, std::vector<int>* rows) {
  const ReportLayout& l = cbLayout();
  l.clearBody(sheet);
  int r = 4;
  if (rows) rows->clear();
  if (receipts.empty()) return r;
  Money dayCash, dayCheque, cash, cheque;
  std::vector<int> totalRows;  // day totals, styled after the body
  auto dayTotal = [&] {
    ++r;
    sheet.setText(r, CB::ReceiptNo, QStringLiteral("Day Total"));
    putAmount(sheet, r, CB::DayCash, dayCash);
    putAmount(sheet, r, CB::DayCheque, dayCheque);
    totalRows.push_back(r);
    dayCash = dayCheque = Money();
  };
  QDate day;
  for (size_t i = 0; i < receipts.size(); ++i) {
    const CashReceipt& c = receipts[i];
    if (i > 0 && c.date != day) {
      dayTotal();
      ++r;  // a blank row between days
    }
    day = c.date;
    ++r;
    if (rows) rows->push_back(r);
    sheet.setText(r, CB::ReceiptNo, c.number);
    sheet.setText(r, CB::Date, shortDate(c.date));
    sheet.setText(r, CB::Code, c.agent);
    sheet.setText(r, CB::Mode, c.payType == 0 ? QStringLiteral("Cash") : QStringLiteral("Cheque"));
    if (c.payType == 1) sheet.setText(r, CB::ChequeNo, c.chequeNo);
    // Pay types other than cash count as cheques.
    putAmount(sheet, r, c.payType == 0 ? CB::Cash : CB::Cheque, c.amount);
    (c.payType == 0 ? dayCash : dayCheque) += c.amount;
    (c.payType == 0 ? cash : cheque) += c.amount;
  }
  dayTotal();
  // Receipts and the blank rows between days, then the day totals over them.
  l.finishRows(sheet, 5, r, RowKind::Detail, QStringLiteral("det"));
  sheet.setHAlign({5, CB::ChequeNo, r, CB::Count}, HAlign::Right);
  for (int t : totalRows) {
    markRow(sheet, t, l.markerColumn(), RowKind::SubTotal, QStringLiteral("gtot"));
    sheet.setFont(SheetRange::row(t, CB::ReceiptNo, CB::Count), arial8(true, kDarkRed));
  }
  // The empty row after the last day total prints as a total too: a dash line over an empty line.
  l.finishRow(sheet, ++r, RowKind::Blank, QStringLiteral("gtot"));
  sheet.setRowKind(r, RowKind::SubTotal);
  l.finishRow(sheet, ++r, RowKind::Blank, QStringLiteral("det"));
  ++r;
  sheet.setText(r, CB::ReceiptNo, QStringLiteral("Grand Total"));
  putAmount(sheet, r, CB::Cash, cash);
  putAmount(sheet, r, CB::Cheque, cheque);
  sheet.setNumberFormat({5, CB::Cash, r, CB::Count}, kFormat);
  l.finishRow(sheet, r, RowKind::GrandTotal, QStringLiteral("gtot"));
  SheetFont f = ReportFonts::body(RowKind::GrandTotal);
  f.size = 9;
  sheet.setFont(SheetRange::row(r, CB::ReceiptNo, CB::Count), f);
  sheet.setCellBorders(SheetRange::row(r, CB::ReceiptNo, CB::Count));
  sheet.setRowCount(r + 2);
  if (r >= 16) sheet.setTopRow(r - 14);
  return r;
}

namespace {

// The cash book's kinds of row, and the sheet rows of each in a small cash book of two days
// written cell by cell, whose looks and row kinds the block's rows take.
enum CashBookRow { CbReceipt, CbBetweenDays, CbDayTotal, CbBlankTotal, CbBlankDetail, CbGrandTotal, CbKinds };
// Rows 5 and 6 the first day's receipts, 7 its total, 8 the blank row, 9 the second day's
// receipt, 10 its total, 11 and 12 the blank rows, 13 the grand total.
constexpr int kCashBookSampleRow[CbKinds] = {5, 8, 7, 11, 12, 13};
void writeCashBookSample(ReportSheet& s) {
  setCashBookSheet(s, {});
  const QDate day(2012, 4, 1);
  const Money one = Money::parse("1");
  writeCashBookCells(s, {{"1", "", "", day, "A", 0, "", one}, {"2", "", "", day, "A", 1, "9", one},
                         {"3", "", "", day.addDays(1), "A", 0, "", one}},
                     nullptr);
}

const BookRowKinds& cashBookKinds() {
  static const BookRowKinds kinds = [] {
    ReportSheet sample;
    writeCashBookSample(sample);
    return BookRowKinds(sample, {kCashBookSampleRow[CbReceipt], kCashBookSampleRow[CbBetweenDays],
                                 kCashBookSampleRow[CbDayTotal], kCashBookSampleRow[CbBlankTotal],
                                 kCashBookSampleRow[CbBlankDetail], kCashBookSampleRow[CbGrandTotal]});
  }();
  return kinds;
}

// A stretch of the cash book's rows, built receipt by receipt in the book's order with the day
// totals between its days; its last day's total and the row between it and the next day end it.
class CashBookBlock {
 public:
  CashBookBlock() : block_(cashBookKinds().block()) {}
  // Adds a receipt with its numbers; gives its row in the stretch as the sheet's row were the
  // stretch the first.
  int add(QByteArrayView number, const QDate& date, QByteArrayView agent, int payType, QByteArrayView chequeNo,
          Money amount, QByteArrayView masterNo = {}, QByteArrayView xRecNo = {}) {
    if (receipts_ > 0 && date != day_) {
      dayTotal();
      row(CbBetweenDays).text(CB::Marker, u"det");
    }
    day_ = date;
    ++receipts_;
    auto shown = dates_.find(date.toJulianDay());
    if (shown == dates_.end()) shown = dates_.insert(date.toJulianDay(), shortDate(date).toUtf8());
    ListBlock& b = row(CbReceipt);
    b.text(CB::ReceiptNo, number).text(CB::Date, QByteArrayView(*shown)).text(CB::Code, agent);
    b.text(CB::Mode, payType == 0 ? QByteArrayView("Cash") : QByteArrayView("Cheque"));
    if (payType == 1) b.text(CB::ChequeNo, chequeNo);
    // Pay types other than cash count as cheques.
    b.number(payType == 0 ? CB::Cash : CB::Cheque, money(amount)).text(CB::Marker, u"det");
    (payType == 0 ? dayCash_ : dayCheque_) += amount;
    (payType == 0 ? cash_ : cheque_) += amount;
    const int at = 4 + int(block_->rowCount());
    rows_.push_back(at);
    numbers_.add(0, {masterNo, xRecNo});
    return at;
  }
  int receipts() const { return receipts_; }
  // The stretch is complete.
  void finish() {
    if (receipts_ > 0) {
      dayTotal();
      row(CbBetweenDays).text(CB::Marker, u"det");
    }
    block_->finish();
  }

  // The stretches end to end (the last day without the row after it), then the blank rows and the
  // grand total.
  static CashBookList chain(std::vector<CashBookBlock>& stretches) {
    CashBookList out;
    auto rows = std::make_shared<ChainedRows>();
    auto numbers = std::make_shared<HeldRows>(2);
    size_t last = 0;
    for (size_t k = 0; k < stretches.size(); ++k)
      if (stretches[k].receipts_ > 0) last = k;
    for (size_t k = 0; k < stretches.size(); ++k) {
      CashBookBlock& st = stretches[k];
      if (st.receipts_ == 0) continue;
      for (const int r : st.rows_) out.receiptRows.push_back(r + rows->rowCount());
      numbers->append(st.numbers_);
      out.cash += st.cash_;
      out.cheque += st.cheque_;
      const int taken = k == last ? st.block_->rowCount() - 1 : st.block_->rowCount();
      rows->add(std::move(st.block_), taken);
    }
    if (out.receiptRows.empty()) return {};
    auto totals = cashBookKinds().block();
    totals->startRow(CbBlankTotal).text(CB::Marker, u"gtot");
    totals->startRow(CbBlankDetail).text(CB::Marker, u"det");
    totals->startRow(CbGrandTotal)
        .text(CB::ReceiptNo, u"Grand Total")
        .number(CB::Cash, money(out.cash))
        .number(CB::Cheque, money(out.cheque))
        .text(CB::Marker, u"gtot");
    totals->finish();
    rows->add(std::move(totals));
    out.rows = std::move(rows);
    for (int k = 0; k < CbKinds; ++k) out.rowKinds.push_back(cashBookKinds().rowKind(k));
    out.numbers = std::move(numbers);
    return out;
  }

 private:
  static double money(Money m) { return m.rounded(2).toDouble(); }
  ListBlock& row(CashBookRow kind) { return block_->startRow(kind); }
  void dayTotal() {
    row(CbDayTotal)
        .text(CB::ReceiptNo, u"Day Total")
        .number(CB::DayCash, money(dayCash_))
        .number(CB::DayCheque, money(dayCheque_))
        .text(CB::Marker, u"gtot");
    dayCash_ = dayCheque_ = Money();
  }

  std::shared_ptr<ListBlock> block_;
  QHash<qint64, QByteArray> dates_;  // a month's receipts fall on a few days
  QDate day_;
  int receipts_ = 0;
  Money dayCash_, dayCheque_, cash_, cheque_;
  std::vector<int> rows_;
  HeldRows numbers_{2};  // per receipt: its master number and x_rec_no
};

}  // namespace

CashBookList readCashBookList(Db& db, const BookScope& s) {
  // A year of a large unit's receipts runs to hundreds of thousands of rows: they are read
  // straight into blocks of compact rows (the looks those rows take as cells), a stretch each.
  std::vector<CashBookBlock> stretches(cashStretches(s).size());
  readCashReceipts(db, s, [&](size_t k, const ReceiptCells& r) {
    stretches[k].add(s.allUses ? r.xRecNo : r.recNo, r.date, r.agent, r.payType, r.chequeNo, r.amount, r.masterNo,
                     r.xRecNo);
  });
  for (CashBookBlock& st : stretches) st.finish();
  return CashBookBlock::chain(stretches);
}

QString CashBookList::receiptNumber(int row, bool secondView) const {
  const auto at = std::lower_bound(receiptRows.begin(), receiptRows.end(), row);
  if (at == receiptRows.end() || *at != row || !numbers) return {};
  return QString::fromUtf8(numbers->field(size_t(at - receiptRows.begin()), secondView ? 1 : 0));
}

int writeCashBook(ReportSheet& sheet, const CashBookList& list) {
  cbLayout().clearBody(sheet);
  if (!list.rows) return 4;
  const int r = 4 + list.rows->rowCount();
  sheet.setMarkerColumn(CB::Marker);
  sheet.setRows(5, list.rows);
  for (int i = 0; i < list.rows->rowCount(); ++i)
    if (const std::optional<RowKind> kind = list.rowKinds[size_t(list.rows->rowKind(i))]) sheet.setRowKind(5 + i, *kind);
  sheet.setRowCount(r + 2);
  if (r >= 16) sheet.setTopRow(r - 14);
  return r;
}

int writeCashBook(ReportSheet& sheet, const std::vector<CashReceipt>& receipts, std::vector<int>* rows) {
  std::vector<CashBookBlock> one(1);
  for (const CashReceipt& c : receipts)
    one[0].add(QByteArrayView(c.number.toUtf8()), c.date, QByteArrayView(c.agent.toUtf8()), c.payType,
               QByteArrayView(c.chequeNo.toUtf8()), c.amount);
  one[0].finish();
  const CashBookList list = CashBookBlock::chain(one);
  if (rows) *rows = list.receiptRows;
  return writeCashBook(sheet, list);
}

PrnOutcome printCashBook(const ReportSheet& sheet) {
  PrnFrame f = tablePrintout(sheet, cbLayout(), {.fileName = "cb", .condensed = true, .breakLine = 59, .gap = 1});
  PageTotals totals{cbFields(), CB::ReceiptNo, CB::Cash, CB::Cheque, "\\C\\D"_prn, "\\d\\c"_prn};
  f.writeRow = [&, detail = f.writeRow](PrnReport& out, PrnRow& row) {
    if (row.kind == RowKind::SubTotal || row.kind == RowKind::GrandTotal) {
      out.dashLine();
      out.line("\\C\\D"_prn + PrnReport::fields(sheet, row.row, cbFields()) + "\\c\\d"_prn);
    } else {
      detail(out, row);
    }
    // The totals' rows count into the page totals too.
    totals.add(sheet, row.row);
  };
  totals.closePages(f);
  return printSheet(sheet, f);
}

}  // namespace circ
