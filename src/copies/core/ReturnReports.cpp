#include "copies/core/ReturnReports.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <memory>
#include <vector>

#include "common/core/CodeWeights.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ListBlock.h"
#include "common/core/NamedColumns.h"
#include "common/core/ParallelReads.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {

constexpr Rgb kTotalColour = 0xC00000;
namespace C = ReturnCol;
// The fields of the two queries, in their select lists' order.
namespace BilledField {
enum : int { Day, AgentCode, AgentName, Copies, SaleCopies, Margin };
}  // namespace BilledField
namespace DailyField {
enum : int { Day, Group, AgentCode, AgentName, Copies, SaleCopies, Margin };
}  // namespace DailyField

// The returns of the period along the index of their date, named: left to itself the server
// walked every return of the unit (all its year) in the order of their codes for a month's report.
const QString kPeriodIndex = QStringLiteral(" FORCE INDEX (ix_period)");
const QString kEntryDateIndex = QStringLiteral(" FORCE INDEX (ix_entry_date)");
// Each agent's area found by its code: through the unit's part of the key (the product is not
// joined) the server compared every area of the unit with each return.
const QString kAreaCodeIndex = QStringLiteral(" FORCE INDEX (ix_area_code)");
// The returns by issue date with the figures of a daily line.
const QString kEntryLinesIndex = QStringLiteral(" FORCE INDEX (ix_entry_lines)");

// The stretches' lines end to end, each stretch freed as it is moved.
QList<ReturnReportLine> endToEnd(std::vector<QList<ReturnReportLine>>& parts) {
  QList<ReturnReportLine> out;
  qsizetype n = 0;
  for (const auto& part : parts) n += part.size();
  out.reserve(n);
  for (auto& part : parts) {
    out.append(std::move(part));
    part = {};
  }
  return out;
}

// The lines of `sql`, which orders them by their day first, read in stretches of the period's days
// at once and put end to end in the order of the days: a month of a large unit's returns, looked
// up in the table one by one, is most of the report's time. The period's first and last days are
// the parameters at `fromAt` and after it.
template <class LineOf>
QList<ReturnReportLine> linesInStretchesOfDays(Db& db, const QString& sql, const QVariantList& params, int fromAt,
                                               const QDate& from, const QDate& to, LineOf lineOf) {
  const qint64 days = from.daysTo(to) + 1;
  const int stretches = int(std::clamp<qint64>(days, 1, kPooledReadConnections + 1));
  std::vector<QList<ReturnReportLine>> parts(stretches);
  std::vector<DbRead> reads;
  for (int i = 0; i < stretches; ++i) {
    QVariantList p = params;
    p[fromAt] = from.addDays(days * i / stretches);
    p[fromAt + 1] = from.addDays(days * (i + 1) / stretches - 1);
    reads.push_back([&sql, p, &part = parts[i], &lineOf](Db& on) {
      BulkReader q(on, sql, p);
      while (q.next()) part.append(lineOf(q));
    });
  }
  runReadsAtOnce(db, reads);
  return endToEnd(parts);
}

// The daily report's agents as its joins find them, read once: each by the server's weights of
// its serial (as the join compares the returns' serials with it), with its group's name and the
// place of that name in the report's order (names alike to the collation share a place), and its
// name as shown. An agent of several areas of one code has a group for each.
struct DailyAgents {
  struct Group {
    QString name;
    qint64 place = 0;
    QString agentName;
  };
  QHash<QByteArray, std::vector<Group>> bySerial;
  // Whether every plain ASCII serial read is weighed as serverCodeKey weighs it.
  bool weighedHere = true;
};

// A line read from the index before it takes its group's place.
struct PlacedLine {
  qint64 place;
  ReturnReportLine line;
};

// The daily lines of the period, every return read from the index that holds its figures in the
// order of its date, agent code and code, its agent found here among `agents`: joined on the
// server, each return cost a look-up of its row, of its agent's two rows and of its group, and a
// row of a sort. Each stretch's lines then stand in the report's order by their dates and their
// groups' places, the index's order kept within them (the order the server sorted ties by).
QList<ReturnReportLine> dailyLinesFromIndex(Db& db, const QString& y, const WorkingYear& c, const DailyReturnFilter& f,
                                            const DailyAgents& agents) {
  const QString sql =
      "SELECT r.return_entry_date, r.return_agent_serialno, " + weighedUnlessAscii("r.return_agent_serialno") +
      ", r.return_agent_code, r.return_copies, r.return_sale_copy, r.return_margin FROM " + y + ".circ_return r" +
      kEntryLinesIndex +
      " WHERE r.unit_code = ? AND r.return_product_code = ? AND r.return_entry_date BETWEEN ? AND ?"
      " AND r.return_cancel_flag = 0 AND r.return_agent_serialno IS NOT NULL"
      " ORDER BY r.return_entry_date, r.return_agent_code, r.return_code";
  const qint64 days = f.from.daysTo(f.to) + 1;
  const int stretches = int(std::clamp<qint64>(days, 1, kPooledReadConnections + 1));
  std::vector<QList<ReturnReportLine>> parts(stretches);
  std::vector<DbRead> reads;
  for (int i = 0; i < stretches; ++i) {
    const QVariantList p{c.unit, c.product, f.from.addDays(days * i / stretches),
                         f.from.addDays(days * (i + 1) / stretches - 1)};
    reads.push_back([&sql, p, &part = parts[i], &agents](Db& on) {
      std::vector<PlacedLine> placed;
      // A code written alike by many returns is kept once.
      QHash<QByteArray, QString> codes;
      BulkReader q(on, sql, p);
      while (q.next()) {
        const QByteArrayView serial = q.bytes(1);
        const auto found =
            agents.bySerial.constFind(q.isNull(2) ? serverCodeKey(serial) : q.bytes(2).toByteArray());
        if (found == agents.bySerial.constEnd()) continue;
        const QByteArrayView code = q.bytes(3);
        auto known = codes.constFind(QByteArray::fromRawData(code.data(), code.size()));
        if (known == codes.constEnd()) known = codes.insert(code.toByteArray(), q.text(3));
        for (const DailyAgents::Group& g : *found)
          placed.push_back({g.place, {q.date(0), g.name, *known, g.agentName, q.toInt(4), q.toInt(5), q.toInt(6)}});
      }
      std::stable_sort(placed.begin(), placed.end(), [](const PlacedLine& a, const PlacedLine& b) {
        return a.line.day != b.line.day ? a.line.day < b.line.day : a.place < b.place;
      });
      part.reserve(qsizetype(placed.size()));
      for (PlacedLine& l : placed) part.append(std::move(l.line));
    });
  }
  runReadsAtOnce(db, reads);
  return endToEnd(parts);
}

// A line's figures: code, name, copies and amount, added to the group's and the grand sums.
struct Sums {
  long long groupCopies = 0, grandCopies = 0;
  Money groupAmount, grandAmount;
  void add(int copies, const Money& amount) {
    groupCopies += copies;
    grandCopies += copies;
    groupAmount += amount;
    grandAmount += amount;
  }
  void endGroup() {
    groupCopies = 0;
    groupAmount = {};
  }
};

void styleRow(ReportSheet& sheet, int row, const SheetFont& font) {
  sheet.setFont({row, C::Date, row, C::Count}, font);
  sheet.setAlignment({row, C::Date, row, C::AgentName}, HAlign::Left, VAlign::Centre);
  sheet.setAlignment({row, C::SaleCopy, row, C::Count}, HAlign::Right, VAlign::Centre);
  sheet.setNumberFormat({row, C::SaleCopy, row, C::Count}, "0.00");
}

SheetFont totalFont(Rgb colour) {
  SheetFont f = ReportFonts::body(RowKind::SubTotal);
  f.colour = colour;
  return f;
}

// A month of a large unit's returns runs to hundreds of thousands of lines: the body stands as a
// block of compact rows from row 5, each kind of row looking as the looks above lay it on cells.
class BodyRows {
 public:
  enum Kind : int { Detail, Total, GrandTotal, Heading, Blank };

  BodyRows() : block_(std::make_shared<ListBlock>(C::Count)) {
    ReportSheet sample;
    styleRow(sample, 1, ReportFonts::body(RowKind::Detail));
    styleRow(sample, 2, totalFont(kTotalColour));
    styleRow(sample, 3, totalFont(SheetColor::Maroon));
    SheetFont heading = ReportFonts::body(RowKind::GroupHeading);
    heading.size = 10;
    heading.colour = SheetColor::Maroon;
    sample.setFont({4, C::Date, 4, C::Count}, heading);
    for (int r = 1; r <= 5; ++r) block_->addRowKindLike(sample, r);
  }
  // The sheet row the next row stands on.
  int nextRow() const { return 5 + block_->rowCount(); }
  ListBlock& add(Kind kind) { return block_->startRow(kind); }
  void detail(const ReturnReportLine& l, const ReturnRates& rates, Sums& sums, const QString& date = {}) {
    const Money amount = reportedReturnValue(l.copies, l.saleCopies, l.margin, rates);
    add(Detail)
        .text(C::Date, date)
        .text(C::Code, l.agentCode)
        .text(C::AgentName, l.agentName)
        .number(C::ReturnCopies, l.copies)
        .number(C::ReturnAmount, amount.toDouble());
    sums.add(l.copies, amount);
  }
  void total(Kind kind, long long copies, const Money& amount) {
    add(kind)
        .text(C::Date, kind == GrandTotal ? QStringLiteral("Grand Total") : QStringLiteral("Total"))
        .text(C::ReturnCopies, QString::number(copies))
        .text(C::ReturnAmount, amount.toString(2));
  }
  // Puts the block on the sheet with room for `rows` rows; returns its last row.
  int show(ReportSheet& sheet, int rows) {
    const int last = nextRow() - 1;
    block_->finish();
    sheet.setRows(5, std::move(block_));
    sheet.raiseRowCount(rows);
    return last;
  }

 private:
  std::shared_ptr<ListBlock> block_;
};

}  // namespace

ReturnRates productReturnRates(Db& db, const WorkingYear& year) {
  QSqlQuery q = db.query("SELECT product_ret_amt, product_sal_ret_amt FROM " + qualified(year.finDb, "productmaster") +
                             " WHERE product_code = ?",
                         {year.product});
  if (!q.next()) return {};
  return {Money::fromVariant(q.value(0)), Money::fromVariant(q.value(1))};
}

QList<ReturnReportLine> billedReturnLines(Db& db, const BilledReturnFilter& f, const WorkingYear& year) {
  const QString y = ident(year.finDb);
  const bool byAgent = !f.promoterCode.isEmpty();
  QString sql;
  QVariantList params;
  if (byAgent) {
    // One line per agent over the range: its copies summed, the date and figures of its first return.
    // Read with no index named, as the daily lines of one promoter are (the line's code is that of
    // whichever of the agent's returns the server meets first).
    sql = "SELECT MIN(r.return_date), r.return_agent_code, MIN(m.agent_name), SUM(r.return_copies),"
          " MIN(r.return_sale_copy), MIN(r.return_margin)"
          " FROM " + y + ".circ_return r"
          " JOIN " + y + ".circ_agmaster m ON m.agent_slno = r.return_agent_serialno AND m.unit_code = ?"
          " JOIN " + y + ".circ_agdetails d ON d.agent_serialno = m.agent_slno AND d.unit_code = ?"
          "  AND d.agent_product_code = ?"
          " JOIN " + y + ".fieldpromoter p ON p.promoter_code = d.agent_promoter_code AND p.unit_code = ?"
          "  AND p.promoter_product_code = ?"
          " WHERE r.unit_code = ? AND r.return_product_code = ? AND r.return_date BETWEEN ? AND ?"
          " AND r.return_cancel_flag = 0 AND d.agent_promoter_code = ?";
    params = {year.unit, year.unit,    year.product, year.unit, year.product,
              year.unit, year.product, f.from,       f.to,      f.promoterCode};
  } else {
    sql = "SELECT r.return_date, r.return_agent_code, m.agent_name, r.return_copies, r.return_sale_copy,"
          " r.return_margin FROM " + y + ".circ_return r" + kPeriodIndex +
          " JOIN " + y + ".circ_agmaster m ON m.agent_slno = r.return_agent_serialno AND m.unit_code = ?"
          " WHERE r.unit_code = ? AND r.return_product_code = ? AND r.return_date BETWEEN ? AND ?"
          " AND r.return_cancel_flag = 0";
    params = {year.unit, year.unit, year.product, f.from, f.to};
  }
  if (!f.agentCode.trimmed().isEmpty()) {
    sql += " AND r.return_agent_code = ?";
    params << f.agentCode.trimmed();
  }
  sql += byAgent ? " GROUP BY r.return_agent_code ORDER BY 1, r.return_agent_code"
                 : " ORDER BY r.return_date, r.return_code";
  namespace F = BilledField;
  auto lineOf = [](const BulkReader& q) -> ReturnReportLine {
    return {q.date(F::Day), {}, q.text(F::AgentCode), q.text(F::AgentName), q.toInt(F::Copies),
            q.toInt(F::SaleCopies), q.toInt(F::Margin)};
  };
  if (!byAgent) return linesInStretchesOfDays(db, sql, params, 3, f.from, f.to, lineOf);
  BulkReader q(db, sql, params);
  QList<ReturnReportLine> out;
  while (q.next()) out.append(lineOf(q));
  return out;
}

const ReportLayout& returnReportLayout() {
  static const ReportLayout layout(ReportLayout::Form::Standard,
                                   namedColumns({{C::Date, {"Date", 3500}},
                                                 {C::Code, {"Code", 2500}},
                                                 {C::AgentName, {"Agent Name", 8000}},
                                                 {C::SaleCopy, {"Sale Copy", 0, true}},
                                                 {C::SaleAmount, {"Sale Amount", 0, true}},
                                                 {C::ReturnCopies, {"Ret. Copies", 3000, true}},
                                                 {C::ReturnAmount, {"Ret. Amount", 3000, true}},
                                                 {C::NetCopies, {"Net Copies", 0, true}},
                                                 {C::NetAmount, {"Net Amount", 0, true}},
                                                 {C::Marker, {"", 150, true}}}),
                                   C::Marker);
  return layout;
}

QString returnReportTitle(const QString& report, const QDate& from, const QDate& to, const QString& name) {
  QString t = from == to ? report + " On " + shortDate(from)
                         : report + " From " + shortDate(from) + " To " + shortDate(to);
  if (!name.isEmpty()) t += " Of " + name;
  return t;
}

int fillBilledReturns(ReportSheet& sheet, const QList<ReturnReportLine>& lines, const ReturnRates& rates) {
  if (lines.isEmpty()) return 4;
  QDate group;
  Sums sums;
  BodyRows body;
  for (const ReturnReportLine& l : lines) {
    QString date;
    if (l.day != group) {
      if (group.isValid()) {
        body.total(BodyRows::Total, sums.groupCopies, sums.groupAmount);
        sums.endGroup();
        body.add(BodyRows::Blank);
      }
      date = shortDate(l.day);
      group = l.day;
    }
    body.detail(l, rates, sums, date);
  }
  body.total(BodyRows::Total, sums.groupCopies, sums.groupAmount);
  body.add(BodyRows::Blank);
  body.total(BodyRows::GrandTotal, sums.grandCopies, sums.grandAmount);
  return body.show(sheet, int(lines.size()) * 3 + 8);
}

QList<ReturnReportLine> dailyReturnLines(Db& db, const DailyReturnFilter& f, const WorkingYear& year) {
  const QString y = ident(year.finDb);
  const bool area = f.grouping == ReturnGrouping::Area;
  const bool byAgent = !f.code.isEmpty();
  const QString name = area ? QStringLiteral("g.area_name") : QStringLiteral("COALESCE(p.promoter_name, '')");
  // One promoter's or area group's agents are read as before: each line is then an agent's, whose
  // code is that of whichever of its returns the server meets first, and so depends on its path.
  const QString periodIndex = byAgent ? QString() : kEntryDateIndex, areaIndex = byAgent ? QString() : kAreaCodeIndex;
  QString groupJoin = area ? " JOIN " + y + ".circ_area g" + areaIndex + " ON g.area_code = d.agent_area_code AND g.area_master_unit = ?"
                           : QString(byAgent ? " JOIN " : " LEFT JOIN ") + y +
                                 ".fieldpromoter p ON p.promoter_code = d.agent_promoter_code AND p.unit_code = ?";
  const QString location = "CONCAT(m.agent_name, ', ', m.agent_location)";
  QString sql = byAgent ? "SELECT MIN(r.return_entry_date), MIN(" + name + "), r.return_agent_code, MIN(" + location +
                              "), SUM(r.return_copies), MIN(r.return_sale_copy), MIN(r.return_margin)"
                        : "SELECT r.return_entry_date, " + name + ", r.return_agent_code, " + location +
                              ", r.return_copies, r.return_sale_copy, r.return_margin";
  sql += " FROM " + y + ".circ_return r" + periodIndex +
         " JOIN " + y + ".circ_agmaster m ON m.agent_slno = r.return_agent_serialno AND m.unit_code = ?"
         " JOIN " + y + ".circ_agdetails d ON d.agent_serialno = m.agent_slno AND d.unit_code = ?"
         "  AND d.agent_product_code = ?" +
         groupJoin +
         " WHERE r.unit_code = ? AND r.return_product_code = ? AND r.return_entry_date BETWEEN ? AND ?"
         " AND r.return_cancel_flag = 0";
  QVariantList params{year.unit, year.unit, year.product, year.unit, year.unit, year.product, f.from, f.to};
  if (byAgent) {
    sql += area ? " AND g.area_master_area = ?" : " AND d.agent_promoter_code = ?";
    params << f.code;
  }
  QString agentFilters;
  if (f.stall != f.agent) agentFilters += f.stall ? " AND m.agent_stall = 1" : " AND m.agent_stall = 0";
  if (f.active != f.inactive) agentFilters += f.active ? " AND d.agent_disabled = 0" : " AND d.agent_disabled = 1";
  if (!byAgent) {
    // The agents the joins keep, with their groups, read once; their groups' places in the
    // report's order as the server orders the names.
    DailyAgents agents;
    // A plain ASCII text weighed as the serials are, so that the weighing is checked also where
    // no serial of the unit is plain ASCII (the returns' may be).
    static constexpr char kProbe[] = "a_-0~.";
    BulkReader a(
        db,
        "SELECT m.agent_slno, HEX(WEIGHT_STRING(RTRIM(m.agent_slno))), " + name + ", DENSE_RANK() OVER (ORDER BY " +
            name + "), " + location + ", HEX(WEIGHT_STRING(CONCAT(LEFT(m.agent_slno, 0), '" + kProbe + "'))) FROM " +
            y + ".circ_agmaster m JOIN " + y +
            ".circ_agdetails d ON d.agent_serialno = m.agent_slno AND d.unit_code = ? AND d.agent_product_code = ?" +
            groupJoin + " WHERE m.unit_code = ?" + agentFilters,
        {year.unit, year.product, year.unit, year.unit});
    while (a.next()) {
      const QByteArrayView serial = a.bytes(0);
      const QByteArray weights = a.bytes(1).toByteArray();
      if (plainAscii(serial) && serverCodeKey(serial) != weights) agents.weighedHere = false;
      if (agents.weighedHere && serverCodeKey(QByteArrayView(kProbe)) != a.bytes(5)) agents.weighedHere = false;
      agents.bySerial[weights].push_back({a.text(2), a.integer(3), a.text(4)});
    }
    if (agents.weighedHere) return dailyLinesFromIndex(db, y, year, f, agents);
  }
  sql += agentFilters;
  if (byAgent)
    sql += area ? " GROUP BY r.return_agent_code ORDER BY 2, 1, r.return_agent_code"
                : " GROUP BY r.return_agent_code ORDER BY 1, r.return_agent_code";
  else
    sql += " ORDER BY r.return_entry_date, 2, r.return_agent_code, r.return_code";
  namespace F = DailyField;
  auto lineOf = [](const BulkReader& q) -> ReturnReportLine {
    return {q.date(F::Day), q.text(F::Group), q.text(F::AgentCode), q.text(F::AgentName), q.toInt(F::Copies),
            q.toInt(F::SaleCopies), q.toInt(F::Margin)};
  };
  if (!byAgent) return linesInStretchesOfDays(db, sql, params, 6, f.from, f.to, lineOf);
  BulkReader q(db, sql, params);
  QList<ReturnReportLine> out;
  while (q.next()) out.append(lineOf(q));
  return out;
}

int fillDailyReturns(ReportSheet& sheet, const QList<ReturnReportLine>& lines, const ReturnRates& rates) {
  if (lines.isEmpty()) return 4;
  // A group is a name and a date (its heading "name- date"; the date's text is of one length):
  // compared as such, so that its heading is written only where it starts.
  QString group;
  QDate day;
  bool open = false;
  Sums sums;
  BodyRows body;
  for (const ReturnReportLine& l : lines) {
    if (!open || l.day != day || l.group != group) {
      if (open) {
        body.total(BodyRows::Total, sums.groupCopies, sums.groupAmount);
        sums.endGroup();
        body.add(BodyRows::Blank);
        body.add(BodyRows::Blank);
      }
      body.add(BodyRows::Heading).text(C::Date, l.group + "- " + shortDate(l.day));
      group = l.group;
      day = l.day;
      open = true;
    }
    body.detail(l, rates, sums);
  }
  body.total(BodyRows::Total, sums.groupCopies, sums.groupAmount);
  body.add(BodyRows::Blank);
  body.total(BodyRows::GrandTotal, sums.grandCopies, sums.grandAmount);
  return body.show(sheet, int(lines.size()) * 5 + 8);
}

}  // namespace circ
