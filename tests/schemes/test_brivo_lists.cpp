// The evening paper's entry lists: their filters over one query, the subscriber looked for in
// the unit its entry's serial names, and the hand-over to the entry windows.
#include <gtest/gtest.h>

#include "BrivoFixture.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/ui/BrivoListForm.h"
#include "schemes/ui/frmMyBrivo.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class BrivoListTest : public BrivoFixture {
 protected:
  void SetUp() override {
    BrivoFixture::SetUp();
    db().exec("INSERT INTO circ_agmaster (agent_slno, unit_code, agent_name, agent_location) VALUES"
              " ('S7', 'U02', 'FAR AGENT', 'FAR')");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
              " ('U02', 'S7', 'A7', 'BRV')");
    db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
              " VALUES ('U02', 'SUB9', 'ELSEWHERE', 'A7', 'S7')");
    for (const QDate& from : {dec(11), dec(14), dec(20)}) saveBrivoEntry(db(), brivo("SCA", from, 2));
    // The second is paused, the third renewed, a fourth disabled; one more of another unit's subscriber.
    db().exec("UPDATE circ_schemedet SET sch_status = 1 WHERE sch_slno = 'ZWU0100000002'");
    db().exec("UPDATE circ_schemedet SET sch_renewal = 'X' WHERE sch_slno = 'ZWU0100000003'");
    saveBrivoEntry(db(), brivo("SCB", dec(14), 1));
    db().exec("UPDATE circ_schemedet SET sch_cancel_flag = 1 WHERE sch_slno = 'ZWU0100000004'");
    db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_pdt_code, sch_sub_code, sch_from_date,"
              " sch_to_date) VALUES ('U01', 'ZWU0200000001', 'SCB', 'BRV', 'SUB9', '2012-12-15', '2013-06-15')");
    // The lists show the schemes that hold the working product.
    db().exec("INSERT INTO circ_schemedetails (unit_code, sdet_sch_code, sdet_pdt_code) VALUES ('U01', 'SCA', 'BRV'),"
              " ('U01', 'SCB', 'BRV')");
  }
  QStringList listed(const BrivoListFilter& f) {
    QStringList out;
    for (const QVariantList& r : brivoListRows(db(), f))
      out << QStringList{r[1].toString(), r[6].toString(), r[8].toString(), r[14].toString()}.join('|');
    return out;
  }
};

TEST_F(BrivoListTest, FiltersNarrowTheUnitsEntries) {
  const auto filter = [](std::function<void(BrivoListFilter&)> set) {
    BrivoListFilter f;
    set(f);
    return f;
  };
  const struct {
    const char* name;
    BrivoListFilter f;
    QStringList expected;
  } cases[]{
      {"everything not disabled", {},
       {"ZWU0100000001|A1|Live|", "ZWU0100000002|A1|Paused|", "ZWU0100000003|A1|Live|Renewed", "ZWU0200000001|A7|Live|"}},
      {"paused alone", filter([](auto& f) { f.pausedAlone = true; }), {"ZWU0100000002|A1|Paused|"}},
      {"avoid paused", filter([](auto& f) { f.avoidPaused = true; }),
       {"ZWU0100000001|A1|Live|", "ZWU0100000003|A1|Live|Renewed", "ZWU0200000001|A7|Live|"}},
      {"serial contains", filter([](auto& f) { f.serial = " 0000003 "; }), {"ZWU0100000003|A1|Live|Renewed"}},
      {"the subscriber's agent", filter([](auto& f) { f.agentCode = "A1 "; }),
       {"ZWU0100000001|A1|Live|", "ZWU0100000002|A1|Paused|", "ZWU0100000003|A1|Live|Renewed"}},
      {"starting between", filter([](auto& f) { f.startFrom = dec(12); f.startTo = dec(15); }),
       {"ZWU0100000002|A1|Paused|", "ZWU0200000001|A7|Live|"}},
      {"a percent sign is text", filter([](auto& f) { f.subName = "%"; }), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(listed(c.f), c.expected);
  }
  const QList<QVariantList> rows = brivoListRows(db(), {});
  EXPECT_EQ(rows[0][2].toString(), "FIRST , , , ,9447001");
  EXPECT_EQ(rows[0][7].toString(), "FIRST AGENT, TOWN");
  EXPECT_EQ(rows[3][2].toString(), "ELSEWHERE , , , ,");
  EXPECT_EQ(rows[3][7].toString(), "FAR AGENT");
}

TEST_F(BrivoListTest, TheListHandsItsRowsToItsEntryWindow) {
  auto* list = qobject_cast<BrivoListForm*>(WindowRegistry::open("frmMyBrivoList"));
  ASSERT_NE(list, nullptr);
  list->ChPausedAlone->setChecked(true);
  list->CmSearch->click();
  EXPECT_EQ(list->rowCounter(), 2);
  EXPECT_EQ(list->FBook->sheet().text(2, 2), "ZWU0100000002");
  list->openRow(2);
  auto* entry = qobject_cast<frmMyBrivo*>(WindowRegistry::open("frmMyBrivo"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->LbSerialNo->text(), "ZWU0100000002");
  EXPECT_EQ(entry->LbPaused->text(), "Paused");
  // The export is named by the caption and the agent chosen, if any.
  EXPECT_EQ(list->exportName(), "My Brivo List--");
  list->TxAgentCode->setText("A1");
  list->TxAgentName->setText("FIRST AGENT");
  EXPECT_EQ(list->exportName(), "My Brivo List-A1-FIRST AGENT");
  ctx().FinDefault = false;
  plat().clear();
  list->CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{"You Are Not Allowed to Modify the Data of this Financial Year.   "});
  delete entry;
  delete list;
}

}  // namespace
