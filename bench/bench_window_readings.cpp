// Times the readings that windows make on their own thread, as a clerk of a large unit meets them,
// at 5,000 and 20,000 agents (unless told): the day lists of receipts, post-dated cheques, journals
// and returns on the unit's busiest day; the statement frames over a year's closed periods; the
// staff directory; the scheme master list; the print order figures, detail lists and a year's
// amendments of the agent with most lines; and the tally slip's rebuild and copies of that agent.
// Every reading is checked against the same figure read plainly.
// Usage:
//   build/bench/bench_window_readings [--server-info FILE] [--agents 5000,20000] [--runs 5]
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "MoneyYear.h"
#include "accounts/core/JournalStore.h"
#include "accounts/core/PdcStore.h"
#include "accounts/core/ReceiptList.h"
#include "common/core/CopyTypes.h"
#include "common/core/ReportSheet.h"
#include "common/core/ShownRecord.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesLookups.h"
#include "copies/core/TallySlip.h"
#include "ledgers/core/StatementFrames.h"
#include "masters/core/StaffDirectory.h"
#include "printorder/core/AgentPrintOrder.h"
#include "schemes/core/SchemeMaster.h"

using namespace circ;

namespace {

// A list window's fill: every value of every row, as the grid loads it.
qint64 listRows(Db& db, const QString& sql, const QVariantList& params, Money* amounts = nullptr, int amountField = -1) {
  // The column count is taken once, as it is the same for every row. Each value is turned into
  // text and thrown away, so the cost of conversion is timed along with the fetch.
  QSqlQuery q = db.query(sql, params);
  const int columns = q.record().count();
  qint64 n = 0;
  while (q.next()) {
    for (int c = 0; c < columns; ++c) q.value(c).toString();
    // The amount is added to whatever the caller holds, so each timed body sets its total back to
    // zero first; without that, five runs would sum to five times the day's amount. The field is
    // the zero-based position in the select list, and -1 or a null pointer leaves the summing out.
    if (amounts && amountField >= 0) *amounts += Money::fromVariant(q.value(amountField));
    ++n;
  }
  return n;
}

// The busiest value of `column` in `table` under `where`.
QVariant busiest(Db& db, const QString& table, const QString& column, const QString& where) {
  // Equal counts go to the smallest value, so the same day or agent is picked each time the data
  // is the same. Table, column and condition are joined into the text as they stand, so they must
  // be SQL written in the code and not input.
  return db.scalar("SELECT " + column + " FROM " + table + " WHERE " + where + " GROUP BY " + column +
                   " ORDER BY COUNT(*) DESC, " + column + " LIMIT 1");
}

// What the windows read besides the generators' copies and money: a master row per receipt and
// cheque line, the journal heads, a week of every agent's returns, a year of weekly closings,
// the staff directory, the scheme master, and subscribers with scheme enrolments (the first
// agent a large stall with 400 of them).
void generateWindowInputs(Db& db, const QString& masterDb, const QString& hrDb, int agents) {
  // The text defines a row source n with a column i running from 1 to the number of agents. It
  // goes in front of a SELECT, or is continued with a further row source as the returns below do.
  const QString n = bench::numbered(1, agents);
  // Each receipt line gets a master of its own, coded M, product and number. Because the match is
  // one to one, the consolidated list and the line list can later be checked against the same
  // plain count and sum.
  db.exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total, rec_use_flag)"
          " SELECT unit_code, CONCAT('M', rec_product_code, rec_no), rec_date, rec_agent_code, rec_total, rec_use_flag"
          " FROM circ_receipt");
  // The expression must stay the same as the one that made the master codes above, or the receipts
  // would point at masters that do not exist.
  db.exec("UPDATE circ_receipt SET rec_master_no = CONCAT('M', rec_product_code, rec_no)");
  db.exec("INSERT INTO circ_pdcmaster (unit_code, pdc_code, pdc_date, pdc_agent_code, pdc_total)"
          " SELECT unit_code, CONCAT('M', pdc_no), pdc_date, pdc_agent_code, pdc_total FROM circ_pdc");
  db.exec("UPDATE circ_pdc SET pdc_master_no = CONCAT('M', pdc_no)");
  db.exec("INSERT IGNORE INTO accountheads (ac_code, ac_name) VALUES ('JE00011', 'CHEQUE DISHONOURED'),"
          " ('JE00005', 'SECURITY ADJUSTMENT')");
  // m counts k from 0 to 6, and pairing it with n gives each agent one return on each day from 1
  // to 7 October 2012: 35,000 rows at 5,000 agents. Copies run from 1 to 9 by agent number. Codes
  // are padded to five digits, and LPAD cuts longer numbers, so agent numbers must stay below
  // 100,000 to remain distinct.
  db.exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_agent_serialno, return_agent_code,"
          " return_product_code, return_copies, return_margin, return_sale_copy) " + n +
          ", m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 6) SELECT 'U01', CONCAT('RT', i, '-', k),"
          " DATE_ADD('2012-10-01', INTERVAL k DAY), CONCAT('S', LPAD(i, 5, '0')), CONCAT('A', LPAD(i, 5, '0')), 'ZAV',"
          " 1 + MOD(i, 9), 2, 10 FROM n, m");
  // 52 weeks for each of three units make 156 rows but only 52 different period texts. Week 0 is
  // "01/04/2012 - 07/04/2012", and week 51 is dated 30 March 2013, so every closing falls inside
  // the year that the period-wise frame asks for.
  db.exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) " +
          bench::numbered(0, 51) +
          "SELECT u.code, 'ZAV', 'BILL', DATE_ADD('2012-04-07', INTERVAL i WEEK), CONCAT(DATE_FORMAT(DATE_ADD('2012-04-01',"
          " INTERVAL i WEEK), '%d/%m/%Y'), ' - ', DATE_FORMAT(DATE_ADD('2012-04-07', INTERVAL i WEEK), '%d/%m/%Y'))"
          " FROM n, (SELECT 'U01' AS code UNION ALL SELECT 'U02' UNION ALL SELECT 'U03') u");
  db.exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority) VALUES"
          " ('U01', 'Bench Unit', 1), ('U02', 'Second', 2), ('U03', 'Third', 3)");
  // The access rows belong to user 1, and the debtors statement check counts that user's rows, so
  // the working context must carry the same user id for the two to agree.
  db.exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02'),"
          " (1, 'U03')");
  db.exec("INSERT IGNORE INTO " + qualified(masterDb, "userdetails") + " (user_id, user_name) VALUES (1, 'BENCH')");
  // The company's staff do not grow with the agents: 3,000 numbers, nine in ten in use.
  const QString staff = bench::numbered(1, 3000);
  // Departments D1 to D40 cover every code that the employees below can get: 1 + MOD(i, 40) gives
  // D40 for employee 39 and D1 again for employee 40.
  db.exec("INSERT INTO " + qualified(hrDb, "hr_department") + " (dept_code, dept_name, comp_code) " +
          bench::numbered(1, 40) + "SELECT CONCAT('D', i), CONCAT('DEPARTMENT ', i), 'ZQ' FROM n");
  db.exec("INSERT INTO " + qualified(hrDb, "hr_employee") +
          " (emp_slno, emp_name, emp_dept_code, emp_unit_code, comp_code, emp_mail) " + staff +
          "SELECT CONCAT('E', i), CONCAT('EMPLOYEE ', i), CONCAT('D', 1 + MOD(i, 40)), ELT(1 + MOD(i, 3), 'U01', 'U02',"
          " 'U03'), 'ZQ', CONCAT('e', i, '@example.com') FROM n");
  // Number i belongs to employee Ei, which is the link the directory's name check joins on. Every
  // tenth number has status 1, leaving 2,700 of the 3,000 with the status 0 that the directory
  // checks count.
  db.exec("INSERT INTO " + qualified(masterDb, "acc_telnomaster") +
          " (tel_no, tel_sub_code, tel_provider_code, tel_flag, tel_status) " + staff +
          "SELECT CONCAT('94470', LPAD(i, 5, '0')), CONCAT('E', i), 'PSPTVM0000002', 0, IF(MOD(i, 10) = 0, 1, 0) FROM n");
  // The scheme master of a large unit: 300 schemes of the product.
  db.exec("INSERT INTO circ_schememaster (sch_code, sch_name, sch_tmp_name, unit_code, sch_pdt_code, sch_years, sch_amt) " +
          bench::numbered(1, 300) +
          "SELECT CONCAT('SC', i), CONCAT('SCHEME ', i), CONCAT('SLIP ', i), 'U01', 'ZAV', 1, 100 + i FROM n");
  // SCH is the scheme that all the enrolments below name, kept apart from the numbered ones that
  // only fill the master list.
  db.exec("INSERT INTO circ_schememaster (sch_code, sch_name, sch_tmp_name, unit_code, sch_pdt_code) VALUES"
          " ('SCH', 'SPONSORED', 'SPONSORED', 'U01', 'ZAV')");
  // This ties the scheme to a copy type. Its type value of 1 places its copies among the sold and
  // scheme copies in the plain figure, and its code is what the tally slip check looks for among
  // the agent's lines.
  db.exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code, copy_priority) VALUES"
          " ('CP00000501', 'SPONSORED SCHEME', 1, 'SCH', 501)");
  // Two subscribers with an enrolment each per agent; the first agent 400.
  const int enrolments = agents * 2 + 400;
  db.exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno) " +
          bench::numbered(1, enrolments) +
          "SELECT 'U01', CONCAT('SUB', i), CONCAT('SUBSCRIBER ', i), CONCAT('A', LPAD(IF(i <= 400, 1, 1 + MOD(i, " +
          QString::number(agents) + ")), 5, '0')), CONCAT('S', LPAD(IF(i <= 400, 1, 1 + MOD(i, " +
          QString::number(agents) + ")), 5, '0')) FROM n");
  // Enrolment i belongs to subscriber SUBi, so both inserts must run over the same numbers. Starts
  // are spread over 300 days and every ninth enrolment has status 1. On the reading day, 15
  // January 2013, offsets up to 289 have begun, while number 299 starts only on 25 January. The
  // earliest end is 1 April 2013, so none has run out by then.
  db.exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
          " sch_to_date, sch_status) " + bench::numbered(1, enrolments) +
          "SELECT 'U01', i, 'SCH', CONCAT('SUB', i), 'ZAV', DATE_ADD('2012-04-01', INTERVAL MOD(i, 300) DAY),"
          " DATE_ADD('2013-04-01', INTERVAL MOD(i, 300) DAY), IF(MOD(i, 9) = 0, 1, 0) FROM n");
  // The tables have just been filled in bulk, and the server chooses its indexes from table
  // statistics. Refreshing them keeps the timings from resting on estimates made when the tables
  // were smaller. ANALYZE TABLE answers with rows, hence query() here where the other statements
  // use exec().
  for (const char* t : {"circ_receiptmaster", "circ_receipt", "circ_pdc", "circ_pdcmaster", "circ_return",
                        "circ_subscribermaster", "circ_schemedet", "circ_finalize"})
    db.query(QStringLiteral("ANALYZE TABLE ") + t);
}

// Generates one size of data, then times and checks each reading in turn. The bodies passed to
// bench::report write into variables outside them, and the checks after each timing read what the
// last run left there. Readings come before the tally slip rebuild at the end, because that one
// changes the agent's lines.
void run(const QStringList& args, int agents) {
  bench::GeneratedBench base(args, agents);
  Db& db = base.db();
  WorkingContext& c = ctx();
  // The staff schema needs its name in the context before the inputs are generated, since
  // generateWindowInputs is given the name from there, and so is the directory check further down.
  c.HrDb = base.extraSchema("hr");
  bench::generateAgentPlaces(base.gen, base.circDb, agents);
  bench::generate(base.gen, base.circDb, agents, agents * 30);
  bench::generateYearMoney(base.gen, agents);
  // This has to follow the other generators: the receipt and cheque masters are selected out of
  // circ_receipt and circ_pdc, and would come out empty if those tables were not yet filled.
  generateWindowInputs(base.gen, base.masterDb, c.HrDb, agents);
  std::printf("generated in %.1f s\n", base.generationSeconds());
  const int runs = base.runs;

  // ---- the day lists, on the unit's busiest day of each
  const QDate receiptDay = busiest(db, "circ_receipt", "rec_date", "unit_code = 'U01' AND rec_product_code = 'ZAV'").toDate();
  for (const bool consolidated : {true, false}) {
    // The statement is put together outside the timed body, so the figure covers running it and
    // reading its rows, not building its text.
    const ReceiptList::Query q =
        ReceiptList::query(WorkingYear::current(), ctx().UserTypeFlag, receiptDay, consolidated);
    qint64 rows = 0;
    Money amount;
    bench::report(QString("receipt list, busiest day, %1").arg(consolidated ? "consolidated" : "lines"), runs, [&] {
      amount = {};
      // Field 5 is the sixth column of the list's select; a change to that column order has to be
      // followed here, or the amount check compares a different column.
      rows = listRows(db, q.sql, q.params, &amount, 5);
      return QString("%1 rows").arg(rows);
    });
    const QList<QVariantList> plain = db.rows(
        "SELECT COUNT(*), SUM(rec_total) FROM circ_receipt WHERE unit_code = 'U01' AND rec_product_code = 'ZAV'"
        " AND rec_date = ? AND rec_use_flag = 0 AND rec_cancel_flag = 0",
        {receiptDay});
    bench::check(QString("receipt list, %1: rows").arg(consolidated ? "consolidated" : "lines"), rows,
                 plain[0][0].toLongLong());
    bench::check(QString("receipt list, %1: amount").arg(consolidated ? "consolidated" : "lines"), amount,
                 Money::fromVariant(plain[0][1]));
  }
  const QDate pdcDay = busiest(db, "circ_pdc", "pdc_date", "unit_code = 'U01' AND pdc_product_code = 'ZAV'").toDate();
  {
    // Same pattern as the receipts, with the amount in field 4, the fifth column of this list.
    const PdcStore::Query q = PdcStore::dayList(WorkingYear::current(), false, pdcDay, false);
    qint64 rows = 0;
    Money amount;
    bench::report("post-dated cheque list, busiest day", runs, [&] {
      amount = {};
      rows = listRows(db, q.sql, q.params, &amount, 4);
      return QString("%1 rows").arg(rows);
    });
    const QList<QVariantList> plain = db.rows("SELECT COUNT(*), SUM(pdc_total) FROM circ_pdc WHERE unit_code = 'U01'"
                                              " AND pdc_product_code = 'ZAV' AND pdc_date = ?",
                                              {pdcDay});
    bench::check("post-dated cheque list: rows", rows, plain[0][0].toLongLong());
    bench::check("post-dated cheque list: amount", amount, Money::fromVariant(plain[0][1]));
  }
  for (const bool dishonours : {false, true}) {
    // Each kind of journal has a busiest day of its own. Dishonours are picked by journal code
    // with no product condition, product journals by product, and the plain count below uses the
    // same two conditions.
    const QDate journalDay = busiest(db, "circ_journalentry", "je_date",
                                     dishonours ? "unit_code = 'U01' AND je_journal_code = 'JE00011'"
                                                : "unit_code = 'U01' AND je_product_code = 'ZAV'")
                                 .toDate();
    // One flag sets all three switches, so the two rounds time the list with everything off and
    // with everything on, and no mixture of them.
    const SqlPart q = journalListRows(WorkingYear::current(), journalDay, dishonours, dishonours, dishonours);
    qint64 rows = 0;
    Money debit;
    bench::report(QString("journal list, busiest day, %1").arg(dishonours ? "dishonours of every product" : "product"),
                  runs, [&] {
                    debit = {};
                    rows = listRows(db, q.sql, q.params, &debit, 5);
                    return QString("%1 rows").arg(rows);
                  });
    const QList<QVariantList> plain =
        db.rows("SELECT COUNT(*), SUM(je_debit_amt) FROM circ_journalentry WHERE unit_code = 'U01' AND je_date = ?" +
                    QString(dishonours ? " AND je_journal_code = 'JE00011'" : " AND je_product_code = 'ZAV'"),
                {journalDay});
    bench::check(QString("journal list, %1: rows").arg(dishonours ? "dishonours" : "product"), rows,
                 plain[0][0].toLongLong());
    bench::check(QString("journal list, %1: debit").arg(dishonours ? "dishonours" : "product"), debit,
                 Money::fromVariant(plain[0][1]));
  }
  // The generated returns are spread evenly over their seven days, and on such a tie busiest()
  // gives the earliest date.
  const QDate returnDay = busiest(db, "circ_return", "return_date", "unit_code = 'U01' AND return_product_code = 'ZAV'").toDate();
  {
    // No amount is asked for here, so listRows only counts the rows and converts their values.
    const SqlPart q = returnListRows(WorkingYear::current(), returnDay);
    qint64 rows = 0;
    bench::report("return list, busiest day", runs, [&] {
      rows = listRows(db, q.sql, q.params);
      return QString("%1 rows").arg(rows);
    });
    bench::check("return list: rows", rows,
                 db.scalar("SELECT COUNT(*) FROM circ_return WHERE unit_code = 'U01' AND return_product_code = 'ZAV'"
                           " AND return_date = ?",
                           {returnDay})
                     .toLongLong());
  }

  // ---- the statement frames: a year's closed periods, the debtors statement over the user's units
  {
    QStringList periods;
    bench::report("period-wise outstanding frame, a year's closed periods", runs, [&] {
      // Both the reading of the periods and the laying out of the sheet are timed. A new sheet in
      // each run keeps one run's layout from carrying over into the next.
      periods = closedPeriodsBetween(db, c.FinDb, c.ProductCode, QDate(2012, 4, 1), QDate(2013, 3, 31));
      ReportSheet s;
      setPeriodWiseSheet(s, "Daily", "U01", periods);
      return QString("%1 periods").arg(periods.size());
    });
    // Three units close the same weeks, so the plain figure counts distinct period texts; counting
    // rows would give three for each period.
    bench::check("period-wise frame: periods", qint64(periods.size()),
                 db.scalar("SELECT COUNT(DISTINCT entry_period) FROM circ_finalize WHERE product_code = 'ZAV'"
                           " AND entry_type = 'BILL'")
                     .toLongLong());
    QStringList units;
    bench::report("debtors statement frame, the user's units", runs, [&] {
      // The list is appended to below, so it must be emptied in each run; otherwise five runs over
      // three units would leave 15 and the check would fail. value(0) gives an empty string for an
      // entry with no fields, where indexing would not be allowed.
      units.clear();
      for (const QStringList& u : unitsOfUser(Db::shared(), ctx().MasterDb, ctx().UserId)) units << u.value(0);
      ReportSheet s;
      setDebtorsStatement(s, "Daily", units);
      return QString("%1 units").arg(units.size());
    });
    bench::check("debtors statement: units", qint64(units.size()),
                 db.scalar("SELECT COUNT(*) FROM " + qualified(base.masterDb, "unitaccess") + " WHERE user_id = 1")
                     .toLongLong());
  }

  // ---- the staff directory and the scheme master list
  {
    qint64 rows = 0, found = 0;
    // Reading, layout and filling are timed together, as the window needs all three before it can
    // show the list.
    bench::report("staff directory, every number", runs, [&] {
      ReportSheet s;
      layOutDirectoryList(s);
      const QList<DirectoryEntry> all = staffDirectory(db, WorkingYear::current(), QString());
      fillDirectoryList(s, all);
      rows = all.size();
      return QString("%1 numbers").arg(rows);
    });
    bench::report("staff directory, searched by a name", runs, [&] {
      // The name matches as part of a longer one: 12, 120 to 129 and 1200 to 1299 make 111 of the
      // generated employees. Eleven of those end in 0 and so have a number with status 1, which
      // leaves 100 to be found.
      found = staffDirectory(db, WorkingYear::current(), "EMPLOYEE 12").size();
      return QString("%1 numbers").arg(found);
    });
    const QString tel = qualified(base.masterDb, "acc_telnomaster");
    bench::check("staff directory: numbers", rows,
                 db.scalar("SELECT COUNT(*) FROM " + tel + " WHERE tel_status = 0").toLongLong());
    bench::check("staff directory: found", found,
                 db.scalar("SELECT COUNT(*) FROM " + tel + " t JOIN " + qualified(c.HrDb, "hr_employee") +
                           " e ON e.emp_slno = t.tel_sub_code WHERE t.tel_status = 0 AND e.emp_name LIKE '%EMPLOYEE 12%'")
                     .toLongLong());
    qint64 schemes = 0;
    bench::report("scheme master list", runs, [&] {
      schemes = schemeListRows(db, WorkingYear::current()).size();
      return QString("%1 schemes").arg(schemes);
    });
    bench::check("scheme master list: schemes", schemes,
                 db.scalar("SELECT COUNT(*) FROM circ_schememaster WHERE sch_disabled = 0 AND sch_pdt_code = 'ZAV'")
                     .toLongLong());
  }

  // ---- one agent's print order and tally slip: the agent with most copy lines
  const QString agent =
      busiest(db, "circ_ag_copy", "agent_code", "unit_code = 'U01' AND agent_product_code = 'ZAV'").toString();
  const QString serial = db.scalar("SELECT agent_serialno FROM circ_agdetails WHERE agent_code = ?", {agent}).toString();
  // The agent with most amendments need not be the one with most copy lines, so it is looked up
  // apart, with its own serial number for the report.
  const QString amended =
      busiest(db, "amendment", "amendment_agent_code", "unit_code = 'U01' AND amendment_product_code = 'ZAV'").toString();
  const QString amendedSerial =
      db.scalar("SELECT agent_serialno FROM circ_agdetails WHERE agent_code = ?", {amended}).toString();
  // One day serves the print order, the detail lists and the tally slip, so their figures can be
  // set against each other and against the plain one.
  const QDate day(2013, 1, 15);
  // The counts printed here go by agent code alone, without the unit and product conditions that
  // chose the agents. They describe the load and are not checked.
  std::printf("agent with most lines %s (%d lines), with most amendments %s (%d rows)\n", qPrintable(agent),
              db.scalar("SELECT COUNT(*) FROM circ_ag_copy WHERE agent_code = ?", {agent}).toInt(), qPrintable(amended),
              db.scalar("SELECT COUNT(*) FROM amendment WHERE amendment_agent_code = ?", {amended}).toInt());
  {
    // The sold and scheme copies of the day, from the history of the agent's lines.
    CopiesScope scope = CopiesScope::unflaggedOnly(WorkingYear::current());
    // Narrowing the scope to the agent makes the plain figure comparable with the readings below,
    // which are for that agent alone.
    scope.agentCode = agent;
    std::map<QString, int> kinds;
    for (const QVariantList& r : db.rows("SELECT copy_code, copy_type FROM copytypemaster")) kinds[r[0].toString()] = r[1].toInt();
    int plainSoldAndScheme = 0;
    // Types 0 and 1 are counted and higher ones left out. The test with count() must come first:
    // indexing the map with an unknown type would add it with the value 0, and its copies would
    // then be counted as sold.
    for (const LineCopies& l : copiesOnDateFromHistory(db, scope, day))
      if (kinds.count(l.line.copyType) && kinds[l.line.copyType] <= 1) plainSoldAndScheme += l.copies;

    CopyFigures po, tally;
    bench::report("print order figures of the agent (Show)", runs, [&] {
      po = agentPrintOrderFigures(db, agent, day);
      return QString("%1 copies").arg(po.total());
    });
    // The three parts together match the types up to 1 in the plain figure. Copies outside these
    // parts, such as unbilled free ones, are left out on both sides.
    bench::check("print order figures: sold and scheme copies", po.sale() + po.billableFree + po.scheme,
                 plainSoldAndScheme);
    qint64 listed = 0;
    std::map<AgentDetailList, qint64> perList;
    bench::report("print order detail lists of the agent, all six", runs, [&] {
      listed = 0;
      // The assignment is done first and its value then added, so each list's size is kept for its
      // own check while the total grows. A later run overwrites the sizes, and listed is set to
      // zero at the start of each.
      for (AgentDetailList l : {AgentDetailList::Scheme, AgentDetailList::PureSale, AgentDetailList::BillableFree,
                                AgentDetailList::Free, AgentDetailList::SubscriberSales, AgentDetailList::OtherSale})
        listed += perList[l] = qint64(agentDetailList(db, l, agent, day, WorkingYear::current()).size());
      return QString("%1 rows").arg(listed);
    });
    // Each list's rows counted plainly from its table, with the list's conditions.
    const QString ofUnit = "JOIN circ_subscribermaster s ON s.unit_code = 'U01' AND s.sub_code = ";
    const QString free = "SELECT COUNT(*) FROM circ_freedet f " + ofUnit +
                         "f.free_sub_code WHERE f.unit_code = 'U01' AND f.free_agent_code = ? AND f.free_disabled <> 1"
                         " AND f.free_start_date <= ? AND f.free_pdt_code = 'ZAV' AND f.free_bill = ";
    const QString lines = "SELECT COUNT(*) FROM circ_ag_copy g ";
    const QString lineOf = " g.unit_code = 'U01' AND g.agent_code = ? AND g.agent_product_code = 'ZAV'"
                           " AND g.agent_current_copy > 0 AND g.agent_scheme_code = ''";
    // Each entry holds a list, its label, its plain count and the values to bind, which must
    // follow the order of the question marks in the joined text. The free list adds two counts,
    // one from circ_freedet and one from the agent's lines, so it binds agent, day and agent
    // again. In the last entry a row with jx_crm_flag 3 counts whatever its start flag, and others
    // need jx_start_flag 1.
    for (const auto& [list, name, sql, params] : std::initializer_list<std::tuple<AgentDetailList, const char*, QString, QVariantList>>{
             {AgentDetailList::Scheme, "scheme", "SELECT COUNT(*) FROM circ_schemedet d " + ofUnit +
                  "d.sch_sub_code JOIN circ_schememaster m ON m.sch_code = d.sch_code WHERE d.unit_code = 'U01'"
                  " AND s.sub_agent_code = ? AND d.sch_status <> 1 AND d.sch_from_date <= ? AND d.sch_pdt_code = 'ZAV'", QVariantList{agent, day}},
             {AgentDetailList::PureSale, "pure sale", lines + "WHERE" + lineOf + " AND g.agent_sub_code LIKE 'DEF%'", QVariantList{agent}},
             {AgentDetailList::BillableFree, "billable free", free + "1 AND f.free_copies > 0", QVariantList{agent, day}},
             {AgentDetailList::Free, "free", "SELECT (" + free + "0) + (" + lines + ofUnit + "g.agent_sub_code WHERE" +
                  lineOf + " AND g.agent_copy_type = '" + CopyTypeCode::UnbilledFree + "')", QVariantList{agent, day, agent}},
             {AgentDetailList::SubscriberSales, "subscriber sales", lines + ofUnit + "g.agent_sub_code AND s.sub_agent_code = g.agent_code"
                  " WHERE" + lineOf + " AND g.agent_copy_type = '" + CopyTypeCode::OwnSale + "' AND g.agent_sub_code <> ''", QVariantList{agent}},
             {AgentDetailList::OtherSale, "other sales", "SELECT COUNT(*) FROM circ_jx j " + ofUnit +
                  "j.jx_sub_code JOIN copytypemaster t ON t.copy_code = j.jx_copy_type WHERE j.unit_code = 'U01'"
                  " AND j.jx_agent_code = ? AND j.jx_status = 0 AND j.jx_copies > 0 AND j.jx_pdt_code = 'ZAV'"
                  " AND ((j.jx_start_flag = 1 AND j.jx_crm_flag <> 3) OR j.jx_crm_flag = 3)", QVariantList{agent}}}) {
      bench::check(QString("print order detail list, %1: rows").arg(name), perList[list], db.scalar(sql, params).toLongLong());
    }
    std::vector<AgentDetailRow> schemeRows;
    bench::report("print order scheme list of the large stall (400 enrolments)", runs, [&] {
      // Of the first 400 enrolments, 44 have status 1, and numbers 290 to 299 start after the day,
      // with 297 already among the 44. That leaves 347, and at 5,000 or 20,000 agents the two from
      // the later rounds also qualify, making 349.
      schemeRows = agentDetailList(db, AgentDetailList::Scheme, "A00001", day, WorkingYear::current());
      return QString("%1 rows").arg(schemeRows.size());
    });
    bench::check("print order scheme list of the large stall", qint64(schemeRows.size()),
                 db.scalar("SELECT COUNT(*) FROM circ_schemedet d JOIN circ_subscribermaster s ON s.sub_code ="
                           " d.sch_sub_code WHERE s.sub_agent_code = 'A00001' AND d.sch_status <> 1 AND d.sch_from_date <= ?",
                           {day})
                     .toLongLong());
    AgentAmendmentReport report;
    bench::report("print order amendments of the most amended agent, a year", runs, [&] {
      report = agentAmendmentReport(db, WorkingYear::current(), WorkSession::current(), amended, amendedSerial,
                                    bench::kYearFrom, bench::kYearTo);
      return QString("%1 rows").arg(report.rows.size());
    });
    // The start date is left out and the end date taken in: an amendment dated on kYearFrom itself
    // is not counted, one dated on kYearTo is. Rows with another use flag drop out here although
    // they counted when the agent was chosen.
    bench::check("amendment report: rows", qint64(report.rows.size()),
                 db.scalar("SELECT COUNT(*) FROM amendment WHERE amendment_agent_code = ? AND amendment_use_flag = 0"
                           " AND amendment_date > ? AND amendment_date <= ?",
                           {amended, bench::kYearFrom, bench::kYearTo})
                     .toLongLong());

    // This must come before the rebuild below, which changes the lines, so that it is compared
    // with the plain figure for the same state of the data.
    bench::report("tally slip copies of the agent (Show Copies)", runs, [&] {
      tally = tallySlipFigures(db, WorkingYear::current(), agent, day);
      return QString("%1 copies").arg(tally.total());
    });
    bench::check("tally slip copies: sold and scheme copies", tally.sale() + tally.billableFree + tally.scheme,
                 plainSoldAndScheme);
    for (const QString& who : {agent, QStringLiteral("A00001")}) {
      const QString whoSerial = db.scalar("SELECT agent_serialno FROM circ_agdetails WHERE agent_code = ?", {who}).toString();
      // The shown lines are read once, before the timing, and the same record is handed to every
      // run, so the figure covers the rebuild without this reading.
      ShownRecord shown = shownAgentLines(db, WorkingYear::current(), who, whoSerial);
      bench::report(QString("tally slip rebuild of %1 (Tally Slip)").arg(who == agent ? "the agent" : "the large stall"),
                    runs, [&] {
                      rebuildSchemeLines(db, WorkingYear::current(), shown, who, whoSerial, day);
                      return QString();
                    });
      // The copy type was added after the agents' lines were generated, so lines of this type come
      // from the rebuild. The check follows all the runs, so it also shows that repeating the
      // rebuild does not pile up lines: one must remain for each enrolment open and in force on
      // the day. Unlike the print order list, the end date counts here too.
      bench::check(QString("tally slip rebuild of %1: scheme lines").arg(who),
                   db.scalar("SELECT COUNT(*) FROM circ_ag_copy WHERE agent_code = ? AND agent_copy_type = 'CP00000501'",
                             {who})
                       .toLongLong(),
                   db.scalar("SELECT COUNT(*) FROM circ_schemedet d JOIN circ_subscribermaster s ON s.sub_code ="
                             " d.sch_sub_code WHERE s.sub_agent_code = ? AND d.sch_status <> 1 AND d.sch_from_date <= ?"
                             " AND d.sch_to_date >= ?",
                             {who, day, day})
                       .toLongLong());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The application object has to exist before any database work, as Qt loads its SQL drivers as
  // plugins through it.
  QCoreApplication app(argc, argv);
  // run() builds its own GeneratedBench for each size, so every size is generated and timed by
  // itself. The value returned by eachSize becomes the exit status of the program.
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
