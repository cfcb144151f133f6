/*
 * Checks the key filters and the window helpers on live Qt widgets. A filter is tried first as a
 * plain function on key codes, then installed on a line edit that gets simulated key presses, and
 * then through fields that follow a rule with nothing installed. The paste and menu tests share
 * the application clipboard, so each one fills it before it acts. The helper tests build real main
 * windows and MDI areas, because the helpers answer from what is open and shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QContextMenuEvent>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/ui/AmountEdit.h"
#include "common/ui/DateBox.h"
#include "common/ui/KeyFilters.h"
#include "common/ui/WindowHelpers.h"

using namespace circ;

// Code 8 passes all three filters and 13 passes none, while 22 passes the text filter alone. The
// signed filter is case-sensitive: it keeps 'm' and refuses 'M'.
TEST(KeyFilters, KeyCodesKeptOrRefused) {
  struct Case {
    const char* filter;
    KeyCodeFilter f;
    int key;
    bool kept;
  } cases[] = {
      {"Text", TextKeyFilter, '\'', false},   {"Text", TextKeyFilter, 10, false},    {"Text", TextKeyFilter, 13, false},
      {"Text", TextKeyFilter, '\\', false},   {"Text", TextKeyFilter, 22, true},     {"Text", TextKeyFilter, 'a', true},
      {"Text", TextKeyFilter, '"', true},     {"Text", TextKeyFilter, 8, true},      {"Text", TextKeyFilter, 0x0D2E, true},
      {"Numeric", NumericKeyFilter, 8, true},    {"Numeric", NumericKeyFilter, '0', true},
      {"Numeric", NumericKeyFilter, '9', true},  {"Numeric", NumericKeyFilter, '.', true},
      {"Numeric", NumericKeyFilter, '-', false}, {"Numeric", NumericKeyFilter, 'm', false},
      {"Numeric", NumericKeyFilter, 'a', false}, {"Numeric", NumericKeyFilter, 13, false},
      {"Numeric", NumericKeyFilter, 22, false},  {"Numeric", NumericKeyFilter, ',', false},
      {"Signed", SignedKeyFilter, 'm', true},    {"Signed", SignedKeyFilter, '-', true},
      {"Signed", SignedKeyFilter, 8, true},      {"Signed", SignedKeyFilter, '.', true},
      {"Signed", SignedKeyFilter, '0', true},    {"Signed", SignedKeyFilter, '9', true},
      {"Signed", SignedKeyFilter, 'M', false},   {"Signed", SignedKeyFilter, '+', false},
      {"Signed", SignedKeyFilter, 13, false},    {"Signed", SignedKeyFilter, 22, false},
  };
  // A filter answers with the code itself to keep a key and with 0 to refuse it, so 0 can't serve
  // as a key in the table: kept and refused would look the same.
  for (const Case& c : cases)
    EXPECT_EQ(c.f(c.key), c.kept ? c.key : 0) << c.filter << " key " << c.key;
}

// The filters on a real box: what the user types and what the box then holds.
TEST(KeyFilters, TypingIntoFilteredBoxes) {
  struct Case {
    const char* filter;
    KeyCodeFilter f;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"Text", TextKeyFilter, "O'Brien\\Road", "OBrienRoad"},
      {"Text", TextKeyFilter, "Rs. 5, \"ok\"", "Rs. 5, \"ok\""},
      {"Numeric", NumericKeyFilter, "12a.5-0m", "12.50"},
      {"Signed", SignedKeyFilter, "-12Mm+.5", "-12m.5"},
  };
  // A filter judges one key at a time and knows nothing of the text around it. "12a.5-0m" loses a,
  // - and m and leaves "12.50"; in "-12Mm+.5" the m stays although it lands between digits.
  for (const Case& c : cases) {
    QLineEdit box;
    installKeyFilter(&box, c.f);
    box.show();
    QTest::keyClicks(&box, c.typed);
    EXPECT_EQ(box.text(), QString(c.shown)) << c.filter << " " << c.typed;
  }
}

TEST(KeyFilters, BackspaceAndEditingKeysStillWork) {
  QLineEdit box;
  installKeyFilter(&box, NumericKeyFilter);
  box.show();
  QTest::keyClicks(&box, "123");
  // Traced: "123" becomes "12" by Backspace, Home puts the cursor before the 1, and Delete removes
  // it, leaving "2".
  QTest::keyClick(&box, Qt::Key_Backspace);
  QTest::keyClick(&box, Qt::Key_Home);
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_EQ(box.text(), "2");
}

TEST(KeyFilters, EnterIsRefusedButStillReachesTheWindow) {
  QLineEdit box;
  installKeyFilter(&box, NumericKeyFilter);
  box.show();
  // The spy has to be connected before the key is sent. The numeric filter refuses code 13, yet
  // the line edit must still emit returnPressed once.
  QSignalSpy spy(&box, &QLineEdit::returnPressed);
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(box.text(), "");
}

TEST(KeyFilters, PasteIntoATextBoxIsCleaned) {
  QClipboard* cb = QGuiApplication::clipboard();
  cb->setText("it's\r\nA\\B\rC\nD");
  QLineEdit box;
  installKeyFilter(&box, TextKeyFilter);
  box.show();
  // The typed x shows that the paste goes in at the cursor and leaves the existing text alone.
  QTest::keyClicks(&box, "x");
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  // Apostrophe one blank, CR LF two blanks, lone CR one blank; the backslash stays.
  EXPECT_EQ(cb->text(), "it s  A\\B C\nD");
  // The clipboard still holds a lone LF before the D, so just the part ahead of it is compared
  // here.
  EXPECT_TRUE(box.text().startsWith("xit s  A\\B C")) << box.text().toStdString();
  EXPECT_FALSE(box.text().contains('\''));
}

TEST(KeyFilters, PasteIntoANumberBoxIsRefused) {
  QGuiApplication::clipboard()->setText("abc");
  QLineEdit box;
  installKeyFilter(&box, NumericKeyFilter);
  box.show();
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.text(), "");
}

// Every text field keeps the text-box rule with nothing installed on it; a password, a number box
// with its validator and the text of a date box keep theirs.
TEST(KeyFilters, EveryTextFieldRefusesApostrophesLineBreaksAndBackslashes) {
  struct Case {
    const char* box;
    // Builds the box as a child of the case's window, which deletes it at the end of the loop
    // pass.
    std::function<QLineEdit*(QWidget*)> make;
    const char* shown;
  } cases[] = {
      {"text", [](QWidget* p) { return new QLineEdit(p); }, "OBrienRoad"},
      {"password",
       [](QWidget* p) {
         auto* b = new QLineEdit(p);
         b->setEchoMode(QLineEdit::Password);
         return b;
       },
       "O'Brien\\Road"},
      {"validated",
       [](QWidget* p) {
         auto* b = new QLineEdit(p);
         // The pattern accepts any of the typed text, so the validator blocks nothing itself; its
         // mere presence takes the box out of the text-box rule.
         b->setValidator(new QRegularExpressionValidator(QRegularExpression(".*"), b));
         return b;
       },
       "O'Brien\\Road"},
  };
  for (const Case& c : cases) {
    QWidget window;
    QLineEdit* box = c.make(&window);
    window.show();
    QTest::keyClicks(box, "O'Brien\\Road");
    EXPECT_EQ(box->text(), QString(c.shown)) << c.box;
  }
  DateBox date;
  date.show();
  EXPECT_FALSE(isTextField(date.findChild<QLineEdit*>())) << "a date box keeps its own rule";
  AmountEdit amount;
  EXPECT_FALSE(isTextField(&amount));
  QLineEdit readOnly;
  // Apart from this flag the box is a plain line edit, so the flag alone decides the answer.
  readOnly.setReadOnly(true);
  EXPECT_FALSE(isTextField(&readOnly));
}

TEST(KeyFilters, ThePasteOfATextFieldsMenuTakesTheCleanedClipboard) {
  QClipboard* cb = QGuiApplication::clipboard();
  cb->setText("it's\r\nA");
  QLineEdit box;
  box.show();
  // The menu opens and is closed at once.
  QTimer::singleShot(0, [] {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  });
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(2, 2));
  // sendEvent returns after the event is handled, so the closing timer must be queued beforehand.
  // No menu entry is chosen: opening the menu is enough to rewrite the clipboard.
  QApplication::sendEvent(&box, &menu);
  EXPECT_EQ(cb->text(), "it s  A");
}

TEST(WindowHelpers, SelectAllTextSelectsTheWholeText) {
  QLineEdit box;
  box.setText("Kottayam");
  // With the cursor inside the text, a selection running from the cursor would give "tayam" and
  // fail.
  box.setCursorPosition(3);
  SelectAllText(&box);
  EXPECT_EQ(box.selectionStart(), 0);
  EXPECT_EQ(box.selectedText(), "Kottayam");
}

// The lookup ignores case but needs the whole name, so "frmLedger" doesn't match "frmLedgerII".
// The main window is not counted even while shown.
TEST(WindowHelpers, IsFormLoadedSeesOpenWindowsButNotTheMainWindow) {
  QMainWindow main;
  main.setObjectName("frmMain");
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  main.show();
  EXPECT_FALSE(IsFormLoaded("frmMain"));
  EXPECT_FALSE(IsFormLoaded("frmLedgerII"));

  auto* child = new QWidget;
  // The name sits on the inner widget, not on the sub window that frames it.
  child->setObjectName("frmLedgerII");
  QMdiSubWindow* sub = area->addSubWindow(child);
  sub->show();
  EXPECT_TRUE(IsFormLoaded("FRMLEDGERII"));
  EXPECT_TRUE(IsFormLoaded("frmledgerii"));
  EXPECT_FALSE(IsFormLoaded("frmLedger"));

  // A window of its own (outside the main window) counts while it is shown.
  QWidget own;
  own.setObjectName("frmProductList");
  EXPECT_FALSE(IsFormLoaded("frmProductList"));
  own.show();
  EXPECT_TRUE(IsFormLoaded("FRMPRODUCTLIST"));

  delete sub;  // closes the child window with it
  EXPECT_FALSE(IsFormLoaded("frmLedgerII"));
}

TEST(WindowHelpers, CentreFormPlacesTheWindowInTheMiddleEvenWhenLarger) {
  QMainWindow main;
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  main.resize(800, 600);
  main.show();
  // Frame sizes are taken relative to the viewport, so the expected positions don't depend on how
  // much of the 800 x 600 the area really gets.
  const QSize inside = area->viewport()->size();
  struct Case {
    int width, height;  // of the child frame, as offsets from the area's own size
  } cases[] = {{-200, -100}, {0, 0}, {300, -100}, {-200, 240}, {301, 241}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    auto* child = new QWidget;
    QMdiSubWindow* sub = area->addSubWindow(child);
    sub->show();
    // The size is set after show, since showing a sub window may give it a size of its own.
    sub->resize(inside.width() + c.width, inside.height() + c.height);
    CentreForm(child);
    // The centred position is half the spare room, that is minus half the offset: -200 and -100
    // give (100, 50). A larger frame gets negative coordinates and overhangs both sides; integer
    // division drops the odd pixel, so 301 and 241 give (-150, -120).
    EXPECT_EQ(sub->pos(), QPoint(-c.width / 2, -c.height / 2));
    // Centring moves the frame and must not shrink one that is larger than the area.
    EXPECT_EQ(sub->size(), QSize(inside.width() + c.width, inside.height() + c.height));
    delete sub;
  }
}
