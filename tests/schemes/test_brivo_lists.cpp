// The evening paper's entry lists: their filters over one query, the subscriber looked for in
// the unit its entry's serial names, and the hand-over to the entry windows.
#include <gtest/gtest.h>

#include "BrivoFixture.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "schemes/ui/BrivoListForm.h"
#include "schemes/ui/frmMyBrivo.h"
#include "support/LookupAnswer.h"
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
    for (const QDate& from : {dec(11), dec(14), dec(20)})
      saveBrivoEntry(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, brivo("SCA", from, 2));
    // The second is paused, the third renewed, a fourth disabled; one more of another unit's subscriber.
    db().exec("UPDATE circ_schemedet SET sch_status = 1 WHERE sch_slno = 'ZWU0100000002'");
    db().exec("UPDATE circ_schemedet SET sch_renewal = 'X' WHERE sch_slno = 'ZWU0100000003'");
    saveBrivoEntry(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, brivo("SCB", dec(14), 1));
    db().exec("UPDATE circ_schemedet SET sch_cancel_flag = 1 WHERE sch_slno = 'ZWU0100000004'");
    db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_pdt_code, sch_sub_code, sch_from_date,"
              " sch_to_date) VALUES ('U01', 'ZWU0200000001', 'SCB', 'BRV', 'SUB9', '2012-12-15', '2013-06-15')");
    // The lists show the schemes that hold the working product.
    db().exec("INSERT INTO circ_schemedetails (unit_code, sdet_sch_code, sdet_pdt_code) VALUES ('U01', 'SCA', 'BRV'),"
              " ('U01', 'SCB', 'BRV')");
  }
  QStringList listed(BrivoListFilter f) {
    f.year = WorkingYear::current();
    QStringList out;
    for (const QVariantList& r : brivoListRows(db(), f))
      out << QStringList{r[BrivoListCol::Serial - 1].toString(), r[BrivoListCol::AgentCode - 1].toString(), r[BrivoListCol::Status - 1].toString(),
                         r[BrivoListCol::Renewal - 1].toString()}.join('|');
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
  BrivoListFilter all;
  all.year = WorkingYear::current();
  const QList<QVariantList> rows = brivoListRows(db(), all);
  EXPECT_EQ(rows[0][BrivoListCol::Subscriber - 1].toString(), "FIRST , , , ,9447001");
  EXPECT_EQ(rows[0][BrivoListCol::AgentName - 1].toString(), "FIRST AGENT, TOWN");
  EXPECT_EQ(rows[3][BrivoListCol::Subscriber - 1].toString(), "ELSEWHERE , , , ,");
  EXPECT_EQ(rows[3][BrivoListCol::AgentName - 1].toString(), "FAR AGENT");
}

TEST_F(BrivoListTest, TheListHandsItsRowsToItsEntryWindow) {
  auto* list = qobject_cast<BrivoListForm*>(WindowRegistry::open("frmMyBrivoList"));
  ASSERT_NE(list, nullptr);
  list->ChPausedAlone->setChecked(true);
  list->CmSearch->click();
  EXPECT_EQ(list->rowCounter(), 2);
  EXPECT_EQ(list->FBook->sheet().text(2, BrivoListCol::Serial), "ZWU0100000002");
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

// What the next lookup window offers (its title and first columns); Enter takes the first row.
struct Offer {
  QString title;
  QStringList codes;
};

TEST_F(BrivoListTest, EachFilterBoxHasItsOwnLookupOverTheListedUnit) {
  const QString um = qualified(masterDb, "unitmaster"), ua = qualified(masterDb, "unitaccess");
  db().exec("INSERT INTO " + um + " (unit_code, unit_name, unit_priority, unit_app_circ) VALUES"
            " ('U01', 'FIRST UNIT', 2, 0), ('U02', 'SECOND UNIT', 1, 0), ('U03', 'NO CIRCULATION', 0, 1),"
            " ('U04', 'NO ACCESS', 0, 0)");
  db().exec("INSERT INTO " + ua + " (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02'), (1, 'U03'), (7, 'U04')");
  // Scheme heads the entry window never offers: a disabled one without a copy type, another product's.
  db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_disabled) VALUES"
            " ('SCD', 'OLD', 'U01', 'BRV', 1), ('SCZ', 'OTHER PAPER', 'U01', 'ZAV', 0)");
  // Subscribers of the second unit: of the evening paper with agents A7 and A8, and of another product.
  db().exec("UPDATE circ_subscribermaster SET sub_pdt_code = 'BRV' WHERE sub_code = 'SUB9'");
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_pdt_code, sub_agent_code) VALUES"
            " ('U02', 'SUB7', 'SEVEN', 'BRV', 'A8'), ('U02', 'SUB8', 'EIGHT', 'ZAV', 'A7')");
  db().exec("INSERT INTO circ_event (unit_code, event_code, event_name, event_pdt_code) VALUES"
            " ('U01', 'EV2', 'FAIR', 'ZAV'), ('U01', 'EV1', 'FEST', 'BRV')");

  struct Case {
    const char* name;
    QString window;
    QString box;          // objectName of the code box
    QString unit, agent;  // TxUnit and TxAgentCode before F1
    QString title;
    QStringList offered;
    QString nameAfter;  // the name box after the first row is taken
  };
  const std::vector<Case> cases = {
      {"units the user may work in, by priority", "frmMyBrivoList", "TxUnit", "U01", "", "Unit Help", {"U02", "U01"}, ""},
      {"scheme heads but the QPN head, disabled ones too", "frmMyBrivoList", "TxSchemeCode", "U01", "", "Scheme",
       {"SCB", "SCD", "SCC", "SCA"}, "HALF"},
      {"the QPN head alone", "frmBRVSchemeDetailsList", "TxSchemeCode", "U01", "", "Scheme", {"SCTVM00000120"}, "QPN"},
      {"subscribers of the listed unit and product", "frmMyBrivoList", "TxSubscriberCode", "U02", "", "Subscriber",
       {"SUB7", "SUB9"}, "SEVEN"},
      {"and of the agent given", "frmMyBrivoList", "TxSubscriberCode", "U02", "A7", "Subscriber", {"SUB9"}, "ELSEWHERE"},
      {"agents of the listed unit", "frmMyBrivoList", "TxAgentCode", "U02", "", "Agents", {"A7"}, "FAR AGENT"},
      {"every event", "frmBRVSchemeDetailsList", "TxEventCode", "U01", "", "Event", {"EV1", "EV2"}, "FEST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* list = qobject_cast<BrivoListForm*>(WindowRegistry::open(c.window));
    ASSERT_NE(list, nullptr);
    list->TxUnit->setText(c.unit);
    list->TxAgentCode->setText(c.agent);
    auto* box = list->findChild<QLineEdit*>(c.box);
    ASSERT_NE(box, nullptr);
    box->clear();
    Offer seen;
    onNextModal([&seen](QWidget* w) {
      auto* lv = static_cast<frmListView*>(w);
      seen.title = lv->windowTitle();
      for (int r = 0; r < lv->model()->recordCount(); ++r) seen.codes << lv->model()->text(r, 1);
      QTest::keyClick(lv->txtSearch, Qt::Key_Return);
    });
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.codes, c.offered);
    EXPECT_EQ(box->text(), c.offered.value(0));
    const QString nameBox = QString(c.box).replace("Code", "Name");
    if (c.box != "TxUnit") {
      EXPECT_EQ(list->findChild<QLineEdit*>(nameBox)->text(), c.nameAfter);
    }
    EXPECT_TRUE(ctx().LookupResult1.isEmpty());
    delete list;
  }
  // A unit lookup that finds nothing empties the unit; Delete does too, and the search puts the
  // working unit back.
  auto* list = qobject_cast<BrivoListForm*>(WindowRegistry::open("frmMyBrivoList"));
  ctx().UserId = "99";
  QTest::keyClick(list->TxUnit, Qt::Key_F1);
  EXPECT_EQ(list->TxUnit->text(), "");
  list->TxUnit->setText("U02");
  QTest::keyClick(list->TxUnit, Qt::Key_Delete);
  EXPECT_EQ(list->TxUnit->text(), "");
  QTest::keyClicks(list->TxUnit, "U02");  // typed text does not change it
  EXPECT_EQ(list->TxUnit->text(), "");
  list->CmSearch->click();
  EXPECT_EQ(list->TxUnit->text(), "U01");
  delete list;
}

TEST_F(BrivoListTest, EnterWalksTheFiltersAndTheExportNeedsAListedEntry) {
  auto* list = qobject_cast<BrivoListForm*>(WindowRegistry::open("frmMyBrivoList"));
  ASSERT_NE(list, nullptr);
  list->show();
  list->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(list));
  EXPECT_EQ(list->CmExport->text(), "Excel - F11");
  const auto enterIn = [](QWidget* from) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    return QApplication::focusWidget();
  };
  const QList<std::pair<QWidget*, QWidget*>> steps{
      {list->TxSchemeCode, list->TxSubscriberCode}, {list->DtFrom, list->DtTo}, {list->TxEventCode, list->CmNew}};
  for (const auto& [from, to] : steps) EXPECT_EQ(enterIn(from), to) << from->objectName().toStdString();

  // Before any search, and after a search that found nothing, there is nothing to export.
  plat().clear();
  list->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  list->TxSchemeSlno->setText("NOSUCH");
  QTest::keyClick(list->TxSchemeSlno, Qt::Key_Return);  // Enter searches
  EXPECT_EQ(list->rowCounter(), 1);
  plat().clear();
  list->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  // Enter in the number box searches with the number given; a change of the number empties the sheet.
  list->TxSchemeSlno->setText("0000003");
  QTest::keyClick(list->TxSchemeSlno, Qt::Key_Return);
  EXPECT_EQ(list->rowCounter(), 2);
  EXPECT_EQ(list->FBook->sheet().text(2, BrivoListCol::Serial), "ZWU0100000003");
  list->TxSchemeSlno->setText("000000");
  EXPECT_EQ(list->FBook->sheet().text(2, BrivoListCol::Serial), "");
  EXPECT_EQ(list->FBook->sheet().text(1, BrivoListCol::Serial), "Code");
  // Enter on the Search button searches.
  list->TxSchemeSlno->clear();
  enterIn(list->CmSearch);
  EXPECT_GT(list->rowCounter(), 2);
  delete list;
}

TEST_F(BrivoListTest, ALongListEndsInSightBelowTheFixedHeadings) {
  auto* list = qobject_cast<BrivoListForm*>(WindowRegistry::open("frmMyBrivoList"));
  ASSERT_NE(list, nullptr);
  const ReportSheet& s = list->FBook->sheet();
  EXPECT_EQ(s.frozenRows(), 1);
  const struct {
    int more;     // entries added to the four listed
    int lastRow;  // heading row + entries
    int topRow;
  } cases[]{{7, 12, 1}, {1, 13, 1}, {3, 16, 4}};
  int serial = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastRow);
    for (int i = 0; i < c.more; ++i)
      db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_pdt_code, sch_sub_code, sch_from_date,"
                " sch_to_date, sch_inc_paid) VALUES ('U01', ?, 'SCA', 'BRV', 'SUB1', '2012-12-11', '2013-12-10', 12.5)",
                {QString("ZWU01000000%1").arg(++serial)});
    list->CmSearch->click();
    EXPECT_EQ(list->rowCounter(), c.lastRow);
    EXPECT_EQ(s.topRow(), c.topRow);
    // The last row is the other unit's subscriber's entry (its serial sorts last); the one above is added here.
    EXPECT_EQ(s.style(c.lastRow - 1, BrivoListCol::Incentive).numberFormat, "0.00");
    EXPECT_DOUBLE_EQ(s.number(c.lastRow - 1, BrivoListCol::Incentive), 12.5);
  }
  delete list;
}

}  // namespace
