// The scheme MIS report sheets on hand-computed enrolments: the collection rule per line with
// its totals, only the line's own enrolments collecting; the summary by unit; the canvasser-wise
// report with the head office's pairing, as set and with the settings changed; the department
// summary by unit and by department; the contributors of the other types with their amount
// range and unit headings, and the voucher employees.
#include <gtest/gtest.h>

#include "SchemeReportFixture.h"
#include "common/core/Config.h"
#include "common/core/ReportSheet.h"
#include "schemes/core/SchemeMisReports.h"

using namespace circ;
using namespace circ::test;

namespace {

class SchemeMisReportTest : public SchemeReportFixture {
 protected:
  void SetUp() override {
    SchemeReportFixture::SetUp();
    db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name, unit_priority) VALUES ('CRP', 'CORP', 4)");
  }
  static QString row(const ReportSheet& s, int r, int lastColumn) {
    QStringList cells;
    for (int c = 1; c <= lastColumn; ++c) cells << s.text(r, c);
    return cells.join('|');
  }
  static QStringList rows(const ReportSheet& s, int from, int to, int lastColumn) {
    QStringList out;
    for (int r = from; r <= to; ++r) out << row(s, r, lastColumn);
    return out;
  }
  // count|amount|cash|cheque|pdc|balance of a line, "-" for no PDC.
  static QString figures(const CollectionLine& l) {
    return QStringList{QString::number(l.count), l.amount.toString(), l.collected.cash().toString(),
                       l.collected.cheque().toString(), l.collected.pdc ? l.collected.pdc->toString() : "-",
                       l.collected.balance(l.amount).toString()}
        .join('|');
  }
  static EnrolmentFilter december(const QStringList& schemes = {"S1", "S2"}) {
    EnrolmentFilter f;
    f.year = WorkingYear::current();
    f.dateKind = 0;
    f.from = QDate(2012, 12, 1);
    f.to = QDate(2012, 12, 31);
    f.schemes = schemes;
    return f;
  }
  void employee(const QString& slno, const QString& name, const QString& dept, const QString& unit,
                const QString& type = "EMPT000000001", const QString& product = "ZAV", int appCirc = 0,
                int disabled = 0, const QDate& joined = QDate(2010, 6, 1)) {
    db().exec("INSERT INTO " + hrDb + ".hr_employee (emp_slno, emp_code_char, emp_code, emp_name, emp_dept_code,"
              " emp_unit_code, comp_code, emp_type, emp_product_code, emp_app_circ, emp_disable, emp_doj)"
              " VALUES (?, 'EM', ?, ?, ?, ?, 'ZQ', ?, ?, ?, ?, ?)",
              {slno, slno.mid(1), name, dept, unit, type, product, appCirc, disabled, joined});
  }
};

// ---- the collection rule and the summary by unit

TEST_F(SchemeMisReportTest, SummaryByUnitCollectsOnlyTheEnrolmentsEachLineCounts) {
  enrol({.slno = "A1", .paid = "500"});
  enrol({.slno = "A2", .scheme = "S2", .sub = "SUB2", .chequePaid = "100", .canvasser = "E2"});
  enrol({.slno = "A3", .sub = "SUB3", .cancelled = 1});
  enrol({.slno = "A4", .scheme = "S2", .sub = "SUB3", .renewal = "OLD1"});
  enrol({.slno = "A5", .scheme = "S2", .canvasser = "E3", .unit = "U02"});
  enrol({.slno = "A6", .scheme = "S3"});  // a scheme not chosen
  // A1: cash and DD receipts to Cash with its cash paid once.
  receipt({.no = "R1", .slno = "A1", .payType = 0, .amount = "300"});
  receipt({.schema = accDb, .no = "R2", .slno = "A1", .payType = 2, .amount = "200"});
  // A2: a cheque and a receipt of another pay type to Cheque, a pending cheque to PDC, a pending DD to Cash.
  receipt({.schema = accDb, .no = "R3", .slno = "A2", .scheme = "S2", .sub = "SUB2", .payType = 1, .amount = "250"});
  receipt({.schema = prevDb, .no = "R4", .slno = "A2", .scheme = "S2", .sub = "SUB2", .payType = 3, .amount = "40"});
  receipt({.schema = accDb, .no = "P1", .slno = "A2", .scheme = "S2", .sub = "SUB2", .payType = 1, .amount = "150",
           .table = "acc_pd_genreceipt"});
  receipt({.schema = accDb, .no = "P2", .slno = "A2", .scheme = "S2", .sub = "SUB2", .payType = 2, .amount = "30",
           .table = "acc_pd_genreceipt"});
  // The cancelled enrolment's receipt counts nowhere; the renewed one's only when it is counted.
  receipt({.no = "R5", .slno = "A3", .sub = "SUB3", .payType = 0, .amount = "900"});
  receipt({.no = "R6", .slno = "A4", .scheme = "S2", .sub = "SUB3", .payType = 0, .amount = "100"});
  // A5 of U02: its receipt in U02 counts, the one recorded in U01 does not.
  receipt({.no = "R7", .slno = "A5", .scheme = "S2", .payType = 0, .amount = "50", .unit = "U02"});
  receipt({.no = "R8", .slno = "A5", .scheme = "S2", .payType = 0, .amount = "70"});

  SchemeUnitSummary r;
  r.filter = december();
  r.units = {{"U01", "UNIT ONE"}, {"U02", "UNIT TWO"}, {"DOZ", "HEAD OFFICE"}};
  QList<CollectionLine> lines = r.lines(db());
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].texts.value(UnitSummaryCol::UnitName) + "|" + lines[0].texts.value(UnitSummaryCol::UnitCode),
            "UNIT ONE|U01");
  EXPECT_EQ(figures(lines[0]), "3|2400.00|1130.00|390.00|150.00|730.00");
  EXPECT_EQ(figures(lines[1]), "1|600.00|50.00|0.00|-|550.00");
  r.filter.renewal = RenewalChoice::NotRenewed;
  EXPECT_EQ(figures(r.lines(db())[0]), "2|1800.00|1030.00|390.00|150.00|230.00");
  r.filter.renewal = RenewalChoice::Renewed;
  lines = r.lines(db());
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(figures(lines[0]), "1|600.00|100.00|0.00|-|500.00");
  // The department and the scheme boxes narrow the enrolments and so their receipts.
  r.filter.renewal = RenewalChoice::Any;
  r.filter.department = "D1";
  lines = r.lines(db());
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(figures(lines[0]), "2|1800.00|1100.00|0.00|-|700.00");
  EXPECT_EQ(figures(lines[1]), "1|600.00|50.00|0.00|-|550.00");
  r.filter.department.clear();
  r.filter.scheme = "S2";
  EXPECT_EQ(figures(r.lines(db())[0]), "2|1200.00|130.00|390.00|150.00|530.00");
  // The evening paper's Amount is the net amounts.
  r.filter.scheme.clear();
  db().exec("UPDATE circ_schemedet SET sch_net_amt = 99.5 WHERE sch_slno = 'A1'");
  r.eveningPaper = true;
  EXPECT_EQ(r.lines(db())[0].amount.toString(), "99.50");

  // The sheet: the lines, "det" and the Grand Total as the sums of the lines.
  r.eveningPaper = false;
  ReportSheet s;
  SchemeUnitSummary::layOut(s, "DAILY");
  EXPECT_EQ(rows(s, 1, 4, UnitSummaryCol::Columns), (QStringList{"ZQ - DAILY||||||||", "CORPORATE||||||||", "Scheme Details Summary||||||||",
                                           "Sl No|Unit Name|Count|Amount|Cash|Cheque|PDC|Balance|"}));
  EXPECT_EQ(r.write(db(), s), 8);
  EXPECT_EQ(s.text(3, 1), "Scheme Details Summary from 01-Dec-2012 to 31-Dec-2012");
  EXPECT_EQ(rows(s, 5, 8, UnitSummaryCol::Columns), (QStringList{"1|UNIT ONE|3|2,400|1,130|390|150|730|U01", "2|UNIT TWO|1|600|50|||550|U02",
                                           "||||||||", "Grand Total||4|3,000|1,180|390|150|1,280|"}));
  EXPECT_EQ(s.text(7, kCollectionMarkerColumn), "det");
  EXPECT_EQ(s.style(5, UnitSummaryCol::Count).numberFormat, "0");
  EXPECT_EQ(s.style(8, UnitSummaryCol::Count).numberFormat, "#,##");
  EXPECT_EQ(s.style(8, UnitSummaryCol::Serial).font.size, 9);
  EXPECT_EQ(s.style(8, UnitSummaryCol::Serial).font.colour, SheetColor::Maroon);
  EXPECT_EQ(s.rowCount(), 10);
  // No unit with enrolments: the separator and a Grand Total of zeros.
  r.units = {{"DOZ", "HEAD OFFICE"}};
  EXPECT_EQ(r.write(db(), s), 6);
  EXPECT_EQ(rows(s, 5, 6, UnitSummaryCol::Columns), (QStringList{"||||||||", "Grand Total||||||||"}));
}

// ---- the canvasser-wise report

class CanvasserReportTest : public SchemeMisReportTest {
 protected:
  void SetUp() override {
    SchemeMisReportTest::SetUp();
    enrol({.slno = "C1", .paid = "100"});                                     // RAVI of U01
    enrol({.slno = "C2", .scheme = "S2", .canvasser = "E4", .unit = "DOZ"});  // BABU of CRP
    enrol({.slno = "C3", .sub = "SUB2", .unit = "U02"});                      // RAVI, an enrolment of U02
    enrol({.slno = "C4", .scheme = "S2", .sub = "SUB3", .canvasser = "E3", .unit = "DOZ"});  // ASHA of DOZ
    enrol({.slno = "C5", .sub = "SUB3", .canvasser = "E9"});  // no employee of the HR schema
    receipt({.no = "K1", .slno = "C1", .payType = 0, .amount = "200"});
    receipt({.no = "K2", .slno = "C2", .scheme = "S2", .payType = 1, .amount = "100", .unit = "DOZ"});
    receipt({.no = "K3", .slno = "C2", .scheme = "S2", .payType = 0, .amount = "10", .unit = "CRP"});
    receipt({.no = "K4", .slno = "C3", .sub = "SUB2", .payType = 0, .amount = "40", .unit = "U02"});
    receipt({.no = "K5", .slno = "C3", .sub = "SUB2", .payType = 0, .amount = "15"});
    receipt({.no = "K6", .slno = "C4", .scheme = "S2", .sub = "SUB3", .payType = 0, .amount = "60", .unit = "DOZ"});
  }
  QStringList report(const QString& unit, const QString& department = {}) {
    CanvasserSchemeReport r;
    r.filter = december();
    r.filter.department = department;
    r.unit = unit;
    QStringList out;
    for (const CollectionLine& l : r.lines(db()))
      out << l.block + ":" + l.texts.value(CanvasserCol::Name) + ":" + l.texts.value(CanvasserCol::Department) + ":" +
                 figures(l);
    return out;
  }
};

TEST_F(CanvasserReportTest, TheHeadOfficesPairingAsSetAndChanged) {
  // A CRP canvasser's enrolment finds its receipts under DOZ, whatever the enrolment's unit; any
  // other canvasser's only his unit's receipts against his unit's enrolments.
  EXPECT_EQ(report(""), (QStringList{"U01:RAVI:SALES:2|2400.00|300.00|0.00|-|2100.00",
                                     "DOZ:ASHA:SALES:1|600.00|60.00|0.00|-|540.00",
                                     "CRP:BABU:ADMIN:1|600.00|0.00|100.00|-|500.00"}));
  // The unit box "CRP" lists the head office's canvassers with its own.
  EXPECT_EQ(report("CRP").size(), 2);
  EXPECT_EQ(report("CRP")[0].left(4), "DOZ:");
  EXPECT_EQ(report("DOZ").size(), 1);
  // The drill-down's department.
  EXPECT_EQ(report("", "D2"), QStringList{"CRP:BABU:ADMIN:1|600.00|0.00|100.00|-|500.00"});

  // The pairing as the settings say: U01's canvassers' receipts stand under U02.
  Config::setValue("SchemeHeadOfficeUnit", "U02");
  Config::setValue("SchemeHeadOfficeCanvasserUnits", "U01");
  EXPECT_EQ(report(""), (QStringList{"U01:RAVI:SALES:2|2400.00|140.00|0.00|-|2260.00",
                                     "DOZ:ASHA:SALES:1|600.00|60.00|0.00|-|540.00",
                                     "CRP:BABU:ADMIN:1|600.00|0.00|0.00|-|600.00"}));
  EXPECT_EQ(report("U01").size(), 1);  // with U02's canvassers, of whom there is none
  EXPECT_EQ(report("CRP").size(), 1);  // no longer with DOZ's
}

TEST_F(CanvasserReportTest, TheSheetInUnitBlocks) {
  db().exec("UPDATE " + hrDb + ".hr_employee SET emp_dept_code = 'DX' WHERE emp_slno = 'E3'");
  CanvasserSchemeReport r;
  r.filter = december();
  ReportSheet s;
  CanvasserSchemeReport::layOut(s, "DAILY");
  EXPECT_EQ(row(s, 4, CanvasserCol::Columns), "Sl No|Name|Department|Count|Amount|Cash|Cheque|PDC|Balance|");
  EXPECT_EQ(r.write(db(), s), 18);
  EXPECT_EQ(rows(s, 5, 18, CanvasserCol::Columns), (QStringList{
                                    "|UNIT ONE||||||||",
                                    "1|RAVI|SALES|2|2,400|300|||2,100|U01",
                                    "|Total||2|2,400|300|||2,100|",
                                    "|||||||||",
                                    "|HEAD OFFICE||||||||",
                                    "2|ASHA|OTHERS|1|600|60|||540|DOZ",
                                    "|Total||1|600|60|||540|",
                                    "|||||||||",
                                    "|CORP||||||||",
                                    "3|BABU|ADMIN|1|600||100||500|CRP",
                                    "|Total||1|600||100||500|",
                                    "|||||||||",
                                    "|||||||||",
                                    "Grand Total|||4|3,600|360|100||3,140|",
                                }));
  EXPECT_EQ(s.text(17, kCollectionMarkerColumn), "det");
  EXPECT_EQ(s.text(16, kCollectionMarkerColumn), "");
  EXPECT_EQ(s.style(5, CanvasserCol::Name).font.colour, SheetColor::Maroon);
  EXPECT_EQ(s.style(7, CanvasserCol::Name).font.colour, SheetColor::Teal);
  EXPECT_TRUE(s.style(7, CanvasserCol::Name).font.bold);
  EXPECT_EQ(s.rowCount(), 20);
  EXPECT_EQ(s.topRow(), 6);
  // Nothing canvassed: a Total of zeros, the marker row and the Grand Total.
  r.filter.schemes = QStringList{"S3"};
  EXPECT_EQ(r.write(db(), s), 8);
  EXPECT_EQ(rows(s, 5, 8, CanvasserCol::Department), (QStringList{"|Total|", "||", "||", "Grand Total||"}));
  EXPECT_EQ(s.text(7, kCollectionMarkerColumn), "det");
}

// ---- the department summary

TEST_F(CanvasserReportTest, DepartmentSummaryByUnitAndByDepartment) {
  db().exec("INSERT INTO " + hrDb + ".hr_employee (emp_slno, emp_name, emp_dept_code, emp_unit_code) VALUES"
            " ('E5', 'OMANA', 'DX', 'U01'), ('E6', 'SOJA', 'D2', 'U01')");
  enrol({.slno = "C6", .scheme = "S2", .canvasser = "E5"});
  enrol({.slno = "C7", .scheme = "S2", .sub = "SUB2", .canvasser = "E6", .unit = "U02"});
  receipt({.no = "K7", .slno = "C7", .scheme = "S2", .sub = "SUB2", .payType = 0, .amount = "25", .unit = "U02"});
  DepartmentSchemeSummary r;
  r.filter = december();
  const auto shown = [&] {
    QStringList out;
    for (const CollectionLine& l : r.lines(db()))
      out << l.block + ":" + l.texts.value(DepartmentSummaryCol::Department) + ":" +
                 l.texts.value(DepartmentSummaryCol::DepartmentCode) + ":" + figures(l);
    return out;
  };
  // By unit, the departments by name; the employee of a department the HR schema lacks is OTHERS.
  EXPECT_EQ(shown(), (QStringList{"U01:ADMIN:D2:1|600.00|0.00|0.00|-|600.00",
                                  "U01:OTHERS::1|600.00|0.00|0.00|-|600.00",
                                  "U01:SALES:D1:2|2400.00|300.00|0.00|-|2100.00",
                                  "DOZ:SALES:D1:1|600.00|60.00|0.00|-|540.00",
                                  "CRP:ADMIN:D2:1|600.00|0.00|100.00|-|500.00"}));
  // One unit: its canvassers alone, the paired unit too without the head office's.
  r.unit = "CRP";
  EXPECT_EQ(shown(), QStringList{"CRP:ADMIN:D2:1|600.00|0.00|100.00|-|500.00"});
  // By department over the units: every unit's receipts of the line's enrolments.
  r.unit.clear();
  r.byDepartment = true;
  const QList<CollectionLine> lines = r.lines(db());
  ASSERT_EQ(lines.size(), 3);
  namespace P = DepartmentSummaryCol;
  EXPECT_EQ(lines[0].texts.value(P::Department) + ":" + figures(lines[0]), "ADMIN:2|1200.00|35.00|100.00|-|1065.00");
  EXPECT_EQ(lines[1].texts.value(P::Department) + ":" + lines[1].texts.value(P::DepartmentCode) + ":" + figures(lines[1]),
            "OTHERS::1|600.00|0.00|0.00|-|600.00");
  EXPECT_EQ(lines[2].texts.value(P::Department) + ":" + figures(lines[2]), "SALES:3|3000.00|415.00|0.00|-|2585.00");

  ReportSheet s;
  DepartmentSchemeSummary::layOut(s, "DAILY");
  EXPECT_EQ(row(s, 4, P::Columns), "Sl No|Department|Count|Amount|Cash|Cheque|PDC|Balance||Department");
  EXPECT_EQ(r.write(db(), s), 11);
  EXPECT_EQ(rows(s, 5, 11, P::Balance), (QStringList{"1|ADMIN|2|1,200|35|100||1,065", "2|OTHERS|1|600||||600",
                                            "3|SALES|3|3,000|415|||2,585", "|Total|6|4,800|450|100||4,250",
                                            "|||||||", "|||||||", "Grand Total||6|4,800|450|100||4,250"}));
  EXPECT_EQ(s.text(10, kCollectionMarkerColumn), "det");
  r.byDepartment = false;
  EXPECT_EQ(r.write(db(), s), 20);
  EXPECT_EQ(s.text(5, P::Department) + "|" + s.text(6, P::Department) + "|" + s.text(6, P::UnitCode) + "|" +
                s.text(6, P::DepartmentCode),
            "UNIT ONE|ADMIN|U01|D2");
  EXPECT_EQ(s.text(9, P::Department) + "|" + s.text(9, P::Count), "Total|4");
  EXPECT_EQ(s.text(20, P::Serial) + "|" + s.text(20, P::Count) + "|" + s.text(20, P::Balance), "Grand Total|6|4,340");
}

// ---- the contributors

class ContributorsTest : public SchemeMisReportTest {
 protected:
  void SetUp() override {
    SchemeMisReportTest::SetUp();
    db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, sch_amt, sch_pdt_code) VALUES"
              " ('SK', 'FOUR', 4000, 'ZAV'), ('SL', 'SIX', 6000, 'ZAV')");
    db().exec("INSERT INTO " + hrDb + ".hr_department (dept_code, dept_name) VALUES ('D3', 'CIRCULATION'),"
              " ('D4', 'AUDIT'), ('DPTZQTVM0007', 'DRIVERS')");
    employee("K1", "ANU", "D3", "U01");
    employee("K2", "BINU", "D3", "U01");
    employee("K3", "CHERIAN", "D3", "U02");  // canvassed nothing
    employee("K4", "DEVI", "D3", "U02");
    employee("K9", "LALU", "D4", "U02", "EMPT000000001", "");  // no product, nothing canvassed
    employee("K5", "ELIAS", "DPTZQTVM0007", "U01");
    employee("K6", "FARIS", "D3", "U01", "EMPT000000001", "ZAV", 1);    // not of the circulation
    employee("K7", "GIRI", "D3", "U01", "EMPT000000001", "ZAV", 0, 1);  // disabled
    employee("K8", "HARI", "D3", "U01", "EMPT000000001", "ZAV", 0, 0, QDate(2012, 2, 1));  // joined later
    employee("V1", "IVY", "D3", "U01", "EMPT000000002");
    employee("V2", "JOSE", "D3", "U01", "EMPT000000002", "BRV");
    employee("V3", "KIRAN", "D3", "U02", "EMPT000000002");
    enrol({.slno = "N1", .scheme = "SL", .canvasser = "K1"});
    enrol({.slno = "N2", .scheme = "SL", .sub = "SUB2", .canvasser = "K1", .cancelled = 1});
    enrol({.slno = "N3", .scheme = "SK", .canvasser = "K2"});
    enrol({.slno = "N4", .scheme = "SK", .from = QDate(2013, 1, 1), .canvasser = "K2"});  // outside the period
    enrol({.slno = "N5", .scheme = "S1", .canvasser = "K2"});                             // a scheme not chosen
    enrol({.slno = "N6", .scheme = "SK", .canvasser = "K4"});
    for (const char* k : {"K5", "K6", "K7", "K8", "V1", "V3"})
      enrol({.slno = QString("N") + k, .scheme = "SK", .canvasser = k});
  }
  static ContributorFilter others(const char* atLeast = "0", const char* atMost = "0") {
    ContributorFilter f;
    f.year = WorkingYear::current();
    f.dateKind = 0;
    f.from = QDate(2012, 12, 1);
    f.to = QDate(2012, 12, 31);
    f.schemes = {"SK", "SL"};
    f.joinedBy = QDate(2012, 1, 1);
    f.target = Money::parse("10000");
    f.atLeast = Money::parse(atLeast);
    f.atMost = Money::parse(atMost);
    return f;
  }
  static ContributorFilter vouchers() {
    ContributorFilter v = others();
    v.voucher = true;
    v.unit = "U01";
    v.target = Money();
    return v;
  }
  QStringList listed(const ContributorFilter& f) {
    const SchemeContributors c(f);
    QStringList out;
    for (const ContributorRow& r : c.rows(db()))
      out << r.name + ":" + QString::number(r.count) + ":" + (r.amount ? r.amount->toString() : "-") + ":" +
                 c.balance(r).toString();
    return out;
  }
};

TEST_F(ContributorsTest, TargetsBalancesAndTheAmountRange) {
  // Every enrolment of the period and schemes counts, a cancelled one too; a non-contributor owes
  // the whole target, an amount above it nothing. By unit, department, product and name.
  EXPECT_EQ(listed(others()), (QStringList{"ANU:2:12000.00:0.00", "BINU:1:4000.00:6000.00", "CHERIAN:0:-:10000.00",
                                           "DEVI:1:4000.00:6000.00", "LALU:0:-:10000.00"}));
  struct Case {
    const char *g, *l;
    QStringList names;
  } cases[] = {
      {"5000", "0", {"ANU"}},                                  // G only: no non-contributor
      {"0", "5000", {"BINU", "CHERIAN", "DEVI", "LALU"}},      // L only: the non-contributors kept
      {"3000", "13000", {"ANU", "BINU", "DEVI"}},              // both: none of them
      {"4000", "4000", {"BINU", "DEVI"}},                      // equal bounds
      {"12000.01", "0", {}},
  };
  for (const Case& c : cases) {
    QStringList names;
    for (const QString& l : listed(others(c.g, c.l))) names << l.section(':', 0, 0);
    EXPECT_EQ(names, c.names) << c.g << " " << c.l;
  }
  // One unit; one department, the excluded one too when asked for.
  ContributorFilter f = others();
  f.unit = "U02";
  EXPECT_EQ(listed(f).size(), 3);
  f.unit.clear();
  f.department = " DPTZQTVM0007 ";
  EXPECT_EQ(listed(f), QStringList{"ELIAS:1:4000.00:6000.00"});
  // An enrolment whose scheme has no master row: counted, without an amount, so the range takes
  // its canvasser for a non-contributor.
  db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_can_code, sch_from_date)"
            " VALUES ('U01', 'N9', 'SZ', 'SUB1', 'K3', '2012-12-05')");
  f = others("0", "1000");
  f.schemes << "SZ";
  EXPECT_EQ(listed(f), (QStringList{"CHERIAN:1:-:10000.00", "LALU:0:-:10000.00"}));
  f.atLeast = Money::parse("1");
  EXPECT_TRUE(listed(f).isEmpty());

  // The voucher employees of one unit alone, whatever their joining or circulation flag; a zero
  // target owes nothing.
  EXPECT_EQ(listed(vouchers()), (QStringList{"JOSE:0:-:0.00", "IVY:1:4000.00:0.00"}));
  ContributorFilter v = vouchers();
  v.unit.clear();
  EXPECT_TRUE(listed(v).isEmpty());
}

TEST_F(ContributorsTest, TheSheetInGroupsUnderUnitHeadings) {
  ReportSheet s;
  SchemeContributors::layOut(s, false, "DAILY", "UNIT ONE");
  namespace C = ContributorCol;
  EXPECT_EQ(rows(s, 2, 4, C::Columns), (QStringList{"UNIT ONE|||||||||", "Scheme Details Summary|||||||||",
                                            "Sl No|Name|Department|Target|Count|Amount|Balance|Emp Code|Company|Unit"}));
  EXPECT_EQ(SchemeContributors(others()).write(db(), s).totalRow, 20);
  EXPECT_EQ(s.text(3, 1), "Scheme Details Summary from 01-Dec-2012 to 31-Dec-2012");
  // The group of U01 goes on under U02's heading; a unit's heading stands above the total of the
  // group before; an employee without a product heads a group of his department alone.
  EXPECT_EQ(rows(s, 5, 20, C::Columns), (QStringList{
                                    "|UNIT ONE||||||||",
                                    "|||||||||",
                                    "|CIRCULATION-ZAV||||||||",
                                    "1|ANU|CIRCULATION|10,000|2|12,000||EM1|ZQ|U01",
                                    "2|BINU|CIRCULATION|10,000|1|4,000|6,000|EM2|ZQ|U01",
                                    "|UNIT TWO||||||||",
                                    "|||||||||",
                                    "3|CHERIAN|CIRCULATION|10,000|||10,000|EM3|ZQ|U02",
                                    "4|DEVI|CIRCULATION|10,000|1|4,000|6,000|EM4|ZQ|U02",
                                    "|Total||40,000|4|20,000|22,000|||",
                                    "|||||||||",
                                    "|AUDIT||||||||",
                                    "5|LALU|AUDIT|10,000|||10,000|EM9|ZQ|U02",
                                    "|Total||10,000|||10,000|||",
                                    "|||||||||",
                                    "|Total||50,000|4|20,000|32,000|||",
                                }));
  EXPECT_EQ(s.style(5, C::Name).font.size, 12);
  EXPECT_EQ(s.style(5, C::Name).font.colour, Rgb(0xC00000));
  EXPECT_EQ(s.style(7, C::Name).font.colour, SheetColor::Maroon);
  EXPECT_EQ(s.style(14, C::Name).font.colour, SheetColor::Teal);
  EXPECT_EQ(s.style(20, C::Name).font.size, 9);
  EXPECT_FALSE(s.isNumber(8, C::Serial));
  EXPECT_EQ(s.rowCount(), 22);
  EXPECT_EQ(s.topRow(), 8);
}

TEST_F(ContributorsTest, AUnitHeadingStandsAboveTheTotalOfTheGroupItEnds) {
  // LALU (U02, AUDIT) ends the report's U02; MANI opens W01 in another group: W01's heading and
  // its blank line come first, then AUDIT's total, then MANI's group.
  db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name, unit_priority) VALUES ('W01', 'UNIT W', 5)");
  employee("K10", "MANI", "D3", "W01");
  ReportSheet s;
  SchemeContributors::layOut(s, false, "DAILY", "");
  EXPECT_EQ(SchemeContributors(others()).write(db(), s).totalRow, 26);
  EXPECT_EQ(rows(s, 17, 26, ContributorCol::Target), (QStringList{"5|LALU|AUDIT|10,000", "|UNIT W||", "|||", "|Total||10,000", "|||",
                                             "|CIRCULATION-ZAV||", "6|MANI|CIRCULATION|10,000", "|Total||10,000", "|||",
                                             "|Total||60,000"}));
}

TEST_F(ContributorsTest, AUnitMissingFromTheMasterHeadsItsEmployeesWithAnEmptyLine) {
  // MANI's unit has no row in the unit master: the heading line stands empty, the report goes
  // on, and the writing itself shows nothing; it names the unit for the window to report.
  employee("K10", "MANI", "D3", "U77");
  ReportSheet s;
  SchemeContributors::layOut(s, false, "DAILY", "");
  plat().clear();
  const SchemeContributors::Written out = SchemeContributors(others()).write(db(), s);
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(out.missingUnits, QStringList{"U77"});
  EXPECT_EQ(out.totalRow, 26);
  EXPECT_EQ(rows(s, 17, 26, ContributorCol::Target), (QStringList{"5|LALU|AUDIT|10,000", "|||", "|||", "|Total||10,000", "|||",
                                             "|CIRCULATION-ZAV||", "6|MANI|CIRCULATION|10,000", "|Total||10,000", "|||",
                                             "|Total||60,000"}));
  // The units of the master named on their headings are not reported.
  EXPECT_EQ(s.text(5, ContributorCol::Name), "UNIT ONE");
}

TEST_F(ContributorsTest, TheVoucherSheetAndAnEmptyOne) {
  ContributorFilter v = vouchers();
  ReportSheet s;
  SchemeContributors::layOut(s, true, "DAILY", "UNIT ONE");
  namespace W = VoucherContributorCol;
  EXPECT_EQ(row(s, 4, W::Columns), "Sl No|EmpCode|Name|Department|Unit|Target|Count|Amount|Balance");
  EXPECT_EQ(SchemeContributors(v).write(db(), s).totalRow, 13);
  // No unit headings; a zero target on every line and no balance.
  EXPECT_EQ(rows(s, 5, 13, W::Columns), (QStringList{"|CIRCULATION-BRV|||||||", "1|EM2|JOSE|CIRCULATION|U01||||",
                                            "|Total|||||||", "||||||||", "|CIRCULATION-ZAV|||||||",
                                            "2|EM1|IVY|CIRCULATION|U01||1|4,000|", "|Total|||||1|4,000|",
                                            "||||||||", "|Total|||||1|4,000|"}));
  EXPECT_EQ(s.number(10, W::Balance), 0);
  // A unit without voucher employees: the group total, a blank row and the report total, all empty.
  v.unit = "U09";
  EXPECT_EQ(SchemeContributors(v).write(db(), s).totalRow, 7);
  EXPECT_EQ(rows(s, 5, 8, W::Name), (QStringList{"|Total|", "||", "|Total|", "||"}));
  EXPECT_EQ(s.rowCount(), 9);
}

}  // namespace
