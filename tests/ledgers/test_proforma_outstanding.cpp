#include <gtest/gtest.h>

#include "ledgers/ProformaOutstandingFixture.h"
#include "common/core/ParallelReads.h"
#include "copies/core/AgentStretches.h"
#include "common/core/ReportSheet.h"
#include "ledgers/core/ProformaOutstandingSheets.h"
#include "support/ServerWork.h"

using namespace circ;
using namespace circ::test;

namespace {


TEST_F(ProformaOutstandingTest, RowsPerAgentByCategoryCodeAndActiveChoice) {
  fillWeeks();
  struct Case {
    ProformaCategory category;
    std::optional<QString> code;
    bool active, inactive, userTypeFlag;
    QStringList agents;
  };
  const std::vector<Case> cases{
      // The window's default: active agents only; the use-flagged A5 stays out.
      {ProformaCategory::None, {}, true, false, false, {"A1", "A2", "A3"}},
      {ProformaCategory::None, {}, true, true, false, {"A1", "A2", "A3", "A4"}},
      {ProformaCategory::None, {}, false, false, false, {"A1", "A2", "A3", "A4"}},
      {ProformaCategory::None, {}, false, true, false, {"A4"}},
      {ProformaCategory::None, {}, true, false, true, {"A1", "A2", "A3", "A5"}},
      // Promoters by priority: P2 (Babu) before P1.
      {ProformaCategory::Promoter, {}, true, true, false, {"A2", "A4", "A1", "A3"}},
      {ProformaCategory::Promoter, QString("P1"), true, false, false, {"A1", "A3"}},
      // Areas by code, then promoter; one area group only.
      {ProformaCategory::Area, {}, true, true, false, {"A1", "A2", "A3", "A4"}},
      {ProformaCategory::Area, QString("AG2"), true, true, false, {"A3", "A4"}},
  };
  for (const Case& c : cases) {
    ProformaOutstandingRequest r = week();
    r.category = c.category;
    r.code = c.code;
    r.active = c.active;
    r.inactive = c.inactive;
    r.userTypeFlag = c.userTypeFlag;
    EXPECT_EQ(agents(readProformaOutstanding(db(), r)), c.agents)
        << int(c.category) << " " << c.code.value_or("-").toStdString() << c.active << c.inactive;
  }
  // A1's two products summed; P1 counted once though another unit uses its code.
  ProformaOutstandingRequest r = week();
  r.category = ProformaCategory::Promoter;
  const auto rows = readProformaOutstanding(db(), r);
  ASSERT_EQ(rows.size(), 3u);
  const ProformaOutstandingRow& a1 = rows[1];
  EXPECT_EQ(a1.agent, "A1");
  EXPECT_EQ(a1.promoterName, "Anil");
  EXPECT_EQ(a1.opening.toString(), "110.00");
  EXPECT_EQ(a1.saleAmount.toString(), "660.00");
  EXPECT_EQ(a1.collectable.toString(), "495.00");
  EXPECT_EQ(a1.saleCopies, 44);
  EXPECT_EQ(a1.returnCopies, 6);
  // A range of two weeks sums both of A1's weeks; one product only leaves QL out.
  r = week();
  r.to = d(2013, 1, 14);
  r.products = {"WKLY"};
  EXPECT_EQ(readProformaOutstanding(db(), r)[0].saleAmount.toString(), "1300.00");
  // A range ending inside a week leaves that week out.
  r.to = d(2013, 1, 13);
  EXPECT_EQ(readProformaOutstanding(db(), r)[0].saleAmount.toString(), "600.00");
}

TEST_F(ProformaOutstandingTest, RowsPerAgentAndPeriodAndPerPeriodAndPromoter) {
  fillWeeks();
  ProformaOutstandingRequest r = week(ProformaRows::PerAgentAndPeriod);
  r.to = d(2013, 1, 31);
  r.inactive = true;
  auto rows = readProformaOutstanding(db(), r);
  // By promoter code, agent, week: P1's A1 (two weeks), A3, then P2's A2, A4.
  QStringList got;
  for (const auto& x : rows) got << x.agent + "@" + x.from.toString("dd") + "=" + x.saleAmount.toString(0);
  EXPECT_EQ(got, (QStringList{"A1@01=660", "A1@08=700", "A3@01=100", "A2@01=300", "A4@01=7"}));
  r.category = ProformaCategory::Area;
  rows = readProformaOutstanding(db(), r);
  EXPECT_EQ(rows[0].areaGroupName, "Group One");
  EXPECT_EQ(rows[0].promoterName, "Anil");
  EXPECT_EQ(agents(rows), (QStringList{"A1", "A1", "A2", "A3", "A4"}));

  r = week(ProformaRows::PerPeriodAndPromoter);
  r.to = d(2013, 1, 14);
  rows = readProformaOutstanding(db(), r);
  got.clear();
  for (const auto& x : rows) got << x.from.toString("dd") + " " + x.promoterName + " " + x.saleAmount.toString(0);
  // The use flag and the disabled flag do not apply here: A5 and A4 count.
  EXPECT_EQ(got, (QStringList{"01 Anil 769", "01 Babu 307", "08 Anil 700"}));
  // The periodicals' figures only: those read as the whole reading has them, the others zero.
  const auto whole = readProformaOutstanding(db(), r);
  r.figures = kPeriodicalsFigures;
  const auto shown = readProformaOutstanding(db(), r);
  ASSERT_EQ(shown.size(), whole.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    const ProformaOutstandingRow &s = shown[i], &w = whole[i];
    EXPECT_EQ(QStringList({s.promoterName, s.from.toString(), s.to.toString()}),
              QStringList({w.promoterName, w.from.toString(), w.to.toString()}));
    EXPECT_EQ((std::vector<qint64>{s.saleCopies, s.returnCopies}), (std::vector<qint64>{w.saleCopies, w.returnCopies}));
    EXPECT_EQ((std::vector<Money>{s.saleAmount, s.prevShort, s.receipt, s.shortAmount, s.closing}),
              (std::vector<Money>{w.saleAmount, w.prevShort, w.receipt, w.shortAmount, w.closing}));
    EXPECT_EQ((std::vector<Money>{s.opening, s.prevBill, s.returnAmount, s.collectable}), std::vector<Money>(4));
    EXPECT_EQ(s.prevSaleCopies, 0);
    EXPECT_NE(w.opening, Money());
  }
  r.figures = kAllProformaFigures;
  r.code = "P2";
  EXPECT_EQ(readProformaOutstanding(db(), r).size(), 1u);

  // A range that ends before it starts holds no period, by month or by period and promoter.
  for (const ProformaRows kind : {ProformaRows::PerAgentAndPeriod, ProformaRows::PerPeriodAndPromoter}) {
    r = week(kind);
    r.to = r.from.addDays(-1);
    EXPECT_TRUE(readProformaOutstanding(db(), r).empty()) << int(kind);
  }
}

// An agent whose two products' details rows name another serial, promoter and area, its
// outstanding rows holding its code in another case and with a trailing blank: one row, each
// shown value the largest of the two, placed by the largest priority and promoter code.
TEST_F(ProformaOutstandingTest, AnAgentOfTwoDetailsRowsIsOneRowOfTheLargestValues) {
  fillWeeks();
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
            " ('U01', 'S6W', 'Zacharia', 'Pala'), ('U01', 'S6Q', 'Abel', 'Thodupuzha')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
            " agent_promoter_code, agent_area_code) VALUES ('U01', 'S6W', 'A6', 'WKLY', 'P1', 'AR2'),"
            " ('U01', 'S6Q', 'A6', 'QL', 'p2', 'AR1')");
  os({"WKLY", "a6 ", d(2013, 1, 1), "1", "2", "0", "30"});
  os({"QL", "A6", d(2013, 1, 1), "1", "2", "0", "12"});
  struct Case {
    ProformaRows rows;
    ProformaCategory category;
    QStringList agents;
  };
  // By promoter: P2 (priority 1) first, then P1's, A6 last on priority 2 and code p2. By area:
  // AR2 last, A6 after A3 on its promoter code.
  for (const Case& c : {Case{ProformaRows::PerAgent, ProformaCategory::Promoter, {"A2", "A1", "A3", "A6"}},
                        Case{ProformaRows::PerAgent, ProformaCategory::Area, {"A1", "A2", "A3", "A6"}},
                        Case{ProformaRows::PerAgent, ProformaCategory::None, {"A1", "A2", "A3", "A6"}}}) {
    ProformaOutstandingRequest r = week(c.rows);
    r.category = c.category;
    const auto rows = readProformaOutstanding(db(), r);
    QStringList got;
    for (const auto& x : rows) got << x.agent.trimmed().toUpper();
    ASSERT_EQ(got, c.agents) << int(c.category);
    const ProformaOutstandingRow& a6 = rows.back();
    EXPECT_EQ(a6.name, "Zacharia");
    EXPECT_EQ(a6.location, "Thodupuzha");
    EXPECT_EQ(a6.saleAmount.toString(), "42.00");
    if (c.category == ProformaCategory::None) continue;
    EXPECT_EQ(a6.promoterCode, "p2");
    EXPECT_EQ(a6.promoterName, "Babu");
    if (c.category == ProformaCategory::Area) {
      EXPECT_EQ(a6.areaCode, "AR2");
      EXPECT_EQ(a6.areaName, "South");
      EXPECT_EQ(a6.areaGroupName, "Group Two");
    }
  }
  // By the month the working product's details row alone counts: promoter P1, area AR2.
  ProformaOutstandingRequest r = week(ProformaRows::PerAgentAndPeriod);
  r.category = ProformaCategory::Area;
  const auto rows = readProformaOutstanding(db(), r);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().agent.trimmed().toUpper(), "A6");
  EXPECT_EQ(rows.back().promoterCode, "P1");
  EXPECT_EQ(rows.back().name, "Zacharia");
  EXPECT_EQ(rows.back().saleAmount.toString(), "42.00");
}

}  // namespace

namespace {

// Rows of one agent as the monthly reading gives them.
ProformaOutstandingRow monthRow(const QString& agent, const QString& promoter, const QDate& from, const char* sale,
                                const char* returned, qint64 copies, qint64 returnedCopies) {
  ProformaOutstandingRow r;
  r.agent = agent;
  r.name = agent;
  r.location = "Pala";
  r.promoterName = promoter;
  r.from = from;
  r.saleAmount = Money::parse(sale);
  r.returnAmount = Money::parse(returned);
  r.saleCopies = copies;
  r.returnCopies = returnedCopies;
  return r;
}

// A unit of 5,000 agents in 40 areas with a year of weeks of both products, and a receipt of
// the weekly for every agent in each month of the year: large enough for the server to choose
// the plans it takes at a large unit.
void fillLargeUnit(Db& db) {
  db.exec("SET SESSION max_recursive_iterations = 100000");
  const QString n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) ";
  for (const char* p : {"WKLY", "QL"}) {
    db.exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area) " + n +
                  "SELECT CONCAT('Z', i), CONCAT('Area ', i), 'U01', ?, IF(MOD(i, 2) = 0, 'AG1', 'AG2') FROM n WHERE i <= 40",
              {p});
    db.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code, agent_area_code) " + n +
                  "SELECT 'U01', CONCAT('T', i), CONCAT('B', i), ?, IF(MOD(i, 2) = 0, 'P1', 'P2'),"
                  " CONCAT('Z', 1 + MOD(i, 40)) FROM n",
              {p});
    db.exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
              " os_sale_amt, os_prev_bill, os_collectable, os_closing_bal) " + n + ", w(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM w WHERE k < 51)"
              " SELECT 'U01', ?, CONCAT('B', i), DATE_ADD('2012-04-02', INTERVAL 7 * k DAY),"
              " DATE_ADD('2012-04-08', INTERVAL 7 * k DAY), 10 + MOD(i, 90), 120, 135, 520 + MOD(i, 90) FROM n, w",
              {p});
  }
  db.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) " + n +
            "SELECT 'U01', CONCAT('T', i), CONCAT('Agent ', i) FROM n");
  db.exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_total) " + n +
          ", m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 11)"
          " SELECT 'U01', 'WKLY', DATE_ADD('2012-04-10', INTERVAL k MONTH), CONCAT('R', i, '-', k), CONCAT('B', i), 10"
          " FROM n, m");
  for (const char* t : {"circ_area", "circ_agdetails", "circ_agmaster", "circ_proforma_outstanding", "fieldpromoter",
                        "circ_receipt"})
    db.query(QStringLiteral("ANALYZE TABLE ") + t);
}

// A week's reading by area reads the week's rows, not the product's whole year once per area row
// (the server's own join order on a table of this size).
TEST_F(ProformaOutstandingTest, AWeekByAreaReadsTheWeekNotTheYearOncePerArea) {
  fillLargeUnit(db());
  ProformaOutstandingRequest r = week();
  r.from = d(2012, 10, 1);
  r.to = d(2012, 10, 7);
  r.category = ProformaCategory::Area;
  ServerWork work(db());
  const auto rows = readProformaOutstanding(db(), r);
  const qint64 read = work.rowsRead();
  ASSERT_EQ(rows.size(), 5000u);
  Money sales;
  for (const ProformaOutstandingRow& row : rows) sales += row.saleAmount;
  EXPECT_EQ(sales, Money::fromVariant(db().scalar("SELECT SUM(os_sale_amt) FROM circ_proforma_outstanding"
                                                  " WHERE os_from_date = '2012-10-01' AND os_agent_code LIKE 'B%'")));
  // The week's 10,000 rows with a few lookups each; the year of one product alone is 260,000.
  EXPECT_LT(read, 100000) << "rows read for a week of 10,000 rows";

  // The period's rows with their figures come from one index, lying together, without a visit of
  // each row's own page (at a large unit every page of the table for one week): the week's reading
  // and the month's, which bounds only the periods' first days, each in a stretch of agent codes
  // as a large unit reads them, and the year's per period and promoter.
  const QString figures =
      "SELECT o.product_code, o.os_agent_code, o.os_from_date, o.os_to_date, o.os_op_bal, o.os_prev_sale_copies,"
      " o.os_prev_bill, o.os_prev_short_amt, o.os_sale_copy, o.os_sale_amt, o.os_ret_copy, o.os_ret_amt,"
      " o.os_receipt, o.os_short_amt, o.os_collectable, o.os_closing_bal FROM circ_proforma_outstanding o"
      " WHERE o.unit_code = 'U01' AND o.product_code IN ('WKLY', 'QL') AND o.os_from_date BETWEEN ? AND ?"
      " AND o.os_agent_code >= 'B2' AND o.os_agent_code < 'B4'";
  // The year's per period and promoter, a product and a stretch of period starts a statement.
  const QString periods =
      "SELECT o.os_agent_code, o.os_from_date, o.os_to_date, o.os_prev_short_amt, o.os_sale_copy, o.os_sale_amt,"
      " o.os_ret_copy, o.os_receipt, o.os_short_amt, o.os_closing_bal FROM circ_proforma_outstanding o"
      " WHERE o.unit_code = 'U01' AND o.os_to_date BETWEEN ? AND ? AND o.product_code = 'QL'"
      " AND o.os_from_date BETWEEN ? AND ?";
  for (const QString& sql : {figures + " AND o.os_to_date BETWEEN ? AND ?", figures, periods}) {
    const QList<QVariantList> plan = db().rows("EXPLAIN " + sql, sql.count('?') == 4
                                                                     ? QVariantList{r.from, r.to, r.from, r.to}
                                                                     : QVariantList{r.from, r.to});
    ASSERT_EQ(plan.size(), 1) << qPrintable(sql);
    EXPECT_EQ(plan[0][5].toString().toStdString(), "ix_period_figures") << qPrintable(sql);
    EXPECT_TRUE(plan[0][9].toString().contains("Using index")) << qPrintable(plan[0][9].toString());
  }
}

// A month's reading per agent and week and the year's per period and promoter read each period's
// rows once, a stretch of period starts a piece, and sum them here: the server groups none of them
// through a temporary table. The month's receipts are read from the month's days
// alone, not from every receipt of the unit's year.
TEST_F(ProformaOutstandingTest, AMonthAndTheYearReadEachPeriodOnceAndTheMonthsReceiptsAlone) {
  fillLargeUnit(db());
  const Money sold = Money::fromVariant(db().scalar("SELECT SUM(os_sale_amt) FROM circ_proforma_outstanding"));
  struct Case {
    const char* what;
    ProformaRows rows;
    QDate from, to;
    size_t groups;  // rows of the reading
    qint64 periodRows;
    Money sales;
  };
  const Money october = Money::fromVariant(db().scalar(
      "SELECT SUM(os_sale_amt) FROM circ_proforma_outstanding WHERE os_from_date BETWEEN '2012-10-01' AND '2012-10-31'"));
  for (const Case& c : {Case{"October per agent and week", ProformaRows::PerAgentAndPeriod, d(2012, 10, 1),
                             d(2012, 10, 31), 5u * 5000, 5 * 2 * 5000, october},
                        Case{"the year per period and promoter", ProformaRows::PerPeriodAndPromoter, d(2012, 4, 1),
                             d(2013, 3, 31), 52u * 2, 52 * 2 * 5000, sold}}) {
    ProformaOutstandingRequest r = week(c.rows);
    r.from = c.from;
    r.to = c.to;
    r.active = false;
    ServerWork work(db());
    const auto rows = readProformaOutstanding(db(), r);
    const qint64 read = work.rowsRead(), grouped = work.tmpRowsWritten(), onDisk = work.diskTables();
    EXPECT_EQ(rows.size(), c.groups) << c.what;
    Money sales;
    for (const ProformaOutstandingRow& row : rows) sales += row.saleAmount;
    EXPECT_EQ(sales, c.sales) << c.what;
    // The periods' rows once, and the agents' details rows with their names a few times over.
    EXPECT_LT(read, c.periodRows + 40000) << c.what << ": rows read for " << c.periodRows << " rows of the periods";
    // Summed here: no row goes through a temporary table of the server.
    EXPECT_EQ(grouped, 0) << c.what << ": rows grouped through a temporary table";
    EXPECT_EQ(onDisk, 0) << c.what << ": temporary tables on disk";
  }

  ProformaOutstandingRequest r = week(ProformaRows::PerAgentAndPeriod);
  ServerWork work(db());
  const QHash<QString, Money> paid = proformaReceipts(db(), r, d(2012, 10, 1), d(2012, 10, 31));
  const qint64 read = work.rowsRead();
  EXPECT_EQ(paid.size(), 5000);
  EXPECT_EQ(paid.value("B4321"), Money::parse("10"));
  // October's 5,000 lines and their grouping by agent (a few reads a line); reading every line of
  // the year would be 60,000 alone.
  EXPECT_LT(read, 30000) << "rows read for a month of 5,000 receipts";
}

// Eight weeks of twelve agents whose rows come and go: six agents in a row without a week, one
// missing another week, an agent only from the third week, a code held in another case or with a
// trailing blank in one week, and a code of no agent every week; one more agent's code is in
// small letters, first in the server's order and last in that of the bytes. Each reading by period
// sums every row with its own agent's figures and orders them as the server's own grouping does.
TEST_F(ProformaOutstandingTest, PeriodsWithAgentsComingAndGoingSumAsTheServerGroups) {
  for (int i = 1; i <= 12; ++i)
    agent(QString("C%1").arg(i, 2, 10, QChar('0')), QString("Agent %1").arg(i), i % 3 == 0 ? "P2" : "P1", "AR1");
  agent("b01", "Agent b", "P1", "AR1");
  const QDate first = d(2013, 1, 1);
  for (int k = 0; k < 8; ++k)
    for (const char* product : {"WKLY", "QL"}) {
      for (int i = 1; i <= 12; ++i) {
        if ((k == 1 && i >= 3 && i <= 8) || (k == 3 && i == 10) || (i == 12 && k < 2)) continue;
        QString code = QString("C%1").arg(i, 2, 10, QChar('0'));
        if (k == 5 && i == 5) code = code.toLower();
        if (k == 7 && i == 7) code += ' ';
        const QString sale = QString::number(i * 100 + k * 10 + (QString(product) == "QL" ? 1 : 0));
        os({product, code, first.addDays(7 * k), "0", "0", "0", sale, "0", "0", "0", "0", sale, 0, i, 0});
      }
      os({product, "ZZ9", first.addDays(7 * k), "0", "0", "0", "5000", "0", "0", "0", "0", "5000", 0, 50, 0});
      os({product, "b01", first.addDays(7 * k), "0", "0", "0", "7", "0", "0", "0", "0", "7", 0, 1, 0});
    }
  const QDate last = first.addDays(7 * 8 - 1);
  const QString join = " FROM circ_proforma_outstanding o JOIN circ_agdetails d ON d.agent_code = o.os_agent_code"
                       " AND d.unit_code = o.unit_code AND d.agent_product_code = ";
  struct Case {
    ProformaRows rows;
    QString plain;  // the server's grouping: key, period start, sale amount, copies
  };
  for (const Case& c :
       {Case{ProformaRows::PerPeriodAndPromoter,
             "SELECT d.agent_promoter_code, o.os_from_date, SUM(o.os_sale_amt), SUM(o.os_sale_copy)" + join +
                 "o.product_code WHERE o.unit_code = 'U01' AND o.os_from_date BETWEEN ? AND ?"
                 " AND o.os_to_date BETWEEN ? AND ? GROUP BY o.os_from_date, d.agent_promoter_code"
                 " ORDER BY o.os_from_date, d.agent_promoter_code"},
        Case{ProformaRows::PerAgentAndPeriod,
             "SELECT UPPER(MAX(d.agent_code)), o.os_from_date, SUM(o.os_sale_amt), SUM(o.os_sale_copy)" + join +
                 "'WKLY' WHERE o.unit_code = 'U01' AND o.os_from_date BETWEEN ? AND ?"
                 " GROUP BY o.os_agent_code, o.os_from_date"
                 " ORDER BY MAX(d.agent_promoter_code), o.os_agent_code, o.os_from_date"}}) {
    ProformaOutstandingRequest r = week(c.rows);
    r.category = ProformaCategory::Promoter;
    r.from = first;
    r.to = last;
    QStringList got, plain;
    for (const ProformaOutstandingRow& x : readProformaOutstanding(db(), r))
      got << QStringList{c.rows == ProformaRows::PerPeriodAndPromoter ? x.promoterCode : x.agent.trimmed().toUpper(),
                         x.from.toString(Qt::ISODate), x.saleAmount.toString(), QString::number(x.saleCopies)}
                 .join(' ');
    const QVariantList days = c.rows == ProformaRows::PerPeriodAndPromoter ? QVariantList{first, last, first, last}
                                                                            : QVariantList{first, last};
    for (const QVariantList& v : db().rows(c.plain, days))
      plain << QStringList{v[0].toString(), v[1].toDate().toString(Qt::ISODate),
                           Money::fromVariant(v[2]).toString(), v[3].toString()}
                   .join(' ');
    EXPECT_EQ(got, plain) << int(c.rows);
    EXPECT_EQ(got.size(), c.rows == ProformaRows::PerPeriodAndPromoter ? 16 : 8 * 13 - 6 - 1 - 2) << int(c.rows);
  }
}

// The year per period and promoter of a unit cut into stretches of agents: promoter P1's agents on
// both sides of every bound, its code held as "p1" by the last stretch's agents (one promoter to
// the server), a stretch with no outstanding row at all, a week ending a day later for the last
// stretch's agents, outstanding codes in small letters or with a trailing blank, an agent of no
// promoter of the unit and a row of a product the agent has no details row of. Every row, its
// last day and every figure as the server's own grouping gives them.
TEST_F(ProformaOutstandingTest, TheYearPerPeriodAndPromoterAddsTheStretchesAsTheServerGroups) {
  db().exec("SET SESSION max_recursive_iterations = 100000");
  const QString n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4800) ";
  for (const char* p : {"WKLY", "QL"})
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code) " + n +
                  "SELECT 'U01', CONCAT('T', i), CONCAT('K', LPAD(i, 4, '0')), ?,"
                  " IF(i = 77, 'P9', IF(MOD(i, 3) = 0, 'P2', IF(i >= 3500, 'p1', 'P1'))) FROM n",
              {p});
  // The second quarter of the agents (a stretch of their own) has no outstanding row.
  db().exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
            " os_op_bal, os_prev_sale_copies, os_prev_bill, os_prev_short_amt, os_sale_copy, os_sale_amt, os_ret_copy,"
            " os_ret_amt, os_receipt, os_short_amt, os_collectable, os_closing_bal) " + n +
                ", w(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM w WHERE k < 2), p(c) AS (SELECT 'WKLY' UNION ALL"
                " SELECT 'QL') SELECT 'U01', c, CASE WHEN i = 5 THEN 'k0005' WHEN i = 4000 THEN 'K4000 '"
                " ELSE CONCAT('K', LPAD(i, 4, '0')) END, DATE_ADD('2012-04-02', INTERVAL 7 * k DAY),"
                " DATE_ADD('2012-04-08', INTERVAL 7 * k + IF(k = 2 AND i > 3600, 1, 0) DAY), i, MOD(i, 7), 1.001 * i,"
                " 0.5, 1 + MOD(i, 5), 10.125 + i, MOD(i, 2), 0.333, 7 * k, 0.01 * i, 2.5 + k, 1000 - i"
                " FROM n, w, p WHERE i <= 1100 OR i > 2500");
  db().exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
            " os_sale_amt, os_closing_bal) VALUES ('U01', 'ZAV', 'K0010', '2012-04-02', '2012-04-08', 999, 999)");
  for (const char* t : {"circ_agdetails", "circ_proforma_outstanding"}) db().query(QStringLiteral("ANALYZE TABLE ") + t);
  const QStringList bounds =
      agentStretchBounds(db(), circDb, "U01", QString(), 2 * (kPooledReadConnections + 1), kAgentsPerStretch);
  ASSERT_GE(bounds.size(), 3) << "the unit is read in stretches";

  ProformaOutstandingRequest r = week(ProformaRows::PerPeriodAndPromoter);
  r.from = d(2012, 4, 1);
  r.to = d(2013, 3, 31);
  r.active = false;
  QStringList got, plain;
  for (const ProformaOutstandingRow& x : readProformaOutstanding(db(), r))
    got << QStringList{x.from.toString(Qt::ISODate), x.to.toString(Qt::ISODate), x.promoterCode.toUpper(),
                       x.promoterName, x.opening.toString(3), QString::number(x.prevSaleCopies),
                       x.prevBill.toString(3), x.prevShort.toString(3), QString::number(x.saleCopies),
                       x.saleAmount.toString(3), QString::number(x.returnCopies), x.returnAmount.toString(3),
                       x.receipt.toString(3), x.shortAmount.toString(3), x.collectable.toString(3),
                       x.closing.toString(3)}
               .join(' ');
  for (const QVariantList& v : db().rows(
           "SELECT o.os_from_date, MAX(o.os_to_date), UPPER(d.agent_promoter_code), MAX(f.promoter_name),"
           " SUM(o.os_op_bal), SUM(o.os_prev_sale_copies), SUM(o.os_prev_bill), SUM(o.os_prev_short_amt),"
           " SUM(o.os_sale_copy), SUM(o.os_sale_amt), SUM(o.os_ret_copy), SUM(o.os_ret_amt), SUM(o.os_receipt),"
           " SUM(o.os_short_amt), SUM(o.os_collectable), SUM(o.os_closing_bal) FROM circ_proforma_outstanding o"
           " JOIN circ_agdetails d ON d.agent_code = o.os_agent_code AND d.unit_code = o.unit_code"
           " AND d.agent_product_code = o.product_code JOIN fieldpromoter f ON f.promoter_code = d.agent_promoter_code"
           " AND f.unit_code = d.unit_code WHERE o.unit_code = 'U01' AND o.os_from_date BETWEEN ? AND ?"
           " AND o.os_to_date BETWEEN ? AND ? GROUP BY o.os_from_date, d.agent_promoter_code"
           " ORDER BY o.os_from_date, d.agent_promoter_code",
           {r.from, r.to, r.from, r.to})) {
    QStringList line{v[0].toDate().toString(Qt::ISODate), v[1].toDate().toString(Qt::ISODate), v[2].toString(),
                     v[3].toString()};
    for (int c = 4; c < 16; ++c)
      line << (c == 5 || c == 8 || c == 10 ? v[c].toString() : Money::fromVariant(v[c]).toString(3));
    plain << line.join(' ');
  }
  EXPECT_EQ(got, plain);
  // Three weeks of P1 and P2 (P9 is no promoter of the unit).
  EXPECT_EQ(got.size(), 6);
}

// The periods per promoter of a unit large enough to be read in pieces, against the server's own
// grouping of the same rows: weeks of the WKLY and months of the QL (October's starting on a
// week's first day, so that one period start has two last days), periods starting before the
// year or ending after it, negative, zero and thousandths figures, outstanding codes in small
// letters, with a trailing blank or of a product spelt otherwise, codes of no agent, agents
// with no rows, an agent of no promoter of the unit, details rows naming their promoter in
// another case or with a trailing blank, and promoter codes whose order differs from that of
// their bytes. Each range, choice of figures and of products gives every row, its last day, its
// promoter's code (as the first of its agents' details rows by product and agent code writes it)
// and name and every figure read as the plain grouping does, the others zero.
TEST_F(ProformaOutstandingTest, ThePeriodsPerPromoterReadInPiecesAsThePlainGroupingOfTheRows) {
  db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_priority) VALUES"
            " ('U01', 'P10', 'Chacko', 3), ('U01', 'a3', 'Devi', 4)");
  db().exec("SET SESSION max_recursive_iterations = 100000");
  const QString n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) ";
  for (const char* p : {"WKLY", "QL"})
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code) " + n +
                  "SELECT 'U01', CONCAT('T', i), CONCAT('K', LPAD(i, 4, '0')), ?, CASE WHEN i = 77 THEN 'P9'"
                  " WHEN MOD(i, 5) = 0 THEN 'p1' WHEN MOD(i, 5) = 1 THEN 'P1' WHEN MOD(i, 5) = 2 THEN 'P2 '"
                  " WHEN MOD(i, 5) = 3 THEN 'P10' ELSE 'A3' END FROM n",
              {p});
  // Weeks from 26 March 2012 to 1 April 2013 and months from April 2012 to March 2013 with one
  // from 16 March 2013 to 15 April; agents 500 to 599 have none.
  const QString code = "CASE WHEN i = 7 THEN 'k0007' WHEN i = 8 THEN 'K0008 ' ELSE CONCAT('K', LPAD(i, 4, '0')) END";
  const QString figures = "i - 300, MOD(i, 7), 1.001 * i, IF(MOD(i, 4) = 0, 0, -0.125 * i), MOD(i, 5) - 1,"
                          " 10.125 + i - k, MOD(i, 2), 0, 7 * k, 0.001 * i, 2.5 + k, 100 - i - k";
  const QString columns = "(unit_code, product_code, os_agent_code, os_from_date, os_to_date, os_op_bal,"
                          " os_prev_sale_copies, os_prev_bill, os_prev_short_amt, os_sale_copy, os_sale_amt,"
                          " os_ret_copy, os_ret_amt, os_receipt, os_short_amt, os_collectable, os_closing_bal) ";
  db().exec("INSERT INTO circ_proforma_outstanding " + columns + n +
            ", w(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM w WHERE k < 53) SELECT 'U01',"
            " IF(i = 9, 'wkly', 'WKLY'), " + code + ", DATE_ADD('2012-03-26', INTERVAL 7 * k DAY),"
            " DATE_ADD('2012-04-01', INTERVAL 7 * k DAY), " + figures + " FROM n, w WHERE i < 500 OR i >= 600");
  db().exec("INSERT INTO circ_proforma_outstanding " + columns + n +
            ", w(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM w WHERE k < 12) SELECT 'U01', 'QL', " + code + ","
            " IF(k = 12, '2013-03-16', DATE_ADD('2012-04-01', INTERVAL k MONTH)),"
            " IF(k = 12, '2013-04-15', LAST_DAY(DATE_ADD('2012-04-01', INTERVAL k MONTH))), " + figures +
            " FROM n, w WHERE i < 500 OR i >= 600");
  db().exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
            " os_sale_amt, os_closing_bal) VALUES ('U01', 'WKLY', 'ZZ9', '2012-04-02', '2012-04-08', 999, 999),"
            " ('U01', 'ZAV', 'K0010', '2012-04-02', '2012-04-08', 999, 999)");
  for (const char* t : {"circ_agdetails", "circ_proforma_outstanding"}) db().query(QStringLiteral("ANALYZE TABLE ") + t);

  struct Case {
    const char* what;
    QDate from, to;
    std::optional<QString> code;
    unsigned figures;
    int rows;  // of the plain grouping
    QStringList products = {"WKLY", "QL"};
  };
  for (const Case& c : {Case{"the year", d(2012, 4, 1), d(2013, 3, 31), {}, kAllProformaFigures, 63 * 4},
                        Case{"the year, the periodicals' figures", d(2012, 4, 1), d(2013, 3, 31), {},
                             kPeriodicalsFigures, 63 * 4},
                        Case{"the year of one promoter named in small letters", d(2012, 4, 1), d(2013, 3, 31),
                             QString("p1"), kAllProformaFigures, 63},
                        Case{"September", d(2012, 9, 1), d(2012, 9, 30), {}, kAllProformaFigures, 5 * 4},
                        Case{"a day", d(2012, 10, 1), d(2012, 10, 1), {}, kAllProformaFigures, 0},
                        Case{"the year, a product ticked twice in another case", d(2012, 4, 1), d(2013, 3, 31), {},
                             kAllProformaFigures, 63 * 4, {"wkly", "QL", "WKLY"}}}) {
    ProformaOutstandingRequest r = week(ProformaRows::PerPeriodAndPromoter);
    r.products = c.products;
    r.from = c.from;
    r.to = c.to;
    r.code = c.code;
    r.figures = c.figures;
    r.active = false;
    QStringList got, plain;
    auto line = [](const QStringList& shown, const std::vector<Money>& money, const std::vector<qint64>& counts) {
      QStringList out = shown;
      for (const Money& m : money) out << m.toString(3);
      for (const qint64 k : counts) out << QString::number(k);
      return out.join(' ');
    };
    for (const ProformaOutstandingRow& x : readProformaOutstanding(db(), r))
      got << line({x.from.toString(Qt::ISODate), x.to.toString(Qt::ISODate), x.promoterCode, x.promoterName},
                  {x.opening, x.prevBill, x.prevShort, x.saleAmount, x.returnAmount, x.receipt, x.shortAmount,
                   x.collectable, x.closing},
                  {x.prevSaleCopies, x.saleCopies, x.returnCopies});
    QVariantList p{r.from, r.to, r.from, r.to};
    if (c.code) p << *c.code;
    for (const QVariantList& v : db().rows(
             "SELECT o.os_from_date, MAX(o.os_to_date), SUBSTRING_INDEX(GROUP_CONCAT(d.agent_promoter_code"
             " ORDER BY d.agent_product_code, d.agent_code SEPARATOR '|'), '|', 1), MAX(f.promoter_name), SUM(o.os_op_bal),"
             " SUM(o.os_prev_bill), SUM(o.os_prev_short_amt), SUM(o.os_sale_amt), SUM(o.os_ret_amt),"
             " SUM(o.os_receipt), SUM(o.os_short_amt), SUM(o.os_collectable), SUM(o.os_closing_bal),"
             " SUM(o.os_prev_sale_copies), SUM(o.os_sale_copy), SUM(o.os_ret_copy) FROM circ_proforma_outstanding o"
             " JOIN circ_agdetails d ON d.agent_code = o.os_agent_code AND d.unit_code = o.unit_code"
             " AND d.agent_product_code = o.product_code JOIN fieldpromoter f ON f.promoter_code = d.agent_promoter_code"
             " AND f.unit_code = d.unit_code WHERE o.unit_code = 'U01' AND o.product_code IN ('WKLY', 'QL')"
             " AND o.os_from_date BETWEEN ? AND ? AND o.os_to_date BETWEEN ? AND ?" +
                 QString(c.code ? " AND d.agent_promoter_code = ?" : "") +
                 " GROUP BY o.os_from_date, f.promoter_code ORDER BY o.os_from_date, f.promoter_code",
             p)) {
      // The figures the choice leaves out are zero.
      const unsigned moneyBits[] = {kOpeningFigure, kPrevBillFigure, kPrevShortFigure, kSaleAmountFigure,
                                    kReturnAmountFigure, kReceiptFigure, kShortFigure, kCollectableFigure,
                                    kClosingFigure};
      const unsigned countBits[] = {kPrevSaleCopiesFigure, kSaleCopiesFigure, kReturnCopiesFigure};
      std::vector<Money> money;
      for (int k = 0; k < 9; ++k) money.push_back(c.figures & moneyBits[k] ? Money::fromVariant(v[4 + k]) : Money());
      std::vector<qint64> counts;
      for (int k = 0; k < 3; ++k) counts.push_back(c.figures & countBits[k] ? v[13 + k].toLongLong() : 0);
      plain << line({v[0].toDate().toString(Qt::ISODate), v[1].toDate().toString(Qt::ISODate), v[2].toString(),
                     v[3].toString()},
                    money, counts);
    }
    EXPECT_EQ(got, plain) << c.what;
    EXPECT_EQ(plain.size(), c.rows) << c.what;
  }
}

TEST(MonthlySheetTest, PercentagesRoundHalvesAwayFromZeroAndASubTotalNeedsReceiptsOfAWholeRupee) {
  EXPECT_EQ(wholePercent(1, 8), "13");     // 12.5
  EXPECT_EQ(wholePercent(-1, 8), "-13");
  EXPECT_EQ(wholePercent(2, 3), "67");
  MonthlySheetSpec spec;
  spec.from = QDate(2013, 1, 1);
  spec.billDates = {QDate(2013, 1, 1), QDate(2013, 1, 8)};
  ReportSheet book;
  for (int s : {0, 1}) layOutMonthly(book, s, spec);
  const QDate w1 = spec.billDates[0], w2 = spec.billDates[1];
  // X: 0.50 received on a sale of 100: 0.5 % shows as 1, but the group's 0.50 rounds to 0 (halves to
  // even), so its sub total has no Coll %. Y: its returns reach its sale on the second week, and
  // its Coll % stays that of the first week.
  const std::vector<ProformaOutstandingRow> rows{
      monthRow("X", "Anil", w1, "100", "0", 8, 0),
      monthRow("Y", "Babu", w1, "100", "20", 10, 1),
      monthRow("Y", "Babu", w2, "0", "80", 0, 0),
  };
  const QHash<QString, Money> receipts{{"X", Money::parse("0.5")}, {"Y", Money::parse("40")}};
  const int last = writeMonthly(book, rows, spec, ProformaCategory::Promoter, receipts);
  book.setCurrentSheet(0);
  const MonthlySheetSpec::After a = spec.after();
  namespace C = MonthlyCol;
  EXPECT_EQ(book.text(7, a.collPercent), "1");
  EXPECT_EQ(book.text(8, C::Serial), "Sub Total");
  EXPECT_EQ(book.text(8, a.collPercent), "");
  EXPECT_EQ(book.text(11, C::Code), "Y");
  EXPECT_EQ(book.text(11, a.returnPercent), "10");  // 1 returned of 10 copies
  EXPECT_EQ(book.text(11, a.collPercent), "50");    // 40 of 100 - 20
  EXPECT_EQ(book.text(12, a.collPercent), "");      // the group's sale equals its returns
  EXPECT_EQ(last, 14);
  EXPECT_EQ(book.text(14, C::Serial), "Grand Total");
  EXPECT_EQ(book.text(14, a.collPercent), "");
}

}  // namespace

// The periods per promoter find each row's agent as the server's join of the codes finds it:
// letters the collation weighs alike (an accent, a sharp s as an s) and codes in small letters or
// with a trailing blank meet their details row, a sharp s meets no double s; each promoter shows
// its code as its agents' details rows write it (not as the promoter's row does), in a year and a
// week, against the plain grouping of the joined rows.
TEST_F(ProformaOutstandingTest, ThePeriodsPerPromoterMeetTheirAgentsAsTheCollationComparesTheCodes) {
  db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_priority) VALUES"
            " ('U01', 'pé', 'Accent', 3), ('U01', 'Pß', 'Sharp', 4)");
  const char* detailsRows[][3] = {{"KÉ01", "PE", "WKLY"}, {"ké02", "pe ", "QL"}, {"Kß", "PS", "WKLY"},
                                  {"KSS", "P2 ", "WKLY"}, {"KX05", "pß", "QL"}};
  int k = 0;
  for (const auto& [code, promoter, product] : detailsRows) {
    const QString serial = QString("SX%1").arg(++k);
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', ?, ?, 'Pala')",
              {serial, serial});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_promoter_code,"
              " agent_area_code) VALUES ('U01', ?, ?, ?, ?, 'AR1')",
              {serial, code, product, promoter});
  }
  int i = 0;
  for (const char* agent : {"KE01", "KE02", "KS", "kss ", "KX05", "A1", "a2 "})
    for (const char* product : {"WKLY", "ql "})
      for (const QDate& from : {d(2012, 12, 31), d(2013, 3, 25)}) {
        ++i;
        os({.product = product, .agent = agent, .from = from, .opening = QString::number(i), .sale = "1.001",
            .closing = QString::number(-i) + ".5", .saleCopies = i});
      }
  for (const auto& [from, to, rows] : {std::tuple{d(2012, 4, 1), d(2013, 3, 31), 8}, std::tuple{d(2012, 12, 31), d(2013, 1, 6), 4}}) {
    ProformaOutstandingRequest r = week(ProformaRows::PerPeriodAndPromoter);
    r.from = from;
    r.to = to;
    r.active = false;
    QStringList got, plain;
    for (const ProformaOutstandingRow& x : readProformaOutstanding(db(), r))
      got << QStringList{x.from.toString(Qt::ISODate), x.to.toString(Qt::ISODate), "[" + x.promoterCode + "]",
                         x.promoterName, x.opening.toString(3), x.saleAmount.toString(3), x.closing.toString(3),
                         QString::number(x.saleCopies)}
                 .join(' ');
    for (const QVariantList& v : db().rows(
             "SELECT o.os_from_date, MAX(o.os_to_date), SUBSTRING_INDEX(GROUP_CONCAT(d.agent_promoter_code"
             " ORDER BY d.agent_product_code, d.agent_code SEPARATOR '|'), '|', 1), MAX(f.promoter_name),"
             " SUM(o.os_op_bal), SUM(o.os_sale_amt), SUM(o.os_closing_bal), SUM(o.os_sale_copy)"
             " FROM circ_proforma_outstanding o JOIN circ_agdetails d ON d.agent_code = o.os_agent_code"
             " AND d.unit_code = o.unit_code AND d.agent_product_code = o.product_code JOIN fieldpromoter f"
             " ON f.promoter_code = d.agent_promoter_code AND f.unit_code = d.unit_code WHERE o.unit_code = 'U01'"
             " AND o.product_code IN ('WKLY', 'QL') AND o.os_from_date BETWEEN ? AND ? AND o.os_to_date BETWEEN ? AND ?"
             " GROUP BY o.os_from_date, f.promoter_code ORDER BY o.os_from_date, f.promoter_code",
             {from, to, from, to}))
      plain << QStringList{v[0].toDate().toString(Qt::ISODate), v[1].toDate().toString(Qt::ISODate),
                           "[" + v[2].toString() + "]", v[3].toString(), Money::fromVariant(v[4]).toString(3),
                           Money::fromVariant(v[5]).toString(3), Money::fromVariant(v[6]).toString(3), v[7].toString()}
                   .join(' ');
    EXPECT_EQ(got, plain) << qPrintable(from.toString(Qt::ISODate));
    EXPECT_EQ(plain.size(), rows);
    // The accented and sharp-s codes' promoters are there, under their details' code.
    EXPECT_EQ(plain.filter("[pe ] Accent").size(), rows / 4) << plain.join('\n').toStdString();
    EXPECT_EQ(plain.filter("[pß] Sharp").size(), rows / 4) << plain.join('\n').toStdString();
  }
}
