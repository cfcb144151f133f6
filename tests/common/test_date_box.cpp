// The date box takes a date typed whole in the program's format or as eight digits and refuses
// a text it cannot read, keeping the date it had and saying so; the arrow keys and a chosen part
// of the date still work.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "common/ui/DateBox.h"
#include "common/ui/KeyPreview.h"
#include "support/RecordingPlatform.h"

using namespace circ;

namespace {

// A window as the program's windows are: Enter in the date box moves on to the next box,
// handled by the window before the box sees the key.
struct Window {
  Window() {
    auto* lay = new QVBoxLayout(&w);
    lay->addWidget(before = new QLineEdit);
    lay->addWidget(box = new DateBox(QDate(2026, 12, 3)));
    lay->addWidget(after = new QLineEdit);
    new KeyPreview(&w, [this](QKeyEvent* e, QWidget* receiver) {
      if (receiver != box && !box->isAncestorOf(receiver)) return false;
      if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
      after->setFocus();
      return true;
    });
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    QObject::connect(box, &QDateEdit::dateChanged, [this](const QDate& d) { changes << d; });
  }
  // Tabs into the box (its text selected), types, and leaves it with `leave`.
  void type(const QString& text, Qt::Key leave = Qt::Key_Return) {
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(box->hasFocus());
    QTest::keyClicks(box, text);
    QTest::keyClick(box, leave);
  }
  QWidget w;
  QLineEdit *before, *after;
  DateBox* box;
  QList<QDate> changes;
};

}  // namespace

TEST(DateBox, TakesATypedDateAndRefusesOneItCannotReadSayingSo) {
  test::RecordingPlatform plat;
  setPlatform(&plat);
  struct Case {
    const char* typed;
    QDate expected;  // invalid: refused and said so, the date stays 03-Dec-2026
    Qt::Key leave = Qt::Key_Return;
  };
  const std::vector<Case> cases = {
      {"15-Jun-1980", QDate(1980, 6, 15)},
      {"15-jun-1980", QDate(1980, 6, 15)},
      {"1-JAN-2000", QDate(2000, 1, 1)},
      {"29-Feb-2024", QDate(2024, 2, 29), Qt::Key_Tab},  // leaving by Tab takes it too
      {"15-Jun-1980", QDate(1980, 6, 15), Qt::Key_Tab},
      {"15061980", QDate(1980, 6, 15)},  // eight digits, without separators
      {"01112026", QDate(2026, 11, 1), Qt::Key_Tab},
      {"31-Feb-2000", {}},
      {"31022000", {}},
      {"1506198", {}},
      {"15/06/1980", {}},
      {"15-June-1980", {}},
      {"1980", {}},
      {"abc", {}, Qt::Key_Tab},
      {"15-Jun-80", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    plat.clear();
    Window win;
    win.type(c.typed, c.leave);
    const QDate shown = c.expected.isValid() ? c.expected : QDate(2026, 12, 3);
    EXPECT_EQ(win.box->date(), shown);
    EXPECT_EQ(win.box->text(), QLocale::c().toString(shown, "dd-MMM-yyyy"));
    EXPECT_TRUE(win.after->hasFocus());
    if (c.expected.isValid()) {
      EXPECT_EQ(plat.texts(), QStringList{});
    } else {
      for (const QDate& d : win.changes) EXPECT_EQ(d, QDate(2026, 12, 3));
      EXPECT_EQ(plat.texts(), QStringList{"\"" + QString(c.typed) + "\" is not a date. Please type it as 03-Dec-2026.   "});
    }
  }
  setPlatform(nullptr);
}

TEST(DateBox, ArrowKeysAndAChosenPartStillWork) {
  Window win;
  win.box->setFocus();
  win.box->setSelectedSection(QDateTimeEdit::YearSection);
  QTest::keyClick(win.box, Qt::Key_Up);
  EXPECT_EQ(win.box->date(), QDate(2027, 12, 3));
  // The year chosen and typed over: only the year changes.
  win.box->setSelectedSection(QDateTimeEdit::YearSection);
  QTest::keyClicks(win.box, "1980");
  EXPECT_EQ(win.box->date(), QDate(1980, 12, 3));
  // Backspace and retyping the end of the text.
  win.box->findChild<QLineEdit*>()->end(false);
  QTest::keyClick(win.box, Qt::Key_Backspace);
  QTest::keyClick(win.box, Qt::Key_Backspace);
  QTest::keyClicks(win.box, "75");
  QTest::keyClick(win.box, Qt::Key_Return);
  EXPECT_EQ(win.box->date(), QDate(1975, 12, 3));
}

TEST(DateBox, ReadsTheFormatOfTheBox) {
  Window win;
  win.box->setDisplayFormat("dd/MM/yyyy");
  win.type("5/6/1980");
  EXPECT_EQ(win.box->date(), QDate(1980, 6, 5));
  EXPECT_EQ(win.box->text(), "05/06/1980");
  // Outside the box's range: refused.
  win.box->setMaximumDate(QDate(2030, 12, 31));
  win.type("01/01/2031");
  EXPECT_EQ(win.box->date(), QDate(1980, 6, 5));
  EXPECT_EQ(DateBox::readDate(" 7-Aug-2012 ", "dd-MMM-yyyy"), QDate(2012, 8, 7));
  EXPECT_FALSE(DateBox::readDate("7-Aug-12", "dd-MMM-yyyy").isValid());
}
