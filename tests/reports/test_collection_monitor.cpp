// The collection monitors on the hand-worked fixture: both monitors' rows per unit with their
// differences, units by code whatever their accounts flag, the Total column and row, and which
// accounts schemas each reads.
#include <gtest/gtest.h>

#include "common/core/Config.h"
#include "common/core/ReportSheet.h"
#include "reports/core/CollectionMonitor.h"
#include "reports/MisIncomeFixture.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

class CollectionMonitorTest : public MisIncomeTest {
 protected:
  const QDate from{2012, 4, 1}, to{2012, 5, 31};

  // Each unit's income rows as "unit|row|row...", two decimals, empty where nothing came.
  QStringList figures(MonitorVariant v) {
    const QList<MonitorUnit> units =
        CollectionMonitor::unitsShown(Db::shared(), ctx().MasterDb, ctx().UserId, {"U04", "U03", "U02", "U01"});
    CollectionMonitor m(db(), {v, units, from, to, WorkingYear::current()});
    m.read();
    QStringList out;
    for (const MonitorUnit& u : units) {
      QStringList cells{u.code};
      for (int i = 0; i < CollectionMonitor::incomeLabels(v).size(); ++i) {
        const auto f = m.figure(u.code, i);
        cells << (f ? f->toString() : QString());
      }
      out << cells.join('|');
    }
    return out;
  }

  void fillSheet(ReportSheet& s, MonitorVariant v, int* counter) {
    const QList<MonitorUnit> units =
        CollectionMonitor::unitsShown(Db::shared(), ctx().MasterDb, ctx().UserId, {"U01", "U02", "U03", "U04"});
    EXPECT_EQ(CollectionMonitor::setSheet(s, v, units), CollectionMonitor::totalRow(v));
    CollectionMonitor m(db(), {v, units, from, to, WorkingYear::current()});
    m.read();
    *counter = m.write(s);
  }
};

TEST_F(CollectionMonitorTest, EachMonitorSplitsTheUnitsMoneyItsOwnWay) {
  struct Case {
    MonitorVariant variant;
    QStringList want;
  } cases[] = {
      // SALES DAILY less the sponsored and home-delivery agents' money; BOOKS & PERIODICALS
      // without DLYII; OTHER INCOME their money, the other scheme receipts less group
      // GR0000001's bounces; MERIX SCHEME outside that group and, this year, outside BRV.
      {MonitorVariant::Second, {"U01|1400.00|545.00|1830.50|95.00", "U02|0.00||130.00|", "U03|123.00||10.00|"}},
      // The sponsored agents under BOOKS & PERIODICALS with DLYII (U02's sponsored agent's 70);
      // SCHEME the home-delivery agents' money, every scheme head's receipts less every scheme
      // bounce.
      {MonitorVariant::First, {"U01|1400.00|1345.50|1285.00", "U02|0.00|100.00|60.00", "U03|123.00||10.00"}},
  };
  for (const Case& c : cases) EXPECT_EQ(figures(c.variant), c.want);
}

// A general receipt meets its head as the server compares codes, letter case and trailing
// blanks aside: the live 3 and 5 count in both monitors, the cancelled 11 in neither.
TEST_F(CollectionMonitorTest, SchemeReceiptsMeetTheirHeadsWrittenOtherwise) {
  receiptsOnHeadsWrittenOtherwise();
  EXPECT_EQ(figures(MonitorVariant::First).value(0), "U01|1400.00|1345.50|1293.00");
  EXPECT_EQ(figures(MonitorVariant::Second).value(0), "U01|1400.00|545.00|1838.50|95.00");
}

// A general receipt of a unit whose code it writes otherwise (letter case, trailing blanks) counts
// for the unit, as the server's comparison of codes finds it, on whichever day of the month.
TEST_F(CollectionMonitorTest, SchemeReceiptsOfTheUnitWrittenOtherwiseCountForIt) {
  receiptsOnHeadsWrittenOtherwise();
  for (const char* written : {"K1", "K2", "K1', 'K2"}) {
    SCOPED_TRACE(written);
    db().exec("UPDATE " + qualified(accDb, "acc_genreceipt") + " SET grec_sub_unit = 'U01' WHERE grec_no IN ('K1', 'K2', 'K3')");
    db().exec("UPDATE " + qualified(accDb, "acc_genreceipt") + " SET grec_sub_unit = 'u01 ' WHERE grec_no IN ('" +
              written + "')");
    EXPECT_EQ(figures(MonitorVariant::First).value(0), "U01|1400.00|1345.50|1293.00");
    EXPECT_EQ(figures(MonitorVariant::Second).value(0), "U01|1400.00|545.00|1838.50|95.00");
  }
}

// The scheme receipts are read a month a statement: those on the first and last days of the
// period's months count once, those a day outside it not at all.
TEST_F(CollectionMonitorTest, SchemeReceiptsOnTheEdgesOfThePeriodsMonthsCountOnce) {
  // A day before the period, the edges of its two months, a day after it.
  const std::pair<const char*, double> edges[] = {
      {"2012-03-31", 1}, {"2012-04-30", 2}, {"2012-05-01", 4}, {"2012-05-31", 8}, {"2012-06-01", 16}};
  int n = 0;
  for (const auto& [day, amount] : edges)
    genReceipt(accDb, "U03", QString("E%1").arg(++n), "410000000000101", day, amount);
  EXPECT_EQ(figures(MonitorVariant::First).value(2), "U03|123.00||24.00");
  EXPECT_EQ(figures(MonitorVariant::Second).value(2), "U03|123.00||24.00|");
}

TEST_F(CollectionMonitorTest, SheetPlacesUnitsByCodeWithTheirTotals) {
  int counter = 0;
  // U03, whose accounts flag is 1, keeps its own column; U04, not a circulation unit, has none.
  ReportSheet second, first;
  fillSheet(second, MonitorVariant::Second, &counter);
  EXPECT_EQ(counter, 9);
  EXPECT_EQ(sheetRows(second, 1, 10, 6),
            (QStringList{"All Units|||||", "ALL UNITS|||||",
                         "Collection Monitor [ALL UNITS] For the Month of 01-Apr-2012|||||",
                         "|Description|U01|U02|U03|Total", "|INCOME||||",
                         "1|SALES DAILY|1400.00|0.00|123.00|1523.00", "2|BOOKS & PERIODICALS|545.00|||545.00",
                         "3|OTHER INCOME|1830.50|130.00|10.00|1970.50", "4|MERIX SCHEME|95.00|||95.00",
                         "|Total|3870.50|130.00|133.00|4133.50"}));
  EXPECT_EQ(second.rowCount(), 19);
  EXPECT_EQ(second.columnCount(), 6);
  EXPECT_TRUE(second.style(10, 3).font.bold);

  fillSheet(first, MonitorVariant::First, &counter);
  EXPECT_EQ(counter, 8);
  EXPECT_EQ(sheetRows(first, 4, 9, 6),
            (QStringList{"|Description|U01|U02|U03|Total", "|INCOME||||", "1|SALES DAILY|1,400||123|1,523",
                         "2|BOOKS & PERIODICALS|1,346|100||1,446", "3|SCHEME|1,285|60|10|1,355",
                         "|Total|4,031|160|133|4,324"}));
  // The totals add the numbers the cells hold, not the whole numbers they show.
  EXPECT_EQ(first.number(9, 6), 4323.50);
  EXPECT_FALSE(first.style(9, 3).font.bold);
  EXPECT_EQ(first.rowCount(), 18);

  // Units ticked but none of them the user's: the Total column alone, nothing built.
  ReportSheet none;
  EXPECT_EQ(
      CollectionMonitor::setSheet(none, MonitorVariant::Second,
                                  CollectionMonitor::unitsShown(Db::shared(), ctx().MasterDb, ctx().UserId, {"U04"})),
      10);
  EXPECT_EQ(none.text(4, 3), "Total");
  CollectionMonitor m(db(), {MonitorVariant::Second, {}, from, to, WorkingYear::current()});
  m.read();
  EXPECT_EQ(m.write(none), 5);
  EXPECT_EQ(none.text(3, 1), "Collection Monitor");
  EXPECT_EQ(CollectionMonitor::exportName("Collection Monitor II", from), "Collection Monitor II [ALL UNITS] April-2012");
}

TEST_F(CollectionMonitorTest, AccountsSchemasReadOnceEachAndOnlyWhereTheMonitorReadsThem) {
  // Last year's schema holds a scheme receipt and a bounce dated in the period.
  genReceipt(prevDb, "U01", "PG1", "410000000000101", "2012-04-30", 11);
  posting(prevDb, "U01", "441600000000001", "2012-04-30", 7);
  struct Case {
    const char* what;
    QStringList closed;
    QString second, first;  // U01's OTHER INCOME, SCHEME
  } cases[] = {
      // The second monitor reads last year's receipts; the first does not read last year's schema.
      {"closed years not on the server", {"accs_10_11", "accs_" + suffix + "_gone"}, "1841.50", "1285.00"},
      // Listed among the closed years as well: the second reads it once in each statement, its
      // receipts and, as a closed year, its bounces; the first still never reads it.
      {"last year among the closed years", {"accs_10_11", prevDb}, "1834.50", "1285.00"},
  };
  for (const Case& c : cases) {
    Config::setValue("ClosedAccountsSchemas", c.closed);
    EXPECT_EQ(figures(MonitorVariant::Second).value(0).section('|', 3, 3), c.second) << c.what;
    EXPECT_EQ(figures(MonitorVariant::First).value(0).section('|', 3, 3), c.first) << c.what;
  }
}

TEST_F(CollectionMonitorTest, EqualMonthsOfTwoSourcesBothCount) {
  // The same scheme receipt amount in a month of last year's schema and this year's.
  genReceipt(prevDb, "U01", "PG2", "410000000000101", "2012-04-12", 500);
  Config::setValue("ClosedAccountsSchemas", QStringList{});
  EXPECT_EQ(figures(MonitorVariant::Second).value(0).section('|', 3, 3), "2330.50");
}

}  // namespace
}  // namespace circ::test
