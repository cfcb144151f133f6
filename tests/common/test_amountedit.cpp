#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "common/ui/AmountEdit.h"
#include "support/RecordingPlatform.h"

using namespace circ;

namespace {
// Keys of the table: a character, or one of these.
enum : int { Bs = -1, Del = -2, Left = -3, Paste = -4 };

void press(QWidget* w, int key) {
  switch (key) {
    case Bs: QTest::keyClick(w, Qt::Key_Backspace); break;
    case Del: QTest::keyClick(w, Qt::Key_Delete); break;
    case Left: QTest::keyClick(w, Qt::Key_Left); break;
    case Paste: QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); break;
    default: QTest::keyClick(w, char(key)); break;
  }
}
}  // namespace

// Each case: the box (maximum length, decimals, minus allowed), its text and selection before
// the key, the key, and the text and caret after it.
TEST(AmountEdit, KeysOnTheRealBox) {
  struct Case {
    int maxLen, decimals;
    bool minus;
    const char* before;
    int selStart, selLen;
    int key;
    const char* after;
    int caret;
  } cases[] = {
      // Typing an amount into an empty box.
      {12, 2, false, "", 0, 0, '5', "5.00", 1},
      {12, 2, false, "5.00", 1, 0, '3', "53.00", 2},
      {12, 2, false, "53.00", 2, 0, '.', "53.00", 3},
      {12, 2, false, "53.00", 3, 0, '7', "53.70", 4},
      {12, 2, false, "53.70", 4, 0, '5', "53.75", 5},
      {12, 2, false, "53.75", 5, 0, '1', "53.75", 5},  // nothing after the last decimal
      // Backspace keeps the shape.
      {12, 2, false, "53.75", 4, 0, Bs, "53.50", 3},
      {12, 2, false, "53.50", 3, 0, Bs, "53.50", 3},
      {12, 2, false, "53.75", 2, 0, Bs, "5.75", 1},
      {12, 2, false, "5.75", 1, 0, Bs, "0.75", 0},
      {12, 2, false, "53.75", 0, 2, Bs, "0.75", 0},
      {12, 2, false, "53.75", 3, 2, Bs, "53.00", 3},
      // Leading zeros and a zero whole part.
      {12, 2, false, "53.75", 0, 0, '0', "53.75", 0},
      {12, 2, false, "0.75", 1, 0, '4', "4.75", 1},
      // The length limit.
      {12, 2, false, "123456789.00", 9, 0, '1', "123456789.00", 9},
      {12, 2, false, "12345678.00", 8, 0, '9', "123456789.00", 9},
      {12, 2, true, "12345678.00", 8, 0, '9', "12345678.00", 8},  // the minus keeps its place
      // Delete.
      {12, 2, false, "53.75", 3, 0, Del, "53.50", 3},
      {12, 2, false, "53.75", 2, 0, Del, "53.75", 2},
      {12, 2, false, "53.75", 4, 0, Del, "53.70", 4},
      {12, 2, false, "53.75", 5, 0, Del, "53.75", 5},
      {12, 2, false, "5.75", 0, 0, Del, "0.75", 0},
      {12, 2, false, "53.75", 1, 3, Del, "5.50", 1},
      {12, 2, true, "-53.75", 0, 0, Del, "-3.75", 1},
      // Digits over a selection.
      {12, 2, false, "53.75", 1, 3, '1', "51.50", 2},
      {12, 2, false, "53.75", 3, 2, '1', "53.10", 4},
      {12, 2, false, "53.75", 0, 5, '8', "8.00", 1},
      {12, 2, false, "53.75", 0, 2, '9', "9.75", 1},
      // Keys that are not digits.
      {12, 2, false, "", 0, 0, Left, "0.00", 0},
      {12, 2, false, "53.75", 2, 0, 'a', "53.75", 2},
      {12, 2, false, "53.75", 2, 0, '-', "53.75", 2},
      {12, 2, false, "53.75", 2, 0, Paste, "53.75", 2},
      {12, 2, false, "abc", 3, 0, '5', "5.00", 1},  // text that is no number starts again
      // The minus sign toggles where it is allowed.
      {12, 2, true, "53.75", 2, 0, '-', "-53.75", 3},
      {12, 2, true, "-53.75", 3, 0, '-', "53.75", 2},
      // Whole numbers (card number box): appended, typed over, nothing else.
      {16, 0, false, "", 0, 0, '1', "1", 1},
      {16, 0, false, "123", 3, 0, '4', "1234", 4},
      {16, 0, false, "1234567890123456", 16, 0, '7', "1234567890123456", 16},
      {16, 0, false, "1234", 1, 0, '9', "1934", 2},
      {16, 0, false, "1234", 0, 0, '0', "1234", 0},
      {16, 0, false, "0", 1, 0, '5', "5", 1},
      {16, 0, false, "123", 3, 0, 'a', "123", 3},
      {16, 0, false, "123", 3, 0, '.', "123", 3},
      {16, 0, false, "1234", 4, 0, Bs, "123", 3},
      {16, 0, false, "1234", 0, 0, Del, "234", 0},
      {16, 0, true, "-5", 1, 0, Del, "", 0},
      {16, 0, true, "-5", 2, 0, Bs, "", 0},
      {16, 0, true, "123456789012345", 15, 0, '6', "123456789012345", 15},
  };
  for (const Case& c : cases) {
    AmountEdit box(nullptr, c.maxLen, c.decimals, c.minus);
    box.show();
    box.setText(c.before);
    if (c.selLen > 0) box.setSelection(c.selStart, c.selLen);
    else box.setCursorPosition(c.selStart);
    press(&box, c.key);
    const std::string what = std::string(c.before) + " key " + std::to_string(c.key);
    EXPECT_EQ(box.text(), QString(c.after)) << what;
    EXPECT_EQ(box.cursorPosition(), c.caret) << what;
    EXPECT_FALSE(box.hasSelectedText()) << what;
  }
}

TEST(AmountEdit, TypedAmountIsReadAsMoney) {
  AmountEdit box;
  EXPECT_EQ(box.maxLength(), 12);
  EXPECT_TRUE(box.alignment() & Qt::AlignRight);
  box.show();
  EXPECT_EQ(box.value(), Money());
  QTest::keyClicks(&box, "1250.75");
  EXPECT_EQ(box.text(), "1250.75");
  EXPECT_EQ(box.value(), Money::fromPaise(125075));
  box.setValue(Money::fromPaise(4005));
  EXPECT_EQ(box.text(), "40.05");
}

TEST(AmountEdit, NoRoomForTheDecimalsEmptiesTheBox) {
  test::RecordingPlatform plat;
  setPlatform(&plat);
  AmountEdit box(nullptr, 3, 2);
  box.show();
  box.setText("12");
  QTest::keyClick(&box, '5');
  EXPECT_EQ(box.text(), "");
  ASSERT_FALSE(plat.messages.empty());
  EXPECT_EQ(plat.messages.front().text, "Invalid decimal length ...!");
  EXPECT_EQ(plat.messages.front().icon, Icon::Information);
  setPlatform(nullptr);
}
