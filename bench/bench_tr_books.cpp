// Times the five T R book reports over a year of one unit of N agents (--agents, 5,000 and
// 20,000 unless told): a promoter to ten agents, a book of 50 leaves to an agent, 30 receipts, 5 post-dated
// cheques and 2.5 general receipts an agent written on them (at 2,000 agents: 200 promoters,
// 2,000 books, 100,000 leaves, 60,000 receipts, 10,000 cheques, 5,000 general receipts). Each
// report is read and written to its sheet; the search traces one used and one free leaf. The
// status, daily summary, product summary and list figures are checked against plain sums of the
// documents, the list's rows (their order and every column shown) against the same documents
// joined to their names and sorted by the server in one statement, and what the search finds on
// both leaves against a plain count of them.
// Usage:
//   build/bench/bench_tr_books [--server-info FILE] [--agents 5000,20000] [--runs 5]
#include <QCryptographicHash>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "common/core/DbBulk.h"
#include "common/core/ReportSheet.h"
#include "reports/core/TrBooks.h"

using namespace circ;
using bench::inBlocks;
using bench::numbered;
using bench::report;

namespace {

// What grows with the unit's agents.
struct Unit {
  // The initialisers read the parameter `agents`, not the member, so their order does not matter.
  // 5,000 agents give 500 promoters, 5,000 books, 150,000 receipts, 25,000 cheques and 12,500
  // general receipts. Receipts and cheques together come to 35 a book, exactly the used leaves
  // that generate() marks, so changing 30 or 5 means changing the 35 there too. At least one
  // promoter is kept because the promoter number is taken modulo this count.
  explicit Unit(int agents)
      : agents(agents), promoters(std::max(1, agents / 10)), books(agents), receipts(30 * agents),
        cheques(5 * agents), general(agents * 5 / 2) {}
  int agents, promoters, books, receipts, cheques, general;
};

// Codes of `prefix` and `number` zero-padded to the width the largest of `count` needs (at least
// `least` digits), so that codes stay distinct at any size.
QString padded(const char* prefix, const QString& number, int count, int least) {
  // The numbers start at 0, so the largest is count - 1: 500 promoters need 3 digits (499), 20,000
  // books need 5 (19999). The width must not be too small, because LPAD also cuts a longer string
  // down to the width, which would make different numbers share a code.
  const int width = std::max(least, int(QString::number(std::max(count - 1, 0)).size()));
  // `number` is an SQL expression, not a value. It must hold no percent sign followed by a digit,
  // since the second arg() would take that for a place marker; the callers write MOD( ) and DIV.
  return QString("CONCAT('%1', LPAD(%2, %3, '0'))").arg(prefix, number).arg(width);
}

// Fills one unit, U01, whose documents tie up by arithmetic on their number alone: the number
// gives the leaf, the leaf its book, and the book its promoter. The plain sums further down rest
// on these ties, so an expression changed in one insert has to be changed in the others that
// repeat it.
void generate(Db& db, const QString& acc, const Unit& u) {
  // Holds for this connection only, so it is set on the same Db that runs the inserts below.
  db.exec("SET SESSION max_recursive_iterations = 1000000");
  const QString a = ident(acc) + ".";
  // Gives the promoter holding book `n`: with 200 promoters, book 205 goes to P005. The count and
  // least width are those of the fieldpromoter insert below; if they differed, documents would
  // carry codes that join to no promoter.
  const auto promoterOf = [&](const QString& n) {
    return padded("P", "MOD(" + n + ", " + QString::number(u.promoters) + ")", u.promoters, 3);
  };
  db.exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name) " + numbered(0, u.promoters - 1) +
          "SELECT 'U01', " + padded("P", "i", u.promoters, 3) + ", CONCAT('Promoter ', i) FROM n");
  // The two products may already be there; then only their visibility is set and the name they
  // have is kept.
  db.exec("INSERT INTO productmaster (product_code, product_name, product_isvisible) VALUES ('ZAV', 'Zavian', 0),"
          " ('BRV', 'Brivo', 0) ON DUPLICATE KEY UPDATE product_isvisible = 0");
  inBlocks(u.agents, [&](qint64 first, qint64 last) {
    db.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) " + numbered(first, last) +
            "SELECT 'U01', CONCAT('S', i), CONCAT('Agent ', i), 'Town' FROM n");
  });
  // The general receipts below use only the first and the third of these heads, so Scheme B stays
  // without money.
  db.exec("INSERT INTO " + a + "acc_accountheads (ac_comp_code, ac_code, ac_name, ac_sub_no) VALUES"
          " ('ZQ', '441600000000001', 'Scheme A', '1'), ('ZQ', '441600000000002', 'Scheme B', '2'),"
          " ('ZQ', '110000000000005', 'Rent', '')");
  // The same prefix, count and least width are used again for the leaves' book codes, so that a
  // leaf joins to its book.
  const QString book = padded("B", "i", u.books, 4);
  inBlocks(u.books, [&](qint64 first, qint64 last) {
    db.exec("INSERT INTO " + a + "acc_unit_tmp_rec (tmp_serialno, tmp_date, tmp_unit_code) " + numbered(first, last) +
            "SELECT " + book + ", DATE_ADD('2012-04-01', INTERVAL MOD(i, 60) DAY), 'U01' FROM n");
    // Each book reaches its promoter one day after the unit received it. Book 3 covers leaves
    // 100150 to 100199. Every fifth book is BRV, but a document's product is set by its own insert
    // below and does not follow its book's.
    db.exec("INSERT INTO " + a +
            "acc_tmp_rec (tmp_book_no, unit_code, promoter_code, tmp_product_code, temp_date, tmp_start_no, tmp_end_no) " +
            numbered(first, last) + "SELECT " + book + ", 'U01', " + promoterOf("i") +
            ", IF(MOD(i, 5) = 0, 'BRV', 'ZAV'), DATE_ADD('2012-04-02', INTERVAL MOD(i, 60) DAY), 100000 + i * 50,"
            " 100000 + i * 50 + 49 FROM n");
  });
  // Leaf k of book i is 100000 + 50 i + k: the first 35 used, the last cancelled.
  inBlocks(50LL * u.books, [&](qint64 first, qint64 last) {
    // i DIV 50 is the book and MOD(i, 50) the leaf within it, so leaf 100040 is leaf 40 of book 0.
    // Leaves 35 to 48 of a book are neither used nor cancelled. From 18,000 books on, the numbers
    // pass from six digits to seven, which is why the list's order has to compare leaves by value
    // and not as text.
    db.exec("INSERT INTO " + a +
            "acc_tmp_rec_trans (temp_rec_no, rec_no, unit_code, rec_util_flag, rec_cancel_flag, rec_status_date) " +
            numbered(first, last) + "SELECT " + padded("B", "i DIV 50", u.books, 4) +
            ", 100000 + i, 'U01', IF(MOD(i, 50) < 35, 1, 0), IF(MOD(i, 50) = 49, 1, 0),"
            " DATE_ADD('2012-04-01', INTERVAL MOD(i, 365) DAY) FROM n");
  });
  // Receipt j on used leaf j (35 a book), cheques on the used leaves after the receipts'.
  const QString leaf = "100000 + (j DIV 35) * 50 + MOD(j, 35)", holder = promoterOf("j DIV 35");
  const QString agents = QString::number(u.agents);
  // Receipt 36 falls on leaf 100051, the second leaf of book 1, and takes that book's promoter.
  // Each master gets one line with the same number, date and total, so counting masters or lines
  // gives the same figure. Day offsets run from 0 to 364, which keeps the dates between 1 April
  // 2012 and 31 March 2013.
  inBlocks(u.receipts, [&](qint64 first, qint64 last) {
    db.exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total, rec_tmp_rec_no,"
            " rec_promoter_code) " + numbered(first, last, "j") + "SELECT 'U01', CONCAT('R', j),"
            " DATE_ADD('2012-04-01', INTERVAL MOD(j, 365) DAY), CONCAT('A', MOD(j, " + agents + ")), 100 + MOD(j, 400), " +
            leaf + ", " + holder + " FROM n");
    db.exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno,"
            " rec_pay_type, rec_total, rec_master_no, rec_tmp_rec_no, rec_promoter_code) " + numbered(first, last, "j") +
            "SELECT 'U01', IF(MOD(j, 4) = 0, 'BRV', 'ZAV'), DATE_ADD('2012-04-01', INTERVAL MOD(j, 365) DAY),"
            " CONCAT('R', j), CONCAT('A', MOD(j, " + agents + ")), CONCAT('S', MOD(j, " + agents + ")), MOD(j, 3),"
            " 100 + MOD(j, 400), CONCAT('R', j), " + leaf + ", " + holder + " FROM n");
  });
  inBlocks(u.cheques, [&](qint64 first, qint64 last) {
    // Numbering goes on from the last receipt, so the same leaf expression puts the cheques on the
    // next used leaves. With N agents they run from 30N to 35N - 1, and the last one lands on leaf
    // 34 of the last book. Starting at 0 would put them on the receipts' leaves.
    const QString cheques = numbered(u.receipts + first, u.receipts + last, "j");
    db.exec("INSERT INTO circ_pdcmaster (unit_code, pdc_code, pdc_date, pdc_agent_code, pdc_tmp_rec_no, pdc_promoter_code) " +
            cheques + "SELECT 'U01', CONCAT('C', j), '2013-03-31', CONCAT('A', MOD(j, " + agents + ")), " + leaf + ", " +
            holder + " FROM n");
    // Every cheque is dated the last day of the year, while created_date is spread over it; the
    // plain sums select cheques by created_date.
    db.exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_agent_code, pdc_agent_serialno,"
            " pdc_pay_type, pdc_total, created_date, pdc_master_no, pdc_tmp_rec_no, pdc_promoter_code) " + cheques +
            "SELECT 'U01', 'ZAV', '2013-03-31', CONCAT('C', j), CONCAT('A', MOD(j, " + agents + ")), CONCAT('S', MOD(j, " +
            agents + ")), 1, 500, DATE_ADD('2012-04-01', INTERVAL MOD(j, 365) DAY), CONCAT('C', j), " + leaf + ", " +
            holder + " FROM n");
  });
  // Numbered from 0 again, so general receipts share the leaves of the first receipts: leaf 100001
  // holds both R1 and G1. Even numbers go to Scheme A, odd ones to Rent.
  inBlocks(u.general, [&](qint64 first, qint64 last) {
    db.exec("INSERT INTO " + a +
            "acc_genreceipt (unit_code, comp_code, grec_no, grec_date, grec_party_name, grec_acc_code, grec_pay_type,"
            " grec_amount, grec_tmp_rec_no, grec_promoter_code) " + numbered(first, last, "j") +
            "SELECT 'U01', 'ZQ', CONCAT('G', j), DATE_ADD('2012-04-01', INTERVAL MOD(j, 365) DAY), 'Club',"
            " IF(MOD(j, 2) = 0, '441600000000001', '110000000000005'), MOD(j, 2), 75, " + leaf + ", " + holder +
            " FROM n");
  });
  // Refreshes the optimiser's statistics after the mass inserts, so that the timed queries are not
  // planned on figures from before the tables were filled.
  for (const QString& t : {QString("circ_receipt"), QString("circ_receiptmaster"), QString("circ_pdc"),
                           QString("circ_pdcmaster"), a + "acc_tmp_rec_trans", a + "acc_genreceipt"})
    db.query("ANALYZE TABLE " + t);
}


// ---- the figures read plainly: straight sums over the generated tables, each document kind by
// the conditions the reports state (live, on a leaf, for a promoter, within the year)

struct Plain {
  qint64 count = 0;
  Money amount;
  // Lets a report's figures and the plain sums be compared as one value, count and amount
  // together.
  bool operator==(const Plain&) const = default;
};

// Each statement must give the count in its first column and the sum in its second. Rows are added
// up, so a grouped statement would work as well.
Plain plainSums(Db& db, const QString& sql, const QVariantList& params) {
  Plain out;
  for (const QVariantList& row : db.rows(sql, params)) {
    out.count += row[0].toLongLong();
    out.amount = out.amount + Money::fromVariant(row[1]);
  }
  return out;
}

// Receipts (counted once a master), cheques (once a cheque) and general receipts of the year.
Plain plainDaily(Db& db, const QString& acc, const TrPeriod& y) {
  const QVariantList p{y.from, y.to};
  // Receipts are counted and summed on the master alone. Cheques, next, are summed over their
  // lines but counted by distinct master, and their promoter is read from the master, so a cheque
  // of several lines would still count once.
  Plain a = plainSums(db, "SELECT COUNT(*), SUM(rec_total) FROM circ_receiptmaster WHERE rec_date BETWEEN ? AND ?"
                          " AND rec_cancel_flag = 0 AND rec_use_flag = 0 AND rec_promoter_code <> ''", p);
  const Plain b = plainSums(db, "SELECT COUNT(DISTINCT d.pdc_master_no), SUM(d.pdc_total) FROM circ_pdc d"
                                " JOIN circ_pdcmaster m ON m.pdc_code = d.pdc_master_no AND m.unit_code = d.unit_code"
                                " WHERE d.created_date BETWEEN ? AND ? AND d.pdc_cancel_flag = 0 AND d.pdc_use_flag = 0"
                                " AND d.pdc_transfer_flag = 0 AND m.pdc_promoter_code <> ''", p);
  const Plain c = plainSums(db, "SELECT COUNT(*), SUM(grec_amount) FROM " + qualified(acc, "acc_genreceipt") +
                                " WHERE grec_date BETWEEN ? AND ? AND grec_cancel_flag = 0 AND grec_promoter_code <> ''", p);
  return {a.count + b.count + c.count, a.amount + b.amount + c.amount};
}

// The list's documents: receipt lines, cheque lines and general receipts on a leaf of the year.
Plain plainList(Db& db, const QString& acc, const TrPeriod& y) {
  const QVariantList p{y.from, y.to};
  const QString leaves = qualified(acc, "acc_tmp_rec_trans");
  // Unlike plainDaily, this counts lines and not masters, and the join drops a document whose leaf
  // is not in the leaf table. A leaf number standing there twice would double its documents;
  // generate() writes each number once.
  Plain a = plainSums(db, "SELECT COUNT(*), SUM(d.rec_total) FROM circ_receipt d JOIN " + leaves +
                          " t ON t.rec_no = d.rec_tmp_rec_no WHERE d.rec_date BETWEEN ? AND ? AND d.rec_cancel_flag = 0"
                          " AND d.rec_use_flag = 0 AND d.rec_promoter_code <> '' AND d.rec_tmp_rec_no <> ''", p);
  const Plain b = plainSums(db, "SELECT COUNT(*), SUM(d.pdc_total) FROM circ_pdc d JOIN " + leaves +
                                " t ON t.rec_no = d.pdc_tmp_rec_no WHERE d.created_date BETWEEN ? AND ?"
                                " AND d.pdc_cancel_flag = 0 AND d.pdc_use_flag = 0 AND d.pdc_transfer_flag = 0"
                                " AND d.pdc_promoter_code <> '' AND d.pdc_tmp_rec_no <> ''", p);
  const Plain c = plainSums(db, "SELECT COUNT(*), SUM(d.grec_amount) FROM " + qualified(acc, "acc_genreceipt") +
                                " d JOIN " + leaves + " t ON t.rec_no = d.grec_tmp_rec_no WHERE d.grec_date BETWEEN ? AND ?"
                                " AND d.grec_cancel_flag = 0 AND d.grec_promoter_code <> '' AND d.grec_tmp_rec_no <> ''", p);
  return {a.count + b.count + c.count, a.amount + b.amount + c.amount};
}

// The list's rows read plainly: every document's promoter, book, leaf, day and product and what
// the list shows beside them (the promoter's, agent's and product's or head's names joined, the
// pay type in words, the amount in paise) in one statement sorted by the server as the list
// stands (promoter by name then code, book, leaf by its value, day, product), as lines, counted
// and hashed. Rows alike in those five keep no order among themselves: each run of them is put
// in the order of its lines, here as for the sheet.
struct ListLines {
  qint64 documents = 0;
  QCryptographicHash hash{QCryptographicHash::Sha1};
  // The key shared by the lines waiting in `run`.
  QByteArray runKey;
  QList<QByteArray> run;
  // Lines with equal keys must arrive one after another. A changed key closes the waiting run, and
  // runs enter the hash in the order they came. Lines X2, X1, Y1 with keys X, X, Y are hashed as
  // X1, X2, Y1, while Y arriving before X gives another digest. So the digest shows a wrong order
  // as well as a wrong value.
  void add(const QByteArray& key, const QByteArray& line) {
    if (key != runKey) flush();
    runKey = key;
    run << line;
    ++documents;
  }
  void flush() {
    std::sort(run.begin(), run.end());
    for (const QByteArray& l : run) hash.addData(l);
    run.clear();
  }
  QString text() {
    // The last run has no following key to close it, so without this its lines would be counted
    // but missing from the hash.
    flush();
    return QString("%1 documents, %2").arg(documents).arg(QString::fromLatin1(hash.result().toHex()));
  }
};

QString plainListOrder(Db& db, const QString& acc, const TrPeriod& y) {
  // One document kind with its names left open: %1 to %4 are the promoter, leaf, day and product
  // columns, %5 the table, %6 the conditions for a live document, %7 to %9 the agent, name and
  // product shown, %10 to %12 the pay type, amount and agent serial, %13 further joins. The output
  // columns are read by position below, so their order must stay in step with the reader.
  const QString part =
      "SELECT p.promoter_name AS n, d.%1 AS c, t.temp_rec_no AS b, ABS(CAST(d.%2 AS DECIMAL(30,0))) AS l,"
      " d.%3 AS dt, d.%4 AS pc, %7 AS agent, %8 AS name, %9 AS product,"
      " CASE d.%10 WHEN 0 THEN 'Cash' WHEN 1 THEN 'Cheque' ELSE 'DD' END AS mode, CAST(d.%11 * 100 AS SIGNED) AS paise,"
      " %12 AS agserial FROM %5 d JOIN " + qualified(acc, "acc_tmp_rec_trans") +
      " t ON t.rec_no = d.%2 JOIN fieldpromoter p ON p.promoter_code = d.%1 %13 WHERE d.%3 BETWEEN ? AND ? AND %6"
      " AND d.%2 <> '' AND d.%1 <> ''";
  const auto lineKind = [&](const char* code, const char* leaf, const char* day, const char* product,
                            const QString& table, const char* live, const char* agent, const char* serial,
                            const char* pay, const char* amount) {
    // The first arg() fills %1 to %9 in one go and the second %10 to %13, the lowest markers then
    // left. The join text has markers of its own, which are filled before it is put in. Agents are
    // joined with LEFT JOIN, so a document with an unknown agent still gives a line, with an empty
    // name; one with an unknown product gives none.
    return part.arg(code, leaf, day, product, table, live, QString("d.") + agent,
                    "IFNULL(CONCAT(a.agent_name, ', ', a.agent_location), '')", "pm.product_name")
        .arg(pay, amount, QString("d.") + serial,
             QString(" LEFT JOIN circ_agmaster a ON a.agent_slno = d.%1 AND a.unit_code = d.unit_code"
                     " JOIN productmaster pm ON pm.product_code = d.%2").arg(serial, product));
  };
  // General receipts have no agent, so they give empty strings for agent and serial, the party as
  // the name and the account head as the product. The final ORDER BY sorts the whole union, not
  // its last part, by the column names the parts share.
  const QString sql =
      lineKind("rec_promoter_code", "rec_tmp_rec_no", "rec_date", "rec_product_code", "circ_receipt",
               "d.rec_cancel_flag = 0 AND d.rec_use_flag = 0", "rec_agent_code", "rec_agent_serialno", "rec_pay_type",
               "rec_total") +
      " UNION ALL " +
      lineKind("pdc_promoter_code", "pdc_tmp_rec_no", "created_date", "pdc_product_code", "circ_pdc",
               "d.pdc_cancel_flag = 0 AND d.pdc_use_flag = 0 AND d.pdc_transfer_flag = 0", "pdc_agent_code",
               "pdc_agent_serialno", "pdc_pay_type", "pdc_total") +
      " UNION ALL " +
      part.arg("grec_promoter_code", "grec_tmp_rec_no", "grec_date", "grec_acc_code", qualified(acc, "acc_genreceipt"),
               "d.grec_cancel_flag = 0", "''", "d.grec_party_name", "h.ac_name")
          .arg("grec_pay_type", "grec_amount", "''",
               " JOIN " + qualified(acc, "acc_accountheads") + " h ON h.ac_code = d.grec_acc_code") +
      " ORDER BY n, c, b, l, dt, pc";
  ListLines out;
  // Each of the three parts has its own pair of day markers, hence the pair given three times.
  BulkReader q(db, sql, {y.from, y.to, y.from, y.to, y.from, y.to});
  while (q.next()) {
    // Must match the sheet's texts character for character, so the month name comes from the C
    // locale and not the machine's. At 5,000 agents receipt 0 has the key
    // P000|B0000|100000|01-Apr-2012|BRV.
    const QString key = QString("%1|%2|%3|%4|%5")
                            .arg(q.text(1), q.text(2), q.text(3), QLocale::c().toString(q.date(4), "dd-MMM-yyyy"),
                                 q.text(5));
    out.add(key.toUtf8(), QString("%1|%2|%3|%4|%5|%6|%7|%8\n")
                              .arg(key, q.text(0), q.text(6), q.text(7), q.text(8), q.text(9), q.text(10), q.text(11))
                              .toUtf8());
  }
  return out.text();
}
// The same of the list's detail rows as the sheet shows them.
QString listOrder(const ReportSheet& s, int last) {
  namespace L = TrListCol;
  ListLines out;
  // `last` is the row that TrList::write() returned and is itself read.
  for (int r = 3; r <= last; ++r) {
    if (s.text(r, L::PromoterCode).isEmpty()) continue;  // headings and totals
    const QString key = QString("%1|%2|%3|%4|%5")
                            .arg(s.text(r, L::PromoterCode), s.text(r, L::Book), s.text(r, L::Leaf), s.text(r, L::Date),
                                 s.text(r, L::ProductCode));
    // The fields and their order are those of plainListOrder, or the hashes could never agree. The
    // amount is rounded back to whole paise because a double may fall just short: 19.99 * 100 is
    // 1998.9999..., which truncation would turn into 1998.
    out.add(key.toUtf8(), QString("%1|%2|%3|%4|%5|%6|%7|%8\n")
                              .arg(key, s.text(r, L::PromoterName), s.text(r, L::Code), s.text(r, L::Name),
                                   s.text(r, L::Product), s.text(r, L::Mode))
                              .arg(std::llround(s.number(r, L::Amount) * 100))
                              .arg(s.text(r, L::AgentSerial))
                              .toUtf8());
  }
  return out.text();
}

// The book status's used and cancelled leaves and the money on the used, not cancelled ones.
struct PlainStatus {
  qint64 used = 0, cancelled = 0;
  Money amount;
  bool operator==(const PlainStatus&) const = default;
};
PlainStatus plainStatus(Db& db, const QString& acc, const TrPeriod& y) {
  PlainStatus out;
  const QString leaves = qualified(acc, "acc_tmp_rec_trans");
  // A comparison counts as 1 or 0, so the sums count leaves. Neither year nor unit is asked for:
  // the leaf table holds only U01's. At 5,000 agents this gives 175,000 used and 5,000 cancelled.
  const QList<QVariantList> n = db.rows("SELECT SUM(rec_util_flag <> 0), SUM(rec_cancel_flag <> 0) FROM " + leaves);
  out.used = n[0][0].toLongLong();
  out.cancelled = n[0][1].toLongLong();
  // Ties a document to a leaf that is used and not cancelled; %1 takes the document's leaf column.
  // No promoter is asked for, unlike in the daily and list sums.
  const QString on = " JOIN " + leaves + " t ON t.rec_no = %1 AND t.rec_util_flag = 1 AND t.rec_cancel_flag = 0";
  const QVariantList p{y.from, y.to};
  // Only the money is wanted here, so a literal 0 fills the count column that plainSums expects.
  for (const QString& sql :
       {"SELECT 0, SUM(d.rec_total) FROM circ_receipt d" + on.arg("d.rec_tmp_rec_no") +
            " WHERE d.rec_date BETWEEN ? AND ? AND d.rec_cancel_flag = 0 AND d.rec_use_flag = 0",
        "SELECT 0, SUM(d.pdc_total) FROM circ_pdc d" + on.arg("d.pdc_tmp_rec_no") +
            " WHERE d.created_date BETWEEN ? AND ? AND d.pdc_cancel_flag = 0 AND d.pdc_use_flag = 0"
            " AND d.pdc_transfer_flag = 0",
        "SELECT 0, SUM(d.grec_amount) FROM " + qualified(acc, "acc_genreceipt") + " d" + on.arg("d.grec_tmp_rec_no") +
            " WHERE d.grec_date BETWEEN ? AND ? AND d.grec_cancel_flag = 0"})
    out.amount = out.amount + plainSums(db, sql, p).amount;
  return out;
}

// The product summary's groups: the daily group's (every product but Brivo) or Brivo's receipt
// and cheque lines of the year for a promoter, and the general receipts on the scheme and
// other-income heads.
Money plainGroup(Db& db, const TrPeriod& y, const QString& product) {
  // `product` is the rest of an SQL condition, operator included, such as "= 'BRV'", and goes into
  // both statements as it stands, so callers pass fixed text. The generated cheques are all ZAV,
  // so Brivo's money comes from receipts alone.
  const QVariantList p{y.from, y.to};
  return bench::plainMoney(db, "SELECT SUM(rec_total) FROM circ_receipt WHERE rec_date BETWEEN ? AND ?"
                               " AND rec_cancel_flag = 0 AND rec_use_flag = 0 AND rec_promoter_code <> ''"
                               " AND rec_product_code " + product, p) +
         bench::plainMoney(db, "SELECT SUM(d.pdc_total) FROM circ_pdc d JOIN circ_pdcmaster m ON m.pdc_code = d.pdc_master_no"
                               " AND m.unit_code = d.unit_code WHERE d.created_date BETWEEN ? AND ? AND d.pdc_cancel_flag = 0"
                               " AND d.pdc_use_flag = 0 AND d.pdc_transfer_flag = 0 AND m.pdc_promoter_code <> ''"
                               " AND d.pdc_product_code " + product, p);
}
Money plainHeads(Db& db, const QString& acc, const TrPeriod& y) {
  // A head under 4416 counts only with a sub number, one under 11 always, and the two codes ending
  // in zeros are left out. Both heads that the generated receipts use pass: Scheme A by its sub
  // number, Rent by its prefix.
  return bench::plainMoney(db, "SELECT SUM(g.grec_amount) FROM " + qualified(acc, "acc_genreceipt") + " g JOIN " +
                                   qualified(acc, "acc_accountheads") + " h ON h.ac_code = g.grec_acc_code"
                                   " WHERE g.grec_date BETWEEN ? AND ? AND g.grec_cancel_flag = 0"
                                   " AND g.grec_promoter_code <> '' AND g.unit_code = 'U01'"
                                   " AND (h.ac_code LIKE '11%' OR (h.ac_code LIKE '4416%' AND h.ac_sub_no <> ''))"
                                   " AND h.ac_code NOT IN ('110000000000000', '441600000000000')",
                           {y.from, y.to});
}

// What the search finds on a leaf read plainly: the live documents written on it, and whether
// the leaf is a free one of the unit's books.
QString plainLeaf(Db& db, const QString& acc, const QString& leaf) {
  const qint64 documents =
      db.scalar("SELECT COUNT(*) FROM circ_receipt WHERE rec_tmp_rec_no = ? AND rec_cancel_flag = 0 AND rec_use_flag = 0",
                {leaf}).toLongLong() +
      db.scalar("SELECT COUNT(*) FROM circ_pdc WHERE pdc_tmp_rec_no = ? AND pdc_cancel_flag = 0 AND pdc_use_flag = 0"
                " AND pdc_transfer_flag = 0", {leaf}).toLongLong() +
      db.scalar("SELECT COUNT(*) FROM " + qualified(acc, "acc_genreceipt") + " WHERE grec_tmp_rec_no = ?"
                " AND grec_cancel_flag = 0", {leaf}).toLongLong();
  // The leaf table is asked only when no live document was found. A leaf that is not in the table
  // gives "0 documents" without the free mark.
  const bool free = documents == 0 && db.scalar("SELECT COUNT(*) FROM " + qualified(acc, "acc_tmp_rec_trans") +
                                                    " WHERE rec_no = ? AND rec_util_flag = 0",
                                                {leaf}).toLongLong() > 0;
  return QString("%1 documents%2").arg(documents).arg(free ? ", a free leaf" : "");
}
// Worded exactly as plainLeaf words it, since the two texts are compared; change both together.
QString foundOnLeaf(const TrSearch& r) {
  return QString("%1 documents%2").arg(r.documents().size()).arg(r.freeLeaf() ? ", a free leaf" : "");
}

void run(const QStringList& args, int agents) {
  bench::GeneratedBench bdb(args, agents, 5);
  const int runs = bdb.runs;
  const Unit unit(bdb.agents);
  Db& db = bdb.db();
  const QString acc = bdb.extraSchema("accounts");
  // The accounts schema is set in the shared context before any report object is made, with no
  // schema for the previous year.
  ctx().AccDb = acc;
  ctx().AccPrevDb.clear();
  bdb.restartClock();
  generate(bdb.gen, acc, unit);
  std::printf("generated %d agents, %d promoters, %d books, %d receipts, %d cheques, %d general receipts in %.1f s\n\n",
              unit.agents, unit.promoters, unit.books, unit.receipts, unit.cheques, unit.general,
              bdb.generationSeconds());

  const TrPeriod year{QDate(2012, 4, 1), QDate(2013, 3, 31), WorkingYear::current()};
  {
    // These objects outlive their timings so that the last run's result can be checked. As build()
    // runs several times on one object, each call has to start afresh: figures that piled up over
    // the runs would fail the check.
    TrBookStatus r(db, "U01", "", year);
    report("  book status, the queries alone", runs, [&] {
      r.build();
      return QString("%1 rows").arg(r.rows().size());
    });
    // Cells of a status row may be empty, and an empty one adds nothing.
    PlainStatus got;
    for (const TrStatusRow& row : r.rows()) {
      got.used += row.used.value_or(0);
      got.cancelled += row.cancelled.value_or(0);
      got.amount = got.amount + row.amount.value_or(Money());
    }
    bench::check("book status: used and cancelled leaves, money on the used ones", got, plainStatus(db, acc, year));
    // The promoters are loaded outside the timer, so the figure covers build() alone.
    TrDailySummary d(db, "U01", "", "", year);
    d.loadPromoters();
    report("  daily summary, the queries alone", runs, [&] {
      d.build();
      return QString("%1 promoters").arg(d.promoters().size());
    });
    // Walks every promoter and day, 182,500 cells for 500 promoters; at() gives nothing for a cell
    // without documents.
    Plain daily;
    for (const TrPromoter& p : d.promoters())
      for (QDate day = year.from; day <= year.to; day = day.addDays(1))
        if (const auto c = d.at(p.code, day)) daily = {daily.count + c->count, daily.amount + c->amount};
    bench::check("daily summary: documents and their amount", daily, plainDaily(db, acc, year));
    report("  daily summary, the sheet alone", runs, [&] {
      ReportSheet s;
      d.write(s);
      return QString("%1 columns").arg(s.columnCount());
    });
    QStringList codes;
    for (const TrPromoter& p : trPromoters(db, "U01", "", true, WorkingYear::current())) codes << p.code;
    TrList l(db, codes, year);
    report("  T R list, the query alone", runs, [&] {
      l.build();
      return QString("%1 rows").arg(l.documentCount());
    });
    bench::check("T R list: documents and their amount", Plain{l.documentCount(), l.amount()}, plainList(db, acc, year));
    report("  T R list, the sheet alone", runs, [&] {
      ReportSheet s;
      TrList::writeLayout(s, "T R List");
      return QString("last %1").arg(l.write(s));
    });
    {
      // A sheet of its own, written outside the timer, because those of the timed runs are gone
      // when each run ends. The layout goes on before the rows.
      ReportSheet s;
      TrList::writeLayout(s, "T R List");
      const int last = l.write(s);
      bench::check("T R list: its documents in the list's order, with every column shown", listOrder(s, last),
                 plainListOrder(db, acc, year));
    }
  }
  // From here each run makes its report anew, reads it and writes it to a new sheet, so these
  // figures include the set-up that the timings above leave out.
  report(QString("book status, the unit's %L1 books, a year").arg(unit.books), runs, [&] {
    TrBookStatus r(db, "U01", "", year);
    r.build();
    ReportSheet s;
    r.write(s);
    return QString("%1 rows").arg(r.rows().size());
  });
  report(QString("daily summary, %L1 promoters x 365 days").arg(unit.promoters), runs, [&] {
    TrDailySummary r(db, "U01", "", "", year);
    r.loadPromoters();
    r.build();
    ReportSheet s;
    r.write(s);
    return QString("%1 promoters").arg(r.promoters().size());
  });
  report("product summary, every group and head", runs, [&] {
    TrProductSummary r(db, "U01", year, {true, true, true, true});
    r.loadLayout();
    r.build();
    ReportSheet s;
    r.write(s);
    return QString("%1 heads").arg(r.heads().size());
  });
  report("T R list, every promoter, a year", runs, [&] {
    QStringList codes;
    for (const TrPromoter& p : trPromoters(db, "U01", "", true, WorkingYear::current())) codes << p.code;
    TrList r(db, codes, year);
    r.build();
    ReportSheet s;
    TrList::writeLayout(s, "T R List");
    return QString("%1 rows, last %2").arg(r.documentCount()).arg(r.write(s));
  });
  {
    // Built once more outside the timer for checking. "D" and "B" are the codes of the daily and
    // Brivo groups' columns, while the other columns go by their head's code.
    TrProductSummary r(db, "U01", year, {true, true, true, true});
    r.loadLayout();
    r.build();
    Money daily, brivo, heads;
    for (const TrPromoter& p : r.promoters()) {
      if (const auto c = r.at(p.code, "D")) daily += c->amount;
      if (const auto c = r.at(p.code, "B")) brivo += c->amount;
      for (const TrHead& h : r.heads())
        if (const auto c = r.at(p.code, h.code)) heads += c->amount;
    }
    bench::check("product summary: the daily group's money", daily, plainGroup(db, year, "<> 'BRV'"));
    bench::check("product summary: Brivo's money", brivo, plainGroup(db, year, "= 'BRV'"));
    bench::check("product summary: the heads' money", heads, plainHeads(db, acc, year));
  }
  // Leaf 1 of book 0 is used and holds a receipt and a general receipt, so both sides should read
  // "2 documents". Leaf 40 is past the 35 used ones and should read "0 documents, a free leaf".
  for (const char* leaf : {"100001", "100040"}) {
    TrSearch r(db, leaf, year);
    r.build();
    bench::check(QString("search, leaf %1: what it holds").arg(leaf), foundOnLeaf(r), plainLeaf(db, acc, leaf));
  }
  report("search, a used leaf", runs, [&] {
    TrSearch r(db, "100001", year);
    r.build();
    return QString("%1 documents").arg(r.documents().size());
  });
  report("search, a free leaf", runs, [&] {
    TrSearch r(db, "100040", year);
    r.build();
    return QString(r.freeLeaf() ? "free leaf" : "nothing");
  });
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Each size goes through run() with a GeneratedBench of its own, and what eachSize returns
  // becomes the exit code.
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
