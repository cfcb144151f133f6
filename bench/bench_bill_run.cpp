// Times a month's bill run of a 5,000-agent unit: the reads, the computation and the write; the
// run's lines checked against its sources read plainly (copies, amounts, receipts, openings); the
// run's lines written again by each form of bulk write side by side (with a check that each
// stores them as the run did); and the row-by-row form (each agent read on its own, one INSERT a
// line) on 200 agents, scaled, whose lines must equal those of the set-based run. The run is timed
// once the server has written out what the generation changed (--no-settle: at once).
// Usage:
//   build/bench/bench_bill_run [--server-info FILE | --cluster DIR] [--agents 5000,20000] [--rows agents × 40] [--product BRV] [--runs 3] [--no-settle] [--history M] [--reuse SCHEMA [--quick [--delete-bill]]]
// --reuse SCHEMA bills the kept unit of an earlier run (CIRC_BENCH_KEEP=1) again, its period's
// lines and run journals deleted first and its number series set back as they were at its first reuse.
// --quick times only the run and the floor (no checks, other forms, deletion or row-by-row form);
// --quick --delete-bill also Delete Bill beside the server's own DELETE of the same rows.
// --history M first fills the line table and the run journals with M earlier months of the unit's
// bills; the floor is then the INSERT ... SELECT of the run's lines into that table beside them,
// taking turns with the run timed again there.
// With --product BRV the same unit is billed as the evening paper, and Delete Bill of the month is
// timed after the run. With --cluster DIR it runs on node 1 of the cluster of scripts/db-cluster.sh in
// DIR, and Delete Bill is also timed until the other two nodes have applied it.
#include <cstdio>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "billing/core/BillRun.h"
#include "common/core/BulkInsert.h"
#include "common/core/ClosedDates.h"
#include "common/core/DbBulk.h"
#include "copies/core/CopyPosting.h"
#include "common/core/Platform.h"
#include "PlainCopies.h"
#include "support/EarlierBulkForms.h"

using namespace circ;

namespace {

QStringList columnsOf(Db& db, const QString& schema, const QString& table) {
  QStringList out;
  // The columns SELECT * returns: not the table's invisible running key.
  QSqlQuery q = db.query("SELECT column_name FROM information_schema.columns WHERE table_schema = ? AND table_name = ?"
                         " AND extra NOT LIKE '%INVISIBLE%' ORDER BY ordinal_position",
                         {schema, table});
  while (q.next()) out << q.value(0).toString();
  return out;
}

// A count and a checksum of every value of the rows `where` picks: equal for equal rows in any order.
QString fingerprint(Db& db, const QString& table, const QStringList& columns, const QString& where = "1") {
  QStringList values;
  for (const QString& c : columns) values << "IFNULL(" + ident(c) + ", '(null)')";
  QSqlQuery q = db.query("SELECT COUNT(*), SUM(CRC32(CONCAT_WS('|', " + values.join(", ") + "))) FROM " + table +
                         " WHERE " + where);
  q.next();
  return q.value(0).toString() + " rows, checksum " + q.value(1).toString();
}

// A value as a literal of the statement text (for the reference form only).
QString literal(const QVariant& v) {
  if (v.isNull()) return "NULL";
  if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return v.toString();
  if (v.typeId() == QMetaType::QDate) return "'" + v.toDate().toString(Qt::ISODate) + "'";
  return "'" + v.toString().replace("\\", "\\\\").replace("'", "''") + "'";
}

// The run's lines written again into a copy of their table by each form, side by side: the
// bound arrays the program writes with, the plain multi-row INSERT … VALUES of literal values
// (the server's pace from a client), and the earlier forms. Medians of `runs`.
// Returns the median of the server's own INSERT … SELECT of the lines.
// `floorOnly` times the floor alone. `where` picks the run's lines (with --history, the period's).
double compareWriteForms(Db& db, const QString& schema, const QString& table, int runs, bool floorOnly,
                         const QString& where = "1") {
  const QStringList columns = columnsOf(db, schema, table);
  QList<QVariantList> rows;
  if (!floorOnly) {
    BulkReader r(db, "SELECT * FROM " + qualified(schema, table) + " WHERE " + where);
    while (r.next()) {
      QVariantList row;
      for (int c = 0; c < r.columnCount(); ++c) row << r.value(c);
      rows << row;
    }
  }
  const QString copy = qualified(schema, "bench_write_copy");
  db.exec("CREATE TABLE " + copy + " LIKE " + qualified(schema, table));
  std::printf("\nthe run's %lld lines written again into a copy of %s, each form timed %d times:\n",
              floorOnly ? db.scalar("SELECT COUNT(*) FROM " + qualified(schema, table) + " WHERE " + where).toLongLong()
                        : static_cast<long long>(rows.size()),
              qPrintable(table), runs);
  const QString want = fingerprint(db, qualified(schema, table), columns, where);
  double plainMs = 0, arraysMs = 0;
  // The median of `times` writes into the emptied copy, each in one transaction.
  auto medianWrite = [&](int times, const std::function<void()>& write) {
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
      db.exec("TRUNCATE TABLE " + copy);
      QElapsedTimer t;
      t.start();
      Transaction tr(db);
      write();
      tr.commit();
      ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  };
  if (floorOnly) {
    const double median =
        medianWrite(runs, [&] { db.exec("INSERT INTO " + copy + " SELECT * FROM " + qualified(schema, table) + " WHERE " + where); });
    std::printf("  floor: INSERT ... SELECT of the run's table inside the server  median %7.0f ms\n", median);
    db.exec("DROP TABLE " + copy);
    return median;
  }
  auto form = [&](const char* what, const QList<QVariantList>& part, int times, const std::function<void()>& write) {
    const double median = medianWrite(times, write);
    const bool whole = part.size() == rows.size();
    std::printf("  %-58s median %7.0f ms%s\n", what, median,
                whole ? "" : qPrintable(QString(" (%1 rows; scaled %2 ms)").arg(part.size()).arg(median * double(rows.size()) / double(part.size()), 0, 'f', 0)));
    if (whole) bench::check(QString("%1: stored as the run stored them").arg(what), fingerprint(db, copy, columns), want);
    return whole ? median : median * double(rows.size()) / double(part.size());
  };
  arraysMs = form("bound arrays (insertRows), the program's form", rows, runs,
                  [&] { insertRows(db, copy, columns, rows); });
  plainMs = form("plain multi-row INSERT ... VALUES, 1,000 literal rows a statement", rows, runs, [&] {
    for (qsizetype from = 0; from < rows.size(); from += 1000) {
      QStringList tuples;
      for (qsizetype r = from; r < std::min<qsizetype>(rows.size(), from + 1000); ++r) {
        QStringList v;
        for (const QVariant& x : rows[r]) v << literal(x);
        tuples << "(" + v.join(",") + ")";
      }
      db.exec("INSERT INTO " + copy + " VALUES " + tuples.join(","));
    }
  });
  const double floorMs = form("floor: INSERT ... SELECT of the run's table inside the server", rows, runs,
                              [&] { db.exec("INSERT INTO " + copy + " SELECT * FROM " + qualified(schema, table) + " WHERE " + where); });
  form("earlier: one bound JSON value a statement (JSON_TABLE)", rows, runs,
       [&] { test::insertJsonRows(db, schema, "bench_write_copy", columns, rows); });
  const QList<QVariantList> sample = rows.mid(0, std::min<qsizetype>(rows.size(), 5000));
  form("earlier: multi-row VALUES, 500 bound rows a statement", sample, 1,
       [&] { test::insertValueRows(db, copy, columns, sample, 500); });
  std::printf("  bound arrays take %.2f times the plain multi-row INSERT\n", arraysMs / std::max(plainMs, 1.0));
  db.exec("DROP TABLE " + copy);
  return floorMs;
}

// The generation leaves the server writing out hundreds of MB of changed pages and purging its
// undo for a minute or more; the floor below is timed long after that, and a site's bill run never
// follows a million rows written the minute before. The run is timed in the same state: the server
// asked to write its changed pages out at once, and waited for (five minutes at most).
void letTheServerSettle(Db& db) {
  auto status = [&](const char* what, const char* sql) {
    return db.scalar(QString(sql).arg(QString::fromLatin1(what))).toLongLong();
  };
  const char* kStatus = "SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = '%1'";
  const char* kMetric = "SELECT COUNT FROM information_schema.INNODB_METRICS WHERE NAME = '%1'";
  auto dirty = [&] { return status("INNODB_BUFFER_POOL_PAGES_DIRTY", kStatus); };
  auto history = [&] { return status("trx_rseg_history_len", kMetric); };
  const qint64 dirtyBefore = dirty(), historyBefore = history();
  const QVariant pct = db.scalar("SELECT @@GLOBAL.innodb_max_dirty_pages_pct");
  QElapsedTimer t;
  t.start();
  db.exec("SET GLOBAL innodb_max_dirty_pages_pct = 0");
  while ((dirty() > 200 || history() > 1000) && t.elapsed() < 300000) QThread::msleep(200);
  db.exec("SET GLOBAL innodb_max_dirty_pages_pct = " + QString::number(pct.toDouble()));
  std::printf("the server wrote out the generation's %lld changed pages and %lld undo logs in %.1f s (%lld and %lld left)\n",
              dirtyBefore, historyBefore, t.elapsed() / 1000.0, dirty(), history());
}

// Rows of a key and a figure: how many, the figure summed, and a checksum of every row.
struct RowSet {
  QString rows, total, checksum;
  bool operator==(const RowSet&) const = default;
  QString text() const { return rows + " rows, " + total + " in all (checksum " + checksum + ")"; }
};

// `select` yields the rows as columns k (a text) and v (a DECIMAL(16,3)); `with` goes before it.
RowSet rowSet(Db& db, const QString& select, const QVariantList& params, const QString& with = {}) {
  QSqlQuery q = db.query(with + " SELECT COUNT(*), IFNULL(SUM(v), 0), IFNULL(SUM(CRC32(CONCAT_WS('|', k, v))), 0) FROM (" +
                             select + ") t",
                         params);
  q.next();
  return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

// The run's lines checked against the sources they bill, read plainly here: the copies of every
// agent and day from the copy spans of the billed copy types (print holidays and, where the
// product bills none, Sundays left out), their amounts at the product's rate less the agent's
// commission (the agents without a salary), the receipts of the period and the previous
// period's closing balances.
void checkAgainstSources(Db& db, const QString& table, const QString& product, const BillRules& rules,
                         const QDate& from, const QDate& to) {
  QString agents = "SELECT a.agent_code, a.agent_sal_agent, a.agent_comm, a.agent_comm_per, a.agent_p_disable,"
                   " p.product_amend, p.product_rate FROM circ_agdetails a JOIN circ_agmaster m"
                   " ON m.unit_code = a.unit_code AND m.agent_slno = a.agent_serialno JOIN productmaster p"
                   " ON p.product_code = a.agent_product_code WHERE a.unit_code = 'U01' AND a.agent_product_code = ?";
  if (rules.stallAgentsOnly) agents += " AND m.agent_stall = 1";
  if (rules.unfrozenAgentsOnly) agents += " AND a.agent_freeze = ''";
  const QString billed = "(" + agents + ") b";
  const QString enabled = "(" + agents + " AND a.agent_p_disable = 0 AND p.product_amend = 0) b";
  QStringList types;
  for (const QString& t : rules.billedCopyTypes(product)) types << "'" + t + "'";
  const bool daily = rules.isDaily(product);
  // The copies of each agent over the days of its sale lines, summed by agent (summed by agent
  // and day, the server groups them through a temporary table on disk at 20,000 agents): how
  // many days, the copies, and the copies weighed by their day, so that a copy billed on
  // another day shows too.
  auto spanDays = [&](const QString& figures, const QString& also) {
    // The spans of the period first, each met with its days: the other way round the server
    // walks every span of the unit once a day.
    return "SELECT " + figures + " FROM copy_span s STRAIGHT_JOIN days ON s.from_day <= days.d AND s.to_day > days.d"
           " JOIN " + enabled + " ON b.agent_code = s.agent_code WHERE s.unit_code = 'U01' AND s.product_code = ?"
           " AND s.from_day <= ? AND s.to_day > ? AND s.all_rows = 1 AND s.copy_type IN (" + types.join(", ") + ")" +
           (rules.skipPrintHolidays ? " AND days.d NOT IN (SELECT holiday_date FROM holiday_master"
                                      " WHERE unit_code = 'U01' AND product_code = ?)"
                                    : QString()) +
           (rules.billSundays ? QString() : " AND DAYOFWEEK(days.d) <> 1") + also +
           " GROUP BY s.agent_code HAVING SUM(s.copies) > 0";
  };
  QVariantList dayParams{from, to, product, product, to, from};
  if (rules.skipPrintHolidays) dayParams << product;  // the product is the working one here
  const QString& lines = table;
  const QVariantList period{from, to};
  bench::check("sale days and copies of each agent, the run's lines and the copy spans read plainly",
               rowSet(db, "SELECT CONCAT_WS('|', bill_agent_code, COUNT(*), SUM(bill_copies * TO_DAYS(bill_date))) AS k,"
                          " CAST(SUM(bill_copies) AS DECIMAL(16,3)) AS v FROM " + lines +
                          " WHERE unit_code = 'U01' AND bill_ac_code = 'BILL' AND bill_date BETWEEN ? AND ?"
                          " GROUP BY bill_agent_code", period),
               rowSet(db, spanDays("CONCAT_WS('|', s.agent_code, COUNT(DISTINCT IF(s.copies > 0, days.d, NULL)),"
                                   " SUM(s.copies * TO_DAYS(days.d))) AS k, CAST(SUM(s.copies) AS DECIMAL(16,3)) AS v", {}),
                      dayParams, bench::kDays));
  // A Sunday at the Sunday rate of the daily product (any other at its own), its commission a
  // percentage; another day at the rate less the commission, in money or a percentage of it.
  const QString sunday = daily ? "CAST((SELECT set_val FROM settings WHERE set_key = 'SUNDAYDAILY') AS DECIMAL(12,3))"
                               : QString("b.product_rate");
  const QString net = "CASE WHEN DAYOFWEEK(days.d) = 1 THEN " + sunday + " - ROUND(" + sunday + " * b.agent_comm / 100, 3)"
                      " WHEN b.agent_comm_per = 1 THEN b.product_rate - ROUND(b.product_rate * b.agent_comm / 100, 3)"
                      " ELSE b.product_rate - b.agent_comm END";
  bench::check("sale amounts of each agent without a salary, the run's lines and the rates and copies read plainly",
               rowSet(db, "SELECT l.bill_agent_code AS k, CAST(SUM(l.bill_debit_amount) AS DECIMAL(16,3)) AS v FROM " + lines +
                          " l JOIN circ_agdetails a ON a.unit_code = l.unit_code AND a.agent_code = l.bill_agent_code"
                          " AND a.agent_product_code = ? WHERE l.unit_code = 'U01' AND l.bill_ac_code = 'BILL'"
                          " AND l.bill_date BETWEEN ? AND ? AND a.agent_sal_agent = 0 GROUP BY l.bill_agent_code",
                      {product, from, to}),
               rowSet(db, spanDays("s.agent_code AS k, CAST(SUM(s.copies * (" + net + ")) AS DECIMAL(16,3)) AS v",
                                   " AND b.agent_sal_agent = 0"),
                      dayParams, bench::kDays));
  bench::check("receipts of each agent, the run's lines and the period's receipts read plainly",
               rowSet(db, "SELECT CONCAT_WS('|', bill_agent_code, COUNT(*)) AS k, CAST(SUM(bill_credit_amount) AS DECIMAL(16,3)) AS v"
                          " FROM " + lines + " WHERE unit_code = 'U01' AND bill_ac_code IN ('RCPT', 'SRCPT')"
                          " AND bill_date BETWEEN ? AND ? GROUP BY bill_agent_code", period),
               rowSet(db, "SELECT CONCAT_WS('|', r.rec_agent_code, COUNT(*)) AS k, CAST(SUM(r.rec_total) AS DECIMAL(16,3)) AS v"
                          " FROM circ_receipt r JOIN " + enabled + " ON b.agent_code = r.rec_agent_code"
                          " WHERE r.unit_code = 'U01' AND r.rec_product_code = ? AND r.rec_date BETWEEN ? AND ?"
                          " AND r.rec_cancel_flag = 0 AND r.rec_sales_security IN (0, 1) GROUP BY r.rec_agent_code",
                      {product, product, from, to}));
  // Each receipt's line, with the texts the line carries over: the receipt's number, cheque and
  // running number, its date and kind.
  bench::check("receipt lines one by one with their numbers, cheques and dates, the run's lines and the receipts read plainly",
               rowSet(db, "SELECT CONCAT_WS('|', bill_agent_code, bill_ac_code, bill_rec_no, bill_chq_DD, bill_x_rec_no,"
                          " bill_date) AS k, bill_credit_amount AS v FROM " + lines +
                          " WHERE unit_code = 'U01' AND bill_ac_code IN ('RCPT', 'SRCPT') AND bill_date BETWEEN ? AND ?", period),
               rowSet(db, "SELECT CONCAT_WS('|', r.rec_agent_code, IF(r.rec_sales_security = 1, 'SRCPT', 'RCPT'),"
                          " TRIM(r.rec_no), TRIM(r.rec_chq_no), r.x_rec_no, r.rec_date) AS k,"
                          " CAST(r.rec_total AS DECIMAL(16,3)) AS v FROM circ_receipt r JOIN " + enabled +
                          " ON b.agent_code = r.rec_agent_code WHERE r.unit_code = 'U01' AND r.rec_product_code = ?"
                          " AND r.rec_date BETWEEN ? AND ? AND r.rec_cancel_flag = 0 AND r.rec_sales_security IN (0, 1)",
                      {product, product, from, to}));
  // The columns every line holds at nought.
  bench::check("lines with a commission amount or brought-forward copies, the run's lines and none",
               db.scalar("SELECT COUNT(*) FROM " + lines + " WHERE unit_code = 'U01' AND bill_date BETWEEN ? AND ?"
                         " AND (bill_comm_amt <> 0 OR bill_bf_copies <> 0)", period).toLongLong(),
               0LL);
  const QDate previousEnd = from.addDays(-1), previousStart(previousEnd.year(), previousEnd.month(), 1);
  bench::check("opening balance of each agent, the run's lines and the previous period's closing read plainly",
               rowSet(db, "SELECT bill_agent_code AS k, CAST(SUM(bill_debit_amount - bill_credit_amount) AS DECIMAL(16,3)) AS v"
                          " FROM " + lines + " WHERE unit_code = 'U01' AND bill_ac_code = 'OPBAL'"
                          " AND bill_date BETWEEN ? AND ? GROUP BY bill_agent_code", period),
               rowSet(db, "SELECT t.tb_agent_code AS k, CAST(SUM(t.tb_debit_amount - t.tb_credit_amount) AS DECIMAL(16,3)) AS v"
                          " FROM circ_trialbalance t JOIN " + billed + " ON b.agent_code = t.tb_agent_code"
                          " WHERE t.unit_code = 'U01' AND t.tb_product_code = ? AND t.tb_from_date = ? AND t.tb_to_date = ?"
                          " GROUP BY t.tb_agent_code HAVING SUM(t.tb_debit_amount - t.tb_credit_amount) <> 0",
                      {product, product, previousStart, previousEnd}));
}

// What the server did for one connection's statements: the session's handler calls (rows read by
// key, by scan, written to temporary tables, deleted) and the server's InnoDB work (the benchmark
// is its only client): rows deleted, pages touched, redo written.
QMap<QString, qint64> serverWork(Db& db) {
  QMap<QString, qint64> out;
  QSqlQuery q = db.query(
      "SELECT LOWER(VARIABLE_NAME), VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME IN"
      " ('HANDLER_DELETE', 'HANDLER_READ_KEY', 'HANDLER_READ_NEXT', 'HANDLER_READ_RND', 'HANDLER_READ_RND_NEXT',"
      " 'HANDLER_TMP_WRITE',"
      " 'CREATED_TMP_TABLES', 'CREATED_TMP_DISK_TABLES', 'INNODB_ROWS_DELETED', 'INNODB_ROWS_READ',"
      " 'INNODB_BUFFER_POOL_READ_REQUESTS', 'INNODB_BUFFER_POOL_WRITE_REQUESTS', 'INNODB_OS_LOG_WRITTEN')");
  while (q.next()) out[q.value(0).toString()] = q.value(1).toLongLong();
  return out;
}

void printWork(const char* what, const QMap<QString, qint64>& before, const QMap<QString, qint64>& after) {
  QStringList parts;
  for (auto it = after.begin(); it != after.end(); ++it)
    if (const qint64 d = it.value() - before.value(it.key())) parts << QString("%1 %2").arg(it.key()).arg(d);
  std::printf("  %s: %s\n", what, qPrintable(parts.join(", ")));
}

// The secondary indexes of a table, by name.
QStringList secondaryIndexes(Db& db, const QString& schema, const QString& table) {
  QStringList out;
  QSqlQuery q = db.query("SELECT DISTINCT index_name FROM information_schema.statistics WHERE table_schema = ?"
                         " AND table_name = ? AND index_name <> 'PRIMARY' ORDER BY index_name",
                         {schema, table});
  while (q.next()) out << q.value(0).toString();
  return out;
}

// Every page of a table read into the buffer pool: its rows and each secondary index, walked
// whole. The copies and the originals together exceed a small pool; each side is timed warm.
void warm(Db& db, const QString& schema, const QString& table) {
  for (const QString& index : QStringList{"PRIMARY"} + secondaryIndexes(db, schema, table))
    db.scalar("SELECT COUNT(*) FROM " + qualified(schema, table) + " FORCE INDEX (" + ident(index) + ")");
}

// Delete Bill of the month timed beside the server's own plain DELETE of the same rows. The floor
// runs on copies of the two tables (CREATE TABLE ... LIKE, the lines' running key kept so that the
// rows lie in the same order), made before either is timed: the same rows and the same indexes,
// written in the same order as the run wrote them, so neither side has a table the other lacks
// or a buffer pool the other warmed. The server is let settle before each and the tables it
// deletes from are read in whole, the program first.
// Rows either side of the scope (the other unit, the days before and after, another product's and
// non-run journals) are added first and must stay on both sides; the two tables left must be equal.
// Only Delete Bill runs on the program's connection `db`; the copies, the floor and the readings
// that check them run on `own`, which has no workstation's bound.
void compareDeleteBill(Db& db, Db& own, const QString& schema, const QString& lineTable, const QString& product,
                       const BillRules& rules, const BillRequest& req, const QStringList& nodes) {
  const QString lines = qualified(schema, lineTable), journals = qualified(schema, "circ_journalentry");
  const QString lineCopy = qualified(schema, "bench_delete_lines"), journalCopy = qualified(schema, "bench_delete_journals");
  const QStringList lineColumns = columnsOf(own, schema, lineTable), journalColumns = columnsOf(own, schema, "circ_journalentry");
  const QString other = product == "WKLY" ? "ZAV" : "WKLY";
  // What a kept unit's earlier run of this left when it stopped halfway.
  own.exec("DROP TABLE IF EXISTS " + lineCopy);
  own.exec("DROP TABLE IF EXISTS " + journalCopy);
  own.exec("DELETE FROM " + lines + " WHERE bill_sub_no = 'bench-kept'");
  own.exec("DELETE FROM " + journals + " WHERE je_narration = 'bench-kept'");
  const QString lineScope = QString("unit_code = 'U01' AND bill_date BETWEEN '%1' AND '%2'")
                                .arg(req.from.toString(Qt::ISODate), req.to.toString(Qt::ISODate));
  const QString journalScope = QString("unit_code = 'U01' AND je_product_code = '%1' AND je_sub_billno <> ''"
                                       " AND je_date BETWEEN '%2' AND '%3'")
                                   .arg(product, req.from.toString(Qt::ISODate), req.to.toString(Qt::ISODate));
  const QString before = "'" + req.from.addDays(-1).toString(Qt::ISODate) + "'",
                after = "'" + req.to.addDays(1).toString(Qt::ISODate) + "'";
  // Copies of a few of the scope's rows with one value changed each, marked so that they go afterwards.
  auto outside = [&](const QString& table, const QStringList& columns, const QString& scope, const QString& order,
                     const QString& column, const QString& value, const QMap<QString, QString>& also) {
    QStringList values;
    for (const QString& c : columns) values << (c == column ? value : also.value(c, ident(c)));
    own.exec("INSERT INTO " + table + " (" + columns.join(", ") + ") SELECT " + values.join(", ") + " FROM " + table +
            " WHERE " + scope + " ORDER BY " + order + " LIMIT 50");
  };
  const QList<QPair<QString, QString>> lineChanges{{"unit_code", "'U02'"}, {"bill_date", before}, {"bill_date", after}};
  for (const auto& [column, value] : lineChanges)
    outside(lines, lineColumns, lineScope, "row_id", column, value, {{"bill_sub_no", "'bench-kept'"}});
  const QList<QPair<QString, QString>> journalChanges{{"unit_code", "'U02'"}, {"je_product_code", "'" + other + "'"},
                                                      {"je_sub_billno", "''"}, {"je_date", before}, {"je_date", after}};
  int variant = 0;
  for (const auto& [column, value] : journalChanges)
    outside(journals, journalColumns, journalScope, "je_code", column, value,
            {{"je_code", QString("CONCAT('K%1', je_code)").arg(++variant)}, {"je_narration", "'bench-kept'"}});
  const qint64 keptLines = own.scalar("SELECT COUNT(*) FROM " + lines + " WHERE bill_sub_no = 'bench-kept'").toLongLong();
  const qint64 keptJournals =
      own.scalar("SELECT COUNT(*) FROM " + journals + " WHERE je_narration = 'bench-kept'").toLongLong();
  const QString outsideLines = fingerprint(own, lines, lineColumns, "NOT (" + lineScope + ")");
  const QString outsideJournals = fingerprint(own, journals, journalColumns, "NOT (" + journalScope + ")");
  own.exec("CREATE TABLE " + lineCopy + " LIKE " + lines);
  own.exec("CREATE TABLE " + journalCopy + " LIKE " + journals);
  own.exec("INSERT INTO " + lineCopy + " (row_id, " + lineColumns.join(", ") + ") SELECT row_id, " +
          lineColumns.join(", ") + " FROM " + lines + " ORDER BY row_id");
  own.exec("INSERT INTO " + journalCopy + " SELECT * FROM " + journals);
  std::printf("\nDelete Bill beside the server's own DELETE: %s has %lld rows and secondary indexes %s;"
              " circ_journalentry %lld rows and %s\n",
              qPrintable(lineTable), own.scalar("SELECT COUNT(*) FROM " + lines).toLongLong(),
              qPrintable(secondaryIndexes(own, schema, lineTable).join(", ")),
              own.scalar("SELECT COUNT(*) FROM " + journals).toLongLong(),
              qPrintable(secondaryIndexes(own, schema, "circ_journalentry").join(", ")));

  letTheServerSettle(own);
  warm(own, schema, lineTable);
  warm(own, schema, "circ_journalentry");
  BillDeletionResult del;
  QMap<QString, qint64> work = serverWork(own);
  QElapsedTimer d;
  d.start();
  const bench::Timing program = bench::timeRuns(1, [&] { del = BillDeletion(db, req, rules).run(); });
  std::printf("Delete Bill of the month: %lld lines, %lld run journals in %lld ms\n", del.lines, del.journals,
              d.elapsed());
  bench::printFigure("Delete Bill of the month", program, QString("%1 lines").arg(del.lines));
  printWork("Delete Bill's work", work, serverWork(own));
  if (!nodes.isEmpty()) {
    const qint64 later = bench::clusterCatchUpMs(db, nodes.mid(1));
    std::printf("  applied on the other two nodes %lld ms later (%lld ms in all)\n", later, d.elapsed());
  }

  letTheServerSettle(own);
  warm(own, schema, "bench_delete_lines");
  warm(own, schema, "bench_delete_journals");
  qint64 plainLines = 0, plainJournals = 0;
  work = serverWork(own);
  const bench::Timing plain = bench::timeRuns(1, [&] {
    Transaction t(own);
    plainLines = own.exec("DELETE FROM " + lineCopy + " WHERE " + lineScope);
    plainJournals = own.exec("DELETE FROM " + journalCopy + " WHERE " + journalScope);
    t.commit();
  });
  bench::printFigure("floor: the server's own DELETE of the same rows", plain, QString("%1 lines").arg(plainLines));
  printWork("plain DELETE's work", work, serverWork(own));
  std::printf("Delete Bill took %.2f times the server's own DELETE of the same rows\n",
              program.median / std::max(plain.median, 1.0));

  bench::check("lines and run journals deleted, Delete Bill and the plain DELETE",
               QString("%1 lines, %2 journals").arg(del.lines).arg(del.journals),
               QString("%1 lines, %2 journals").arg(plainLines).arg(plainJournals));
  bench::check("lines left, Delete Bill and the plain DELETE", fingerprint(own, lines, lineColumns),
               fingerprint(own, lineCopy, lineColumns));
  bench::check("journals left, Delete Bill and the plain DELETE", fingerprint(own, journals, journalColumns),
               fingerprint(own, journalCopy, journalColumns));
  bench::check("lines outside the unit and period, before and after Delete Bill",
               fingerprint(own, lines, lineColumns, "NOT (" + lineScope + ")"), outsideLines);
  bench::check("journals of other products, days and kinds, before and after Delete Bill",
               fingerprint(own, journals, journalColumns, "NOT (" + journalScope + ")"), outsideJournals);
  bench::check("rows added outside the scope (other unit, days either side, another product, non-run), kept",
               QString("%1 lines, %2 journals")
                   .arg(own.scalar("SELECT COUNT(*) FROM " + lines + " WHERE bill_sub_no = 'bench-kept'").toLongLong())
                   .arg(own.scalar("SELECT COUNT(*) FROM " + journals + " WHERE je_narration = 'bench-kept'").toLongLong()),
               QString("%1 lines, %2 journals").arg(keptLines).arg(keptJournals));
  bench::check("rows added outside the scope, some of each", keptLines > 0 && keptJournals > 0, true);
  own.exec("DELETE FROM " + lines + " WHERE bill_sub_no = 'bench-kept'");
  own.exec("DELETE FROM " + journals + " WHERE je_narration = 'bench-kept'");
  own.exec("DROP TABLE " + lineCopy);
  own.exec("DROP TABLE " + journalCopy);
}

QString reusedSchemaOf(const QStringList& args) {
  const qsizetype at = args.indexOf("--reuse");
  const QString reused = at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
  if (!reused.isEmpty() && !isSafeIdentifier(reused)) throw DbError("not a schema name: " + reused);
  return reused;
}

// A kept unit as it was before its first run: the period's lines, run journals and closing gone and
// the number series as they were then (kept aside in a table of the benchmark's own on first reuse).
void unbill(Db& db, const QString& schema, const QString& table, const QString& product, const QString& closing,
            const QDate& from, const QDate& to) {
  const QString saved = qualified(schema, "bench_numbersetup_before");
  Transaction tr(db);
  db.exec("DELETE FROM " + qualified(schema, table) + " WHERE unit_code = 'U01' AND bill_date BETWEEN ? AND ?", {from, to});
  db.exec("DELETE FROM " + qualified(schema, "circ_journalentry") +
              " WHERE unit_code = 'U01' AND je_product_code = ? AND je_sub_billno <> '' AND je_date BETWEEN ? AND ?",
          {product, from, to});
  db.exec("DELETE FROM " + qualified(schema, "circ_finalize") +
              " WHERE unit_code = 'U01' AND product_code = ? AND entry_type = ? AND entry_date BETWEEN ? AND ?",
          {product, closing, from, to});
  if (!tableExists(db, schema, "bench_numbersetup_before")) {
    // The kept unit was billed once (and its sample agents again): its series' values before
    // then are not known, so those of now are the start of every reuse.
    db.exec("CREATE TABLE " + saved + " AS SELECT * FROM " + qualified(schema, "numbersetup"));
  } else {
    db.exec("DELETE FROM " + qualified(schema, "numbersetup"));
    db.exec("INSERT INTO " + qualified(schema, "numbersetup") + " SELECT * FROM " + saved);
  }
  tr.commit();
}

// ---- --history M: the line table and the run journals holding M earlier months of the unit, as
// a site's do after a year of bills, so that the run's lines (and the floor's) land in large
// agent-first indexes rather than in an empty table.

// The number at the end of a series code, or -1 when it ends in none.
qint64 trailingNumber(const QString& code) {
  qsizetype i = code.size();
  while (i > 0 && code[i - 1].isDigit()) --i;
  return i == code.size() ? -1 : code.mid(i).toLongLong();
}

// SQL of `column` with the number at its end moved on by `by`, its width kept as the series keeps
// it (a code ending in no number stays as it is).
QString shiftedCode(const QString& column, qint64 by) {
  if (by == 0) return column;
  const QString tail = "REGEXP_SUBSTR(" + column + ", '[0-9]+$')";
  const QString moved = "CAST(CAST(" + tail + " AS UNSIGNED) + " + QString::number(by) + " AS CHAR)";
  return "IF(" + tail + " = '', " + column + ", CONCAT(LEFT(" + column + ", CHAR_LENGTH(" + column + ") - CHAR_LENGTH(" +
         tail + ")), LPAD(" + moved + ", GREATEST(CHAR_LENGTH(" + tail + "), CHAR_LENGTH(" + moved + ")), '0')))";
}

// The SELECT list of `columns` with some columns made otherwise.
QString selectList(const QStringList& columns, const QHash<QString, QString>& made) {
  QStringList out;
  for (const QString& c : columns) out << made.value(c, ident(c));
  return out.join(", ");
}

QString seriesValue(Db& db, const QString& schema, const QString& series) {
  return db.scalar("SELECT no_value FROM " + qualified(schema, "numbersetup") + " WHERE no_id = ?", {series})
      .toString()
      .trimmed();
}

// Before the timed run: the period billed once (untimed) as the template of a month, its lines and
// run journals kept aside and the period unbilled again, then M earlier months written from that
// template, oldest first, a statement a month on the server: dates moved back a month at a time
// (a day's sale line the month has not dropped; the month's other lines and its journals onto its
// last day when they fall after it), bill, sub-bill and journal numbers moved back as a site's
// series would have given them, and the series moved on past them, so that the timed run takes
// the numbers after every earlier bill's. A kept unit that already holds earlier lines keeps them.
void fillHistory(Db& db, const QString& infoPath, const QString& schema, const QString& table, const BillRequest& req,
                 const BillRules& rules, int months) {
  QElapsedTimer t;
  t.start();
  const QString lines = qualified(schema, table), journals = qualified(schema, "circ_journalentry");
  const qint64 earlier =
      db.scalar("SELECT COUNT(*) FROM " + lines + " WHERE unit_code = ? AND bill_date < ?", {req.unit, req.from}).toLongLong();
  if (earlier > 0) {
    std::printf("history: the kept unit holds %lld earlier lines, kept as they are\n", earlier);
    return;
  }
  if (db.scalar("SELECT COUNT(*) FROM " + lines).toLongLong() > 0)
    throw DbError("--history: " + table + " holds lines other than the unit's earlier months");
  Db gen("bench_history");
  bench::openForGeneration(gen, infoPath, schema);
  const QString product = req.products.value(0);
  const QStringList series{rules.billSeries(req.unit), rules.subSeries(product, req.unit),
                           rules.journalSeries(product, req.unit)};
  // The series as they stand before the template run: unbill sets them back to these.
  if (!tableExists(db, schema, "bench_numbersetup_before"))
    db.exec("CREATE TABLE " + qualified(schema, "bench_numbersetup_before") + " AS SELECT * FROM " +
            qualified(schema, "numbersetup"));
  QList<qint64> before;
  for (const QString& s : series) before << trailingNumber(seriesValue(db, schema, s));

  BillRun templ(db, req, rules);
  if (const BillRefusal no = templ.check()) throw DbError("refused: " + no.text);
  const BillRunResult month = templ.run();
  // How many numbers of each series one month's run takes.
  QList<qint64> used;
  for (qsizetype i = 0; i < series.size(); ++i) {
    const qint64 after = trailingNumber(seriesValue(db, schema, series[i]));
    used << (before[i] < 0 || after < 0 ? 0 : after - before[i]);
  }
  const QString keptLines = qualified(schema, "bench_history_lines"), keptJournals = qualified(schema, "bench_history_journals");
  const QStringList lineColumns = columnsOf(db, schema, table), journalColumns = columnsOf(db, schema, "circ_journalentry");
  // In the order the run stored them (agent after agent), so that each earlier month goes in as
  // a run puts its lines in.
  gen.exec("CREATE TABLE " + keptLines + " (seq BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY) AS SELECT " +
           selectList(lineColumns, {}) + " FROM " + lines + " ORDER BY row_id");
  gen.exec("CREATE TABLE " + keptJournals + " (seq BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY) AS SELECT " +
           selectList(journalColumns, {}) + " FROM " + journals +
               " WHERE unit_code = ? AND je_product_code = ? AND je_sub_billno <> '' AND je_date BETWEEN ? AND ?"
               " ORDER BY je_code",
           {req.unit, product, req.from, req.to});
  // The table held nothing before the template: emptied at once rather than line by line.
  gen.exec("TRUNCATE TABLE " + lines);
  unbill(db, schema, table, product, rules.closingType, req.from, req.to);

  qint64 historyLines = 0, historyJournals = 0;
  for (int k = months; k >= 1; --k) {
    const QDate first = req.from.addMonths(-k);
    const qint64 steps = months - k;  // earlier months' numbers come first
    const QString back = QString(", INTERVAL %1 MONTH)").arg(k);
    const QHash<QString, QString> line{{"bill_no", shiftedCode("bill_no", steps * used[0])},
                                       {"bill_sub_no", shiftedCode("bill_sub_no", steps * used[1])},
                                       {"bill_date", "DATE_SUB(bill_date" + back},
                                       {"bill_chq_date", "DATE_SUB(bill_chq_date" + back}};
    Transaction tr(gen);
    historyLines += gen.exec("INSERT INTO " + lines + " (" + selectList(lineColumns, {}) + ") SELECT " +
                                 selectList(lineColumns, line) + " FROM " + keptLines +
                                 " WHERE DAYOFMONTH(bill_date) <= ? OR bill_ac_code <> 'BILL' ORDER BY seq",
                             {first.daysInMonth()});
    const QHash<QString, QString> journal{{"je_code", shiftedCode("je_code", steps * used[2])},
                                          {"je_bill_no", shiftedCode("je_bill_no", steps * used[0])},
                                          {"je_sub_billno", shiftedCode("je_sub_billno", steps * used[1])},
                                          {"je_date", "DATE_SUB(je_date" + back},
                                          {"created_date", "DATE_SUB(created_date" + back}};
    historyJournals += gen.exec("INSERT INTO " + journals + " (" + selectList(journalColumns, {}) + ") SELECT " +
                                    selectList(journalColumns, journal) + " FROM " + keptJournals + " ORDER BY seq");
    tr.commit();
  }
  // The series stand past every earlier month's numbers, and a later --reuse sets them back there.
  for (qsizetype i = 0; i < series.size(); ++i)
    for (const QString& in : {QStringLiteral("numbersetup"), QStringLiteral("bench_numbersetup_before")})
      gen.exec("UPDATE " + qualified(schema, in) + " SET no_value = " + shiftedCode("no_value", months * used[i]) +
                   " WHERE no_id = ?",
               {series[i]});
  gen.exec("DROP TABLE " + keptLines);
  gen.exec("DROP TABLE " + keptJournals);
  const QVariantList size = gen.rows("SELECT data_length, index_length FROM information_schema.tables"
                                     " WHERE table_schema = ? AND table_name = ?",
                                     {schema, table}).value(0);
  std::printf("history: %d earlier months, %lld lines and %lld run journals (a month's template: %d lines, %d run"
              " journals) in %.1f s; %s now about %lld MB of rows and %lld MB of indexes\n",
              months, historyLines, historyJournals, month.lines, month.journals, t.elapsed() / 1000.0,
              qPrintable(table), size.value(0).toLongLong() >> 20, size.value(1).toLongLong() >> 20);
}

// With earlier months in the line table the floor is the server's INSERT ... SELECT of the run's
// lines into that same table beside them, and the floor and the run take `runs` turns on it: each
// turn deletes the month's lines and lets the server settle, times the floor (the run's lines kept
// aside), deletes them again, unbills the period, settles, and times the run again. Both so meet
// the table in one state, the month's pages as the deletion of its lines left them (the first run
// met them as the filling of the history left them). Each run again must store the first run's
// lines. Returns the floor's median.
double turnsBesideHistory(Db& db, const QString& infoPath, const QString& schema, const QString& table,
                          const QString& period, const BillRequest& req, const BillRules& rules, int runs) {
  Db gen("bench_history_turns");
  bench::openForGeneration(gen, infoPath, schema);
  const QString lines = qualified(schema, table), kept = qualified(schema, "bench_run_lines");
  const QStringList columns = columnsOf(db, schema, table);
  // The whole month's lines are read for their checks on the connection without the workstation's
  // read bound: at a large unit they outlast it.
  const QString want = fingerprint(gen, lines, columns, period);
  const qint64 others = gen.scalar("SELECT COUNT(*) FROM " + lines + " WHERE NOT (" + period + ")").toLongLong();
  // In the order the run stored them, as the floor without history reads them.
  gen.exec("CREATE TABLE " + kept + " (seq BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY) AS SELECT " +
           selectList(columns, {}) + " FROM " + lines + " WHERE " + period + " ORDER BY row_id");
  std::vector<double> floors, again;
  for (int i = 0; i < runs; ++i) {
    gen.exec("DELETE FROM " + lines + " WHERE " + period);
    letTheServerSettle(db);
    QElapsedTimer w;
    w.start();
    {
      Transaction tr(gen);
      gen.exec("INSERT INTO " + lines + " (" + selectList(columns, {}) + ") SELECT " + selectList(columns, {}) +
               " FROM " + kept + " ORDER BY seq");
      tr.commit();
    }
    floors.push_back(w.nsecsElapsed() / 1e6);
    bench::check("the run's lines put back by the floor, as the run stored them", fingerprint(gen, lines, columns, period),
                 want);
    gen.exec("DELETE FROM " + lines + " WHERE " + period);
    unbill(db, schema, table, req.products.value(0), rules.closingType, req.from, req.to);
    letTheServerSettle(db);
    BillRun run(db, req, rules);
    if (const BillRefusal no = run.check()) throw DbError("refused: " + no.text);
    w.start();
    const BillRunResult r = run.run();
    again.push_back(w.nsecsElapsed() / 1e6);
    std::printf("  turn %d: floor %7.0f ms; the run again %7.0f ms (read %lld, compute %lld, write %lld ms)\n", i + 1,
                floors.back(), again.back(), r.readMs, r.computeMs, r.writeMs);
    bench::check("the run again beside the history, its lines as the first run stored them",
                 fingerprint(gen, lines, columns, period), want);
  }
  gen.exec("DROP TABLE " + kept);
  std::sort(floors.begin(), floors.end());
  std::sort(again.begin(), again.end());
  const double floorMs = floors[floors.size() / 2], againMs = again[again.size() / 2];
  std::printf("  floor: INSERT ... SELECT of the run's lines into %s beside its %lld earlier lines  median %7.0f ms\n",
              qPrintable(table), others, floorMs);
  std::printf("the bill run again, in turns with the floor, median %.0f ms: %.2f times the floor\n", againMs,
              againMs / std::max(floorMs, 1.0));
  return floorMs;
}

// What the timings depend on beyond the program: the server's buffer pool and the machine's load.
void printServerState(Db& db) {
  QFile load("/proc/loadavg");
  const QString avg = load.open(QIODevice::ReadOnly) ? QString::fromLatin1(load.readAll()).section(' ', 0, 2) : "?";
  std::printf("server buffer pool %lld MB; machine load %s\n",
              db.scalar("SELECT @@innodb_buffer_pool_size").toLongLong() >> 20, qPrintable(avg));
}

void run(const QStringList& args, int agents) {
  int rows = bench::argValue(args, "--rows", 0);
  const int runs = bench::argValue(args, "--runs", 3);
  const int p = args.indexOf("--product");
  const QString product = p >= 0 && p + 1 < args.size() ? args[p + 1].toUpper() : QStringLiteral("ZAV");
  // About 40 amendment rows an agent over the year, as in the other benchmarks.
  if (rows <= 0) rows = agents * 40;
  const QDate from(2013, 1, 1), to(2013, 1, 31);
  const int clusterAt = args.indexOf("--cluster");
  const QStringList nodes = clusterAt >= 0 && clusterAt + 1 < args.size() ? bench::clusterNodes(args[clusterAt + 1])
                                                                          : QStringList();
  {
    bench::BenchDatabase bdb(nodes.isEmpty() ? bench::serverInfoPath(args) : nodes.first());
    Db& db = bdb.db();
    QElapsedTimer t;
    t.start();
    const BillRules rules = BillRules::forWorkingProduct(product);
    // --reuse SCHEMA bills a kept unit again (CIRC_BENCH_KEEP=1 on the run that generated it), so
    // that two builds bill the same rows one after the other.
    const QString reused = reusedSchemaOf(args);
    // A generating statement of a large unit, and a plain reading or a floor of the server's own
    // over it, run past a workstation's read time-out on a loaded machine: they have a connection
    // of their own that waits for them. The program's own work stays on the shared connection.
    Db gen("bench_generation");
    bench::openForGeneration(gen, nodes.isEmpty() ? bench::serverInfoPath(args) : nodes.first(), bdb.circDb);
    if (reused.isEmpty()) {
      bench::generate(gen, bdb.circDb, agents, rows, product);
      bench::generateBillInputs(gen, bdb.circDb, agents, from, to, product);
      std::printf("generated in %.1f s\n\n", double(t.elapsed()) / 1000.0);
    } else {
      db.exec("USE " + ident(reused));
      gen.exec("USE " + ident(reused));
      ctx().FinDb = ctx().FinDb2 = reused;
      unbill(db, reused, rules.tableOf(product), product, rules.closingType, from, to);
      std::printf("reused %s, its period unbilled in %.1f s\n\n", qPrintable(reused), double(t.elapsed()) / 1000.0);
    }

    // The schema billed: the new one, or the kept one (never dropped here).
    const QString circDb = reused.isEmpty() ? bdb.circDb : reused;
    BillRequest req = BillRequest::fromContext(ctx());
    req.from = from;
    req.to = to;
    req.periodText = entryPeriodText(from, to);
    req.products = {product};
    req.workingProduct = product;
    BillRun run(db, req, rules);
    if (const BillRefusal no = run.check()) throw DbError("refused: " + no.text);
    run.finalizeSources();
    // --history M: the line table and the run journals hold M earlier months of the unit first.
    const int history = bench::argValue(args, "--history", 0);
    const QString period = QString("unit_code = 'U01' AND bill_date BETWEEN '%1' AND '%2'")
                               .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    const QString infoPath = nodes.isEmpty() ? bench::serverInfoPath(args) : nodes.first();
    if (history > 0) fillHistory(db, infoPath, circDb, rules.tableOf(product), req, rules, history);
    BillRunResult r;
    // --no-settle times the run at once after the generation, as earlier builds of this benchmark did.
    if (!args.contains("--no-settle")) letTheServerSettle(db);
    printServerState(db);
    const bench::Timing whole = bench::timeRuns(1, [&] { r = run.run(); });
    std::printf("set-based run: %d agents, %d lines, %d run journals\n", r.agents, r.lines, r.journals);
    std::printf("  read %8lld ms   compute %8lld ms   write %8lld ms   total %8lld ms\n", r.readMs, r.computeMs,
                r.writeMs, r.readMs + r.computeMs + r.writeMs);
    bench::printFigure("the month's bill run", whole, QString("%1 lines").arg(r.lines));
    const QString lineTable = rules.tableOf(product);
    // Every value of the stored lines and run journals, their numbers and the order they were
    // stored in too: two builds billing the same kept unit must print the same.
    {
      const QString lines = qualified(circDb, lineTable);
      // The place of a line among them, not its row_id: the server may leave gaps between blocks.
      QStringList values{"ROW_NUMBER() OVER (ORDER BY row_id)"};
      for (const QString& c : columnsOf(gen, circDb, lineTable)) values << "IFNULL(" + ident(c) + ", '(null)')";
      QSqlQuery q = gen.query("SELECT COUNT(*), SUM(CRC32(v)) FROM (SELECT CONCAT_WS('|', " + values.join(", ") +
                             ") AS v FROM " + lines + " WHERE " + (history > 0 ? period : "1") + ") t");
      q.next();
      std::printf("stored lines in their order: %s rows, checksum %s\n", qPrintable(q.value(0).toString()),
                  qPrintable(q.value(1).toString()));
      QStringList journal = columnsOf(gen, circDb, "circ_journalentry");
      journal.removeAll("created_time");  // the clock's
      std::printf("stored run journals: %s\n",
                  qPrintable(fingerprint(gen, qualified(circDb, "circ_journalentry"), journal,
                                         "je_sub_billno <> '' AND je_date BETWEEN '2013-01-01' AND '2013-01-31'")));
    }
    // --quick: the run and the floor alone, for side-by-side timings of two builds on a kept unit.
    const bool quick = args.contains("--quick");
    if (quick) {
      const double floorMs = history > 0 ? turnsBesideHistory(db, infoPath, circDb, lineTable, period, req, rules, runs)
                                         : compareWriteForms(gen, circDb, lineTable, runs, true);
      std::printf("the bill run took %.2f times the server's own INSERT ... SELECT of its lines (aim: at most 1.3)\n",
                  whole.median / std::max(floorMs, 1.0));
      if (args.contains("--delete-bill")) compareDeleteBill(db, gen, circDb, lineTable, product, rules, req, nodes);
      return;
    }
    checkAgainstSources(gen, lineTable, product, rules, from, to);
    // The sample's lines, for the row-by-row form below; their bill numbers are taken afresh there,
    // and the line serial counts through the whole run.
    const int sample = std::min(200, agents);
    QStringList lineColumns = columnsOf(gen, circDb, lineTable);
    for (const char* apart : {"bill_no", "bill_sub_no", "bill_slno"}) lineColumns.removeAll(apart);
    const QString sampled = QString("bill_agent_code <= 'A%1'").arg(sample, 5, 10, QChar('0')) +
                            (history > 0 ? " AND " + period : QString());
    const QString setBased = fingerprint(gen, qualified(circDb, lineTable), lineColumns, sampled);
    // With earlier months the other forms still write the run's lines into an empty copy; the
    // floor the run is measured by goes into the line table beside them.
    double floorMs = compareWriteForms(gen, circDb, lineTable, runs, false, history > 0 ? period : "1");
    if (history > 0) floorMs = turnsBesideHistory(db, infoPath, circDb, lineTable, period, req, rules, runs);
    std::printf("the bill run took %.2f times the server's own INSERT ... SELECT of its lines (aim: at most 1.3)\n",
                whole.median / std::max(floorMs, 1.0));
    // The period stays closed: only one agent's runs, as below, bill it again.
    compareDeleteBill(db, gen, circDb, lineTable, product, rules, req, nodes);

    // Row by row: each agent read with its own queries, every line its own INSERT.
    QElapsedTimer s;
    s.start();
    qint64 lines = 0;
    for (int a = 1; a <= sample; ++a) {
      BillRequest one = req;
      one.agentCode = QString("A%1").arg(a, 5, 10, QChar('0'));
      BillRun single(db, one, rules);
      single.setRowsPerStatement(1);
      if (single.check()) continue;
      lines += single.run().lines;
    }
    const double ms = double(s.elapsed());
    std::printf("row-by-row form: %d agents, %lld lines in %.0f ms; scaled to %d agents: %.1f s\n", sample, lines, ms,
                agents, ms * agents / sample / 1000.0);
    bench::check("lines of those agents (but their numbers and serials), set-based run and row by row",
                 fingerprint(gen, qualified(circDb, lineTable), lineColumns, sampled), setBased);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A refused run (BillRunError) ends its size as a failure with its text.
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
