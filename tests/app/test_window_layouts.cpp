// Layouts a newcomer tripped over: the scheme master's duration boxes and its Delete button, the
// amendment window's reason box, the agent list's area column, the agent lookups' code column.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/core/ReportSheet.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "accounts/core/AccountLookups.h"
#include "masters/core/AgentList.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

class WindowLayouts : public test::DbTest {
 protected:
  QWidget* open(const QString& name) {
    QWidget* w = WindowRegistry::create(name);
    EXPECT_NE(w, nullptr);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
  }
  // Where a control stands in its window.
  static QRect placeOf(const QWidget* c, const QWidget* window) { return QRect(c->mapTo(window, QPoint()), c->size()); }
  static QLabel* labelOf(QWidget* window, const QString& text) {
    for (QLabel* l : window->findChildren<QLabel*>())
      if (l->text() == text && l->isVisible()) return l;
    return nullptr;
  }
};

}  // namespace

TEST_F(WindowLayouts, SchemeMasterDurationAndButtonsStandApart) {
  std::unique_ptr<QWidget> w(open("frmSchemeMaster"));
  QWidget* years = w->findChild<QLineEdit*>("TxYears");
  QWidget* months = w->findChild<QLineEdit*>("TxMonths");
  QWidget* days = w->findChild<QLineEdit*>("TxDays");
  QLabel* monthsLabel = labelOf(w.get(), "Months");
  QLabel* daysLabel = labelOf(w.get(), "Days");
  ASSERT_TRUE(monthsLabel && daysLabel);
  const QList<QWidget*> row{years, monthsLabel, months, daysLabel, days};
  for (int i = 0; i + 1 < row.size(); ++i) {
    const QRect a = placeOf(row[i], w.get()), b = placeOf(row[i + 1], w.get());
    EXPECT_FALSE(a.intersects(b)) << i;
    EXPECT_LT(a.left(), b.left()) << i;  // left to right in this order
  }
  // Delete stands in the row of buttons, after Edit and before Cancel, inside the window.
  auto* edit = w->findChild<QPushButton*>("CmEdit");
  auto* del = w->findChild<QPushButton*>("CmDelete");
  auto* cancel = w->findChild<QPushButton*>("CmCancel");
  const QRect d = placeOf(del, w.get());
  EXPECT_TRUE(del->isVisible());
  EXPECT_EQ(d.top(), placeOf(edit, w.get()).top());
  EXPECT_GT(d.left(), placeOf(edit, w.get()).right());
  EXPECT_LT(d.right(), placeOf(cancel, w.get()).left());
  EXPECT_TRUE(w->rect().contains(d));
}

TEST_F(WindowLayouts, AmendmentReasonBoxReachesAcrossItsRow) {
  db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Daily')");
  std::unique_ptr<QWidget> w(open("frmAmendments"));
  const QRect reason = placeOf(w->findChild<QLineEdit*>("TxReason"), w.get());
  const QRect minus = placeOf(w->findChild<QLineEdit*>("TxMinus"), w.get());
  const QRect plus = placeOf(w->findChild<QLineEdit*>("TxPlus"), w.get());
  EXPECT_EQ(reason.left(), plus.left());
  EXPECT_EQ(reason.right(), minus.right());
}

TEST(AgentListAreaColumn, GrowsToTheLongestAreaName) {
  ReportSheet s;
  layOutAgentListSheet(s);
  const int area = AgentListCol::Area;
  const int given = s.columnWidth(area);
  AgentListRow shortName, longName;
  shortName.areaName = "Pala";
  longName.areaName = "Kottayam Town North Extension";
  fillAgentListSheet(s, {shortName});
  EXPECT_EQ(s.columnWidth(area), given);  // never narrower than its width
  fillAgentListSheet(s, {shortName, longName});
  const int wide = s.columnWidth(area);
  EXPECT_GT(wide, given);
  // Wide enough for the name in the body font: a character is 256 units at 10 points.
  EXPECT_GE(wide, int(longName.areaName.size() * s.style(3, area).font.size / 10.0 * 256));
}

TEST(LookupSearchBox, WhiteTextOnDarkRed) {
  frmListView lv;
  auto* search = lv.findChild<QLineEdit*>("txtSearch");
  ASSERT_NE(search, nullptr);
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    EXPECT_EQ(search->palette().color(g, QPalette::Base), QColor(128, 64, 64)) << g;
    EXPECT_EQ(search->palette().color(g, QPalette::Text), QColor(Qt::white)) << g;
  }
  // Drawn so: the typed text's pixels are light on the dark red.
  search->resize(200, 24);
  search->setText("WWWW");
  search->deselect();
  const QImage img = search->grab().toImage();
  int light = 0, dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width() / 2; ++x) {
      const QColor c(img.pixel(x, y));
      if (c.lightness() > 200) ++light;
      if (c.lightness() < 40) ++dark;
    }
  EXPECT_GT(light, 20);
  EXPECT_EQ(dark, 0);
}

// The agents' lookups show the codes a site gives its agents whole ("AGBRN000123"), within the
// lookup's own width: the name column gives up the room.
TEST_F(WindowLayouts, AgentLookupsShowLongAgentCodesWhole) {
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_stall) VALUES ('U01', 'S1', 'Ravi', 1)");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
            " ('U01', 'S1', 'AGBRN000123', 'ZAV')");
  ctx().ProductCode = "ZAV";
  const WorkingYear year = WorkingYear::current();
  for (const LookupRequest& r :
       {receiptAgentLookupRequest(year, ""), chequeAgentLookupRequest(year, ""), journalAgentLookupRequest(year, "")}) {
    frmListView lv;
    ASSERT_TRUE(lv.load(r));
    auto* grid = lv.findChild<QTableView*>("GrHelp");
    ASSERT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), "AGBRN000123");
    EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance("AGBRN000123") + 8);
    int shown = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) shown += grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
    EXPECT_LE(shown, grid->width());
  }
}
