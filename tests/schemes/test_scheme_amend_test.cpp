// The amendment test of scheme enrolments: which enrolments it lists, the agent, amendment and
// copy line it finds for each, and the rows it marks.
#include <gtest/gtest.h>

#include "SchemeFixture.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/ui/frmSchemeAmendTest.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class SchemeAmendTestTest : public SchemeFixture {
 protected:
  void TearDown() override {
    while (QWidget* w = openWindowNamed("frmSchemeAmendTest")) delete w;
    SchemeFixture::TearDown();
  }
  // The enrolments tested in the working product of the copies (ZAV).
  void testInZav() {
    db().exec("UPDATE circ_schemedet SET sch_pdt_code = 'ZAV'");
    ctx().ProductCode = "ZAV";
  }
  QStringList row(frmSchemeAmendTest* w, int r) {
    QStringList out;
    for (int c = 1; c <= 8; ++c) out << w->FBTest->sheet().text(r, c);
    return out;
  }
  bool marked(frmSchemeAmendTest* w, int r) {
    const SheetFont& f = w->FBTest->sheet().style(r, 1).font;
    EXPECT_EQ(f, w->FBTest->sheet().style(r, 8).font);  // the whole row alike
    return f.bold && f.colour == frmSchemeAmendTest::kWrongColour;
  }
};

// The list's captions in row 1 as the sheet's own font writes them, the copies and the agent's
// serial without one; its widths, the agent's serial in the sheet's own.
TEST_F(SchemeAmendTestTest, TheListKeepsItsCaptionsAndWidths) {
  auto* w = static_cast<frmSchemeAmendTest*>(WindowRegistry::open("frmSchemeAmendTest"));
  ASSERT_NE(w, nullptr);
  const ReportSheet& s = w->FBTest->sheet();
  ASSERT_EQ(s.columnCount(), 8);
  const QStringList captions{"Sch Serialno", "Subscriber", "Sub Agent", "Amend Agent", "From", "To", "", ""};
  const QList<int> widths{6000, 4000, 3000, 3000, 3000, 3000, 3000, ReportSheet::kDefaultColumnWidth};
  for (int c = 1; c <= 8; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(s.text(1, c), captions[c - 1]);
    EXPECT_EQ(s.isEmpty(1, c), c >= 7);
    EXPECT_EQ(s.columnWidth(c), widths[c - 1]);
    EXPECT_EQ(s.style(1, c).font, SheetFont{});
  }
  EXPECT_EQ(s.frozenRows(), 0);
}

TEST_F(SchemeAmendTestTest, EachEnrolmentAgainstItsCopyLine) {
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
            " VALUES ('U01', 'S1', 'A1', 'ZAV')");
  const QString direct = enrol("SCA", dec(11));  // started at once: a line of one copy
  const QString later = enrol("SCB", dec(20));   // only staged: no line yet
  const QString moved = enrol("SCC", dec(11));
  const QString paused = enrol("SCA", dec(11));
  db().exec("UPDATE circ_schemedet SET sch_status = 1 WHERE sch_slno = ?", {paused});
  testInZav();
  // The subscriber of the third enrolment now takes its paper from another agent.
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
            " VALUES ('U01', 'SUB3', 'MOVED', 'A2', 'S2')");
  db().exec("UPDATE circ_schemedet SET sch_sub_code = 'SUB3' WHERE sch_slno = ?", {moved});
  db().exec("UPDATE circ_ag_copy SET agent_sub_code = 'SUB3' WHERE agent_scheme_code = ?", {moved});

  auto* w = static_cast<frmSchemeAmendTest*>(WindowRegistry::open("frmSchemeAmendTest"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->OpActive->isChecked());
  w->TxUnitCode->setText("U01");
  w->CmTest->click();
  EXPECT_EQ(plat().lastText(), "Over");
  EXPECT_EQ(w->rowCounter(), 4);
  EXPECT_EQ(row(w, 2), (QStringList{direct, "SUB1", "A1", "A1", "11-Dec-2012", "11-Jan-2013", "1", "S1"}));
  EXPECT_EQ(row(w, 3), (QStringList{later, "SUB1", "A1", "A1", "20-Dec-2012", "20-Jan-2013", "", "S1"}));
  EXPECT_EQ(row(w, 4), (QStringList{moved, "SUB3", "A2", "", "11-Dec-2012", "11-Jan-2013", "", ""}));
  // One copy on its own line is right; a line missing at the subscriber's agent is marked.
  EXPECT_FALSE(marked(w, 2));
  EXPECT_FALSE(w->FBTest->sheet().style(2, 1).font.bold);
  for (int r = 3; r <= 4; ++r) EXPECT_TRUE(marked(w, r)) << r;

  w->OpInactive->setChecked(true);
  w->CmTest->click();
  EXPECT_EQ(w->rowCounter(), 2);
  EXPECT_EQ(row(w, 2).mid(0, 3), (QStringList{paused, "SUB1", "A1"}));
  EXPECT_EQ(row(w, 3), QStringList(8, QString()));  // the earlier rows are cleared

  // A line holding two copies is marked; one serial alone is tested when given.
  db().exec("UPDATE circ_ag_copy SET agent_current_copy = 2 WHERE agent_scheme_code = ?", {direct});
  w->OpActive->setChecked(true);
  w->TxSchemeNo->setText(" " + direct + " ");
  w->CmTest->click();
  EXPECT_EQ(w->rowCounter(), 2);
  EXPECT_EQ(row(w, 2)[6], "2");
  EXPECT_TRUE(marked(w, 2));

  // Another unit, or a product that is not the enrolment's, lists nothing.
  w->TxUnitCode->setText("U02");
  w->CmTest->click();
  EXPECT_EQ(w->rowCounter(), 1);
  ctx().ProductCode = "BRV";
  w->TxUnitCode->setText("U01");
  w->CmTest->click();
  EXPECT_EQ(w->rowCounter(), 1);
}

}  // namespace
