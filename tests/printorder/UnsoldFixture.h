#pragma once
// The multi-day unit (MultiDayFixture.h) with returns against its issues:
//
//   agent  issue of  returns                    why
//   M1     4th       1 and 2 (two rows: 3)      summed
//   M1     6th       2
//   M2     3rd       4
//   M2     5th       5                          the 5th is a holiday: not shown
//   M4     4th       1                          M4 has no copy line before the 5th: not shown
//   M5     6th       2                          copies 0: the returns show, no share
//   M1     4th       9 of the weekly            another product: not shown
//   M1     4th       7 of unit U02              another unit: not shown
#include "MultiDayFixture.h"

namespace circ::test {

class UnsoldTest : public MultiDayTest {
 protected:
  void SetUp() override {
    MultiDayTest::SetUp();
    ret("R1", "M1", "T1", 4, 1);
    ret("R2", "M1", "T1", 4, 2);
    ret("R3", "M1", "T1", 6, 2);
    ret("R4", "M2", "T2", 3, 4);
    ret("R5", "M2", "T2", 5, 5);
    ret("R6", "M4", "T4", 4, 1);
    ret("R7", "M5", "T5", 6, 2);
    ret("R8", "M1", "T1", 4, 9, "WKLY");
    ret("R9", "M1", "T1", 4, 7, "ZAV", "U02");
  }

  void ret(const QString& code, const QString& agent, const QString& serial, int issueDay, int copies,
           const QString& product = "ZAV", const QString& unit = "U01") {
    db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_entry_date, return_agent_serialno,"
              " return_agent_code, return_product_code, return_copies) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
              {unit, code, dec12(issueDay + 2), dec12(issueDay), serial, agent, product, copies});
  }
};

}  // namespace circ::test
