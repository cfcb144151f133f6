#include "schemes/core/HomeDeliveryReports.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NamedColumns.h"
#include "common/core/ParallelReads.h"
#include "common/core/Names.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextColumns.h"
#include "common/core/WorkingContext.h"
#include "copies/core/AgentStretches.h"
#include "copies/core/CopiesOnDate.h"
#include "schemes/core/CbPrintout.h"

namespace circ {

namespace {

namespace C = DeliveryCol;
const QString kDetailMarker = QStringLiteral("det");

// ---- the period's readings, put together here
//
// The lines were grouped by deal and agent, again by agent and the shares by deal on the server,
// each step through a temporary table keyed by text: seconds at 20,000 agents, where reading the
// period's lines, the deals and each agent's receipts (grouped along the agent index, no
// temporary table) takes a fraction of one. They are read at once and summed here.

// Keys of codes as the server tells them apart.
QString pairKey(const QString& unit, const QString& code) { return codeKey(unit) + QChar(0) + codeKey(code); }

// An agent's receipts of the period, in thousandths, with how many receipts of each kind.
struct AgentReceipts {
  qint64 cash = 0, cheque = 0, cashCount = 0, chequeCount = 0;
};
// By unit and agent (pairKey).
using ReceiptsByAgent = QHash<QString, AgentReceipts>;

// The stretches' receipts together (an agent's in one stretch; added all the same).
ReceiptsByAgent together(std::vector<ReceiptsByAgent>& pieces) {
  ReceiptsByAgent all = std::move(pieces.front());
  for (size_t s = 1; s < pieces.size(); ++s)
    for (auto it = pieces[s].cbegin(); it != pieces[s].cend(); ++it) {
      AgentReceipts& r = all[it.key()];
      r.cash += it->cash;
      r.cheque += it->cheque;
      r.cashCount += it->cashCount;
      r.chequeCount += it->chequeCount;
    }
  return all;
}

// The period's lines: each line's deal and agent by their place among the codes met (the unit
// with the deal's serial, the unit with the agent's code, each kept once as pairKey), its copies.
struct PeriodLines {
  struct Line {
    int deal = 0, agent = 0;
    qint64 copies = 0;
  };
  std::vector<Line> lines;
  QStringList deals, agents;
};

// A deal's lines of the period and its agents' receipts shared out to it; money in millionths.
struct DealSums {
  int count = 0;
  qint64 copies = 0;
  bool withReceipts = false;  // one of its agents has receipts of the period
  qint64 cash = 0, cheque = 0;
  qint64 cashCount = 0, chequeCount = 0;  // the most of one of its agents
};

// Receipts in thousandths times num / den, worked as the server always worked these shares (the
// report's figures stay as they were): the quotient cut toward zero after nine decimals, the
// product kept to six, halves away from zero, before it is added.
qint64 shareMillionths(qint64 thousandths, qint64 num, qint64 den) {
  const __int128 q = __int128(num) * 1'000'000'000 / den;
  const __int128 p = __int128(thousandths) * q;  // twelve decimals
  const __int128 a = p < 0 ? -p : p;
  const qint64 r = qint64((a + 500'000) / 1'000'000);
  return p < 0 ? -r : r;
}

// The period's lines of `unit` (empty: of every unit).
SqlPart linesOfPeriod(const QString& schema, const QString& unit, const QDate& from, const QDate& to) {
  SqlPart s{"SELECT unit_code, etrans_yq_slno, etrans_agent_code, IFNULL(etrans_copies, 0) FROM " +
                qualified(schema, "circ_yqtrans") + " WHERE etrans_start_date BETWEEN ? AND ?",
            {from, to}};
  if (!unit.isEmpty()) {
    s.sql += " AND unit_code = ?";
    s.params << unit;
  }
  return s;
}

PeriodLines readLines(Db& db, const SqlPart& s) {
  PeriodLines out;
  // The codes as read, each made a key once: a deal or an agent stands on several lines.
  QHash<QByteArray, int> dealMet, agentMet;
  QByteArray exact;
  const auto place = [&exact](QHash<QByteArray, int>& met, QStringList& keys, BulkReader& q, int column) {
    exact.clear();
    exact.append(q.bytes(0)).append('\0').append(q.bytes(column));
    auto m = met.constFind(exact);
    if (m == met.cend()) {
      m = met.insert(exact, int(keys.size()));
      keys << pairKey(q.text(0), q.text(column));
    }
    return m.value();
  };
  BulkReader q(db, s.sql, s.params, 2048);
  while (q.next()) {
    const int deal = place(dealMet, out.deals, q, 1);
    out.lines.push_back({deal, place(agentMet, out.agents, q, 2), q.integer(3)});
  }
  return out;
}

// The unit's receipts of the period and product, not cancelled, summed per agent along the agent
// index in stretch `s` of its agent codes.
void readReceipts(Db& db, const QString& schema, const QString& unit, const QString& product, const QDate& from,
                  const QDate& to, const QStringList& bounds, qsizetype s, ReceiptsByAgent& into) {
  const SqlPart stretch = inAgentStretch("rec_agent_code", bounds, s);
  BulkReader q(db,
               "SELECT rec_agent_code, SUM(IF(rec_pay_type IN (0, 2), rec_total, 0)),"
               " SUM(IF(rec_pay_type IN (0, 2), 0, rec_total)), SUM(rec_pay_type IN (0, 2)),"
               " SUM(rec_pay_type NOT IN (0, 2)) FROM " + qualified(schema, "circ_receipt") +
                   " FORCE INDEX (ix_unit_agent_day_money) WHERE unit_code = ? AND rec_date BETWEEN ? AND ?"
                   " AND rec_product_code = ? AND rec_cancel_flag = 0" +
                   (stretch.sql.isEmpty() ? QString() : " AND " + stretch.sql) + " GROUP BY rec_agent_code",
               QVariantList{unit, from, to, product} + stretch.params, 2048);
  while (q.next()) {
    AgentReceipts& r = into[pairKey(unit, q.text(0))];
    r.cash += Money::parseBytes(q.bytes(1)).thousandths();
    r.cheque += Money::parseBytes(q.bytes(2)).thousandths();
    r.cashCount += q.integer(3);
    r.chequeCount += q.integer(4);
  }
}

// Each agent's receipts shared out over its deals of the period by its copies in them (evenly
// when it holds none in any), with each deal's count of lines and copies: by the deal's place in
// `dealAt` (its pairKey); a line of a deal not there counts nowhere.
std::vector<DealSums> sharedOut(const PeriodLines& read, const QHash<QString, int>& dealAt, qsizetype dealCount,
                                const ReceiptsByAgent& receipts) {
  std::vector<DealSums> deals(static_cast<size_t>(dealCount));
  std::vector<int> dealOf;
  for (const QString& key : read.deals) dealOf.push_back(dealAt.value(key, -1));
  // Case variants of a code read are one agent.
  struct Agent {
    qint64 copies = 0, deals = 0;
    const AgentReceipts* receipts = nullptr;
  };
  std::vector<Agent> agents;
  std::vector<int> agentOf;
  QHash<QString, int> agentAt;
  for (const QString& key : read.agents) {
    auto a = agentAt.constFind(key);
    if (a == agentAt.cend()) {
      a = agentAt.insert(key, int(agents.size()));
      const auto r = receipts.constFind(key);
      agents.push_back({0, 0, r == receipts.cend() ? nullptr : &r.value()});
    }
    agentOf.push_back(a.value());
  }
  // The copies of each deal's agent: its lines by deal and agent, each pair's run summed.
  std::vector<std::pair<qint64, qint64>> pairs;
  pairs.reserve(read.lines.size());
  for (const PeriodLines::Line& l : read.lines) {
    const int d = dealOf[size_t(l.deal)];
    if (d < 0) continue;
    DealSums& sums = deals[size_t(d)];
    ++sums.count;
    sums.copies += l.copies;
    pairs.emplace_back((qint64(d) << 32) | agentOf[size_t(l.agent)], l.copies);
  }
  std::sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  qsizetype n = 0;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (n > 0 && pairs[size_t(n - 1)].first == pairs[i].first)
      pairs[size_t(n - 1)].second += pairs[i].second;
    else
      pairs[size_t(n++)] = pairs[i];
  }
  pairs.resize(size_t(n));
  for (const auto& [key, copies] : pairs) {
    Agent& a = agents[size_t(key & 0xFFFFFFFF)];
    a.copies += copies;
    ++a.deals;
  }
  for (const auto& [key, copies] : pairs) {
    const Agent& a = agents[size_t(key & 0xFFFFFFFF)];
    if (!a.receipts) continue;
    const qint64 num = a.copies > 0 ? copies : 1, den = a.copies > 0 ? a.copies : a.deals;
    DealSums& d = deals[size_t(key >> 32)];
    d.withReceipts = true;
    d.cash += shareMillionths(a.receipts->cash, num, den);
    d.cheque += shareMillionths(a.receipts->cheque, num, den);
    d.cashCount = std::max(d.cashCount, a.receipts->cashCount);
    d.chequeCount = std::max(d.chequeCount, a.receipts->chequeCount);
  }
  return deals;
}

// A sum of shares as the report shows it: none without a receipt of its kind, else rounded to the
// cent through its nearest double, as the server's sum always was.
std::optional<Money> shownReceipts(bool withReceipts, qint64 millionths, qint64 count) {
  if (!withReceipts || count == 0) return std::nullopt;
  return Money::fromVariant(QString::number(double(millionths) / 1e6, 'f', 2));
}

DeliveryFigures figuresOf(const DealSums& d, const Money& dealAmount) {
  DeliveryFigures f;
  f.count = d.count;
  f.copies = int(d.copies);
  f.dealAmount = dealAmount;
  f.cash = shownReceipts(d.withReceipts, d.cash, d.cashCount);
  f.cheque = shownReceipts(d.withReceipts, d.cheque, d.chequeCount);
  return f;
}

// The deal sheet's columns (`deals`) or the unit sheet's: from the schools on they stand to the
// right, the canvasser's name of the deal sheet too. Both print the same fields (cb.prn): the
// leading ones as their plain values, the amounts with two decimals.
QList<ReportColumn> columnsOf(bool deals) {
  constexpr PrintAs kPlain = PrintAs::Plain, kAmount = PrintAs::TwoDecimals;
  return namedColumns(
      {{C::Serial, {.caption = "Sl No", .width = 1200, .printWidth = 14, .printAs = kPlain}},
       {C::Name, {.caption = deals ? "Client Name" : "Unit Name", .width = 9000, .printWidth = 14, .printAs = kPlain}},
       {C::Schools, {.caption = deals ? "Schools" : "Count", .width = deals ? 2000 : 1500, .number = true,
                     .printWidth = 9, .printAs = kPlain}},
       {C::Copies, {.caption = "Copies", .width = 2000, .number = true, .printWidth = 8, .printAs = kPlain}},
       {C::DealAmount, {.caption = "Deal Amount", .width = 3500, .number = true, .printWidth = 10, .printAs = kPlain}},
       {C::Cash, {.caption = "Cash", .width = 3500, .number = true, .printWidth = 12, .printAlign = "R", .printAs = kAmount}},
       {C::Cheque, {.caption = "Cheque", .width = 3500, .number = true, .printWidth = 12, .printAlign = "R", .printAs = kAmount}},
       {C::Balance, {.caption = "Balance", .width = 4000, .number = true, .printWidth = 12, .printAlign = "R", .printAs = kAmount}},
       {C::Canvasser, {.caption = deals ? "Canvassed By" : "", .width = deals ? 10000 : 0, .number = true,
                       .printWidth = 12, .printAlign = "R", .printAs = kAmount}},
       {C::DealSerial, {"", 0, deals}},
       {C::Marker, {"", 0}}});
}
QList<ReportColumn> dealColumns() { return columnsOf(true); }
QList<ReportColumn> unitColumns() { return columnsOf(false); }

QStringList titles(const QString& productCode, const QString& unitName, const QString& title) {
  return {QStringLiteral("ZQ - ") + ProductName(productCode), unitName, title};
}

// The figures of one row, the count to the balance, added to the totals.
void writeFigures(ReportSheet& s, int r, const DeliveryFigures& f, DeliveryFigures& total, Money& balanceTotal) {
  s.setNumber(r, C::Schools, f.count);
  s.setNumber(r, C::Copies, f.copies);
  s.setNumber(r, C::DealAmount, f.dealAmount.toDouble());
  if (f.cash) s.setNumber(r, C::Cash, f.cash->toDouble());
  if (f.cheque) s.setNumber(r, C::Cheque, f.cheque->toDouble());
  s.setNumber(r, C::Balance, f.balance().toDouble());
  total.count += f.count;
  total.copies += f.copies;
  total.dealAmount = total.dealAmount + f.dealAmount;
  total.cash = total.cash.value_or(Money()) + f.cash.value_or(Money());
  total.cheque = total.cheque.value_or(Money()) + f.cheque.value_or(Money());
  balanceTotal = balanceTotal + f.balance();
}

// The blank row and the grand-total row after the body; the grand-total row.
int finish(ReportSheet& s, const ReportLayout& layout, int last, const DeliveryFigures& total, const Money& balance) {
  layout.finishRow(s, ++last, RowKind::Blank, kDetailMarker);
  const int g = ++last;
  s.setText(g, C::Serial, "Grand Total");
  DeliveryFigures t = total;
  Money unused;
  DeliveryFigures shown;
  writeFigures(s, g, t, shown, unused);
  s.setNumber(g, C::Balance, balance.toDouble());
  layout.finishRow(s, g, RowKind::GrandTotal, rowMarker(RowKind::GrandTotal));
  const int first = layout.firstBodyRow();
  s.setNumberFormat({first, C::Schools, g, C::DealSerial}, "#,##");
  s.setNumberFormat({first, C::Schools, g - 2, C::Schools}, "0");
  s.setRowCount(g + 2);
  if (g >= 16) s.setTopRow(g - 12);
  return g;
}

}  // namespace

Money DeliveryFigures::balance() const { return dealAmount - cash.value_or(Money()) - cheque.value_or(Money()); }

QString deliveryTitle(const QDate& from, const QDate& to) {
  return from == to ? "Solvanti Summary on " + from.toString("dd-MMM-yyyy")
                    : "Solvanti Summary from " + from.toString("dd-MMM-yyyy") + " to " + to.toString("dd-MMM-yyyy");
}

QList<DeliveryDealRow> deliveryDealRows(Db& db, const QString& unit, const QDate& from, const QDate& to,
                                        const WorkingYear& year) {
  const QStringList bounds =
      agentStretchBounds(db, year.finDb, unit, year.product, kPooledReadConnections + 1, kAgentsPerStretch);
  std::vector<ReceiptsByAgent> receipts(size_t(bounds.size() + 1));
  PeriodLines lines;
  QList<DeliveryDealRow> deals;
  QList<Money> amounts;
  QHash<QString, int> dealAt;
  // The longest readings first, the receipts in stretches of agents.
  std::vector<DbRead> reads;
  reads.push_back([&](Db& on) { lines = readLines(on, linesOfPeriod(year.finDb, unit, from, to)); });
  reads.push_back([&](Db& on) {
    // The unit's deals in the server's order of serials, of a unit that is set up.
    BulkReader q(on,
                 "SELECT d.unit_code, d.yq_slno, d.yq_client_name, d.yq_address, d.yq_can_name, d.yq_deal_amt FROM " +
                     qualified(year.finDb, "circ_yq") + " d JOIN " + qualified(year.masterDb, "unitmaster") +
                     " u ON u.unit_code = d.unit_code WHERE d.unit_code = ? ORDER BY d.yq_slno",
                 {unit}, 1024);
    while (q.next()) {
      dealAt.insert(pairKey(q.text(0), q.text(1)), int(deals.size()));
      deals.append({q.text(1), q.text(2), q.text(3), q.text(4), {}});
      amounts.append(Money::parseBytes(q.bytes(5)));
    }
  });
  for (qsizetype s = 0; s <= bounds.size(); ++s)
    reads.push_back([&, s](Db& on) {
      readReceipts(on, year.finDb, unit, year.product, from, to, bounds, s, receipts[size_t(s)]);
    });
  runReadsAtOnce(db, reads);
  const std::vector<DealSums> sums = sharedOut(lines, dealAt, deals.size(), together(receipts));
  QList<DeliveryDealRow> out;
  for (qsizetype i = 0; i < deals.size(); ++i) {
    if (sums[size_t(i)].count == 0) continue;
    out << std::move(deals[i]);
    out.last().f = figuresOf(sums[size_t(i)], amounts[i]);
  }
  return out;
}

QList<DeliveryUnitRow> deliveryUnitRows(Db& db, const QDate& from, const QDate& to, const WorkingYear& year) {
  struct Unit {
    QString code, name;
    int priority = 0;
    QStringList bounds;
  };
  std::vector<Unit> units;
  {
    BulkReader q(db, "SELECT unit_code, unit_name, unit_priority FROM " + qualified(year.masterDb, "unitmaster"));
    while (q.next()) units.push_back({q.text(0), q.text(1), q.toInt(2), {}});
  }
  for (Unit& u : units)
    u.bounds = agentStretchBounds(db, year.finDb, u.code, year.product, kPooledReadConnections + 1, kAgentsPerStretch);
  std::vector<ReceiptsByAgent> receipts;
  PeriodLines lines;
  QHash<QString, int> dealAt;
  std::vector<QString> dealUnit;  // by the deal's place: its unit's key
  QHash<QString, Money> amounts;  // of the deals dated in the period, by unit key
  // The longest readings first, the receipts in stretches of agents.
  std::vector<DbRead> reads;
  reads.push_back([&](Db& on) { lines = readLines(on, linesOfPeriod(year.finDb, QString(), from, to)); });
  reads.push_back([&](Db& on) {
    BulkReader q(on, "SELECT unit_code, yq_slno, yq_deal_amt, yq_date FROM " + qualified(year.finDb, "circ_yq"), {},
                 2048);
    while (q.next()) {
      const QString unitKey = codeKey(q.text(0));
      dealAt.insert(pairKey(q.text(0), q.text(1)), int(dealUnit.size()));
      dealUnit.push_back(unitKey);
      const QDate day = q.date(3);
      if (day.isValid() && day >= from && day <= to) amounts[unitKey] += Money::parseBytes(q.bytes(2));
    }
  });
  for (const Unit& u : units)
    for (qsizetype s = 0; s <= u.bounds.size(); ++s) {
      receipts.emplace_back();
      reads.push_back([&, s, into = receipts.size() - 1](Db& on) {
        readReceipts(on, year.finDb, u.code, year.product, from, to, u.bounds, s, receipts[into]);
      });
    }
  runReadsAtOnce(db, reads);
  if (receipts.empty()) return {};
  const std::vector<DealSums> sums = sharedOut(lines, dealAt, qsizetype(dealUnit.size()), together(receipts));
  QHash<QString, DealSums> byUnit;
  for (size_t i = 0; i < sums.size(); ++i) {
    const DealSums& d = sums[i];
    if (d.count == 0) continue;
    DealSums& u = byUnit[dealUnit[i]];
    u.count += d.count;
    u.copies += d.copies;
    u.withReceipts = u.withReceipts || d.withReceipts;
    u.cash += d.cash;
    u.cheque += d.cheque;
    u.cashCount = std::max(u.cashCount, d.cashCount);
    u.chequeCount = std::max(u.chequeCount, d.chequeCount);
  }
  std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
    return a.priority != b.priority ? a.priority < b.priority : compareCodeText(a.code, b.code) < 0;
  });
  QList<DeliveryUnitRow> out;
  for (const Unit& u : units) {
    const auto d = byUnit.constFind(codeKey(u.code));
    if (d == byUnit.cend()) continue;
    out << DeliveryUnitRow{u.code, u.name, figuresOf(d.value(), amounts.value(codeKey(u.code)))};
  }
  return out;
}

void layOutDeliveryDeals(ReportSheet& sheet, const QString& productCode, const QString& unitName) {
  ReportLayout(ReportLayout::Form::Standard, dealColumns(), C::Marker)
      .apply(sheet, titles(productCode, unitName, "Solvanti Summary"));
}

void layOutDeliveryUnits(ReportSheet& sheet, const QString& productCode, const QString& unitName) {
  ReportLayout(ReportLayout::Form::Standard, unitColumns(), C::Marker)
      .apply(sheet, titles(productCode, unitName, "Solvanti Summary"));
}

namespace {
// Either sheet: laid out afresh, each row its serial, its own cells (`own`) and its figures, then
// the blank row and the grand total.
template <class Row, class Own>
int writeDeliveryRows(ReportSheet& s, const QList<ReportColumn>& columns, const QString& productCode,
                      const QString& unitName, const QDate& from, const QDate& to, const QList<Row>& rows, Own own) {
  const ReportLayout layout(ReportLayout::Form::Standard, columns, C::Marker);
  layout.apply(s, titles(productCode, unitName, deliveryTitle(from, to)));
  DeliveryFigures total;
  Money balance;
  int r = layout.headerRow();
  for (const Row& row : rows) {
    ++r;
    s.setNumber(r, C::Serial, r - layout.headerRow());
    own(r, row);
    writeFigures(s, r, row.f, total, balance);
    layout.finishRow(s, r, RowKind::Detail, kDetailMarker);
  }
  return finish(s, layout, r, total, balance);
}
}  // namespace

int writeDeliveryDeals(ReportSheet& s, const QString& productCode, const QString& unitName, const QDate& from,
                       const QDate& to, const QList<DeliveryDealRow>& rows) {
  return writeDeliveryRows(s, dealColumns(), productCode, unitName, from, to, rows,
                           [&s](int r, const DeliveryDealRow& d) {
                             s.setText(r, C::Name, d.client + ", " + d.address);
                             s.setText(r, C::Canvasser, d.canvasser);
                             s.setText(r, C::DealSerial, d.serial);
                           });
}

int writeDeliveryUnits(ReportSheet& s, const QString& productCode, const QString& unitName, const QDate& from,
                       const QDate& to, const QList<DeliveryUnitRow>& rows) {
  return writeDeliveryRows(s, unitColumns(), productCode, unitName, from, to, rows,
                           [&s](int r, const DeliveryUnitRow& u) {
                             s.setText(r, C::Name, u.unitName);
                             s.setText(r, C::UnitCode, u.unit);
                           });
}

int deliveryLastRow(const ReportSheet& sheet) {
  return ReportLayout(ReportLayout::Form::Standard, unitColumns(), C::Marker).lastRow(sheet);
}

PrnFrame deliveryPrintout(const ReportSheet& sheet) {
  // Each page's own cash and cheque; the grand total is no row of a page.
  return cbPrintout(sheet, dealColumns(), {.cash = C::Cash, .cheque = C::Cheque});
}

}  // namespace circ
