// The collections of scheme enrolments as one grouped query: the enrolment payments once, cash
// and DD receipts to Cash, other receipts to Cheque, pending post-dated cheques to PDC; sources
// listed twice or standing identically in two schemas counted once; the dishonours summed over
// the schemas with the latest date.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <tuple>

#include "SchemeReportFixture.h"
#include "schemes/core/SchemeCollections.h"
#include "schemes/core/SchemeDishonours.h"
#include "schemes/core/SchemeEnrolments.h"
#include "support/ServerWork.h"

using namespace circ;
using namespace circ::test;

namespace {

class SchemeCollectionsTest : public SchemeReportFixture {
 protected:
  SchemeCollectionMap read(const ReceiptSources& sources, const std::optional<QString>& unit = QString("U01")) {
    EnrolmentFilter f;
    f.year = WorkingYear::current();
    f.dateKind = -1;
    CollectionJoin join;
    join.unit = unit;
    return readSchemeCollections(db(), SchemeEnrolments(f), {"d.sch_slno", {}}, sources, join);
  }
  static QString figures(const SchemeCollection& c, const char* amount) {
    return QStringList{c.cash().toString(), c.cheque().toString(), c.pdc ? c.pdc->toString() : QString("-"),
                       c.balance(Money::parse(amount)).toString()}
        .join('|');
  }
};

TEST_F(SchemeCollectionsTest, EachKindOfPaymentReachesItsColumnOnce) {
  struct Case {
    const char* what;
    Enrol enrolment;
    QList<Receipt> receipts;
    const char* detailed;  // cash|cheque|pdc|balance of an amount of 1200, detailed report sources
    const char* mis;       // the same under the scheme reports' sources
  } cases[] = {
      {"no receipt", {.slno = "N1", .paid = "500"}, {}, "500.00|0.00|-|700.00", "500.00|0.00|-|700.00"},
      {"cash and DD with cash paid once",
       {.slno = "N2", .paid = "500"},
       {{.no = "R21", .slno = "N2", .payType = 0, .amount = "300"},
        {.schema = accDb, .no = "R22", .slno = "N2", .payType = 2, .amount = "200"}},
       "1000.00|0.00|-|200.00",
       "1000.00|0.00|-|200.00"},
      {"only a cheque",
       {.slno = "N3", .paid = "500"},
       {{.schema = accDb, .no = "R31", .slno = "N3", .payType = 1, .amount = "400"}},
       "500.00|400.00|-|300.00",
       "500.00|400.00|-|300.00"},
      {"a pending post-dated cheque, a transferred one and a cancelled receipt",
       {.slno = "N4", .chequePaid = "100"},
       {{.schema = accDb, .no = "P41", .slno = "N4", .payType = 1, .amount = "600", .table = "acc_pd_genreceipt"},
        {.schema = accDb, .no = "P42", .slno = "N4", .payType = 1, .amount = "50", .table = "acc_pd_genreceipt",
         .transferred = 1},
        {.no = "R43", .slno = "N4", .payType = 0, .amount = "999", .cancelled = 1}},
       "0.00|100.00|600.00|500.00",
       "0.00|100.00|600.00|500.00"},
      {"a post-dated DD counts as cash",
       {.slno = "N5"},
       {{.schema = accDb, .no = "P51", .slno = "N5", .payType = 2, .amount = "70", .table = "acc_pd_genreceipt"}},
       "70.00|0.00|-|1130.00",
       "70.00|0.00|-|1130.00"},
      {"the same receipt in the previous and a closed year counts once",
       {.slno = "N6"},
       {{.schema = prevDb, .no = "R61", .slno = "N6", .payType = 1, .amount = "250"},
        {.schema = closedDb, .no = "R61", .slno = "N6", .payType = 1, .amount = "250"}},
       "0.00|250.00|-|950.00",
       "0.00|250.00|-|950.00"},
      {"a dishonoured receipt counts only in the detailed report; pay type 3 is a cheque",
       {.slno = "N7"},
       {{.schema = accDb, .no = "R71", .slno = "N7", .payType = 1, .amount = "80", .dishonoured = 1},
        {.schema = accDb, .no = "R72", .slno = "N7", .payType = 3, .amount = "20"}},
       "0.00|100.00|-|1100.00",
       "0.00|20.00|-|1180.00"},
      {"a receipt of another unit, scheme or subscriber counts nowhere",
       {.slno = "N8"},
       {{.no = "R81", .slno = "N8", .payType = 0, .amount = "10", .unit = "U02"},
        {.no = "R82", .slno = "N8", .scheme = "S2", .payType = 0, .amount = "20"},
        {.no = "R83", .slno = "N8", .sub = "SUB2", .payType = 0, .amount = "30"}},
       "0.00|0.00|-|1200.00",
       "0.00|0.00|-|1200.00"},
  };
  for (const Case& c : cases) {
    enrol(c.enrolment);
    for (const Receipt& r : c.receipts) receipt(r);
  }
  // The closed year is only a detailed report's source.
  const SchemeCollectionMap detailed = read(ReceiptSources::detailedReport());
  const SchemeCollectionMap mis = read(ReceiptSources::schemeReports());
  for (const Case& c : cases) {
    EXPECT_EQ(figures(detailed.value(c.enrolment.slno), "1200"), c.detailed) << c.what;
    if (QString(c.what).contains("closed year")) continue;
    EXPECT_EQ(figures(mis.value(c.enrolment.slno), "1200"), c.mis) << c.what;
  }
  EXPECT_EQ(detailed.size(), int(std::size(cases)));
}

// The master schema's receipts: identical to the current year's they count once, one column
// apart twice; a cancelled enrolment's receipts do not count with the enrolments that do.
TEST_F(SchemeCollectionsTest, MasterSchemaReceiptsAndCancelledEnrolments) {
  db().exec("CREATE TABLE " + masterDb + ".acc_genreceipt LIKE " + accDb + ".acc_genreceipt");
  enrol({.slno = "M1"});
  enrol({.slno = "M2", .sub = "SUB2"});
  enrol({.slno = "M3", .cancelled = 1});
  for (const QString& s : {masterDb, accDb}) receipt({.schema = s, .no = "G1", .slno = "M1", .payType = 0, .amount = "100"});
  receipt({.schema = masterDb, .no = "G2", .slno = "M2", .sub = "SUB2", .payType = 0, .amount = "40"});
  receipt({.schema = accDb, .no = "G2", .slno = "M2", .sub = "SUB2", .payType = 0, .amount = "41"});
  receipt({.no = "G3", .slno = "M3", .payType = 0, .amount = "900"});
  EnrolmentFilter f;
  f.year = WorkingYear::current();
  f.dateKind = -1;
  CollectionJoin join;
  join.unit = "U01";
  const SchemeCollectionMap byScheme =
      readSchemeCollections(db(), SchemeEnrolments(f), {"d.sch_code", {}}, ReceiptSources::schemeReports(), join);
  ASSERT_EQ(byScheme.size(), 1);
  EXPECT_EQ(byScheme.value("S1").cash().toString(), "181.00");
  // The detailed sources leave the master schema out.
  const SchemeCollectionMap detailed = read(ReceiptSources::detailedReport());
  EXPECT_EQ(detailed.value("M1").cash().toString(), "100.00");
  EXPECT_EQ(detailed.value("M2").cash().toString(), "41.00");
  EXPECT_FALSE(detailed.contains("M3"));
}

// Rows alike in every column count once wherever they stand, as the server's removal of
// duplicates tells them alike: under two companies of one schema, in a number or party name
// differing only in case or trailing blanks, an amount of another scale; a row apart in any one
// column (the party, the day, a print mark) counts again.
TEST_F(SchemeCollectionsTest, ReceiptsAlikeUnderTheColumnsCollationCountOnce) {
  enrol({.slno = "T1"});
  const auto twin = [&](const QString& schema, const QString& company, const QString& no, const QString& party,
                        const char* amount) {
    db().exec("INSERT INTO " + qualified(schema, "acc_genreceipt") +
                  " (unit_code, comp_code, grec_no, grec_date, grec_schemedet_code, grec_sch_code, grec_sub_code,"
                  " grec_pay_type, grec_amount, grec_party_name) VALUES ('U01', ?, ?, '2012-12-02', 'T1', 'S1', 'SUB1', 0,"
                  " ?, ?)",
              {company, no, amount, party});
  };
  twin(accDb, "ZQ", "A1", "Ravi", "10");
  twin(accDb, "WX", "A1", "Ravi", "10");       // another company, alike: once
  twin(prevDb, "ZQ", "a1 ", "RAVI", "10.00");  // case, blanks and scale: alike, once
  twin(prevDb, "ZQ", "A2", "Ravi", "20");
  twin(accDb, "ZQ", "A2", "Ravi K", "20");     // the party apart: twice
  db().exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_schemedet_code, grec_sch_code,"
            " grec_sub_code, grec_pay_type, grec_amount, grec_party_name, grec_print_flag) VALUES"
            " ('U01', 'A1', '2012-12-02', 'T1', 'S1', 'SUB1', 0, 10, 'Ravi', 1)");  // printed: apart from the copies
  const SchemeCollectionMap m = read(ReceiptSources::detailedReport());
  EXPECT_EQ(m.value("T1").cash().toString(), "60.00");
}

// A receipt finds its enrolment as the server's join of the codes would: its codes in another
// case or with trailing blanks still name it; an enrolment number and subscriber that read alike
// only run together name another.
TEST_F(SchemeCollectionsTest, ReceiptsFindTheirEnrolmentAsTheCodesCompare) {
  enrol({.slno = "K1", .sub = "1SUB"});
  enrol({.slno = "K11", .sub = "SUB"});
  enrol({.slno = "K2"});
  receipt({.no = "C1", .slno = "K1", .sub = "1SUB", .payType = 0, .amount = "10"});
  receipt({.schema = accDb, .no = "C2", .slno = "K11", .sub = "SUB", .payType = 0, .amount = "20"});
  receipt({.schema = prevDb, .no = "C3", .slno = "k2 ", .scheme = "s1", .sub = "sub1 ", .payType = 1, .amount = "30",
           .unit = "u01"});
  receipt({.schema = accDb, .no = "P4", .slno = "K2", .scheme = "S1 ", .sub = "Sub1", .payType = 1, .amount = "40",
           .table = "acc_pd_genreceipt"});
  const SchemeCollectionMap m = read(ReceiptSources::detailedReport());
  EXPECT_EQ(figures(m.value("K1"), "100"), "10.00|0.00|-|90.00");
  EXPECT_EQ(figures(m.value("K11"), "100"), "20.00|0.00|-|80.00");
  EXPECT_EQ(figures(m.value("K2"), "100"), "0.00|30.00|40.00|30.00");
}

// A year of receipts over the sources is summed here from their few summed columns: the server
// writes no temporary table of every receipt (it once removed duplicates over 28 columns in one).
TEST_F(SchemeCollectionsTest, ReceiptsAreSummedWithoutATemporaryTableOfThem) {
  db().exec("SET SESSION max_recursive_iterations = 100000");
  enrol({.slno = "Y1", .paid = "5"});
  for (const QString& schema : {prevDb, accDb})
    db().exec("INSERT INTO " + qualified(schema, "acc_genreceipt") +
              " (unit_code, comp_code, grec_no, grec_date, grec_schemedet_code, grec_sch_code, grec_sub_code,"
              " grec_pay_type, grec_amount) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
              " SELECT 'U01', 'ZQ', CONCAT(?, i), '2012-12-02', IF(MOD(i, 2) = 0, 'Y1', CONCAT('Z', i)), 'S1', 'SUB1',"
              " MOD(i, 4) DIV 2, 2 FROM n",
              {schema == accDb ? "C" : "P"});
  ServerWork work(db());
  const SchemeCollectionMap m = read(ReceiptSources::detailedReport());
  EXPECT_LT(work.tmpRowsWritten(), 100);
  // Half of each source's receipts are Y1's, cash and cheque in turn.
  EXPECT_EQ(figures(m.value("Y1"), "10000"), "3005.00|3000.00|-|3995.00");
}

// The sums against a plain reading: the server's union of every source's receipts (alike rows
// once, as its removal of duplicates tells them alike) joined to the enrolments by their codes and
// summed by kind and pay type. Copies standing in two schemas, a copy apart in its day, codes in
// another case or with trailing blanks, receipts on the last and first day of a year, another
// unit's, a cancelled one and a transferred cheque, and an enrolment with none.
TEST_F(SchemeCollectionsTest, SumsMatchAPlainUnionOfTheSources) {
  for (const char* slno : {"E1", "E2", "E3", "E4", "E5"}) enrol({.slno = slno, .paid = "5", .chequePaid = "1"});
  receipt({.no = "R1", .slno = "E1", .payType = 0, .amount = "10"});
  receipt({.schema = prevDb, .no = "R2", .slno = "E1", .payType = 1, .amount = "20"});
  receipt({.schema = prevDb, .no = "R3", .slno = "E1", .payType = 2, .amount = "30"});
  receipt({.schema = accDb, .no = "P1", .slno = "E1", .payType = 1, .amount = "40", .table = "acc_pd_genreceipt"});
  receipt({.schema = accDb, .no = "P2", .slno = "E1", .payType = 1, .amount = "45", .table = "acc_pd_genreceipt",
           .transferred = 1});
  receipt({.schema = accDb, .no = "R4", .slno = "E1", .payType = 0, .amount = "50", .cancelled = 1});
  // The closed year's copies of the previous year's: R2 alike (once), R3 a day apart (again).
  db().exec("INSERT INTO " + qualified(closedDb, "acc_genreceipt") + " SELECT * FROM " +
            qualified(prevDb, "acc_genreceipt") + " WHERE grec_no IN ('R2', 'R3')");
  db().exec("UPDATE " + qualified(closedDb, "acc_genreceipt") + " SET grec_date = '2012-12-03' WHERE grec_no = 'R3'");
  receipt({.schema = prevDb, .no = "r5 ", .slno = "e2 ", .scheme = "s1", .sub = "sub1 ", .payType = 1, .amount = "60"});
  receipt({.schema = accDb, .no = "R5", .slno = "E2", .payType = 1, .amount = "60"});
  // The year's last day in the previous year and again under another company of this one (once),
  // the next year's first day (again).
  for (const auto& [schema, company, day, amount] :
       {std::tuple{prevDb, "ZQ", "2013-03-31", "70"}, std::tuple{accDb, "ZQ", "2013-04-01", "80"},
        std::tuple{accDb, "WX", "2013-03-31", "70"}})
    db().exec("INSERT INTO " + qualified(schema, "acc_genreceipt") +
                  " (unit_code, comp_code, grec_no, grec_date, grec_schemedet_code, grec_sch_code, grec_sub_code,"
                  " grec_pay_type, grec_amount) VALUES ('U01', ?, 'Y1', ?, 'E4', 'S1', 'SUB1', 0, ?)",
              {QString(company), QString(day), QString(amount)});
  receipt({.schema = accDb, .no = "U1", .slno = "E5", .payType = 0, .amount = "90", .unit = "U02"});

  const QString columns =
      "unit_code, grec_no, grec_date, grec_party_name, grec_party_add1, grec_party_add2, grec_party_add3,"
      " grec_scheme_code, grec_amount, grec_pay_type, grec_chq_type, grec_chqddno, grec_chqdddate, grec_bank_code,"
      " grec_cancel_flag, created_by, created_date, created_time, modified_by, modified_date, modified_time,"
      " grec_remarks, %1, grec_sub_code, grec_sch_code, grec_pdt_code, grec_schemedet_code";
  const QString live = " WHERE grec_cancel_flag = 0 AND grec_schemedet_code <> ''";
  QStringList sources{"SELECT 'R' AS kind, " + columns.arg("grec_print_flag") + " FROM circ_genreceipt" + live};
  for (const QString& schema : {closedDb, prevDb, accDb})
    sources << "SELECT 'R', " + columns.arg("0") + " FROM " + qualified(schema, "acc_genreceipt") + live;
  sources << "SELECT 'P', " + columns.arg("grec_print_flag") + " FROM " + qualified(accDb, "acc_pd_genreceipt") + live +
                 " AND grec_transfer_flag = 0";
  QSqlQuery q = db().query(
      "SELECT d.sch_slno, d.sch_paid_amt + IFNULL(SUM(IF(r.grec_pay_type IN (0, 2), r.grec_amount, 0)), 0),"
      " d.sch_chq_paid_amt + IFNULL(SUM(IF(r.grec_pay_type NOT IN (0, 2) AND r.kind = 'R', r.grec_amount, 0)), 0),"
      " SUM(IF(r.grec_pay_type NOT IN (0, 2) AND r.kind = 'P', r.grec_amount, NULL))"
      " FROM circ_schemedet d LEFT JOIN (" + sources.join(" UNION ") + ") r ON r.unit_code = 'U01'"
      " AND r.unit_code = d.unit_code AND r.grec_schemedet_code = d.sch_slno AND r.grec_sub_code = d.sch_sub_code"
      " AND r.grec_sch_code = d.sch_code GROUP BY d.sch_row_id, d.sch_slno, d.sch_paid_amt, d.sch_chq_paid_amt"
      " ORDER BY d.sch_slno");
  QStringList plain;
  while (q.next())
    plain << QStringList{q.value(0).toString(), Money::parse(q.value(1).toString()).toString(),
                         Money::parse(q.value(2).toString()).toString(),
                         q.value(3).isNull() ? QString("-") : Money::parse(q.value(3).toString()).toString()}
                 .join('|');
  ASSERT_EQ(plain.size(), 5);
  const SchemeCollectionMap m = read(ReceiptSources::detailedReport());
  QStringList summed;
  for (const char* slno : {"E1", "E2", "E3", "E4", "E5"}) {
    const SchemeCollection c = m.value(slno);
    summed << QStringList{slno, c.cash().toString(), c.cheque().toString(), c.pdc ? c.pdc->toString() : QString("-")}
                  .join('|');
  }
  EXPECT_EQ(summed, plain);
  // What the plain reading itself says of the awkward ones.
  EXPECT_EQ(plain[0], "E1|75.00|21.00|40.00") << qPrintable(plain.join('\n'));
  EXPECT_EQ(plain[3], "E4|155.00|1.00|-") << qPrintable(plain.join('\n'));
}

// A unit per enrolment (the head office's pairing of the MIS reports) and the open join.
TEST_F(SchemeCollectionsTest, ReceiptUnitPerEnrolmentAndTheOpenJoin) {
  enrol({.slno = "H1", .canvasser = "E4"});  // a CRP canvasser: receipts under DOZ
  enrol({.slno = "H2", .canvasser = "E1"});
  receipt({.no = "K1", .slno = "H1", .payType = 0, .amount = "15", .unit = "DOZ"});
  receipt({.no = "K2", .slno = "H1", .payType = 0, .amount = "16"});
  receipt({.no = "K3", .slno = "H2", .scheme = "S2", .payType = 0, .amount = "17"});
  EnrolmentFilter f;
  f.year = WorkingYear::current();
  f.dateKind = -1;
  CollectionJoin join;
  join.sameUnit = false;
  join.receiptUnitOf = {"IF(e.emp_unit_code = ?, ?, d.unit_code)", {"CRP", "DOZ"}};
  SchemeCollectionMap m =
      readSchemeCollections(db(), SchemeEnrolments(f), {"d.sch_slno", {}}, ReceiptSources::detailedReport(), join);
  EXPECT_EQ(m.value("H1").cash().toString(), "15.00");
  EXPECT_EQ(m.value("H2").cash().toString(), "0.00");
  CollectionJoin open;
  open.sameUnit = false;
  open.sameScheme = false;
  m = readSchemeCollections(db(), SchemeEnrolments(f), {"d.sch_slno", {}}, ReceiptSources::detailedReport(), open);
  EXPECT_EQ(m.value("H1").cash().toString(), "31.00");
  EXPECT_EQ(m.value("H2").cash().toString(), "17.00");
}

TEST_F(SchemeCollectionsTest, DishonoursSummedOverTheSchemasWithTheLatestDate) {
  enrol({.slno = "D1"});
  enrol({.slno = "D2"});
  dishonour(prevDb, "X1", "D1", "250", QDate(2012, 3, 2));
  dishonour(accDb, "X2", "D1", "100", QDate(2012, 5, 9));
  dishonour(closedDb, "X3", "D1", "10", QDate(2011, 1, 1));
  // The same dishonour in two schemas counts once; one of another enrolment not at all.
  dishonour(accDb, "X1", "D1", "250", QDate(2012, 3, 2));
  dishonour(accDb, "X9", "ZZ", "999", QDate(2012, 6, 1));
  EnrolmentFilter f;
  f.year = WorkingYear::current();
  f.dateKind = -1;
  // The listed schema the server lacks (the fixture's "gone") is passed over.
  const SchemeDishonourMap m = readSchemeDishonours(db(), SchemeEnrolments(f));
  ASSERT_EQ(m.size(), 1);
  EXPECT_EQ(m.value("D1").total.toString(), "360.00");
  EXPECT_EQ(m.value("D1").latest, QDate(2012, 5, 9));
  EXPECT_FALSE(m.contains("D2"));
}

}  // namespace
