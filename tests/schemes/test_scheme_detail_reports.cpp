// The scheme-detail report sheets on hand-computed enrolments: the detailed rows with their
// payments, write-off and dishonours; the filters of the enrolment query; the other-sales
// variant's shakhas and payment columns; the scheme-wise sums; the older report's receipts and
// its print against the expected file; the employees who canvassed nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include "SchemeReportFixture.h"
#include "common/core/ReportSheet.h"
#include "common/core/DateFormat.h"
#include "support/PrnLines.h"
#include "schemes/core/SchemeDetailReports.h"
#include "schemes/core/SchemeEnrolments.h"

using namespace circ;
using namespace circ::test;

namespace {

class SchemeDetailReportTest : public SchemeReportFixture {
 protected:
  static QString row(const ReportSheet& s, int r, int lastColumn) {
    QStringList cells;
    for (int c = 1; c <= lastColumn; ++c) cells << s.text(r, c);
    return cells.join('|');
  }
  static EnrolmentFilter december() {
    EnrolmentFilter f;
    f.year = WorkingYear::current();
    f.dateKind = 0;
    f.from = QDate(2012, 12, 1);
    f.to = QDate(2012, 12, 31);
    f.schemes = QStringList{"S1", "S2", "S3"};
    f.subscriberUnit = "U01";
    return f;
  }
  SchemeDetailOptions options(DetailSheet kind = DetailSheet::Detailed) {
    SchemeDetailOptions o;
    o.sheet = kind;
    o.receiptUnit = "U01";
    o.from = QDate(2012, 12, 1);
    o.to = QDate(2012, 12, 31);
    return o;
  }
  const SchemeSheetTitles titles{"DAILY", "UNIT ONE"};
};

TEST_F(SchemeDetailReportTest, DetailedRowsCarryPaymentsWriteOffAndDishonours) {
  enrol({.slno = "SD1", .paid = "500", .renewal = "S9", .writeOff = "100"});
  enrol({.slno = "SD2", .scheme = "S2", .sub = "SUB2", .entry = QDate(2012, 11, 21), .chequePaid = "100",
         .canvasser = ""});
  enrol({.slno = "SD3", .paid = "999", .cancelled = 1});
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name) VALUES ('U02', 'SUB4', 'AWAY')");
  enrol({.slno = "SD4", .sub = "SUB4"});
  receipt({.no = "R1", .slno = "SD1", .payType = 0, .amount = "300"});
  receipt({.schema = accDb, .no = "R2", .slno = "SD1", .payType = 1, .amount = "200"});
  receipt({.schema = accDb, .no = "P1", .slno = "SD2", .scheme = "S2", .sub = "SUB2", .payType = 1, .amount = "300",
           .table = "acc_pd_genreceipt"});
  dishonour(accDb, "X1", "SD1", "250", QDate(2012, 12, 5));

  ReportSheet s;
  layOutSchemeDetails(s, titles, DetailSheet::Detailed, true);
  EXPECT_EQ(s.text(3, 1), "Scheme Details Summary");
  namespace D = SchemeDetailCol;
  // Shakha/Union, the last column, is shown and exported: no column is taken for row markers.
  for (int c = 1; c <= D::Count; ++c) EXPECT_FALSE(s.isMarkerColumn(c)) << "column " << c;
  EXPECT_EQ(row(s, 4, D::Count),
            "Sl No|Entry Date|Subscriber Name|Scheme|Amount|Cash|Cheque|PDC|PDC Date|Balance|Dis Chq|Dis Date|Dis Coll|"
            "Balance|Code|Agent Name|Edition|Canvassed by|Copy Date|Created By|Reg No.|Sch Slno|Remarks|Department|"
            "Renewed|Old Scheme|New Scheme|Released Date|Shakha/Union");
  const int g = writeSchemeDetails(db(), s, SchemeEnrolments(december()), options());
  EXPECT_EQ(g, 8);
  EXPECT_EQ(s.text(1, 1), "ZQ - DAILY");
  EXPECT_EQ(s.text(2, 1), "UNIT ONE");
  EXPECT_EQ(s.text(3, 1), "Scheme Details from 01-Dec-2012 to 31-Dec-2012");
  EXPECT_EQ(row(s, 5, D::Count),
            "1|20-Nov-2012|FIRST, HOUSE,ROAD,TOWN, Ph : 9447|ALPHA|1,200|800|200|||100|250|05-Dec-2012||350|A1|||CAN E1|"
            "01-Dec-2012|CLERK|REGSD1|SD1|PAID|SALES|Renewed|S9||19-Nov-2012|");
  EXPECT_EQ(row(s, 6, D::Count),
            "2|21-Nov-2012|SECOND, FLAT,,CITY|BETA|600||100|300||200||||200|A2|||CAN |01-Dec-2012|CLERK|REGSD2|SD2|PAID|"
            "||||20-Nov-2012|");
  EXPECT_EQ(row(s, 7, D::Count), QString(28, '|'));
  EXPECT_EQ(row(s, 8, D::Balance), "Grand Total||||1,800|800|300|300||||||550");
  EXPECT_EQ(s.number(5, D::BalanceBeforeDishonours), 100);  // the hidden Balance, write-off deducted
  EXPECT_EQ(s.rowCount(), 10);
  EXPECT_EQ(s.style(8, D::Serial).font.size, 9);
  EXPECT_TRUE(s.style(8, D::Serial).font.bold);
  EXPECT_EQ(s.style(8, D::Serial).font.colour, SheetColor::Maroon);
  EXPECT_EQ(s.style(4, D::Amount).hAlign, HAlign::Right);
  EXPECT_EQ(s.style(4, D::Scheme).hAlign, HAlign::Left);
  EXPECT_EQ(s.columnWidth(D::BalanceBeforeDishonours), 0);
  // The body is a block of compact rows (a large unit's year is some hundred thousand of them).
  ASSERT_NE(s.rows(), nullptr);
  EXPECT_EQ(s.rowsFirst(), 5);
  EXPECT_EQ(s.rows()->rowCount(), 2);

  // The evening paper: the enrolment's net amount unless that is 0.
  db().exec("UPDATE circ_schemedet SET sch_net_amt = 250 WHERE sch_slno = 'SD1'");
  SchemeDetailOptions brv = options();
  brv.eveningPaper = true;
  writeSchemeDetails(db(), s, SchemeEnrolments(december()), brv);
  EXPECT_EQ(s.text(5, D::Amount), "250");
  EXPECT_EQ(s.text(6, D::Amount), "600");
  // One day: the "on" title; nothing found: the Grand Total in row 6, its sums empty.
  EnrolmentFilter none = december();
  none.from = none.to = QDate(2012, 12, 2);
  SchemeDetailOptions day = options();
  day.from = day.to = QDate(2012, 12, 2);
  EXPECT_EQ(writeSchemeDetails(db(), s, SchemeEnrolments(none), day), 6);
  EXPECT_EQ(s.text(3, 1), "Scheme Details  on 02-Dec-2012");
  EXPECT_EQ(row(s, 6, D::Pdc), "Grand Total|||||||");
  EXPECT_TRUE(s.isEmpty(5, D::Serial));
}

TEST_F(SchemeDetailReportTest, TheEnrolmentQueryFilters) {
  enrol({.slno = "F1", .from = QDate(2012, 12, 1), .entry = QDate(2012, 11, 20)});
  enrol({.slno = "F2", .scheme = "S2", .sub = "SUB2", .from = QDate(2013, 1, 5), .entry = QDate(2012, 12, 3),
         .canvasser = "E2", .renewal = "S1"});
  const QDate dec1(2012, 12, 1), dec31(2012, 12, 31);
  struct Case {
    const char* what;
    std::function<void(EnrolmentFilter&)> set;
    QStringList serials;
  } cases[] = {
      {"starting in December", [&](EnrolmentFilter&) {}, {"F1"}},
      {"ending in January 2014",
       [](EnrolmentFilter& f) {
         f.dateKind = 1;
         f.from = QDate(2014, 1, 1);
         f.to = QDate(2014, 1, 31);
       },
       {"F2"}},
      {"entered in December", [](EnrolmentFilter& f) { f.dateKind = 2; }, {"F2"}},
      {"canvassed in November",
       [](EnrolmentFilter& f) {
         f.dateKind = 3;
         f.from = QDate(2012, 11, 1);
         f.to = QDate(2012, 11, 30);
       },
       {"F1"}},
      {"no date kind: every date", [](EnrolmentFilter& f) { f.dateKind = 7; }, {"F1", "F2"}},
      {"renewed",
       [](EnrolmentFilter& f) {
         f.dateKind = -1;
         f.renewal = RenewalChoice::Renewed;
       },
       {"F2"}},
      {"not renewed",
       [](EnrolmentFilter& f) {
         f.dateKind = -1;
         f.renewal = RenewalChoice::NotRenewed;
       },
       {"F1"}},
      {"agent A2",
       [](EnrolmentFilter& f) {
         f.dateKind = -1;
         f.agent = "A2";
       },
       {"F2"}},
      {"agent codes match whole",
       [](EnrolmentFilter& f) {
         f.dateKind = -1;
         f.agent = "A";
       },
       {}},
      {"department D1",
       [](EnrolmentFilter& f) {
         f.dateKind = -1;
         f.department = "D1";
       },
       {"F1"}},
      {"a department with a trailing blank matches none",
       [](EnrolmentFilter& f) {
         f.dateKind = -1;
         f.department = "D1 ";
       },
       {}},
      {"one enrolment",
       [](EnrolmentFilter& f) {
         f.dateKind = -1;
         f.enrolment = "F2";
       },
       {"F2"}},
      {"another unit",
       [](EnrolmentFilter& f) {
         f.dateKind = -1;
         f.unit = "U02";
       },
       {}},
      {"scheme S2 alone chosen",
       [](EnrolmentFilter& f) {
         f.dateKind = -1;
         f.schemes = QStringList{"S2"};
       },
       {"F2"}},
      {"no scheme chosen",
       [](EnrolmentFilter& f) {
         f.dateKind = -1;
         f.schemes = QStringList{};
       },
       {}},
      {"subscribers of another unit",
       [](EnrolmentFilter& f) {
         f.dateKind = -1;
         f.subscriberUnit = "U02";
       },
       {}},
  };
  for (const Case& c : cases) {
    EnrolmentFilter f = december();
    f.from = dec1;
    f.to = dec31;
    c.set(f);
    QStringList got;
    for (const SchemeEnrolmentRow& r : SchemeEnrolments(f).rows(db())) got << r.serial;
    EXPECT_EQ(got, c.serials) << c.what;
  }

  // A null renewal is neither renewed nor not renewed; without a choice it is listed.
  db().exec("ALTER TABLE circ_schemedet MODIFY sch_renewal VARCHAR(30) NULL");
  enrol({.slno = "F3", .entry = QDate(2012, 11, 22)});
  db().exec("UPDATE circ_schemedet SET sch_renewal = NULL WHERE sch_slno = 'F3'");
  const struct {
    RenewalChoice choice;
    QStringList serials;
  } renewals[] = {{RenewalChoice::Renewed, {"F2"}},
                  {RenewalChoice::NotRenewed, {"F1"}},
                  {RenewalChoice::Any, {"F1", "F3", "F2"}}};
  for (const auto& c : renewals) {
    EnrolmentFilter f = december();
    f.dateKind = -1;
    f.renewal = c.choice;
    QStringList got;
    for (const SchemeEnrolmentRow& r : SchemeEnrolments(f).rows(db())) got << r.serial;
    EXPECT_EQ(got, c.serials) << int(c.choice);
  }
}

TEST_F(SchemeDetailReportTest, OtherSalesRowsNeedAShakhaOfTheUnitAndShowPaymentsOnRequest) {
  db().exec("INSERT INTO circ_union (unit_code, union_id, union_name) VALUES ('U01', 'UN1', 'FIRST UNION'),"
            " ('U02', 'UN2', 'FAR UNION')");
  db().exec("INSERT INTO circ_shakhamaster (unit_code, shakha_id, shakha_name, shakha_union) VALUES"
            " ('U01', 'SH1', 'EAST', 'UN1'), ('U01', 'SH2', 'WEST', 'UN2')");
  enrol({.slno = "O1", .scheme = "S3", .paid = "100", .writeOff = "50"});
  enrol({.slno = "O2", .scheme = "S3"});
  enrol({.slno = "O3", .scheme = "S3"});
  db().exec("UPDATE circ_schemedet SET sch_shakha_code = 'SH1' WHERE sch_slno = 'O1'");
  db().exec("UPDATE circ_schemedet SET sch_shakha_code = 'SH2' WHERE sch_slno = 'O2'");
  db().exec("CREATE TABLE " + masterDb + ".acc_genreceipt LIKE " + accDb + ".acc_genreceipt");
  receipt({.schema = masterDb, .no = "M1", .slno = "O1", .scheme = "S3", .payType = 1, .amount = "60"});
  EnrolmentFilter f = december();
  f.shakhaUnit = "U01";
  ReportSheet s;
  for (bool payments : {false, true}) {
    SCOPED_TRACE(payments);
    layOutSchemeDetails(s, titles, DetailSheet::OtherSales, payments);
    SchemeDetailOptions o = options(DetailSheet::OtherSales);
    o.payments = payments;
    EXPECT_EQ(writeSchemeDetails(db(), s, SchemeEnrolments(f), o), 7);
    namespace D = SchemeDetailCol;
    namespace X = OtherSalesDetailCol;
    const auto at = [](int detailedColumn) { return schemeDetailColumn(DetailSheet::OtherSales, detailedColumn); };
    EXPECT_EQ(s.text(4, X::Shakha), "Shakha");
    EXPECT_FALSE(s.isMarkerColumn(X::Union));  // the last column is shown
    EXPECT_EQ(s.text(5, D::Subscriber), "FIRST, HOUSE,ROAD,TOWN");
    EXPECT_EQ(s.text(5, X::Phone), "9447");
    EXPECT_EQ(s.text(5, at(D::Scheme)), "GAMMA");
    EXPECT_EQ(s.text(5, X::Shakha) + "|" + s.text(5, X::Union), "EAST|FIRST UNION");
    EXPECT_EQ(s.text(4, at(D::Cash)), payments ? "Cash" : "");
    EXPECT_EQ(s.columnWidth(at(D::Cash)), payments ? 3000 : 0);
    EXPECT_EQ(s.columnWidth(at(D::DishonouredCheques)), 0);
    EXPECT_EQ(s.columnWidth(at(D::Balance)), 0);
    EXPECT_EQ(s.style(4, at(D::Scheme)).hAlign, HAlign::Right);
    // Cash, Cheque (the master schema's receipt), the first Balance without the write-off.
    EXPECT_EQ(row(s, 5, at(D::BalanceBeforeDishonours)).section('|', 5), payments ? "500|100|60|||340" : "500|||||");
    EXPECT_EQ(row(s, 7, at(D::Pdc)), payments ? "Grand Total|||||500|100|60|" : "Grand Total|||||500|||");
  }
}

// A large unit's detailed report reads its enrolments in stretches of their entry dates, and the
// collections theirs in stretches of row numbers, at once: the rows stand in entry order across
// the stretches (one without an entry date first), numbered on, each with its own receipts, and
// the scheme-wise sums find the receipts of an enrolment in a far stretch.
TEST_F(SchemeDetailReportTest, RowsReadInStretchesKeepTheirOrderNumbersAndFigures) {
  const QDate entries[] = {QDate(2012, 10, 5), QDate(2012, 1, 3), QDate(2012, 6, 30),
                           QDate(2012, 3, 15), QDate(2012, 12, 28), QDate(2012, 8, 1)};
  const char* amounts[] = {"100", "200", "300", "400", "500", "600"};
  for (int i = 0; i < 6; ++i) {
    const QString slno = QString("T%1").arg(i);
    enrol({.slno = slno, .entry = entries[i], .paid = "10"});
    // Cash for the even ones, a cheque for the odd ones.
    receipt({.no = "R" + slno, .slno = slno, .payType = i % 2, .amount = amounts[i]});
  }
  db().exec("UPDATE circ_schemedet SET created_date = NULL WHERE sch_slno = 'T5'");
  db().exec("UPDATE circ_schemedet SET sch_row_id = 90000 WHERE sch_slno = 'T2'");
  ReportSheet s;
  layOutSchemeDetails(s, titles, DetailSheet::Detailed, true);
  EXPECT_EQ(writeSchemeDetails(db(), s, SchemeEnrolments(december()), options()), 12);
  namespace D = SchemeDetailCol;
  QStringList shown;
  for (int r = 5; r <= 10; ++r)
    shown << s.text(r, D::Serial) + "|" + s.text(r, D::Enrolment) + "|" + s.text(r, D::Cash) + "|" +
                 s.text(r, D::Cheque) + "|" + s.text(r, D::Balance);
  EXPECT_EQ(shown, (QStringList{"1|T5|10|600|590", "2|T1|10|200|990", "3|T3|10|400|790", "4|T2|310||890",
                                "5|T0|110||1,090", "6|T4|510||690"}));
  EXPECT_EQ(row(s, 12, D::Cheque), "Grand Total||||7,200|960|1,200");

  EnrolmentFilter f = december();
  f.subscriberUnit.reset();
  f.unit = "U01";
  layOutSchemeSummary(s, titles);
  EXPECT_EQ(writeSchemeSummary(db(), s, SchemeEnrolments(f), {"U01", false, f.from, f.to}), 7);
  EXPECT_EQ(row(s, 5, SchemeSummaryCol::Columns), "1|ALPHA|6|7,200|960|1,200||5,040|S1");
}

// Eight days of entries make a stretch a day, read through the entry order's index: rows on a
// stretch's first day, days without entries, entries of one day told apart by their numbers and
// then by their row ids (one number in two units), and the rows without an entry date: each
// row once, in the report's order.
TEST_F(SchemeDetailReportTest, StretchesOfEntryDaysGiveEachRowOnceInOrder) {
  struct Entry {
    const char* slno;
    QDate entry;
    QString scheme, unit;
  } entries[] = {
      {"N8", QDate(2012, 1, 8), "S1", "U01"},  {"K1", QDate(2012, 1, 1), "S1", "U01"},
      {"B4", QDate(2012, 1, 4), "S1", "U01"},  {"A4", QDate(2012, 1, 4), "S1", "U01"},
      {"A4", QDate(2012, 1, 4), "S2", "U02"},  {"C2", QDate(2012, 1, 2), "S1", "U01"},
      {"D7", QDate(2012, 1, 7), "S2", "U01"},  {"Z0", QDate(2012, 1, 3), "S1", "U01"},
      {"A3", QDate(2012, 1, 3), "S2", "U01"},  {"UNDATED", QDate(2012, 1, 5), "S1", "U01"},
  };
  for (const Entry& e : entries) enrol({.slno = e.slno, .scheme = e.scheme, .entry = e.entry, .unit = e.unit});
  db().exec("UPDATE circ_schemedet SET created_date = NULL WHERE sch_slno = 'UNDATED'");
  // Of the two A4s the one of unit U02 was entered first.
  db().exec("UPDATE circ_schemedet SET sch_row_id = 5000 WHERE sch_slno = 'A4' AND unit_code = 'U01'");
  ReportSheet s;
  layOutSchemeDetails(s, titles, DetailSheet::Detailed, true);
  EXPECT_EQ(writeSchemeDetails(db(), s, SchemeEnrolments(december()), options()), 5 + 10 + 1);
  namespace D = SchemeDetailCol;
  QStringList shown;
  for (int r = 5; r <= 14; ++r)
    shown << s.text(r, D::Serial) + "|" + s.text(r, D::EntryDate) + "|" + s.text(r, D::Enrolment) + "|" +
                 s.text(r, D::Scheme);
  EXPECT_EQ(shown, (QStringList{"1||UNDATED|ALPHA", "2|01-Jan-2012|K1|ALPHA", "3|02-Jan-2012|C2|ALPHA",
                                "4|03-Jan-2012|A3|BETA", "5|03-Jan-2012|Z0|ALPHA", "6|04-Jan-2012|A4|BETA",
                                "7|04-Jan-2012|A4|ALPHA", "8|04-Jan-2012|B4|ALPHA", "9|07-Jan-2012|D7|BETA",
                                "10|08-Jan-2012|N8|ALPHA"}));
  EXPECT_EQ(s.text(15, D::Serial), "");
  EXPECT_EQ(row(s, 16, D::Amount), "Grand Total||||10,200");
}

// The detailed rows written above the grand total, as enrolment, entry date, scheme, amount,
// department and the user who entered it.
QStringList shownRows(const ReportSheet& s, int grandTotalRow) {
  namespace D = SchemeDetailCol;
  QStringList shown;
  for (int r = 5; r < grandTotalRow - 1; ++r)
    shown << QStringList{s.text(r, D::Enrolment), s.text(r, D::EntryDate), s.text(r, D::Scheme),
                         QString::number(s.number(r, D::Amount)), s.text(r, D::Department), s.text(r, D::CreatedBy)}
                 .join('|');
  return shown;
}

// The names a row takes from the schemes, employees, departments and users, found as the
// server's joins find them, against a plain joined reading in the report's order: codes in
// small letters, with a trailing blank or an accent the collation ignores, a scheme missing from
// the master (its enrolment left out), a canvasser missing, one without a department and one
// whose department code is written otherwise, users missing or none, ties of entry day and
// number, a month's and a year's end; with and without the canvasser's department as a filter
// (which joins him on the server).
TEST_F(SchemeDetailReportTest, RowsNamesMatchAPlainJoinedReading) {
  db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, sch_amt, sch_pdt_code) VALUES"
            " ('SÉ', 'ACUTE', 700, 'ZAV'), ('S4', 'DELTA', 450.5, 'ZAV')");
  db().exec("INSERT INTO " + hrDb + ".hr_employee (emp_slno, emp_name, emp_dept_code, emp_unit_code) VALUES"
            " ('E5', 'NODEPT', 'D9', 'U01'), ('E6', 'LOWER', 'd2 ', 'U01'), ('EÑ', 'TILDE', 'D1', 'U01')");
  db().exec("INSERT INTO " + masterDb + ".userdetails (user_id, user_name) VALUES (8, 'TYPIST')");
  struct Entry {
    const char* slno;
    const char* scheme;
    const char* canvasser;
    QDate entry;
    const char* unit = "U01";
  } entries[] = {
      {"N1", "s1", "e1", QDate(2012, 11, 30)},   {"N2", "S2 ", "E2 ", QDate(2012, 11, 30)},
      {"N3", "SZ", "E1", QDate(2012, 12, 31)},   {"N4", "se", "E5", QDate(2012, 12, 31)},
      {"N5", "Sé", "E6", QDate(2013, 1, 1)},     {"N6", "S4", "E99", QDate(2013, 1, 1)},
      {"N7", "S1", "", QDate(2012, 12, 1)},      {"N8", "S3", "en", QDate(2012, 6, 15)},
      {"N9", "S2", "E1", QDate(2012, 11, 30)},   {"N0", "S1", "E2", QDate(2012, 11, 30)},
      {"N1", "S2", "E1", QDate(2012, 11, 30), "U02"}, {"NA", "S1", "EN ", QDate(2012, 3, 31)},
  };
  for (const Entry& e : entries)
    enrol({.slno = e.slno, .scheme = e.scheme, .entry = e.entry, .canvasser = e.canvasser, .unit = e.unit});
  db().exec("UPDATE circ_schemedet SET created_by = 8 WHERE sch_slno IN ('N2', 'N5')");
  db().exec("UPDATE circ_schemedet SET created_by = 99 WHERE sch_slno = 'N6'");
  db().exec("UPDATE circ_schemedet SET created_by = NULL WHERE sch_slno = 'N9'");
  namespace D = SchemeDetailCol;
  struct Case {
    const char* what;
    std::function<void(EnrolmentFilter&)> set;
    const char* plainCondition;
  } cases[] = {
      {"every canvasser", [](EnrolmentFilter&) {}, ""},
      {"the canvasser's department", [](EnrolmentFilter& f) { f.department = "D1"; }, " AND e.emp_dept_code LIKE 'D1'"},
  };
  for (const Case& c : cases) {
    EnrolmentFilter f = december();
    f.schemes = QStringList{"S1", "S2", "S3", "S4", "SZ", "SÉ"};
    c.set(f);
    QSqlQuery q = db().query(
        "SELECT d.sch_slno, d.created_date, m.sch_name, m.sch_amt, IFNULL(dp.dept_name, ''), IFNULL(u.user_name, '')"
        " FROM circ_schemedet d JOIN circ_schememaster m ON m.sch_code = d.sch_code"
        " JOIN circ_subscribermaster s ON s.sub_code = d.sch_sub_code AND s.unit_code = 'U01'"
        " LEFT JOIN " + hrDb + ".hr_employee e ON e.emp_slno = d.sch_can_code"
        " LEFT JOIN " + hrDb + ".hr_department dp ON dp.dept_code = e.emp_dept_code"
        " LEFT JOIN " + masterDb + ".userdetails u ON u.user_id = d.created_by"
        " WHERE d.sch_from_date BETWEEN '2012-12-01' AND '2012-12-31' AND d.sch_cancel_flag = 0"
        " AND d.sch_code IN ('S1', 'S2', 'S3', 'S4', 'SZ', 'SÉ')" + QString(c.plainCondition) +
        " ORDER BY d.created_date, d.sch_slno, d.sch_row_id");
    QStringList plain;
    while (q.next())
      plain << QStringList{q.value(0).toString(), shortDate(q.value(1).toDate()), q.value(2).toString(),
                           QString::number(q.value(3).toDouble()), q.value(4).toString(), q.value(5).toString()}
                   .join('|');
    ASSERT_GE(plain.size(), 3) << c.what;
    ReportSheet s;
    layOutSchemeDetails(s, titles, DetailSheet::Detailed, true);
    EXPECT_EQ(shownRows(s, writeSchemeDetails(db(), s, SchemeEnrolments(f), options())), plain) << c.what;
  }
  // The awkward codes found their rows: in small letters, with a blank, with the accent ignored
  // (EÑ is the canvasser of "en" and "EN ").
  const QStringList expected{"NA|31-Mar-2012|ALPHA|1200|SALES|CLERK",    "N8|15-Jun-2012|GAMMA|500|SALES|CLERK",
                             "N0|30-Nov-2012|ALPHA|1200|ADMIN|CLERK", "N1|30-Nov-2012|ALPHA|1200|SALES|CLERK",
                             "N1|30-Nov-2012|BETA|600|SALES|CLERK",   "N2|30-Nov-2012|BETA|600|ADMIN|TYPIST",
                             "N9|30-Nov-2012|BETA|600|SALES|",         "N7|01-Dec-2012|ALPHA|1200||CLERK",
                             "N4|31-Dec-2012|ACUTE|700||CLERK",       "N5|01-Jan-2013|ACUTE|700|ADMIN|TYPIST",
                             "N6|01-Jan-2013|DELTA|450.5||"};
  ReportSheet s;
  layOutSchemeDetails(s, titles, DetailSheet::Detailed, true);
  EnrolmentFilter f = december();
  f.schemes = QStringList{"S1", "S2", "S3", "S4", "SZ", "SÉ"};
  EXPECT_EQ(shownRows(s, writeSchemeDetails(db(), s, SchemeEnrolments(f), options())), expected);
}

TEST_F(SchemeDetailReportTest, SchemeWiseSumsWithTheirCollections) {
  enrol({.slno = "W1", .paid = "500"});
  enrol({.slno = "W2", .sub = "SUB2", .chequePaid = "100"});
  enrol({.slno = "W3", .scheme = "S2", .net = "0"});
  enrol({.slno = "W4", .cancelled = 1});  // not counted, while its receipt is
  receipt({.no = "R1", .slno = "W1", .payType = 0, .amount = "300"});
  receipt({.no = "R2", .slno = "W1", .payType = 2, .amount = "200"});
  receipt({.no = "R4", .slno = "W4", .payType = 0, .amount = "900"});
  receipt({.schema = accDb, .no = "P3", .slno = "W3", .scheme = "S2", .payType = 1, .amount = "600",
           .table = "acc_pd_genreceipt"});
  EnrolmentFilter f = december();
  f.subscriberUnit.reset();
  f.unit = "U01";
  ReportSheet s;
  layOutSchemeSummary(s, titles);
  namespace W = SchemeSummaryCol;
  EXPECT_EQ(row(s, 4, W::Columns), "Sl No|Scheme Name|Count|Amount|Cash|Cheque|PDC|Balance|");
  SchemeSummaryOptions o{"U01", false, QDate(2012, 12, 1), QDate(2012, 12, 1)};
  EXPECT_EQ(writeSchemeSummary(db(), s, SchemeEnrolments(f), o), 8);
  EXPECT_EQ(s.text(3, 1), "Scheme Details Summary on 01-Dec-2012");
  EXPECT_EQ(row(s, 5, W::Columns), "1|ALPHA|2|2,400|1,900|100||400|S1");
  EXPECT_EQ(row(s, 6, W::Columns), "2|BETA|1|600|||600||S2");
  EXPECT_EQ(s.text(7, kCollectionMarkerColumn), "det");
  EXPECT_EQ(row(s, 8, W::Columns), "Grand Total||3|3,000|1,900|100|600|400|");
  EXPECT_EQ(s.style(4, W::Count).hAlign, HAlign::Right);
  EXPECT_EQ(s.rowCount(), 10);
  // The evening paper sums the net amounts, 0 included.
  db().exec("UPDATE circ_schemedet SET sch_net_amt = 150 WHERE sch_slno = 'W1'");
  o.eveningPaper = true;
  writeSchemeSummary(db(), s, SchemeEnrolments(f), o);
  EXPECT_EQ(s.text(5, W::Amount), "150");
  EXPECT_EQ(s.text(6, W::Amount), "");
}

// The receipts of a scheme row are those of its scheme's enrolments in the period whatever their
// state or renewal, canvassed by an employee; the paid amounts are those of the enrolments counted.
TEST_F(SchemeDetailReportTest, SchemeWiseReceiptsIgnoreTheEnrolmentsStateButNeedAnEmployee) {
  enrol({.slno = "X1", .paid = "500"});
  enrol({.slno = "X2", .paid = "11", .cancelled = 1});
  enrol({.slno = "X3", .paid = "13", .renewal = "S9"});
  enrol({.slno = "X4", .sub = "SUB2", .paid = "100", .canvasser = "NOBODY"});
  receipt({.no = "R1", .slno = "X1", .payType = 0, .amount = "300"});
  receipt({.no = "R2", .slno = "X2", .payType = 0, .amount = "40"});
  receipt({.no = "R3", .slno = "X3", .payType = 1, .amount = "70"});
  receipt({.no = "R4", .slno = "X4", .sub = "SUB2", .payType = 0, .amount = "25"});
  EnrolmentFilter f = december();
  f.subscriberUnit.reset();
  f.unit = "U01";
  f.renewal = RenewalChoice::NotRenewed;
  ReportSheet s;
  layOutSchemeSummary(s, titles);
  EXPECT_EQ(writeSchemeSummary(db(), s, SchemeEnrolments(f), {"U01", false, f.from, f.to}), 7);
  // X1 and X4 counted with their paid 600; the receipts of X1, X2 and X3, not X4's.
  EXPECT_EQ(row(s, 5, SchemeSummaryCol::Columns), "1|ALPHA|2|2,400|940|70||1,390|S1");
  EXPECT_EQ(row(s, 7, SchemeSummaryCol::Balance), "Grand Total||2|2,400|940|70||1,390");
}

class OlderSchemeReportTest : public SchemeDetailReportTest {
 protected:
  void SetUp() override {
    SchemeDetailReportTest::SetUp();
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
              " ('U01', 'G1', 'AGENT ONE', 'PALA'), ('U01', 'G2', 'AGENT TWO', 'ETTU')");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_edition_code) VALUES ('U01', 'G1', 'A1', 'ZAV', 'ED1'), ('U01', 'G2', 'A2', 'BRV', 'ED1')");
    db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
              " VALUES ('ED1', 'CITY ED', 'U01', 'ZAV')");
  }
  EnrolmentFilter rowsFilter() {
    EnrolmentFilter f;
    f.year = WorkingYear::current();
    f.dateKind = 0;
    f.from = QDate(2012, 12, 1);
    f.to = QDate(2012, 12, 31);
    f.unit = "U01";
    f.subscriberUnit = "U01";
    f.agentProduct = "ZAV";
    f.withCancelled = true;
    return f;
  }
  EnrolmentFilter receiptsFilter() {
    EnrolmentFilter f;
    f.year = WorkingYear::current();
    f.dateKind = 0;
    f.from = QDate(2012, 12, 1);
    f.to = QDate(2012, 12, 31);
    f.unit = "U01";
    return f;
  }
};

TEST_F(OlderSchemeReportTest, ReceiptsGoByTheRowsSubscriberAndScheme) {
  enrol({.slno = "O1"});
  enrol({.slno = "O2", .entry = QDate(2012, 11, 21)});
  enrol({.slno = "O4", .scheme = "S2", .sub = "SUB3", .entry = QDate(2012, 11, 22), .cancelled = 1});
  enrol({.slno = "O5", .sub = "SUB2"});  // its agent has no details of the product
  receipt({.no = "R1", .slno = "O1", .payType = 0, .amount = "100"});
  receipt({.no = "R2", .slno = "O2", .payType = 1, .amount = "50"});
  receipt({.no = "R4", .slno = "O4", .scheme = "S2", .sub = "SUB3", .payType = 0, .amount = "70"});
  receipt({.schema = accDb, .no = "R9", .slno = "O1", .payType = 0, .amount = "999"});  // not the year's
  ReportSheet s;
  layOutOlderSchemeDetails(s, titles);
  namespace O = OlderDetailCol;
  EXPECT_EQ(row(s, 4, O::Columns),
            "Sl No|Entry Date|Subscriber Name|Scheme|Amount|Cash|Cheque|PDC|Balance|Code|Agent Name|Edition|"
            "Canvassed by|Copy Date|Created By|Reg No.|Sch Slno");
  const int g = writeOlderSchemeDetails(db(), s, SchemeEnrolments(rowsFilter()), SchemeEnrolments(receiptsFilter()),
                                        "U01", QDate(2012, 12, 1), QDate(2012, 12, 31));
  EXPECT_EQ(g, 9);
  // Both enrolments of SUB1 in ALPHA show the receipts of both; the cancelled one is listed
  // with its receipt never counted.
  EXPECT_EQ(row(s, 5, O::Marker),
            "1|20-Nov-2012|FIRST, HOUSE,ROAD,TOWN|ALPHA|1,200|100|50||1,050|A1|AGENT ONE,  PALA|CITY ED|CAN E1|"
            "01-Dec-2012|CLERK|REGO1|O1|det");
  EXPECT_EQ(row(s, 6, O::Balance), "2|21-Nov-2012|FIRST, HOUSE,ROAD,TOWN|ALPHA|1,200|100|50||1,050");
  EXPECT_EQ(row(s, 7, O::Balance), "3|22-Nov-2012|THIRD, LANE,WARD,VILLAGE|BETA|600||||600");
  EXPECT_EQ(s.text(8, kOlderDetailMarkerColumn), "det");
  EXPECT_EQ(row(s, 9, O::Balance), "Grand Total||||3,000|200|100||2,700");
  EXPECT_EQ(s.text(9, kOlderDetailMarkerColumn), "gtot");
  EXPECT_EQ(s.columnWidth(kOlderDetailMarkerColumn), 0);
}

TEST_F(OlderSchemeReportTest, ThePrintRunsItsPageTotalsAndEndsWithTheGrandTotal) {
  // 56 enrolments: 54 rows fill page 1, the rest, the blank row and the total line page 2.
  for (int i = 1; i <= 56; ++i) {
    const QString sub = QString("SB%1").arg(i, 2, 10, QChar('0'));
    db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_agent_code,"
              " sub_agent_serialno) VALUES ('U01', ?, ?, 'STREET', 'A1', 'G1')",
              {sub, "SUBSCRIBER " + sub});
    enrol({.slno = "E" + sub, .scheme = i % 2 ? "S1" : "S2", .sub = sub});
    receipt({.no = "C" + sub, .slno = "E" + sub, .scheme = i % 2 ? "S1" : "S2", .sub = sub, .payType = 0,
             .amount = "10"});
    if (i % 2)
      receipt({.no = "Q" + sub, .slno = "E" + sub, .scheme = "S1", .sub = sub, .payType = 1, .amount = "5"});
  }
  ReportSheet s;
  layOutOlderSchemeDetails(s, titles);
  EXPECT_EQ(writeOlderSchemeDetails(db(), s, SchemeEnrolments(rowsFilter()), SchemeEnrolments(receiptsFilter()), "U01",
                                    QDate(2012, 12, 1), QDate(2012, 12, 31)),
            62);
  const PrnOutcome out = printSheet(s, olderSchemeDetailsPrintout(s));
  waitForSpoolers();
  EXPECT_TRUE(out.printed);
  expectPrintedAs(QDir(Config::dataFolder()).filePath("cb.prn"),
                  QString(CIRC_TEST_SOURCE_DIR) + "/schemes/data/scheme_detail_cb_expected.prn", 2 * 72);
}

// The older report's rows against a plain joined reading of the same enrolments in entry order,
// every column: codes written otherwise (a scheme in small letters, with a trailing blank or an
// accent the collation ignores, a subscriber's agent serial in small letters, with a trailing
// blank or an accent; agents missing or of another product's edition), a scheme the
// master lacks, users missing or unset, enrolments without an entry date, ties of entry date and
// number, days at the ends of months and years, cancelled enrolments, a subscriber's enrolments
// sharing the receipts of their scheme, and entry days enough for several stretches.
TEST_F(OlderSchemeReportTest, RowsMatchAPlainJoinedReading) {
  db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, sch_amt, sch_pdt_code) VALUES"
            " ('SÉ', 'ACUTE', 700, 'ZAV'), ('S4', 'DELTA', 450.5, 'ZAV')");
  db().exec("INSERT INTO " + masterDb + ".userdetails (user_id, user_name) VALUES (8, 'TYPIST')");
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_add2, sub_add3,"
            " sub_agent_code, sub_agent_serialno) VALUES ('U01', 'SUB4', 'FOURTH', 'ÁNGEL', '', '', 'A1', 'g1'),"
            " ('U01', 'SUB5', 'FIFTH', 'X', 'Y', 'Z', 'A1 ', 'G1 '), ('U01', 'SUB6', 'SIXTH', '', '', '', 'A9', 'GX'),"
            " ('U01', 'SUB7', 'SEVENTH', '', '', '', 'A3', 'Ge'), ('U01', 'SUB8', 'EIGHTH', '', '', '', 'A4', 'G4')");
  // An agent whose serial has an accent the collation ignores, one whose edition is another
  // product's; SUB6's agent is none.
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
            " ('U01', 'GÉ', 'ÉLAN', 'KOTTAYAM '), ('U01', 'G4', 'AGENT FOUR', 'ERA')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
            " agent_edition_code) VALUES ('U01', 'GÉ', 'A3', 'ZAV', 'ED1'), ('U01', 'G4', 'A4', 'ZAV', 'ED2')");
  db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
            " VALUES ('ED2', 'EVENING ED', 'U01', 'BRV')");
  struct Entry {
    const char* slno;
    const char* scheme;
    const char* sub;
    QDate from, entry;
    int cancelled = 0;
  } entries[] = {
      {"P1", "s1", "SUB1", QDate(2012, 12, 1), QDate(2012, 11, 30)},
      {"P2", "S2 ", "SUB4", QDate(2012, 12, 31), QDate(2012, 11, 30)},
      {"P3", "Sé", "SUB3", QDate(2012, 12, 15), QDate(2012, 12, 31)},
      {"P4", "SZ", "SUB1", QDate(2012, 12, 15), QDate(2012, 12, 31)},  // no such scheme
      {"P5", "S4", "SUB4", QDate(2012, 12, 20), QDate(2013, 1, 1)},
      {"P6", "S1", "SUB1", QDate(2012, 12, 2), QDate(2012, 1, 1), 1},
      {"P7", "S1", "SUB5", QDate(2012, 12, 3), QDate(2012, 6, 30)},
      {"P8", "S2", "SUB3", QDate(2012, 12, 4), QDate(2012, 11, 30)},
      {"P0", "S2", "SUB3", QDate(2012, 12, 5), QDate(2012, 11, 30)},
      {"P9", "S1", "SUB1", QDate(2013, 1, 1), QDate(2012, 11, 30)},  // outside the period
      {"PA", "S1", "SUB3", QDate(2012, 11, 30), QDate(2012, 11, 29)},  // outside the period
      {"PB", "S2", "SUB4", QDate(2012, 12, 31), QDate(2012, 2, 29)},
      {"PC", "S1", "SUB1", QDate(2012, 12, 10), QDate(2012, 3, 31)},
      {"PD", "S1", "SUB6", QDate(2012, 12, 10), QDate(2012, 3, 31)},
      {"PE", "S2", "SUB7", QDate(2012, 12, 11), QDate(2012, 3, 31)},
      {"PF", "S1", "SUB8", QDate(2012, 12, 12), QDate(2012, 3, 31)},
  };
  for (const Entry& e : entries)
    enrol({.slno = e.slno, .scheme = e.scheme, .sub = e.sub, .from = e.from, .entry = e.entry,
           .cancelled = e.cancelled});
  db().exec("UPDATE circ_schemedet SET created_date = NULL WHERE sch_slno IN ('P7', 'PB')");
  db().exec("UPDATE circ_schemedet SET created_by = 8 WHERE sch_slno IN ('P2', 'P5')");
  db().exec("UPDATE circ_schemedet SET created_by = 99 WHERE sch_slno = 'P3'");
  db().exec("UPDATE circ_schemedet SET created_by = NULL WHERE sch_slno = 'P8'");
  db().exec("UPDATE circ_schemedet SET sch_can_name = 'ÑAME ' WHERE sch_slno = 'P0'");
  receipt({.no = "R1", .slno = "P1", .scheme = "s1", .payType = 0, .amount = "100"});
  receipt({.no = "R2", .slno = "P8", .scheme = "S2", .sub = "SUB3", .payType = 1, .amount = "40"});
  receipt({.no = "R3", .slno = "P0", .scheme = "S2", .sub = "SUB3", .payType = 2, .amount = "25"});
  receipt({.no = "R4", .slno = "P6", .payType = 0, .amount = "999"});  // of the cancelled enrolment
  receipt({.no = "R5", .slno = "PC", .payType = 1, .amount = "60"});
  receipt({.no = "R6", .slno = "P7", .sub = "SUB5", .payType = 0, .amount = "15", .cancelled = 1});
  receipt({.no = "R7", .slno = "P5", .scheme = "S4", .sub = "SUB4", .payType = 3, .amount = "0.5"});

  namespace O = OlderDetailCol;
  struct Case {
    const char* what;
    std::function<void(EnrolmentFilter&)> set;
    const char* plainCondition;
  } cases[] = {
      {"every enrolment", [](EnrolmentFilter&) {}, ""},
      // Conditioned on the canvasser, the names are joined on the server.
      {"the canvasser's department", [](EnrolmentFilter& f) { f.department = "D1"; }, " AND e.emp_dept_code LIKE 'D1'"},
  };
  const QString receiptsOf =
      "SELECT e.sch_sub_code AS sub, e.sch_code AS sch, SUM(IF(r.grec_pay_type IN (0, 2), r.grec_amount, NULL)) AS cash,"
      " SUM(IF(r.grec_pay_type IN (0, 2), NULL, r.grec_amount)) AS cheque"
      " FROM circ_genreceipt r JOIN circ_schemedet e ON e.sch_slno = r.grec_schemedet_code"
      " AND e.sch_sub_code = r.grec_sub_code AND e.sch_code = r.grec_sch_code AND e.unit_code = r.unit_code"
      " WHERE r.unit_code = 'U01' AND r.grec_cancel_flag = 0 AND r.grec_amount IS NOT NULL AND e.unit_code = 'U01'"
      " AND e.sch_cancel_flag = 0 AND e.sch_from_date BETWEEN '2012-12-01' AND '2012-12-31'"
      " GROUP BY BINARY CONCAT(e.sch_sub_code, '|', e.sch_code)";
  for (const Case& c : cases) {
    EnrolmentFilter f = rowsFilter();
    c.set(f);
    QSqlQuery q = db().query(
        "SELECT d.created_date, CONCAT(s.sub_name, ', ', s.sub_add1, ',', s.sub_add2, ',', s.sub_add3), m.sch_name,"
        " m.sch_amt, k.cash, k.cheque, s.sub_agent_code, CONCAT(a.agent_name, ',  ', a.agent_location), ed.edition_name,"
        " d.sch_can_name, d.sch_from_date, IFNULL(u.user_name, ''), d.sch_reg_no, d.sch_slno"
        " FROM circ_schemedet d JOIN circ_schememaster m ON m.sch_code = d.sch_code"
        " JOIN circ_subscribermaster s ON s.sub_code = d.sch_sub_code AND s.unit_code = 'U01'"
        " JOIN circ_agmaster a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = 'U01'"
        " JOIN circ_agdetails ad ON ad.agent_serialno = a.agent_slno AND ad.unit_code = 'U01'"
        " AND ad.agent_product_code = 'ZAV'"
        " JOIN circ_edition ed ON ed.edition_code = ad.agent_edition_code AND ed.edition_master_edition = 'U01'"
        " AND ed.edition_product_code = 'ZAV'"
        " LEFT JOIN " + hrDb + ".hr_employee e ON e.emp_slno = d.sch_can_code"
        " LEFT JOIN " + masterDb + ".userdetails u ON u.user_id = d.created_by"
        " LEFT JOIN (" + receiptsOf + ") k ON BINARY CONCAT(k.sub, '|', k.sch) = BINARY CONCAT(d.sch_sub_code, '|', d.sch_code)"
        " WHERE d.unit_code = 'U01' AND d.sch_from_date BETWEEN '2012-12-01' AND '2012-12-31'" +
        QString(c.plainCondition) + " ORDER BY d.created_date, d.sch_slno, d.sch_row_id");
    QStringList plain;
    const auto figure = [](const QVariant& v) { return v.isNull() ? QString("-") : Money::fromVariant(v).toString(); };
    for (int n = 1; q.next(); ++n) {
      const Money amt = Money::fromVariant(q.value(3));
      const Money balance = amt - Money::fromVariant(q.value(4)) - Money::fromVariant(q.value(5));
      plain << QStringList{QString::number(n), shortDate(q.value(0).toDate()), q.value(1).toString(),
                           q.value(2).toString(), amt.toString(), figure(q.value(4)), figure(q.value(5)), "-",
                           balance.toString(), q.value(6).toString(), q.value(7).toString(), q.value(8).toString(),
                           q.value(9).toString(), shortDate(q.value(10).toDate()), q.value(11).toString(),
                           q.value(12).toString(), q.value(13).toString(), "det"}
                   .join('|');
    }
    ASSERT_GE(plain.size(), 4) << c.what;
    ReportSheet s;
    layOutOlderSchemeDetails(s, titles);
    const int g = writeOlderSchemeDetails(db(), s, SchemeEnrolments(f), SchemeEnrolments(receiptsFilter()), "U01",
                                          QDate(2012, 12, 1), QDate(2012, 12, 31));
    ASSERT_EQ(g, 4 + plain.size() + 2) << c.what;
    QStringList shown;
    for (int r = 5; r < g - 1; ++r) {
      QStringList cells;
      for (int col = 1; col <= O::Marker; ++col) {
        const bool figure = col == O::Serial || (col >= O::Amount && col <= O::Balance);
        if (!figure) cells << s.text(r, col);
        else if (s.isEmpty(r, col)) cells << "-";
        else {
          EXPECT_TRUE(s.isNumber(r, col)) << c.what << " row " << r << " column " << col;
          cells << (col == O::Serial ? QString::number(s.number(r, col))
                                     : Money::parse(QString::number(s.number(r, col), 'f', 3)).toString());
        }
      }
      EXPECT_EQ(s.rowKind(r), RowKind::Detail) << c.what << " row " << r;
      shown << cells.join('|');
    }
    EXPECT_EQ(shown, plain) << c.what;
    // The Grand Total sums the rows.
    Money sums[4];
    const int figures[4] = {O::Amount, O::Cash, O::Cheque, O::Balance};
    for (int r = 5; r < g - 1; ++r)
      for (int i = 0; i < 4; ++i) sums[i] += Money::parse(QString::number(s.number(r, figures[i]), 'f', 3));
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Money::parse(QString::number(s.number(g, figures[i]), 'f', 2)), sums[i].rounded(2)) << c.what << i;
    EXPECT_EQ(s.text(g - 1, kOlderDetailMarkerColumn), "det");
    EXPECT_EQ(s.text(g, kOlderDetailMarkerColumn), "gtot");
  }
  // The awkward rows themselves: the unset entry dates first, ties by number, the codes written
  // otherwise found, the scheme the master lacks left out, the cancelled row listed without the
  // receipts, SUB3's two BETA enrolments each showing the receipts of both, SUB1's ALPHA
  // enrolments those of their scheme written as they wrote it.
  ReportSheet s;
  layOutOlderSchemeDetails(s, titles);
  const int g = writeOlderSchemeDetails(db(), s, SchemeEnrolments(rowsFilter()), SchemeEnrolments(receiptsFilter()),
                                        "U01", QDate(2012, 12, 1), QDate(2012, 12, 31));
  QStringList order;
  for (int r = 5; r < g - 1; ++r)
    order << s.text(r, O::Enrolment) + "|" + s.text(r, O::Scheme) + "|" + s.text(r, O::Cash) + "|" +
                 s.text(r, O::Cheque) + "|" + s.text(r, O::CreatedBy);
  EXPECT_EQ(order, (QStringList{"P7|ALPHA|||CLERK", "PB|BETA|||CLERK", "P6|ALPHA||60|CLERK", "PC|ALPHA||60|CLERK", "PE|BETA|||CLERK",
                                "P0|BETA|25|40|CLERK", "P1|ALPHA|100||CLERK", "P2|BETA|||TYPIST", "P8|BETA|25|40|",
                                "P3|ACUTE|||", "P5|DELTA||1|TYPIST"}));
}

TEST_F(SchemeDetailReportTest, EmployeesWhoCanvassedNothing) {
  enrol({.slno = "N1", .canvasser = "E1"});
  enrol({.slno = "N2", .scheme = "S2", .canvasser = "E2"});                // a scheme left out
  enrol({.slno = "N3", .canvasser = "E3", .unit = "U02"});                 // another unit
  enrol({.slno = "N4", .from = QDate(2013, 2, 1), .canvasser = "E4"});     // outside the period
  // An enrolment whose canvasser code is null empties no list.
  db().exec("ALTER TABLE circ_schemedet MODIFY sch_can_code VARCHAR(30) NULL");
  db().exec("UPDATE circ_schemedet SET sch_can_code = NULL WHERE sch_slno = 'N4'");
  enrol({.slno = "N5"});
  db().exec("UPDATE circ_schemedet SET sch_can_code = NULL WHERE sch_slno = 'N5'");
  EnrolmentFilter f;
  f.year = WorkingYear::current();
  f.dateKind = 0;
  f.from = QDate(2012, 12, 1);
  f.to = QDate(2012, 12, 31);
  f.schemes = QStringList{"S1"};
  f.unit = "U01";
  f.withCancelled = true;
  const auto listed = [&](const QString& unit) {
    QStringList out;
    for (const EmployeeRow& e : employeesWithoutEnrolments(db(), SchemeEnrolments(f), employeeUnitsOf(unit)))
      out << e.name + "|" + e.departmentName + "|" + e.unit;
    return out;
  };
  EXPECT_EQ(listed("U01"), QStringList{"MINI|ADMIN|U01"});
  // A department the HR table lacks: the employee is listed all the same, under "OTHERS", in
  // the order of the department codes.
  db().exec("INSERT INTO " + hrDb + ".hr_employee (emp_slno, emp_name, emp_dept_code, emp_unit_code) VALUES"
            " ('E6', 'ANIL', 'D9', 'U01'), ('E7', 'VINU', 'D0', 'U01')");
  EXPECT_EQ(listed("U01"), (QStringList{"VINU|OTHERS|U01", "MINI|ADMIN|U01", "ANIL|OTHERS|U01"}));
  db().exec("DELETE FROM " + hrDb + ".hr_employee WHERE emp_slno IN ('E6', 'E7')");
  EXPECT_EQ(listed("DOZ"), (QStringList{"ASHA|SALES|DOZ", "BABU|ADMIN|CRP"}));
  EXPECT_EQ(listed("doz"), QStringList{"ASHA|SALES|DOZ"});
  Config::setValue("SchemeHeadOfficeUnit", "U01");
  Config::setValue("SchemeHeadOfficeCanvasserUnits", QStringList{"CRP"});
  EXPECT_EQ(listed("U01"), (QStringList{"BABU|ADMIN|CRP", "MINI|ADMIN|U01"}));
  EXPECT_EQ(listed("DOZ"), QStringList{"ASHA|SALES|DOZ"});

  ReportSheet s;
  layOutNonContributors(s, "DAILY");
  // The unit, the last column, is shown and exported: no column is taken for row markers.
  for (int c = 1; c <= NonContributorCol::Columns; ++c) EXPECT_FALSE(s.isMarkerColumn(c)) << "column " << c;
  EXPECT_EQ(row(s, 2, 1) + "|" + row(s, 4, NonContributorCol::Columns), "CORPORATE|Sl No|Name|Department|Unit");
  QList<EmployeeRow> twelve;
  for (int i = 0; i < 12; ++i) twelve.append({QString::number(i), "N", "D", "OTHERS", "U01"});
  EXPECT_EQ(writeNonContributors(s, f.from, f.from, twelve), 16);
  EXPECT_EQ(s.text(3, 1), "Non Contributor's List on 01-Dec-2012");
  EXPECT_EQ(row(s, 16, NonContributorCol::Columns), "12|N|OTHERS|U01");
  EXPECT_EQ(s.rowCount(), 21);
  EXPECT_EQ(s.topRow(), 4);
}

}  // namespace
