#pragma once
// A billing period chosen in a bill window after a Show: the sheet is laid out afresh for it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "ledgers/ui/LedgerForm.h"
#include "support/LookupAnswer.h"
#include "support/RecordingPlatform.h"

namespace circ::test {

// Choosing the period `search` finds lays the sheet out afresh: its dates in the title and none
// of the bills of the last Show below it. Kept so on purpose: the bills of one period left under
// the title of another would be read as that period's, while their export would be refused.
inline void expectAChosenPeriodClearsTheBills(LedgerForm& w, RecordingPlatform& plat, const QString& search,
                                              const QString& title) {
  const ReportSheet& s = w.FBook->sheet();
  ASSERT_GT(w.rowCounter(), 4) << "bills were shown";
  ASSERT_GT(s.lastUsedRow(), 4);
  pressF1(w.TxPeriod, search);
  EXPECT_EQ(s.text(3, 1), title);
  EXPECT_EQ(s.lastUsedRow(), 4) << "no bill of the last Show";
  EXPECT_EQ(w.rowCounter(), 4);
  plat.clear();
  w.CmExport->click();
  EXPECT_EQ(plat.texts(), QStringList{"No details found.   "});
}

}  // namespace circ::test
