/*
 * Drives the agent list window with key presses and clicks, then checks the sheet, the title, the
 * exported workbook and the calls made to the agent master. A search control or F5 fills the sheet
 * and puts the caption in the window title, and the export suggests that caption as its file name.
 * Row 1 of the sheet is the header, so the first agent stands in row 2. Messages and save requests
 * are recorded by plat(), and its replies are set before the action that needs them. ctx() carries
 * the year state and the selected code between the windows.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "AgentFixture.h"
#include "app/ui/frmMain.h"
#include "common/core/Audit.h"
#include "common/ui/ReportSheetModel.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "masters/ui/AgentMasterLink.h"
#include "masters/ui/frmAgentList.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using namespace circ::test;

namespace {

// The agent master as the list sees it: what it was asked to do, and the serial handed over.
class AgentMasterStandIn : public QWidget, public AgentMasterLink {
 public:
  void CmNew_Click() override { calls << "new"; }
  // Records SelectedCode as it is at the moment of the call, so a list that set the code after
  // calling would fail the test.
  void CmCancel_Click() override { calls << "show " + ctx().SelectedCode; }
  // Static because the registry's factory creates the object and the test holds no pointer to it.
  // The list outlives each instance, so a test clears it before use.
  static inline QStringList calls;
};

}  // namespace

class AgentListWindow : public AgentTest {
 protected:
  void SetUp() override {
    AgentTest::SetUp();
    storeListedAgents();
  }

  ReportSheet& sheet(frmAgentList& w) { return w.FBookAgent->sheet(); }

  // The agent codes of the rows below the header.
  QStringList listed(frmAgentList& w) {
    QStringList out;
    // Starts below the header, so a sheet with only its header gives an empty list.
    for (int r = 2; r <= sheet(w).rowCount(); ++r) out << sheet(w).text(r, AgentListCol::Code);
    return out;
  }

  // A real click, or double click, on a cell of the sheet's body.
  static void clickCell(frmAgentList& w, int row, int column, bool twice = false) {
    // Comes first, so that the model mapping and the cell geometry below are read after the pane
    // has been synced.
    w.FBookAgent->sync();
    QTableView* body = w.FBookAgent->pane(ReportSheetView::Main);
    const auto* m = w.FBookAgent->paneModel(ReportSheetView::Main);
    const QModelIndex ix = body->model()->index(m->modelRow(row), m->modelColumn(column));
    // A cell scrolled out of view has its rectangle outside the viewport, and a click there would
    // miss it.
    body->scrollTo(ix);
    const QPoint at = body->visualRect(ix).center();
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(body->viewport(), Qt::LeftButton, {}, at);
  }
};

TEST_F(AgentListWindow, OpensWithTheHeadersAndListsNothingUntilAsked) {
  EXPECT_TRUE(WindowRegistry::has("frmAgentList"));
  frmAgentList w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Agent List");
  ReportSheet& s = sheet(w);
  // Only the header row exists until a search is made.
  EXPECT_EQ(s.rowCount(), 1);
  EXPECT_EQ(s.columnCount(), AgentListCol::Count);
  // The heads and widths as the list has always laid them.
  QStringList laid;
  for (int c = AgentListCol::Serial; c <= AgentListCol::Count; ++c) laid << s.text(1, c) + ":" + QString::number(s.columnWidth(c));
  EXPECT_EQ(laid.join('|'), "Sl No:1200|Code:2000|Agent Name:6000|Location:6000|Address 1:6000|Address 2:6000|"
                            "Address 3:0|Phone:4000|Agent Serial No:0|:0|Promoter:5000|Copy:1200|Comm in %:2500|"
                            "Comm:2000|Stall:2000|Area:2000|SEC in %:2000|Sec %:2000");
  for (int c = AgentListCol::Serial; c <= AgentListCol::Count; ++c) {
    SCOPED_TRACE(c);
    // Sheet columns count from 1 and the column table from 0, hence c - 1: column 2, Code, is
    // entry 1.
    EXPECT_EQ(s.text(1, c), agentListColumns()[c - 1].caption);
    EXPECT_EQ(s.columnWidth(c), agentListColumns()[c - 1].width);
    const CellStyle& st = s.style(1, c);
    EXPECT_EQ(st.font.name, "ARIAL");
    EXPECT_EQ(st.font.size, 8);
    // Headings 1 to 11 are bold; from column 12, Copy, they are plain and right-aligned.
    EXPECT_EQ(st.font.bold, c < 12);
    EXPECT_EQ(st.borders, EdgeAll);
    EXPECT_TRUE(st.filled);
    EXPECT_EQ(st.fill, SheetColor::LightGrey);
    if (c >= 12) {
      EXPECT_TRUE(st.hAlign == HAlign::Right && st.vAlign == VAlign::Centre);
    }
  }
  // These are the three columns laid out with width 0 above.
  EXPECT_TRUE(s.isColumnHidden(7) && s.isColumnHidden(9) && s.isColumnHidden(10));
  QStringList saleTypes;
  for (int i = 0; i < w.CbSaleType->count(); ++i) saleTypes << w.CbSaleType->itemText(i);
  EXPECT_EQ(saleTypes, (QStringList{"", "Sale", "Solvanti", "Sponsor"}));
  // No entry is chosen at the start, which differs from index 0, the empty entry a user can pick.
  EXPECT_EQ(w.CbSaleType->currentIndex(), -1);
  for (QCheckBox* box : {w.ChActive, w.ChInactive, w.ChkSalary, w.ChkStall}) EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(w.CmExcel->text(), "Excel - F11");

  // Export before any fill finds nothing to write.
  QTest::keyClick(&w, Qt::Key_F11);
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  EXPECT_TRUE(plat().saveCalls.empty());
}

TEST_F(AgentListWindow, TheSearchControlsFillTheSheetAndTheCaption) {
  frmAgentList w;
  w.show();
  // The steps share one window and run in order. Each starts from the controls as the step before
  // left them, so moving or removing one changes what the later ones find.
  struct Step {
    const char* what;
    std::function<void()> act;
    QStringList codes;
    QString caption;
  };
  const std::vector<Step> steps = {
      {"F5", [&] { QTest::keyClick(&w, Qt::Key_F5); }, {"A100", "B200", "C300"},
       "Agent List      [ALL]   [3   Agents]"},
      {"Active clicked", [&] { QTest::mouseClick(w.ChActive, Qt::LeftButton); }, {"A100", "C300"},
       "Agent List      [Active]   [2   Agents]"},
      {"Inactive too", [&] { QTest::mouseClick(w.ChInactive, Qt::LeftButton); }, {"A100", "B200", "C300"},
       "Agent List      [ALL]   [3   Agents]"},
      {"only Inactive", [&] { QTest::mouseClick(w.ChActive, Qt::LeftButton); }, {"B200"},
       "Agent List      [Disabled]  [1   Agents]"},
      {"Salary", [&] {
         // Inactive is still ticked from the step before, so this click clears it and leaves
         // Salary as the only condition.
         QTest::mouseClick(w.ChInactive, Qt::LeftButton);
         QTest::mouseClick(w.ChkSalary, Qt::LeftButton);
       },
       {"B200"}, "Agent List      [ALL]   [1   Agents]"},
      {"Stall", [&] {
         QTest::mouseClick(w.ChkSalary, Qt::LeftButton);
         QTest::mouseClick(w.ChkStall, Qt::LeftButton);
       },
       {"A100"}, "Agent List      [ALL]   [1   Agents]"},
      {"name from its start, Enter", [&] {
         QTest::mouseClick(w.ChkStall, Qt::LeftButton);
         QTest::keyClicks(w.TxSearch, "RA");
         QTest::keyClick(w.TxSearch, Qt::Key_Return);
       },
       {"A100", "B200"}, "Agent List      [ALL]   [2   Agents]"},
      {"location, Enter", [&] {
         w.TxSearch->clear();
         QTest::keyClicks(w.TxLocation, "ALU");
         QTest::keyClick(w.TxLocation, Qt::Key_Return);
       },
       {"B200"}, "Agent List      [ALL]   [1   Agents]"},
      {"serial in the code box, Enter", [&] {
         // The code box also searches the serial: 0003 is found inside AG00003, which belongs to
         // C300.
         w.TxLocation->clear();
         QTest::keyClicks(w.TxCode, "0003");
         QTest::keyClick(w.TxCode, Qt::Key_Return);
       },
       {"C300"}, "Agent List      [ALL]   [1   Agents]"},
      {"nothing found", [&] {
         // The box still holds 0003, so the search is for 0003X, which matches neither a code nor
         // a serial.
         QTest::keyClicks(w.TxCode, "X");
         QTest::keyClick(w.TxCode, Qt::Key_Return);
       },
       {}, "Agent List      [ALL]   [0   Agents]"},
      {"a sale type takes effect at the next fill", [&] {
         w.TxCode->clear();
         // Index 3 is Sponsor. Choosing it is followed by F5, as the list is only expected to
         // change with the next fill.
         w.CbSaleType->setCurrentIndex(3);
         QTest::keyClick(&w, Qt::Key_F5);
       },
       {"B200"}, "Agent List      [ALL]   [1   Agents]"},
      {"the empty sale type lists every type", [&] {
         w.CbSaleType->setCurrentIndex(0);
         QTest::keyClick(&w, Qt::Key_F5);
       },
       {"A100", "B200", "C300"}, "Agent List      [ALL]   [3   Agents]"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(listed(w), s.codes) << s.what;
    EXPECT_EQ(w.windowTitle(), s.caption) << s.what;
    // The counter includes the header: three agents give 4, and an empty result gives 1.
    EXPECT_EQ(w.rowCounter(), 1 + int(s.codes.size())) << s.what;
  }
  // Even the search that found nothing must not raise a message.
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(AgentListWindow, ARowShowsEveryColumnInTheBodyFormat) {
  frmAgentList w;
  w.show();
  QTest::keyClick(&w, Qt::Key_F5);
  const ReportSheet& s = sheet(w);
  QStringList row2;
  for (int c = AgentListCol::Serial; c <= AgentListCol::Count; ++c) row2 << s.text(2, c);
  // The ninth value repeats the agent code in a hidden column with no heading, and the hidden
  // tenth holds the serial.
  EXPECT_EQ(row2, (QStringList{"1", "A100", "RAVI STORES", "KOCHI", "MAIN ROAD", "", "", "0484", "A100", "AG00001",
                               "ANIL", "35", "Yes", "27.5", "Yes", "TOWN", "Yes", "5"}));
  namespace C = AgentListCol;
  // The type of the cell is checked apart from its text, because "35" reads the same whether
  // stored as a number or as text.
  for (int c : {C::Serial, C::Copies, C::Commission, C::SecurityContribution}) EXPECT_TRUE(s.isNumber(2, c)) << c;
  EXPECT_FALSE(s.isNumber(2, C::Phone));  // a phone number stays text
  EXPECT_TRUE(s.isEmpty(2, C::Address2));
  EXPECT_EQ(s.text(3, C::Serial), "2");
  EXPECT_EQ(s.text(3, C::Copies), "0");  // no copy lines
  EXPECT_EQ(s.text(3, C::CommissionInPercent), "No");
  for (int c = C::Serial; c <= C::Count; ++c) {
    const CellStyle& st = s.style(3, c);
    EXPECT_EQ(st.font.name, "ARIAL");
    EXPECT_EQ(st.font.size, 8);
    EXPECT_FALSE(st.font.bold);
    EXPECT_EQ(st.vAlign, VAlign::Centre);
    // The split at column 12 matches the header, and it holds for text such as Yes and TOWN too.
    EXPECT_EQ(st.hAlign, c >= 12 ? HAlign::Right : HAlign::Left) << c;
  }
}

TEST_F(AgentListWindow, ALongListEndsInViewWithTheActiveCellBelowIt) {
  for (int i = 1; i <= 30; ++i) {
    // Pads to two digits, so 1 becomes 01 and each agent gets a distinct code of equal length.
    const QString n = QString("%1").arg(i, 2, 10, QChar('0'));
    storeAgent("BULK" + n, "BULK", {line("X" + n, "ZAV")});
  }
  frmAgentList w;
  w.show();
  QTest::keyClick(&w, Qt::Key_F5);
  // 30 new agents and the 3 stored ones fill rows 2 to 34.
  EXPECT_EQ(w.rowCounter(), 34);
  EXPECT_EQ(sheet(w).topRow(), 34 - 15);
  // One row below the last agent, so no listed agent is active after a fill.
  EXPECT_EQ(sheet(w).activeRow(), 35);

  // A fill that finds fewer agents leaves no rows of the longer one behind.
  QTest::keyClicks(w.TxSearch, "MANI");
  QTest::keyClick(w.TxSearch, Qt::Key_Return);
  EXPECT_EQ(listed(w), QStringList{"C300"});
}

TEST_F(AgentListWindow, ExportWritesTheSheetUnderTheCaption) {
  frmAgentList w;
  w.show();
  QTest::mouseClick(w.ChActive, Qt::LeftButton);
  // Must be set before the click, since the save request is answered while the click is being
  // handled.
  plat().acceptSuggested = true;
  QTest::mouseClick(w.CmExcel, Qt::LeftButton);
  // The first save call is read below, so the test stops if there is none.
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  const QString caption = "Agent List      [Active]   [2   Agents]";
  EXPECT_EQ(plat().saveCalls[0].suggested, caption);
  EXPECT_EQ(plat().saveCalls[0].folder, exportFolder());
  const QString file = QDir(exportFolder()).filePath(caption + ".xlsx");
  ASSERT_TRUE(QFileInfo::exists(file));
  EXPECT_TRUE(plat().messages.empty());

  const ReadSheet book = readBack(file);
  EXPECT_EQ(book.values["A1"], "Sl No");
  EXPECT_EQ(book.values["R1"], "Sec %");
  EXPECT_EQ(book.values["B2"], "A100");
  EXPECT_EQ(book.values["J2"], "AG00001");  // the hidden serial travels with the file
  EXPECT_EQ(book.values["L2"], "35");
  EXPECT_TRUE(book.numeric["L2"]);
  EXPECT_EQ(book.values["B3"], "C300");
  // Two active agents take rows 2 and 3, and nothing may follow them.
  EXPECT_FALSE(book.values.contains("B4"));
  QList<int> hidden;
  // A column entry in the workbook can span a range from min to max, so each range is spread into
  // single numbers before comparing; 9 and 10 may share one entry.
  for (const ReadSheet::Col& c : book.cols)
    if (c.hidden)
      for (int i = c.min; i <= c.max; ++i) hidden << i;
  EXPECT_EQ(hidden, (QList<int>{7, 9, 10}));

  // Writing over it needs a Yes.
  plat().answer(false);
  // The suggested name is still accepted and the caption has not changed, so this export meets the
  // file just written.
  QTest::keyClick(&w, Qt::Key_F11);
  // The whole message list is compared, so the overwrite question must be the only message of both
  // exports.
  EXPECT_EQ(plat().texts(), QStringList{kOverwriteText});
}

TEST_F(AgentListWindow, NewAndViewOpenTheAgentMaster) {
  WindowRegistry::add("frmAgentMaster", [] { return static_cast<QWidget*>(new AgentMasterStandIn); });
  AgentMasterStandIn::calls.clear();
  frmMain* main = mainWindow();
  auto* w = dynamic_cast<frmAgentList*>(main->OpenChildForm("frmAgentList"));
  ASSERT_NE(w, nullptr);

  // With FinDefault off, New must show the year message and never reach the agent master.
  ctx().FinDefault = false;
  QTest::keyClick(w, Qt::Key_F2);
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  EXPECT_TRUE(AgentMasterStandIn::calls.isEmpty());
  ctx().FinDefault = true;
  QTest::mouseClick(w->CmNew, Qt::LeftButton);
  EXPECT_EQ(AgentMasterStandIn::calls, QStringList{"new"});

  // View acts on a row the user picked, in any year.
  ctx().FinDefault = false;
  AgentMasterStandIn::calls.clear();
  QTest::keyClick(w, Qt::Key_F5);
  QTest::keyClick(w, Qt::Key_F3);  // the active cell lies below the list
  EXPECT_TRUE(AgentMasterStandIn::calls.isEmpty());
  // Row 3 holds the second agent, B200. The click only makes the row active, and View then hands
  // over its serial AG00002 rather than its code.
  clickCell(*w, 3, 2);
  QTest::mouseClick(w->CmView, Qt::LeftButton);
  // A double click on the third agent opens it without the View button.
  clickCell(*w, 4, 3, true);
  // Exactly two entries also shows that the single clicks opened nothing.
  EXPECT_EQ(AgentMasterStandIn::calls, (QStringList{"show AG00002", "show AG00003"}));
  EXPECT_EQ(ctx().SelectedCode, "AG00003");
  delete main;
}

TEST_F(AgentListWindow, EscapeAndCloseEndTheWindow) {
  // Each pass uses a new window, as the one before has been closed. Escape goes to the search box,
  // so it has to work while the user is typing there.
  for (bool escape : {true, false}) {
    frmAgentList w;
    w.show();
    if (escape)
      QTest::keyClick(w.TxSearch, Qt::Key_Escape);
    else
      QTest::mouseClick(w.CmClose, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible()) << escape;
  }
}
