// The proforma measures and the unit-, promoter- and area-wise analyses built on them.
#include <gtest/gtest.h>

#include <mutex>

#include "billing/ProformaFixture.h"
#include "billing/core/ProformaAnalyses.h"
#include "billing/core/ProformaMeasures.h"

using namespace circ;
using namespace circ::test;

namespace {

class ProformaAnalysesTest : public ProformaTest {
 protected:
  void SetUp() override {
    ProformaTest::SetUp();
    places();
  }
  ProformaMeasures measures() { return ProformaMeasures(db(), circDb, "U01", "WKLY", day(1), day(7)); }
  MeasureArgs args(const QString& product = "WKLY") {
    MeasureArgs a;
    a.from = day(1);
    a.to = day(7);
    a.unit = "U01";
    a.product = product;
    return a;
  }
  ProformaAnalyses analyses() { return ProformaAnalyses(db(), proforma(day(1), day(7))); }
};

}  // namespace

TEST_F(ProformaAnalysesTest, CopiesOnThePeriodEndOrOnTheLastBillDate) {
  account("A1", "S1", "AR1", "P1");
  copyLine("A1", "CP00000001", 100);
  change("AM1", "S1", day(7), 50, 0);  // on the period end itself: part of the copies then
  change("AM2", "S1", day(8), 10, 0);
  change("AM3", "S1", day(9), 0, 4);
  MeasureArgs a = args();
  a.copyTypes = {"CP00000001"};
  EXPECT_EQ(measures().GetCurrentSaleCopies(a).value({}).toString(0), "94");
  a.copyTypes = {"CP00000005"};
  EXPECT_EQ(measures().GetCurrentSaleCopies(a).value({}).toString(0), "0");
  // Another product: the amendments of its last listed bill date, additions and cuts added.
  account("A2", "S2", "AR1", "P1", "ZAV");
  billDates({day(3), day(5)}, "ZAV");
  change("Z1", "S2", day(5), 7, 0, "ZAV");
  change("Z2", "S2", day(5), 0, 3, "ZAV");
  change("Z3", "S2", day(3), 40, 0, "ZAV");
  EXPECT_EQ(measures().GetCurrentSaleCopies(args("ZAV")).value({}).toString(0), "10");
  MeasureArgs none = args("ZAV");
  none.to = day(2);
  EXPECT_TRUE(measures().GetCurrentSaleCopies(none).isEmpty());
  EXPECT_TRUE(measures().GetCurrentSaleCopies(args("")).isEmpty());
}

// The changes after the period are read row by row and summed here: several changes of one
// account, copy type and day all count, each copy type and area group only its own.
TEST_F(ProformaAnalysesTest, EveryLaterChangeOfAnAccountTypeAndDayCounts) {
  account("A1", "S1", "AR1", "P1");
  account("A2", "S2", "AR2", "P1");
  copyLine("A1", "CP00000001", 100);
  copyLine("A1", "CP00000005", 20);
  copyLine("A2", "CP00000001", 30);
  change("L1", "S1", day(8), 10, 0);
  change("L2", "S1", day(8), 5, 0);
  change("L3", "S1", day(8), 0, 2);
  change("L4", "S1", day(8), 7, 0, "WKLY", "CP00000005");
  change("L5", "S2", day(8), 4, 0);
  change("L6", "S2", day(7), 9, 0);  // on the period's end: part of the copies then
  MeasureArgs a = args();
  a.copyTypes = {"CP00000001"};
  a.group = MeasureGroup::Area;
  const Figures own = measures().GetCurrentSaleCopies(a);
  EXPECT_EQ(own.value("AM1").toString(0), "87");
  EXPECT_EQ(own.value("AM2").toString(0), "26");
  a.copyTypes = {"CP00000005"};
  EXPECT_EQ(measures().GetCurrentSaleCopies(a).value("AM1").toString(0), "13");
  a.copyTypes = {"CP00000001", "CP00000005"};
  a.group = MeasureGroup::None;
  EXPECT_EQ(measures().GetCurrentSaleCopies(a).value({}).toString(0), "126");
}

// A later change stored with the account's serial or its copy type in another case or with
// trailing blanks is the account's change to the server, and counts as such.
TEST_F(ProformaAnalysesTest, LaterChangesCountWhateverTheCaseOrTrailingBlanksOfTheirCodes) {
  account("A1", "S1", "AR1", "P1");
  copyLine("A1", "CP00000001", 100);
  change("L1", "S1", day(8), 10, 0);
  change("L2", "s1 ", day(8), 5, 0);
  change("L3", "S1", day(8), 0, 2, "WKLY", "cp00000001 ");
  change("L4", "S1 ", day(9), 4, 0, "WKLY", "Cp00000001");
  MeasureArgs a = args();
  a.copyTypes = {"CP00000001"};
  a.group = MeasureGroup::Area;
  EXPECT_EQ(measures().GetCurrentSaleCopies(a).value("AM1").toString(0), "83");
}

TEST_F(ProformaAnalysesTest, ReceiptsInBothTheWindowAndTheArgumentPeriod) {
  account("A1", "S1", "AR1", "P1");
  for (int d : {2, 3, 7, 8})
    db().exec("INSERT INTO wkly_proforma (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
              " bill_credit_amount) VALUES ('U01', 'WKLY', ?, 'A1', 'RCPT', ?)",
              {day(d), d * 10});
  db().exec("INSERT INTO wkly_proforma (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
            " bill_credit_amount) VALUES ('U01', 'WKLY', ?, 'ZZ', 'RCPT', 1000)",
            {day(4)});
  MeasureArgs a = args();
  a.from = day(3);
  a.to = day(10);
  EXPECT_EQ(measures().GetReceipt(a).value({}).toString(), "1100.00");
  // Through an area, only receipts of agents with an account for the working product.
  a.area = "AM1";
  EXPECT_EQ(measures().GetReceipt(a).value({}).toString(), "100.00");
}

TEST_F(ProformaAnalysesTest, UnitRowRoundsThisPeriodAndKeepsThePreviousAndCountsSponsoredOnce) {
  account("A1", "S1", "AR1", "P1");
  copyLine("A1", "CP00000001", 10);
  copyLine("A1", "CP00000021", 4);
  copyLine("A1", "CP00000077", 3);  // a scheme
  db().exec("INSERT INTO copytypemaster (copy_code, copy_name) VALUES ('CP00000077', 'Scheme')");
  outstandingRow("A1", day(1), day(7), "1234.5", "12.5", 3);
  outstandingRow("A1", QDate(2024, 6, 24), QDate(2024, 6, 30), "1234.5", "12.49", 2);
  for (int pass = 0; pass < 2; ++pass) analyses().GenerateUnitProformaAnalysis("WKLY");
  EXPECT_EQ(stored("SELECT bill_period, bill_sale_copies, bill_scheme_copies, bill_spons_copies, bill_total_copies,"
                   " bill_current_amount, bill_previous_amount, bill_unsold, bill_unsold_amt, bill_prev_unsold_amt,"
                   " bill_active_agents FROM circ_unit_proforma_analysis"),
            (QStringList{"01-Jul-2024 To 07-Jul-2024", "10", "3", "4", "17", "1235.000", "1234.500", "3", "13.000",
                         "12.000", "1"}));
}

TEST_F(ProformaAnalysesTest, PromoterAndAreaRowsGroupedInOneAskEach) {
  account("A1", "S1", "AR1", "P1");
  account("A2", "S2", "AR2", "P2");
  account("A3", "S3", "AR1", "P9");  // a promoter not in fieldpromoter
  copyLine("A1", "CP00000001", 100);
  copyLine("A1", "CP00000021", 10);
  copyLine("A2", "CP00000001", 7);
  outstandingRow("A1", day(1), day(7), "99.49", "0");
  outstandingRow("A2", day(1), day(7), "20", "0");
  outstandingRow("A3", day(1), day(7), "5", "0");
  outstandingRow("A1", QDate(2024, 6, 24), QDate(2024, 6, 30), "99.49", "0");
  EXPECT_EQ(analyses().promotersOf("WKLY"), (QStringList{"P1", "P2"}));
  for (int pass = 0; pass < 2; ++pass) {
    analyses().GeneratePromoterProformaAnalysis("WKLY");
    analyses().GenerateAreaProformaAnalysis({"WKLY"});
  }
  const char* columns =
      "bill_sale_copies, bill_scheme_copies, bill_sponsor_copies, bill_total_copies, bill_current_amount,"
      " bill_previous_amount, bill_stalls, bill_start";
  EXPECT_EQ(stored(QString("SELECT promoter_code, %1 FROM circ_promoter_proforma_analysis ORDER BY promoter_code").arg(columns)),
            (QStringList{"P1", "100", "0", "10", "110", "99.000", "99.490", "1", "2024-07-01",  //
                         "P2", "7", "0", "0", "7", "20.000", "0.000", "1", "2024-07-01"}));
  EXPECT_EQ(stored(QString("SELECT area_code, %1 FROM circ_area_proforma_analysis ORDER BY area_code").arg(columns)),
            (QStringList{"AM1", "100", "0", "10", "110", "104.000", "99.490", "2", "2024-07-01",  //
                         "AM2", "7", "0", "0", "7", "20.000", "0.000", "1", "2024-07-01"}));
}

TEST_F(ProformaAnalysesTest, AgentCountsNewCopiesAndAmendedCopies) {
  account("A1", "S1", "AR1", "P1");
  account("A2", "S2", "AR1", "P1");
  account("A3", "S3", "AR2", "P2");
  db().exec("UPDATE circ_agdetails SET agent_sal_agent = 1, agent_show_target = 1, agent_doj = ? WHERE agent_code = 'A1'",
            {day(3)});
  db().exec("UPDATE circ_agdetails SET agent_disabled = 1, agent_show_target = 1, agent_doj = ? WHERE agent_code = 'A2'",
            {day(4)});
  db().exec("UPDATE circ_agdetails SET agent_doj = ? WHERE agent_code = 'A3'", {day(2)});
  copyLine("A1", "CP00000001", 10);
  copyLine("A2", "CP00000001", 5);
  change("C1", "S1", day(2), 6, 0);
  change("C2", "S1", day(5), 0, 2);
  change("C3", "S3", day(5), 100, 100);  // an account the targets leave out
  const ProformaMeasures m = measures();
  struct Case {
    const char* name;
    Figures (ProformaMeasures::*measure)(const MeasureArgs&) const;
    int agentType;
    bool salaried;
    QString want;
  };
  const std::vector<Case> cases = {
      {"active", &ProformaMeasures::GetActiveAgents, 0, false, "2"},
      {"inactive", &ProformaMeasures::GetActiveAgents, 1, false, "1"},
      {"salaried", &ProformaMeasures::GetActiveAgents, 0, true, "1"},
      {"new", &ProformaMeasures::GetNewAgents, 1, false, "1"},  // never disabled ones, whatever the type
      {"new copies", &ProformaMeasures::GetNewCopies, 0, false, "10"},
      {"copies lost", &ProformaMeasures::GetNewCopies, 1, false, "5"},
      {"plus", &ProformaMeasures::GetPlusCopies, 0, false, "6"},
      {"minus", &ProformaMeasures::GetMinusCopies, 0, false, "2"},
  };
  for (const Case& c : cases) {
    MeasureArgs a = args();
    a.agentType = c.agentType;
    a.salaried = c.salaried;
    EXPECT_EQ((m.*c.measure)(a).value({}).toString(0), c.want) << c.name;
  }
  // Per promoter in one ask: the same figures as one promoter at a time.
  MeasureArgs grouped = args();
  grouped.group = MeasureGroup::Promoter;
  const Figures byPromoter = m.GetActiveAgents(grouped);
  for (const QString& p : {QString("P1"), QString("P2")}) {
    MeasureArgs one = args();
    one.promoter = p;
    EXPECT_EQ(byPromoter.value(p).toString(0), m.GetActiveAgents(one).value({}).toString(0)) << p.toStdString();
  }
}

TEST_F(ProformaAnalysesTest, ReadingsHandedOnServeOnlyTheirOwnPeriodAndProduct) {
  account("A1", "S1", "AR1", "P1");
  copyLine("A1", "CP00000001", 100);
  change("C1", "S1", day(9), 10, 0);
  const auto readings = std::make_shared<MeasureReadings>();
  struct Step {
    const char* name;
    QString workingProduct;
    QDate from, to;
    int copiesNow;  // the copy line before the step
    QString want;
  };
  // In this order, on one set of readings; the copy line changes between some steps.
  const std::vector<Step> steps = {
      {"first step reads", "WKLY", day(1), day(7), 100, "90"},
      {"a later step of the run keeps that read", "WKLY", day(1), day(7), 130, "90"},
      {"another period reads afresh", "WKLY", day(8), day(14), 130, "130"},
      {"another working product reads afresh", "ZAV", day(8), day(14), 150, "150"},
      {"back to the first period, afresh", "WKLY", day(1), day(7), 150, "140"},
  };
  for (const Step& s : steps) {
    db().exec("UPDATE circ_ag_copy SET agent_current_copy = ?", {s.copiesNow});
    MeasureArgs a = args();
    a.from = s.from;
    a.to = s.to;
    a.copyTypes = {"CP00000001"};
    const ProformaMeasures m(db(), circDb, "U01", s.workingProduct, s.from, s.to, readings);
    EXPECT_EQ(m.GetCurrentSaleCopies(a).value({}).toString(0), s.want) << s.name;
  }
}

// The copies on a period's end (and on a bill date) are made here from the change rows summed
// per account's promoter and area group and copy type: for every grouping, filter, set of copy
// types and period end, asked in turn on the readings the steps share, they agree with the
// server's own grouped reading of the same accounts. The changes write codes in another case or
// with trailing blanks, fall on the period's end, around the month and year ends, before the
// earliest end asked, or belong to an account without an area or to no account of the product.
TEST_F(ProformaAnalysesTest, CopiesOnAPeriodEndAgreeWithThePlainGroupedReading) {
  const QDate monday(2023, 12, 25), sunday(2023, 12, 31), before(2023, 12, 24);
  account("A1", "S1", "AR1", "P1");
  account("A2", "S2", "AR2", "P1");
  account("A3", "S3", "AR2", "P2");
  account("A4", "S4", "AR9", "P2");  // an area the unit does not have
  account("Z1", "S5", "AR1", "P1", "ZAV");
  account("Z2", "S6", "AR1", "P2", "ZAV");
  db().exec("UPDATE circ_agmaster SET agent_stall = 0 WHERE agent_slno IN ('S3', 'S6')");
  for (const char* a : {"A1", "A2", "A3", "A4"}) {
    copyLine(a, "CP00000001", 100);
    copyLine(a, "CP00000005", 20);
    copyLine(a, "CP00000021", 3);
  }
  struct Row {
    const char* serial;
    QDate day;
    int plus, minus;
    const char* type;
    const char* product;
  };
  const std::vector<Row> rows = {
      {"S1", sunday, 9, 0, "CP00000001", "WKLY"},          // on the period's end
      {"S1", {2024, 1, 1}, 10, 0, "CP00000001", "WKLY"},    // the year's first day
      {"s1 ", {2024, 1, 1}, 5, 0, "CP00000001", "WKLY"},
      {"S1", {2024, 1, 2}, 0, 2, "cp00000001 ", "WKLY"},
      {"S2 ", before, 3, 0, "CP00000001", "WKLY"},          // on the earlier end
      {"S2", {2023, 11, 30}, 7, 0, "CP00000001", "WKLY"},   // a month's end before both
      {"S2", {2023, 12, 26}, 0, 4, "Cp00000005", "WKLY"},
      {"S2", {2024, 1, 31}, 1, 1, "CP00000021", "WKLY"},
      {"S3", {2024, 1, 31}, 6, 0, "CP00000001", "WKLY"},
      {"S4", {2024, 1, 1}, 8, 0, "CP00000001", "WKLY"},
      {"S9", {2024, 1, 1}, 11, 0, "CP00000001", "WKLY"},    // no account
      {"S5", sunday, 2, 1, "CP00000001", "ZAV"},
      {"s5", sunday, 3, 0, "CP00000001", "ZAV"},
      {"S6", sunday, 4, 0, "CP00000001", "ZAV"},            // not a stall
      {"S5", {2023, 12, 30}, 5, 0, "CP00000001", "ZAV"},
  };
  int n = 0;
  for (const Row& r : rows)
    change(QString("C%1").arg(++n), r.serial, r.day, r.plus, r.minus, r.product, r.type);
  billDates({{2023, 12, 29}, sunday}, "ZAV");

  // The server's grouped reading: the stall accounts' copies less the later changes of the
  // accounts with an area (weekly), or the bill date's additions and cuts of the stall accounts.
  const auto plain = [&](const MeasureArgs& a, bool weekly) {
    const QString key = a.group == MeasureGroup::Promoter ? "d.agent_promoter_code"
                        : a.group == MeasureGroup::Area   ? "ar.area_master_area"
                                                          : "''";
    const QString area = " JOIN circ_area ar ON ar.area_code = d.agent_area_code"
                         " AND ar.area_product_code = d.agent_product_code AND ar.area_master_unit = 'U01'";
    const QString stall = " JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno AND m.unit_code = 'U01'"
                          " AND m.agent_stall = 1";
    QString filters;
    QVariantList p;
    if (!a.promoter.isEmpty()) {
      filters += " AND d.agent_promoter_code = ?";
      p << a.promoter;
    }
    if (!a.area.isEmpty()) {
      filters += " AND ar.area_master_area = ?";
      p << a.area;
    }
    const auto types = [&](const QString& column) {
      return a.copyTypes.isEmpty() ? QString() : " AND " + column + " IN ('" + a.copyTypes.join("', '") + "')";
    };
    const QString details = " JOIN circ_agdetails d ON d.agent_serialno = a.amendment_agent_serialno"
                            " AND d.unit_code = 'U01' AND d.agent_product_code = '" + a.product + "'";
    Figures out;
    const auto add = [&](const QString& sql, const QVariantList& v, int sign) {
      QSqlQuery q = db().query(sql, v);
      while (q.next()) out[q.value(0).toString()] += Money::fromThousandths(sign * 1000 * q.value(1).toLongLong());
    };
    if (!weekly) {
      QVariantList v{a.to};
      v << p;
      add("SELECT " + key + ", SUM(a.amendment_plus + a.amendment_minus) FROM amendment a" + details + stall + area +
              " WHERE a.unit_code = 'U01' AND a.amendment_product_code = '" + a.product + "' AND a.amendment_date = ?" +
              types("a.amendment_copy_type") + filters + " GROUP BY " + key,
          v, 1);
      return out;
    }
    add("SELECT " + key + ", SUM(c.agent_current_copy) FROM circ_ag_copy c JOIN circ_agdetails d"
            " ON d.agent_code = c.agent_code AND d.unit_code = 'U01' AND d.agent_product_code = 'WKLY'" + stall +
            (a.group == MeasureGroup::Area || !a.area.isEmpty() ? area : QString()) +
            " WHERE c.unit_code = 'U01' AND c.agent_product_code = 'WKLY'" + types("c.agent_copy_type") + filters +
            " GROUP BY " + key,
        p, 1);
    QVariantList v{a.to};
    v << p;
    add("SELECT " + key + ", SUM(a.amendment_plus - a.amendment_minus) FROM amendment a" + details + area +
            " WHERE a.unit_code = 'U01' AND a.amendment_product_code = 'WKLY' AND a.amendment_date > ?" +
            types("a.amendment_copy_type") + filters + " GROUP BY " + key,
        v, -1);
    return out;
  };
  const auto shown = [](const Figures& f) {
    QStringList out;
    for (auto it = f.begin(); it != f.end(); ++it) out << it.key() + "=" + it.value().toString(0);
    out.sort();
    return out.join(" ").toStdString();
  };
  const auto readings = std::make_shared<MeasureReadings>();
  const ProformaMeasures m(db(), circDb, "U01", "WKLY", monday, sunday, readings);
  const QList<QStringList> typeSets{{"CP00000001"}, {"CP00000005"}, {"CP00000001", "CP00000005", "CP00000021"}, {}};
  int asked = 0;
  for (const QDate& end : {sunday, before, sunday})
    for (const QString& product : {QString("WKLY"), QString("ZAV")})
      for (const MeasureGroup g : {MeasureGroup::None, MeasureGroup::Promoter, MeasureGroup::Area})
        for (int filter = 0; filter < 3; ++filter)
          for (const QStringList& types : typeSets) {
            MeasureArgs a;
            a.from = end == before ? QDate(2023, 12, 18) : monday;
            a.to = end;
            a.unit = "U01";
            a.product = product;
            a.group = g;
            a.copyTypes = types;
            if (filter == 1) a.promoter = "P1";
            if (filter == 2) a.area = "AM2";
            const bool weekly = product == "WKLY";
            // A bill date lies in the later period only.
            const Figures want = weekly || end == sunday ? plain(a, weekly) : Figures();
            EXPECT_EQ(shown(m.GetCurrentSaleCopies(a)), shown(want))
                << product.toStdString() << " to " << end.toString(Qt::ISODate).toStdString() << " group " << int(g)
                << " filter " << filter << " types " << types.join(",").toStdString();
            ++asked;
          }
  EXPECT_EQ(asked, 3 * 2 * 3 * 3 * 4);
}

// The cuts of the period count the changes of every unit and product, and the new accounts'
// copies their lines of every product: named by the units and products the tables hold, the
// readings agree with the plain statements on units and products written in another case or
// with trailing blanks, periods over a month's and a year's end, an empty period, a serial no
// account holds and an account the targets leave out, whole and per promoter.
TEST_F(ProformaAnalysesTest, CutsAndNewCopiesOfEveryUnitAndProductAgreeWithThePlainReading) {
  account("A1", "S1", "AR1", "P1");
  account("A2", "S2", "AR2", "P1");
  account("A3", "S3", "AR2", "P2");
  account("A4", "S4", "AR1", "P2");
  db().exec("UPDATE circ_agdetails SET agent_show_target = 1 WHERE agent_code <> 'A3'");
  db().exec("UPDATE circ_agdetails SET agent_doj = ? WHERE agent_code IN ('A1', 'A3')", {day(3)});
  db().exec("UPDATE circ_agdetails SET agent_disabled = 1, agent_doj = '2024-07-31' WHERE agent_code = 'A2'");
  db().exec("UPDATE circ_agdetails SET agent_doj = '2025-01-01' WHERE agent_code = 'A4'");
  struct Cut {
    const char *unit, *product, *serial, *day;
    int minus;
  };
  const std::vector<Cut> cuts = {
      {"U01", "WKLY", "S1", "2024-07-03", 2},  {"u01 ", "WKLY", "S1", "2024-07-05", 3},
      {"U02", "ZAV", "S1", "2024-07-04", 7},   {"U01", "zav", "S2", "2024-07-31", 1},
      {"U01", "WKLY", "S2", "2024-08-01", 4},  {"U03", "WKLY", "s2 ", "2024-12-31", 5},
      {"U01", "WKLY", "S4", "2025-01-01", 6},  {"U01", "WKLY", "S9", "2024-07-03", 50},
      {"U01", "WKLY", "S3", "2024-07-03", 70},
  };
  int n = 0;
  for (const Cut& c : cuts)
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_copy_type, amendment_date, amendment_minus)"
              " VALUES (?, ?, ?, 'X', ?, 'CP00000001', ?, ?)",
              {c.unit, QString("M%1").arg(++n), c.product, c.serial, c.day, c.minus});
  struct Line {
    const char *unit, *agent, *product, *type;
    int copies;
  };
  const std::vector<Line> lines = {
      {"U01", "A1", "WKLY", "CP00000001", 10}, {"U01", "A1", "ZAV", "CP00000001", 4},
      {"u01", "A1", "QT10", "CP00000001", 2},  {"U01", "A1", "zav ", "CP00000005", 1},
      {"U01", "A2", "WKLY", "CP00000001", 5},  {"U02", "A2", "WKLY", "CP00000001", 30},
      {"U01", "A3", "WKLY", "CP00000001", 8},  {"U01", "A4", "ZAV", "CP00000001", 9},
  };
  for (const Line& l : lines)
    db().exec("INSERT INTO circ_ag_copy (unit_code, agent_code, agent_product_code, agent_copy_type, agent_current_copy)"
              " VALUES (?, ?, ?, ?, ?)",
              {l.unit, l.agent, l.product, l.type, l.copies});
  const auto plain = [&](const QString& sql, const MeasureArgs& a, const QVariantList& p) {
    const QString key = a.group == MeasureGroup::Promoter ? "d.agent_promoter_code" : "''";
    QSqlQuery q = db().query("SELECT " + key + ", " + sql + (a.group == MeasureGroup::Promoter ? " GROUP BY " + key : ""), p);
    Figures out;
    while (q.next()) out[q.value(0).toString()] += Money::fromVariant(q.value(1));
    return out;
  };
  const auto shown = [](const Figures& f) {
    QStringList out;
    for (auto it = f.begin(); it != f.end(); ++it) out << it.key() + "=" + it.value().toString(0);
    out.sort();
    return out.join(" ").toStdString();
  };
  const ProformaMeasures m = measures();
  const std::vector<std::pair<QDate, QDate>> periods = {{day(1), day(7)},
                                                        {day(29), QDate(2024, 8, 4)},
                                                        {QDate(2024, 12, 30), QDate(2025, 1, 5)},
                                                        {QDate(2020, 3, 2), QDate(2020, 3, 8)}};
  for (const auto& [from, to] : periods)
    for (const MeasureGroup g : {MeasureGroup::None, MeasureGroup::Promoter})
      for (int disabled = 0; disabled < 2; ++disabled) {
        MeasureArgs a = args();
        a.from = from;
        a.to = to;
        a.group = g;
        a.agentType = disabled;
        const std::string what = from.toString(Qt::ISODate).toStdString() + " group " + std::to_string(int(g)) +
                                 " disabled " + std::to_string(disabled);
        EXPECT_EQ(shown(m.GetMinusCopies(a)),
                  shown(plain("SUM(a.amendment_minus) FROM amendment a JOIN circ_agdetails d"
                              " ON d.agent_serialno = a.amendment_agent_serialno AND d.unit_code = 'U01'"
                              " AND d.agent_product_code = 'WKLY'"
                              " WHERE a.amendment_date BETWEEN ? AND ? AND d.agent_show_target = 1",
                              a, {from, to})))
            << "cuts " << what;
        EXPECT_EQ(shown(m.GetNewCopies(a)),
                  shown(plain("SUM(c.agent_current_copy) FROM circ_ag_copy c JOIN circ_agdetails d"
                              " ON d.agent_code = c.agent_code AND c.unit_code = 'U01' AND d.unit_code = 'U01'"
                              " JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno AND m.unit_code = 'U01'"
                              " WHERE d.agent_show_target = 1 AND d.agent_product_code = 'WKLY'"
                              " AND d.agent_disabled = ? AND d.agent_doj BETWEEN ? AND ?",
                              a, {disabled, from, to})))
            << "new copies " << what;
      }
  // The figures themselves, so that the plain statements are seen to read the awkward rows.
  MeasureArgs week = args();
  EXPECT_EQ(m.GetMinusCopies(week).value({}).toString(0), "12");
  EXPECT_EQ(m.GetNewCopies(week).value({}).toString(0), "17");
}

// The steps read their figures at once on connections of their own and hand what they read to
// the next step: run in the window's order on one set of readings they store every row, every
// column alike, as each step does alone on readings of its own; and the area groups' own-sale
// copies are those of the server's grouped reading.
TEST_F(ProformaAnalysesTest, StepsReadingAtOnceAndSharingTheirReadingsStoreTheRowsOfEachStepAlone) {
  account("A1", "S1", "AR1", "P1");
  account("A2", "S2", "AR2", "P2");
  account("A3", "S3", "AR1", "P2", "WKLY");
  account("A4", "S4", "AR9", "P1");  // an area the unit does not have
  db().exec("UPDATE circ_agdetails SET agent_disabled = 1, agent_show_target = 1, agent_doj = ? WHERE agent_code = 'A3'",
            {day(2)});
  db().exec("INSERT INTO copytypemaster (copy_code, copy_name) VALUES ('CP00000077', 'Scheme')");
  for (const char* a : {"A1", "A2", "A3", "A4"}) {
    copyLine(a, "CP00000001", 50);
    copyLine(a, "CP00000005", 4);
    copyLine(a, "CP00000077", 2);
  }
  change("L1", "s1 ", day(8), 6, 0);
  change("L2", "S2", day(7), 3, 0);  // on the period's end
  change("L3", "S2", day(9), 0, 5, "WKLY", "cp00000005");
  change("L4", "S3", day(3), 0, 2);
  change("L5", "S4", day(10), 9, 0);
  change("L6", "S1", QDate(2024, 6, 30), 4, 0);  // before the period, after the previous one's start
  outstandingRow("A1", day(1), day(7), "120.5", "3.5", 1);
  outstandingRow("A2", day(1), day(7), "80", "0");
  outstandingRow("A3", day(1), day(7), "40.25", "1.25", 2);
  outstandingRow("A1", QDate(2024, 6, 24), QDate(2024, 6, 30), "110", "2");
  const auto rows = [&] {
    QStringList out;
    for (const char* t : {"circ_unit_proforma_analysis", "circ_promoter_proforma_analysis", "circ_area_proforma_analysis"}) {
      QStringList columns;
      QSqlQuery c = db().query("SELECT column_name FROM information_schema.columns WHERE table_schema = DATABASE()"
                               " AND table_name = ? AND column_name <> 'row_id' ORDER BY ordinal_position",
                               {t});
      while (c.next()) columns << "QUOTE(" + c.value(0).toString() + ")";
      out << t << stored("SELECT CONCAT_WS(' ', " + columns.join(", ") + ") FROM " + t + " ORDER BY 1");
    }
    return out;
  };
  using Step = PostingOutcome (ProformaAnalyses::*)(const BillProgress&);
  const Step steps[] = {&ProformaAnalyses::areaSteps, &ProformaAnalyses::unitSteps, &ProformaAnalyses::promoterSteps};
  for (const Step step : steps) (ProformaAnalyses(db(), proforma(day(1), day(7))).*step)({});
  const QStringList alone = rows();
  for (const char* t : {"circ_unit_proforma_analysis", "circ_promoter_proforma_analysis", "circ_area_proforma_analysis"})
    db().exec(QString("DELETE FROM %1").arg(t));
  const auto readings = std::make_shared<MeasureReadings>();
  for (const Step step : steps) (ProformaAnalyses(db(), proforma(day(1), day(7)), readings).*step)({});
  EXPECT_EQ(rows(), alone);
  EXPECT_EQ(alone.size(), 3 + 1 + 2 + 2);
  // The own-sale copies on the period's end of each area group, and on the previous one's end.
  for (const QDate& end : {day(7), QDate(2024, 6, 30)}) {
    const QStringList plain = stored(
        "SELECT g.master_code, IFNULL(cur.c, 0) - IFNULL(later.c, 0) FROM circ_area_master g LEFT JOIN"
        " (SELECT ar.area_master_area k, SUM(c.agent_current_copy) c FROM circ_ag_copy c JOIN circ_agdetails d"
        " ON d.agent_code = c.agent_code AND d.unit_code = 'U01' AND d.agent_product_code = 'WKLY'"
        " JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno AND m.unit_code = 'U01' AND m.agent_stall = 1"
        " JOIN circ_area ar ON ar.area_code = d.agent_area_code AND ar.area_product_code = 'WKLY'"
        " AND ar.area_master_unit = 'U01' WHERE c.unit_code = 'U01' AND c.agent_copy_type = 'CP00000001'"
        " GROUP BY ar.area_master_area) cur ON cur.k = g.master_code LEFT JOIN"
        " (SELECT ar.area_master_area k, SUM(a.amendment_plus - a.amendment_minus) c FROM amendment a"
        " JOIN circ_agdetails d ON d.agent_serialno = a.amendment_agent_serialno AND d.unit_code = 'U01'"
        " AND d.agent_product_code = 'WKLY' JOIN circ_area ar ON ar.area_code = d.agent_area_code"
        " AND ar.area_product_code = 'WKLY' AND ar.area_master_unit = 'U01' WHERE a.unit_code = 'U01'"
        " AND a.amendment_product_code = 'WKLY' AND a.amendment_date > ? AND a.amendment_copy_type = 'CP00000001'"
        " GROUP BY ar.area_master_area) later ON later.k = g.master_code ORDER BY g.master_code",
        {end});
    const QString column = end == day(7) ? "bill_sale_copies" : "bill_previous_sale_copies";
    EXPECT_EQ(stored("SELECT area_code, " + column + " FROM circ_area_proforma_analysis ORDER BY area_code"), plain)
        << column.toStdString();
  }
}

// Each analysis row takes its steps, 0 to 27, as its figures are read, the bar full before the
// row is written; a unit the master's unit list does not hold has the period's rows of each
// analysis deleted and none written.
TEST_F(ProformaAnalysesTest, EachRowTakesItsStepsAndAnUnlistedUnitKeepsNoRow) {
  account("A1", "S1", "AR1", "P1");
  copyLine("A1", "CP00000001", 10);
  outstandingRow("A1", day(1), day(7), "100", "0");
  using Step = PostingOutcome (ProformaAnalyses::*)(const BillProgress&);
  struct Case {
    const char* name;
    Step step;
    QString table;
    QStringList captions;  // the window's captions, in order
  };
  const std::vector<Case> cases = {
      {"unit", &ProformaAnalyses::unitSteps, "circ_unit_proforma_analysis",
       {"Generating Unitwise Proforma Analysis - WKLY"}},
      {"promoter", &ProformaAnalyses::promoterSteps, "circ_promoter_proforma_analysis", {}},
      {"area", &ProformaAnalyses::areaSteps, "circ_area_proforma_analysis",
       {"Generating Areawise Proforma Analysis - WKLY[City]", "Generating Areawise Proforma Analysis - WKLY[Rural]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mutex lock;
    std::vector<std::pair<int, int>> shown;
    QStringList captions;
    const BillProgress progress = [&](int value, int max, const QString& caption) {
      std::lock_guard<std::mutex> l(lock);
      shown.push_back({value, max});
      if (!caption.isEmpty()) captions << caption;
    };
    (ProformaAnalyses(db(), proforma(day(1), day(7))).*c.step)(progress);
    EXPECT_EQ(captions, c.captions);
    ASSERT_FALSE(shown.empty());
    // Every row starts at 0 and ends full; the bar never goes back within a row.
    EXPECT_EQ(shown.front(), std::make_pair(0, ProformaAnalyses::kRowSteps));
    EXPECT_EQ(shown.back(), std::make_pair(ProformaAnalyses::kRowSteps, ProformaAnalyses::kRowSteps));
    for (size_t i = 1; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].second, ProformaAnalyses::kRowSteps) << i;
      if (shown[i].first != 0) {
        EXPECT_GE(shown[i].first, shown[i - 1].first) << i;
      }
    }
    const int rows = stored("SELECT COUNT(*) FROM " + c.table).value(0).toInt();
    EXPECT_GT(rows, 0);
  }
  // Without the unit in the master's list every analysis deletes its rows and writes none.
  db().exec("DELETE FROM " + qualified(masterDb, "unitmaster") + " WHERE unit_code = 'U01'");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (ProformaAnalyses(db(), proforma(day(1), day(7))).*c.step)({});
    EXPECT_EQ(stored("SELECT COUNT(*) FROM " + c.table), QStringList{"0"});
  }
}
