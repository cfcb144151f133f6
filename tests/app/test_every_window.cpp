// What holds for every window of the program, each opened as the menu opens it on the
// starting data of a new installation: every date box takes a date typed in its format and
// refuses one it cannot read, every text box refuses an apostrophe, a line break and a
// backslash, and every tick list shows its selected rows ticked, whatever mark it stores, and a
// double click changes both the mark and the picture.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>

#include "app/core/StartingData.h"
#include "common/core/WorkingContext.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/DateBox.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/TickImages.h"
#include "common/ui/WindowRegistry.h"
#include "support/DbTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class EveryWindow : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The products, unit and starting rows of a new installation.
    db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority) VALUES "
              "('U01', 'Test Unit', 1)");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_priority, product_rate)"
              " VALUES ('ZAV', 'Daily', 1, 1, 6.00), ('BRV', 'Brivo', 1, 2, 4.00), ('WKLY', 'Weekly', 0, 3, 15.00)");
    writeStartingData(db(), circDb, "U01");
    writeNumberSeries(db(), circDb, masterDb);
    writeJournalHeads(db(), circDb, "U01");
    writeAccountHeads(db(), accDb, circDb);
    writeDemoBank(db(), masterDb);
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
      // A text it cannot read is refused: the date stays.
      taken.clear();
      const QDate before = box->date();
      box->setFocus();
      edit->selectAll();
      QTest::keyClicks(box, "31-Feb-20x");
      EXPECT_EQ(taken, QList<QDate>{});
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
