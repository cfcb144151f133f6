// The income split, both collection monitors and the collection analysis summary against plain
// sums of the same lines, read here with the server's own comparisons, on the hand-worked
// fixture with awkward lines added: codes written in another case or with trailing blanks, lines
// on the first and last day of the year and on a month's end alone on their day, cancelled lines
// on the year's end, an agent the agent list lacks, two lines alike on one day, months without
// lines.
#include <gtest/gtest.h>

#include <cmath>

#include "common/core/MonthAxis.h"
#include "common/core/ReportSheet.h"
#include "reports/core/CollectionMonitor.h"
#include "reports/core/IncomeSplit.h"
#include "reports/core/ReceiptSummary.h"
#include "reports/MisIncomeFixture.h"

namespace circ::test {
namespace {

const QDate kFrom(2012, 4, 1), kTo(2013, 3, 31);

// Which agents' lines a plain sum takes, as the year's agent master and details give them.
enum class Agents { Every, SponsoredDaily, HomeDelivery, SponsoredBrivo };

class MisReadingsTest : public MisIncomeTest {
 protected:
  void SetUp() override {
    MisIncomeTest::SetUp();
    const QString r = "circ_receipt";
    receipt(r, "U01", "zav ", "W1", "A1", "2013-03-31", 0, 11);      // the year's last day, product written otherwise
    receipt(r, "U01", "Zav", "W2", "a2 ", "2012-04-01", 0, 13);      // the first day, the sponsored agent written otherwise
    receipt(r, "u01", "ZAV", "W3", "A3", "2012-07-31", 0, 17);       // the unit written otherwise, alone on its day
    receipt(r, "U01", "ZAV", "W4", "A1", "2013-03-31", 0, 19, "rec_cancel_flag");
    receipt(r, "U01", "ZAV", "W5", "X9", "2012-08-15", 0, 23);       // no such agent
    receipt(r, "U01", "ZAV", "W6", "A1", "2012-08-15", 1, 29);       // two alike on one day
    receipt(r, "U01", "ZAV", "W7", "A1", "2012-08-15", 1, 29);
    receipt(r, "U01", "brv", "W8", "b2", "2012-12-31", 0, 31);       // the evening paper's sponsored agent
    receipt(r, "U01", "wkly ", "W9", "A1", "2013-01-15", 0, 37);
    receipt(r, "U01", "ZAV", "W10", "A3 ", "2013-03-31", 1, 43, "rec_use_flag");
    receipt(r, "u02 ", "ZAV", "W11", "a1", "2012-10-16", 1, 41);     // U02's sponsor, day 16
    receipt(r, "U02", "ZAV", "W12", "A1", "2012-10-17", 0, 47);      // day 17
    receipt(r, "U03", "ZAV", "W13", "c1 ", "2013-02-28", 0, 53);
    const QString j = "circ_journalentry";
    journal(j, "u01", "zav", "WJ1", "a2", "2013-03-31", 7);
    journal(j, "U01", "ZAV ", "WJ2", "A3 ", "2012-04-01", 5);
    // Dishonoured cheques of more units than the workstation has connections to read them on.
    for (int u = 5; u <= 9; ++u)
      journal(j, u == 9 ? "u09 " : QString("U0%1").arg(u), u == 6 ? "zav" : "ZAV", QString("WJU%1").arg(u), "A1",
              u == 7 ? "2013-03-31" : "2012-04-01", u);
  }

  // The agents of `kind`, as (unit, code) rows of the year's details and master.
  static QString agentsOf(Agents kind) {
    const QString of = "SELECT d.unit_code, d.agent_code FROM circ_agdetails d JOIN circ_agmaster m"
                       " ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno WHERE ";
    switch (kind) {
      case Agents::Every: return {};
      case Agents::SponsoredDaily: return of + "m.agent_sale_type = 2 AND d.agent_product_code = 'ZAV'";
      case Agents::HomeDelivery: return of + "m.agent_sale_type = 1";
      case Agents::SponsoredBrivo: return of + "m.agent_sale_type = 2 AND d.agent_product_code = 'BRV'";
    }
    return {};
  }

  // The live sales receipts of `products` ("" every product but those of `notProducts`) of the
  // unit ("" every unit) from..to, of the agents of `kind`.
  Money plainReceipts(const QString& unit, const QStringList& products, Agents kind, const QDate& from,
                      const QDate& to, const QStringList& notProducts = {}) {
    QString sql = "SELECT SUM(rec_total) FROM circ_receipt WHERE rec_cancel_flag = 0 AND rec_use_flag = 0"
                  " AND rec_sales_security = 0 AND rec_date BETWEEN ? AND ?";
    QVariantList p{from, to};
    if (!unit.isEmpty()) {
      sql += " AND unit_code = ?";
      p << unit;
    }
    if (!products.isEmpty()) sql += " AND rec_product_code IN ('" + products.join("', '") + "')";
    if (!notProducts.isEmpty()) sql += " AND rec_product_code NOT IN ('" + notProducts.join("', '") + "')";
    if (kind != Agents::Every) sql += " AND (unit_code, rec_agent_code) IN (" + agentsOf(kind) + ")";
    return Money::fromVariant(db().scalar(sql, p));
  }

  // The live dishonoured cheques of the unit's products `products` (an SQL condition on the
  // product), as plainReceipts takes the receipts.
  Money plainDishonours(const QString& unit, Agents kind, const QDate& from, const QDate& to,
                        const QString& products = "= 'ZAV'") {
    QString sql = "SELECT SUM(je_debit_amt) FROM circ_journalentry WHERE je_journal_code = 'JE00011'"
                  " AND je_cancel_flag = 0 AND je_use_flag = 0 AND je_product_code " + products +
                  " AND je_date BETWEEN ? AND ?";
    QVariantList p{from, to};
    if (!unit.isEmpty()) {
      sql += " AND unit_code = ?";
      p << unit;
    }
    if (kind != Agents::Every) sql += " AND (unit_code, je_agent_code) IN (" + agentsOf(kind) + ")";
    return Money::fromVariant(db().scalar(sql, p));
  }
};

// A line's month k, an empty cell counting 0.
Money cell(const IncomeSplit& split, const QString& label, int k) {
  for (const IncomeLine& l : split.lines())
    if (l.label == label) return l.cells.value(k);
  ADD_FAILURE() << "no line " << qPrintable(label);
  return {};
}

TEST_F(MisReadingsTest, IncomeSplitLinesAreThePlainSumsOfEachMonth) {
  struct Line {
    const char* label;
    QStringList products;
    Agents agents;
    int sign;
  };
  const QList<Line> lines{{"DAILY RECEIPTS", {"ZAV"}, Agents::Every, 1},
                          {"LESS SPONS RECEIPT", {"ZAV"}, Agents::SponsoredDaily, -1},
                          {"LESS YQ RECEIPT", {"ZAV"}, Agents::HomeDelivery, -1},
                          {"ADD YQ RECEIPT", {"ZAV"}, Agents::HomeDelivery, 1},
                          {"BRIVO - RECEIPTS", {"BRV"}, Agents::Every, 1},
                          {"LESS BRV SPONS/QPN", {"BRV"}, Agents::SponsoredBrivo, -1}};
  const MonthAxis axis(kFrom, kTo);
  for (const QString& unit : {QString(), QStringLiteral("U01"), QStringLiteral("U02")}) {
    IncomeSplit split(db(), {IncomeSplitVariant::Daily, unit, kFrom, kTo, WorkingYear::current()});
    split.read();
    for (int k = 0; k < axis.count(); ++k) {
      const QDate first = axis.firstDay(k), last = first.addMonths(1).addDays(-1);
      SCOPED_TRACE(qPrintable(unit + " " + first.toString(Qt::ISODate)));
      for (const Line& l : lines)
        EXPECT_EQ(cell(split, l.label, k).toString(),
                  (plainReceipts(unit, l.products, l.agents, first, last) * l.sign).toString())
            << l.label;
      // The daily's dishonoured cheques, and those of the agents of each kind added back.
      EXPECT_EQ(cell(split, "LESS CHQ BOUNCE", k).toString(),
                (-plainDishonours(unit, Agents::Every, first, last)).toString());
      EXPECT_EQ(cell(split, "ADD SPONS CHQ BOUNCE", k).toString(),
                plainDishonours(unit, Agents::SponsoredDaily, first, last).toString());
      EXPECT_EQ(cell(split, "ADD YQ CHQ BOUNCE", k).toString(),
                plainDishonours(unit, Agents::HomeDelivery, first, last).toString());
      // Receipts of the products other than the daily and the evening paper, with the sponsored
      // agents' daily receipts.
      EXPECT_EQ(cell(split, "RECEIPTS", k).toString(),
                (plainReceipts(unit, {}, Agents::Every, first, last, {"ZAV", "BRV"}) +
                 plainReceipts(unit, {"ZAV"}, Agents::SponsoredDaily, first, last))
                    .toString());
    }
  }
}

TEST_F(MisReadingsTest, MonitorsSalesDailyOfEachUnitIsThePlainSum) {
  const QList<MonitorUnit> units =
      CollectionMonitor::unitsShown(Db::shared(), ctx().MasterDb, ctx().UserId, {"U01", "U02", "U03"});
  ASSERT_EQ(units.size(), 3);
  for (const MonitorVariant v : {MonitorVariant::First, MonitorVariant::Second}) {
    CollectionMonitor m(db(), {v, units, kFrom, kTo, WorkingYear::current()});
    m.read();
    for (const MonitorUnit& u : units) {
      SCOPED_TRACE(qPrintable(u.code + (v == MonitorVariant::First ? " first" : " second")));
      const Money sales = plainReceipts(u.code, {"ZAV"}, Agents::Every, kFrom, kTo) -
                          plainReceipts(u.code, {"ZAV"}, Agents::SponsoredDaily, kFrom, kTo) -
                          plainReceipts(u.code, {"ZAV"}, Agents::HomeDelivery, kFrom, kTo) -
                          plainDishonours(u.code, Agents::Every, kFrom, kTo) +
                          plainDishonours(u.code, Agents::SponsoredDaily, kFrom, kTo) +
                          plainDishonours(u.code, Agents::HomeDelivery, kFrom, kTo);
      EXPECT_EQ(m.figure(u.code, 0).value_or(Money()).toString(), sales.toString());
    }
  }
  // The first monitor's books and periodicals: the other products' receipts and the sponsored
  // agents' daily ones, less their dishonoured cheques.
  CollectionMonitor first(db(), {MonitorVariant::First, units, kFrom, kTo, WorkingYear::current()});
  first.read();
  for (const MonitorUnit& u : units) {
    SCOPED_TRACE(qPrintable(u.code));
    EXPECT_EQ(first.figure(u.code, 1).value_or(Money()).toString(),
              (plainReceipts(u.code, {}, Agents::Every, kFrom, kTo, {"ZAV", "BRV"}) +
               plainReceipts(u.code, {"ZAV"}, Agents::SponsoredDaily, kFrom, kTo) -
               plainDishonours(u.code, Agents::Every, kFrom, kTo, "NOT IN ('ZAV', 'BRV')") -
               plainDishonours(u.code, Agents::SponsoredDaily, kFrom, kTo))
                  .toString());
  }
}

TEST_F(MisReadingsTest, SummaryPagesAreThePlainSumsOfTheDaysOfEachMonth) {
  const MonthAxis axis(kFrom, kTo);
  const MisSummaryColumns col{axis.count()};
  struct Case {
    const char* from;
    const char* to;
  };
  for (const Case& c : {Case{"1", "16"}, Case{"16", "31"}, Case{"28", "31"}}) {
    SCOPED_TRACE(std::string("days ") + c.from + "-" + c.to);
    const int fromDay = QString(c.from).toInt(), toDay = QString(c.to).toInt();
    ReportSheet s;
    ReceiptSummary::setSheet(s, kFrom, kTo, "Daily");
    ReceiptSummary rs(db(), {kFrom, kTo, c.from, c.to, {"ZAV", "WKLY"}, "Daily", WorkingYear::current(),
                             WorkSession::current()});
    ASSERT_EQ(rs.build(s).refusal, SummaryRefusal::None);
    // Each page's unit rows in the units' order: cash, cheque, both.
    const QList<std::pair<QString, QString>> units{{"U01", "Unit One"}, {"U02", "Unit Two"}, {"U03", "Unit Three"}};
    int row = 6;
    for (const QString& payTypes : {QStringLiteral(" AND rec_pay_type <> 1"), QStringLiteral(" AND rec_pay_type = 1"),
                                    QString()}) {
      for (const auto& [code, name] : units) {
        ASSERT_EQ(s.text(row, MisSummaryColumns::UnitName), name) << row;
        for (int k = 0; k < axis.count(); ++k) {
          const Money plain = Money::fromVariant(db().scalar(
              "SELECT SUM(rec_total) FROM circ_receipt WHERE rec_cancel_flag = 0 AND rec_use_flag = 0"
              " AND rec_sales_security = 0 AND unit_code = ? AND rec_product_code IN ('ZAV', 'WKLY')"
              " AND rec_date BETWEEN ? AND ? AND DAYOFMONTH(rec_date) BETWEEN ? AND ?" + payTypes,
              {code, axis.firstDay(k), axis.firstDay(k).addMonths(1).addDays(-1), fromDay, toDay}));
          EXPECT_EQ(std::llround(s.number(row, col.month(k)) * 100), plain.paise())
              << qPrintable(code) << " month " << k;
        }
        ++row;
      }
      row += 3;  // the total, a blank row and the next heading
    }
  }
}

}  // namespace
}  // namespace circ::test
