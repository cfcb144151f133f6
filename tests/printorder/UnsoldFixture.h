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
    returned("R1", "M1", "T1", 4, 1);
    returned("R2", "M1", "T1", 4, 2);
    returned("R3", "M1", "T1", 6, 2);
    returned("R4", "M2", "T2", 3, 4);
    returned("R5", "M2", "T2", 5, 5);
    returned("R6", "M4", "T4", 4, 1);
    returned("R7", "M5", "T5", 6, 2);
    returned("R8", "M1", "T1", 4, 9, "WKLY");
    returned("R9", "M1", "T1", 4, 7, "ZAV", "U02");
  }
};

}  // namespace circ::test
