/*
 * Runs tables of inputs through PadText and PadLeftWith and compares each result with the exact
 * string expected, printing the inputs of a case that fails.
 */
#include <gtest/gtest.h>

#include "common/core/TextColumns.h"

using namespace circ;

TEST(TextColumns, PadTextCutsOrFillsToTheWidth) {
  struct Case {
    QString text;
    int width;
    // An odd space left over in centring goes to the right: "AB" in 5 gets one space before and
    // two after. Letters other than capital L, R and C give an empty string.
    QString align, expected;
  } cases[] = {
      {"ABCDEF", 4, "L", "ABCD"},   {"ABCDEF", 4, "R", "ABCD"},  {"ABCDEF", 4, "C", "ABCD"},
      {"AB", 5, "L", "AB   "},      {"AB", 5, "R", "   AB"},     {"AB", 5, "C", " AB  "},
      {"AB", 6, "C", "  AB  "},     {"AB", 5, "X", ""},          {"AB", 5, "l", ""},
      {"AB", 5, "r", ""},           {"AB", 5, "c", ""},          {"", 3, "L", "   "},
      {"", 3, "R", "   "},          {"", 3, "C", "   "},         {"ABC", 3, "C", "ABC"},
      {"ABC", 0, "L", ""},          {"ABC", -2, "R", ""},        {QString::fromUtf8("മലയാളം"), 8, "R", QString::fromUtf8("  മലയാളം")},
  };
  for (const Case& c : cases) {
    const QString r = PadText(c.text, c.width, c.align);
    EXPECT_EQ(r, c.expected) << c.text.toStdString() << " " << c.width << " " << c.align.toStdString();
    if (c.align == "L" || c.align == "R" || c.align == "C") {
      // The size counts UTF-16 units, so the six-unit Malayalam word gets two spaces at width 8; a
      // width of -2 counts as 0.
      EXPECT_EQ(r.size(), qMax(0, c.width));
    }
  }
}

TEST(TextColumns, PadLeftWithFillsFromTheTemplate) {
  struct Case {
    // The template's length is a minimum, not a limit: "12345" over "000" comes back uncut.
    QString text, templ, expected;
  } cases[] = {
      {"42", "00000", "00042"}, {"7", "000", "007"},   {"123", "000", "123"},
      {"AB", "     ", "   AB"}, {"", "000", "000"},    {"12345", "000", "12345"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PadLeftWith(c.text, c.templ), c.expected) << c.text.toStdString() << " " << c.templ.toStdString();
}
