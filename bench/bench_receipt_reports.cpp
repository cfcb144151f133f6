// Times the receipt reports on the bench unit (5,000 agents in promoters and area groups, a year
// of receipt lines over three products, about 60,000): the receipt list of the year with its sheet,
// the receipt summary and the group-wise summaries of the year over every unit of the user, and
// the collection summary of a month with outside and general receipts; the general receipt reports
// over a year (about 20,000 receipts in two accounts years), the dishonoured cheques (500), the
// post-dated cheque reports over a year and the journal statement of a month. Every report's
// grand total is checked against plain sums of its tables (the receipt list line by line too).
// Usage:
//   build/bench/bench_receipt_reports [--server-info FILE] [--agents 5000,20000] [--runs 5]
#include <QCryptographicHash>
#include <QSqlQuery>
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "CopiesGenerator.h"
#include "ReceiptsYear.h"
#include "common/core/ReportSheet.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Money.h"
#include "common/core/WorkingContext.h"
#include "reports/core/DishonouredCheques.h"
#include "reports/core/GeneralReceiptReport.h"
#include "reports/core/JournalStatement.h"
#include "reports/core/PdcReport.h"
#include "reports/core/ReceiptReports.h"

using namespace circ;
using bench::plainMoney;
using bench::report;

namespace {

// Products, the user's units, every agent's rows for the two other products, outside receipts of
// the master schema and a month of general receipts.
void generateReportInputs(Db& db, const QString& masterDb, int agents) {
  // Codes ZAV, BRV and WKLY are repeated as literals in the generators and checks below. Two of
  // the checks keep only receipts whose product stands in a fixed list or in productmaster, so a
  // product added here alone would get no receipts.
  db.exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active, product_priority)"
          " VALUES ('ZAV', 'Daily', 1, 0, 1), ('BRV', 'Evening', 1, 0, 2), ('WKLY', 'Weekly', 1, 0, 3)");
  db.exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority) VALUES"
          " ('U01', 'Bench Unit', 1), ('U02', 'Second', 2), ('U03', 'Third', 3)");
  db.exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02'),"
          " (1, 'U03')");
  // Each pass copies the ZAV rows under another product, with the same serial, code, area and
  // promoter. The area and promoter codes must therefore be filled in before this runs. The filter
  // on ZAV keeps the second pass from also copying the rows the first one added.
  for (const char* product : {"BRV", "WKLY"})
    db.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_area_code,"
            " agent_promoter_code) SELECT unit_code, agent_serialno, agent_code, ?, agent_area_code, agent_promoter_code"
            " FROM circ_agdetails WHERE agent_product_code = 'ZAV'",
            {product});
  // The cross join with the two codes gives two new rows for each ZAV area, so the copied agent
  // details find their area under their own product too.
  db.exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area)"
          " SELECT area_code, area_name, area_master_unit, p.code, area_master_area FROM circ_area,"
          " (SELECT 'BRV' AS code UNION ALL SELECT 'WKLY') p WHERE area_product_code = 'ZAV'");
  // A row source counting from 1 to the number of agents. The recursion goes one level deeper for
  // each row, so the server's limit on recursion depth has to be above the largest size asked for.
  const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(agents);
  // Every value follows from i, so a size always gets the same rows. For i = 33 the product is
  // ELT(1, ...) = ZAV, the date 33 days after 1 April 2012 (4 May), the pay type 1, the security
  // flag 1 as 33 divides by 11, and the total 50 + 33 = 83. Offsets 0 to 364 end on 31 March 2013,
  // so no row falls outside the year.
  db.exec("INSERT INTO " + qualified(masterDb, "circ_receipt") +
          " (unit_code, rec_product_code, rec_date, rec_no, rec_pay_type, rec_sales_security, rec_total) " + n +
          "SELECT 'U01', ELT(1 + MOD(i, 3), 'ZAV', 'BRV', 'WKLY'), DATE_ADD('2012-04-01', INTERVAL MOD(i, 365) DAY),"
          " CONCAT('V', i), MOD(i, 4), IF(MOD(i, 11) = 0, 1, 0), 50 + MOD(i, 300) FROM n");
  db.exec("INSERT INTO " + qualified(masterDb, "advt_receipt") +
          " (unit_code, rec_no, rec_product_code, rec_date, rec_pay_type, rec_total) " + n +
          "SELECT 'U01', CONCAT('D', i), ELT(1 + MOD(i, 3), 'ZAV', 'BRV', 'WKLY'),"
          " DATE_ADD('2012-04-01', INTERVAL MOD(i, 365) DAY), MOD(i, 4), 500 + MOD(i, 700) FROM n");
  // The general receipts below take codes from SC1 to SC40 by 1 + MOD(i, 40). The collection
  // summary's check counts only receipts whose scheme exists, so the two ranges have to stay the
  // same.
  db.exec("INSERT INTO circ_scheme (scheme_code, scheme_name) " + n +
          "SELECT CONCAT('SC', i), CONCAT('SCHEME ', i) FROM n WHERE i <= 40");
  db.exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_scheme_code, grec_pay_type, grec_amount) " +
          n + "SELECT 'U01', CONCAT('G', i), DATE_ADD('2012-04-01', INTERVAL MOD(i, 365) DAY), CONCAT('SC', 1 + MOD(i, 40)),"
          " MOD(i, 3), 100 + MOD(i, 400) FROM n");
  // Fresh statistics after the bulk inserts, so that the server plans the reports for the tables
  // as filled. ANALYZE TABLE answers with a result set, which is why it is run as a query.
  for (const char* t : {"circ_receipt", "circ_agdetails", "circ_area", "circ_genreceipt"})
    db.query(QStringLiteral("ANALYZE TABLE ") + t);
}

// Two accounts years of general receipts (half of them against schemes, one in twenty taken
// again against a dishonoured cheque), post-dated receipts, 500 dishonoured cheques, a year of
// post-dated cheques and journal lines of every agent.
void generateAccountsInputs(Db& db, const QString& prev, const QString& acc) {
  // A fixed 10,000 numbers whatever the number of agents: the size of the general receipts and
  // cheques doesn't grow with --agents, while the post-dated cheques and journal lines below do.
  const QString n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) ";
  // Receipt dates are the start plus 0 to 181 days: up to 30 March 2012 in the earlier schema and
  // up to 29 September 2012 in the later one. The two never overlap, and both lie inside the 1
  // October 2011 to 30 September 2012 that the accounts kinds are reported over.
  for (const auto& [schema, start] : {std::pair{prev, QString("2011-10-01")}, std::pair{acc, QString("2012-04-01")}}) {
    // Heads H1 to H40 cover every account code that 1 + MOD(i, 40) can give. Their sub number G1
    // is not empty, which is what lets their receipts through the filter on ac_sub_no in the
    // checks.
    db.exec("INSERT INTO " + qualified(schema, "acc_accountheads") + " (ac_comp_code, ac_code, ac_name, ac_sub_no) " + n +
            "SELECT 'ZQ', CONCAT('H', i), CONCAT('HEAD ', i), 'G1' FROM n WHERE i <= 40");
    // One statement serves both tables; only acc_genreceipt gets the two columns about dishonoured
    // cheques, and acc_pd_genreceipt stops at 5,000 rows. Multiples of 20 are marked as taken
    // again: i = 20 and i = 520 both name DC20, and i = 500 names DC0. That makes 500 receipts a
    // schema on just 25 different cheques, 20 receipts each.
    for (const char* table : {"acc_genreceipt", "acc_pd_genreceipt"})
      db.exec("INSERT INTO " + qualified(schema, table) +
                  " (unit_code, comp_code, grec_no, grec_date, grec_acc_code, grec_scheme_code, grec_sub_code,"
                  " grec_schemedet_code, grec_party_name, grec_pay_type, grec_amount" +
                  (QString(table) == "acc_genreceipt" ? ", grec_against_dis, grec_against_dis_code) " : ") ") + n +
                  "SELECT 'U01', 'ZQ', CONCAT('G', i), DATE_ADD(?, INTERVAL MOD(i, 182) DAY), CONCAT('H', 1 + MOD(i, 40)),"
                  " CONCAT('SC', MOD(i, 40)), IF(MOD(i, 2) = 0, '', CONCAT('SUB', i)), CONCAT('E', MOD(i, 2000)),"
                  " CONCAT('Party ', i), MOD(i, 3), 100 + MOD(i, 400)" +
                  (QString(table) == "acc_genreceipt" ? ", IF(MOD(i, 20) = 0, 1, 0), IF(MOD(i, 20) = 0, CONCAT('DC', MOD(i, 500)), '')"
                                                      : "") +
                  " FROM n" + (QString(table) == "acc_pd_genreceipt" ? " WHERE i <= 5000" : ""),
              {start});
  }
  // Codes start at DC0, hence i - 1, because the receipts name their cheque by MOD(i, 500), which
  // runs from 0 to 499. Counting from DC1 would leave the receipts on DC0 without a cheque.
  db.exec("INSERT INTO " + qualified(acc, "acc_dischq") +
          " (dis_code, unit_code, dis_entry_date, dis_ac_head, dis_party_name, dis_chq_amt, dis_total,"
          " dis_scheme_slno, dis_scheme_code) " + n +
          "SELECT CONCAT('DC', i - 1), 'U01', DATE_ADD('2012-04-01', INTERVAL MOD(i, 365) DAY), CONCAT('H', 1 + MOD(i, 40)),"
          " CONCAT('Party ', i), 1000, 1050, CONCAT('E', i), 'G1' FROM n WHERE i <= 500");
  // Serials E1 to E2000 under G1, the same code the heads and the cheques carry. Each cheque's E1
  // to E500 finds its row here; among the general receipts, those with MOD(i, 2000) = 0 name E0,
  // which this insert doesn't make.
  db.exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code) " + n +
          "SELECT 'U01', CONCAT('E', i), 'G1', CONCAT('SUB', i) FROM n WHERE i <= 2000");
  // Four rows to cross-join with the agents, giving each agent four cheques and four journal
  // lines. Table and column share the name, so the number is read as k.k.
  const QString k = "(SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) k";
  // The checksum of the agent code scatters the agents over the year without random numbers, and
  // 91 days a step sets one agent's cheques about a quarter apart. With a checksum of 100 modulo
  // 365 the offsets are 191, 282, 8 and 99. The cancel, use and transfer flags aren't given: the
  // checks count a row only if the column defaults leave them 0.
  db.exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_agent_code, pdc_agent_serialno,"
          " pdc_pay_type, pdc_sales_security, pdc_total) SELECT d.unit_code, 'ZAV',"
          " DATE_ADD('2012-04-01', INTERVAL MOD(CRC32(d.agent_code) + k.k * 91, 365) DAY), CONCAT(d.agent_code, '-', k.k),"
          " d.agent_code, d.agent_serialno, MOD(k.k, 3), IF(k.k = 4, 1, 0), 500 + k.k FROM circ_agdetails d, " + k +
          " WHERE d.agent_product_code = 'ZAV'");
  db.exec("INSERT INTO accountheads (ac_code, ac_name, ac_dr_cr) VALUES ('JE00001', 'Head Zero', 0),"
          " ('JE00002', 'Head One', 1)");
  // Odd k gives a debit of 25 on JE00002, even k a credit of 25 on JE00001, so each agent has two
  // of either and its year balances at 50. The voucher number comes from the agent code alone,
  // modulo 300, so an agent's four lines share one voucher, and at thousands of agents many agents
  // share it too.
  db.exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code, je_agent_serialno,"
          " je_journal_code, je_voucher_no, je_debit_amt, je_credit_amt) SELECT d.unit_code, CONCAT('J', d.agent_code, k.k),"
          " 'ZAV', DATE_ADD('2012-04-01', INTERVAL MOD(CRC32(d.agent_code) + k.k * 91, 365) DAY), d.agent_code,"
          " d.agent_serialno, IF(MOD(k.k, 2) = 0, 'JE00001', 'JE00002'), CONCAT('V', MOD(CRC32(d.agent_code), 300)),"
          " IF(MOD(k.k, 2) = 0, 0, 25), IF(MOD(k.k, 2) = 0, 25, 0) FROM circ_agdetails d, " + k +
          " WHERE d.agent_product_code = 'ZAV'");
  for (const QString& t : {qualified(prev, "acc_genreceipt"), qualified(acc, "acc_genreceipt"),
                           qualified(acc, "acc_dischq"), QString("circ_pdc"), QString("circ_journalentry")})
    db.query("ANALYZE TABLE " + t);
}

// A general receipt report of the unit: the circulation kinds over the circulation year, the
// accounts kinds over the half years either side of the accounts years' turn.
GeneralReceiptParams generalReceiptsOfYear(GeneralReceiptKind kind) {
  // These two kinds read the accounts schemas, the others the circulation schema. Their range has
  // to straddle 1 April 2012, or the rows of one of the two schemas would drop out of the report.
  const bool accounts = kind == GeneralReceiptKind::PostDated || kind == GeneralReceiptKind::AccountsYears;
  GeneralReceiptParams p;
  p.kind = kind;
  p.unit = "U01";
  p.from = accounts ? QDate(2011, 10, 1) : bench::kYearFrom;
  p.to = accounts ? QDate(2012, 9, 30) : bench::kYearTo;
  p.product = "ZAV";
  p.year = WorkingYear::current();
  // Read from the context at the time of the call, so run has to set the company code before the
  // first report is built; the generated accounts rows carry the same code, ZQ.
  p.company = ctx().CompanyCode;
  return p;
}

// The timed reports built once more, their totals against plain sums of the tables with the
// reports' filters.
void checkMoneyReports(Db& db, const QString& masterDb, const QString& prev, const QString& acc) {
  {
    // Sales and security lines of the products the year lists, of this schema's and the master
    // schema's receipts, the advertisement receipts, and the general receipts against a scheme.
    ReportSheet s;
    setCollectionSummarySheet(s, "Daily", "Bench Unit");
    buildCollectionSummary(db, s, {"U01", QDate(2012, 10, 1), QDate(2012, 10, 31), WorkingYear::current()});
    // The same condition is put to three tables, so it may name only columns that circ_receipt and
    // advt_receipt both have. It says nothing of rec_sales_security, which is how sales and
    // security lines both count.
    const QString month = " unit_code = 'U01' AND rec_date BETWEEN '2012-10-01' AND '2012-10-31' AND rec_cancel_flag = 0"
                          " AND rec_use_flag = 0 AND rec_product_code IN (SELECT product_code FROM productmaster)";
    // The bare circ_receipt is the one in the connection's own schema; the qualified one of the
    // same name is the master schema's, with other rows. General receipts have their own column
    // names and no product, so they need a condition of their own.
    const Money plain =
        plainMoney(db, "SELECT SUM(rec_total) FROM circ_receipt WHERE" + month) +
        plainMoney(db, "SELECT SUM(rec_total) FROM " + qualified(masterDb, "circ_receipt") + " WHERE" + month) +
        plainMoney(db, "SELECT SUM(rec_total) FROM " + qualified(masterDb, "advt_receipt") + " WHERE" + month) +
        plainMoney(db, "SELECT SUM(grec_amount) FROM circ_genreceipt WHERE unit_code = 'U01' AND grec_cancel_flag = 0"
                       " AND grec_date BETWEEN '2012-10-01' AND '2012-10-31'"
                       " AND grec_scheme_code IN (SELECT scheme_code FROM circ_scheme)");
    bench::checkAmount("collection summary: grand total",
                       bench::markedNumber(s, SummaryCol::Name, "Grand Total", SummaryCol::Total), plain);
  }
  {
    // Every kind's receipts of the unit not cancelled, within its dates; the circulation kinds
    // leave out the daily's free-copies scheme, the on-account kind those of a subscriber; the
    // accounts kinds read the company's heads of a scheme (or, the accounts years, of circulation).
    const QString circ = " FROM circ_genreceipt g JOIN circ_scheme h ON h.scheme_code = g.grec_scheme_code"
                         " WHERE g.unit_code = 'U01' AND g.grec_cancel_flag = 0 AND g.grec_scheme_code <> 'CMB00005'"
                         " AND g.grec_date BETWEEN '2012-04-01' AND '2013-03-31'";
    // Sums one accounts table over both schemas, each joined to the heads of its own schema. The
    // text in heads goes into the SQL as it stands and must refer to the heads by the alias h.
    const auto accounts = [&](const QString& table, const QString& heads) {
      Money sum;
      for (const QString& schema : {prev, acc})
        sum += plainMoney(db, "SELECT SUM(g.grec_amount) FROM " + qualified(schema, table) + " g JOIN " +
                                  qualified(schema, "acc_accountheads") +
                                  " h ON h.ac_code = g.grec_acc_code AND h.ac_comp_code = 'ZQ'"
                                  " WHERE g.unit_code = 'U01' AND g.comp_code = 'ZQ' AND g.grec_cancel_flag = 0"
                                  " AND g.grec_date BETWEEN '2011-10-01' AND '2012-09-30' AND " + heads);
      return sum;
    };
    // The expected sums are all read before the first report is built. COALESCE makes a missing
    // subscriber code count like an empty one; a plain comparison with '' would drop the rows
    // where it is NULL.
    const std::pair<GeneralReceiptKind, Money> kinds[] = {
        {GeneralReceiptKind::OnAccount,
         plainMoney(db, "SELECT SUM(g.grec_amount)" + circ + " AND COALESCE(g.grec_sub_code, '') = ''")},
        {GeneralReceiptKind::CircYear, plainMoney(db, "SELECT SUM(g.grec_amount)" + circ)},
        {GeneralReceiptKind::PostDated, accounts("acc_pd_genreceipt", "h.ac_sub_no <> ''")},
        {GeneralReceiptKind::AccountsYears, accounts("acc_genreceipt", "(h.ac_sub_no <> '' OR h.ac_mod_code = 'CIRC')")}};
    const char* names[] = {"on-account general receipts", "circulation general receipts",
                           "post-dated general receipts, two years", "general receipts of two accounts years"};
    // names runs parallel to kinds by position, so a kind added to one needs its name in the other
    // at the same place, and the bound of 4 raised.
    for (int k = 0; k < 4; ++k) {
      ReportSheet s;
      setGeneralReceiptSheet(s, kinds[k].first, "ZQ - Daily", "Bench Unit");
      buildGeneralReceiptReport(db, s, generalReceiptsOfYear(kinds[k].first));
      bench::checkAmount(QString(names[k]) + ": grand total",
                         bench::markedNumber(s, GrecCol::Marker, "gtot", GrecCol::Amount), kinds[k].second);
    }
  }
  {
    // The cheques of the year on a scheme head of the company, and what every accounts year
    // took again against them.
    ReportSheet s;
    setDishonouredSheet(s, "Bench Unit");
    buildDishonouredCheques(db, s, {"U01", bench::kYearFrom, bench::kYearTo, WorkingYear::current()});
    namespace D = DishonouredCol;
    // Used twice as a subquery, for the cheques' own total and to pick the receipts taken against
    // them. The join on dis_code counts a receipt once only as long as a cheque code stands in the
    // list once, which DC0 to DC499 fulfil.
    const QString listed = "SELECT d.dis_code, d.dis_total FROM " + qualified(acc, "acc_dischq") + " d JOIN " +
                           qualified(acc, "acc_accountheads") +
                           " h ON h.ac_code = d.dis_ac_head AND h.ac_comp_code = 'ZQ' WHERE d.unit_code = 'U01'"
                           " AND d.comp_code = 'ZQ' AND d.dis_entry_date BETWEEN '2012-04-01' AND '2013-03-31'"
                           " AND h.ac_sub_no <> ''";
    // The cheques come from the current accounts schema alone, but the receipts against them from
    // both, with no condition on their date. Each schema holds 500 such receipts averaging 290
    // (100 plus 0 to 380 in steps of 20), so with every cheque listed the sum is 2 x 145,000 =
    // 290,000.
    Money again;
    for (const QString& schema : {prev, acc})
      again += plainMoney(db, "SELECT SUM(g.grec_amount) FROM " + qualified(schema, "acc_genreceipt") + " g JOIN (" +
                                  listed + ") d ON d.dis_code = g.grec_against_dis_code WHERE g.unit_code = 'U01'"
                                  " AND g.grec_against_dis = 1 AND g.comp_code = 'ZQ' AND g.grec_cancel_flag = 0");
    // With all 500 cheques listed this comes to 500 x 1,050 = 525,000. It sums dis_total, not the
    // cheque amount of 1,000.
    bench::checkAmount("dishonoured cheques: total of the cheques",
                       bench::markedNumber(s, D::EntryDate, "Total", D::Total),
                       plainMoney(db, "SELECT SUM(dis_total) FROM (" + listed + ") d"));
    bench::checkAmount("dishonoured cheques: collected again",
                       bench::markedNumber(s, D::EntryDate, "Total", D::Collected), again);
  }
  for (bool older : {false, true}) {
    // The daily's cheques of the year not cancelled nor flagged, of an agent of the daily (in
    // the unit, the newer kind); the older kind leaves out those already receipts.
    ReportSheet s;
    setPdcReportSheet(s, older, "Daily", "Bench Unit");
    PdcReportParams p{older, "U01", {"ZAV"}, bench::kYearFrom, bench::kYearTo};
    p.product = "ZAV";
    p.year = WorkingYear::current();
    buildPdcReport(db, s, p);
    // The condition on the product of d matters: each agent has a detail row for all three
    // products, and without it a cheque of 501 would count as 1,503. Security cheques are
    // included, so an agent's four come to 501 + 502 + 503 + 504 = 2,010. The three texts go in
    // with a single arg call, so none is searched for place marks of another.
    const Money plain = plainMoney(
        db, QString("SELECT SUM(c.pdc_total) FROM circ_pdc c JOIN circ_agmaster m ON m.agent_slno = c.pdc_agent_serialno%1"
                    " JOIN circ_agdetails d ON d.agent_serialno = c.pdc_agent_serialno AND d.agent_product_code = 'ZAV'%2"
                    " WHERE c.unit_code = 'U01' AND c.pdc_product_code = 'ZAV' AND c.pdc_cancel_flag = 0"
                    " AND c.pdc_use_flag = 0 AND c.pdc_date BETWEEN '2012-04-01' AND '2013-03-31'%3")
                .arg(older ? "" : " AND m.unit_code = 'U01'", older ? "" : " AND d.unit_code = 'U01'",
                     older ? " AND c.pdc_transfer_flag = 0" : ""));
    bench::checkAmount(older ? "older post-dated cheque report: grand total" : "post-dated cheque report: grand total",
                       bench::markedNumber(s, PdcCol::Marker, "gtot", PdcCol::Amount), plain);
  }
  {
    // Each line of a listed head stands once on its head's side and once, as its agent's line,
    // on the other: either total is every such line's debit and credit.
    ReportSheet s;
    setJournalStatementSheet(s, "Daily", "Bench Unit");
    buildJournalStatement(db, s, {"U01", "ZAV", QDate(2012, 10, 1), QDate(2012, 10, 31), false, ctx().FinDb});
    const QString lines = " FROM circ_journalentry j JOIN accountheads h ON h.ac_code = j.je_journal_code"
                          " WHERE j.unit_code = 'U01' AND j.je_product_code = 'ZAV' AND j.je_cancel_flag = 0"
                          " AND j.je_use_flag = 0 AND j.je_date BETWEEN '2012-10-01' AND '2012-10-31'";
    // EXISTS rather than a join, so that a line counts once however many detail rows its agent
    // has.
    const QString ofAgent = " AND EXISTS (SELECT 1 FROM circ_agmaster m JOIN circ_agdetails d"
                            " ON d.agent_serialno = m.agent_slno AND d.agent_product_code = 'ZAV'"
                            " WHERE m.agent_slno = j.je_agent_serialno)";
    namespace J = JournalStatementCol;
    // A debit of 25 adds 25 to the debit total through its head and 25 to the credit total through
    // its agent's line. Ten debit and eight credit lines, all of known agents, give 250 + 200 =
    // 450 here and 200 + 250 = 450 on the credit side. A line whose agent is not found counts on
    // its head's side only, and the totals then differ.
    bench::checkAmount("journal statement: debit total", bench::markedNumber(s, J::Marker, "gtot", J::Debit),
                       plainMoney(db, "SELECT SUM(j.je_debit_amt)" + lines) +
                           plainMoney(db, "SELECT SUM(j.je_credit_amt)" + lines + ofAgent));
    bench::checkAmount("journal statement: credit total", bench::markedNumber(s, J::Marker, "gtot", J::Credit),
                       plainMoney(db, "SELECT SUM(j.je_credit_amt)" + lines) +
                           plainMoney(db, "SELECT SUM(j.je_debit_amt)" + lines + ofAgent));
  }
}

// Builds the data for one size, checks the receipt reports, times all the reports, and checks the
// remaining ones last. The context set on the way is read by the later steps, so the order
// matters.
void run(const QStringList& args, int agents_) {
  {
    bench::GeneratedBench bdb(args, agents_);
    const int agents = bdb.agents, runs = bdb.runs;
    // Two connections to the same data: the long inserts go through gen, the reports and their
    // checks through db, so the reports are timed on the connection that keeps the program's usual
    // settings.
    Db &db = bdb.db(), &gen = bdb.gen;
    // The places come first because generateReportInputs copies the agents' areas and promoters to
    // the other products, and the year's receipts before it because it ends by refreshing the
    // statistics of circ_receipt.
    bench::generateAgentPlaces(gen, bdb.circDb, agents);
    bench::generateYearReceipts(gen, agents);
    generateReportInputs(gen, bdb.masterDb, agents);
    // The schemas have to exist before generateAccountsInputs fills them, and the context and the
    // list of closed schemas have to name them before a report of two accounts years is built.
    const QString prev = bdb.extraSchema("accounts", "_prev"), acc = bdb.extraSchema("accounts");
    ctx().AccPrevDb = prev;
    ctx().AccDb = acc;
    ctx().CompanyCode = "ZQ";
    Config::setValue("ClosedAccountsSchemas", QStringList{prev});
    generateAccountsInputs(gen, prev, acc);
    std::printf("generated in %.1f s: %lld receipt lines\n\n", bdb.generationSeconds(),
                db.scalar("SELECT COUNT(*) FROM circ_receipt").toLongLong());

    const QStringList products{"ZAV", "BRV", "WKLY"};
    // The same codes and names that generateReportInputs put in unitmaster; the check of the
    // summaries spells out the three codes again in its SQL.
    const QList<SummaryUnit> units{{"U01", "Bench Unit"}, {"U02", "Second"}, {"U03", "Third"}};
    const auto listOfYear = [&] {
      ReceiptReportParams p;
      p.unit = "U01";
      p.from = bench::kYearFrom;
      p.to = bench::kYearTo;
      p.products = products;
      p.year = WorkingYear::current();
      return p;
    };
    const auto groupwise = [&](SummaryCategory category) {
      GroupwiseParams p;
      p.units = units;
      p.from = bench::kYearFrom;
      p.to = bench::kYearTo;
      p.products = products;
      p.category = category;
      p.workingProduct = "ZAV";
      p.year = WorkingYear::current();
      return p;
    };
    {
      // The grand totals against plain sums of the year's lines (every generated agent has its
      // master, detail and promoter rows).
      const QString year = " rec_date BETWEEN '2012-04-01' AND '2013-03-31' AND rec_cancel_flag = 0"
                           " AND rec_use_flag = 0 AND rec_product_code IN ('ZAV', 'BRV', 'WKLY')";
      ReportSheet s;
      setReceiptReportSheet(s, "Daily", "Bench Unit");
      buildReceiptReport(db, s, listOfYear());
      const Money lines = plainMoney(db, "SELECT SUM(rec_total) FROM circ_receipt WHERE unit_code = 'U01'"
                                         " AND rec_sales_security = 0 AND" + year);
      // Columns of the receipt list go by bare numbers here: 11 holds the row's marker, 6 the
      // amount. A change to the sheet's columns has to be followed here and in the loop below.
      bench::checkAmount("receipt list: grand total", bench::markedNumber(s, 11, "gtot", 6), lines);
      // The lines, one by one in the list's order, against the server's own sort of them.
      QCryptographicHash listed(QCryptographicHash::Sha1), sorted(QCryptographicHash::Sha1);
      // The loop takes rows from 5 on and stops at the first one not marked det or without a
      // receipt number. A list broken off or interrupted early therefore yields fewer lines, and
      // the count gives it away.
      int listedLines = 0, sortedLines = 0;
      for (int r = 5; r <= s.rowCount() && s.text(r, 11) == "det" && !s.text(r, 1).isEmpty(); ++r, ++listedLines)
        listed.addData((s.text(r, 1) + '|' + s.text(r, 2) + '|' + s.text(r, 6) + '\n').toUtf8());
      // The sort by date, product and number is the order the list is held to. Since the digest is
      // fed line by line, two swapped lines change it even though the count and the grand total
      // stay the same.
      QSqlQuery plain = db.query("SELECT rec_no, rec_date, rec_total FROM circ_receipt WHERE unit_code = 'U01'"
                                 " AND rec_sales_security = 0 AND" + year + " ORDER BY rec_date, rec_product_code, rec_no");
      // Date and amount are put into the text form the sheet shows before they are hashed; a
      // change of format on one side alone makes the digests differ with equal values.
      for (; plain.next(); ++sortedLines)
        sorted.addData((plain.value(0).toString() + '|' + shortDate(plain.value(1).toDate()) + '|' +
                        Money::fromVariant(plain.value(2)).toString(2) + '\n').toUtf8());
      bench::check("receipt list: every line in the server's order",
                   QString("%1 lines, %2").arg(listedLines).arg(QString(listed.result().toHex())),
                   QString("%1 lines, %2").arg(sortedLines).arg(QString(sorted.result().toHex())));
      // The sheet is used again for the next reports, so each setter must run before its build and
      // leave no total row of the report before, or the marker could be found on an old row.
      setReceiptSummarySheet(s, "Daily");
      buildReceiptSummary(db, s, {units, bench::kYearFrom, bench::kYearTo, products, false, WorkingYear::current()});
      // Unlike the sum for the list, this one spans all three units. It is also the figure
      // expected of both group-wise summaries: grouping only divides the same lines, so a line
      // lost or put in two groups shows as a difference.
      const Money sales = plainMoney(db, "SELECT SUM(rec_total) FROM circ_receipt WHERE unit_code IN ('U01', 'U02', 'U03')"
                                         " AND rec_sales_security = 0 AND" + year);
      bench::checkAmount("receipt summary: grand total", bench::markedNumber(s, 6, "gtot", 5), sales);
      for (SummaryCategory category : {SummaryCategory::Promoter, SummaryCategory::Area}) {
        setReceiptSummarySheet(s, "Daily");
        buildGroupwiseSummary(db, s, groupwise(category));
        bench::checkAmount(category == SummaryCategory::Promoter ? "group-wise summary per promoter: grand total"
                                                                 : "group-wise summary per area group: grand total",
                           bench::markedNumber(s, 6, "gtot", 5), sales);
      }
    }
    // A new sheet is made inside the timed function, so each run pays for setting it up as well as
    // for reading and filling, and no run starts from the rows of the one before.
    report("receipt list of the year with its sheet", runs, [&] {
      ReportSheet s;
      setReceiptReportSheet(s, "Daily", "Bench Unit");
      return QString("%1 rows").arg(buildReceiptReport(db, s, listOfYear()));
    });
    report("receipt summary of the year, every unit", runs, [&] {
      ReportSheet s;
      setReceiptSummarySheet(s, "Daily");
      return QString("%1 rows").arg(
          buildReceiptSummary(db, s, {units, bench::kYearFrom, bench::kYearTo, products, false, WorkingYear::current()}));
    });
    for (SummaryCategory category : {SummaryCategory::Promoter, SummaryCategory::Area}) {
      report(category == SummaryCategory::Promoter ? "group-wise summary of the year per promoter, every unit"
                                                   : "group-wise summary of the year per area group, every unit",
             runs, [&] {
               ReportSheet s;
               setReceiptSummarySheet(s, "Daily");
               return QString("%1 rows").arg(buildGroupwiseSummary(db, s, groupwise(category)));
             });
    }
    report("collection summary of a month", runs, [&] {
      ReportSheet s;
      setCollectionSummarySheet(s, "Daily", "Bench Unit");
      return QString("%1 rows").arg(
          buildCollectionSummary(db, s, {"U01", QDate(2012, 10, 1), QDate(2012, 10, 31), WorkingYear::current()})
              .lastRow);
    });
    // The literals have different lengths, but std::pair deduces const char* for each, which gives
    // the list the single element type it needs.
    for (const auto& [kind, what] : {std::pair{GeneralReceiptKind::OnAccount, "on-account general receipts"},
                                     std::pair{GeneralReceiptKind::CircYear, "circulation general receipts"},
                                     std::pair{GeneralReceiptKind::PostDated, "post-dated general receipts, two years"},
                                     std::pair{GeneralReceiptKind::AccountsYears, "general receipts of two accounts years"}}) {
      // Kept in a variable of its own because report gets a pointer into its bytes, which must
      // stay valid until all the runs are over.
      const QByteArray label = QByteArray(what) + " over a year";
      report(label.constData(), runs, [&] {
        ReportSheet s;
        setGeneralReceiptSheet(s, kind, "ZQ - Daily", "Bench Unit");
        return QString("%1 rows").arg(buildGeneralReceiptReport(db, s, generalReceiptsOfYear(kind)).lastRow);
      });
    }
    report("dishonoured cheques of the year", runs, [&] {
      ReportSheet s;
      setDishonouredSheet(s, "Bench Unit");
      return QString("%1 rows").arg(
          buildDishonouredCheques(db, s, {"U01", bench::kYearFrom, bench::kYearTo, WorkingYear::current()}).lastRow);
    });
    for (bool older : {false, true})
      report(older ? "older post-dated cheque report of the year" : "post-dated cheque report of the year", runs, [&] {
        ReportSheet s;
        setPdcReportSheet(s, older, "Daily", "Bench Unit");
        PdcReportParams p{older, "U01", {"ZAV"}, bench::kYearFrom, bench::kYearTo};
        p.product = "ZAV";
        p.year = WorkingYear::current();
        return QString("%1 rows").arg(buildPdcReport(db, s, p));
      });
    report("journal statement of a month", runs, [&] {
      ReportSheet s;
      setJournalStatementSheet(s, "Daily", "Bench Unit");
      return QString("%1 rows").arg(
          buildJournalStatement(db, s, {"U01", "ZAV", QDate(2012, 10, 1), QDate(2012, 10, 31), false, ctx().FinDb})
              .lastRow);
    });
    // Done after the timings, so that these scans of the same tables don't fill the server's
    // caches for the timed runs, and while bdb still holds the connection and the schemas.
    checkMoneyReports(db, bdb.masterDb, prev, acc);
  }
}

}  // namespace

// The application object has to exist before the arguments are read through it and before Qt loads
// a database driver. Each size gets a call of run with data of its own, and the result of eachSize
// becomes the exit code.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
