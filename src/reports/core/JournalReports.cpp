#include "reports/core/JournalReports.h"

#include "reports/core/BookParts.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <functional>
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

const QString kFormat = QStringLiteral("0.00");

namespace JE = JournalEntryCol;
// The widths of a report without an agent or head chosen.
const QList<ReportColumn>& journalEntryColumns() {
  static const QList<ReportColumn> c = namedColumns({
      {JE::Serial, {.caption = "Sl No", .width = 1200, .printWidth = 10}},
      {JE::JournalNo, {.caption = "Journal No", .width = 3500, .printWidth = 10}},
      {JE::Date, {.caption = "Date", .width = 3000, .printWidth = 10}},
      {JE::Voucher, {.caption = "V/No", .width = 2000, .printWidth = 25}},
      {JE::AgentCode, {.caption = "Agent Code", .width = 2500, .printWidth = 8}},
      {JE::AgentName, {.caption = "Agent Name", .width = 5000, .printWidth = 12, .printAlign = "R"}},
      {JE::Head, {.caption = "Account Head", .width = 5000, .printWidth = 20}},
      {JE::Debit, {.caption = "Debit", .width = 3000, .number = true, .printWidth = 10}},
      {JE::Credit, {.caption = "Credit", .width = 3000, .number = true, .printWidth = 10}},
      {JE::Remarks, {.caption = "Remarks", .width = 7000, .printWidth = 12}},
      {JE::Marker, {.caption = "", .width = 0}},
  });
  return c;
}

ReportLayout entryLayout(bool agentGiven, bool headGiven) {
  QList<ReportColumn> c = journalEntryColumns();
  // A chosen agent hides the agent's columns and widens the head; a chosen head hides it.
  if (agentGiven) c[JE::AgentCode - 1].width = c[JE::AgentName - 1].width = 0;
  c[JE::Head - 1].width = headGiven ? 0 : agentGiven ? 12500 : 5000;
  return ReportLayout(ReportLayout::Form::Standard, c, JE::Marker);
}


}  // namespace

namespace {

// A journal of the report as the reading hands it on: its texts as the driver left them, valid
// until the next journal.
struct JournalCells {
  QByteArrayView code, voucher, agent, agentName, head, narration;
  QDate date;
  Money debit, credit;
};

// Names of codes as the server's joins find them (without regard to case or trailing blanks).
class NameByCode {
 public:
  void add(const QString& code, const QByteArray& name) { names_.insert(codeKey(code), name); }
  // Finds names for one reading: each code as sent judged once (a year's journals come from a
  // few thousand agents and heads). Readings at once each have their own.
  class Finder {
   public:
    explicit Finder(const NameByCode& names) : names_(names.names_) {}
    // The name of the code; null when no row has it.
    const QByteArray* find(QByteArrayView code) {
      const quint32 id = seen_.id(std::string_view(code.data(), size_t(code.size())));
      if (id == found_.size()) {
        const auto at = names_.constFind(codeKey(QString::fromUtf8(code)));
        found_.push_back(at == names_.constEnd() ? nullptr : &*at);
      }
      return found_[id];
    }

   private:
    const QHash<QString, QByteArray>& names_;
    TextIndex seen_;
    std::vector<const QByteArray*> found_;
  };

 private:
  QHash<QString, QByteArray> names_;
};

// The stretches of dates the report's journals are read in: a month each when the whole unit's
// journals are listed (a year of a large unit's, read on one connection, waits for the server
// to send them one after another), else one.
std::vector<std::pair<QDate, QDate>> journalStretches(const JournalEntryRequest& q) {
  if (q.agent.trimmed().isEmpty() && q.head.trimmed().isEmpty()) return monthStretches(q.from, q.to);
  return {{q.from, q.to}};
}

// The live journals of the request, by date and number: those of each stretch of
// journalStretches handed to `take(stretch, journal)` on the connection that read them, the
// stretches read at once. The journals are read alone and put in order here, their agents' and
// heads' names read once each: joined per journal, the server sorts a year of them through a
// temporary table on disk, and even alone its sort (or its reading in date order) costs more
// than the reading.
void readJournals(Db& db, const JournalEntryRequest& q,
                  const std::function<void(size_t stretch, const JournalCells&)>& take) {
  // Agents with their master row and a detail row of the product in the unit.
  NameByCode agents, heads;
  std::vector<DbRead> names{[&](Db& on) {
                              BulkReader r(on,
                                           QStringLiteral("SELECT m.agent_slno, m.agent_name FROM %1 m JOIN %2 d"
                                                          " ON d.agent_serialno = m.agent_slno AND d.agent_product_code = ?"
                                                          " AND d.unit_code = ? WHERE m.unit_code = ?")
                                               .arg(qualified(q.schema, "circ_agmaster"), qualified(q.schema, "circ_agdetails")),
                                           {q.product, q.unit, q.unit}, 2048);
                              while (r.next()) agents.add(r.text(0), r.bytes(1).toByteArray());
                            },
                            [&](Db& on) {
                              BulkReader r(on, QStringLiteral("SELECT ac_code, ac_name FROM %1")
                                                   .arg(qualified(q.schema, "accountheads")));
                              while (r.next()) heads.add(r.text(0), r.bytes(1).toByteArray());
                            }};
  runReadsAtOnce(db, names);
  const std::vector<std::pair<QDate, QDate>> stretches = journalStretches(q);
  // A stretch of a month is found by the date's index: the server would otherwise walk the
  // unit's journals of every month for it.
  QString sql = QStringLiteral(
                    "SELECT j.je_code, j.je_date, j.je_voucher_no, j.je_agent_code, j.je_agent_serialno, j.je_journal_code,"
                    " j.je_debit_amt, j.je_credit_amt, j.je_narration FROM %1 j%2"
                    " WHERE j.unit_code = ? AND j.je_product_code = ? AND j.je_date BETWEEN ? AND ? AND j.je_cancel_flag = 0")
                    .arg(qualified(q.schema, "circ_journalentry"),
                         stretches.size() > 1 ? QStringLiteral(" FORCE INDEX (ix_unit_product_date)") : QString());
  QVariantList p{q.unit, q.product, QVariant(), QVariant()};
  if (!q.allUses) sql += QStringLiteral(" AND j.je_use_flag = 0");
  if (!q.agent.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND j.je_agent_code = ?");
    p << q.agent.trimmed();
  }
  if (!q.head.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND j.je_journal_code = ?");
    p << q.head.trimmed();
  }
  std::vector<DbRead> reads;
  for (size_t k = 0; k < stretches.size(); ++k)
    reads.push_back([&, k](Db& on) {
      QVariantList params = p;
      params[2] = sqlDate(stretches[k].first);
      params[3] = sqlDate(stretches[k].second);
      // The select list, in its order.
      enum Field { Code, Date, Voucher, Agent, AgentSerial, Head, Debit, Credit, Narration };
      // Held as read and put in the report's order (by date, then by number) here.
      enum Held { HCode, HVoucher, HAgent, HAgentName, HHead, HNarration, HDebit, HCredit, HeldFields };
      HeldRows held(HeldFields);
      NameByCode::Finder agentOf(agents), headOf(heads);
      {
        BulkReader r(on, sql, params, 4096);
        while (r.next()) {
          if (r.isNull(AgentSerial) || r.isNull(Head)) continue;
          const QByteArray* agentName = agentOf.find(r.bytes(AgentSerial));
          const QByteArray* head = agentName ? headOf.find(r.bytes(Head)) : nullptr;
          if (!head) continue;
          held.add(r.date(Date).toJulianDay(), {r.bytes(Code), r.bytes(Voucher), r.bytes(Agent), QByteArrayView(*agentName),
                                                QByteArrayView(*head), r.bytes(Narration), r.bytes(Debit), r.bytes(Credit)});
        }
      }
      for (const quint32 i : held.ordered(HCode, false))
        take(k, {held.field(i, HCode), held.field(i, HVoucher), held.field(i, HAgent), held.field(i, HAgentName),
                 held.field(i, HHead), held.field(i, HNarration), QDate::fromJulianDay(held.day(i)),
                 Money::parseBytes(held.field(i, HDebit)), Money::parseBytes(held.field(i, HCredit))});
    });
  runReadsAtOnce(db, reads);
}

}  // namespace

std::vector<JournalEntryRow> readJournalEntries(Db& db, const JournalEntryRequest& q) {
  std::vector<std::vector<JournalEntryRow>> stretches(journalStretches(q).size());
  readJournals(db, q, [&](size_t k, const JournalCells& j) {
    stretches[k].push_back({QString::fromUtf8(j.code), j.date, QString::fromUtf8(j.voucher), QString::fromUtf8(j.agent),
                            QString::fromUtf8(j.agentName), QString::fromUtf8(j.head), j.debit, j.credit,
                            QString::fromUtf8(j.narration)});
  });
  std::vector<JournalEntryRow> out;
  for (std::vector<JournalEntryRow>& rows : stretches) {
    out.insert(out.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    rows = {};
  }
  return out;
}

void setJournalEntrySheet(ReportSheet& sheet, const QStringList& titles, bool agentGiven, bool headGiven) {
  entryLayout(agentGiven, headGiven).apply(sheet, titles);
  sheet.setNumberFormat({4, JE::Debit, std::max(sheet.rowCount(), 4), JE::Credit}, kFormat);
}

int writeJournalEntriesCells(ReportSheet& sheet, const std::vector<JournalEntryRow>& rows) {
  const ReportLayout l = entryLayout(false, false);
  l.clearBody(sheet);
  int r = 4;
  Money debit, credit;
  int serial = 0;
  for (const JournalEntryRow& j : rows) {
    ++r;
    sheet.setText(r, JE::Serial, QString::number(++serial));
    sheet.setText(r, JE::JournalNo, j.code);
    sheet.setText(r, JE::Date, shortDate(j.date));
    sheet.setText(r, JE::Voucher, j.voucher);
    sheet.setText(r, JE::AgentCode, j.agent);
    sheet.setText(r, JE::AgentName, j.agentName);
    sheet.setText(r, JE::Head, j.head);
    putAmount(sheet, r, JE::Debit, j.debit);
    putAmount(sheet, r, JE::Credit, j.credit);
    sheet.setText(r, JE::Remarks, j.narration);
    debit += j.debit;
    credit += j.credit;
  }
  l.finishRows(sheet, 5, r, RowKind::Detail, QStringLiteral("det"));
  sheet.setNumberFormat({5, JE::Debit, r, JE::Credit}, QStringLiteral("0.00"));
  if (!rows.empty()) {
    l.finishRow(sheet, ++r, RowKind::Blank, QStringLiteral("det"));
    ++r;
    sheet.setText(r, JE::Serial, QStringLiteral("Grand Total"));
    putMoney(sheet, r, JE::Debit, debit);
    putMoney(sheet, r, JE::Credit, credit);
    l.finishRow(sheet, r, RowKind::GrandTotal, QStringLiteral("gtot"));
    SheetFont f = ReportFonts::body(RowKind::GrandTotal);
    f.size = 9;
    sheet.setFont(SheetRange::row(r, JE::Serial, JE::Remarks), f);
    sheet.setCellBorders(SheetRange::row(r, JE::Serial, JE::Remarks));
  }
  if (r > 15) sheet.setTopRow(r - 12);
  sheet.setRowCount(r + 5);
  return r;
}

namespace {
// The report's kinds of row, and the sheet rows of each in a report of two journals written cell
// by cell (rows 5 and 6 the journals, 7 the blank row, 8 the grand total), whose looks and row
// kinds the block's rows take.
enum JournalEntryKind { JeDetail, JeBlank, JeGrandTotal, JeKinds };
constexpr int kJournalSampleRow[JeKinds] = {5, 7, 8};
}  // namespace

JournalEntryList readJournalEntryList(Db& db, const JournalEntryRequest& q) {
  JournalEntryList out;
  // Each kind of row looks as a report of two journals written cell by cell lays it.
  ReportSheet sample;
  setJournalEntrySheet(sample, {}, false, false);
  const JournalEntryRow one{"J", QDate(2012, 4, 1), "V", "A", "N", "H", Money::parse("1"), Money(), "X"};
  writeJournalEntriesCells(sample, {one, one});
  const BookRowKinds kinds(sample, {kJournalSampleRow[JeDetail], kJournalSampleRow[JeBlank], kJournalSampleRow[JeGrandTotal]});
  for (int k = 0; k < JeKinds; ++k) out.rowKinds.push_back(kinds.rowKind(k));
  const auto amount = [](Money m) { return m.rounded(2).toDouble(); };
  // Each stretch's journals fill a block of their own on the connection that read them; their
  // serial numbers are the chain's, counted over the stretches.
  struct Stretch {
    std::shared_ptr<ListBlock> block;
    QHash<qint64, QByteArray> dates;  // a month's journals fall on a few days
    int journals = 0;
    Money debit, credit;
  };
  std::vector<Stretch> stretches(journalStretches(q).size());
  for (Stretch& st : stretches) st.block = kinds.block();
  readJournals(db, q, [&](size_t k, const JournalCells& j) {
    Stretch& st = stretches[k];
    auto shown = st.dates.find(j.date.toJulianDay());
    if (shown == st.dates.end()) shown = st.dates.insert(j.date.toJulianDay(), shortDate(j.date).toUtf8());
    ++st.journals;
    st.block->startRow(JeDetail)
        .text(JE::JournalNo, j.code)
        .text(JE::Date, QByteArrayView(*shown))
        .text(JE::Voucher, j.voucher)
        .text(JE::AgentCode, j.agent)
        .text(JE::AgentName, j.agentName)
        .text(JE::Head, j.head)
        .number(JE::Debit, amount(j.debit))
        .number(JE::Credit, amount(j.credit))
        .text(JE::Remarks, j.narration)
        .text(JE::Marker, u"det");
    st.debit += j.debit;
    st.credit += j.credit;
  });
  auto chain = std::make_shared<ChainedRows>();
  for (Stretch& st : stretches) {
    out.journals += st.journals;
    out.debit += st.debit;
    out.credit += st.credit;
    st.block->finish();
    chain->add(std::move(st.block));
  }
  auto totals = kinds.block();
  totals->startRow(JeBlank).text(JE::Marker, u"det");
  totals->startRow(JeGrandTotal)
      .text(JE::Serial, u"Grand Total")
      .number(JE::Debit, amount(out.debit))
      .number(JE::Credit, amount(out.credit))
      .text(JE::Marker, u"gtot");
  totals->finish();
  chain->add(std::move(totals));
  chain->numberColumn(JE::Serial, out.journals);
  out.rows = std::move(chain);
  return out;
}

int writeJournalEntries(ReportSheet& sheet, const JournalEntryList& list) {
  if (list.journals == 0) return writeJournalEntriesCells(sheet, {});
  entryLayout(false, false).clearBody(sheet);
  const int r = 4 + list.rows->rowCount();
  sheet.setMarkerColumn(JE::Marker);
  sheet.setRows(5, list.rows);
  for (int row = 5; row <= r; ++row) {
    const int k = row == r ? JeGrandTotal : row == r - 1 ? JeBlank : JeDetail;
    if (const std::optional<RowKind> kind = list.rowKinds[size_t(k)]) sheet.setRowKind(row, *kind);
  }
  if (r > 15) sheet.setTopRow(r - 12);
  sheet.setRowCount(r + 5);
  return r;
}

PrnOutcome printJournalEntries(const ReportSheet& sheet) {
  const ReportLayout layout = entryLayout(false, false);
  // The remarks' caption runs three characters past the rows' remarks.
  PrnFrame f = tablePrintout(sheet, layout,
                             {.fileName = "rpt", .condensed = true, .breakLine = 62, .gap = 1, .lastCaptionWider = 3});
  f.writeRow = [&sheet, body = f.writeRow, rest = printFields(layout.columns(), 1).mid(2)](PrnReport& out,
                                                                                          PrnRow& row) {
    if (row.kind != RowKind::GrandTotal) {
      body(out, row);
      return;
    }
    // The total line: the caption over the first two fields, the rest as the details lay them.
    out.dashLine();
    out.line("\\C\\D"_prn + PadText(sheet.text(row.row, JE::Serial), 30, QStringLiteral("L")) +
             PrnReport::fields(sheet, row.row, rest) + "\\d\\c"_prn);
  };
  return printSheet(sheet, f);
}

// ---------------------------------------------------------------- summaries

std::vector<JournalSummaryRow> readJournalSummary(Db& db, const JournalSummaryRequest& q) {
  std::vector<JournalSummaryRow> out;
  if (q.months.isEmpty()) return out;
  const bool heads = q.view == SummaryView::Heads;
  const bool debit = q.side == JournalSide::Debit;
  // Rows are keyed by code: two heads or agents of one name stay apart.
  const QString key = heads ? QStringLiteral("j.je_journal_code") : QStringLiteral("j.je_agent_code");
  QVariantList p{sqlDate(q.months.from()), sqlDate(q.months.to())};
  // The journals are read as they stand and summed per key and month here: grouping them with
  // their names on the server passes a year of a large unit through a temporary table on disk.
  QString sql = QStringLiteral(
                    "SELECT %4, j.je_agent_code, m.agent_name, m.agent_location, h.ac_name,"
                    " EXTRACT(YEAR_MONTH FROM j.je_date), %5"
                    " FROM %1 j JOIN %2 h ON h.ac_code = j.je_journal_code"
                    " JOIN %3 m ON m.agent_slno = j.je_agent_serialno AND m.unit_code = j.unit_code"
                    " WHERE j.je_date BETWEEN ? AND ? AND j.je_cancel_flag = 0 AND ")
                    .arg(qualified(q.schema, "circ_journalentry"), qualified(q.schema, "accountheads"),
                         qualified(q.schema, "circ_agmaster"), key,
                         debit ? QStringLiteral("j.je_debit_amt") : QStringLiteral("j.je_credit_amt"));
  sql += boundInList(QStringLiteral("j.je_product_code"), q.products, p);
  if (!q.agent.isEmpty()) {
    sql += QStringLiteral(" AND j.je_agent_code = ?");
    p << q.agent;
  }
  sql += QStringLiteral(" AND ") + boundInList(QStringLiteral("j.unit_code"), q.units, p);
  sql += debit ? QStringLiteral(" AND j.je_debit_amt > 0") : QStringLiteral(" AND j.je_credit_amt > 0");

  // A key's texts are those of its first month, each the least of that month's journals, as the
  // server's MIN over the key's first group gives them.
  struct Texts {
    std::optional<QString> agentCode, agentName, location, head;
  };
  struct Group {
    JournalSummaryRow row;
    int firstMonth = 0;
    Texts texts;
  };
  const auto least = [](std::optional<QString>& have, const BulkReader& r, int column) {
    if (r.isNull(column)) return;
    const QString v = r.text(column);
    if (!have || compareCodeText(v, *have) < 0) have = v;
  };
  // The select list, in its order.
  enum Field { Key, AgentCode, AgentName, Location, Head, YearMonth, Amount };
  std::vector<Group> groups;
  QHash<QString, size_t> byKey;
  BulkReader r(db, sql, p, 4096);
  while (r.next()) {
    const int ym = r.toInt(YearMonth);
    const int k = q.months.indexOfYearMonth(ym);
    if (k < 0) continue;
    const QString code = r.text(Key);
    const QString folded = codeKey(code);
    auto found = byKey.constFind(folded);
    if (found == byKey.constEnd()) {
      found = byKey.insert(folded, groups.size());
      Group g;
      g.row.key = code;
      g.row.months.resize(size_t(q.months.count()));
      g.firstMonth = ym;
      groups.push_back(std::move(g));
    }
    Group& g = groups[*found];
    std::optional<Money>& month = g.row.months[size_t(k)];
    month = month.value_or(Money()) + Money::parse(r.text(Amount));
    if (ym > g.firstMonth) continue;
    if (ym < g.firstMonth) {
      g.firstMonth = ym;
      g.texts = {};
      g.row.key = code;
    }
    least(g.texts.agentCode, r, AgentCode);
    least(g.texts.agentName, r, AgentName);
    least(g.texts.location, r, Location);
    least(g.texts.head, r, Head);
  }
  for (Group& g : groups) {
    g.row.agentCode = g.texts.agentCode.value_or(QString());
    g.row.agentName = g.texts.agentName.value_or(QString());
    g.row.location = g.texts.location.value_or(QString());
    g.row.head = g.texts.head.value_or(QString());
  }
  // Heads by name then code, agents by code, as the server's text columns order them.
  std::sort(groups.begin(), groups.end(), [heads](const Group& a, const Group& b) {
    if (heads) {
      const int c = compareCodeText(a.row.head, b.row.head);
      if (c != 0) return c < 0;
    }
    return compareCodeText(a.row.key, b.row.key) < 0;
  });
  out.reserve(groups.size());
  for (Group& g : groups) out.push_back(std::move(g.row));
  return out;
}

namespace {
ReportLayout summaryLayout(const SummarySheetShape& s) {
  const bool agents = s.view == SummaryView::Agents;
  namespace SC = JournalSummaryCol;
  // In column order; the agent columns are shown in the agents' view only.
  QList<ReportColumn> cols(SC::FirstMonth - 1);
  cols[SC::Serial - 1] = {"Sl No", 1200};
  cols[SC::AgentCode - 1] = {agents ? "Code" : "", agents ? 2000 : 0};
  cols[SC::AgentName - 1] = {agents ? "Agent Name" : "", agents ? 8500 : 0};
  cols[SC::Description - 1] = {"Description", 5000};
  for (int k = 0; k < s.months.count(); ++k) cols << ReportColumn{s.months.header(k, "MMM yyyy"), s.monthWidth, true};
  cols << ReportColumn{"Total", s.totalWidth, true};
  // No row markers: the Total column, the last, is shown and exported.
  return ReportLayout(ReportLayout::Form::Standard, cols, ReportLayout::kNoMarkerColumn);
}
}  // namespace

void setJournalSummarySheet(ReportSheet& sheet, const QStringList& titles, const SummarySheetShape& shape) {
  const ReportLayout l = summaryLayout(shape);
  l.apply(sheet, titles);
  const int last = l.columnCount();
  sheet.setNumberFormat({4, journalMonthColumn(0), std::max(sheet.rowCount(), 4), last}, kFormat);
}

int writeJournalSummary(ReportSheet& sheet, const SummarySheetShape& shape, const std::vector<JournalSummaryRow>& rows) {
  const ReportLayout l = summaryLayout(shape);
  l.clearBody(sheet);
  const int months = shape.months.count();
  namespace SC = JournalSummaryCol;
  const int totalCol = journalTotalColumn(months);
  std::vector<Money> columnTotals(static_cast<size_t>(months));
  int r = 4;
  int serial = 0;
  for (const JournalSummaryRow& row : rows) {
    ++r;
    sheet.setText(r, SC::Serial, QString::number(++serial));
    if (shape.view == SummaryView::Agents) {
      sheet.setText(r, SC::AgentCode, row.agentCode);
      sheet.setText(r, SC::AgentName, row.agentName + QStringLiteral(" , ") + row.location);
    }
    sheet.setText(r, SC::Description, row.head);
    Money total;
    for (int k = 0; k < months; ++k) {
      if (!row.months[size_t(k)]) continue;
      putAmount(sheet, r, journalMonthColumn(k), *row.months[size_t(k)]);
      total += *row.months[size_t(k)];
      columnTotals[size_t(k)] += *row.months[size_t(k)];
    }
    if (!total.isZero()) putAmount(sheet, r, totalCol, total);
  }
  if (r >= 5) {
    sheet.setFont({5, SC::Serial, r, totalCol}, arial8(false));
    sheet.setAlignment({5, journalMonthColumn(0), r, totalCol}, HAlign::Right, VAlign::Centre);
    sheet.setNumberFormat({5, journalMonthColumn(0), r, totalCol}, QStringLiteral("0.00"));
  }
  r += 2;
  sheet.setText(r, SC::AgentCode, QStringLiteral("Total"));
  Money grand;
  for (int k = 0; k < months; ++k) {
    putMoney(sheet, r, journalMonthColumn(k), columnTotals[size_t(k)]);
    grand += columnTotals[size_t(k)];
  }
  putMoney(sheet, r, totalCol, grand);
  sheet.setFont(SheetRange::row(r, SC::Serial, totalCol), arial8(true, SheetColor::Maroon));
  sheet.setAlignment({r, journalMonthColumn(0), r, totalCol}, HAlign::Right, VAlign::Centre);
  return r;
}

LookupRequest journalHeadLookup(const QString& typed) {
  LookupRequest r;
  r.sql = QStringLiteral("SELECT ac_code, ac_name FROM accountheads");
  if (!typed.isEmpty()) {
    r.sql += QStringLiteral(" WHERE LEFT(ac_code, CHAR_LENGTH(?)) = ?");
    r.params = {typed, typed};
  }
  r.sql += QStringLiteral(" ORDER BY ac_code");
  r.title = QStringLiteral("Agents");
  r.formWidth = 5000;
  r.columns = {{1000, QStringLiteral("Agent Code")}, {4000, QStringLiteral("Agent Name")}};
  return r;
}

}  // namespace circ
