// The deal window and the line edit window, driven through their real controls: a deal typed
// into the header and the two grids with the editors' keys and the date questions, and saved;
// the checks before a save; the walk of each editor key; Shift+Delete in both grids; clicks on
// the grids; an edit that adds a line; a stored line's copies changed from the grid's pop-up;
// a deal of another unit handed over by a report; the line edit writing back only into its own deal.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include "DealFixture.h"
#include "app/ui/frmMain.h"
#include "support/LookupAnswer.h"
#include "common/core/Audit.h"
#include "common/core/Counts.h"
#include "common/ui/EntryForm.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/frmListView.h"
#include "schemes/ui/DealListForm.h"
#include "schemes/core/DealLookups.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "common/core/ReportSheet.h"
#include "schemes/ui/frmEditYQ.h"
#include "schemes/ui/frmSolvanti.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

const QString kStartQuestion = "Are you sure you want to set this date as Start Date . ?";
const QString kStatusQuestion = "Are you sure you want to set this date as Status Date . ?";

using L = DealLineGrid;
using G = DealGroupGrid;

class DealWindowTest : public DealFixture {
 protected:
  void SetUp() override {
    DealFixture::SetUp();
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
              " ('U01', 'S1', 'A1', 'BRV'), ('U01', 'S2', 'A2', 'BRV')");
  }

  static void press(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }
  // Types over what the text editor shows.
  static void type(QLineEdit* box, const QString& text) {
    box->selectAll();
    if (text.isEmpty()) box->del();
    else QTest::keyClicks(box, text);
  }
  // F1 in the line editor, taking the lookup's row that `search` finds.
  static void pickLine(L* g, const QString& search) {
    answerNextLookup(search);
    press(g->TxMove, Qt::Key_F1);
  }
  // A left click on a cell, as the mouse gives it.
  static void click(DealGrid* g, int row, int column) {
    const QModelIndex at = g->model()->index(row, column);
    g->scrollTo(at);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(at).center());
  }
  // Where the line editor stands, and which of its two editors shows.
  static void expectLineEntry(L* g, int row, int column, const char* why) {
    EXPECT_EQ(g->entryRow(), row) << why;
    EXPECT_EQ(g->entryColumn(), column) << why;
    EXPECT_EQ(g->currentIndex(), g->model()->index(row, column)) << why;
    const bool date = column == L::Start || column == L::StatusDate;
    EXPECT_EQ(g->DtMove->isVisible(), date) << why;
    EXPECT_EQ(g->TxMove->isVisible(), !date) << why;
  }
  static void expectGroupEntry(G* g, int row, int column, const QString& shown) {
    EXPECT_EQ(g->entryRow(), row);
    EXPECT_EQ(g->entryColumn(), column);
    EXPECT_EQ(g->currentIndex(), g->model()->index(row, column));
    EXPECT_TRUE(g->TxGroup->isVisible());
    EXPECT_EQ(g->TxGroup->text(), shown);
  }
  static void fillHeader(frmSolvanti& w) {
    retype(w.TxClientName, "CLIENT");
    retype(w.TxClientAddress, "ROAD");
    w.CbCancassedBy->setCurrentIndex(3);
    emit w.CbCancassedBy->activated(3);
    retype(w.TxCanvasName, "CANVASSER");
    w.TxDealAmt->setValue(Money::parse("1000"));
  }
  // Deal YQU0200000001 of unit U02: one line of agent F1 (S9, "FAR AGENT") for client "FAR CLIENT".
  void addFarDeal() {
    db().exec("INSERT INTO circ_agmaster (agent_slno, unit_code, agent_name) VALUES ('S9', 'U02', 'FAR AGENT')");
    db().exec("INSERT INTO circ_yq (unit_code, yq_slno, yq_client_name, yq_can_by, yq_deal_amt, yq_rate, yq_pdt_code,"
              " yq_tot_copies, yq_date) VALUES ('U02', 'YQU0200000001', 'FAR CLIENT', 0, 100, 5, 'BRV', 20, '2012-12-01')");
    db().exec("INSERT INTO circ_yqtrans (unit_code, etrans_yq_slno, etrans_agent_code, etrans_sub_code,"
              " etrans_start_date, etrans_status, etrans_copies, etrans_agent_serialno) VALUES"
              " ('U02', 'YQU0200000001', 'F1', 'DEFAULT', '2012-12-02', 0, 20, 'S9')");
  }
  // A stored deal of one line (A1, 5 copies) handed over to `w`; its serial.
  QString showOneLineDeal(frmSolvanti& w) {
    const QString serial =
        saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), deal({line("A1", "S1", "SCH1", dec(11), 5)}))
            .serial;
    w.show();
    ctx().SelectedCode = serial;
    w.CmCancel_Click();
    EXPECT_EQ(w.GrYq->text(0, L::AgentCode), "A1");
    return serial;
  }
  // Edit, the deal number retyped, Save.
  void editDealNo(frmSolvanti& w, const QString& no) {
    plat().clear();
    w.CmEdit->click();
    EXPECT_EQ(w.state(), EntryForm::State::EditEntry);
    retype(w.TxYqNo, no);
    w.CmNew_Click();
  }
  // A whole line written straight into the cells (what the editors would have left there).
  static void putLine(L* g, int row, const QString& agent, const QString& serial, const QString& name,
                      const QString& copies) {
    g->setText(row, L::AgentCode, agent);
    g->setText(row, L::AgentName, name);
    g->setText(row, L::AgentSerial, serial);
    g->setText(row, L::SubCode, "SCH1");
    g->setText(row, L::SubName, "HIGH SCHOOL");
    g->setText(row, L::Start, "11-Dec-2012");
    g->setText(row, L::DistCode, "A2");
    g->setText(row, L::DistName, "SECOND AGENT");
    g->setText(row, L::DistSerial, "S2");
    g->setText(row, L::Copies, copies);
    g->setText(row, L::Charge, "25");
    if (row + 1 >= g->rows()) g->addRow();
  }
};

TEST_F(DealWindowTest, ADealTypedThroughTheGridEditorsIsSaved) {
  frmSolvanti w;
  w.show();
  w.CmNew_Click();
  EXPECT_EQ(w.LbSerialNo->text(), "YQU0100000001");
  EXPECT_EQ(w.TxRate->text(), "5.75");
  EXPECT_EQ(w.GrYq->rows(), 1);
  EXPECT_EQ(w.GrGroups->rows(), 8);
  fillHeader(w);
  EXPECT_EQ(w.TxCopies->text(), "174");
  G* groups = w.GrGroups;
  L* lines = w.GrYq;

  // No group: the group editor opens on row 1's code; Enter there chooses a group and the
  // editor moves, empty, to its amount.
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Enter the Group Details.   "});
  expectGroupEntry(groups, 0, G::Code, "");
  answerNextLookup("GROUP ONE");
  press(groups->TxGroup, Qt::Key_Return);
  EXPECT_EQ(groups->text(0, G::Name), "GROUP ONE");
  expectGroupEntry(groups, 0, G::Amount, "");
  type(groups->TxGroup, "999.99");
  press(groups->TxGroup, Qt::Key_Return);
  expectGroupEntry(groups, 1, G::Code, "");

  // Amounts that miss the deal amount: the editor goes to row 1's amount.
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{" The Deal Amount Must be equal to the Deal amount Total.   "});
  expectGroupEntry(groups, 0, G::Amount, "999.99");
  type(groups->TxGroup, "1000");
  press(groups->TxGroup, Qt::Key_Return);
  EXPECT_EQ(groups->text(0, G::Amount), "1000");

  // No line: the line editor opens on line 1's agent code.
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Enter the Solvanti School Details.   "});
  expectLineEntry(lines, 0, L::AgentCode, "no line");

  // The agent and the school from their lookups; the picker opens on today's date.
  pickLine(lines, "FIRST");
  EXPECT_EQ(lines->text(0, L::AgentName), "FIRST AGENT");
  EXPECT_EQ(lines->text(0, L::AgentSerial), "S1");
  expectLineEntry(lines, 0, L::SubCode, "agent chosen");
  pickLine(lines, "HIGH");
  EXPECT_EQ(lines->text(0, L::SubCode), "SCH1");
  EXPECT_EQ(lines->text(0, L::SubName), "HIGH SCHOOL");
  expectLineEntry(lines, 0, L::Start, "school chosen");
  EXPECT_EQ(lines->DtMove->date(), dec(10));

  // The start date asked for: today is closed, the next day is taken.
  plat().clear();
  press(lines->DtMove, Qt::Key_Return);
  EXPECT_EQ(plat().texts(), (QStringList{kStartQuestion, "Amendments for 10-Dec-2012 already finalized."}));
  EXPECT_EQ(plat().messages[0].icon, Icon::Question);
  EXPECT_EQ(plat().messages[0].title, "Tarvessa (P) Ltd. ");
  EXPECT_TRUE(plat().messages[0].question);
  EXPECT_EQ(plat().messages[1].icon, Icon::Information);
  EXPECT_TRUE(lines->text(0, L::Start).isEmpty());
  expectLineEntry(lines, 0, L::Start, "closed start date");
  lines->DtMove->setDate(dec(11));
  press(lines->DtMove, Qt::Key_Return);
  EXPECT_EQ(lines->text(0, L::Start), "11-Dec-2012");
  expectLineEntry(lines, 0, L::DistCode, "start date taken");

  // The distributing agent, the status typed as a letter, the status date and the copies.
  pickLine(lines, "SECOND");
  EXPECT_EQ(lines->text(0, L::DistSerial), "S2");
  expectLineEntry(lines, 0, L::Status, "distributor chosen");
  type(lines->TxMove, "d");
  press(lines->TxMove, Qt::Key_Return);
  EXPECT_EQ(lines->text(0, L::Status), "Disabled");
  EXPECT_EQ(lines->text(0, L::StatusCode), "1");
  expectLineEntry(lines, 0, L::StatusDate, "status");
  lines->DtMove->setDate(dec(20));
  plat().clear();
  press(lines->DtMove, Qt::Key_Return);
  EXPECT_EQ(plat().texts(), QStringList{kStatusQuestion});
  EXPECT_EQ(lines->text(0, L::StatusDate), "20-Dec-2012");
  expectLineEntry(lines, 0, L::Copies, "status date");
  type(lines->TxMove, "11");
  press(lines->TxMove, Qt::Key_Return);
  EXPECT_EQ(lines->text(0, L::Charge), "50");
  expectLineEntry(lines, 1, L::AgentCode, "copies");
  EXPECT_EQ(lines->rows(), 2);

  plat().clear();
  w.CmNew_Click();
  ASSERT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', yq_slno, yq_client_name, yq_can_by, yq_tot_copies) FROM circ_yq"),
            QStringList{"YQU0100000001|CLIENT|3|174"});
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', egtrans_yq_group, egtrans_amount) FROM circ_yqgroups"),
            QStringList{"G1|1000.00"});
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', etrans_agent_code, etrans_agent_serialno, etrans_sub_code, etrans_comm,"
                 " etrans_status, etrans_status_date, etrans_dist_agent_serialno, etrans_copies) FROM circ_yqtrans"),
            QStringList{"A1|S1|SCH1|50.00|1|2012-12-20|S2|11"});
  EXPECT_EQ(dealAmendments("YQU0100000001"), QStringList{"BRV|2012-12-11|0|11|0|11|A1|SCH1"});
}

TEST_F(DealWindowTest, TheDateQuestionsWriteTheDateOnlyOnYes) {
  frmSolvanti w;
  w.show();
  w.CmNew_Click();
  L* g = w.GrYq;
  putLine(g, 0, "A1", "S1", "FIRST AGENT", "5");
  g->setText(0, L::Start, "");
  const struct {
    const char* name;
    int column;
    QString agent;  // the row's agent code
    QDate chosen;
    Qt::Key key;
    bool answer;
    QStringList messages;
    QString cell;  // the cell afterwards
    int nextColumn;
  } cases[]{
      {"start, No", L::Start, "A1", dec(12), Qt::Key_Return, false, {kStartQuestion}, "", L::Start},
      {"start, Yes, closed day", L::Start, "A1", dec(10), Qt::Key_Right, true,
       {kStartQuestion, "Amendments for 10-Dec-2012 already finalized."}, "", L::Start},
      {"start, Yes, open day", L::Start, "A1", dec(12), Qt::Key_Right, true, {kStartQuestion}, "12-Dec-2012",
       L::DistCode},
      // The left arrow writes a start date without asking and without the closed-date check.
      {"start, left arrow", L::Start, "A1", dec(9), Qt::Key_Left, true, {}, "09-Dec-2012", L::SubCode},
      {"status, No", L::StatusDate, "A1", dec(25), Qt::Key_Return, false, {kStatusQuestion}, "", L::StatusDate},
      {"status, Yes, no agent", L::StatusDate, "", dec(25), Qt::Key_Return, true, {kStatusQuestion}, "25-Dec-2012",
       L::StatusDate},
      // Any day serves as status date, also a closed one.
      {"status, Yes", L::StatusDate, "A1", dec(1), Qt::Key_Return, true, {kStatusQuestion}, "01-Dec-2012", L::Copies},
      {"status, right arrow", L::StatusDate, "A1", dec(3), Qt::Key_Right, true, {}, "03-Dec-2012", L::Copies},
      {"status, left arrow", L::StatusDate, "A1", dec(4), Qt::Key_Left, true, {}, "04-Dec-2012", L::Status},
  };
  for (const auto& c : cases) {
    g->setText(0, c.column, "");
    g->setText(0, L::AgentCode, c.agent);
    g->placeAt(0, c.column);
    EXPECT_EQ(g->DtMove->date(), dec(10)) << c.name << ": an empty cell shows today";
    g->DtMove->setDate(c.chosen);
    plat().clear();
    plat().answer(c.answer);
    press(g->DtMove, c.key);
    plat().answers.clear();
    EXPECT_EQ(plat().texts(), c.messages) << c.name;
    EXPECT_EQ(g->text(0, c.column), c.cell) << c.name;
    expectLineEntry(g, 0, c.nextColumn, c.name);
  }
}

TEST_F(DealWindowTest, TheTextEditorsKeysWalkAsEachColumnSays) {
  frmSolvanti w;
  w.show();
  w.CmNew_Click();
  L* g = w.GrYq;
  const struct {
    const char* name;
    int column;
    QString cell;   // the entry cell before the key ("-": as the full line has it)
    QString typed;  // the editor's text when the key comes
    Qt::Key key;
    QString after;  // the entry cell afterwards
    int nextRow, nextColumn;
    QStringList messages;
  } cases[]{
      {"agent, Right", L::AgentCode, "-", "A1", Qt::Key_Right, "A1", 0, L::SubCode, {}},
      {"agent, Enter shows the stored school", L::AgentCode, "-", "A1", Qt::Key_Return, "A1", 0, L::SubCode, {}},
      // A typed code names no agent until the lookup does: the entry stays.
      {"agent typed, Enter", L::AgentCode, "-", "A7", Qt::Key_Return, "A7", 0, L::AgentCode, {}},
      {"agent, Left", L::AgentCode, "-", "A1", Qt::Key_Left, "A1", 0, L::AgentCode, {}},
      {"school empty, Right", L::SubCode, "", "", Qt::Key_Right, "", 0, L::SubCode, {}},
      {"school empty, Enter", L::SubCode, "", "", Qt::Key_Return, "DEFAULT", 0, L::Start, {}},
      {"school empty, Left", L::SubCode, "", "", Qt::Key_Left, "DEFAULT", 0, L::AgentCode, {}},
      {"school, Right", L::SubCode, "-", "SCH1", Qt::Key_Right, "SCH1", 0, L::Start, {}},
      {"distributor empty, Enter", L::DistCode, "", "", Qt::Key_Return, "", 0, L::DistCode, {}},
      {"distributor empty, Right", L::DistCode, "", "", Qt::Key_Right, "", 0, L::DistCode, {}},
      {"distributor, Right", L::DistCode, "-", "A2", Qt::Key_Right, "A2", 0, L::Status, {}},
      {"distributor, Left", L::DistCode, "-", "A2", Qt::Key_Left, "A2", 0, L::Start, {}},
      {"status l, Right", L::Status, "", "l", Qt::Key_Right, "Live", 0, L::StatusDate, {}},
      {"status typed in full", L::Status, "", "Live", Qt::Key_Return, "Live", 0, L::StatusDate, {}},
      {"status empty, Right", L::Status, "", "", Qt::Key_Right, "", 0, L::Status, {}},
      {"status empty, Enter", L::Status, "", "", Qt::Key_Return, "", 0, L::StatusDate, {}},
      {"status d, Left: as typed", L::Status, "", "d", Qt::Key_Left, "d", 0, L::DistCode, {}},
      {"copies 0, Enter", L::Copies, "", "0", Qt::Key_Return, "0", 0, L::Copies,
       {"Copies must be greater than zero.   "}},
      {"copies 0, Left: no check", L::Copies, "", "0", Qt::Key_Left, "0", 0, L::StatusDate, {}},
      {"copies, Right reloads the cell", L::Copies, "7", "9", Qt::Key_Right, "7", 0, L::Copies, {}},
      {"copies 10, Enter", L::Copies, "", "10", Qt::Key_Return, "10", 1, L::AgentCode, {}},
      // Up and Down write nothing.
      {"Down with text", L::DistCode, "-", "A9", Qt::Key_Down, "A2", 1, L::DistCode, {}},
      {"Down without text", L::DistCode, "-", "  ", Qt::Key_Down, "A2", 0, L::DistCode, {}},
      {"Up on the first line", L::Copies, "-", "9", Qt::Key_Up, "5", 0, L::Copies, {}},
  };
  for (const auto& c : cases) {
    g->reset(1);
    putLine(g, 0, "A1", "S1", "FIRST AGENT", "5");
    g->setText(0, L::StatusCode, "9");
    if (c.cell != "-") g->setText(0, c.column, c.cell);
    g->placeAt(0, c.column);
    type(g->TxMove, c.typed);
    plat().clear();
    press(g->TxMove, c.key);
    EXPECT_EQ(plat().texts(), c.messages) << c.name;
    EXPECT_EQ(g->text(0, c.column), c.after) << c.name;
    expectLineEntry(g, c.nextRow, c.nextColumn, c.name);
    if (c.column == L::SubCode && c.after == "DEFAULT") {
      EXPECT_EQ(g->text(0, L::SubName), "DEFAULT") << c.name;
    }
    if (c.column == L::Status) {
      EXPECT_EQ(g->text(0, L::StatusCode), c.after == "Live" && c.typed == "l" ? "0" : "9") << c.name;
    }
    if (c.column == L::Copies && c.key == Qt::Key_Return && c.after == "10") {
      EXPECT_EQ(g->text(0, L::Charge), "25");
    }
    // An editor that moved shows the cell it now stands on.
    if (!g->TxMove->isHidden() && (c.nextRow != 0 || c.nextColumn != c.column)) {
      EXPECT_EQ(g->TxMove->text(), g->text(c.nextRow, c.nextColumn)) << c.name;
    }
    if (c.key == Qt::Key_Up || (c.column == L::Copies && c.key == Qt::Key_Right)) {
      EXPECT_EQ(g->TxMove->text(), g->text(0, c.column)) << c.name << ": reloaded";
    }
  }
  // The copies take digits and the point alone.
  g->placeAt(0, L::Copies);
  type(g->TxMove, "1a2.5-");
  EXPECT_EQ(g->TxMove->text(), "12.5");
  // Up stops under a stored line; the row above an added one is reached.
  g->reset(1);
  putLine(g, 0, "A1", "S1", "FIRST AGENT", "5");
  putLine(g, 1, "A2", "S2", "SECOND AGENT", "6");
  g->setText(0, L::Flag, "1");
  g->placeAt(2, L::Copies);
  press(g->TxMove, Qt::Key_Up);
  expectLineEntry(g, 1, L::Copies, "up to an added line");
  EXPECT_EQ(g->TxMove->text(), "6");
  press(g->TxMove, Qt::Key_Up);
  expectLineEntry(g, 1, L::Copies, "up under a stored line");
}

TEST_F(DealWindowTest, ShiftDeleteTakesTheLineOutOfTheGrid) {
  frmSolvanti w;
  w.show();
  w.CmNew_Click();
  L* g = w.GrYq;
  const QStringList agents{"A1", "A2", "A3"};
  for (int r = 0; r < 3; ++r) putLine(g, r, agents[r], "S" + QString::number(r + 1), "AGENT", "5");
  ASSERT_EQ(g->rows(), 4);

  // In the text editor: the line after the removed one takes its row, the editor on its agent.
  g->placeAt(1, L::Copies);
  press(g->TxMove, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(g->rows(), 3);
  EXPECT_EQ(g->text(0, L::AgentCode), "A1");
  EXPECT_EQ(g->text(1, L::AgentCode), "A3");
  EXPECT_TRUE(g->text(2, L::AgentCode).isEmpty());
  expectLineEntry(g, 1, L::AgentCode, "text editor");
  EXPECT_EQ(g->TxMove->text(), "A3");
  // Delete alone is the box's own.
  press(g->TxMove, Qt::Key_Delete);
  EXPECT_EQ(g->rows(), 3);

  // In the date picker, on the last line: an empty row stays below the lines.
  g->placeAt(1, L::Start);
  press(g->DtMove, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(g->rows(), 2);
  EXPECT_EQ(g->text(0, L::AgentCode), "A1");
  EXPECT_TRUE(g->text(1, L::AgentCode).isEmpty());
  expectLineEntry(g, 1, L::AgentCode, "date picker");

  // The only line: the grid keeps one empty row, the editor on it.
  g->placeAt(1, L::AgentCode);
  press(g->TxMove, Qt::Key_Delete, Qt::ShiftModifier);
  g->placeAt(0, L::DistCode);
  press(g->TxMove, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(g->rows(), 1);
  EXPECT_TRUE(g->text(0, L::AgentCode).isEmpty());
  expectLineEntry(g, 0, L::AgentCode, "single line");

  // A save after the removal stores the lines that remain.
  fillHeader(w);
  w.GrGroups->setText(0, G::Code, "G1");
  w.GrGroups->setText(0, G::Name, "GROUP ONE");
  w.GrGroups->setText(0, G::Amount, "1000");
  putLine(g, 0, "A1", "S1", "FIRST AGENT", "5");
  putLine(g, 1, "A2", "S2", "SECOND AGENT", "6");
  g->placeAt(0, L::AgentCode);
  press(g->TxMove, Qt::Key_Delete, Qt::ShiftModifier);
  plat().clear();
  w.CmNew_Click();
  ASSERT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', etrans_agent_code, etrans_copies) FROM circ_yqtrans"), QStringList{"A2|6"});
}

TEST_F(DealWindowTest, AClickPutsTheLineEditorOnTheLineToType) {
  frmSolvanti w;
  w.resize(1400, 700);
  w.show();
  L* g = w.GrYq;
  // Out of entry a click does nothing.
  click(g, 0, L::Copies);
  EXPECT_TRUE(g->TxMove->isHidden());
  w.CmNew_Click();
  click(g, 0, L::Copies);
  expectLineEntry(g, 0, L::AgentCode, "a new deal");
  for (int r = 0; r < 3; ++r) putLine(g, r, "A" + QString::number(r + 1), "S1", "AGENT", "5");
  const struct {
    int row, column;
    int entryRow, entryColumn;
  } cases[]{{3, L::Copies, 3, L::AgentCode},     {3, L::DistName, 3, L::AgentCode}, {1, L::AgentName, 1, L::AgentCode},
            {1, L::SubName, 1, L::SubCode},       {1, L::Status, 1, L::DistCode},    {1, L::Charge, 1, L::DistCode},
            {2, L::StatusDate, 2, L::StatusDate}, {2, L::Start, 2, L::Start},        {2, L::Copies, 2, L::Copies}};
  for (const auto& c : cases) {
    click(g, c.row, c.column);
    expectLineEntry(g, c.entryRow, c.entryColumn, qPrintable(QString("click %1,%2").arg(c.row).arg(c.column)));
  }
  // A stored line takes no editor.
  g->setText(0, L::Flag, "1");
  click(g, 2, L::Copies);
  click(g, 0, L::Copies);
  EXPECT_EQ(g->entryRow(), 2);
  EXPECT_EQ(g->entryColumn(), L::Copies);
  EXPECT_TRUE(g->DtMove->isHidden());
  // Scrolling the grid puts the text editor away.
  for (int r = 0; r < 60; ++r) g->addRow();
  g->placeAt(1, L::Copies);
  ASSERT_TRUE(g->TxMove->isVisible());
  g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
  EXPECT_TRUE(g->TxMove->isHidden());
}

TEST_F(DealWindowTest, TheGroupEditorChoosesGroupsAndKeepsEightRows) {
  frmSolvanti w;
  w.resize(1400, 700);
  w.show();
  w.CmNew_Click();
  G* g = w.GrGroups;
  click(g, 5, G::Amount);
  expectGroupEntry(g, 0, G::Code, "");

  // A code no group has.
  type(g->TxGroup, "G9");
  plat().clear();
  press(g->TxGroup, Qt::Key_Return);
  EXPECT_EQ(plat().texts(), QStringList{"Invalid Group.   "});
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_TRUE(g->text(0, G::Code).isEmpty());
  EXPECT_TRUE(g->text(0, G::Name).isEmpty());
  expectGroupEntry(g, 0, G::Code, "G9");

  // The code as a pattern; then amounts: 0 stays, another amount moves to the next code.
  type(g->TxGroup, "G1");
  answerNextLookup("GROUP ONE");
  press(g->TxGroup, Qt::Key_F1);
  expectGroupEntry(g, 0, G::Amount, "");
  type(g->TxGroup, "0");
  press(g->TxGroup, Qt::Key_Return);
  EXPECT_EQ(g->text(0, G::Amount), "0");
  expectGroupEntry(g, 0, G::Amount, "");
  type(g->TxGroup, "250");
  press(g->TxGroup, Qt::Key_Return);
  EXPECT_EQ(g->text(0, G::Amount), "250");
  expectGroupEntry(g, 1, G::Code, "");

  // A group the deal holds already.
  plat().clear();
  answerNextLookup("GROUP ONE");
  press(g->TxGroup, Qt::Key_Return);
  EXPECT_EQ(plat().texts(), QStringList{"Group Code already exists for the same deal.   "});
  EXPECT_TRUE(g->text(1, G::Code).isEmpty());
  expectGroupEntry(g, 1, G::Code, "");

  // A click below the groups goes to the first row without a name.
  answerNextLookup("GROUP TWO");
  press(g->TxGroup, Qt::Key_Return);
  type(g->TxGroup, "100");
  press(g->TxGroup, Qt::Key_Return);
  g->setText(2, G::Code, "G3");
  g->setText(2, G::Name, "GROUP THREE");
  g->setText(2, G::Amount, "50");
  click(g, 6, G::Code);
  expectGroupEntry(g, 3, G::Code, "");
  click(g, 1, G::Amount);
  expectGroupEntry(g, 1, G::Amount, "100");

  // Shift+Delete on row 2 of three: the former row 3 moves up, eight rows stay.
  g->placeAt(1, G::Code);
  press(g->TxGroup, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(g->rows(), 8);
  EXPECT_EQ(g->text(0, G::Code), "G1");
  EXPECT_EQ(g->text(1, G::Code), "G3");
  EXPECT_EQ(g->text(1, G::Amount), "50");
  EXPECT_TRUE(g->text(2, G::Code).isEmpty());
  expectGroupEntry(g, 1, G::Code, "G3");

  // The eighth row has no row after it: its amount stays in the editor.
  for (int r = 0; r < 8; ++r) {
    g->setText(r, G::Code, "X" + QString::number(r));
    g->setText(r, G::Name, "NAME");
  }
  click(g, 7, G::Amount);
  type(g->TxGroup, "40");
  press(g->TxGroup, Qt::Key_Return);
  EXPECT_EQ(g->text(7, G::Amount), "40");
  expectGroupEntry(g, 7, G::Amount, "40");
  EXPECT_EQ(g->rows(), 8);
}

TEST_F(DealWindowTest, LeavingTheGroupEditorStoresWhatItShows) {
  frmSolvanti w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.CmNew_Click();
  fillHeader(w);
  G* g = w.GrGroups;
  g->setText(0, G::Code, "G1");
  g->setText(0, G::Name, "GROUP ONE");
  g->placeAt(0, G::Amount);
  ASSERT_TRUE(g->TxGroup->hasFocus());
  type(g->TxGroup, "1000");
  // A lookup or message window taking the focus stores nothing.
  QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(g->TxGroup, &away);
  EXPECT_TRUE(g->text(0, G::Amount).isEmpty());
  // Save pressed with the mouse: the amount reaches the grid before the checks.
  plat().clear();
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  EXPECT_EQ(g->text(0, G::Amount), "1000");
  EXPECT_TRUE(g->TxGroup->isHidden());
  EXPECT_EQ(plat().texts(), QStringList{"Please Enter the Solvanti School Details.   "});
  // The line editor, left for another control, goes away and writes nothing.
  w.GrYq->placeAt(0, L::AgentCode);
  type(w.GrYq->TxMove, "A1");
  w.TxIncentive->setFocus();
  EXPECT_TRUE(w.GrYq->TxMove->isHidden());
  EXPECT_TRUE(w.GrYq->text(0, L::AgentCode).isEmpty());
}

TEST_F(DealWindowTest, EnterWalksTheHeaderIntoTheLineGrid) {
  frmSolvanti w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.CmNew_Click();
  EXPECT_EQ(QApplication::focusWidget(), w.TxYqNo);
  const auto enterIn = [](QWidget* from) {
    from->setFocus();
    press(from, Qt::Key_Return);
    return QApplication::focusWidget();
  };
  EXPECT_EQ(enterIn(w.TxClientName), w.TxClientAddress);
  EXPECT_EQ(enterIn(w.TxClientAddress), w.CbCancassedBy);
  w.CbCancassedBy->setCurrentIndex(0);
  EXPECT_EQ(enterIn(w.CbCancassedBy), w.TxCanvasCode);
  w.CbCancassedBy->setCurrentIndex(3);
  EXPECT_EQ(enterIn(w.CbCancassedBy), w.TxCanvasName);
  EXPECT_FALSE(w.TxCanvasCode->isEnabled());
  EXPECT_EQ(enterIn(w.TxCanvasName), w.TxProductCode);
  EXPECT_EQ(enterIn(w.TxProductCode), w.TxDealAmt);
  EXPECT_EQ(enterIn(w.TxDealAmt), w.TxRate);
  EXPECT_EQ(enterIn(w.TxRate), w.GrYq->TxMove);
  expectLineEntry(w.GrYq, 0, L::AgentCode, "Enter in the rate");
  EXPECT_EQ(enterIn(w.TxIncentive), w.CmNew);
  // The copies follow the deal amount whenever the rate is above 0, down to 0 copies.
  w.TxDealAmt->setValue(Money::parse("2100"));
  EXPECT_EQ(w.TxCopies->text(), "365");
  w.TxDealAmt->setValue(Money());
  EXPECT_EQ(w.TxCopies->text(), "0");
  w.TxDealAmt->setValue(Money::parse("1000"));
  w.TxRate->setValue(Money());
  w.TxDealAmt->setValue(Money::parse("2100"));
  EXPECT_EQ(w.TxCopies->text(), "174");
}

// New and then Cancel leave the previewed serial and the typed client on view, but no deal:
// the deal another workstation stores under that serial meanwhile is not rewritten by Edit.
TEST_F(DealWindowTest, NewThenCancelLeavesNoDealToEdit) {
  frmSolvanti w;
  w.show();
  w.CmNew_Click();
  const QString previewed = w.LbSerialNo->text();
  ASSERT_FALSE(previewed.isEmpty());
  w.TxClientName->setText("MINE");
  w.CmCancel_Click();
  QString theirs;
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    theirs =
        saveNewDeal(other, WorkingYear::current(), WorkSession::current(), deal({line("A1", "S1", "SCH1", dec(11), 5)}))
            .serial;
  }
  ASSERT_EQ(theirs, previewed);
  const QString header = "SELECT CONCAT(yq_client_name, '|', yq_address) FROM circ_yq WHERE yq_slno = ?";
  const QStringList before = rows(header, {theirs});
  plat().clear();
  w.CmEdit->click();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  w.CmNew_Click();
  w.CmCancel_Click();
  EXPECT_EQ(rows(header, {theirs}), before);

  // Loaded, it is edited.
  ctx().SelectedCode = theirs;
  w.CmCancel_Click();
  ASSERT_EQ(w.TxClientName->text(), "CLIENT");
  w.CmEdit->click();
  EXPECT_EQ(w.state(), EntryForm::State::EditEntry);
}

// A serial handed over to the open window that finds no deal shows nothing of the deal shown
// before (its lines and groups), and leaves nothing to edit.
TEST_F(DealWindowTest, AHandOverThatFindsNoDealKeepsNothingOfTheDealBefore) {
  frmSolvanti w;
  showOneLineDeal(w);
  ASSERT_FALSE(w.GrGroups->text(0, DealGroupGrid::Code).isEmpty());
  ctx().SelectedCode = "YQU0100000099";
  w.CmCancel_Click();
  EXPECT_EQ(w.GrYq->text(0, L::AgentCode), "");
  EXPECT_EQ(w.GrGroups->text(0, DealGroupGrid::Code), "");
  EXPECT_EQ(w.TxClientName->text(), "");
  w.CmEdit->click();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
}

TEST_F(DealWindowTest, EditAddsLinesAndTheLineEditChangesAStoredOne) {
  const QString serial =
      saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), deal({line("A1", "S1", "SCH1", dec(11), 5)}))
          .serial;
  ASSERT_FALSE(serial.isEmpty());
  ctx().UserId = "9";  // outside the deal changers
  ctx().SelectedCode = serial;
  frmSolvanti w;
  w.resize(1400, 700);
  w.show();
  w.CmCancel_Click();
  EXPECT_EQ(w.TxClientName->text(), "CLIENT");
  EXPECT_EQ(w.GrYq->text(0, L::Flag), "1");
  EXPECT_EQ(w.GrYq->rows(), 2);
  // A stored "Others" canvasser: the code box stays shut, the name box typed.
  EXPECT_FALSE(w.TxCanvasName->isReadOnly());
  w.CmEdit->click();
  EXPECT_FALSE(w.TxDealAmt->isEnabled());
  EXPECT_TRUE(w.TxRate->isEnabled());
  // The stored line takes no editor; the row below it is the one to type.
  click(w.GrYq, 0, L::Copies);
  EXPECT_TRUE(w.GrYq->TxMove->isHidden());
  click(w.GrYq, 1, L::Copies);
  expectLineEntry(w.GrYq, 1, L::AgentCode, "below the stored line");
  pickLine(w.GrYq, "SECOND");
  w.GrYq->setText(1, L::SubCode, "SCH1");
  w.GrYq->setText(1, L::Start, "12-Dec-2012");
  w.GrYq->setText(1, L::Copies, "3");
  plat().clear();
  w.CmNew_Click();
  ASSERT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_yqtrans").toInt(), 2);
  EXPECT_EQ(dealStaged(serial), QStringList{"TB00000001|2012-12-12|0|3|0|3|2|SCH1"});

  // The main window's pop-up on the stored line, also in view mode: a right click on a row
  // without an agent raises nothing; on the line, "Edit Solvanti" hands it to the line edit.
  frmMain* main = frmMain::ensure();
  const auto rightClick = [&](int row) {
    bool shown = false;
    QTimer::singleShot(0, main, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      shown = true;
      main->action("mnuEditYQ")->trigger();
      menu->hide();
    });
    const QModelIndex at = w.GrYq->model()->index(row, L::Copies);
    QTest::mouseClick(w.GrYq->viewport(), Qt::RightButton, {}, w.GrYq->visualRect(at).center());
    QApplication::processEvents();
    return shown;
  };
  w.GrYq->addRow();
  EXPECT_FALSE(rightClick(2));
  EXPECT_EQ(main->openForm("frmEditYQ"), nullptr);
  ASSERT_TRUE(rightClick(0));
  auto* edit = qobject_cast<frmEditYQ*>(main->openForm("frmEditYQ"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->TxYqSerialno->text(), serial);
  EXPECT_EQ(edit->TxAgentSerialNo->text(), "S1");
  EXPECT_EQ(edit->TxSubName->text(), "HIGH SCHOOL");
  EXPECT_EQ(edit->TxCopies->text(), "5");
  EXPECT_EQ(edit->TxDistAgentSerialno->text(), "S2");
  EXPECT_EQ(edit->TxDistAgentName->text(), "SECOND AGENT");
  EXPECT_EQ(edit->LbDate->text(), "11-Dec-2012, Tuesday");
  // The grid's current row moves on meanwhile; the row the line came from takes the result.
  w.GrYq->setCurrentIndex(w.GrYq->model()->index(1, L::Copies));
  edit->cmdUpdate_Click();
  EXPECT_TRUE(edit->TxCopies->isEnabled());
  retype(edit->TxCopies, "7");
  plat().answer(false);
  edit->cmdUpdate_Click();
  EXPECT_EQ(edit->cmdUpdate->text(), "Update");
  EXPECT_EQ(dealAmendments(serial).size(), 1);
  plat().answer(true);
  edit->cmdUpdate_Click();
  EXPECT_EQ(edit->cmdUpdate->text(), "Edit");
  EXPECT_EQ(dealAmendments(serial),
            (QStringList{"BRV|2012-12-11|0|5|0|5|A1|SCH1", "BRV|2012-12-11|5|2|0|7|A1|SCH1"}));
  EXPECT_EQ(w.GrYq->text(0, L::Copies), "7");
  EXPECT_EQ(w.GrYq->text(1, L::Copies), "3");
}

TEST_F(DealWindowTest, ADealOfAnotherUnitOpensWithThatUnitsNames) {
  addFarDeal();
  frmSolvanti::GetValues("YQU0200000001", "U02");
  auto* w = qobject_cast<frmSolvanti*>(openWindowNamed("frmSolvanti"));
  ASSERT_NE(w, nullptr);
  w->CmCancel_Click();
  EXPECT_EQ(w->TxClientName->text(), "FAR CLIENT");
  EXPECT_EQ(w->GrYq->text(0, L::AgentCode), "F1");
  EXPECT_EQ(w->GrYq->text(0, L::AgentName), "FAR AGENT");
  EXPECT_EQ(w->GrYq->text(0, L::SubName), "DEFAULT");
  delete w;
}

// The line edit reads the copies as the whole number the box begins with ("12abc" is 12) and
// refuses copies below 0 before it asks or writes anything.
TEST_F(DealWindowTest, TheLineEditTakesTheLeadingNumberAndRefusesNegativeCopies) {
  const QString serial =
      saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), deal({line("A1", "S1", "SCH1", dec(11), 5)}))
          .serial;
  ASSERT_FALSE(serial.isEmpty());
  frmEditYQ edit;
  edit.show();
  edit.SetForm({serial, "A1", "FIRST AGENT", "S1", "SCH1", "HIGH SCHOOL", "5", "A2", "S2", "SECOND AGENT"});
  edit.cmdUpdate_Click();
  const QStringList before = dealAmendments(serial);
  retype(edit.TxCopies, "-3");
  plat().clear();
  plat().answer(true);
  edit.cmdUpdate_Click();
  plat().answers.clear();
  EXPECT_EQ(plat().texts(), QStringList{kNegativeCopies}) << "refused before the question";
  EXPECT_EQ(edit.cmdUpdate->text(), "Update");
  EXPECT_EQ(rows("SELECT etrans_copies FROM circ_yqtrans"), QStringList{"5"});
  EXPECT_EQ(dealAmendments(serial), before);
  EXPECT_EQ(dealLines(serial), QStringList{"A1|SCH1|5"});

  retype(edit.TxCopies, "12abc");
  plat().clear();
  plat().answer(true);
  edit.cmdUpdate_Click();
  EXPECT_EQ(plat().texts(), QStringList{kDealLineEditQuestion});
  EXPECT_EQ(rows("SELECT etrans_copies FROM circ_yqtrans"), QStringList{"12"});
  EXPECT_EQ(dealAmendments(serial).last(), "BRV|2012-12-11|5|7|0|12|A1|SCH1");
  EXPECT_EQ(dealLines(serial), QStringList{"A1|SCH1|12"});
}

// A deal of another unit handed over by the report's drill-down leaves no unit behind: a deal
// of the working unit handed over next by the list, to the open window, loads with its lines.
TEST_F(DealWindowTest, EachHandOverLoadsItsDealWithItsOwnUnit) {
  const QString own =
      saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), deal({line("A1", "S1", "SCH1", dec(11), 5)}))
          .serial;
  addFarDeal();
  frmSolvanti::GetValues("YQU0200000001", "U02");
  auto* w = qobject_cast<frmSolvanti*>(openWindowNamed("frmSolvanti"));
  ASSERT_NE(w, nullptr);
  w->CmCancel_Click();
  ASSERT_EQ(w->GrYq->text(0, L::AgentName), "FAR AGENT");

  // The list's hand-over to the open window: the deal is loaded in the working unit.
  EntryForm::showRecord("frmSolvanti", own);
  EXPECT_EQ(w->LbSerialNo->text(), own);
  EXPECT_EQ(w->TxClientName->text(), "CLIENT");
  EXPECT_EQ(w->GrYq->text(0, L::AgentCode), "A1");
  EXPECT_EQ(w->GrYq->text(0, L::AgentName), "FIRST AGENT");
  EXPECT_EQ(w->GrYq->text(0, L::Flag), "1");

  // The report's hand-over to the open window takes its unit again.
  frmSolvanti::GetValues("YQU0200000001", "U02");
  w->CmCancel_Click();
  EXPECT_EQ(w->TxClientName->text(), "FAR CLIENT");
  EXPECT_EQ(w->GrYq->text(0, L::AgentName), "FAR AGENT");
  delete w;
  // A window opened afresh by the list loads in the working unit.
  EntryForm::showRecord("frmSolvanti", own);
  w = qobject_cast<frmSolvanti*>(openWindowNamed("frmSolvanti"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GrYq->text(0, L::AgentName), "FIRST AGENT");
  delete w;
}

// The deal list shows New, View and Delete (which do nothing), Excel and Close; the carry-over
// list Transfer, Excel and Close. Both right-align the amount, the copies and the two figures
// after them, and Enter in the From date goes to the To date.
TEST_F(DealWindowTest, TheDealListsShowTheirOwnButtonsAndAlignTheFigures) {
  saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), deal({line("A1", "S1", "SCH1", dec(11), 5)}));
  const struct {
    const char* window;
    QStringList buttons;
  } cases[]{{"frmSolvantiList", {"Close - F9", "Delete - F6", "Excel - F11", "New - F2", "View - F3"}},
            {"frmTransferSolvantiList", {"Close - F9", "Excel - F11", "Transfer - F2"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    auto* w = qobject_cast<DealListForm*>(WindowRegistry::open(c.window));
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(shownButtons(w), c.buttons);
    EXPECT_EQ(w->findChild<ReportSheetView*>("FbYQ"), w->FBook);
    w->DTYq->setFocus();
    QTest::keyClick(w->DTYq, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->DtTo);
    const ReportSheet& s = w->FBook->sheet();
    namespace C = DealListCol;
    for (int col = C::SlNo; col <= C::CanvassedBy; ++col) {
      const bool right = col == C::Amount || col == C::Copies || col == C::Receipts || col == C::Balance;
      EXPECT_EQ(s.style(1, col).hAlign == HAlign::Right, right) << col;
    }
    delete w;
  }
  auto* list = qobject_cast<DealListForm*>(WindowRegistry::open("frmSolvantiList"));
  QTest::keyClick(list, Qt::Key_F5);
  const ReportSheet& s = list->FBook->sheet();
  ASSERT_EQ(s.text(2, DealListCol::Serial), "YQU0100000001");
  EXPECT_EQ(s.text(2, DealListCol::Copies), "5");
  for (int col : {DealListCol::Amount, DealListCol::Copies, DealListCol::Receipts, DealListCol::Balance}) EXPECT_EQ(s.style(2, col).hAlign, HAlign::Right) << col;
  // View and Delete act on nothing.
  plat().clear();
  list->CmView->click();
  list->Command2->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(openWindowNamed("frmSolvanti"), nullptr);
  delete list;
}

// The product lookup lists the products of the connection's default schema, whichever year is
// open.
TEST_F(DealWindowTest, TheProductLookupReadsTheDefaultSchema) {
  db().exec("INSERT INTO productmaster (product_code, product_name, product_isvisible, product_active) VALUES"
            " ('BRV', 'EVENING', 0, 0), ('HID', 'HIDDEN', 1, 0), ('OLD', 'RETIRED', 0, 1)");
  const QString other = extraSchema("circulation");
  db().exec("INSERT INTO " + other + ".productmaster (product_code, product_name) VALUES ('ZZZ', 'OTHER YEAR')");
  ctx().FinDb = other;
  const LookupRequest r = dealProductLookup();
  EXPECT_EQ(storedValues(db(), r.sql, r.params), (QStringList{"BRV", "EVENING"}));
  EXPECT_EQ(r.title, "Product Help");
  EXPECT_EQ(r.formWidth, 4000);
}

}  // namespace

// A deal shown is saved only over the deal as it was shown: its header changed at another
// workstation after it was shown, the edit is refused, nothing of it is written and the deal is
// shown as stored; made again, it goes in.
TEST_F(DealWindowTest, ADealChangedElsewhereAfterItWasShownIsNotWrittenOver) {
  db().exec("INSERT IGNORE INTO productmaster (product_code, product_name) VALUES ('BRV', 'EVENING')");
  const QString serial =
      saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), deal({line("A1", "S1", "SCH1", dec(11), 5)}))
          .serial;
  frmSolvanti w;
  w.show();
  ctx().SelectedCode = serial;
  w.CmCancel_Click();
  ASSERT_EQ(w.TxClientName->text(), "CLIENT");
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    other.exec("UPDATE circ_yq SET yq_client_name = 'THEIRS', yq_address = 'THEIR STREET' WHERE yq_slno = ?", {serial});
  }
  const QString header = "SELECT CONCAT_WS('|', yq_client_name, yq_address, yq_no) FROM circ_yq WHERE yq_slno = ?";
  const QStringList before = rows(header, {serial});
  plat().clear();
  w.CmEdit->click();
  ASSERT_EQ(w.state(), EntryForm::State::EditEntry);
  retype(w.TxYqNo, "Y77");
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
  EXPECT_EQ(rows(header, {serial}), before);
  EXPECT_EQ(w.TxClientName->text(), "THEIRS");
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_EQ(w.GrYq->text(0, L::AgentCode), "A1");

  plat().clear();
  w.CmEdit->click();
  retype(w.TxYqNo, "Y77");
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(rows(header, {serial}), QStringList{"THEIRS|THEIR STREET|Y77"});
}

// The line edit writes back into the deal it was opened for: with the deal window moved on to
// another deal that has a line of the same agent, the update stores the first deal's line and
// leaves the deal shown alone; shown again, the first deal has the new copies. A deal New
// previewed and Cancel left hands no line to the line edit.
TEST_F(DealWindowTest, TheLineEditWritesBackOnlyIntoTheDealItWasOpenedFor) {
  const QString first =
      saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), deal({line("A1", "S1", "SCH1", dec(11), 5)}))
          .serial;
  const QString second =
      saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), deal({line("A1", "S1", "SCH1", dec(11), 5)}))
          .serial;
  ASSERT_NE(first, second);
  frmMain* main = frmMain::ensure();
  frmSolvanti w;
  w.show();
  const auto editLine = [&](int row) {
    w.GrYq->setCurrentIndex(w.GrYq->model()->index(row, L::Copies));
    main->action("mnuEditYQ")->trigger();
    return qobject_cast<frmEditYQ*>(main->openForm("frmEditYQ"));
  };
  ctx().SelectedCode = first;
  w.CmCancel_Click();
  frmEditYQ* edit = editLine(0);
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(edit->TxYqSerialno->text(), first);
  ctx().SelectedCode = second;
  w.CmCancel_Click();
  ASSERT_EQ(w.LbSerialNo->text(), second);
  edit->cmdUpdate_Click();
  retype(edit->TxCopies, "7");
  plat().answer(true);
  edit->cmdUpdate_Click();
  EXPECT_EQ(edit->cmdUpdate->text(), "Edit");
  EXPECT_EQ(w.GrYq->text(0, L::Copies), "5");
  EXPECT_EQ(db().scalar("SELECT etrans_copies FROM circ_yqtrans WHERE etrans_yq_slno = ?", {first}).toInt(), 7);
  EXPECT_EQ(db().scalar("SELECT etrans_copies FROM circ_yqtrans WHERE etrans_yq_slno = ?", {second}).toInt(), 5);

  // Back on the first deal, the next update shows in its row.
  ctx().SelectedCode = first;
  w.CmCancel_Click();
  EXPECT_EQ(w.GrYq->text(0, L::Copies), "7");
  edit->cmdUpdate_Click();
  retype(edit->TxCopies, "9");
  plat().answer(true);
  edit->cmdUpdate_Click();
  EXPECT_EQ(w.GrYq->text(0, L::Copies), "9");
  edit->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // New and Cancel: the previewed serial's rows are no deal of this window's.
  w.CmNew_Click();
  w.CmCancel_Click();
  w.GrYq->setText(0, L::AgentCode, "A1");
  w.GrYq->setText(0, L::Copies, "3");
  EXPECT_EQ(editLine(0), nullptr);
  delete main;
}

// The lines shown are part of the deal as it was shown: a line changed or stored at another
// workstation after the deal was shown (its header unchanged) refuses the edit in the same way;
// nothing of it is written, and the deal is shown with its lines as stored.
TEST_F(DealWindowTest, ADealWhoseLinesChangedElsewhereIsNotWrittenOver) {
  db().exec("INSERT IGNORE INTO productmaster (product_code, product_name) VALUES ('BRV', 'EVENING')");
  const struct {
    const char* name;
    const char* change;
    int linesShown;
  } cases[]{
      {"line changed", "UPDATE circ_yqtrans SET etrans_copies = 9 WHERE etrans_yq_slno = ?", 1},
      {"line stored", "INSERT INTO circ_yqtrans (unit_code, etrans_yq_slno, etrans_agent_code, etrans_sub_code,"
                      " etrans_start_date, etrans_status, etrans_copies, etrans_agent_serialno) VALUES"
                      " ('U01', ?, 'A1', 'DEFAULT', '2012-12-12', 0, 4, 'S1')",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frmSolvanti w;
    const QString serial = showOneLineDeal(w);
    {
      Db other("other_" + suffix);
      test::connectTo(other, circDb);
      other.exec(c.change, {serial});
    }
    const QString header = "SELECT yq_no FROM circ_yq WHERE yq_slno = ?";
    const QString lines = "SELECT CONCAT_WS('|', etrans_agent_code, etrans_copies) FROM circ_yqtrans"
                          " WHERE etrans_yq_slno = ? ORDER BY etrans_copies";
    const QStringList before = rows(header, {serial}) + rows(lines, {serial});
    editDealNo(w, "Y77");
    EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
    EXPECT_EQ(rows(header, {serial}) + rows(lines, {serial}), before);
    EXPECT_EQ(w.state(), EntryForm::State::Browse);
    EXPECT_EQ(w.GrYq->filledRows(L::AgentCode), c.linesShown);

    // Made again over the deal as stored, it goes in.
    editDealNo(w, "Y77");
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
    EXPECT_EQ(rows(header, {serial}), QStringList{"Y77"});
  }
}
