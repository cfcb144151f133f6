#pragma once
// Takes the row of the next lookup window that typing `search` finds.
#include <QLineEdit>
#include <QtTest/QTest>

#include "common/ui/frmListView.h"
#include "support/WidgetTest.h"

namespace circ::test {

inline void answerNextLookup(const QString& search) {
  onNextModal([search](QWidget* w) {
    auto* lv = qobject_cast<frmListView*>(w);
    ASSERT_NE(lv, nullptr);
    QTest::keyClicks(lv->txtSearch, search);
    QTest::keyClick(lv->txtSearch, Qt::Key_Return);
  });
}

// What a lookup window showed: its caption and width, per column 1 to 4 its header and width
// (0 for a hidden one), in pixels, and column 1 of every row.
struct ShownLookup {
  bool opened = false;
  QString title;
  int width = 0;
  QStringList headers;
  QList<int> widths;
  QStringList rows;
};

// F1 in `box`: the lookup that opens is read, then the row that `search` finds is taken, or,
// with an empty search, the lookup is closed with its close box.
inline ShownLookup pressF1(QLineEdit* box, const QString& search) {
  ShownLookup s;
  onNextModal([&s, search](QWidget* w) {
    auto* lv = qobject_cast<frmListView*>(w);
    ASSERT_NE(lv, nullptr);
    s.opened = true;
    s.title = lv->windowTitle();
    s.width = lv->width();
    for (int c = 1; c <= 4; ++c) {
      s.headers << lv->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      s.widths << (lv->GrHelp->isColumnHidden(c) ? 0 : lv->GrHelp->columnWidth(c));
    }
    for (int r = 0; r < lv->model()->recordCount(); ++r) s.rows << lv->model()->text(r, 1);
    if (search.isEmpty()) {
      lv->close();
      return;
    }
    retype(lv->txtSearch, search);
    QTest::keyClick(lv->txtSearch, Qt::Key_Return);
  });
  QTest::keyClick(box, Qt::Key_F1);
  EXPECT_TRUE(s.opened);
  return s;
}

}  // namespace circ::test
