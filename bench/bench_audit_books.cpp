// Times the journal reports and the auditors' books over a generated year of the 5,000-agent
// unit U01: the audit workbook with 14 months, and the trial balance, control statement, sales
// day book, cash book, journal entry report and debit/credit summaries over the year. Each book's
// total is checked against a plain sum of its table, the workbook's every row against a plain
// reading of its figures, and the long books' rows against the order the server gives the whole
// year.
// Usage:
//   build/bench/bench_audit_books [--server-info FILE] [--agents 5000,20000] [--runs 3] [--reuse SCHEMA]
// --reuse reads the circulation schema an earlier run kept (CIRC_BENCH_KEEP=1) instead of
// generating one: the same year read again, as often as a comparison needs.
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "common/core/DbBulk.h"
#include "common/core/ReportSheet.h"
#include "reports/core/AuditBooks.h"
#include "reports/core/AuditWorkbook.h"
#include "reports/core/JournalReports.h"

using namespace circ;
using bench::plainMoney;
using bench::report;

namespace {

// The first column of every row of the statement, as texts.
QStringList plainColumn(Db& db, const QString& sql) {
  QStringList out;
  // Rows keep the order the statement gives them, so a caller that checks an order must put the
  // ORDER BY in its text.
  BulkReader q(db, sql, {}, 4096);
  while (q.next()) out << q.text(0);
  return out;
}

// The audit workbook's rows as texts, agent by agent: code, serial, type, ledger, credit, balance,
// each month's daily and Sunday figures, old dues; an empty figure stays empty.
QString auditText(const std::optional<Money>& m) { return m ? m->toString(2) : QString(); }
// The field order here is one half of a comparison: plainAuditRows builds the same texts from SQL,
// and run compares the two lists as whole strings. A field moved or formatted differently on one
// side makes the rows differ.
QStringList auditRows(const AuditWorkbook& book) {
  QStringList out;
  for (const AuditAgentRow& r : book.rows) {
    QStringList f{r.code, r.serial, r.typeText, auditText(r.ledger), auditText(r.credit), auditText(r.balance)};
    for (size_t k = 0; k < r.zav.size(); ++k) f << auditText(r.zav[k]) << auditText(r.sun[k]);
    f << auditText(r.oldDues);
    out << f.join('|');
  }
  return out;
}

// The same rows read plainly: each agent's ledger and credit window into a table of the
// benchmark's own, then the ageing by running sums over the agents' lines: each line of the months
// past the credit window fills its cell with what of the dues is left before it (the generated
// lines are all debits, so the running sum is the program's step by step lowering), and a cell
// shows only in a month the dues reach.
QStringList plainAuditRows(Db& db, const QDate& end, int months) {
  const auto day = [](const QDate& d) { return "DATE '" + d.toString(Qt::ISODate) + "'"; };
  // Months count back from the end date, month 1 being the end's own: for 2013-03-31, start(1) is
  // 2013-03-01 and start(14) is 2012-02-01. addMonths clips the day in a shorter month, which does
  // no harm because only year and month are kept.
  const auto start = [&](int k) { const QDate m = end.addMonths(1 - k); return QDate(m.year(), m.month(), 1); };
  const auto last = [&](int k) { const QDate m = start(k); return QDate(m.year(), m.month(), m.daysInMonth()); };
  const QString e = day(end);
  // The debits of the credit window, which opens cm - 1 months before the end's month: with cm 4
  // and an end of 2013-03-31 it runs from 2012-12-01, with cm 1 it is March alone. COALESCE keeps
  // lines without a receipt number, since NULL <> 'JE00011' is not true and would drop them. The
  // text names a.code and a.cm, so it works only inside a query with an agent row a.
  const QString debits = "SELECT COALESCE(SUM(bill_debit_amount), 0) FROM %1 WHERE unit_code = 'U01'"
                         " AND bill_agent_code = a.code AND bill_type IN (1, 3, 5, 8) AND bill_debit_amount > 0"
                         " AND COALESCE(bill_rec_no, '') <> 'JE00011' AND bill_date <= " + e +
                         " AND bill_date >= DATE_SUB(" + day(start(1)) + ", INTERVAL a.cm - 1 MONTH)";
  // A run that broke off before the DROP at the end leaves the table behind, and the CREATE would
  // then fail.
  db.exec("DROP TABLE IF EXISTS plain_audit");
  // One row per agent. The ledger stays NULL for an agent without an outstanding row on the end
  // date, as SUM over no rows is NULL, and that agent shows an empty ledger and no ageing. Credit
  // months are 1 for type 0, 4 for type 2 and 2 for the rest, agents without a master row
  // included; type 3 therefore has an empty type text and 2 months.
  db.exec("CREATE TABLE plain_audit (code VARCHAR(40) PRIMARY KEY, serial VARCHAR(40), type_text VARCHAR(10), cm INT,"
          " ledger DECIMAL(14, 3), allowed DECIMAL(14, 3))"
          " SELECT a.code, a.serial, a.type_text, a.cm, (SELECT SUM(COALESCE(os_total_os, 0)) FROM circ_outstanding WHERE unit_code = 'U01'"
          "   AND os_to_date = " + e + " AND os_agent_code = a.code) ledger,"
          " (" + debits.arg("zav_billdetails") + ") + (" + debits.arg("wkly_billdetails") + ") allowed"
          " FROM (SELECT d.agent_code code, d.agent_serialno serial, CASE WHEN m.agent_slno IS NULL THEN ''"
          "   WHEN m.agent_type = 0 THEN 'CITY' WHEN m.agent_type = 1 THEN 'RURAL' WHEN m.agent_type = 2 THEN 'OS'"
          "   ELSE '' END type_text, CASE WHEN m.agent_slno IS NULL THEN 2 WHEN m.agent_type = 0 THEN 1"
          "   WHEN m.agent_type = 2 THEN 4 ELSE 2 END cm FROM circ_agdetails d LEFT JOIN circ_agmaster m"
          "   ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
          "   WHERE d.unit_code = 'U01' AND d.agent_product_code = 'ZAV') a");
  // A line's month on the same backward count: with the end in March 2013, a bill of December 2012
  // has a PERIOD_DIFF of 3 and is month 4.
  const QString k = "PERIOD_DIFF(EXTRACT(YEAR_MONTH FROM " + e + "), EXTRACT(YEAR_MONTH FROM l.bill_date)) + 1";
  // The lines that can age an agent's dues, as a template for the two line tables. Agents whose
  // ledger is zero, negative or covered by the credit window drop out here. Month k must exceed
  // cm, so an agent with 4 credit months starts ageing at month 5.
  const QString aged = "SELECT r.code, r.ledger - r.allowed dues, " + k + " k, l.bill_date, l.bill_pdt_code pdt,"
                       " COALESCE(l.bill_debit_amount, 0) amt FROM plain_audit r JOIN %1 l ON l.unit_code = 'U01'"
                       " AND l.bill_agent_code = r.code AND %2 AND l.bill_date BETWEEN %3 AND %4"
                       " WHERE r.ledger > 0 AND r.allowed < r.ledger AND " + k + " > r.cm";
  QString cells, cellNames;
  for (int m = 1; m <= months; ++m)
    for (const char* pdt : {"zav", "sun"}) {
      const QString name = QString("%1_%2").arg(pdt).arg(m);
      // The inner query has one row per agent and month, so MAX merely picks the matching one. The
      // test of left_before blanks a month the dues no longer reach, where the sums would
      // otherwise show a zero.
      cells += QString(", MAX(IF(k = %1 AND left_before > 0, %2, NULL)) %3").arg(m).arg(pdt, name);
      cellNames += ", p." + name;
    }
  // One running sum over the lines; a month's first line tells what of the dues reaches it.
  const QString sql =
      "SELECT r.code, r.serial, r.type_text, r.ledger, IF(r.ledger > 0, LEAST(r.allowed, r.ledger), NULL),"
      " IF(r.ledger > 0 AND r.allowed < r.ledger, r.ledger - r.allowed, NULL)" + cellNames +
      ", IF(r.ledger > 0 AND r.allowed < r.ledger, GREATEST(0, r.ledger - r.allowed - COALESCE(p.aged, 0)), NULL)"
      " FROM plain_audit r LEFT JOIN (SELECT code, SUM(total) aged" + cells + " FROM"
      "  (SELECT code, k, MAX(dues - spent) left_before, SUM(amt) total,"
      "    SUM(IF(pdt = 'ZAV', GREATEST(0, LEAST(amt, dues - spent)), NULL)) zav,"
      "    SUM(IF(pdt = 'SUN', GREATEST(0, LEAST(amt, dues - spent)), NULL)) sun FROM"
      "   (SELECT code, k, pdt, amt, dues, COALESCE(SUM(amt) OVER (PARTITION BY code ORDER BY k, bill_date, pdt"
      "     ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) spent"
      "    FROM (" + aged.arg("zav_billdetails", "l.bill_type = 1", day(start(std::min(6, months))), day(last(2))) +
      "    UNION ALL " + aged.arg("circ_dlybilldetails", "l.bill_ac_code = 'BILL' AND l.bill_pdt_code IN ('ZAV', 'SUN')",
                                  day(start(months)), day(last(7))) + ") x) placed"
      "   GROUP BY code, k) per_month"
      "  GROUP BY code) p ON p.code = r.code ORDER BY r.code";
  // The running sum sorts millions of lines: in memory, not through files.
  db.exec("SET SESSION tmp_table_size = 1073741824, max_heap_table_size = 1073741824, sort_buffer_size = 268435456");
  QStringList out;
  BulkReader q(db, sql, {}, 4096);
  // Three texts, three amounts, two cells a month and the old dues: 35 columns for 14 months. It
  // must follow the select list above, or columns at the end go unread.
  const int columns = 6 + 2 * months + 1;
  while (q.next()) {
    QStringList f{q.text(0), q.text(1), q.text(2)};
    // Amounts pass through Money::toString(2), as in auditText, so the table's three decimals do
    // not count as a difference. NULL becomes the same empty field that an unset optional gives.
    for (int c = 3; c < columns; ++c) f << (q.isNull(c) ? QString() : Money::parseBytes(q.bytes(c)).toString(2));
    out << f.join('|');
  }
  db.exec("DROP TABLE plain_audit");
  return out;
}

void run(const QStringList& args, int agents_) {
  {
    bench::GeneratedBench bdb(args, agents_, 3);
    const int agents = bdb.agents, runs = bdb.runs;
    Db &db = bdb.db(), &gen = bdb.gen;
    const QString reused = bench::reusedSchema(args, db, gen, false);
    // The books get this schema by name, while the plain statements below name their tables
    // without one and so read the database their connection is in. Both must be the same year,
    // generated or reused, for the checks to compare like with like.
    const QString schema = reused.isEmpty() ? bdb.circDb : reused;
    if (reused.isEmpty()) {
      bench::generateYear(gen, agents);
      const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1), "
                                "m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 11) ")
                            .arg(agents);
      // Agent 7 is A00007 with serial S00007. LPAD also cuts to 5 characters, so from 100,000
      // agents on two numbers would share a code.
      const QString agent = "CONCAT('A', LPAD(i, 5, '0'))", serial = "CONCAT('S', LPAD(i, 5, '0'))";
      const QString monthStart = "DATE_ADD('2012-04-01', INTERVAL k MONTH)";
      // Agent types in turn, trial-balance rows with their agents' serials, the balances at the
      // year's end (most beyond what the credit months cover).
      gen.exec("UPDATE circ_agmaster SET agent_type = MOD(CAST(SUBSTRING(agent_slno, 2) AS UNSIGNED), 4)");
      // Every third agent has a credit of -500, which debit minus credit turns into 500 more of
      // balance, so the trial balance check also covers the sign of the credits.
      gen.exec("UPDATE circ_trialbalance SET tb_agent_serialno = CONCAT('S', SUBSTRING(tb_agent_code, 2)),"
               " tb_credit_amount = IF(MOD(CAST(SUBSTRING(tb_agent_code, 2) AS UNSIGNED), 3) = 0, -500, 0)");
      // The last month, k = 11, ends on 2013-03-31 and carries the balance the workbook reads:
      // agent 7 has 5000 + 7000 = 12000. The earlier months hold a flat 100.
      gen.exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date, os_total_os) " +
               n + "SELECT 'U01', 'ZAV', " + agent + ", " + monthStart + ", LAST_DAY(" + monthStart +
               "), IF(k = 11, 5000 + 1000 * MOD(i, 20), 100) FROM n, m");
      // Per agent and month: two journals, two receipts and a sales-day-book bill.
      gen.exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
               " je_agent_serialno, je_journal_code, je_debit_amt, je_credit_amt) " +
               n + "SELECT 'U01', CONCAT('J', i, '-', k, '-', j), 'ZAV', DATE_ADD(" + monthStart +
               ", INTERVAL 3 + j DAY), " + agent + ", " + serial +
               ", 'JE00005', IF(j = 0, 25, 0), IF(j = 1, 12, 0) FROM n, m, (SELECT 0 AS j UNION ALL SELECT 1) jj");
      gen.exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_master_no, rec_agent_code,"
               " rec_agent_serialno, rec_pay_type, rec_total) " +
               n + "SELECT 'U01', 'ZAV', DATE_ADD(" + monthStart + ", INTERVAL 5 + 9 * j DAY), CONCAT('R', i, '-', k, '-', j),"
               " CONCAT('M', i, '-', k, '-', j), " + agent + ", " + serial +
               ", j, 600 FROM n, m, (SELECT 0 AS j UNION ALL SELECT 1) jj");
      gen.exec("INSERT INTO circ_salesdaybook (unit_code, product_code, sb_agent_code, sb_agent_bill_no, sb_daily_copy,"
               " sb_daily_value, sb_sunday_copy, sb_sunday_value, sb_sec_contribution, sb_from_date, sb_to_date) " +
               n + "SELECT 'U01', 'ZAV', " + agent + ", CONCAT('B', i, '-', k), 260, 858, 50, 175, 18, " + monthStart +
               ", LAST_DAY(" + monthStart + ") FROM n, m");
      // Six heads a month over control types 1, 2 and 3. The check takes the types together,
      // copies included, so a month adds 100 + 700 + 300 = 1100 to the debits and 900 + 50 + 3000
      // = 3950 to the credits.
      gen.exec("INSERT INTO circ_control (unit_code, control_pdt_code, control_head, control_debit_amt, control_credit_amt,"
               " control_type, control_from_date, control_to_date, control_use_flag, control_priority) "
               "WITH RECURSIVE m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 11) "
               "SELECT 'U01', 'ZAV', h.head, h.dr, h.cr, h.t, " + monthStart + ", LAST_DAY(" + monthStart + "), 0, h.p FROM m,"
               " (SELECT 'Opening Balance' head, 100 dr, 0 cr, 1 t, 1 p UNION ALL SELECT 'Sale Values(ZAV)', 0, 900, 1, 2"
               "  UNION ALL SELECT 'Receipts(ZAV)', 700, 0, 1, 7 UNION ALL SELECT 'Closing Balance', 300, 0, 1, 9"
               "  UNION ALL SELECT 'Security Receipts', 0, 50, 2, 12 UNION ALL SELECT 'Sale Copies ZAV', 0, 3000, 3, 17) h");
      // After bulk inserts the server's table statistics can be far off, and the plans it picks,
      // and so the times, would vary with them.
      for (const char* table : {"zav_billdetails", "wkly_billdetails", "circ_agdetails", "circ_agmaster", "circ_outstanding",
                                "circ_journalentry", "circ_receipt", "circ_salesdaybook", "circ_trialbalance"})
        gen.query(QStringLiteral("ANALYZE TABLE ") + table);
      std::printf("generated a year of %d agents in %.1f s\n\n", agents, bdb.generationSeconds());
    }

    // These dates stand again as literals in the plain statements below, so a change of period has
    // to be made in both places.
    const BookScope year{schema, "U01", "ZAV", QDate(2012, 4, 1), QDate(2013, 3, 31), false};
    const QStringList products{"ZAV", "WKLY"};
    const auto summaryOfYear = [&](SummaryView view) {
      JournalSummaryRequest r;
      r.schema = schema;
      r.units = {"U01"};
      r.products = products;
      r.months = MonthAxis(year.from, year.to);
      r.view = view;
      return r;
    };
    // The figures read plainly: the generated agents all have their master and daily detail rows
    // with use flag 0, so each book's total is a straight sum of its table.
    {
      const AuditWorkbook book = buildAuditWorkbook(db, {schema, "U01", QDate(2013, 3, 31), 14, {}});
      Money ledger;
      for (const AuditAgentRow& r : book.rows) ledger += r.ledger.value_or(Money());
      bench::check("audit workbook: the agents' ledger balances at the end date", ledger,
                   plainMoney(db, "SELECT SUM(os_total_os) FROM circ_outstanding WHERE unit_code = 'U01'"
                                  " AND os_to_date = '2013-03-31'"));
      // The plain reading creates and drops a table and raises memory limits, so it goes over gen,
      // and the raised limits stay with that session. The lists are compared by position, so the
      // book's rows must come in order of agent code.
      const QStringList shown = auditRows(book), plain = plainAuditRows(gen, QDate(2013, 3, 31), 14);
      // Finds the first row that differs, to name it if the check fails. When one list is merely
      // shorter, first stops at its end, and value then gives an empty text instead of reading
      // past the list.
      qsizetype first = 0;
      while (first < shown.size() && first < plain.size() && shown[first] == plain[first]) ++first;
      bench::Figures::run().checked("audit workbook: every agent's figures, read plainly", shown == plain,
                                    shown == plain ? QString("%1 rows").arg(shown.size())
                                                   : QString("row %1: %2 against %3")
                                                         .arg(first + 1)
                                                         .arg(shown.value(first), plain.value(first)));
      Money tb;
      for (const TrialBalanceAgent& a : readTrialBalance(db, year, products)) tb += a.balance;
      bench::check("trial balance: the agents' balances", tb,
                   plainMoney(db, "SELECT SUM(tb_debit_amount) - SUM(tb_credit_amount) FROM circ_trialbalance"
                                  " WHERE unit_code = 'U01' AND tb_product_code IN ('ZAV', 'WKLY')"
                                  " AND tb_from_date >= '2012-04-01' AND tb_to_date <= '2013-03-31'"));
      Money cash;
      QStringList receiptOrder;
      for (const CashReceipt& c : readCashBook(db, year)) {
        cash += c.amount;
        receiptOrder << c.number;
      }
      const QString receipts = "SELECT SUM(rec_total) FROM circ_receipt WHERE unit_code = 'U01'"
                               " AND rec_product_code = 'ZAV' AND rec_date BETWEEN '2012-04-01' AND '2013-03-31'"
                               " AND rec_sales_security = 0 AND rec_cancel_flag = 0 AND rec_use_flag = 0";
      bench::check("cash book: the receipts", cash, plainMoney(db, receipts));
      // The same filters with the column swapped: replace looks for SUM(rec_total) literally, so
      // receipts must keep that spelling, and it changes a string in place, hence the copy.
      // Receipt numbers are texts and sort as such, R10-0-0 before R2-0-0.
      bench::check("cash book: the receipts in the server's order", receiptOrder,
                   plainColumn(db, QString(receipts).replace("SUM(rec_total)", "rec_no") + " ORDER BY rec_date, rec_no"));
      const CashBookList cashBook = readCashBookList(db, year);
      // The timed report writes from this list, not from readCashBook, so it is checked as well.
      // Cash and cheques must between them cover the receipts, or the sum falls short.
      bench::check("cash book: the cash and cheques of its block of rows", cashBook.cash + cashBook.cheque,
                   plainMoney(db, receipts));
      Money controlDebit, controlCredit;
      for (const ControlRow& c : readControl(db, year, products)) {
        controlDebit += c.debit;
        controlCredit += c.credit;
      }
      // No product is named here, while readControl is given two; the totals agree as long as the
      // unit's control rows belong to those products.
      const QString control = "SELECT SUM(%1) FROM circ_control WHERE unit_code = 'U01' AND control_use_flag = 0"
                              " AND control_from_date >= '2012-04-01' AND control_to_date <= '2013-03-31'";
      bench::check("control statement: the debits", controlDebit, plainMoney(db, control.arg("control_debit_amt")));
      bench::check("control statement: the credits", controlCredit, plainMoney(db, control.arg("control_credit_amt")));
      Money day;
      QStringList billOrder;
      for (const SalesDayBill& b : readSalesDayBook(db, year)) {
        day += b.dailyValue + b.sundayValue;
        // Joined with the same bar as the CONCAT of the plain statement. Bill numbers sort as
        // texts, so B7-10 comes before B7-2 and an agent's bills are not in order of month.
        billOrder << b.agent + "|" + b.billNo;
      }
      bench::check("sales day book: the bills' values", day,
                   plainMoney(db, "SELECT SUM(sb_daily_value + sb_sunday_value) FROM circ_salesdaybook"
                                  " WHERE unit_code = 'U01' AND product_code = 'ZAV' AND sb_from_date >= '2012-04-01'"
                                  " AND sb_to_date <= '2013-03-31'"));
      bench::check("sales day book: the bills in the server's order", billOrder,
                   plainColumn(db, "SELECT CONCAT(sb_agent_code, '|', sb_agent_bill_no) FROM circ_salesdaybook"
                                   " WHERE unit_code = 'U01' AND product_code = 'ZAV' AND sb_from_date >= '2012-04-01'"
                                   " AND sb_to_date <= '2013-03-31' ORDER BY sb_agent_code, sb_agent_bill_no, sb_from_date"));
      const QString journals = "SELECT SUM(%1) FROM circ_journalentry WHERE unit_code = 'U01'"
                               " AND je_product_code = 'ZAV' AND je_date BETWEEN '2012-04-01' AND '2013-03-31'"
                               " AND je_cancel_flag = 0";
      Money debit;
      QStringList journalOrder;
      for (const JournalEntryRow& j : readJournalEntries(db, {schema, "U01", "ZAV", year.from, year.to, false, {}, {}})) {
        debit += j.debit;
        journalOrder << j.code;
      }
      bench::check("journal entry report: the debits", debit, plainMoney(db, journals.arg("je_debit_amt")));
      // The rows' order as the server orders the whole year, read plainly.
      bench::check("journal entry report: the journals in the server's order", journalOrder,
                   plainColumn(db, "SELECT je_code FROM circ_journalentry WHERE unit_code = 'U01' AND je_product_code = 'ZAV'"
                                   " AND je_date BETWEEN '2012-04-01' AND '2013-03-31' AND je_cancel_flag = 0"
                                   " ORDER BY je_date, je_code"));
      const JournalEntryList list = readJournalEntryList(db, {schema, "U01", "ZAV", year.from, year.to, false, {}, {}});
      bench::check("journal entry report: the debits of its block of rows", list.debit,
                   plainMoney(db, journals.arg("je_debit_amt")));
      // Both views group the same debits, so both must reach the same sum; an empty month counts
      // as zero. The request names ZAV and WKLY but the plain sum only ZAV, so the check relies on
      // the year holding no WKLY journals.
      for (const SummaryView view : {SummaryView::Heads, SummaryView::Agents}) {
        Money sum;
        for (const JournalSummaryRow& row : readJournalSummary(db, summaryOfYear(view)))
          for (const std::optional<Money>& m : row.months) sum += m.value_or(Money());
        bench::check(view == SummaryView::Heads ? "debit summary by head" : "debit summary by agent", sum,
                     plainMoney(db, journals.arg("je_debit_amt")));
      }
    }
    // Each run lays its report on a sheet of its own, as a window does: what a figure's peak shows
    // is what that report holds.
    report("audit workbook of the unit, 14 months", runs, [&] {
      // The sheet is made, filled and destroyed inside the timed function, so its cost belongs to
      // the figure and no run starts with the rows of the one before.
      ReportSheet sheet;
      const AuditWorkbookRequest r{schema, "U01", QDate(2013, 3, 31), 14, {}};
      setAuditSheet(sheet, "U01", r.endDate, 14);
      const AuditWorkbook book = buildAuditWorkbook(db, r);
      writeAuditSheet(sheet, book, 14);
      return QString("%1 agents").arg(book.rows.size());
    });
    report("trial balance over the year", runs, [&] {
      ReportSheet sheet;
      setTrialBalanceSheet(sheet, {});
      return QString("last row %1").arg(writeTrialBalance(sheet, readTrialBalance(db, year, products)));
    });
    report("control statement over the year", runs, [&] {
      ReportSheet sheet;
      setControlSheet(sheet, {});
      return QString("last row %1").arg(writeControl(sheet, readControl(db, year, products), products));
    });
    report("sales day book over the year", runs, [&] {
      ReportSheet sheet;
      setSalesDayBookSheet(sheet, {});
      return QString("last row %1").arg(writeSalesDayBook(sheet, readSalesDayBook(db, year)));
    });
    report("cash book over the year", runs, [&] {
      ReportSheet sheet;
      setCashBookSheet(sheet, {});
      return QString("last row %1").arg(writeCashBook(sheet, readCashBookList(db, year)));
    });
    report("journal entry report over the year", runs, [&] {
      ReportSheet sheet;
      const JournalEntryRequest r{schema, "U01", "ZAV", year.from, year.to, false, {}, {}};
      setJournalEntrySheet(sheet, {}, false, false);
      return QString("last row %1").arg(writeJournalEntries(sheet, readJournalEntryList(db, r)));
    });
    for (const SummaryView view : {SummaryView::Heads, SummaryView::Agents}) {
      report(view == SummaryView::Heads ? "debit summary by head over the year" : "debit summary by agent over the year",
             runs, [&] {
               ReportSheet sheet;
               const JournalSummaryRequest r = summaryOfYear(view);
               // The sheet's columns come from this shape and its rows from the request; taking
               // view and months from r keeps the two in step.
               const SummarySheetShape shape{view, r.months};
               setJournalSummarySheet(sheet, {}, shape);
               return QString("total row %1").arg(writeJournalSummary(sheet, shape, readJournalSummary(db, r)));
             });
    }
  }
}

}  // namespace

// Qt SQL loads its drivers as plugins and needs an application object first, so app stands before
// the first connection. eachSize and run both take their options from its arguments.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
