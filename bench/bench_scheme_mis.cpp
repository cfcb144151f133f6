// Times the scheme-detail reports over a year of one unit of N agents (--agents, 5,000 and
// 20,000 unless told): ten enrolments an agent's subscribers made, in 20 schemes (20,000 at 2,000 agents), 30
// general receipts an agent over five schemas (the year's, two closed accounts years, the
// previous and the current one; a tenth of the previous year's also standing in a closed year),
// 1.5 pending post-dated cheques and a quarter of a dishonoured cheque an agent, 2,000 employees
// in 30 departments over three units. Each report is one enrolment query, one collection query
// and (the detailed ones) one dishonour query, then the sheet; the MIS summaries (by unit, by
// canvasser, by department) one grouped enrolment query and one collection query; the
// contributors reports one query over the employees. The older detailed report reads the
// enrolments whose subscriber's agent delivers the product (nine in ten; a fiftieth of the agents
// deliver only another), cancelled ones included, and the year schema's receipts alone.
// Usage:
//   build/bench/bench_scheme_mis [--server-info FILE] [--agents 5000,20000] [--enrolments agents x 10]
//                                [--receipts agents x 30] [--reuse SCHEMA]
// --reuse names the circulation schema of a run kept with CIRC_BENCH_KEEP=1 (of one size, given
// with --agents): its data is read again, the other schemas found by its name, nothing generated,
// so that two builds read the same rows one after the other.
#include <QSqlQuery>
#include <functional>

#include "BenchSupport.h"
#include "common/core/Config.h"
#include "common/core/ReportSheet.h"
#include "schemes/core/SchemeCollections.h"
#include "schemes/core/SchemeDetailReports.h"
#include "schemes/core/SchemeDishonours.h"
#include "schemes/core/SchemeEnrolments.h"
#include "schemes/core/SchemeMisReports.h"

using namespace circ;

namespace {

// Cash, cheques and post-dated cheques of every row key.
Money collected(const SchemeCollectionMap& m) {
  Money sum;
  for (const SchemeCollection& c : m) sum += c.cash() + c.cheque() + c.pdc.value_or(Money());
  return sum;
}

// The same read plainly: the year's enrolments (not cancelled) with what was paid on them, and
// every receipt of the sources of unit U01 that names one of them (its scheme, subscriber and
// unit), live and with an amount; the copies the closed year holds of the previous year's
// receipts ("G3-…") are the only receipts standing in two sources, so they are left out there.
Money plainCollected(Db& db, const QStringList& receiptTables, const QStringList& postDatedTables,
                     const QString& closedCopies) {
  const QString enrolments = " circ_schemedet d WHERE d.unit_code = 'U01' AND d.sch_cancel_flag = 0"
                             " AND d.sch_from_date BETWEEN '2012-04-01' AND '2013-03-31'";
  Money sum = bench::plainMoney(db, "SELECT SUM(IFNULL(d.sch_paid_amt, 0) + IFNULL(d.sch_chq_paid_amt, 0)) FROM" + enrolments);
  const auto receipts = [&](const QString& table, const QString& more) {
    return bench::plainMoney(db, "SELECT SUM(r.grec_amount) FROM " + table + " r JOIN" +
                                     enrolments.section(" WHERE ", 0, 0) +
                                     " ON d.sch_slno = r.grec_schemedet_code AND d.sch_sub_code = r.grec_sub_code"
                                     " AND d.sch_code = r.grec_sch_code AND d.unit_code = r.unit_code WHERE " +
                                     enrolments.section(" WHERE ", 1) + " AND r.unit_code = 'U01'"
                                     " AND r.grec_cancel_flag = 0 AND r.grec_schemedet_code <> ''" + more);
  };
  for (const QString& t : receiptTables) sum += receipts(t, t == closedCopies ? " AND r.grec_no NOT LIKE 'G3-%'" : "");
  for (const QString& t : postDatedTables) sum += receipts(t, " AND r.grec_transfer_flag = 0");
  return sum;
}

void run(const QStringList& args, int agents) {
  {
    bench::GeneratedBench base(args, agents);
    Db &db = base.db(), &gen = base.gen;
    const int kAgents = base.agents;
    const int kEnrolments = bench::argValue(args, "--enrolments", 10 * kAgents);
    const int kReceipts = bench::argValue(args, "--receipts", 30 * kAgents);
    const int kPostDated = kAgents * 3 / 2, kDishonours = kAgents / 4, kEmployees = 2000, kDepartments = 30,
              kSchemes = 20;
    const QString reused = bench::reusedSchema(args, db, gen, true);
    // A kept run's schemas are named after its circulation schema, as BenchDatabase names them.
    const auto schemaOf = [&](const QString& kind, const QString& suffix = QString()) {
      return reused.isEmpty() ? base.extraSchema(kind, suffix) : reused + "_" + kind + suffix;
    };
    const QString masterDb = reused.isEmpty() ? base.masterDb : "bm_" + reused.mid(3);
    const QString closed1 = schemaOf("accounts", "_c1"), closed2 = schemaOf("accounts", "_c2");
    const QString prev = schemaOf("accounts", "_p"), acc = schemaOf("accounts", "_a");
    const QString hr = schemaOf("hr");
    Config::setValue("database/hr_schema", hr);
    Config::setValue("ClosedAccountsSchemas", QStringList{closed1, closed2});
    WorkingContext& c = ctx();
    c.AccDb = acc;
    c.AccPrevDb = prev;
    c.HrDb = hr;
    c.MasterDb = masterDb;

    const QDate start(2012, 4, 1);
    if (reused.isEmpty()) {
      const QString units[] = {"U01", "DOZ", "CRP"};
      bench::insertRows(gen, "INSERT INTO " + hr + ".hr_department (dept_code, dept_name)", 2, kDepartments,
                        [](int i) { return QVariantList{QString("D%1").arg(i, 2, 10, QChar('0')), QString("DEPT %1").arg(i)}; });
      // A tenth of the employees are voucher employees.
      bench::insertRows(gen,
                        "INSERT INTO " + hr +
                            ".hr_employee (emp_slno, emp_name, emp_dept_code, emp_unit_code, emp_code_char, emp_code,"
                            " comp_code, emp_type, emp_product_code, emp_doj)",
                        10, kEmployees, [&](int i) {
                          return QVariantList{QString("E%1").arg(i, 5, 10, QChar('0')), QString("EMPLOYEE %1").arg(i),
                                              QString("D%1").arg(i % kDepartments, 2, 10, QChar('0')), units[i % 3],
                                              "EM", QString::number(i), "ZQ",
                                              i % 10 == 7 ? QString("EMPT000000002") : QString("EMPT000000001"),
                                              i % 4 == 0 ? QString("BRV") : QString("ZAV"), QDate(2005, 1, 1).addDays(i)};
                        });
      gen.exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name, unit_priority) VALUES"
               " ('U01', 'UNIT ONE', 1), ('DOZ', 'HEAD OFFICE', 2), ('CRP', 'CORPORATE', 3)"
               " ON DUPLICATE KEY UPDATE unit_priority = VALUES(unit_priority)");
      gen.exec("INSERT IGNORE INTO " + masterDb + ".unitaccess (user_id, unit_code) VALUES (1, 'U01'), (1, 'DOZ'), (1, 'CRP')");
      bench::insertRows(gen, "INSERT INTO circ_schememaster (sch_code, sch_name, sch_amt, sch_pdt_code)", 4, kSchemes,
                        [](int i) { return QVariantList{QString("S%1").arg(i), QString("SCHEME %1").arg(i), 600 + 50 * i, "ZAV"}; });
      bench::insertRows(gen, "INSERT INTO copytypemaster (copy_code, copy_name, copy_scheme_code)", 3, kSchemes, [](int i) {
        return QVariantList{QString("CP%1").arg(100 + i, 8, 10, QChar('0')), QString("SCHEME %1").arg(i), QString("S%1").arg(i)};
      });
      // The agents, each with its details for the product in one of ten editions; a fiftieth
      // deliver only another product, so their subscribers' enrolments stay out of the older report.
      bench::insertRows(gen, "INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)",
                        4, 10, [](int i) {
                          return QVariantList{QString("ED%1").arg(i), QString("EDITION %1").arg(i), "U01", "ZAV"};
                        });
      bench::insertRows(gen, "INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location)", 4, kAgents,
                        [](int i) {
                          return QVariantList{"U01", QString("G%1").arg(i, 5, 10, QChar('0')), QString("AGENT %1").arg(i),
                                              QString("PLACE %1").arg(i % 300)};
                        });
      bench::insertRows(gen,
                        "INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
                        " agent_edition_code)",
                        5, kAgents, [](int i) {
                          return QVariantList{"U01", QString("G%1").arg(i, 5, 10, QChar('0')),
                                              QString("A%1").arg(i, 4, 10, QChar('0')), i % 50 == 3 ? "BRV" : "ZAV",
                                              QString("ED%1").arg(i % 10)};
                        });
      bench::insertRows(gen,
                        "INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_add2, sub_add3,"
                        " sub_phone, sub_agent_code, sub_agent_serialno)",
                        9, kEnrolments, [&](int i) {
                          return QVariantList{"U01", QString("SUB%1").arg(i, 6, 10, QChar('0')), QString("SUBSCRIBER %1").arg(i),
                                              "HOUSE", "STREET", "TOWN", i % 3 ? QString("0481 %1").arg(i) : QString(""),
                                              QString("A%1").arg(i % kAgents, 4, 10, QChar('0')),
                                              QString("G%1").arg(i % kAgents, 5, 10, QChar('0'))};
                        });
      const auto slno = [](int i) { return QString("SDU01%1").arg(i, 8, 10, QChar('0')); };
      const auto scheme = [](int i) { return QString("S%1").arg(i % 20); };
      const auto sub = [](int i) { return QString("SUB%1").arg(i, 6, 10, QChar('0')); };
      // Nine employees in ten canvassed: the rest are the non-contributors.
      bench::insertRows(gen,
                        "INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code,"
                        " sch_from_date, sch_to_date, created_date, created_by, sch_can_code, sch_can_name, sch_can_date,"
                        " sch_reg_no, sch_renewal, sch_paid_amt, sch_chq_paid_amt, sch_cancel_flag)",
                        17, kEnrolments, [&](int i) {
                          const QDate from = start.addDays(i % 365);
                          const QString can = QString("E%1").arg(i % (kEmployees * 9 / 10), 5, 10, QChar('0'));
                          return QVariantList{"U01",   slno(i), scheme(i), sub(i), "ZAV", from, from.addYears(1).addDays(-1),
                                              from.addDays(-3), 1, can, "EMPLOYEE", from.addDays(-4), QString("R%1").arg(i),
                                              i % 5 == 0 ? QString("S1") : QString(""), i % 4 * 100, i % 7 == 0 ? 200 : 0,
                                              i % 50 == 0 ? 1 : 0};
                        });
      // Receipts: a fifth in each source; a tenth of the previous year's also in a closed year.
      const QString sources[] = {c.FinDb + ".circ_genreceipt", closed1 + ".acc_genreceipt", closed2 + ".acc_genreceipt",
                                 prev + ".acc_genreceipt", acc + ".acc_genreceipt"};
      for (int s = 0; s < 5; ++s) {
        const bool accounts = s > 0;
        bench::insertRows(gen,
                          "INSERT INTO " + sources[s] +
                              " (unit_code, grec_no, grec_date, grec_schemedet_code, grec_sch_code, grec_sub_code,"
                              " grec_pay_type, grec_amount, grec_cancel_flag" + (accounts ? ", comp_code)" : ")"),
                          accounts ? 10 : 9, kReceipts / 5, [&](int j) {
                            const int e = (j * 7 + s * 13) % kEnrolments;
                            QVariantList v{"U01", QString("G%1-%2").arg(s).arg(j), start.addDays(j % 365), slno(e), scheme(e),
                                           sub(e), j % 3, 100 + j % 400, j % 40 == 0 ? 1 : 0};
                            if (accounts) v << "ZQ";
                            return v;
                          });
      }
      gen.exec("INSERT INTO " + closed1 + ".acc_genreceipt SELECT * FROM " + prev + ".acc_genreceipt WHERE grec_no LIKE '%0'"
               " AND grec_no NOT IN (SELECT grec_no FROM " + closed1 + ".acc_genreceipt)");
      bench::insertRows(gen,
                        "INSERT INTO " + acc +
                            ".acc_pd_genreceipt (unit_code, comp_code, grec_no, grec_date, grec_schemedet_code, grec_sch_code,"
                            " grec_sub_code, grec_pay_type, grec_amount, grec_transfer_flag)",
                        10, kPostDated, [&](int j) {
                          const int e = (j * 11) % kEnrolments;
                          return QVariantList{"U01", "ZQ", QString("P%1").arg(j), start.addDays(200 + j % 150), slno(e),
                                              scheme(e), sub(e), 1, 500, j % 10 == 0 ? 1 : 0};
                        });
      for (const QString& s : {prev, acc})
        bench::insertRows(gen,
                          "INSERT INTO " + s +
                              ".acc_dischq (dis_code, unit_code, dis_entry_date, dis_total, dis_scheme_slno)",
                          5, kDishonours / 2, [&](int j) {
                            return QVariantList{QString("X%1%2").arg(s == prev ? "P" : "A").arg(j), "U01", start.addDays(j % 300), 250, slno((j * 37) % kEnrolments)};
                          });
      gen.exec("ANALYZE TABLE circ_schemedet, circ_subscribermaster, circ_schememaster, copytypemaster, circ_genreceipt,"
               " circ_agmaster, circ_agdetails, circ_edition");
    }
    std::printf("%s %d agents' %d enrolments, %d receipts over five schemas, %d post-dated cheques,"
                " %d dishonours, %d employees in %.0f ms\n",
                reused.isEmpty() ? "generated" : qPrintable("reusing " + reused + ":"), kAgents, kEnrolments, kReceipts,
                kPostDated, kDishonours, kEmployees, base.generationSeconds() * 1e3);

    QStringList all;
    for (int i = 0; i < kSchemes; ++i) all << QString("S%1").arg(i);
    const WorkingYear working = WorkingYear::current();  // as the windows hand it in
    EnrolmentFilter year;
    year.year = working;
    year.dateKind = int(EnrolmentDate::Start);
    year.from = start;
    year.to = QDate(2013, 3, 31);
    year.schemes = all;
    year.subscriberUnit = "U01";
    const SchemeSheetTitles titles{"DAILY", "UNIT ONE"};
    const Money detailedPlain =
        plainCollected(db, {c.FinDb + ".circ_genreceipt", closed1 + ".acc_genreceipt", closed2 + ".acc_genreceipt",
                            prev + ".acc_genreceipt", acc + ".acc_genreceipt"},
                       {acc + ".acc_pd_genreceipt"}, closed1 + ".acc_genreceipt");
    int rows = 0;
    // The rows of the last run, counted after it.
    const auto report = [&rows](const char* what, int runs, const std::function<void()>& run) {
      const bench::Timing t = bench::timeRuns(runs, run);
      bench::printFigure(what, t, QString("%1 rows").arg(rows));
    };
    {
      CollectionJoin join;
      join.unit = "U01";
      bench::check("detailed report's collections", collected(readSchemeCollections(db, SchemeEnrolments(year),
                                                                        {SchemeEnrolments::kRowKey, {}},
                                                                        ReceiptSources::detailedReport(), join)),
                   detailedPlain);
      EnrolmentFilter mis;
      mis.year = working;
      mis.dateKind = int(EnrolmentDate::Start);
      mis.from = year.from;
      mis.to = year.to;
      mis.schemes = all;
      bench::check("scheme and MIS reports' collections",
                   collected(readSchemeCollections(db, SchemeEnrolments(mis), {SchemeEnrolments::kRowKey, {}},
                                                   ReceiptSources::schemeReports(), CollectionJoin{})),
                   plainCollected(db, {c.FinDb + ".circ_genreceipt", prev + ".acc_genreceipt", acc + ".acc_genreceipt"},
                                  {acc + ".acc_pd_genreceipt"}, {}));
    }

    SchemeDetailOptions detailed;
    detailed.receiptUnit = "U01";
    detailed.from = year.from;
    detailed.to = year.to;
    Money shownCollected;  // the last run's Grand Total of Cash, Cheque and PDC
    report("detailed report of the year (aim 2 s)", 3, [&] {
             ReportSheet s;
             layOutSchemeDetails(s, titles, DetailSheet::Detailed, true);
             const int g = writeSchemeDetails(db, s, SchemeEnrolments(year), detailed);
             rows = g - 6;
             shownCollected = Money();
             for (const int col : {SchemeDetailCol::Cash, SchemeDetailCol::Cheque, SchemeDetailCol::Pdc})
               shownCollected += Money::parse(QString::number(s.number(g, col), 'f', 2));
           });
    bench::check("detailed report's Grand Total of Cash, Cheque and PDC", shownCollected, detailedPlain);
    {
      // The rows against a plain reading of the same enrolments in entry order: each row's
      // enrolment number, Amount, scheme, canvasser's department and user, row by row.
      ReportSheet s;
      layOutSchemeDetails(s, titles, DetailSheet::Detailed, true);
      const int g = writeSchemeDetails(db, s, SchemeEnrolments(year), detailed);
      QSqlQuery q = db.query(
          "SELECT d.sch_slno, m.sch_amt, m.sch_name, IFNULL(dp.dept_name, ''), IFNULL(u.user_name, '')"
          " FROM circ_schemedet d JOIN circ_schememaster m ON m.sch_code = d.sch_code"
          " JOIN circ_subscribermaster s ON s.sub_code = d.sch_sub_code AND s.unit_code = 'U01'"
          " LEFT JOIN " + hr + ".hr_employee e ON e.emp_slno = d.sch_can_code"
          " LEFT JOIN " + hr + ".hr_department dp ON dp.dept_code = e.emp_dept_code"
          " LEFT JOIN " + masterDb + ".userdetails u ON u.user_id = d.created_by"
          " WHERE d.sch_cancel_flag = 0 AND d.sch_from_date BETWEEN '2012-04-01' AND '2013-03-31'"
          " ORDER BY d.created_date, d.sch_slno, d.sch_row_id");
      qint64 agreeing = 0, read = 0;
      for (int row = 5; q.next(); ++row, ++read)
        if (s.text(row, SchemeDetailCol::Enrolment) == q.value(0).toString() &&
            s.number(row, SchemeDetailCol::Amount) == q.value(1).toDouble() &&
            s.text(row, SchemeDetailCol::Scheme) == q.value(2).toString() &&
            s.text(row, SchemeDetailCol::Department) == q.value(3).toString() &&
            s.text(row, SchemeDetailCol::CreatedBy) == q.value(4).toString())
          ++agreeing;
      bench::check("detailed report's rows in entry order with their Amount, scheme, department and user", agreeing,
                   read);
      bench::check("detailed report's rows", qint64(g - 6), read);
    }
    report("  of it, the collections alone", 3, [&] {
             CollectionJoin join;
             join.unit = "U01";
             rows = int(readSchemeCollections(db, SchemeEnrolments(year), {SchemeEnrolments::kRowKey, {}},
                                              ReceiptSources::detailedReport(), join)
                            .size());
           });
    report("  of it, the dishonours alone", 3, [&] { rows = int(readSchemeDishonours(db, SchemeEnrolments(year)).size()); });
    report("enrolment rows of the year one at a time (forEachRow)", 3, [&] {
             rows = 0;
             SchemeEnrolments(year).forEachRow(db, [&](const SchemeEnrolmentRow&) { ++rows; });
           });

    // The older detailed report as its window asks for it: the report unit's enrolments of the
    // year whose subscriber's agent delivers the product, cancelled ones included; the year
    // schema's receipts of the uncancelled ones, by subscriber and scheme.
    EnrolmentFilter older;
    older.year = working;
    older.dateKind = int(EnrolmentDate::Start);
    older.from = year.from;
    older.to = year.to;
    older.subscriberUnit = "U01";
    older.unit = "U01";
    older.agentProduct = "ZAV";
    older.withCancelled = true;
    EnrolmentFilter olderReceipts;
    olderReceipts.year = working;
    olderReceipts.dateKind = older.dateKind;
    olderReceipts.from = older.from;
    olderReceipts.to = older.to;
    olderReceipts.unit = "U01";
    const auto writeOlder = [&](ReportSheet& s) {
      layOutOlderSchemeDetails(s, titles);
      return writeOlderSchemeDetails(db, s, SchemeEnrolments(older), SchemeEnrolments(olderReceipts), "U01", older.from,
                                     older.to);
    };
    report("older detailed report of the year (aim 2 s)", 3, [&] {
             ReportSheet s;
             rows = writeOlder(s) - 6;
           });
    {
      // Row by row against a plain joined reading in entry order: the enrolment number, Amount,
      // Cash and Cheque (empty where no receipt of the kind) and Balance, then the Grand Total.
      namespace O = OlderDetailCol;
      ReportSheet s;
      const int g = writeOlder(s);
      const QString period = " BETWEEN '2012-04-01' AND '2013-03-31'";
      QSqlQuery q = db.query(
          "SELECT d.sch_slno, m.sch_amt, k.cash, k.cheque FROM circ_schemedet d"
          " JOIN circ_schememaster m ON m.sch_code = d.sch_code"
          " JOIN circ_subscribermaster s ON s.sub_code = d.sch_sub_code AND s.unit_code = 'U01'"
          " JOIN circ_agmaster a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = 'U01'"
          " JOIN circ_agdetails ad ON ad.agent_serialno = a.agent_slno AND ad.unit_code = 'U01'"
          " AND ad.agent_product_code = 'ZAV'"
          " JOIN circ_edition ed ON ed.edition_code = ad.agent_edition_code AND ed.edition_master_edition = 'U01'"
          " AND ed.edition_product_code = 'ZAV'"
          " LEFT JOIN (SELECT e.sch_sub_code AS sub, e.sch_code AS sch,"
          " SUM(IF(r.grec_pay_type IN (0, 2), r.grec_amount, NULL)) AS cash,"
          " SUM(IF(r.grec_pay_type IN (0, 2), NULL, r.grec_amount)) AS cheque"
          " FROM circ_genreceipt r JOIN circ_schemedet e ON e.sch_slno = r.grec_schemedet_code"
          " AND e.sch_sub_code = r.grec_sub_code AND e.sch_code = r.grec_sch_code AND e.unit_code = r.unit_code"
          " WHERE r.unit_code = 'U01' AND r.grec_cancel_flag = 0 AND r.grec_amount IS NOT NULL"
          " AND e.sch_cancel_flag = 0 AND e.sch_from_date" + period +
          " GROUP BY e.sch_sub_code, e.sch_code) k ON k.sub = d.sch_sub_code AND k.sch = d.sch_code"
          " WHERE d.unit_code = 'U01' AND d.sch_from_date" + period +
          " ORDER BY d.created_date, d.sch_slno, d.sch_row_id");
      qint64 agreeing = 0, read = 0;
      Money plain[4];  // Amount, Cash, Cheque, Balance
      const auto figureAgrees = [&s](int row, int col, const QVariant& v) {
        return v.isNull() ? s.isEmpty(row, col) : s.number(row, col) == v.toDouble();
      };
      for (int row = 5; q.next(); ++row, ++read) {
        const Money amt = Money::fromVariant(q.value(1)), cash = Money::fromVariant(q.value(2)),
                    cheque = Money::fromVariant(q.value(3));
        plain[0] += amt;
        plain[1] += cash;
        plain[2] += cheque;
        plain[3] += amt - cash - cheque;
        if (s.text(row, O::Enrolment) == q.value(0).toString() && s.number(row, O::Amount) == amt.toDouble() &&
            figureAgrees(row, O::Cash, q.value(2)) && figureAgrees(row, O::Cheque, q.value(3)) &&
            s.number(row, O::Balance) == (amt - cash - cheque).toDouble())
          ++agreeing;
      }
      bench::check("older report's rows in entry order with their Amount, Cash, Cheque and Balance", agreeing, read);
      bench::check("older report's rows", qint64(g - 6), read);
      const int columns[4] = {O::Amount, O::Cash, O::Cheque, O::Balance};
      const char* names[4] = {"Amount", "Cash", "Cheque", "Balance"};
      for (int i = 0; i < 4; ++i)
        bench::checkAmount(QString("older report's Grand Total of %1").arg(names[i]), s.number(g, columns[i]), plain[i]);
    }
    EnrolmentFilter bySchemes = year;
    bySchemes.subscriberUnit.reset();
    bySchemes.unit = "U01";
    report("scheme-wise report of the year (aim 1 s)", 3, [&] {
             ReportSheet s;
             layOutSchemeSummary(s, titles);
             rows = writeSchemeSummary(db, s, SchemeEnrolments(bySchemes), {"U01", false, year.from, year.to}) - 6;
           });
    EnrolmentFilter canvassed;
    canvassed.year = working;
    canvassed.dateKind = int(EnrolmentDate::Start);
    canvassed.from = year.from;
    canvassed.to = year.to;
    canvassed.schemes = all;
    canvassed.unit = "U01";
    canvassed.withCancelled = true;
    report("non-contributors of 2,000 employees (aim 0.5 s)", 5, [&] {
             ReportSheet s;
             layOutNonContributors(s, "DAILY");
             rows = writeNonContributors(
                        s, year.from, year.to,
                        employeesWithoutEnrolments(db, SchemeEnrolments(canvassed), {"U01", "DOZ", "CRP"})) - 4;
           });

    // The scheme MIS reports over the year.
    EnrolmentFilter mis;
    mis.year = working;
    mis.dateKind = int(EnrolmentDate::Start);
    mis.from = year.from;
    mis.to = year.to;
    mis.schemes = all;
    report("MIS summary by unit (aim 1 s)", 5, [&] {
             ReportSheet s;
             SchemeUnitSummary r;
             r.filter = mis;
             r.units = {{"U01", "UNIT ONE"}, {"DOZ", "HEAD OFFICE"}, {"CRP", "CORPORATE"}};
             SchemeUnitSummary::layOut(s, "DAILY");
             rows = r.write(db, s) - 6;
           });
    report("MIS canvasser-wise of every unit (aim 1 s)", 5, [&] {
             ReportSheet s;
             CanvasserSchemeReport r;
             r.filter = mis;
             CanvasserSchemeReport::layOut(s, "DAILY");
             rows = r.write(db, s) - 4;
           });
    for (const bool byDepartment : {false, true})
      report(byDepartment ? "MIS department summary by department (aim 1 s)" : "MIS department summary by unit (aim 1 s)",
             5, [&] {
               ReportSheet s;
               DepartmentSchemeSummary r;
               r.filter = mis;
               r.byDepartment = byDepartment;
               DepartmentSchemeSummary::layOut(s, "DAILY");
               rows = r.write(db, s) - 4;
             });
    ContributorFilter contributors;
    contributors.year = working;
    contributors.dateKind = int(EnrolmentDate::Start);
    contributors.from = year.from;
    contributors.to = year.to;
    contributors.schemes = all;
    contributors.joinedBy = QDate(2012, 1, 1);
    contributors.target = Money::parse("10000");
    report("MIS contributors of every unit (aim 1 s)", 5, [&] {
             ReportSheet s;
             SchemeContributors::layOut(s, false, "DAILY", "");
             rows = SchemeContributors(contributors).write(db, s).totalRow - 4;
           });
    contributors.voucher = true;
    contributors.unit = "U01";
    report("MIS contributors voucher of one unit (aim 1 s)", 5, [&] {
             ReportSheet s;
             SchemeContributors::layOut(s, true, "DAILY", "UNIT ONE");
             rows = SchemeContributors(contributors).write(db, s).totalRow - 4;
           });
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
