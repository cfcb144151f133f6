#include <memory>
#include <gtest/gtest.h>

#include <QPointer>

#include <QApplication>

#include <QStandardItem>

#include "AmendmentFixture.h"
#include "common/core/ClosedDates.h"
#include "common/ui/FlagGrid.h"
#include "copies/core/CopyTree.h"
#include "copies/ui/CopyTreeModel.h"
#include "copies/ui/frmAmendAutomation.h"
#include "common/ui/WorkerRun.h"
#include "support/HeldTable.h"
#include "support/LongBuild.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;
using test::onNextModal;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

QStandardItem* nodeOf(const CopyTreeModel& m, const QString& key) {
  for (QStandardItem* i : m.nodes())
    if (CopyTreeModel::key(i) == key) return i;
  ADD_FAILURE() << key.toStdString();
  return nullptr;
}

QStringList checkedKeys(const CopyTreeModel& m) {
  QStringList out;
  for (QStandardItem* i : m.nodes())
    if (i->checkState() == Qt::Checked) out << CopyTreeModel::key(i);
  return out;
}

TEST(CopyTreeKeys, LastPartOfKeys) {
  struct Case {
    QString key, last;
  };
  const std::vector<Case> cases = {
      {"CP00000002-A100-+45-S900", "S900"},  {"CP00000001-A100-DEFA100", "DEFA100"},
      {"CP00000501-A1-SCH1-3-SUB01", "SUB01"}, {"CT", "CT"},
      {"CP00000005", "CP00000005"},          {"CP00000005-B7-", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyLastPart(c.key), c.last) << c.key.toStdString();
}

// A tree built by hand: nothing read from the database.
class CopyTreeSpreading : public ::testing::Test {
 protected:
  void SetUp() override {
    const QList<CopyTreeNode> nodes = {
        {-1, "CT", "COPY TYPES", 4},
        {0, "CP00000001", "SALE", 1},
        {1, "CP00000001-A100", "A100 - Ravi", 5},
        {2, "CP00000001-A100-DEFA100", "DEFAULT", 6},
        {1, "CP00000001-A1001", "A1001 - Mini", 5},
        {4, "CP00000001-A1001-DEFA1001", "DEFAULT", 6},
        {1, "CP00000001-B7", "B7 - Joy", 5},
        {6, "CP00000001-B7-DEFB7", "DEFAULT", 6},
        {0, "CP00000002", "SOLVANTI", 2},
        {8, "CP00000002-A100-+45-S900", "A100 -Ravi", 6},
        {8, "CP00000002-B7-+46-S901", "B7 -Joy", 6},
        {0, "CP00000005", "FREE", 3},
        {11, "CP00000005-B7-S900", "B7 - Thomas", 6},
        {11, "CP00000005-B7-", "B7 - Nobody", 6},
    };
    model.fill(nodes);
    for (const CopyTreeNode& n : nodes) all << n.key;
    connect();
  }
  void connect() {
    QObject::connect(&model, &CopyTreeModel::ticked, [this](const QString&, const QString& l) { label = l; });
  }
  void tick(const QString& key, bool on) { nodeOf(model, key)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
  CopyTreeModel model;
  QStringList all;
  QString label;
};

TEST_F(CopyTreeSpreading, ATickReachesEveryNodeHoldingTheTail) {
  struct Case {
    QString clicked;
    QStringList checked;
    QString label;
  };
  const std::vector<Case> cases = {
      // An agent: his default line, his lines under other types, and an agent whose code holds his.
      {"CP00000001-A100",
       {"CP00000001-A100", "CP00000001-A100-DEFA100", "CP00000001-A1001", "CP00000001-A1001-DEFA1001",
        "CP00000002-A100-+45-S900"},
       "A100 - Ravi"},
      // A subscriber's line: the subscriber's lines under every type.
      {"CP00000002-A100-+45-S900", {"CP00000002-A100-+45-S900", "CP00000005-B7-S900"}, "A100 -Ravi"},
      {"CP00000001-B7-DEFB7", {"CP00000001-B7-DEFB7"}, "DEFAULT"},
      // A copy type: its lines; the label counts before they follow.
      {"CP00000005", {"CP00000005", "CP00000005-B7-S900", "CP00000005-B7-"}, "FREE"},
      // An empty tail is held by every key.
      {"CP00000005-B7-", all, "B7 - Nobody"},
      {"CT", all, "MULTIPLE COPY TYPES"},
  };
  for (const Case& c : cases) {
    tick("CT", true);
    tick("CT", false);
    EXPECT_TRUE(checkedKeys(model).isEmpty());
    EXPECT_EQ(label, "");
    tick(c.clicked, true);
    EXPECT_EQ(checkedKeys(model), c.checked) << c.clicked.toStdString();
    EXPECT_EQ(label, c.label) << c.clicked.toStdString();
    for (QStandardItem* i : model.nodes())
      EXPECT_EQ(i->font().bold(), i->checkState() == Qt::Checked) << CopyTreeModel::key(i).toStdString();
  }
}

TEST_F(CopyTreeSpreading, UntickingAndColours) {
  tick("CT", true);
  // Colours by picture; the scheme and free types keep the red of a clicked node.
  struct Colour {
    QString key;
    QColor colour;
  };
  const std::vector<Colour> colours = {{"CT", QColor(64, 0, 0)},
                                       {"CP00000001", QColor(64, 0, 0)},
                                       {"CP00000001-A100", QColor(0, 0, 128)},
                                       {"CP00000001-A100-DEFA100", QColor(0, 128, 0)}};
  for (const Colour& c : colours) EXPECT_EQ(nodeOf(model, c.key)->foreground().color(), c.colour) << c.key.toStdString();
  tick("CT", false);
  tick("CP00000005", true);
  EXPECT_EQ(nodeOf(model, "CP00000005")->foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(nodeOf(model, "CP00000005-B7-S900")->foreground().color(), QColor(0, 128, 0));

  tick("CT", true);
  tick("CP00000001-A100", false);
  QStringList expected = all;
  for (const char* k : {"CP00000001-A100", "CP00000001-A100-DEFA100", "CP00000001-A1001",
                           "CP00000001-A1001-DEFA1001", "CP00000002-A100-+45-S900"})
    expected.removeAll(QString(k));
  EXPECT_EQ(checkedKeys(model), expected);
  EXPECT_EQ(label, "MULTIPLE COPY TYPES");
  EXPECT_EQ(nodeOf(model, "CP00000001-A1001")->foreground().color(), QColor(Qt::black));
  EXPECT_FALSE(nodeOf(model, "CP00000001-A1001")->font().bold());
}

class AutomationWindow : public test::AmendmentFixture {
 protected:
  void SetUp() override {
    AmendmentFixture::SetUp();
    ctx().ProductCode = "BRV";
    db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code) VALUES"
              " ('CP00000501', 'SCHEME A', 1, 'SCH1')");
    db().exec("INSERT INTO circ_pauseprofile (unit_code, profile_id, profile_name) VALUES ('U01', 'PR1', 'Monsoon')");
    post(kOwn, dec(1), 5, 0);
    post({"A2", "S2", "CP00000002", "SUB09", "45"}, dec(1), 3, 0);
    post({"A1", "S1", "CP00000003", "SUB01", "7"}, dec(1), 2, 0);
    post({"A1", "S1", "CP00000501", "SUB01", "3"}, dec(1), 1, 0);
    post({"A1", "S1", "CP00000501", "SUB01", "4"}, dec(1), 1, 0);
    db().exec("INSERT INTO circ_yqtrans (unit_code, etrans_yq_slno, etrans_agent_code, etrans_sub_code, etrans_copies,"
              " etrans_agent_serialno) VALUES ('U01', '45', 'A2', 'SUB09', 2, 'S2'), ('U01', '46', 'A2', 'SUB09', 0, 'S2')");
    // serial, subscriber, agent, agent serial, billed
    free(7, "SUB01", "A1", "S1", 1);
    free(8, "SUB09", "A2", "S2", 1);  // billed, its line holds nothing
    free(9, "SUB09", "A2", "S2", 0);  // no line yet
    db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
              " sch_to_date, sch_status) VALUES ('U01', 3, 'SCH1', 'SUB01', 'BRV', ?, ?, 0),"
              " ('U01', 4, 'SCH1', 'SUB01', 'BRV', ?, ?, 0)",
              {dec(1), dec(11), dec(11), dec(31)});  // the second starts on the amendment date
  }
  void free(int no, const QString& sub, const QString& agent, const QString& serial, int billed) {
    db().exec("INSERT INTO circ_freedet (unit_code, free_slno, free_sub_code, free_agent_code, free_agent_serialno,"
              " free_pdt_code, free_bill, free_disabled) VALUES ('U01', ?, ?, ?, ?, 'BRV', ?, 0)",
              {no, sub, agent, serial, billed});
  }
  QStringList lineNodes(const CopyTreeModel& m) {
    QStringList out;
    for (QStandardItem* i : m.nodes()) {
      if (CopyTreeModel::picture(i) != LinePicture) continue;
      const CopyLine l = CopyTreeModel::line(i);
      out << QStringList{CopyTreeModel::key(i->parent()), CopyTreeModel::key(i), i->text(), l.agentCode,
                         l.agentSerialNo, l.copyType, l.subCode, l.schemeCode}
                 .join('|');
    }
    return out;
  }
  QStringList row(frmAmendAutomation& w, int r) {
    QStringList out = test::gridRow(w.GrAmend->model(), r);
    return out.mid(1, 8) << out[12] << out[13];
  }
  QStringList history(const QString& sub) {
    return test::storedValues(db(),
                              "SELECT CONCAT_WS('|', amendment_date, amendment_previous_copies, amendment_plus,"
                              " amendment_minus, amendment_total, amendment_scheme_code) FROM amendment"
                              " WHERE amendment_sub_code = ? AND amendment_product_code = 'BRV' ORDER BY amendment_code",
                              {sub});
  }
  void chooseProfile(QLineEdit* box) {
    onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
    QTest::keyClick(box, Qt::Key_F1);
  }
  const CopyLine kOwn{"A1", "S1", "CP00000001", "DEFA1", ""};
};

TEST_F(AutomationWindow, TreeListsEachLineOnceUnderItsTypeWithItsKey) {
  frmAmendAutomation w;
  EXPECT_EQ(w.DtAmend->date(), dec(11));
  EXPECT_FALSE(w.DtAmend->isEnabled());
  EXPECT_EQ(w.LbDate->text(), "Tuesday");
  EXPECT_EQ(lineNodes(*w.tree),
            // By group, then name: billable free, own sale and home delivery are sales.
            (QStringList{"CP00000003|CP00000003-A1-SUB01|A1 - Thomas|A1|S1|CP00000003|SUB01|7",
                         "CP00000001-A1|CP00000001-A1-DEFA1|DEFAULT|A1|S1|CP00000001|DEFA1|",
                         "CP00000002|CP00000002-A2-+45-SUB09|A2 -Mini Agency|A2|S2|CP00000002|SUB09|45",
                         "CP00000501|CP00000501-A1-SCH1-3-SUB01|Thomas|A1|S1|CP00000501|SUB01|3",
                         "CP00000005|CP00000005-A2-SUB09|A2 - Varghese|A2|S2|CP00000005|SUB09|9"}));
  EXPECT_TRUE(w.TvAmend->isExpanded(w.tree->root()->index()));

  // The daily shows the home-delivery type alone.
  ctx().ProductCode = "ZAV";
  post({"A2", "S2", "CP00000002", "SUB09", "45"}, dec(1), 1, 0);
  frmAmendAutomation daily;
  QStringList types;
  for (int r = 0; r < daily.tree->root()->rowCount(); ++r) types << CopyTreeModel::key(daily.tree->root()->child(r));
  EXPECT_EQ(types, QStringList{"CP00000002"});
  EXPECT_EQ(lineNodes(*daily.tree).size(), 1);

  // A tree without copy types opens on the visible units, added once.
  db().exec("DELETE FROM copytypemaster WHERE copy_code = 'CP00000002'");
  admin().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name, unit_visible, unit_priority) VALUES"
               " ('U09', 'Hidden', 1, 0), ('U02', 'Pala', 0, 1)");
  frmAmendAutomation empty;
  auto units = [&] {
    QStringList out;
    for (int r = 0; r < empty.tree->root()->rowCount(); ++r) out << empty.tree->root()->child(r)->text();
    return out;
  };
  const QStringList visible = units();
  EXPECT_TRUE(visible.contains("Pala"));
  EXPECT_FALSE(visible.contains("Hidden"));
  empty.ExpandCopyTree("CT");
  EXPECT_EQ(units(), visible);
  EXPECT_TRUE(empty.TvAmend->isExpanded(empty.tree->root()->index()));

  // A closed day moves the amendment date on.
  ctx().ProductCode = "BRV";
  ClosedDates(FinalizeType::Amend, WorkingYear::current()).close(ctx().userIdNumber(), dec(12));
  frmAmendAutomation later;
  EXPECT_EQ(later.DtAmend->date(), dec(13));
}

TEST_F(AutomationWindow, RefusalsChangeNothing) {
  frmAmendAutomation w;
  w.show();
  struct Case {
    const char* name;
    std::function<void()> act;
    QString message;
  };
  const std::vector<Case> cases = {
      {"no rule", [&] { w.CmAdd_Click(); }, "Please Select Any of the Options.  "},
      {"empty grid", [&] { w.CmUpdate_Click(); }, "No Amendmends to Update"},
      {"pause without profile", [&] { w.CmPause_Click(); }, "Please Select the Profile.   "},
      {"restart without profile", [&] { w.CmRestart_Click(); }, "Please Select The Profile You Want to Restore.   "},
      {"negative copies",
       [&] {
         w.OpExactly->click();
         w.TxCopies->setText("-3");
         w.CmAdd_Click();
       },
       "Copies Cannot be Less than Zero.   "},
      {"copies beyond a count",
       [&] {
         w.OpAddN->click();
         w.TxCopies->setText("3000000000");
         w.CmAdd_Click();
       },
       "The number of copies is too large.   "},
  };
  for (const Case& c : cases) {
    plat().clear();
    c.act();
    EXPECT_EQ(plat().lastText(), c.message) << c.name;
  }
  // A typed profile name is no profile.
  QTest::keyClicks(w.TxPause, "Monsoon");
  plat().clear();
  w.CmPause_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select the Profile.   "});
  chooseProfile(w.TxPause);
  EXPECT_EQ(w.pauseTag, "PR1");
  plat().clear();
  w.CmPause_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Process the Amendments That You Want to Record.   "});

  ctx().FinDefault = false;
  for (auto act : {&frmAmendAutomation::CmAdd_Click, &frmAmendAutomation::CmClear_Click,
                   &frmAmendAutomation::CmUpdate_Click, &frmAmendAutomation::CmPause_Click,
                   &frmAmendAutomation::CmRestart_Click}) {
    plat().clear();
    (w.*act)();
    EXPECT_EQ(plat().texts(), QStringList{"You Are Not Allowed to Modify the Data of this Financial Year.   "});
  }
  EXPECT_EQ(history("DEFA1"), QStringList{"2012-12-01|0|5|0|5|"});
}

TEST_F(AutomationWindow, ProcessPostsTheTakenRowsOnce) {
  frmAmendAutomation w;
  w.show();
  // The agent's lines under every type follow his tick.
  nodeOf(*w.tree, "CP00000001-A1")->setCheckState(Qt::Checked);
  EXPECT_EQ(w.LbCopyType->text(), "A1 - Ravi Stores");
  w.OpExactly->click();
  QTest::keyClicks(w.TxCopies, "8");
  w.CmAdd_Click();
  EXPECT_FALSE(w.CmAdd->isEnabled());
  EXPECT_EQ(row(w, 0), (QStringList{"A1", "SUB01", "A1 - Thomas", "BILLED FREE", "2", "6", "0", "8", "0", "7"}));
  EXPECT_EQ(row(w, 1), (QStringList{"A1", "DEFA1", "DEFAULT", "SALE", "5", "3", "0", "8", "0", ""}));
  EXPECT_EQ(row(w, 2), (QStringList{"A1", "SUB01", "Thomas", "SCHEME A", "1", "7", "0", "8", "0", "3"}));
  EXPECT_TRUE(w.GrAmend->model()->text(3, frmAmendAutomation::ColAgent).isEmpty());
  // The scheme row is left out by a double click.
  const QRect cell = w.GrAmend->visualRect(w.GrAmend->model()->index(2, frmAmendAutomation::ColAgent));
  QTest::mouseClick(w.GrAmend->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(w.GrAmend->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(w.GrAmend->flag(2), 1);

  plat().clear();
  w.CmUpdate_Click();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(history("DEFA1"), (QStringList{"2012-12-01|0|5|0|5|", "2012-12-11|5|3|0|8|"}));
  EXPECT_EQ(history("SUB01"), (QStringList{"2012-12-01|0|2|0|2|7", "2012-12-01|0|1|0|1|3", "2012-12-01|0|1|0|1|4",
                                           "2012-12-11|2|6|0|8|7"}));
  EXPECT_EQ(running(kOwn), 8);
  // Posted rows are not posted twice.
  EXPECT_FALSE(w.CmUpdate->isEnabled());
  w.CmClear_Click();
  EXPECT_TRUE(w.CmUpdate->isEnabled());
  EXPECT_TRUE(w.CmAdd->isEnabled());
  EXPECT_TRUE(w.GrAmend->model()->text(0, frmAmendAutomation::ColAgent).isEmpty());

  // A line changed since PROCESS: nothing posted, the line named.
  w.OpAddN->click();
  w.CmAdd_Click();
  ASSERT_EQ(w.gridRows().size(), 3);
  post(kOwn, dec(11), 1, 0);
  plat().clear();
  w.CmUpdate_Click();
  EXPECT_TRUE(plat().lastText().contains("A1 / DEFA1 / DEFAULT"));
  EXPECT_EQ(running(kOwn), 9);
  EXPECT_EQ(history("SUB01").size(), 4);
  EXPECT_TRUE(w.CmUpdate->isEnabled());
}

TEST_F(AutomationWindow, CustomFiguresAreTypedIntoPlusAndMinus) {
  frmAmendAutomation w;
  w.show();
  nodeOf(*w.tree, "CP00000001-A1-DEFA1")->setCheckState(Qt::Checked);
  // The home-delivery line; the subscriber's free line follows its tick.
  nodeOf(*w.tree, "CP00000002-A2-+45-SUB09")->setCheckState(Qt::Checked);
  w.OpCustom->click();
  EXPECT_FALSE(w.TxCopies->isEnabled());
  w.CmAdd_Click();
  EXPECT_EQ(row(w, 0).mid(4, 4), (QStringList{"5", "0", "0", "5"}));
  EXPECT_EQ(row(w, 2).mid(4, 4), (QStringList{"0", "0", "0", "0"}));
  auto click = [&](int r, int c) {
    QTest::mouseClick(w.GrAmend->viewport(), Qt::LeftButton, {},
                      w.GrAmend->visualRect(w.GrAmend->model()->index(r, c)).center());
  };
  auto enter = [&](const QString& value) {
    ASSERT_TRUE(w.TxMove->isVisible());
    w.TxMove->selectAll();
    QTest::keyClicks(w.TxMove, value);
    QTest::keyClick(w.TxMove, Qt::Key_Return);
  };
  auto at = [&] { return QList<int>{w.TxMove->property("row").toInt(), w.TxMove->property("column").toInt()}; };
  const int plusCol = frmAmendAutomation::ColPlus, minusCol = frmAmendAutomation::ColMinus;
  click(0, plusCol);
  enter("0");  // no plus: on to the minus of the same row
  EXPECT_EQ(at(), (QList<int>{0, minusCol}));
  enter("9");  // more than the copies
  EXPECT_EQ(plat().lastText(), "Minus Copies Cannot be More than the Copies.   ");
  EXPECT_EQ(row(w, 0).mid(4, 4), (QStringList{"5", "0", "0", "5"}));
  enter("2");
  EXPECT_EQ(row(w, 0).mid(4, 4), (QStringList{"5", "0", "2", "3"}));
  EXPECT_EQ(at(), (QList<int>{1, plusCol}));
  enter("4");  // a plus: on to the next row's plus
  EXPECT_EQ(row(w, 1).mid(4, 4), (QStringList{"3", "4", "0", "7"}));
  EXPECT_EQ(at(), (QList<int>{2, plusCol}));
  enter("0");
  enter("0");  // the last row: the editor closes
  EXPECT_FALSE(w.TxMove->isVisible());
  // A plus taken back recomputes the total.
  click(1, plusCol);
  enter("1");
  EXPECT_EQ(row(w, 1).mid(4, 4), (QStringList{"3", "1", "0", "4"}));

  w.CmUpdate_Click();
  EXPECT_EQ(history("DEFA1").last(), "2012-12-11|5|0|2|3|");
  EXPECT_EQ(history("SUB09"), (QStringList{"2012-12-01|0|3|0|3|45", "2012-12-11|3|1|0|4|45", "2012-12-11|0|0|0|0|9"}));
  // A mode click empties the grid and leaves PROCESS as it was.
  w.OpAddN->click();
  EXPECT_TRUE(w.gridRows().isEmpty());
  EXPECT_FALSE(w.CmAdd->isEnabled());
}

TEST_F(AutomationWindow, PauseAndRestartThroughTheProfiles) {
  frmAmendAutomation w;
  w.show();
  nodeOf(*w.tree, "CP00000001-A1-DEFA1")->setCheckState(Qt::Checked);
  w.OpAddN->click();
  QTest::keyClicks(w.TxCopies, "2");
  w.CmAdd_Click();
  chooseProfile(w.TxPause);
  plat().clear();
  w.CmPause_Click();
  EXPECT_EQ(plat().lastText(), "Amendments Updated.  ");
  EXPECT_EQ(running(kOwn), 0);
  EXPECT_EQ(row(w, 0).mid(4, 4), (QStringList{"5", "0", "5", "0"}));
  EXPECT_FALSE(w.CmUpdate->isEnabled());
  EXPECT_EQ(test::storedValues(db(), "SELECT CONCAT_WS('|', amendment_code, amendment_previous_copies, amendment_plus,"
                                     " amendment_minus, amendment_total, amendment_profile_code) FROM temp_amendment"),
            QStringList{"1|5|2|0|7|PR1"});

  // Paused once until restarted.
  plat().defaultAnswer = true;
  w.CmClear_Click();
  w.CmAdd_Click();
  plat().clear();
  w.CmPause_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Cannot Update "});
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM temp_amendment").toInt(), 1);

  chooseProfile(w.TxRestart);
  plat().clear();
  w.CmRestart_Click();
  EXPECT_EQ(plat().lastText(), "Profile Monsoon Restarted.   ");
  EXPECT_EQ(running(kOwn), 7);
  // The bar counted the restart's one posting.
  EXPECT_EQ(w.PBar->maximum(), 1);
  EXPECT_EQ(w.PBar->value(), 1);
  EXPECT_EQ(row(w, 0), (QStringList{"A1", "DEFA1", "Ravi Stores", "CP00000001", "0", "7", "0", "7", "0", ""}));
  EXPECT_TRUE(w.GrAmend->model()->text(1, frmAmendAutomation::ColAgent).isEmpty());
  EXPECT_EQ(history("DEFA1"), (QStringList{"2012-12-01|0|5|0|5|", "2012-12-11|5|0|5|0|", "2012-12-11|0|7|0|7|"}));
  plat().clear();
  w.CmRestart_Click();
  EXPECT_EQ(plat().texts(), QStringList{"No Amendments to Restart.   "});
}

// PROCESS, Update Changes, PAUSE and RESTART run off the window's thread with the unit, product
// and year handed in. While a run waits for what a second workstation holds (the copy lines'
// table while PROCESS reads them; the default line once the posting has locked the lines before
// it, and PAUSE has staged its rows), the window's timer keeps firing; Cancel, Esc or closing stops
// it with nothing stored and no word. Every run posts in one transaction, so a stop leaves none
// of its postings, never some of them.
TEST_F(AutomationWindow, RunsOffTheWindowsThreadAndAStopStoresNothing) {
  plat().awaitWork = false;
  plat().defaultAnswer = true;
  test::SecondWorkstation second(suffix, circDb);
  Db& holder = second.holder;
  const QString holdLine =
      "SELECT agent_current_copy FROM circ_ag_copy WHERE agent_code = 'A1' AND agent_sub_code = 'DEFA1' FOR UPDATE";
  auto stored = [&] {
    return db()
        .scalar("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM amendment), (SELECT GROUP_CONCAT(agent_current_copy"
                " ORDER BY agent_copy_type, agent_sub_code, agent_scheme_code) FROM circ_ag_copy),"
                " (SELECT COUNT(*) FROM temp_amendment), (SELECT COALESCE(SUM(amendment_transfer_flag), 0)"
                " FROM temp_amendment))")
        .toString();
  };
  auto process = [&](frmAmendAutomation& w) {
    nodeOf(*w.tree, "CP00000001-A1")->setCheckState(Qt::Checked);
    w.OpAddN->click();
    QTest::keyClicks(w.TxCopies, "2");
    w.CmAdd->click();
  };
  struct Case {
    const char* run;
    std::function<void(frmAmendAutomation&)> before, start;
    bool tableLock;
    QStringList said;  // what the window asks before its run
  } cases[] = {
      {"PROCESS", [](frmAmendAutomation&) {}, process, true, {"Are you sure you want to Generate Amendment?"}},
      {"Update Changes",
       [&](frmAmendAutomation& w) {
         process(w);
         w.waitForRun();
       },
       [](frmAmendAutomation& w) { w.CmUpdate->click(); }, false, {}},
      {"PAUSE",
       [&](frmAmendAutomation& w) {
         process(w);
         w.waitForRun();
         chooseProfile(w.TxPause);
       },
       [](frmAmendAutomation& w) { w.CmPause->click(); }, false, {"Are You Sure You Want to Pause Amendments?"}},
      {"RESTART",
       [&](frmAmendAutomation& w) {
         // A profile paused by a window, unheld, before the first restart that is stopped; a
         // stopped restart leaves it paused for the next.
         if (db().scalar("SELECT COUNT(*) FROM temp_amendment WHERE amendment_transfer_flag = 0").toInt() == 0) {
           process(w);
           w.waitForRun();
           chooseProfile(w.TxPause);
           w.CmPause->click();
           w.waitForRun();
         }
         chooseProfile(w.TxRestart);
       },
       [](frmAmendAutomation& w) { w.CmRestart->click(); }, false, {}},
  };
  for (const Case& c : cases)
    for (const test::Stop stop : test::kStops) {
      SCOPED_TRACE(std::string(c.run) + ", " + test::name(stop));
      frmAmendAutomation w;
      w.show();
      w.waitForRun();  // the opening's copy tree, read on the worker
      c.before(w);
      const QString before = stored();
      const QStringList grid = test::gridRow(w.GrAmend->model(), 0);
      const bool addWas = w.CmAdd->isEnabled(), updateWas = w.CmUpdate->isEnabled();
      plat().clear();
      if (c.tableLock) {
        holder.exec("LOCK TABLES circ_ag_copy WRITE");
      } else {
        holder.exec("START TRANSACTION");
        holder.rows(holdLine);
      }
      c.start(w);
      ASSERT_TRUE(w.isRunning());
      EXPECT_FALSE(w.CmUpdate->isEnabled());
      int waiting = 0;
      for (int i = 0; i < 600 && !waiting; ++i) {
        QTest::qWait(5);
        waiting = holder
                      .scalar(c.tableLock ? "SELECT id FROM information_schema.processlist WHERE db = ?"
                                            " AND state LIKE 'Waiting for table%' LIMIT 1"
                                          : "SELECT id FROM information_schema.processlist WHERE db = ?"
                                            " AND id <> CONNECTION_ID() AND info LIKE '%circ_ag_copy%FOR UPDATE' LIMIT 1",
                              {circDb})
                      .toInt();
      }
      ASSERT_NE(waiting, 0);
      if (!c.tableLock) ASSERT_TRUE(test::waitsForLock(holder, waiting));
      second.letTimerFire();
      ASSERT_TRUE(w.isRunning());
      EXPECT_TRUE(w.CmCancel->isVisible());
      switch (stop) {
        case test::Stop::CancelButton: w.CmCancel->click(); break;
        case test::Stop::EscKey: QTest::keyClick(w.TxCopies, Qt::Key_Escape); break;
        case test::Stop::CloseWindow:
          w.close();
          EXPECT_TRUE(w.isVisible());
          break;
      }
      w.waitForRun();
      holder.exec(c.tableLock ? "UNLOCK TABLES" : "ROLLBACK");
      EXPECT_EQ(plat().texts(), c.said);
      EXPECT_EQ(stored(), before);
      EXPECT_EQ(test::gridRow(w.GrAmend->model(), 0), grid);
      EXPECT_EQ(w.isVisible(), stop != test::Stop::CloseWindow);
      EXPECT_FALSE(w.CmCancel->isVisible());
      // Each control is as it was before the run: the rows may still be processed or posted.
      EXPECT_EQ(w.CmAdd->isEnabled(), addWas);
      EXPECT_EQ(w.CmUpdate->isEnabled(), updateWas);
    }
}

}  // namespace

// The copy tree holds a node for every line of the unit's product: the window reads it on its
// worker as it opens. While a second workstation holds the copy types the window stays live with
// its controls waiting; Cancel, Esc or closing the window stops the reading with no word and
// nothing posted. Let go, the window opens with its tree.
TEST_F(AutomationWindow, TheCopyTreeIsReadOnTheWorkerAndCancelEscOrClosingStopsIt) {
  db().exec("SET SESSION lock_wait_timeout = 5");
  const int amendments = db().scalar("SELECT COUNT(*) FROM amendment").toInt();
  for (const test::Stop stop : test::kStops) {
    SCOPED_TRACE(test::name(stop));
    plat().clear();
    plat().awaitWork = false;
    {
      test::HeldTable held(circDb, "copytypemaster", QString("tree_%1").arg(int(stop)));
      frmAmendAutomation w;
      w.show();
      EXPECT_TRUE(w.isRunning());
      EXPECT_FALSE(w.CmAdd->isEnabled());
      EXPECT_FALSE(w.TvAmend->isEnabled());
      EXPECT_TRUE(test::HeldTable::liveWhile([&] { return w.isRunning(); }));
      test::stopBy(stop, w.CmCancel, &w, &w);
      for (int i = 0; i < 50 && w.isRunning(); ++i) QTest::qWait(10);
      EXPECT_FALSE(w.isRunning()) << "stopped within half a second";
      EXPECT_EQ(w.isVisible(), stop != test::Stop::CloseWindow);
      for (QStandardItem* i : w.tree->nodes()) EXPECT_NE(CopyTreeModel::key(i), "CP00000001-A1") << "no line listed";
      EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    }
    plat().awaitWork = true;
  }
  frmAmendAutomation w;
  EXPECT_NE(nodeOf(*w.tree, "CP00000001-A1"), nullptr);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM amendment").toInt(), amendments);
}

// A tree whose reading was stopped as the window opened is empty: the bar says the reading was
// stopped (no message), and a double click on the tree, which expands it once read, reads it
// again without the window being opened anew.
TEST_F(AutomationWindow, AStoppedCopyTreeSaysSoAndADoubleClickReadsItAgain) {
  db().exec("SET SESSION lock_wait_timeout = 5");
  for (const test::Stop stop : {test::Stop::CancelButton, test::Stop::EscKey}) {
    SCOPED_TRACE(test::name(stop));
    plat().clear();
    plat().awaitWork = false;
    std::unique_ptr<frmAmendAutomation> w;
    {
      test::HeldTable held(circDb, "copytypemaster", QString("tree_again_%1").arg(int(stop)));
      w = std::make_unique<frmAmendAutomation>();
      w->show();
      ASSERT_TRUE(w->isRunning());
      EXPECT_NE(w->PBar->text(), kRunStopped.trimmed());
      test::stopBy(stop, w->CmCancel, w.get(), w.get());
      for (int i = 0; i < 50 && w->isRunning(); ++i) QTest::qWait(10);
      ASSERT_FALSE(w->isRunning());
    }
    plat().awaitWork = true;
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    EXPECT_TRUE(w->tree->nodes().isEmpty());
    EXPECT_TRUE(w->PBar->isVisible());
    EXPECT_EQ(w->PBar->text(), kRunStopped.trimmed());
    EXPECT_TRUE(w->TvAmend->isEnabled());

    QTest::mouseDClick(w->TvAmend->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    for (int i = 0; i < 500 && w->isRunning(); ++i) QTest::qWait(10);
    ASSERT_NE(nodeOf(*w->tree, "CP00000001-A1"), nullptr) << "read again";
    EXPECT_EQ(lineNodes(*w->tree), lineNodes(*frmAmendAutomation().tree)) << "as a window opened anew reads it";
    EXPECT_NE(w->PBar->text(), kRunStopped.trimmed());
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  }
}

// PROCESS over a tree whose reading was stopped would generate from lines never read, and then
// wait for CLEAR: it does nothing (no question, no rows, PROCESS still on). Once the tree is read
// again it generates the ticked lines.
TEST_F(AutomationWindow, ProcessOverAStoppedCopyTreeGeneratesNothingUntilItIsReadAgain) {
  db().exec("SET SESSION lock_wait_timeout = 5");
  plat().clear();
  plat().awaitWork = false;
  std::unique_ptr<frmAmendAutomation> w;
  {
    test::HeldTable held(circDb, "copytypemaster", "process_stopped");
    w = std::make_unique<frmAmendAutomation>();
    w->show();
    ASSERT_TRUE(w->isRunning());
    w->CmCancel->click();
    for (int i = 0; i < 50 && w->isRunning(); ++i) QTest::qWait(10);
    ASSERT_FALSE(w->isRunning());
  }
  plat().awaitWork = true;
  ASSERT_TRUE(w->tree->nodes().isEmpty());
  w->OpExactly->click();
  QTest::keyClicks(w->TxCopies, "8");
  ASSERT_TRUE(w->CmAdd->isEnabled());
  w->CmAdd->click();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  EXPECT_TRUE(w->CmAdd->isEnabled()) << "PROCESS is left for the lines once read";
  EXPECT_TRUE(w->gridRows().isEmpty());
  EXPECT_EQ(w->PBar->text(), kRunStopped.trimmed());

  QTest::mouseDClick(w->TvAmend->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  for (int i = 0; i < 500 && w->isRunning(); ++i) QTest::qWait(10);
  QStandardItem* line = nodeOf(*w->tree, "CP00000001-A1");
  ASSERT_NE(line, nullptr);
  line->setCheckState(Qt::Checked);
  w->CmAdd->click();
  EXPECT_EQ(w->gridRows().size(), 3);
  EXPECT_FALSE(w->CmAdd->isEnabled());
}

// Closing the window while a double click reads a stopped tree again stops that reading and
// closes it, saying nothing.
TEST_F(AutomationWindow, ClosingWhileAStoppedCopyTreeIsReadAgainClosesIt) {
  db().exec("SET SESSION lock_wait_timeout = 5");
  plat().clear();
  plat().awaitWork = false;
  test::HeldTable held(circDb, "copytypemaster", "tree_close_again");
  auto* w = new frmAmendAutomation;
  w->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<frmAmendAutomation> alive(w);
  w->show();
  ASSERT_TRUE(w->isRunning());
  w->CmCancel->click();
  for (int i = 0; i < 50 && w->isRunning(); ++i) QTest::qWait(10);
  ASSERT_FALSE(w->isRunning());
  QTest::mouseDClick(w->TvAmend->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_TRUE(w->isRunning()) << "read again";
  test::stopBy(test::Stop::CloseWindow, w->CmCancel, w, w);
  for (int i = 0; i < 100 && alive; ++i) QTest::qWait(10);
  EXPECT_TRUE(alive.isNull()) << "closed once stopped";
  plat().awaitWork = true;
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  if (alive) delete w;
}

// The window opens with the keyboard on the same control whether the tree came before it showed
// or was read while it showed, a second workstation holding the copy types meanwhile.
TEST_F(AutomationWindow, TheKeyboardIsWhereTheWindowOpensItOnceTheTreeIsRead) {
  db().exec("SET SESSION lock_wait_timeout = 5");
  auto focused = [](QWidget& w) {
    QWidget* f = QApplication::focusWidget();
    return f && w.isAncestorOf(f) ? f->objectName() : QString("none");
  };
  QString opened;
  {
    frmAmendAutomation w;  // the tree read before the window shows
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    opened = focused(w);
  }
  ASSERT_NE(opened, "none");
  plat().awaitWork = false;
  // The window starts reading its tree as it is made: the copy types are held before that.
  std::unique_ptr<frmAmendAutomation> w;
  {
    test::HeldTable held(circDb, "copytypemaster", "tree_focus");
    w = std::make_unique<frmAmendAutomation>();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(w->isRunning());
  }
  for (int i = 0; i < 500 && w->isRunning(); ++i) QTest::qWait(10);
  ASSERT_FALSE(w->isRunning());
  plat().awaitWork = true;
  EXPECT_NE(nodeOf(*w->tree, "CP00000001-A1"), nullptr);
  EXPECT_EQ(focused(*w), opened);
}

// Another workstation's work between PROCESS and the write: a generated line posted elsewhere
// (Update Changes and PAUSE name it and post nothing), the profile paused elsewhere (PAUSE says
// so and stores nothing), the profile restarted elsewhere (RESTART finds nothing to restart and
// posts nothing again).
TEST_F(AutomationWindow, AWriteOverLinesOrAProfileChangedElsewhereStoresNothing) {
  Db other("other_" + suffix);
  test::connectTo(other, circDb);
  const QString pausedElsewhere =
      "INSERT INTO temp_amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
      " amendment_copy_type, amendment_date, amendment_previous_copies, amendment_plus, amendment_minus,"
      " amendment_total, amendment_agent_serialno, amendment_use_flag, amendment_sub_code, amendment_profile_code,"
      " amendment_scheme_code) VALUES ('U01', '1', 'BRV', 'A2', 'CP00000002', '2012-12-11', 3, 0, 0, 3, 'S2', 0,"
      " 'SUB09', 'PR1', '45')";
  struct Case {
    const char* name;
    bool pausedHere;  // the profile paused here first, then chosen for RESTART
    QString theirs;
    void (frmAmendAutomation::*act)();
    QString message;  // the window's last word (a part of it)
  };
  const std::vector<Case> cases = {
      {"a line posted before Update Changes", false, "POST", &frmAmendAutomation::CmUpdate_Click, "A1 / DEFA1 / DEFAULT"},
      {"a line posted before PAUSE", false, "POST", &frmAmendAutomation::CmPause_Click, "A1 / DEFA1 / DEFAULT"},
      {"the profile paused before PAUSE", false, pausedElsewhere, &frmAmendAutomation::CmPause_Click, "Cannot Update "},
      {"the profile restarted before RESTART", true,
       "UPDATE temp_amendment SET amendment_transfer_flag = 1 WHERE amendment_profile_code = 'PR1'",
       &frmAmendAutomation::CmRestart_Click, "No Amendments to Restart.   "},
  };
  plat().defaultAnswer = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmAmendAutomation w;
    w.show();
    nodeOf(*w.tree, "CP00000001-A1-DEFA1")->setCheckState(Qt::Checked);
    w.OpAddN->click();
    QTest::keyClicks(w.TxCopies, "2");
    w.CmAdd_Click();
    ASSERT_EQ(w.gridRows().size(), 1);
    if (c.pausedHere) {
      chooseProfile(w.TxPause);
      w.CmPause_Click();
      ASSERT_EQ(running(kOwn), 0);
      chooseProfile(w.TxRestart);
    } else {
      chooseProfile(w.TxPause);
    }
    if (c.theirs == "POST")
      postCopyChange(other, test::copyChange(kOwn, dec(11), 1, 0), workingCopiesScope());
    else other.exec(c.theirs);
    const QStringList amendments = test::queryRows(db(), "SELECT * FROM amendment ORDER BY amendment_code");
    const QStringList staged = test::queryRows(db(), "SELECT * FROM temp_amendment ORDER BY amendment_code");
    const int copies = running(kOwn);
    plat().clear();
    (w.*c.act)();
    ASSERT_FALSE(plat().texts().isEmpty());
    EXPECT_TRUE(plat().lastText().contains(c.message)) << plat().lastText().toStdString();
    EXPECT_EQ(test::queryRows(db(), "SELECT * FROM amendment ORDER BY amendment_code"), amendments);
    EXPECT_EQ(test::queryRows(db(), "SELECT * FROM temp_amendment ORDER BY amendment_code"), staged);
    EXPECT_EQ(running(kOwn), copies);
    db().exec("DELETE FROM temp_amendment");
  }
}
