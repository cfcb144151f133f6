// The lookup window: what it lists, its keys, and what it hands back in LookupResult1..7.
#include <gtest/gtest.h>

#include "common/core/WorkingContext.h"
#include "common/ui/frmListView.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

class ListViewTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("CREATE TABLE pick (n INT, code VARCHAR(10), name VARCHAR(60), place VARCHAR(60), d DATE, x VARCHAR(10), "
              "y VARCHAR(10), z VARCHAR(10), w VARCHAR(10))");
  }
  // `rows` rows: code C0001.., name "Name 0001".., a date on the first.
  void fill(int rows) {
    db().exec("SET SESSION max_recursive_iterations = 100000");
    db().exec("INSERT INTO pick WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
              "SELECT n, CONCAT('C', LPAD(n, 4, '0')), CONCAT('Name ', LPAD(n, 4, '0')), CONCAT('Place ', n), "
              "IF(n = 1, '2012-12-10', NULL), 'x', 'y', 'z', 'w' FROM s",
              {rows});
  }
  LookupRequest request(int displayFields = 7, const QString& where = "1 = 1", const QVariantList& params = {}) {
    return {"SELECT code, name, place, d, n, x, y, z, w FROM pick WHERE " + where + " ORDER BY n", params, displayFields,
            "Pick", 6000, {{0, "Code"}, {4000, "Name"}, {1200, "Place"}, {900, "Date"}, {700, "N"}, {700, "X"},
                           {700, "Y"}, {700, "Z"}}};
  }
  QStringList results() {
    QStringList r;
    for (int i = 1; i <= 7; ++i) r << ctx().lookupResult(i);
    return r;
  }
  void preset() {
    for (int i = 1; i <= 7; ++i) ctx().lookupResult(i) = "old";
  }
  std::unique_ptr<frmListView> opened(const LookupRequest& r) {
    auto w = std::make_unique<frmListView>();
    EXPECT_TRUE(w->load(r));
    w->show();
    QApplication::processEvents();
    return w;
  }
};

const QStringList kOld{"old", "old", "old", "old", "old", "old", "old"};
const QStringList kEmpty{"", "", "", "", "", "", ""};
QStringList rowOf(int n, bool date = false) {
  return {QString("C%1").arg(n, 4, 10, QChar('0')), QString("Name %1").arg(n, 4, 10, QChar('0')),
          QString("Place %1").arg(n), date ? "10-Dec-2012" : "", QString::number(n), "x", "y"};
}

}  // namespace

TEST_F(ListViewTest, NoRowsShowsNothingAndKeepsTheResults) {
  preset();
  frmListView::ShowForm(request());  // would block if it opened
  EXPECT_EQ(results(), kOld);
  frmListView w;
  EXPECT_FALSE(w.load(request()));
}

// Thousands of rows at once; the bound value of the query travels apart from its text.
TEST_F(ListViewTest, ListsEveryRowWithTheColumnRules) {
  fill(5000);
  db().exec("UPDATE pick SET name = NULL, place = 'O''Neil \\\\ ഓണം' WHERE n = 2");
  // Fields beyond DisplayFields (7) stay out of the grid.
  auto w = opened(request(7, "place <> ?", {"Place 3"}));
  GridModel* m = w->model();
  EXPECT_EQ(m->recordCount(), 4999);
  EXPECT_EQ(m->rowCount(), 5009);  // grown 10 at a time, an empty row after the last
  EXPECT_EQ(w->windowTitle(), "Pick");
  EXPECT_EQ(w->width(), 400);  // 6,000 twips
  EXPECT_EQ(test::gridRow(m, 0), (QStringList{"", "C0001", "Name 0001", "Place 1", "10-Dec-2012", "1", "x", "y", "", "", ""}));
  EXPECT_EQ(test::gridRow(m, 1), (QStringList{"", "C0002", "", "O'Neil \\ ഓണം", "", "2", "x", "y", "", "", ""}));
  EXPECT_EQ(m->text(2, 1), "C0004");
  EXPECT_TRUE(w->GrHelp->isColumnHidden(0));
  EXPECT_TRUE(w->GrHelp->isColumnHidden(1));          // width 0: hidden, still returned
  EXPECT_EQ(w->GrHelp->columnWidth(2), 3550 / 15);    // the scroll bar's 450 twips taken off
  EXPECT_EQ(w->GrHelp->columnWidth(3), 80);
  EXPECT_TRUE(w->GrHelp->isColumnHidden(9));
  EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
  EXPECT_EQ(w->focusWidget(), w->txtSearch);
  // Row 1 stays current while the list opens scrolled towards its end.
  EXPECT_EQ(w->GrHelp->currentRow(), 0);
  EXPECT_GT(w->GrHelp->rowAt(0), 4900);
}

TEST_F(ListViewTest, GridGrowthAndOpeningScroll) {
  struct Case {
    int rows, gridRows, topRow;
  } cases[] = {{16, 99, 0}, {40, 99, 24}, {98, 99, -1}, {99, 109, -1}};
  for (const Case& c : cases) {
    db().exec("DELETE FROM pick");
    fill(c.rows);
    auto w = opened(request());
    EXPECT_EQ(w->model()->rowCount(), c.gridRows) << c.rows;
    if (c.topRow >= 0) {
      EXPECT_EQ(w->GrHelp->rowAt(0), c.topRow) << c.rows;
    }
  }
}

TEST_F(ListViewTest, TypeAheadSearchAndTheWaysOut) {
  fill(3000);
  db().exec("UPDATE pick SET name = CONCAT('ab', n) WHERE n IN (2500, 2700)");
  db().exec("UPDATE pick SET name = 'ABBA' WHERE n = 2600");
  struct Case {
    const char* what;
    std::function<void(frmListView&)> act;
    QStringList returned;
    bool closed;
  } cases[] = {
      {"Esc at once returns row 1", [](frmListView& w) { QTest::keyClick(&w, Qt::Key_Escape); }, rowOf(1, true), true},
      {"Enter in the search box returns the row found",
       [](frmListView& w) {
         QTest::keyClicks(w.txtSearch, "aB");
         QTest::keyClick(w.txtSearch, Qt::Key_Return);
       },
       [] { auto r = rowOf(2500); r[1] = "ab2500"; return r; }(), true},
      {"Esc anywhere returns the search position",
       [](frmListView& w) {
         QTest::keyClicks(w.txtSearch, "abb");
         w.GrHelp->setFocus();
         QTest::keyClick(w.GrHelp, Qt::Key_Escape);
       },
       [] { auto r = rowOf(2600); r[1] = "ABBA"; return r; }(), true},
      {"no match: Enter returns seven empty values",
       [](frmListView& w) {
         QTest::keyClicks(w.txtSearch, "zz");
         QTest::keyClick(w.txtSearch, Qt::Key_Return);
       },
       kEmpty, true},
      {"Down moves to the grid; moving there rewrites the results; Enter returns the row",
       [](frmListView& w) {
         QTest::keyClicks(w.txtSearch, "Name 0005");
         QTest::keyClick(w.txtSearch, Qt::Key_Down);
         EXPECT_EQ(w.focusWidget(), w.GrHelp);
         EXPECT_EQ(w.GrHelp->currentRow(), 4);
         QTest::keyClick(w.GrHelp, Qt::Key_Down);
         EXPECT_EQ(ctx().LookupResult1, "C0006");
         EXPECT_TRUE(w.isVisible());
         QTest::keyClick(w.GrHelp, Qt::Key_Return);
       },
       rowOf(6), true},
      {"emptying the box: row 1 current, results 1 and 2 empty, Enter gives the last row found",
       [](frmListView& w) {
         QTest::keyClicks(w.txtSearch, "name 0007");
         w.txtSearch->clear();
         EXPECT_EQ(w.GrHelp->currentRow(), 0);
         auto r = rowOf(1, true);
         r[0] = r[1] = "";
         EXPECT_EQ(ctx().LookupResult1, "");
         EXPECT_EQ(ctx().LookupResult3, "Place 1");
         QTest::keyClick(w.txtSearch, Qt::Key_Return);
       },
       rowOf(7), true},
      {"double click on an empty row below the data",
       [](frmListView& w) {
         const QModelIndex i = w.model()->index(3005, 2);
         w.GrHelp->scrollTo(i);
         const QRect r = w.GrHelp->visualRect(i);
         QTest::mouseClick(w.GrHelp->viewport(), Qt::LeftButton, {}, r.center());
         QTest::mouseDClick(w.GrHelp->viewport(), Qt::LeftButton, {}, r.center());
       },
       kEmpty, true},
      {"closing with the title bar keeps what the last move wrote",
       [](frmListView& w) {
         QTest::keyClicks(w.txtSearch, "Name 0009");
         w.close();
       },
       rowOf(9), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    preset();
    auto w = opened(request());
    c.act(*w);
    EXPECT_EQ(results(), c.returned);
    EXPECT_EQ(!w->isVisible(), c.closed);
  }
  // Closing at once with the title bar leaves the values from before the call.
  preset();
  auto w = opened(request());
  w->close();
  EXPECT_EQ(results(), kOld);
}

TEST_F(ListViewTest, SearchWalkEndsAtTheFirstRowWithoutACode) {
  fill(50);
  db().exec("UPDATE pick SET code = NULL WHERE n = 20");
  auto w = opened(request(2));
  QTest::keyClicks(w->txtSearch, "Name 0030");
  EXPECT_EQ(w->SearchRow, 20);
  EXPECT_EQ(w->GrHelp->currentRow(), 0);
  // Enter returns the row where the walk stopped, as it stands.
  QTest::keyClick(w->txtSearch, Qt::Key_Return);
  EXPECT_EQ(results(), (QStringList{"", "Name 0020", "", "", "", "", ""}));
  // With two fields shown, columns 3 to 7 come back empty.
  auto w2 = opened(request(2));
  QTest::keyClicks(w2->txtSearch, "name 0003");
  QTest::keyClick(w2->txtSearch, Qt::Key_Return);
  EXPECT_EQ(results(), (QStringList{"C0003", "Name 0003", "", "", "", "", ""}));
}

TEST_F(ListViewTest, ShowFormIsModalAndReturnsTheChoice) {
  fill(30);
  test::onNextModal([](QWidget* w) {
    auto* lv = qobject_cast<frmListView*>(w);
    ASSERT_NE(lv, nullptr);
    QTest::keyClicks(lv->txtSearch, "name 0012");
    QTest::keyClick(lv->txtSearch, Qt::Key_Return);
  });
  frmListView::ShowForm(request());
  EXPECT_EQ(results(), rowOf(12));
  // More fields asked for than the query has is an error of the caller.
  LookupRequest bad = request();
  bad.sql = "SELECT code, name FROM pick";
  EXPECT_THROW(frmListView::ShowForm(bad), DbError);
}
