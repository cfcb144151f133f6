// Times the other-sales lists over a unit of N agents (5,000 and 20,000 unless told) with four
// orders and four subscribers an agent, call records for half the orders among twenty other
// entries an agent, staff canvassers: the orders list, the call centre's approval list and the
// copy start list, each unfiltered and narrowed by a subscriber code, with their summaries. The
// lists and summaries are checked against plain counts of the orders, the summaries group by group
// against a plain grouping of them, and the other-sales list's
// call record of each order against a plain reading, also once orders have several.
#include <functional>
#include <limits>

#include "common/core/DbBulk.h"

#include "OtherSalesOrdersData.h"
#include "othersales/core/OtherSalesList.h"
#include "othersales/core/StartList.h"

using namespace circ;
using namespace circ::othersales;

namespace {

void run(const QStringList& args, int kAgents) {
  {
    bench::BenchDatabase base(bench::serverInfoPath(args));
    Db& db = base.db();
    const int kOrders = bench::argValue(args, "--orders", kAgents * 4);
    const int kSubscribers = bench::argValue(args, "--subscribers", kAgents * 4);
    const int kOtherCalls = bench::argValue(args, "--other-calls", kAgents * 20);
    const QDate yearStart(2012, 4, 1);
    WorkingContext& c = ctx();
    c.CrmDb = base.extraSchema("crm");
    c.HrDb = base.extraSchema("hr");
    QElapsedTimer fill;
    fill.start();
    db.exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Daily')");
    bench::insertOrderAgents(db, kAgents);
    bench::insertOrderSubscribers(db, kSubscribers, kAgents);
    bench::insertOtherSalesOrders(db, kOrders, kAgents, kSubscribers, yearStart);
    bench::insertRows(db, "INSERT INTO " + qualified(c.HrDb, "hr_employee") + " (emp_slno, emp_name, emp_dept_code)", 3,
                      200, [](int i) { return QVariantList{QString("E%1").arg(i), QString("STAFF %1").arg(i), QString("D%1").arg(i % 12)}; });
    bench::insertRows(db, "INSERT INTO " + qualified(c.HrDb, "hr_department") + " (dept_code, dept_name, comp_code)", 3, 12,
                      [](int i) { return QVariantList{QString("D%1").arg(i), QString("DEPARTMENT %1").arg(i), "ZQ"}; });
    db.exec("INSERT INTO " + qualified(c.CrmDb, "crm_status") + " VALUES ('1', 'CALLED'), ('2', 'VERIFIED')");
    db.exec("INSERT INTO " + qualified(c.CrmDb, "crm_response") + " VALUES ('R1', 'WILL TAKE'), ('R2', 'TAKING')");
    bench::insertRows(db,
                      "INSERT INTO " + qualified(c.CrmDb, "crm_master") +
                          " (token_no, crm_scheme_code, crm_init_entry_status, crm_entry_status, crm_init_res_code,"
                          " crm_res_code, crm_level)",
                      7, kOrders / 2, [](int i) {
                        return QVariantList{QString("T%1").arg(i), QString("JX%1").arg(2 * i, 6, 10, QChar('0')), "1", "2",
                                            "R1", "R2", 1 + i % 2};
                      });
    // The call centre's records of other entries (scheme enrolments) share the table.
    bench::insertRows(db,
                      "INSERT INTO " + qualified(c.CrmDb, "crm_master") +
                          " (token_no, crm_scheme_code, crm_init_entry_status, crm_entry_status, crm_level)",
                      5, kOtherCalls, [](int i) {
                        return QVariantList{QString("Z%1").arg(i), QString("SC%1").arg(i, 8, 10, QChar('0')), "1", "2", 1};
                      });
    db.exec("ANALYZE TABLE circ_jx, circ_subscribermaster, circ_agmaster, circ_agdetails, " +
            qualified(c.CrmDb, "crm_master"));
    std::printf("fixture: %d orders, %d subscribers, %d agents, %d other call records in %.1f s\n", kOrders,
                kSubscribers, kAgents, kOtherCalls, fill.elapsed() / 1000.0);

    // The year the lists read, as their windows hand it in.
    const WorkingYear year = WorkingYear::current();
    // Each list five times: the rows it gives and its times; the rows of the last run.
    auto measure = [](const char* what, const std::function<int()>& list) {
      int rows = 0;
      const bench::Timing t = bench::timeRuns(5, [&] { rows = list(); });
      bench::printFigure(what, t, QString("%1 rows").arg(rows));
      return qint64(rows);
    };
    // The orders of the unit and product not cancelled, read plainly; `bySubscriber` keeps those
    // of a subscriber of the unit whose code holds the one typed.
    const QString oneSubscriber = "SB000121";
    auto plainOrders = [&](const QString& condition, bool bySubscriber) {
      return db.scalar("SELECT COUNT(*) FROM circ_jx j" +
                           QString(bySubscriber ? " JOIN circ_subscribermaster s ON s.sub_code = j.jx_sub_code"
                                                  " AND s.unit_code = j.unit_code AND s.sub_code LIKE ?"
                                                : "") +
                           " WHERE j.unit_code = 'U01' AND j.jx_pdt_code = 'ZAV' AND j.jx_cancel_flag = 0 AND " + condition,
                       bySubscriber ? QVariantList{"%" + oneSubscriber + "%"} : QVariantList{})
          .toLongLong();
    };
    auto counted = [](const QList<SummaryGroup>& groups) {
      qint64 n = 0;
      for (const SummaryGroup& g : groups) n += g.count;
      return n;
    };
    QList<SummaryGroup> summary;
    // The summary's groups differing, by place, from a plain grouping of the same orders.
    auto summaryDiffering = [&](const QList<SummaryGroup>& groups, const QString& condition) {
      BulkReader q(db,
                   "SELECT jx_can_date, jx_can_name, COUNT(*) FROM circ_jx j WHERE j.unit_code = 'U01'"
                   " AND j.jx_pdt_code = 'ZAV' AND j.jx_cancel_flag = 0 AND " + condition +
                       " GROUP BY jx_can_name, jx_can_date ORDER BY jx_can_date, jx_can_name");
      qint64 differing = 0, at = 0;
      for (; q.next(); ++at)
        if (at >= groups.size() || groups[at].canvassedOn != q.date(0) || groups[at].canvasser != q.text(1) ||
            groups[at].count != q.integer(2))
          ++differing;
      return differing + std::abs(groups.size() - at);
    };
    // The list as its window shows it: a block of rows read straight from the result.
    measure("other-sales list, unfiltered", [&] { return orderListBlock(db, {}, year)->rowCount(); });
    OrderListFilter orders;
    orders.subCode = oneSubscriber;
    bench::check("other-sales list, one subscriber: orders",
                 measure("other-sales list, one subscriber",
                         [&] { return orderListBlock(db, orders, year)->rowCount(); }),
                 plainOrders("TRUE", true));
    const QString notWithdrawn = "j.jx_crm_flag <> 3", approved = "j.jx_crm_flag = 1";
    bench::check("approval list, unfiltered: orders not withdrawn",
                 measure("approval list, unfiltered", [&] { return int(approvalListRows(db, {}, year).size()); }),
                 plainOrders(notWithdrawn, false));
    ApprovalFilter approval;
    approval.subCode = oneSubscriber;
    bench::check("approval list, one subscriber: orders not withdrawn",
                 measure("approval list, one subscriber",
                         [&] { return int(approvalListRows(db, approval, year).size()); }),
                 plainOrders(notWithdrawn, true));
    measure("approval summary", [&] { return int((summary = approvalSummary(db, {}, year)).size()); });
    bench::check("approval summary: orders counted", counted(summary), plainOrders(notWithdrawn, false));
    bench::check("approval summary: groups differing from a plain grouping", summaryDiffering(summary, notWithdrawn),
                 qint64(0));
    bench::check("start list, unfiltered: approved orders",
                 measure("start list, unfiltered", [&] { return int(startListRows(db, {}, year).size()); }),
                 plainOrders(approved, false));
    StartListFilter start;
    start.subCode = oneSubscriber;
    bench::check("start list, one subscriber: approved orders",
                 measure("start list, one subscriber", [&] { return int(startListRows(db, start, year).size()); }),
                 plainOrders(approved, true));
    measure("start summary", [&] { return int((summary = startListSummary(db, {}, year)).size()); });
    bench::check("start summary: approved orders counted", counted(summary), plainOrders(approved, false));
    bench::check("start summary: groups differing from a plain grouping", summaryDiffering(summary, approved), qint64(0));
    bench::check("other-sales list: every order not cancelled", qint64(orderListRows(db, {}, year).size()),
                 db.scalar("SELECT COUNT(*) FROM circ_jx WHERE jx_cancel_flag = 0").toLongLong());

    // The list read in stretches at once against one reading of the whole, cell by cell.
    {
      const std::shared_ptr<SheetRows> stretched = orderListBlock(db, {}, year);
      const std::shared_ptr<SheetRows> whole = orderListBlock(db, {}, year, {}, std::numeric_limits<int>::max());
      qint64 differing = std::abs(qint64(stretched->rowCount()) - whole->rowCount());
      for (int r = 0; r < std::min(stretched->rowCount(), whole->rowCount()); ++r)
        for (int col = 1; col <= whole->columnCount(); ++col) {
          const SheetRows::Cell a = stretched->cell(r, col), b = whole->cell(r, col);
          if (a.kind != b.kind || a.text != b.text || a.number != b.number) {
            ++differing;
            break;
          }
        }
      bench::check("other-sales list in stretches: rows differing from one reading", differing, qint64(0));
    }
    // Each order's call record, read plainly: the record of its code whose token sorts last.
    const QString crm = c.CrmDb;
    auto plainCalls = [&] {
      QStringList out;
      BulkReader q(db,
                   "SELECT j.jx_code, cr.token_no, si.status_name, IF(cr.crm_level <> 1, sf.status_name, NULL),"
                   " ri.res_desc, rf.res_desc FROM circ_jx j LEFT JOIN " + qualified(crm, "crm_master") +
                       " cr ON cr.token_no = (SELECT x.token_no FROM " + qualified(crm, "crm_master") +
                       " x WHERE x.crm_scheme_code = j.jx_code ORDER BY x.token_no DESC LIMIT 1)"
                       " LEFT JOIN " + qualified(crm, "crm_status") + " si ON si.status_code = cr.crm_init_entry_status"
                       " LEFT JOIN " + qualified(crm, "crm_status") + " sf ON sf.status_code = cr.crm_entry_status"
                       " LEFT JOIN " + qualified(crm, "crm_response") + " ri ON ri.res_code = cr.crm_init_res_code"
                       " LEFT JOIN " + qualified(crm, "crm_response") + " rf ON rf.res_code = cr.crm_res_code"
                       " WHERE j.unit_code = 'U01' AND j.jx_pdt_code = 'ZAV' AND j.jx_cancel_flag = 0"
                       " ORDER BY j.jx_code");
      while (q.next())
        out << QStringList{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)}.join('|');
      return out;
    };
    // The rows of the list whose code and call record differ from the plain reading's, by place.
    auto callsDiffering = [&] {
      const QStringList plain = plainCalls();
      const std::shared_ptr<SheetRows> block = orderListBlock(db, {}, year);
      namespace C = OrderListCol;
      qint64 differing = std::abs(qint64(plain.size()) - block->rowCount());
      for (int r = 0; r < std::min(int(plain.size()), block->rowCount()); ++r) {
        QStringList shown;
        for (int col : {int(C::Code), int(C::TokenNo), int(C::InitialStatus), int(C::FinalStatus),
                        int(C::InitialResponse), int(C::FinalResponse)})
          shown << block->cell(r, col).text;
        if (shown.join('|') != plain[r]) ++differing;
      }
      return differing;
    };
    bench::check("other-sales list: each order's call record, rows differing", callsDiffering(), qint64(0));
    // The call centre calls again on one order in ten (a later token, and for one in thirty an
    // earlier one too, in another case): the list shows the latest record of each.
    bench::insertRows(db,
                      "INSERT INTO " + qualified(c.CrmDb, "crm_master") +
                          " (token_no, crm_scheme_code, crm_init_entry_status, crm_entry_status, crm_init_res_code,"
                          " crm_res_code, crm_level)",
                      7, kOrders / 10, [](int i) {
                        return QVariantList{QString("U%1").arg(i), QString("JX%1").arg(10 * i, 6, 10, QChar('0')), "2", "1",
                                            "R2", "R1", 2};
                      });
    bench::insertRows(db,
                      "INSERT INTO " + qualified(c.CrmDb, "crm_master") +
                          " (token_no, crm_scheme_code, crm_init_entry_status, crm_entry_status, crm_level)",
                      5, kOrders / 30, [](int i) {
                        return QVariantList{QString("a%1").arg(i), QString("jx%1").arg(30 * i, 6, 10, QChar('0')), "2", "2", 2};
                      });
    bench::check("other-sales list: each order's latest call record, rows differing", callsDiffering(), qint64(0));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
