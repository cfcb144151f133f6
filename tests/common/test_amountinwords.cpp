/*
 * Holds AmountInWords to exact strings for rupee amounts in the Indian grouping of crores, lakhs,
 * thousands and hundreds, each amount parsed from text by Money::parse before it is put in words.
 */
#include <gtest/gtest.h>

#include "common/core/AmountInWords.h"

using namespace circ;

TEST(AmountInWords, IndianNumberingWithPaise) {
  struct Case {
    const char* amount;
    // Empty for an amount that is not put in words: -5, and 100000000, which is one paisa above
    // the greatest amount spelled out here, 99999999.99.
    const char* words;
  } cases[] = {
      {"1250", "Rupees One Thousand Two Hundred Fifty Only"},
      {"1250.75", "Rupees One Thousand Two Hundred Fifty And Seventy Five Paise only"},
      {"20000.05", "Rupees Twenty Thousand And Five Paise only"},
      {"115000", "Rupees One Lakhs Fifteen Thousand Only"},
      {"12345678", "Rupees One Crores Twenty Three Lakhs Fourty Five Thousand Six Hundred Seventy Eight Only"},
      {"0.75", " Seventy Five Paise only"},
      {"0", "Rupees Only"},
      {"100000000", ""},
      {"99999999.99",
       "Rupees Nine Crores Ninety Nine Lakhs Ninety Nine Thousand Nine Hundred Ninety Nine And Ninety Nine Paise only"},
      {"10", "Rupees Ten Only"},
      {"100", "Rupees One Hundred Only"},
      {"1000000", "Rupees Ten Lakhs Only"},
      {"105000", "Rupees One Lakhs Five Thousand Only"},
      {"1.50", "Rupees One And Fifty Paise only"},
      {"0.10", " Ten Paise only"},
      {"40", "Rupees Fourty Only"},
      {"1", "Rupees One Only"},
      {"11", "Rupees Eleven Only"},
      {"10000000", "Rupees One Crores Only"},
      {"19019.19", "Rupees Nineteen Thousand Nineteen And Nineteen Paise only"},
      {"2000000", "Rupees Twenty Lakhs Only"},
      {"0.01", " One Paise only"},
      {"1250.755", "Rupees One Thousand Two Hundred Fifty And Seventy Six Paise only"},  // half a paisa up
      {"-5", ""},
  };
  // The whole text is compared, so the small "only" after paise and the leading space of 0.75
  // count too. 12345678 splits into 1 crore, 23 lakhs, 45 thousand and 678.
  for (const Case& c : cases)
    EXPECT_EQ(AmountInWords(Money::parse(c.amount)), QString(c.words)) << c.amount;
}
