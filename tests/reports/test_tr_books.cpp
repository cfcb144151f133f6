// The T R book reports on the small fixture of TrFixture.h, figures worked out by hand.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <array>
#include <functional>
#include <optional>
#include <type_traits>

#include "accounts/core/ReceiptPosting.h"
#include "common/core/GroupedSheet.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "reports/TrFixture.h"
#include "reports/core/TrBooks.h"
#include "support/ServerWork.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

// The periods in the year a window hands in.
TrPeriod may() { return {QDate(2012, 5, 1), QDate(2012, 5, 31), WorkingYear::current()}; }
TrPeriod wholeYear() { return {QDate(2012, 4, 1), QDate(2013, 3, 31), WorkingYear::current()}; }

namespace S = TrStatusCol;
namespace Y = TrSummaryCol;
namespace L = TrListCol;
namespace SR = TrSearchRow;
namespace SC = TrSearchCol;

// A column's cells from row `from` to `to` as a formula names them ("C3:C7").
QString rangeOf(int column, int from, int to) {
  const QString c = ReportSheet::columnName(column);
  return c + QString::number(from) + ":" + c + QString::number(to);
}

// The cells of a row as the sheet shows them, columns 1..n.
QStringList rowTexts(const ReportSheet& s, int r, int n) {
  QStringList out;
  for (int c = 1; c <= n; ++c) out << s.text(r, c);
  return out;
}

using TrBooksTest = TrFixture;

// The T R list of `promoters` over `period` built and written on `s`; its last row.
// `leavesHere`: the leaves' books found here or joined on the server (unset: as the list decides).
int writtenList(Db& db, const QStringList& promoters, const TrPeriod& period, ReportSheet& s,
                std::optional<bool> leavesHere = {}) {
  TrList report(db, promoters, period);
  report.setLeavesReadHere(leavesHere);
  EXPECT_TRUE(report.build());
  TrList::writeLayout(s, "T R List");
  return report.write(s);
}

// The list's rows as lines: its headings and totals by their first text and amount, its detail
// rows as `detail` gives them.
QStringList listedLines(Db& db, const QStringList& promoters, const TrPeriod& period,
                        const std::function<QString(const ReportSheet&, int)>& detail,
                        std::optional<bool> leavesHere = {}) {
  ReportSheet s;
  const int last = writtenList(db, promoters, period, s, leavesHere);
  QStringList out;
  for (int r = 3; r <= last; ++r)
    out << (s.text(r, L::PromoterCode).isEmpty()
                ? (s.text(r, L::Serial) + s.text(r, L::Book) + " " + s.text(r, L::Amount)).trimmed()
                : detail(s, r));
  return out;
}

TEST(TrPayTypes, ShowCashChequeAndDdForEveryOtherCode) {
  EXPECT_EQ(trPayMode(0), "Cash");
  EXPECT_EQ(trPayMode(1), "Cheque");
  for (int code : {2, 3, 7, -1}) EXPECT_EQ(trPayMode(code), "DD") << code;
  EXPECT_TRUE(trIsChequePay(1));
  for (int code : {0, 2, 3}) EXPECT_FALSE(trIsChequePay(code)) << code;
  EXPECT_EQ(trElapsedText(QDateTime(QDate(2012, 5, 1), QTime(10, 0, 0)), QDateTime(QDate(2012, 5, 1), QTime(11, 2, 7))),
            "Time taken to Finish Job - 01:02:07");
}

TEST_F(TrBooksTest, StatusCountsLeavesAndSplitsTheMoneyOfThePeriod) {
  TrBookStatus report(db(), "U01", "", may());
  ASSERT_TRUE(report.build());
  ReportSheet s;
  report.write(s);
  EXPECT_EQ(s.text(1, 1), "T R Status Report (01-May-12 to 31-May-12)");
  EXPECT_EQ(rowTexts(s, 2, S::Count),
            (QStringList{"Sl", "Book No", "Issue Date", "Unit", "Received Date", "Product", "Prom_Code", "Promoter",
                         "Prom Date", "Balance", "Completed Date", "Return Date", "Cancellation", "Used", "Cash", "Chq",
                         "PDC", "Amount"}));
  // B1: 12 leaves, 2 cancelled (1006 also used), 8 used; cash 500 + DD 200 + general 100, the
  // cheque receipt 300, the post-dated cheque 400; R4 on the cancelled leaf, R5 of June, R7 of
  // use flag 1, cancelled R8 and the transferred cheque add nothing.
  EXPECT_EQ(rowTexts(s, 3, S::Count),
            (QStringList{"1", "B1", "02-Apr-2012", "U01", "", "ZAV", "P1", "Anil", "10-Apr-2012",
                                             "2", "", "", "2", "8", "800", "300", "400", "1500"}));
  // B2 handed out twice: the first row takes the leaf counts; a zero completion date is empty.
  EXPECT_EQ(rowTexts(s, 4, S::Count),
            (QStringList{"2", "B2", "03-Apr-2012", "U01", "", "ZAV", "P1", "Anil", "12-Apr-2012",
                                             "5", "", "", "0", "0", "", "", "", ""}));
  EXPECT_EQ(rowTexts(s, 5, S::Count),
            (QStringList{"3", "B2", "03-Apr-2012", "U01", "", "ZAV", "P3", "Bina", "20-Apr-2012",
                                             "5", "2012-05-03 00:00:00", "", "", "", "", "", "", ""}));
  // B3 handed to nobody: empty promoter columns; its one free leaf gives Balance 0.
  EXPECT_EQ(rowTexts(s, 6, S::Count),
            (QStringList{"4", "B3", "05-Apr-2012", "U01", "", "", "", "", "", "0", "", "", "0",
                                             "0", "", "", "", ""}));
  // B7: three used leaves; 45 of them written in the previous accounts year.
  EXPECT_EQ(rowTexts(s, 7, S::Count),
            (QStringList{"5", "B7", "08-Apr-2012", "U01", "", "ZAV", "P3", "Bina", "25-Apr-2012",
                                             "0", "", "", "0", "3", "75", "", "", "75"}));
  EXPECT_EQ(s.text(8, S::Serial), "Total | Count");
  EXPECT_EQ(s.formula(8, S::IssueDate), "COUNTA(" + rangeOf(S::IssueDate, 3, 7) + ")");
  EXPECT_EQ(s.formula(8, S::Amount), "SUM(" + rangeOf(S::Amount, 3, 7) + ")");
  EXPECT_EQ(rowTexts(s, 8, S::Count).mid(S::IssueDate - 1),
            (QStringList{"5", "", "0", "", "", "", "4", "12", "1", "0", "2", "11", "875",
                                                    "300", "400", "1575"}));
  EXPECT_EQ(s.columnWidth(S::PromoterCode), 0);
  EXPECT_EQ(s.rowCount(), 8);
}

TEST_F(TrBooksTest, StatusProductAndUnitChooseTheBooks) {
  struct Case {
    QString unit, product;
    QStringList books;
  } cases[] = {
      {"", "BRV", {"B5"}},
      {"U01", "ZAV", {"B1", "B2", "B2", "B7"}},  // a book handed to nobody has no product
      {"", "", {"B1", "B2", "B2", "B3", "B5", "B7"}},
      {"U02", "ZAV", {}},
  };
  for (const Case& c : cases) {
    TrBookStatus report(db(), c.unit, c.product, may());
    ASSERT_TRUE(report.build());
    QStringList books;
    for (const TrStatusRow& r : report.rows()) books << r.book;
    EXPECT_EQ(books, c.books) << c.unit.toStdString() << " " << c.product.toStdString();
  }
  // No book: no totals row.
  TrBookStatus none(db(), "U02", "ZAV", may());
  none.build();
  ReportSheet s;
  none.write(s);
  EXPECT_EQ(s.rowCount(), 2);
}

// The PDC column counts every cheque entered in the period and not yet a receipt, whichever
// view entered it; the period limits the money columns alone, so a reversed one still lists the
// books with their leaves and leaves only the money empty.
TEST_F(TrBooksTest, StatusCountsEveryPendingChequeAndAReversedPeriodOnlyEmptiesTheMoney) {
  // A second-view cheque of 60 on B1's leaf 1009, now used.
  cheque("C3", "2012-05-07", "1009", "P1", {{"ZAV", "60"}});
  db().exec("UPDATE " + fin("circ_pdc") + " SET pdc_use_flag = 1 WHERE pdc_master_no = 'C3'");
  db().exec("UPDATE " + acc("acc_tmp_rec_trans") + " SET rec_util_flag = 1 WHERE rec_no = '1009'");
  TrBookStatus report(db(), "U01", "", may());
  ASSERT_TRUE(report.build());
  ReportSheet s;
  report.write(s);
  // B1: 12 leaves, 2 cancelled, 9 used; PDC C1 400 + C3 60.
  EXPECT_EQ(rowTexts(s, 3, S::Count),
            (QStringList{"1", "B1", "02-Apr-2012", "U01", "", "ZAV", "P1", "Anil", "10-Apr-2012",
                                             "1", "", "", "2", "9", "800", "300", "460", "1560"}));

  TrBookStatus reversed(db(), "U01", "", {may().to, may().from, WorkingYear::current()});
  ASSERT_TRUE(reversed.build());
  ReportSheet r;
  reversed.write(r);
  EXPECT_EQ(r.text(1, 1), "T R Status Report (31-May-12 to 01-May-12)");
  QStringList books;
  for (int row = 3; row <= 7; ++row) {
    books << r.text(row, S::Book);
    EXPECT_EQ(rowTexts(r, row, S::Count).mid(S::Cash - 1), (QStringList{"", "", "", ""})) << row;
  }
  EXPECT_EQ(books, (QStringList{"B1", "B2", "B2", "B3", "B7"}));
  EXPECT_EQ(rowTexts(r, 3, S::Used).mid(S::Balance - 1), (QStringList{"1", "", "", "2", "9"}));
  EXPECT_EQ(r.text(8, S::Serial), "Total | Count");
  EXPECT_EQ(r.text(8, S::Amount), "0");
}

// The status's figures per book read plainly: each book's leaf counts and the money of the
// documents on its used, not cancelled leaves grouped by the server over the same record sets
// ("book|cancelled|used|cash|cheque|pdc", a figure empty where the book has none).
QStringList plainStatusFigures(Db& db, const QString& unit, const QString& product, const TrPeriod& p) {
  TrRecords r(db, p.year);
  QString where = " WHERE ub.tmp_cancel_flag = 0";
  QVariantList params;
  if (!product.isEmpty()) {
    where += " AND i.tmp_product_code = ?";
    params << product;
  }
  if (!unit.isEmpty()) {
    where += " AND ub.tmp_unit_code = ?";
    params << unit;
  }
  const QString books = "(SELECT DISTINCT ub.tmp_serialno FROM " + r.unitBooks() + " ub LEFT JOIN " + r.issues() +
                        " i ON i.tmp_book_no = ub.tmp_serialno" + where + ")";
  QMap<QString, QStringList> out;
  for (const QVariantList& row : db.rows("SELECT b.tmp_serialno, SUM(t.rec_cancel_flag <> 0), SUM(t.rec_util_flag <> 0)"
                                         " FROM " + books + " b JOIN " + r.leaves() +
                                         " t ON t.temp_rec_no = b.tmp_serialno GROUP BY b.tmp_serialno", params))
    out[row[0].toString()] = {row[1].toString(), row[2].toString(), "", "", ""};
  const QString leaf = " JOIN " + r.leaves() + " t ON t.rec_no = %1 AND t.rec_util_flag = 1 AND t.rec_cancel_flag = 0"
                       " JOIN " + books + " b ON b.tmp_serialno = t.temp_rec_no";
  const QString money[] = {
      "SELECT b.tmp_serialno, SUM(IF(d.rec_pay_type = 1, 0, d.rec_total)), SUM(IF(d.rec_pay_type = 1, d.rec_total, 0)),"
      " SUM(d.rec_pay_type <> 1), SUM(d.rec_pay_type = 1), 0, 0 FROM " + r.fin("circ_receipt") + " d" +
          leaf.arg("d.rec_tmp_rec_no") + " WHERE d.rec_date BETWEEN ? AND ? AND d.rec_cancel_flag = 0"
          " AND d.rec_use_flag = 0 AND d.rec_tmp_rec_no <> '' GROUP BY b.tmp_serialno",
      "SELECT b.tmp_serialno, 0, 0, 0, 0, SUM(d.pdc_total), COUNT(*) FROM " + r.fin("circ_pdc") + " d" +
          leaf.arg("d.pdc_tmp_rec_no") + " WHERE d.created_date BETWEEN ? AND ? AND d.pdc_cancel_flag = 0"
          " AND d.pdc_transfer_flag = 0 AND d.pdc_tmp_rec_no <> '' GROUP BY b.tmp_serialno",
      "SELECT b.tmp_serialno, SUM(IF(d.grec_pay_type = 1, 0, d.grec_amount)), SUM(IF(d.grec_pay_type = 1, d.grec_amount, 0)),"
      " SUM(d.grec_pay_type <> 1), SUM(d.grec_pay_type = 1), 0, 0 FROM " + r.generalReceipts() + " d" +
          leaf.arg("d.grec_tmp_rec_no") + " WHERE d.grec_date BETWEEN ? AND ? AND d.grec_cancel_flag = 0"
          " AND d.grec_tmp_rec_no <> '' GROUP BY b.tmp_serialno"};
  QMap<QString, std::array<std::optional<Money>, 3>> sums;
  for (const QString& sql : money)
    for (const QVariantList& row : db.rows(sql, params + QVariantList{p.from, p.to})) {
      auto& m = sums[row[0].toString()];
      for (int k = 0; k < 3; ++k) {
        const bool some = k == 2 ? row[6].toInt() > 0 : row[3 + k].toInt() > 0;
        if (some) m[size_t(k)] = m[size_t(k)].value_or(Money()) + Money::parse(row[k == 2 ? 5 : 1 + k].toString());
      }
    }
  QStringList lines;
  for (const QVariantList& row : db.rows("SELECT tmp_serialno FROM " + books + " b ORDER BY tmp_serialno", params)) {
    const QString book = row[0].toString();
    QStringList f = out.value(book, {"", "", "", "", ""});
    for (int k = 0; k < 3; ++k)
      if (const auto& m = sums[book][size_t(k)]) f[2 + k] = QString::number(m->toDouble());
    lines << book + "|" + f.join("|");
  }
  return lines;
}

// The same of the report: its first row of each book.
QStringList statusFigures(const TrBookStatus& report) {
  QStringList lines;
  QSet<QString> seen;
  const auto text = [](const auto& v) {
    if (!v) return QString();
    if constexpr (std::is_same_v<std::decay_t<decltype(*v)>, Money>) return QString::number(v->toDouble());
    else return QString::number(*v);
  };
  for (const TrStatusRow& r : report.rows()) {
    if (seen.contains(r.book)) continue;
    seen.insert(r.book);
    lines << QStringList{r.book, text(r.cancelled), text(r.used), text(r.cash), text(r.cheque), text(r.pdc)}.join("|");
  }
  return lines;
}

// The status reads the books' leaves in stretches of books and the documents in stretches of
// days, unjoined, and matches them here: each book's figures are those the server's joins give,
// whatever the stretches, with a leaf standing in two books (of one stretch or of two), a leaf
// written on a document in another case or with a trailing blank, a leaf standing in both
// accounts years once alike and once not, and a book whose leaves are all free.
TEST_F(TrBooksTest, StatusFiguresAreThoseOfTheServersJoinsWhateverTheStretches) {
  leaf("B7", "1001", "U01", 1);  // R1's leaf in a second book
  leaf("B3", "A77", "U01", 1);
  cheque("C4", "2012-05-09", "a77", "P3", {{"ZAV", "30"}});
  db().exec("UPDATE " + acc("acc_tmp_rec_trans") + " SET rec_util_flag = 1 WHERE rec_no = '1011'");
  receipt("R20", "2012-05-20", "1011 ", "P1", {{"ZAV", 1, "40"}});
  general(acc("acc_genreceipt"), "G7", "2012-05-21", "1012", "P1", "441600000000001", "15", 1);  // on a free leaf
  db().exec("INSERT INTO " + prev("acc_tmp_rec_trans") + " SELECT * FROM " + acc("acc_tmp_rec_trans") +
            " WHERE rec_no IN ('99', '100')");
  db().exec("UPDATE " + prev("acc_tmp_rec_trans") + " SET rec_status_date = '2012-04-01' WHERE rec_no = '100'");
  // More books than one stretch takes, on both sides of each edge.
  for (const char* b : {"B0", "B11", "B25", "B8", "B9"}) unitBook(b, "2012-04-09", "U01");
  leaf("B0", "1001", "U01", 1);
  leaf("B9", "9001", "U01", 0, 1, "2012-05-02");
  receipt("R21", "2012-05-22", "9001", "P1", {{"ZAV", 0, "11"}});  // a cancelled leaf takes no money
  // Receipts on both sides of the edge of two stretches of May's days.
  leaf("B8", "8001", "U01", 1);
  receipt("R22", "2012-05-16", "8001", "P1", {{"ZAV", 0, "5"}});
  receipt("R23", "2012-05-17", "8001", "P1", {{"ZAV", 0, "7"}});

  struct Case {
    QString unit, product;
    int stretches, books;
  } cases[] = {{"U01", "", 3, 4000}, {"U01", "", 3, 2}, {"U01", "", 2, 1}, {"U01", "", 12, 1},
               {"", "", 3, 3},       {"", "ZAV", 3, 1}, {"U01", "", 1, 1}};
  bool someStretched = false;
  for (const Case& c : cases) {
    const QStringList want = plainStatusFigures(db(), c.unit, c.product, may());
    TrBookStatus report(db(), c.unit, c.product, may());
    report.setStretches(c.stretches, c.books);
    ASSERT_TRUE(report.build());
    QStringList got = statusFigures(report);
    got.sort();
    QStringList sortedWant = want;
    sortedWant.sort();
    EXPECT_EQ(got, sortedWant) << c.unit.toStdString() << " " << c.product.toStdString() << " " << c.stretches << " x "
                               << c.books;
    someStretched = someStretched || (c.stretches > 1 && c.books < 5);
  }
  EXPECT_TRUE(someStretched);
  // The edges' figures by hand: R1's 500 in B1, B7 and B0; B3's cheque on "a77"; B7's leaf 100
  // (R11 10) counted for each of its two rows in the accounts years, leaf 99 (R12 20) once.
  TrBookStatus report(db(), "U01", "", may());
  report.setStretches(3, 2);
  ASSERT_TRUE(report.build());
  const QStringList got = statusFigures(report);
  EXPECT_TRUE(got.contains("B0|0|1|500||")) << got.join(" ").toStdString();
  EXPECT_TRUE(got.contains("B3|0|1|||30")) << got.join(" ").toStdString();
  EXPECT_TRUE(got.contains("B7|0|5|585||")) << got.join(" ").toStdString();
  EXPECT_TRUE(got.contains("B1|2|9|800|340|400")) << got.join(" ").toStdString();
  EXPECT_TRUE(got.contains("B9|1|0|||")) << got.join(" ").toStdString();
  EXPECT_TRUE(got.contains("B8|0|1|12||")) << got.join(" ").toStdString();
  EXPECT_TRUE(got.contains("B11|||||")) << got.join(" ").toStdString();
}

TEST_F(TrBooksTest, DailySummaryAddsEveryLiveDocumentOfAPromoterAndDay) {
  TrDailySummary report(db(), "U01", "", "", may());
  report.loadPromoters();
  ASSERT_TRUE(report.build());
  ReportSheet s;
  report.write(s);
  EXPECT_EQ(s.text(1, 1), "T R Summary Report | 01-May-12 to 31-May-12 | U01");
  EXPECT_EQ(rowTexts(s, 2, report.dayColumn(QDate(2012, 5, 2))),
            (QStringList{"Sl", "Promoter_Code", "Promoter", "", "1-5-12", "2-5-12"}));
  EXPECT_EQ(s.text(2, report.dayColumn(QDate(2012, 5, 31))), "31-5-12");
  EXPECT_EQ(s.text(2, report.totalColumn()), "Total");
  EXPECT_EQ(s.text(2, report.cancelColumn()), "Cancel");
  // P9 holds a book but has no fieldpromoter row; P2's books are of another unit.
  EXPECT_EQ(rowTexts(s, 3, Y::Figure), (QStringList{"1", "P1", "Anil", "Number"}));
  EXPECT_EQ(rowTexts(s, 5, Y::Figure), (QStringList{"2", "P3", "Bina", "Number"}));
  EXPECT_EQ(rowTexts(s, 7, Y::Figure), (QStringList{"", "", "Total", "Number"}));
  EXPECT_EQ(s.text(8, Y::Figure), "Amount");
  auto day = [&](int d) { return report.dayColumn(QDate(2012, 5, d)); };
  // 5 May: R1, R2 and R9 (no leaf) of P1; G2 of P3 (previous accounts year, no leaf).
  EXPECT_EQ(s.text(3, day(5)), "3");
  EXPECT_EQ(s.text(4, day(5)), "750");
  EXPECT_EQ(s.text(5, day(5)), "1");
  EXPECT_EQ(s.text(7, day(5)), "4");
  EXPECT_EQ(s.text(8, day(5)), "810");
  // 6 May: the cheque of two lines counts once; the transferred one not at all.
  EXPECT_EQ(s.text(3, day(6)), "1");
  EXPECT_EQ(s.text(4, day(6)), "400");
  // 7 May: a receipt and a general receipt in one cell (the cancelled R8 left out).
  EXPECT_EQ(s.text(3, day(7)), "2");
  EXPECT_EQ(s.text(4, day(7)), "400");
  // A day without entries is empty, also in the total rows.
  for (int r = 3; r <= 8; ++r) EXPECT_TRUE(s.isEmpty(r, day(2))) << r;
  EXPECT_EQ(rowTexts(s, 3, report.cancelColumn()).mid(report.totalColumn() - 1), (QStringList{"7", "2"}));
  EXPECT_EQ(rowTexts(s, 4, report.cancelColumn()).mid(report.totalColumn() - 1), (QStringList{"2050", ""}));
  EXPECT_EQ(rowTexts(s, 5, report.cancelColumn()).mid(report.totalColumn() - 1), (QStringList{"4", ""}));
  EXPECT_EQ(rowTexts(s, 6, report.cancelColumn()).mid(report.totalColumn() - 1), (QStringList{"135", ""}));
  EXPECT_EQ(rowTexts(s, 7, report.cancelColumn()).mid(report.totalColumn() - 1), (QStringList{"11", "2"}));
  EXPECT_EQ(rowTexts(s, 8, report.cancelColumn()).mid(report.totalColumn() - 1), (QStringList{"2185", ""}));
  EXPECT_EQ(s.columnWidth(Y::Code), 0);
}

// Many receipts of other days: the summary's receipts of the period are read from the promoters'
// days as an index orders them, not by passing every receipt the table holds.
TEST_F(TrBooksTest, DailySummaryReadsThePeriodsReceiptsAlone) {
  db().exec("SET SESSION max_recursive_iterations = 100000");
  db().exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total, rec_promoter_code)"
            " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
            " SELECT 'U01', CONCAT('OLD', i), DATE_ADD('2010-04-01', INTERVAL MOD(i, 700) DAY), 'A1', 10,"
            " ELT(1 + MOD(i, 3), 'P1', 'P3', 'P2') FROM n");
  db().query("ANALYZE TABLE circ_receiptmaster");
  TrDailySummary report(db(), "U01", "", "", may());
  report.loadPromoters();
  ServerWork work(db());
  ASSERT_TRUE(report.build());
  EXPECT_LT(work.rowsRead(), 5000);
  EXPECT_EQ(work.diskTables(), 0);
  // The figures of the period as before.
  EXPECT_EQ(report.at("P1", QDate(2012, 5, 5))->count, 3);
  EXPECT_EQ(report.at("P1", QDate(2012, 5, 5))->amount, Money::parse("750"));
}

TEST_F(TrBooksTest, DailySummaryEdges) {
  // Every unit: P2 comes in with his receipt of 12 May.
  TrDailySummary all(db(), "", "", "", may());
  all.loadPromoters();
  ASSERT_TRUE(all.build());
  ASSERT_EQ(all.promoters().size(), 3);
  EXPECT_EQ(all.at("P2", QDate(2012, 5, 12))->amount, Money::parse("70"));
  // The product narrows the promoters and titles the sheet.
  TrDailySummary brivo(db(), "", "BRV", "Brivo", may());
  brivo.loadPromoters();
  ASSERT_EQ(brivo.promoters().size(), 1);
  EXPECT_EQ(brivo.promoters()[0].code, "P2");
  ReportSheet s;
  brivo.write(s);
  EXPECT_EQ(s.text(1, 1), "T R Summary Report | 01-May-12 to 31-May-12 | Brivo");
  // Cancelled leaves count by the leaf's unit and status date: one of P1's book in U02 counts
  // for every unit but not for U01, one cancelled before the period not at all.
  leaf("B1", "1098", "U01", 0, 1, "2012-04-30");
  leaf("B1", "1099", "U02", 0, 1, "2012-05-20");
  TrDailySummary u01(db(), "U01", "", "", may());
  u01.loadPromoters();
  ASSERT_TRUE(u01.build());
  EXPECT_EQ(u01.cancelled("P1"), 2);
  ASSERT_TRUE(all.build());
  EXPECT_EQ(all.cancelled("P1"), 3);
  // A year's period: one column a day, beyond 256 columns.
  TrDailySummary year(db(), "U01", "", "", {QDate(2012, 4, 1), QDate(2013, 3, 31), WorkingYear::current()});
  year.loadPromoters();
  ASSERT_TRUE(year.build());
  ReportSheet y;
  year.write(y);
  EXPECT_EQ(y.columnCount(), year.cancelColumn());
  EXPECT_EQ(year.cancelColumn(), Y::Figure + 365 + 2);
  EXPECT_EQ(y.text(2, year.dayColumn(QDate(2013, 3, 31))), "31-3-13");
  EXPECT_EQ(y.text(3, year.dayColumn(QDate(2012, 5, 5))), "3");
  EXPECT_EQ(y.text(3, year.totalColumn()), "8");  // R5 of June too
  // A reversed period: promoters listed, no day columns, nothing read.
  TrDailySummary reversed(db(), "U01", "", "", {may().to, may().from, WorkingYear::current()});
  reversed.loadPromoters();
  EXPECT_FALSE(reversed.build());
  ReportSheet r;
  reversed.write(r);
  EXPECT_EQ(r.text(2, reversed.totalColumn()), "Total");
  EXPECT_EQ(reversed.totalColumn(), Y::FirstFigure);
  EXPECT_EQ(r.text(2, reversed.cancelColumn()), "Cancel");
  EXPECT_EQ(r.columnCount(), reversed.cancelColumn());
  // No promoter: title, headers and the two total rows.
  TrDailySummary none(db(), "U09", "", "", may());
  none.loadPromoters();
  EXPECT_FALSE(none.build());
  ReportSheet n;
  none.write(n);
  EXPECT_EQ(n.text(3, Y::Name), "Total");
  EXPECT_EQ(n.text(4, Y::Figure), "Amount");
}

TEST_F(TrBooksTest, DailySummaryOfMorePromotersThanOneReadingTakesEachOnce) {
  // 1,203 promoters of U09, read in several stretches: promoter k has one book, a receipt of
  // k + 1 rupees on 5 May and, from the second stretch on, a cheque too; none is lost at a
  // stretch's end or counted twice.
  const int n = 1203;
  const QString code = "CONCAT('Q', LPAD(k, 4, '0'))";
  const QString numbers = manyPromoters(n, code);
  db().exec("INSERT INTO " + fin("circ_receiptmaster") +
            " (unit_code, rec_code, rec_date, rec_agent_code, rec_total, rec_tmp_rec_no, rec_promoter_code) " + numbers +
            "SELECT 'U09', CONCAT('MR', k), '2012-05-05', 'A1', k + 1, CONCAT('9', k), " + code + " FROM n");
  for (int k : {0, 499, 500, 999, 1000, 1202})
    cheque("MC" + QString::number(k), "2012-05-05", "8" + QString::number(k),
           QString("Q%1").arg(k, 4, 10, QLatin1Char('0')), {{"ZAV", "1000"}});
  TrDailySummary report(db(), "U09", "", "", may());
  report.loadPromoters();
  ASSERT_EQ(report.promoters().size(), n);
  ASSERT_TRUE(report.build());
  qint64 documents = 0;
  Money amount;
  for (const TrPromoter& p : report.promoters()) {
    const auto c = report.at(p.code, QDate(2012, 5, 5));
    ASSERT_TRUE(c) << p.code.toStdString();
    documents += c->count;
    amount = amount + c->amount;
  }
  EXPECT_EQ(documents, n + 6);
  EXPECT_EQ(amount, Money::parse(QString::number(n * (n + 1) / 2 + 6000)));
  const auto last = report.at("Q1202", QDate(2012, 5, 5));
  EXPECT_EQ(last->count, 2);
  EXPECT_EQ(last->amount, Money::parse("2203"));
}

TEST_F(TrBooksTest, ProductSummaryColumnsPerGroupAndHead) {
  TrProductSummary report(db(), "U01", may(), {});
  report.loadLayout();
  ASSERT_TRUE(report.build());
  ReportSheet s;
  report.write(s);
  EXPECT_EQ(s.text(1, 1), "T R Summary Report | Product | 01-May-12 to 31-May-12 | U01");
  // Scheme heads with a sub number only, the group head left out; one column however many
  // companies carry the head.
  EXPECT_EQ(rowTexts(s, 2, report.cancelColumn()),
            (QStringList{"Sl", "Promoter_Code", "Promoter", "", "Daily Group", "Brivo", "Scheme A", "Total", "Cancel"}));
  EXPECT_EQ(s.text(1, report.headColumn(0)), "441600000000001");
  EXPECT_EQ(s.style(1, report.headColumn(0)).font.colour, SheetColor::White);
  // P1: daily leaves 1001, 1002, 1003, 1006 and the empty leaf of R9 (1350), cheque leaf 1004
  // (250); Brivo: R1's line (200) and C1's (150); Scheme A: G1.
  EXPECT_EQ(rowTexts(s, 3, report.cancelColumn()), (QStringList{"1", "P1", "Anil", "Number", "6", "2", "1", "9", "2"}));
  EXPECT_EQ(rowTexts(s, 4, report.cancelColumn()),
            (QStringList{"", "", "", "Amount", "1600", "350", "100", "2050", ""}));
  // P3: R11 and R12; G3 of the previous accounts year; G2 (Rent) has no column.
  EXPECT_EQ(rowTexts(s, 5, report.cancelColumn()), (QStringList{"2", "P3", "Bina", "Number", "2", "", "1", "3", ""}));
  EXPECT_EQ(rowTexts(s, 6, report.cancelColumn()), (QStringList{"", "", "", "Amount", "30", "", "45", "75", ""}));
  EXPECT_EQ(rowTexts(s, 7, report.cancelColumn()), (QStringList{"", "", "Total", "Number", "8", "2", "2", "12", "2"}));
  EXPECT_EQ(rowTexts(s, 8, report.cancelColumn()),
            (QStringList{"", "", "", "Amount", "1630", "350", "145", "2125", ""}));

  // Other income too: Rent before Scheme A (by code); Brivo unticked: no figures, hidden.
  TrProductSummary more(db(), "U01", may(), {.daily = true, .brivo = false, .schemes = true, .otherIncome = true});
  more.loadLayout();
  ASSERT_TRUE(more.build());
  ReportSheet m;
  more.write(m);
  EXPECT_EQ(rowTexts(m, 2, more.cancelColumn()).mid(Y::FirstFigure - 1),
            (QStringList{"Daily Group", "Brivo", "Rent", "Scheme A", "Total", "Cancel"}));
  EXPECT_EQ(rowTexts(m, 6, more.cancelColumn()).mid(Y::FirstFigure - 1),
            (QStringList{"30", "", "60", "45", "135", ""}));
  EXPECT_EQ(m.text(4, Y::Brivo), "");
  EXPECT_EQ(m.columnWidth(Y::Brivo), 0);

  // Schemes ticked and no qualifying head: the general receipts are not read.
  db().exec("DELETE FROM " + acc("acc_accountheads") + " WHERE ac_code LIKE '4416%'");
  TrProductSummary noHeads(db(), "U01", may(), {.daily = false, .brivo = false, .schemes = true, .otherIncome = false});
  noHeads.loadLayout();
  EXPECT_TRUE(noHeads.heads().isEmpty());
  ASSERT_TRUE(noHeads.build());
  EXPECT_FALSE(noHeads.at("P1", "441600000000001").has_value());
  EXPECT_EQ(noHeads.cancelled("P1"), 2);
}

TEST_F(TrBooksTest, ProductSummaryOfMorePromotersThanOneReadingTakesEachOnce) {
  // 1,203 promoters of U09, their receipt lines read in several stretches: promoter k has two
  // daily lines of k + 1 rupees on one leaf and, for an odd k, a third on a leaf of its own; the
  // promoters at a stretch's edges a Brivo line of 40 too. None is lost at a stretch's end or
  // counted twice, and a leaf of two lines counts once.
  const int n = 1203;
  const QString code = "CONCAT('Q', LPAD(k, 4, '0'))";
  const QString numbers = manyPromoters(n, code);
  db().exec("INSERT INTO " + fin("circ_receipt") +
            " (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno, rec_pay_type,"
            " rec_total, rec_cancel_flag, rec_use_flag, rec_master_no, rec_tmp_rec_no, rec_promoter_code) " +
            numbers + ", line(j) AS (SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) "
            "SELECT 'U09', 'ZAV', '2012-05-05', CONCAT('MR', k, '-', j), 'A1', 'S1', 0, k + 1, 0, 0, CONCAT('MR', k),"
            " IF(j = 3, CONCAT('7', k), CONCAT('9', k)), " + code + " FROM n JOIN line ON j < 3 OR k % 2 = 1");
  const QList<int> edges{0, 499, 500, 999, 1000, 1202};
  for (int k : edges)
    receipt("MB" + QString::number(k), "2012-05-05", "6" + QString::number(k),
            QString("Q%1").arg(k, 4, 10, QLatin1Char('0')), {{"BRV", 0, "40"}}, 0, 0, "U09");
  TrProductSummary report(db(), "U09", may(), {});
  report.loadLayout();
  ASSERT_EQ(report.promoters().size(), n);
  ASSERT_TRUE(report.build());
  for (int k = 0; k < n; ++k) {
    const QString p = QString("Q%1").arg(k, 4, 10, QLatin1Char('0'));
    const auto daily = report.at(p, "D");
    ASSERT_TRUE(daily) << p.toStdString();
    EXPECT_EQ(daily->count, k % 2 == 1 ? 2 : 1) << p.toStdString();
    EXPECT_EQ(daily->amount, Money::parse(QString::number((k % 2 == 1 ? 3 : 2) * (k + 1)))) << p.toStdString();
    const auto brivo = report.at(p, "B");
    ASSERT_EQ(brivo.has_value(), edges.contains(k)) << p.toStdString();
    if (brivo) {
      EXPECT_EQ(brivo->count, 1) << p.toStdString();
      EXPECT_EQ(brivo->amount, Money::parse("40")) << p.toStdString();
    }
  }
}

TEST_F(TrBooksTest, ListGroupsByPromoterInLeafOrderWithTotals) {
  TrList report(db(), {"P1", "P2", "P3"}, may());
  ASSERT_TRUE(report.build());
  ReportSheet s;
  TrList::writeLayout(s, "T R List | 01-May-12 to 31-May-12");
  EXPECT_EQ(report.write(s), 21);
  EXPECT_EQ(rowTexts(s, 2, L::Count),
            (QStringList{"Sl", "Promoter Code", "Promoter Name", "Book No", "TR No", "Date", "Code", "Agent | Client",
                         "Product Code", "Product | Type", "Mode", "Amount", "", "Agent Serial"}));
  EXPECT_EQ(rowTexts(s, 3, L::Count), (QStringList{"Anil", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(rowTexts(s, 4, L::Count),
            (QStringList{"1", "P1", "Anil", "B1", "1001", "05-May-2012", "A1", "Ravi, Town", "BRV",
                                             "Brivo", "Cash", "200", "", "S1"}));
  EXPECT_EQ(rowTexts(s, 6, L::Amount).mid(L::Leaf - 1),
            (QStringList{"1002", "05-May-2012", "A1", "Ravi, Town", "ZAV", "Zavian", "DD", "200"}));
  EXPECT_EQ(rowTexts(s, 7, L::Amount).mid(L::Mode - 1), (QStringList{"Cheque", "300"}));
  // The general receipt: no code, the party and the head's name.
  EXPECT_EQ(rowTexts(s, 10, L::Count), (QStringList{"7", "P1", "Anil", "B1", "1005", "07-May-2012", "", "Club",
                                              "441600000000001", "Scheme A", "Cash", "100", "", ""}));
  EXPECT_EQ(rowTexts(s, 12, L::Marker).mid(L::Book - 1),
            (QStringList{"Sub Total", "", "", "", "", "", "", "", "2000", "st"}));
  // The other "Anil" has a group of his own.
  EXPECT_EQ(s.text(13, L::Serial), "Anil");
  EXPECT_EQ(rowTexts(s, 14, L::Count),
            (QStringList{"9", "P2", "Anil", "B5", "5001", "12-May-2012", "A1", "Mini, Village",
                                              "ZAV", "Zavian", "Cash", "70", "", "S2"}));
  EXPECT_EQ(s.text(15, L::Amount), "70");
  EXPECT_EQ(s.text(16, L::Serial), "Bina");
  // 99 before 100.
  EXPECT_EQ(s.text(17, L::Leaf), "99");
  EXPECT_EQ(s.text(18, L::Leaf), "100");
  EXPECT_EQ(s.text(19, L::Leaf), "101");
  EXPECT_EQ(s.text(20, L::Amount), "75");
  EXPECT_EQ(rowTexts(s, 21, L::Marker).mid(L::Book - 1),
            (QStringList{"Grand Total", "", "", "", "", "", "", "", "2145", "gt"}));
  for (int c : {L::PromoterCode, L::PromoterName, L::ProductCode, L::Marker, L::AgentSerial})
    EXPECT_EQ(s.columnWidth(c), 0) << c;
  EXPECT_TRUE(s.style(21, L::Serial).font.bold);
  EXPECT_FALSE(s.style(4, L::Serial).font.bold);

  // One promoter; no promoter reads nothing.
  TrList one(db(), {"P2"}, may());
  ASSERT_TRUE(one.build());
  EXPECT_EQ(one.documentCount(), 1);
  TrList none(db(), {}, may());
  EXPECT_FALSE(none.build());
  ReportSheet e;
  TrList::writeLayout(e, "x");
  EXPECT_EQ(none.write(e), 2);
}

// A year's documents are read a kind, and the receipt lines a stretch of days, at a time and put
// in order here: documents of one promoter on both sides of each stretch's first and last day,
// and of each kind, still stand by book, leaf value, day and product, a leaf standing in both
// accounts years lists its document once, and a period shorter than the stretches reads each day.
TEST_F(TrBooksTest, ListOrdersDocumentsReadInStretchesAsOneList) {
  db().exec("INSERT INTO " + fin("fieldpromoter") + " (unit_code, promoter_code, promoter_name) VALUES ('U01', 'P4', 'Chitra')");
  unitBook("B8", "2012-04-09", "U01");
  issue(acc("acc_tmp_rec"), "B8", "U01", "P4", "ZAV", "2012-04-26", "7001", "7006");
  for (int n = 7001; n <= 7006; ++n) leaf("B8", QString::number(n), "U01", 1);
  db().exec("INSERT INTO " + prev("acc_tmp_rec_trans") +
            " (temp_rec_no, rec_no, unit_code, rec_util_flag, rec_cancel_flag, rec_status_date)"
            " VALUES ('B8', '7006', 'U01', 1, 0, '2012-03-30')");
  receipt("R21", "2012-05-01", "7001", "P4", {{"ZAV", 0, "1"}, {"BRV", 0, "2"}});
  receipt("R22", "2012-05-22", "7001", "P4", {{"ZAV", 0, "4"}});
  receipt("R23", "2012-05-12", "7002", "P4", {{"ZAV", 0, "8"}});
  cheque("C21", "2012-05-11", "7003", "P4", {{"ZAV", "16"}});
  general(acc("acc_genreceipt"), "G21", "2012-05-23", "7004", "P4", "441600000000001", "32");
  receipt("R24", "2012-05-31", "7005", "P4", {{"ZAV", 0, "64"}});
  receipt("R25", "2012-05-01", "7006", "P4", {{"ZAV", 0, "128"}});

  // The leaf, day and product of each detail row, the headings and totals by their first text.
  const auto listed = [&](const TrPeriod& period) {
    return listedLines(db(), {"P3", "P4"}, period, [](const ReportSheet& s, int r) {
      return s.text(r, L::Serial) + " " + s.text(r, L::Leaf) + " " + s.text(r, L::Date).left(6) + " " +
             s.text(r, L::ProductCode);
    });
  };
  EXPECT_EQ(listed(may()), (QStringList{"Bina", "1 99 11-May ZAV", "2 100 10-May ZAV", "3 101 15-May 441600000000001",
                                       "Sub Total 75", "Chitra", "4 7001 01-May BRV", "5 7001 01-May ZAV",
                                       "6 7001 22-May ZAV", "7 7002 12-May ZAV", "8 7003 11-May ZAV",
                                       "9 7004 23-May 441600000000001", "10 7005 31-May ZAV", "11 7006 01-May ZAV",
                                       "Sub Total 255", "Grand Total 330"}));
  EXPECT_EQ(listed({QDate(2012, 5, 11), QDate(2012, 5, 12), WorkingYear::current()}),
            (QStringList{"Bina", "1 99 11-May ZAV", "Sub Total 20", "Chitra", "2 7002 12-May ZAV", "3 7003 11-May ZAV",
                         "Sub Total 24", "Grand Total 44"}));
  EXPECT_EQ(listed({QDate(2012, 5, 31), QDate(2012, 5, 31), WorkingYear::current()}),
            (QStringList{"Chitra", "1 7005 31-May ZAV", "Sub Total 64", "Grand Total 64"}));
  // Nothing in the middle of the period: its empty stretches add nothing.
  EXPECT_EQ(listed({QDate(2012, 5, 22), QDate(2012, 5, 23), WorkingYear::current()}),
            (QStringList{"Chitra", "1 7001 22-May ZAV", "2 7004 23-May 441600000000001", "Sub Total 36",
                         "Grand Total 36"}));

  // The agent's name by the line's unit and serial as the server matches codes (without regard to
  // case); a line whose agent is missing still shows, nameless; a general receipt shows its party.
  leaf("B8", "7007", "U01", 1);
  leaf("B8", "7008", "U01", 1);
  receipt("R26", "2012-05-02", "7007", "P4", {{"ZAV", 0, "256"}}, 0, 0, "U01", "s1");
  receipt("R27", "2012-05-02", "7008", "P4", {{"ZAV", 0, "512"}}, 0, 0, "U01", "S9");
  // A line of another unit than its promoter's is named by its own unit's agent.
  leaf("B8", "7009", "U01", 1);
  db().exec("INSERT INTO " + fin("circ_agmaster") +
            " (unit_code, agent_slno, agent_name, agent_location) VALUES ('U02', 'S1', 'Asha', 'Hill')");
  receipt("R28", "2012-05-02", "7009", "P4", {{"ZAV", 0, "1024"}}, 0, 0, "U02", "S1");
  TrList named(db(), {"P4"}, may());
  ASSERT_TRUE(named.build());
  ReportSheet n;
  TrList::writeLayout(n, "T R List");
  const int last = named.write(n);
  QHash<QString, QString> nameOfLeaf;
  for (int r = 3; r <= last; ++r)
    if (!n.text(r, L::PromoterCode).isEmpty()) nameOfLeaf.insert(n.text(r, L::Leaf), n.text(r, L::Name));
  EXPECT_EQ(nameOfLeaf.value("7002"), "Ravi, Town");
  EXPECT_EQ(nameOfLeaf.value("7004"), "Club");
  EXPECT_EQ(nameOfLeaf.value("7007"), "Ravi, Town");
  EXPECT_TRUE(nameOfLeaf.contains("7008"));
  EXPECT_EQ(nameOfLeaf.value("7008"), "");
  EXPECT_EQ(nameOfLeaf.value("7009"), "Asha, Hill");
  EXPECT_EQ(named.documentCount(), 11);
}

// The list's rows, which it holds as a block, lie as the grouped sheet lays such a list out cell
// by cell: the same headings, serials, sub totals, grand total, markers and looks in every cell.
// The list puts its rows in order from numbers it makes of each row's place: leaves by their
// value whatever their length (beyond the digits a number holds too), and rows alike in their
// place but not in every column all stay, while rows alike in every column count once.
TEST_F(TrBooksTest, ListOrdersLeavesOfAnyLengthAndKeepsRowsAlikeOnlyInTheirPlace) {
  db().exec("INSERT INTO " + fin("fieldpromoter") + " (unit_code, promoter_code, promoter_name) VALUES ('U01', 'P5', 'Devi')");
  unitBook("B9", "2012-04-09", "U01");
  issue(acc("acc_tmp_rec"), "B9", "U01", "P5", "ZAV", "2012-04-26", "9", "9");
  const QStringList leaves{"1000", "9", "1234567890123456", "999999999999999", "18446744073709551617",
                           "18446744073709551615"};
  for (const QString& l : leaves) leaf("B9", l, "U01", 1);
  int n = 0;
  for (const QString& l : leaves) receipt("R4" + QString::number(++n), "2012-05-03", l, "P5", {{"ZAV", 0, "1"}});
  // Two lines of one receipt alike in leaf, day and product, not in amount.
  receipt("R50", "2012-05-04", "9", "P5", {{"ZAV", 0, "3"}, {"ZAV", 0, "5"}});
  // A leaf standing twice in the leaves (both accounts years, rows not alike) reads its line twice.
  db().exec("INSERT INTO " + prev("acc_tmp_rec_trans") +
            " (temp_rec_no, rec_no, unit_code, rec_util_flag, rec_cancel_flag, rec_status_date)"
            " VALUES ('B9', '1000', 'U01', 1, 0, '2012-03-30')");

  const auto listed = [&](const QStringList& promoters) {
    ReportSheet s;
    const int last = writtenList(db(), promoters, may(), s);
    QStringList out;
    for (int r = 3; r <= last; ++r)
      if (!s.text(r, L::PromoterCode).isEmpty())
        out << s.text(r, L::Leaf) + " " + s.text(r, L::Date).left(6) + " " + s.text(r, L::Amount);
    return out;
  };
  const QStringList got = listed({"P5"});
  ASSERT_EQ(got.size(), 8) << got.join(" | ").toStdString();
  EXPECT_EQ(got.mid(0, 2), (QStringList{"9 03-May 1", "9 04-May " + got[1].section(' ', 2)}));
  EXPECT_EQ(QSet<QString>({got[1], got[2]}), QSet<QString>({"9 04-May 3", "9 04-May 5"}));
  EXPECT_EQ(got.mid(3), (QStringList{"1000 03-May 1", "999999999999999 03-May 1", "1234567890123456 03-May 1",
                                     "18446744073709551615 03-May 1", "18446744073709551617 03-May 1"}));
  // Without the leaves beyond sixteen digits the same order holds.
  db().exec("UPDATE " + fin("circ_receipt") + " SET rec_cancel_flag = 1 WHERE rec_tmp_rec_no LIKE '18446%'");
  EXPECT_EQ(listed({"P5"}).mid(3), (QStringList{"1000 03-May 1", "999999999999999 03-May 1", "1234567890123456 03-May 1"}));
}

TEST_F(TrBooksTest, ListRowsLieAsTheGroupedSheetLaysThemOut) {
  TrList report(db(), {"P1", "P2", "P3"}, may());
  ASSERT_TRUE(report.build());
  ReportSheet got;
  TrList::writeLayout(got, "T R List");
  const int last = report.write(got);
  ASSERT_NE(got.rows(), nullptr);

  // The details the list shows, through the grouped sheet with the list's options.
  GroupedSheetOptions o;
  GroupLevel promoter;
  promoter.headingColumn = L::Serial;
  promoter.headingMarker = QString();
  promoter.keyWhenNoName = false;
  promoter.totalMarker = QStringLiteral("st");
  promoter.inSummary = false;
  o.levels = {promoter};
  o.captionColumn = L::Book;
  o.serialColumn = L::Serial;
  o.serialAsText = true;
  o.detailMarker = QString();
  o.grandMarker = QStringLiteral("gt");
  o.totals = {{L::Amount, TotalRule::Sum}};
  GroupedSheet g(o);
  for (int r = 3; r <= last; ++r) {
    if (got.text(r, L::PromoterCode).isEmpty()) continue;  // headings and totals
    GroupedItem& it = g.add({got.text(r, L::PromoterCode)}, {got.text(r, L::PromoterName)});
    for (int c = L::PromoterCode; c <= L::Count; ++c)
      if (c != L::Amount) it.text(c, got.text(r, c));
    it.number(L::Amount, Money::parse(QString::number(got.number(r, L::Amount), 'f', 3)));
  }
  QList<ReportColumn> cols;
  for (int c = L::Serial; c <= L::Count; ++c)
    cols.append({got.text(2, c), ReportSheet::kDefaultColumnWidth, c == L::Amount});
  ReportSheet want;
  TrList::writeLayout(want, "T R List");
  const int wantLast = g.write(want, ReportLayout(ReportLayout::Form::Compact, cols, L::Marker), 3).lastRow;
  want.setFont({1, 1, wantLast, L::Count}, arial8(false));
  want.setFont({1, 1, 2, L::Count}, arial8(true));
  for (int r = 3; r <= wantLast; ++r)
    if (want.text(r, L::Marker) == "st" || want.text(r, L::Marker) == "gt")
      want.setFont({r, 1, r, L::Count}, arial8(true));
  want.fitColumnWidths(L::PromoterCode, L::Count, 1, wantLast);

  ASSERT_EQ(last, wantLast);
  for (int r = 1; r <= last; ++r)
    for (int c = L::Serial; c <= L::Count; ++c) {
      EXPECT_EQ(got.text(r, c), want.text(r, c)) << r << "," << c;
      EXPECT_EQ(got.kind(r, c), want.kind(r, c)) << r << "," << c;
      EXPECT_EQ(got.style(r, c), want.style(r, c)) << r << "," << c;
    }
  for (int c : {L::Serial, L::Book, L::Leaf, L::Date, L::Code, L::Name, L::Product, L::Mode, L::Amount})
    EXPECT_EQ(got.columnWidth(c), want.columnWidth(c)) << c;
  // The sheet keeps no cells of its own for the list's rows.
  EXPECT_LE(got.sheetData(0).cells.size(), 2u);
}

// A large unit's receipt and cheque lines are read in stretches of their primary key (unit,
// product, number) and the rows laid out in pieces of whole promoters: whatever their sizes, down
// to a line a stretch and a document a piece, the list is the one read whole, cell by cell.
// Lines of two units and products lie on both sides of the stretches' bounds, promoters on both
// sides of the pieces' edges, and rows alike in every column stand in one stretch and across two.
TEST_F(TrBooksTest, ListOfAnyStretchesAndPiecesIsTheListReadWhole) {
  db().exec("INSERT INTO " + fin("fieldpromoter") +
            " (unit_code, promoter_code, promoter_name) VALUES ('U01', 'P4', 'Chitra'), ('U02', 'P5', 'Devi')");
  unitBook("B8", "2012-04-09", "U01");
  issue(acc("acc_tmp_rec"), "B8", "U01", "P4", "ZAV", "2012-04-26", "7001", "7040");
  for (int n = 7001; n <= 7040; ++n) leaf("B8", QString::number(n), "U01", 1);
  int code = 0;
  for (int n = 7001; n <= 7040; ++n) {
    const QString promoter = n % 3 == 0 ? "P4" : n % 3 == 1 ? "P5" : "P1";
    const QString unit = n % 4 == 0 ? "U02" : "U01";
    receipt("R" + QString::number(100 + ++code), QString("2012-05-%1").arg(1 + n % 28, 2, 10, QChar('0')),
            QString::number(n), promoter, {{n % 5 == 0 ? "BRV" : "ZAV", n % 3, QString::number(n % 7 + 1)}}, 0, 0,
            unit, n % 2 ? "S1" : "S2");
    if (n % 6 == 0) cheque("C" + QString::number(100 + code), "2012-05-14", QString::number(n), promoter,
                           {{"ZAV", "11"}, {"BRV", "12"}});
  }
  // Two receipts alike in every column the list shows: one row. Their lines lie apart in the key
  // (products and numbers between them), so small stretches read them in two.
  receipt("R80", "2012-05-20", "7040", "P4", {{"ZAV", 0, "5"}}, 0, 0, "U01", "S1");
  db().exec("UPDATE " + fin("circ_receipt") + " SET rec_master_no = 'R80' WHERE rec_no = 'R80-1'");
  db().exec("INSERT INTO " + fin("circ_receipt") +
            " (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno, rec_pay_type,"
            " rec_total, rec_master_no, rec_tmp_rec_no, rec_promoter_code)"
            " VALUES ('U01', 'ZAV', '2012-05-20', 'R99-1', 'A1', 'S1', 0, 5, 'R80', '7040', 'P4')");

  const QStringList promoters{"P1", "P2", "P3", "P4", "P5"};
  ReportSheet whole;
  TrList one(db(), promoters, may());
  ASSERT_TRUE(one.build());
  TrList::writeLayout(whole, "T R List");
  const int last = one.write(whole);
  ASSERT_GT(last, 60);
  // The leaves' books found here and joined on the server, each with stretches and pieces.
  const struct {
    int lines, rows;
    bool leavesHere;
  } cases[] = {{1, 1, true},  {1, 1, false},   {1, 1000, true}, {2, 3, false}, {3, 7, true},
               {5, 1, false}, {1000, 1, true}, {1000, 1000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 lines a stretch, %2 rows a piece, the leaves %3")
                     .arg(c.lines)
                     .arg(c.rows)
                     .arg(c.leavesHere ? "here" : "joined")
                     .toStdString());
    TrList cut(db(), promoters, may());
    cut.setStretches(c.lines, c.rows);
    cut.setLeavesReadHere(c.leavesHere);
    ASSERT_TRUE(cut.build());
    EXPECT_EQ(cut.documentCount(), one.documentCount());
    EXPECT_EQ(cut.amount(), one.amount());
    ReportSheet s;
    TrList::writeLayout(s, "T R List");
    ASSERT_EQ(cut.write(s), last);
    for (int r = 1; r <= last; ++r)
      for (int col = L::Serial; col <= L::Count; ++col) {
        ASSERT_EQ(s.text(r, col), whole.text(r, col)) << r << "," << col;
        ASSERT_EQ(s.kind(r, col), whole.kind(r, col)) << r << "," << col;
        ASSERT_EQ(s.style(r, col), whole.style(r, col)) << r << "," << col;
      }
    for (int col = L::Serial; col <= L::Count; ++col) EXPECT_EQ(s.columnWidth(col), whole.columnWidth(col)) << col;
  }
  // The two receipts alike stand once.
  int alike = 0;
  for (int r = 3; r <= last; ++r) alike += whole.text(r, L::Leaf) == "7040" && whole.text(r, L::Amount) == "5";
  EXPECT_EQ(alike, 1);
}

// The list finds its leaves' books and its promoters', products' and heads' names itself, by
// number and code as the server matches them, and leaves out a document whose leaf, promoter,
// product or head is unknown, as the joins to them did; a leaf in two books lists its document
// in each.
TEST_F(TrBooksTest, ListNamesByCodeAndLeavesOutWhatItCannotName) {
  unitBook("B8", "2012-04-09", "U01");
  issue(acc("acc_tmp_rec"), "B8", "U01", "P3", "ZAV", "2012-04-26", "7001", "7008");
  for (int n = 7001; n <= 7008; ++n) leaf("B8", QString::number(n), "U01", 1);
  leaf("B0", "7008", "U01", 1);
  receipt("R35", "2012-05-05", "7007 ", "P3", {{"ZAV", 0, "64"}});  // the leaf with a blank after it
  receipt("R36", "2012-05-05", "7008", "P3", {{"ZAV", 0, "128"}});  // a leaf in two books
  receipt("R37", "2012-05-05", "7999", "P3", {{"ZAV", 0, "256"}});  // a leaf in no book
  receipt("R31", "2012-05-02", "7001", "P3", {{"zav ", 0, "1"}});  // the product as typed otherwise
  receipt("R32", "2012-05-02", "7002", "P3", {{"XYZ", 0, "2"}});   // no such product
  receipt("R33", "2012-05-02", "7003", "P9", {{"ZAV", 0, "4"}});   // a promoter with no row
  general(acc("acc_genreceipt"), "G31", "2012-05-03", "7004", "P3", "999999999999999", "8");  // no such head
  general(acc("acc_genreceipt"), "G32", "2012-05-03", "7005", "P3", "441600000000002", "16");
  receipt("R34", "2012-05-04", "7006", "p3", {{"BRV", 0, "32"}});  // the promoter's code in other case

  for (const std::optional<bool> leavesHere : {std::optional<bool>(), std::optional(true), std::optional(false)}) {
    SCOPED_TRACE(!leavesHere ? "as the list decides" : *leavesHere ? "the leaves here" : "the leaves joined");
    const QStringList got = listedLines(
        db(), {"P3", "P9"}, may(),
        [](const ReportSheet& s, int r) {
          return QStringList{s.text(r, L::Serial), s.text(r, L::PromoterCode), s.text(r, L::PromoterName),
                             s.text(r, L::Book),   s.text(r, L::Leaf),         s.text(r, L::ProductCode),
                             s.text(r, L::Product), s.text(r, L::Amount)}
              .join(" ");
        },
        leavesHere);
    EXPECT_EQ(got, (QStringList{"Bina", "1 P3 Bina B0 7008 ZAV Zavian 128", "2 P3 Bina B7 99 ZAV Zavian 20",
                                "3 P3 Bina B7 100 ZAV Zavian 10", "4 P3 Bina B7 101 441600000000001 Scheme A 45",
                                "5 P3 Bina B8 7001 zav  Zavian 1", "6 P3 Bina B8 7005 441600000000002 Scheme B 16",
                                "7 P3 Bina B8 7007 ZAV Zavian 64", "8 P3 Bina B8 7008 ZAV Zavian 128",
                                "Sub Total 412", "Bina", "9 p3 Bina B8 7006 BRV Brivo 32", "Sub Total 32",
                                "Grand Total 444"}));
  }
}

// The leaves of both accounts years are one set of rows to the list, as the server's union of
// them: a leaf row standing in both years alike (its book written in another case or with a
// trailing blank, unit, flags and day the same) lists its documents once, under the earlier
// year's book text; rows that differ in a flag stay two, each book listing the document.
TEST_F(TrBooksTest, ListTakesALeafRowAlikeInBothYearsOnce) {
  db().exec("INSERT INTO " + fin("fieldpromoter") + " (unit_code, promoter_code, promoter_name) VALUES ('U01', 'P4', 'Chitra')");
  for (const char* n : {"7001", "7002", "7003", "7004"}) leaf("B8", n, "U01", 1);
  db().exec("INSERT INTO " + prev("acc_tmp_rec_trans") +
            " (temp_rec_no, rec_no, unit_code, rec_util_flag, rec_cancel_flag, rec_status_date) VALUES"
            " ('b8', '7001', 'U01', 1, 0, '2012-04-30'), ('B8 ', '7002', 'u01', 1, 0, '2012-04-30'),"
            " ('b8', '7003', 'U01', 0, 0, '2012-04-30'), ('B8', '7004', 'U01', 1, 0, '2012-04-30')");
  receipt("R41", "2012-05-06", "7001", "P4", {{"ZAV", 0, "1"}});
  receipt("R42", "2012-05-06", "7002", "P4", {{"ZAV", 0, "2"}});
  receipt("R43", "2012-05-06", "7003", "P4", {{"ZAV", 0, "4"}});
  receipt("R44", "2012-05-06", "7004", "P4", {{"ZAV", 0, "8"}});
  for (const std::optional<bool> leavesHere : {std::optional<bool>(), std::optional(true), std::optional(false)}) {
    SCOPED_TRACE(!leavesHere ? "as the list decides" : *leavesHere ? "the leaves here" : "the leaves joined");
    const QStringList got = listedLines(
        db(), {"P4"}, may(),
        [](const ReportSheet& s, int r) {
          return QStringList{s.text(r, L::Serial), "[" + s.text(r, L::Book) + "]", s.text(r, L::Leaf),
                             s.text(r, L::Amount)}
              .join(' ');
        },
        leavesHere);
    EXPECT_EQ(got, (QStringList{"Chitra", "1 [B8] 7003 4", "2 [B8] 7004 8", "3 [b8] 7001 1", "4 [b8] 7003 4",
                                "5 [B8 ] 7002 2", "Sub Total 19", "Grand Total 19"}));
  }
  // Many books written otherwise in the two years (their leaves read with the whole tables).
  db().exec("SET SESSION max_recursive_iterations = 10000");
  for (const auto& [table, book] : {std::pair{acc("acc_tmp_rec_trans"), "'K'"}, {prev("acc_tmp_rec_trans"), "'k'"}})
    db().exec("INSERT INTO " + table + " (temp_rec_no, rec_no, unit_code, rec_util_flag, rec_cancel_flag, rec_status_date)"
              " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600)"
              " SELECT CONCAT(" + QString(book) + ", i), 8000 + i, 'U01', 1, 0, '2012-04-30' FROM n");
  receipt("R45", "2012-05-07", "8007", "P4", {{"ZAV", 0, "16"}});
  const QStringList got = listedLines(
      db(), {"P4"}, may(),
      [](const ReportSheet& s, int r) { return "[" + s.text(r, L::Book) + "] " + s.text(r, L::Leaf); }, true);
  EXPECT_EQ(got, (QStringList{"Chitra", "[B8] 7003", "[B8] 7004", "[b8] 7001", "[b8] 7003", "[B8 ] 7002", "[k7] 8007",
                              "Sub Total 35", "Grand Total 35"}));
}

TEST_F(TrBooksTest, SearchFindsDocumentsFreeLeavesOrNothing) {
  {  // One receipt of two lines: two columns.
    TrSearch search(db(), " 1001 ", wholeYear());
    ASSERT_TRUE(search.build());
    ReportSheet s;
    TrSearch::writeLayout(s, "T R Details 2012 - 2013 | No :  1001 ");
    search.write(s);
    EXPECT_EQ(rowTexts(s, SR::Title, SC::Label), (QStringList{"", "T R Details 2012 - 2013 | No :  1001 "}));
    QStringList labels;
    for (int r = SR::Unit; r <= SR::Last; ++r) labels << s.text(r, SC::Label);
    EXPECT_EQ(labels, (QStringList{"Unit", "Book No", "Product | Type", "Promoter", "Receipt No", "Date", "Code",
                                   "Agent | Client", "Mode", "Amount"}));
    QStringList c3, c4;
    for (int r = SR::Unit; r <= SR::Last; ++r)
      c3 << s.text(r, SC::FirstDocument), c4 << s.text(r, SC::FirstDocument + 1);
    EXPECT_EQ(c3,
              (QStringList{"U01", "1001", "Brivo", "Anil", "R1", "05-May-2012", "A1", "Ravi, Town", "Cash", "200"}));
    EXPECT_EQ(c4,
              (QStringList{"U01", "1001", "Zavian", "Anil", "R1", "05-May-2012", "A1", "Ravi, Town", "Cash", "300"}));
    EXPECT_EQ(s.text(SR::Promoter, SC::Codes), "P1");
    EXPECT_EQ(s.text(SR::Code, SC::Codes), "S1");
    EXPECT_EQ(s.columnWidth(SC::Codes), 0);
  }
  {  // A general receipt of the previous accounts year.
    TrSearch search(db(), "101", wholeYear());
    ASSERT_TRUE(search.build());
    ASSERT_EQ(search.documents().size(), 1u);
    const TrDocumentRow& f = search.documents()[0];
    EXPECT_EQ(f.number, "G3");
    EXPECT_EQ(f.product, "Scheme A");
    EXPECT_EQ(f.name, "Club");
    EXPECT_EQ(f.promoterName, "Bina");
    EXPECT_EQ(f.code, "");
  }
  {  // A free leaf of a book issued in the period, and one of a book handed to nobody.
    TrSearch search(db(), "1009", wholeYear());
    ASSERT_TRUE(search.build());
    EXPECT_TRUE(search.documents().empty());
    ASSERT_TRUE(search.freeLeaf());
    ReportSheet s;
    TrSearch::writeLayout(s, "t");
    search.write(s);
    constexpr int doc = SC::FirstDocument;
    EXPECT_EQ((QStringList{s.text(SR::Unit, doc), s.text(SR::Book, doc), s.text(SR::Product, doc),
                           s.text(SR::Promoter, doc), s.text(SR::Book, SC::Codes), s.text(SR::Product, SC::Codes)}),
              (QStringList{"U01", "B1", "Zavian", "Anil", "ZAV", "P1"}));
    TrSearch bare(db(), "3001", wholeYear());
    ASSERT_TRUE(bare.build());
    EXPECT_EQ(bare.freeLeaf()->book, "B3");
    EXPECT_EQ(bare.freeLeaf()->product, "");
    EXPECT_EQ(bare.freeLeaf()->promoterName, "");
  }
  // Nowhere: a leaf that does not exist, a free leaf of a book without unit book, a used leaf
  // whose documents are outside the period, a leaf whose book was issued outside the period.
  EXPECT_FALSE(TrSearch(db(), "777", wholeYear()).build());
  EXPECT_FALSE(TrSearch(db(), "6001", wholeYear()).build());
  EXPECT_FALSE(TrSearch(db(), "1008", may()).build());
  EXPECT_FALSE(TrSearch(db(), "1009", may()).build());
  EXPECT_FALSE(TrSearch(db(), "   ", wholeYear()).build());
}

TEST_F(TrBooksTest, ADeletedReceiptIsNoLongerFoundAndItsLeafIsFree) {
  TrSearch before(db(), "1003", wholeYear());
  ASSERT_TRUE(before.build());
  ASSERT_EQ(before.documents().size(), 1u);
  EXPECT_EQ(before.documents()[0].number, "R3");
  {
    Transaction t(db());
    ReceiptPosting posting(db(), PostingScope::of(WorkingYear::current(), WorkSession::current()));
    posting.cancel(ShownRecord::read(db(), posting.shownParts("R3")), "R3");
    t.commit();
  }
  TrSearch after(db(), "1003", wholeYear());
  ASSERT_TRUE(after.build());
  EXPECT_TRUE(after.documents().empty());
  ASSERT_TRUE(after.freeLeaf());
  EXPECT_EQ(after.freeLeaf()->book, "B1");
}

TEST_F(TrBooksTest, PromotersAndUnitsOfTheBoxes) {
  // Two promoters of one name stay apart, by name then code.
  const QList<TrPromoter> byName = trPromoters(db(), "", "", true, WorkingYear::current());
  ASSERT_EQ(byName.size(), 3);
  EXPECT_EQ((QStringList{byName[0].code, byName[1].code, byName[2].code}), (QStringList{"P1", "P2", "P3"}));
  EXPECT_EQ(byName[1].name, "Anil");
  EXPECT_EQ(trPromoters(db(), "U01", "ZAV", false, WorkingYear::current()).size(), 2);
  EXPECT_EQ(trPromoters(db(), "U02", "", false, WorkingYear::current()).size(), 1);
}

}  // namespace
}  // namespace circ::test
