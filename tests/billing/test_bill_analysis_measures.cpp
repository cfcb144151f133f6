// The bill analysis measures on a small period worked by hand (BillAnalysisFixture.h), each
// ungrouped, by promoter and by area group in one query, and narrowed to agents chosen.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "billing/BillAnalysisFixture.h"
#include "billing/core/BillAnalysisMeasures.h"
#include "common/core/ShownRecord.h"

using namespace circ;
using namespace circ::test;

namespace {

class BillAnalysisMeasuresTest : public BillAnalysisTest {
 protected:
  void SetUp() override {
    BillAnalysisTest::SetUp();
    period();
  }
  BillAnalysisMeasures measures(AgentSelection agents = {}) {
    return BillAnalysisMeasures(db(), circDb, "U01", "ZAV", jul(1), jul(10), std::move(agents));
  }
  static MeasureArgs args(MeasureGroup g = MeasureGroup::None) {
    MeasureArgs a;
    a.from = jul(1);
    a.to = jul(10);
    a.unit = "U01";
    a.product = "ZAV";
    a.group = g;
    return a;
  }
  // "key=figure" pairs by key, the figures with `decimals`.
  static QString text(const Figures& f, int decimals = 0) {
    QStringList out;
    for (auto it = f.begin(); it != f.end(); ++it) out << it.key() + "=" + it.value().toString(decimals);
    out.sort();
    return out.join(' ');
  }
};

}  // namespace

TEST_F(BillAnalysisMeasuresTest, WorkingDaysLeaveOutPrintHolidaysAndOneMoreForTheEveningPaper) {
  const BillAnalysisMeasures m = measures();
  EXPECT_EQ(m.GetTotalWorkingDays("ZAV", jul(1), jul(10), "U01"), 9);   // the 9th is an office holiday only
  EXPECT_EQ(m.GetTotalWorkingDays("ZAV", jul(6), jul(6), "U01"), 0);
  EXPECT_EQ(m.GetTotalWorkingDays("ZAV", jul(1), jul(10), "U02"), 10);  // another unit's holidays
  const BillAnalysisMeasures evening(db(), circDb, "U01", "BRV", jul(1), jul(10));
  EXPECT_EQ(evening.GetTotalWorkingDays("BRV", jul(1), jul(30), "U01"), 29);
}

TEST_F(BillAnalysisMeasuresTest, CopyDaysByCopyTypeUnitPromoterAndAreaGroup) {
  struct Case {
    MeasureGroup group;
    QStringList types;
    QString promoter, area, expected;
  } cases[] = {
      {MeasureGroup::None, {"CP00000001"}, {}, {}, "=168"},  // G1 99 + G3 27 + G5 42; frozen G4 out
      {MeasureGroup::None, {"CP00000005"}, {}, {}, "=20"},
      {MeasureGroup::None, {}, {}, {}, "=188"},
      {MeasureGroup::None, {"CP00000001", "CP00000005"}, {}, {}, "=188"},
      {MeasureGroup::Promoter, {"CP00000001"}, {}, {}, "P1=99 P2=42 P3=27"},
      {MeasureGroup::Area, {"CP00000001"}, {}, {}, "AR000001=126 AR000002=42"},
      {MeasureGroup::None, {"CP00000001"}, "P1", {}, "=99"},
      {MeasureGroup::None, {"CP00000001"}, {}, "AR000002", "=42"},
      {MeasureGroup::None, {"CP00000021"}, {}, {}, ""},
  };
  const BillAnalysisMeasures m = measures();
  for (const Case& c : cases) {
    MeasureArgs a = args(c.group);
    a.copyTypes = c.types;
    a.promoter = c.promoter;
    a.area = c.area;
    EXPECT_EQ(text(m.GetCurrentSaleCopies(a)), c.expected) << (c.types.join(",") + c.promoter + c.area).toStdString();
  }
  // One day: the copies in force that day, even on a holiday's neighbour.
  MeasureArgs one = args();
  one.from = one.to = jul(4);
  one.copyTypes = {"CP00000001"};
  EXPECT_EQ(text(m.GetCurrentSaleCopies(one)), "=21");  // G1 12, G3 3, G5 6
}

// The copy-days read from the spans in force and summed here, against a plain reading on the
// server: every span's copies times its days within the period less the print holidays among
// them, joined to the agents' rows as the server compares codes. Beside the fixture's agents:
// G7, whose lines were written "g7 " with a copy type in small letters, from 20 June (across the
// period's start) and more from 9 July; G8, an agent row "G8 " whose lines say "G8", free copies
// from 30 June (across a month's end); G9, lines without an agent row; a print holiday on 31
// December and an office holiday on 1 January, and a weekly paper's holiday that the daily prints.
TEST_F(BillAnalysisMeasuresTest, CopyDaysAgreeWithAPlainReadingOfTheSpans) {
  agentRow("U01", "G7", "S7", "A1", "P3", 0, 0, QDate(2024, 1, 1));
  agentRow("U01", "G8 ", "S8", "A2", "P1", 0, 0, QDate(2024, 1, 1));
  change("U01", "M20", "S7", "g7 ", QDate(2024, 6, 20), 4, 0, 4, "cp00000001");
  change("U01", "M21", "S7", "g7 ", jul(9), 1, 0, 5, "cp00000001");
  change("U01", "M22", "S8", "G8", QDate(2024, 6, 30), 3, 0, 3, "CP00000005");
  change("U01", "M23", "S9", "G9", QDate(2024, 6, 1), 7, 0, 7);
  rebuildCopySpans(db(), circDb, "U01", "ZAV");
  db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
            " ('U01', 'ZAV', '2024-12-31', 0), ('U01', 'ZAV', '2025-01-01', 1), ('U01', 'WKLY', ?, 0)",
            {jul(2)});
  // The plain reading, "key=copy-days" by key.
  auto plain = [&](const QDate& from, const QDate& to, MeasureGroup g, const QStringList& types, const QString& area) {
    const QString key = g == MeasureGroup::Area       ? "COALESCE(ar.area_master_area, '')"
                        : g == MeasureGroup::Promoter ? "d.agent_promoter_code"
                                                      : "''";
    const QDate end = to.addDays(1);
    QVariantList p{end, from, from, end};
    QString sql =
        "SELECT " + key + ", SUM(s.copies * (DATEDIFF(LEAST(s.to_day, ?), GREATEST(s.from_day, ?)) -"
        " (SELECT COUNT(*) FROM holiday_master h WHERE h.unit_code = 'U01' AND h.product_code = 'ZAV'"
        " AND h.holiday_aff_rec = 0 AND h.holiday_date >= GREATEST(s.from_day, ?) AND h.holiday_date < LEAST(s.to_day, ?))))"
        " FROM copy_span s JOIN circ_agdetails d ON d.unit_code = s.unit_code AND d.agent_code = s.agent_code"
        " AND d.agent_product_code = s.product_code AND d.agent_freeze = ''"
        " LEFT JOIN circ_area ar ON ar.area_code = d.agent_area_code AND ar.area_product_code = d.agent_product_code"
        " AND ar.area_master_unit = 'U01'"
        " WHERE s.unit_code = 'U01' AND s.product_code = 'ZAV' AND s.all_rows = 1 AND s.from_day <= ? AND s.to_day > ?";
    p << to << from;
    if (!types.isEmpty()) {
      sql += " AND s.copy_type IN (" + QStringList(types.size(), "?").join(", ") + ")";
      for (const QString& t : types) p << t;
    }
    if (!area.isEmpty()) {
      sql += " AND ar.area_master_area = ?";
      p << area;
    }
    QStringList out;
    QSqlQuery q = db().query(sql + " GROUP BY 1", p);
    while (q.next()) out << q.value(0).toString() + "=" + q.value(1).toString();
    out.sort();
    return out.join(' ');
  };
  struct Case {
    QDate from, to;
    MeasureGroup group;
    QStringList types;
    QString area;
  } cases[] = {
      {jul(1), jul(10), MeasureGroup::None, {"CP00000001"}, {}},
      {jul(1), jul(10), MeasureGroup::Area, {"CP00000001"}, {}},
      {jul(1), jul(10), MeasureGroup::Promoter, {}, {}},
      {jul(1), jul(10), MeasureGroup::None, {"CP00000005"}, "AR000002"},
      {QDate(2024, 6, 25), jul(3), MeasureGroup::Area, {}, {}},  // across a month's end
      {jul(6), jul(6), MeasureGroup::Area, {"CP00000001"}, {}},  // a print holiday alone
      {QDate(2024, 12, 28), QDate(2025, 1, 3), MeasureGroup::Promoter, {"CP00000001"}, {}},  // a year's end
      {QDate(2024, 6, 1), QDate(2024, 8, 31), MeasureGroup::Area, {"CP00000001", "CP00000005"}, {}},
      {QDate(2024, 5, 1), QDate(2024, 5, 31), MeasureGroup::Area, {}, {}},  // before every line: none
  };
  const BillAnalysisMeasures m = measures();
  for (const Case& c : cases) {
    MeasureArgs a = args(c.group);
    a.from = c.from;
    a.to = c.to;
    a.copyTypes = c.types;
    a.area = c.area;
    const QString want = plain(c.from, c.to, c.group, c.types, c.area);
    EXPECT_EQ(text(m.GetCurrentSaleCopies(a)), want) << c.from.toString(Qt::ISODate).toStdString() << " "
                                                     << c.types.join(",").toStdString() << " " << int(c.group);
    if (c.from == jul(1) && c.group == MeasureGroup::None && c.area.isEmpty())
      EXPECT_EQ(want, "=206");  // the fixture's 168, and G7's 4 over 7 print days and 5 over the 9th and 10th
  }
}

// Outstanding rows, copy lines and amendments are kept per agent and product, and an agent has a
// details row per product. Joined through the agent alone, every product's rows of an agent of
// the analysed product count in its analysis: the daily's unsold copies would carry the weekly's
// returns, its plus copies the weekly's amendments (on this fixture returns 56 and plus copies 19
// in place of 6 and 12), and the analyses of two products would each claim the same figures. So
// each measure reads the rows of the product it analyses alone.
TEST_F(BillAnalysisMeasuresTest, OutstandingSumsOfTheProductsOwnRowsOnly) {
  const BillAnalysisMeasures m = measures();
  struct Case {
    const char* name;
    Figures (BillAnalysisMeasures::*measure)(const MeasureArgs&) const;
    MeasureGroup group;
    int agentType;
    QString expected;
  } cases[] = {
      // Another product's row, another unit's, an earlier period's and the frozen agent's stay out.
      {"returns", &BillAnalysisMeasures::GetReturnCopies, MeasureGroup::None, 0, "=6.00"},
      {"returns by promoter", &BillAnalysisMeasures::GetReturnCopies, MeasureGroup::Promoter, 0, "P1=3.00 P2=2.00 P3=1.00"},
      {"returns by area", &BillAnalysisMeasures::GetReturnCopies, MeasureGroup::Area, 0, "AR000001=4.00 AR000002=2.00"},
      {"return amount", &BillAnalysisMeasures::GetReturnAmount, MeasureGroup::None, 0, "=15.00"},
      // The bill amount counts frozen agents.
      {"bill amount", &BillAnalysisMeasures::GetBillAmount, MeasureGroup::None, 0, "=249.25"},
      {"bill amount by area", &BillAnalysisMeasures::GetBillAmount, MeasureGroup::Area, 0,
       "AR000001=110.25 AR000002=139.00"},
      {"active outstanding", &BillAnalysisMeasures::GetOutstanding, MeasureGroup::None, 0, "=447.50"},
      {"inactive outstanding", &BillAnalysisMeasures::GetOutstanding, MeasureGroup::None, 1, "=297.50"},
      {"outstanding by promoter", &BillAnalysisMeasures::GetOutstanding, MeasureGroup::Promoter, 0,
       "P1=402.50 P2=45.00"},
  };
  for (const Case& c : cases) {
    MeasureArgs a = args(c.group);
    a.agentType = c.agentType;
    EXPECT_EQ(text((m.*c.measure)(a), 2), c.expected) << c.name;
  }
  // The outstanding reads the window's period whatever dates it is given.
  MeasureArgs other = args();
  other.from = other.to = QDate(2024, 6, 1);
  EXPECT_EQ(text(m.GetOutstanding(other), 2), "=447.50");
  EXPECT_EQ(text(m.GetReturnCopies(other), 2), "=0.00");  // ungrouped: one figure, 0 when none
}

TEST_F(BillAnalysisMeasuresTest, BillLineSumsInTheWindowAndTheArgumentPeriod) {
  const BillAnalysisMeasures m = measures();
  EXPECT_EQ(text(m.GetDebitAdj(args()), 2), "=55.00");
  EXPECT_EQ(text(m.GetCreditAdj(args()), 2), "=10.00");
  EXPECT_EQ(text(m.GetReceipt(args()), 2), "=300.00");
  EXPECT_EQ(text(m.GetReceipt(args(MeasureGroup::Area)), 2), "AR000001=300.00");
  EXPECT_EQ(text(m.GetDebitAdj(args(MeasureGroup::Area)), 2), "AR000001=50.00 AR000002=5.00");
  EXPECT_EQ(text(m.GetReceipt(args(MeasureGroup::Promoter)), 2), "P1=100.00 P3=200.00");
  MeasureArgs later = args();
  later.from = jul(4);
  later.to = jul(31);  // the 20th lies outside the window's period
  EXPECT_EQ(text(m.GetReceipt(later), 2), "=200.00");
  // Without a unit: debits and credits none, receipts of every unit.
  MeasureArgs anyUnit = args();
  anyUnit.unit.clear();
  EXPECT_EQ(text(m.GetDebitAdj(anyUnit), 2), "=0.00");
  EXPECT_EQ(text(m.GetReceipt(anyUnit), 2), "=377.00");
}

TEST_F(BillAnalysisMeasuresTest, AgentCountsNewCopiesAndAmendmentSums) {
  const BillAnalysisMeasures m = measures();
  struct Case {
    const char* name;
    Figures (BillAnalysisMeasures::*measure)(const MeasureArgs&) const;
    MeasureGroup group;
    int agentType;
    bool salaried;
    QString expected;
  } cases[] = {
      {"active", &BillAnalysisMeasures::GetActiveAgents, MeasureGroup::None, 0, false, "=3"},
      {"active by area", &BillAnalysisMeasures::GetActiveAgents, MeasureGroup::Area, 0, false, "AR000001=1 AR000002=2"},
      {"disabled", &BillAnalysisMeasures::GetActiveAgents, MeasureGroup::None, 1, false, "=1"},
      {"active salaried", &BillAnalysisMeasures::GetActiveAgents, MeasureGroup::None, 0, true, "=1"},
      {"disabled salaried", &BillAnalysisMeasures::GetActiveAgents, MeasureGroup::None, 1, true, "=0"},
      {"new", &BillAnalysisMeasures::GetNewAgents, MeasureGroup::None, 0, false, "=2"},
      {"new by promoter", &BillAnalysisMeasures::GetNewAgents, MeasureGroup::Promoter, 0, false, "P2=2"},
      {"new salaried", &BillAnalysisMeasures::GetNewAgents, MeasureGroup::None, 0, true, "=1"},
      // Another product's line of a new agent stays out (the product's own copies alone, as above).
      {"new copies", &BillAnalysisMeasures::GetNewCopies, MeasureGroup::None, 0, false, "=10"},
      {"lost copies", &BillAnalysisMeasures::GetNewCopies, MeasureGroup::None, 1, false, "=0"},
      // Another product's amendment of the same agent stays out: counted, plus would be 19.
      {"plus", &BillAnalysisMeasures::GetPlusCopies, MeasureGroup::None, 0, false, "=12"},
      {"plus by promoter", &BillAnalysisMeasures::GetPlusCopies, MeasureGroup::Promoter, 0, false, "P1=2 P2=10"},
      {"minus", &BillAnalysisMeasures::GetMinusCopies, MeasureGroup::None, 0, false, "=1"},
  };
  for (const Case& c : cases) {
    MeasureArgs a = args(c.group);
    a.agentType = c.agentType;
    a.salaried = c.salaried;
    EXPECT_EQ(text((m.*c.measure)(a)), c.expected) << c.name;
  }
}

// The additions and cuts of a long period read in stretches of days at once sum to the figures
// read whole: 20 June to 31 July in three stretches, whose edges fall on G5's amendment of 3 July
// and G1's of 4 July. The amendments are gone before the sums are asked, so they can only come
// from the stretches read.
TEST_F(BillAnalysisMeasuresTest, AdditionsAndCutsReadInStretchesSumToTheWhole) {
  change("U01", "M40", "S5", "G5", jul(17), 0, 2, 4);
  change("U01", "M41", "S3", "G3", jul(18), 1, 0, 4);
  for (const MeasureGroup g : {MeasureGroup::None, MeasureGroup::Area, MeasureGroup::Promoter}) {
    SCOPED_TRACE(int(g));
    MeasureArgs a = args(g);
    a.from = QDate(2024, 6, 20);
    a.to = QDate(2024, 7, 31);
    const std::vector<MeasureArgs> stretches = BillAnalysisMeasures::amendmentStretches(a);
    ASSERT_EQ(stretches.size(), 3u);
    EXPECT_EQ(stretches.front().from, a.from);
    EXPECT_EQ(stretches.back().to, a.to);
    for (size_t i = 1; i < stretches.size(); ++i) EXPECT_EQ(stretches[i].from, stretches[i - 1].to.addDays(1));
    const BillAnalysisMeasures whole = measures();
    const QString plus = text(whole.GetPlusCopies(a)), minus = text(whole.GetMinusCopies(a));
    const BillAnalysisMeasures m = measures();
    std::vector<BillAnalysisMeasures::Ask> asks;
    for (const MeasureArgs& s : stretches) asks.push_back([s](const BillAnalysisMeasures& x) { x.GetPlusCopies(s); });
    m.readAtOnce(asks);
    Transaction tx(db());  // rolled back at the end of each group's case
    const UnshownWrites mine(db());  // the test's own clearing, no window's
    db().exec("DELETE FROM amendment");
    EXPECT_EQ(text(m.GetPlusCopies(a)), plus);
    EXPECT_EQ(text(m.GetMinusCopies(a)), minus);
    EXPECT_EQ(text(measures().GetPlusCopies(a)), g == MeasureGroup::None ? "=0" : "");  // read afresh: none
  }
}

TEST_F(BillAnalysisMeasuresTest, CutsCountOtherUnitsAmendmentsAndAgentsWithoutMasterRowAdditionsDoNot) {
  // Another unit's amendment of G1's serial, and an amendment of G5 once its master row is gone.
  change("U02", "X1", "S1", "G1", jul(5), 3, 4, 0);
  db().exec("DELETE FROM circ_agmaster WHERE unit_code = 'U01' AND agent_slno = 'S5'");
  change("U01", "X2", "S5", "G5", jul(6), 6, 2, 0);
  // The additions and cuts share one reading: either asked first gives the same figures.
  for (const bool plusFirst : {true, false}) {
    const BillAnalysisMeasures m = measures();
    QString plus, minus, minusByArea;
    if (plusFirst) plus = text(m.GetPlusCopies(args()));
    minus = text(m.GetMinusCopies(args()));
    minusByArea = text(m.GetMinusCopies(args(MeasureGroup::Area)));
    if (!plusFirst) plus = text(m.GetPlusCopies(args()));
    EXPECT_EQ(plus, "=6") << plusFirst;  // G1 2, G2 4: G5's additions went with its master row
    EXPECT_EQ(minus, "=7") << plusFirst;
    EXPECT_EQ(minusByArea, "AR000001=5 AR000002=2") << plusFirst;
  }
}

TEST_F(BillAnalysisMeasuresTest, OnlyTheSelectedAgentsCount) {
  // G1 and G3 by code; the amendment sums match them by serial number.
  const AgentSelection sel{{"SELECT agent_code, agent_serialno FROM circ_agdetails WHERE agent_code IN (?, ?)",
                            {"G1", "G3"}},
                           AgentSelection::Match::Serial};
  const BillAnalysisMeasures m = measures(sel);
  MeasureArgs own = args();
  own.copyTypes = {"CP00000001"};
  EXPECT_EQ(text(m.GetCurrentSaleCopies(own)), "=126");
  EXPECT_EQ(text(m.GetReturnCopies(args()), 2), "=4.00");
  EXPECT_EQ(text(m.GetReceipt(args()), 2), "=300.00");
  EXPECT_EQ(text(m.GetActiveAgents(args())), "=1");
  EXPECT_EQ(text(m.GetPlusCopies(args())), "=2");
}

TEST(MoneyRounding, HalvesAwayFromZeroOrToTheEvenNeighbour) {
  struct Case {
    const char* value;
    const char* away;
    const char* even;
  } cases[] = {{"12.5", "13", "12"}, {"13.5", "14", "14"}, {"-2.5", "-3", "-2"}, {"12.501", "13", "13"},
               {"12.499", "12", "12"}, {"100.5", "101", "100"}, {"0.5", "1", "0"}};
  for (const Case& c : cases) {
    const Money m = Money::parse(c.value);
    EXPECT_EQ(m.rounded(0).toString(0), c.away) << c.value;
    EXPECT_EQ(m.roundedHalfEven(0).toString(0), c.even) << c.value;
  }
  EXPECT_EQ(Money::parse("2.345").roundedHalfEven(2).toString(), "2.34");
  EXPECT_EQ(Money::parse("2.355").roundedHalfEven(2).toString(), "2.36");
}
