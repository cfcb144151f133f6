// What holds for every window of the program, each opened as the menu opens it on the
// starting data of a new installation: every date box takes a date typed in its format or as
// eight digits and refuses one it cannot read, saying so; every text box refuses an apostrophe,
// a line break and a backslash; no report sheet shows the markers of its rows and its export
// keeps them hidden; every tick list shows its selected rows ticked, whatever mark it stores,
// and a double click changes both the mark and the picture; and every window opens within a
// laptop's screen with its controls and its grids' columns in view.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QPointer>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include "app/ui/frmMain.h"
#include "common/core/WorkingContext.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/DateBox.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/TickImages.h"
#include "common/ui/WindowRegistry.h"
#include "StartingRows.h"
#include "support/DbTest.h"
#include "support/OwnScreen.h"
#include "support/SettledSheets.h"
#include "support/SheetMarkers.h"

using namespace circ;
using namespace circ::test;

namespace {

class EveryWindow : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The products, unit and starting rows of a new installation.
    writeStartingRows(db(), masterDb, circDb, accDb);
    plat().defaultAnswer = false;  // a question on opening is answered No
  }

  // Opens each window in turn, gives it to `check`, and closes it again.
  void forEachWindow(const std::function<void(const QString& name, QWidget* w)>& check) {
    for (const QString& name : WindowRegistry::names()) {
      SCOPED_TRACE(name.toStdString());
      QPointer<QWidget> w = WindowRegistry::create(name);
      if (!w) continue;
      w->show();
      QApplication::processEvents();
      if (w) check(name, w);
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) top->close();
      delete w.data();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
};

int pictureOf(const QPixmap& p) {
  if (p.isNull()) return 0;
  for (int pos : {kUntickedPicture, kTickedPicture})
    if (p.toImage() == tickImage(pos).toImage()) return pos;
  return -1;
}

}  // namespace

TEST_F(EveryWindow, DateBoxesTakeATypedDateAndRefuseOneTheyCannotRead) {
  int typedInto = 0;
  forEachWindow([&](const QString& name, QWidget* w) {
    // The window the user types in: a box it leaves loses the focus.
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << name.toStdString();
    for (QPointer<QDateEdit> box : w->findChildren<QDateEdit*>()) {
      if (!box) continue;
      SCOPED_TRACE(box->objectName().toStdString());
      ASSERT_NE(qobject_cast<DateBox*>(box.data()), nullptr) << "a date box of " << name.toStdString() << " is not a DateBox";
      if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) continue;
      const QString format = box->displayFormat();
      QDate target = box->date().addDays(-40);
      if (target < box->minimumDate()) target = box->date().addDays(40);
      const QString typed = QLocale::c().toString(target, format);
      const QDate expected = DateBox::readDate(typed, format);
      ASSERT_TRUE(expected.isValid()) << typed.toStdString();
      // The box takes the date (the window may then apply its own rules to it, as a month's end).
      QList<QDate> taken;
      const auto watch = QObject::connect(box, &QDateEdit::dateChanged, [&taken](const QDate& d) { taken << d; });
      auto* edit = box->findChild<QLineEdit*>();
      box->setFocus();
      edit->selectAll();
      QTest::keyClicks(box, typed);
      if (!box) continue;  // the window closed itself on a date it did not want
      EXPECT_TRUE(taken.contains(expected)) << name.toStdString() << " " << typed.toStdString();
      // Typed as eight digits, without separators, the same date is taken.
      if (format.contains('d') && format.contains('M') && format.contains('y')) {
        const QDate other = expected.addDays(1) <= box->maximumDate() ? expected.addDays(1) : expected.addDays(-1);
        QString digits = format;
        digits.replace(QRegularExpression("d+"), other.toString("dd"))
            .replace(QRegularExpression("M+"), other.toString("MM"))
            .replace(QRegularExpression("y+"), other.toString("yyyy"))
            .remove(QRegularExpression("[^0-9]"));
        taken.clear();
        box->setFocus();
        edit->selectAll();
        QTest::keyClicks(box, digits);
        if (!box) continue;
        EXPECT_TRUE(taken.contains(other)) << name.toStdString() << " " << digits.toStdString();
      }
      // A text it cannot read is refused, and said so when Enter ends it or the box is left:
      // the date stays.
      taken.clear();
      const QDate before = box->date();
      box->setFocus();
      edit->selectAll();
      QTest::keyClicks(box, "31-Feb-20x");
      EXPECT_EQ(taken, QList<QDate>{});
      EXPECT_EQ(box->date(), before);
      plat().clear();
      QTest::keyClick(box, Qt::Key_Return);
      if (!box) continue;
      if (box->hasFocus()) box->clearFocus();
      EXPECT_TRUE(plat().texts().contains("\"31-Feb-20x\" is not a date. Please type it as " +
                                          QLocale::c().toString(before, format) + ".   "))
          << name.toStdString() << ": " << plat().texts().join('|').toStdString();
      EXPECT_EQ(box->date(), before);
      QObject::disconnect(watch);
      ++typedInto;
    }
  });
  EXPECT_GT(typedInto, 20);
}

// Every text box of every window refuses a typed apostrophe, line break and backslash: each key
// is swallowed and the box keeps its text. Passwords, number boxes (with their validators),
// amount boxes and the text of date boxes keep their own rules and are passed over.
TEST_F(EveryWindow, TextBoxesRefuseApostrophesLineBreaksAndBackslashes) {
  int typedInto = 0;
  forEachWindow([&](const QString& name, QWidget* w) {
    for (QPointer<QLineEdit> box : w->findChildren<QLineEdit*>()) {
      if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly()) continue;
      if (box->echoMode() != QLineEdit::Normal || box->validator() || qobject_cast<AmountEdit*>(box.data()) ||
          qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
        continue;
      SCOPED_TRACE(name.toStdString() + " " + box->objectName().toStdString());
      const QString before = box->text();
      box->setFocus();
      box->end(false);
      QTest::keyClicks(box, "'\\");
      if (!box) continue;
      QTest::keyClick(box, Qt::Key_J, Qt::ControlModifier);  // a line feed
      if (!box) continue;
      EXPECT_EQ(box->text(), before);
      ++typedInto;
    }
  });
  EXPECT_GT(typedInto, 200);
}

// No report window shows the markers its rows carry for its own build and printout, and its
// export writes them as the sheet holds them, in hidden columns: each window's sheets after a
// Show on the starting data, every sheet of each book.
TEST_F(EveryWindow, NoReportSheetShowsItsRowMarkersAndItsExportKeepsThemHidden) {
  int sheets = 0, marked = 0;
  forEachWindow([&](const QString& name, QWidget* window) {
    QPointer<QWidget> w = window;
    const QList<QPointer<ReportSheetView>> views = [&] {
      QList<QPointer<ReportSheetView>> out;
      for (ReportSheetView* v : w->findChildren<ReportSheetView*>()) out << v;
      return out;
    }();
    if (views.isEmpty()) return;
    auto* show = w->findChild<QPushButton*>("CmShow");
    if (show && show->isVisible() && show->isEnabled()) show->click();
    for (const QPointer<ReportSheetView>& v : views) {
      if (!v) continue;
      EXPECT_EQ(markerFaults(*v).join("; ").toStdString(), "") << name.toStdString() << " " << v->objectName().toStdString();
      ++sheets;
      if (markersKept(v->sheet()) > 0) ++marked;
    }
  });
  EXPECT_GT(sheets, 100);
  EXPECT_GT(marked, 10) << "sheets that keep markers for their printouts";
}

TEST_F(EveryWindow, TickListsShowTheSelectedRowsTicked) {
  int lists = 0;
  forEachWindow([&](const QString&, QWidget* w) {
    for (ProductTickGrid* grid : w->findChildren<ProductTickGrid*>()) {
      QTableWidgetItem* code = grid->GrProduct->item(0, 0);
      if (!code || code->text().isEmpty() || !grid->isVisible()) continue;
      SCOPED_TRACE(grid->GrProduct->objectName().toStdString());
      auto shown = [&] { return pictureOf(grid->ImgStatus[1]->pixmap()); };
      auto ticked = [&] { return grid->tickedProducts().contains(code->text()); };
      EXPECT_EQ(shown(), ticked() ? kTickedPicture : kUntickedPicture);
      const bool before = ticked();
      const QPoint at = grid->GrProduct->visualRect(grid->GrProduct->model()->index(0, 1)).center();
      QTest::mouseClick(grid->GrProduct->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(grid->GrProduct->viewport(), Qt::LeftButton, {}, at);
      EXPECT_NE(ticked(), before);
      EXPECT_EQ(shown(), ticked() ? kTickedPicture : kUntickedPicture);
      ++lists;
    }
  });
  EXPECT_GT(lists, 5);
}

namespace {

// A 1366×768 laptop screen less its desktop panel and the main window's title bar, which Qt's
// offscreen screens do not draw: the room the maximized main window has.
constexpr int kLaptopWidth = 1366, kLaptopHeight = 768 - 40 - 30;

QHeaderView* columnsOf(QAbstractItemView* v) {
  if (auto* t = qobject_cast<QTableView*>(v)) return t->horizontalHeader();
  if (auto* t = qobject_cast<QTreeView*>(v)) return t->header();
  return nullptr;
}

// Inside a scroll area the user scrolls to it; inside a grid it is the grid's own.
bool scrolledTo(const QWidget* c, const QWidget* window) {
  for (const QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

}  // namespace

TEST_F(EveryWindow, OpensWithinALaptopScreenWithItsControlsInView) {
  if (!onScreenOfSize({kLaptopWidth, kLaptopHeight}, "EveryWindow.OpensWithinALaptopScreenWithItsControlsInView", tmp))
    return;

  frmMain* m = frmMain::ensure();
  m->showMaximized();
  QApplication::processEvents();
  QWidget* area = m->mdi()->viewport();
  int opened = 0;
  for (const QString& name : WindowRegistry::names()) {
    SCOPED_TRACE(name.toStdString());
    QPointer<QWidget> w = m->OpenChildForm(name);
    QApplication::processEvents();
    if (!w) continue;
    ++opened;
    settleSheets(w);
    const QRect room = area->rect();
    auto placeOf = [area](const QWidget* c) { return QRect(c->mapTo(area, QPoint()), c->size()); };
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
      EXPECT_TRUE(room.contains(sub->geometry()))
          << "window " << sub->width() << "x" << sub->height() << " at " << sub->x() << "," << sub->y() << " in "
          << room.width() << "x" << room.height();
    // Its buttons and boxes in view, whole.
    for (QWidget* c : w->findChildren<QWidget*>()) {
      const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
                           qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractItemView*>(c);
      if (!control || !c->isVisibleTo(w) || scrolledTo(c, w)) continue;
      EXPECT_TRUE(room.contains(placeOf(c))) << c->metaObject()->className() << " " << c->objectName().toStdString();
    }
    // A grid shows every column the screen has room for.
    // A report sheet scrolls sideways as a spreadsheet does: its columns are the report's own layout.
    QList<ReportSheetView*> sheets = w->findChildren<ReportSheetView*>();
    auto inSheet = [&sheets](const QWidget* v) {
      return std::any_of(sheets.begin(), sheets.end(), [v](const ReportSheetView* s) { return s->isAncestorOf(v); });
    };
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
      const QHeaderView* h = columnsOf(v);
      if (!h || !v->isVisibleTo(w) || scrolledTo(v, w) || inSheet(v)) continue;
      const int besideColumns = w->width() - v->viewport()->width();
      if (h->length() + besideColumns <= room.width())
        EXPECT_LE(h->length(), v->viewport()->width()) << "columns of " << v->objectName().toStdString();
    }
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != m && top->isVisible()) top->close();
    if (w) w->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_GT(opened, 200);
  delete m;
}
