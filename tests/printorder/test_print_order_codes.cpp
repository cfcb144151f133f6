// Codes as the server compares them: a line stored under an agent's code in another case or
// its serial with a trailing blank is that agent's in the print order as in the register and
// the agent's print order; a route, area or promoter box that holds a name but no code lists
// the agents without one.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "PrintOrderFixture.h"
#include "SheetChecks.h"
#include "common/ui/ReportSheetView.h"
#include "copies/core/AgentCopyFigures.h"
#include "printorder/core/AgentPrintOrder.h"
#include "printorder/core/PrintOrder.h"
#include "printorder/core/PrintOrderRange.h"
#include "printorder/core/PrintOrderSheets.h"
#include "printorder/ui/frmrptPrintOrderSpeed.h"

using namespace circ;
using circ::test::kDay;
using circ::test::PrintOrderTest;

namespace {

// An agent's copies in the print order by edition: "sale scheme free bonus = total", or empty.
QString agentIn(const PrintOrder& p, const QString& code) {
  for (const PrintOrderGroup& g : p.groups)
    for (const PrintOrderAgent& a : g.agents)
      if (a.code == code)
        return QString("%1 %2 %3 %4 = %5").arg(a.copies.sale).arg(a.copies.scheme).arg(a.copies.free).arg(a.copies.bonus)
            .arg(a.copies.total());
  return {};
}

QStringList agentsIn(const PrintOrder& p) {
  QStringList out;
  for (const PrintOrderGroup& g : p.groups)
    for (const PrintOrderAgent& a : g.agents) out << g.name + " " + a.code;
  return out;
}

// The register's sale copies of the day.
int registerSale(Db& db) {
  const PrintOrderRegister r = computePrintOrderRegister(db, kDay, kDay, WorkingYear::current(), WorkSession::current());
  return r.total.sale;
}

}  // namespace

// A02 (serial S02) has sale lines of 10 and 12 and a free line of 4; lines of its stored as
// "a02" with the serial "S02 ", or as "A02 " with "s02", are its own: every reading of the day
// counts them with its other lines, the print order as the register and the agent's print order.
TEST_F(PrintOrderTest, LinesStoredUnderAnotherCaseOrATrailingBlankAreTheAgents) {
  const int registerBefore = registerSale(db());
  const int agentBefore = agentPrintOrderFigures(db(), WorkingYear::current(), "A02", kDay).sale();
  EXPECT_EQ(agentIn(computePrintOrder(db(), on()), "A02"), "22 0 4 1 = 27");
  amend("AM0020", "a02", "S02 ", "CP00000001", "SUBX2", "", 3, 7);
  amend("AM0021", "A02 ", "s02", "CP00000005", "SUBY2", "", 4, 2);
  const PrintOrder p = computePrintOrder(db(), on());
  EXPECT_EQ(agentIn(p, "A02"), "29 0 6 1 = 36");
  EXPECT_EQ(agentsIn(p).filter("A02", Qt::CaseInsensitive), QStringList{"RURAL A02"});
  EXPECT_EQ(registerSale(db()) - registerBefore, 7);
  EXPECT_EQ(agentPrintOrderFigures(db(), WorkingYear::current(), "A02", kDay).sale() - agentBefore, 7);
  // The route and promoter groupings find the agent's group the same way.
  for (const PrintOrderGrouping g : {PrintOrderGrouping::Vehicle, PrintOrderGrouping::Promoter})
    EXPECT_EQ(agentIn(computePrintOrder(db(), on(g)), "A02"), "29 0 6 1 = 36");
}

// A name typed while the box holds no code (an option just chosen, or a lookup that found
// nothing, leaves the code null): the empty code, which only agents without one in that column
// have; A04 alone has no edition, route or promoter.
TEST_F(PrintOrderTest, ANameWithoutACodeListsTheAgentsWithoutOne) {
  for (const PrintOrderGrouping g : {PrintOrderGrouping::Edition, PrintOrderGrouping::Vehicle, PrintOrderGrouping::Promoter}) {
    PrintOrderOptions o = on(g);
    o.groupCode = QString();
    EXPECT_EQ(agentsIn(computePrintOrder(db(), o)), QStringList{"No Route A04"}) << int(g);
  }
}

// The window: after an option is chosen its route box holds no code; a name typed there lists
// the agents without a route (or promoter).
TEST_F(PrintOrderTest, ANameTypedAfterChoosingAnOptionListsTheAgentsWithoutOne) {
  frmrptPrintOrderSpeed w;
  w.show();
  for (QRadioButton* option : {w.OptVehicle, w.OptPromoter}) {
    SCOPED_TRACE(option->text().toStdString());
    option->click();
    QTest::keyClicks(w.TxRoute, "ANY NAME");
    w.CmShow->click();
    EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
    const ReportSheet& despatch = w.FBook->sheet();
    EXPECT_EQ(test::cells(despatch, 3, 1), QStringList{"Despatch List [ ANY NAME ]on 10-Dec-2012"});
    EXPECT_EQ(test::cells(despatch, 6, DespatchCol::Count),
              (QStringList{"A04", "NO EDITION, ANGAMALY", "7", "", "", "", "", "7", "x"}));
    EXPECT_EQ(test::cells(despatch, 9, DespatchCol::Code), QStringList{"Grand Total"});
  }
}
