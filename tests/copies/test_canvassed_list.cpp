// The promoter amendment list: the canvassed changes of a day, the reverse amendments and the
// amendments of scheme combinations under their own headers, narrowed by agent or combination.
#include <gtest/gtest.h>

#include "StagedFixture.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "copies/core/PromoterAmendmentStore.h"
#include "copies/ui/frmPromoterAmendmentList.h"
#include "copies/ui/frmPromoterAmendments.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

// Every test starts from the same stored day, 11 December, with a row in each table the list
// reads. Each kind also has rows that must stay out of it, so a listing that filters too little
// fails.
class CanvassedListTest : public test::StagedFixture {
 protected:
  void SetUp() override {
    StagedFixture::SetUp();
    // The three saves below take PA000001 to PA000003 from this series, in that order, and the
    // tests name the rows by those codes.
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_PAMD_U01', 'PA000001')");
    PromoterAmendmentStore store{workingCopiesScope()};
    // The sign decides the column: 5 is listed as plus 5, and -2 as minus 2 with plus 0. The row
    // of the 12th must not show in a list of the 11th.
    store.save(db(), {dec(11), "A1", "S1", "SUB01", "CP00000001", 5, "P1"});
    store.save(db(), {dec(11), "A2", "S2", "DEFA2", "CP00000001", -2, "P1"});
    store.save(db(), {dec(12), "A1", "S1", "SUB01", "CP00000001", 1, "P1"});
    db().exec("UPDATE promoter_amendment SET amendment_transfer_flag = 1 WHERE amendment_code = 'PA000002'");
    db().exec("INSERT INTO schemecombination (comb_code, comb_combination, comb_product_code) VALUES"
              " ('C1', 'Daily + Weekly', 'ZAV'), ('C2', 'Daily + Monthly', 'ZAV')");
    // Only R1 and R2 are expected in the reverse list: R3 carries amendment_flag 1, and R4 names
    // X9, which has no row in schemecombination.
    db().exec("INSERT INTO rev_amendment (unit_code, amendment_code, amendment_product_code, amendment_date,"
              " amendment_agent_code, amendment_agent_serialno, amendment_scheme_code, amendment_previous_copies,"
              " amendment_plus, amendment_minus, amendment_total, amendment_flag) VALUES"
              " ('U01', 'R1', 'ZAV', '2012-12-11', 'A1', 'S1', 'C1', 4, 0, 1, 3, 0),"
              " ('U01', 'R2', 'ZAV', '2012-12-11', 'A2', 'S2', 'C2', 2, 1, 0, 3, 0),"
              " ('U01', 'R3', 'ZAV', '2012-12-11', 'A1', 'S1', 'C1', 1, 1, 0, 2, 1),"
              " ('U01', 'R4', 'ZAV', '2012-12-11', 'A1', 'S1', 'X9', 1, 1, 0, 2, 0)");
    // AM000101 is listed for both kinds of user, AM000102 with its use flag 1 only when
    // UserTypeFlag is set, and AM000103 for neither, as X9 is no stored combination. The first
    // element spells out std::tuple so that the list's type can be deduced from it.
    for (const auto& [code, scheme, useFlag] : {std::tuple{"AM000101", "C1", 0}, {"AM000102", "C2", 1},
                                                {"AM000103", "X9", 0}})
      db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
                " amendment_agent_serialno, amendment_sub_code, amendment_copy_type, amendment_scheme_code,"
                " amendment_date, amendment_previous_copies, amendment_plus, amendment_minus, amendment_total,"
                " amendment_use_flag) VALUES ('U01', ?, 'ZAV', 'A1', 'S1', 'SUB01', 'CP00000002', ?, '2012-12-11',"
                " 0, 1, 0, 1, ?)",
                {code, scheme, useFlag});
    // The amendments above went in by plain SQL, past the posting that keeps the copy spans, so
    // the spans are built again from the stored rows.
    rebuildCopySpans(db(), ctx().FinDb, "U01", "ZAV");
  }
  // Row 1 holds the headers and rowCounter() is the last row filled, so two listed rows give 3 and
  // an empty list gives no strings. Reads the counter through l, which must be set first.
  QStringList shown(const ReportSheet& s, int columns) {
    QStringList out;
    for (int r = 2; r <= l->rowCounter(); ++r) {
      QStringList row;
      for (int c = 1; c <= columns; ++c) row << s.text(r, c);
      out << row.join("|");
    }
    return out;
  }
  std::unique_ptr<frmPromoterAmendmentList> l;
};

}  // namespace

TEST_F(CanvassedListTest, ThreeViewsOfTheDay) {
  l = std::make_unique<frmPromoterAmendmentList>();
  // Bound once and read after every listing below, so the view has to refill this same sheet.
  const ReportSheet& s = l->FBook->sheet();
  EXPECT_EQ(l->TxDate->date(), dec(11));
  l->CmExport->click();
  EXPECT_EQ(plat().lastText(), kNoDetailsText);

  QTest::keyClick(l.get(), Qt::Key_F5);
  // Transferred rows are listed too.
  EXPECT_EQ(shown(s, 10), (QStringList{"A1|Ravi Stores, Kottayam|Thomas|SALE||5|0||PA000001|SUB01",
                                       "A2|Mini Agency, Pala|DEFAULT|SALE||0|2||PA000002|DEFA2"}));
  l->TxAgentCode->setText("A2");
  l->CmSearch->click();
  EXPECT_EQ(shown(s, 1), QStringList{"A2"});

  // F5 follows the reverse box, while F11 lists the combinations whether it is ticked or not. The
  // agent box is not cleared before these cases, yet rows of A1 are expected: only the Search
  // button is shown narrowing by agent. The empty eighth header checks that "Amendment Code" from
  // the reverse view does not linger.
  struct Case {
    const char* name;
    bool reverse, flagged;
    int key;
    QString combination;
    QStringList headers, rows;
  } cases[] = {
      {"reverse", true, false, Qt::Key_F5, "",
       {"Code", "Agent Name", "Combination", "Prev", "Plus", "Minus", "Total", "Amendment Code"},
       {"A1|Ravi Stores|Daily + Weekly|4|0|1|3|R1", "A2|Mini Agency|Daily + Monthly|2|1|0|3|R2"}},
      {"reverse of one combination", true, false, Qt::Key_F5, "C2",
       {"Code", "Agent Name", "Combination", "Prev", "Plus", "Minus", "Total", "Amendment Code"},
       {"A2|Mini Agency|Daily + Monthly|2|1|0|3|R2"}},
      {"combinations, unflagged user", false, false, Qt::Key_F11, "",
       {"Code", "Agent Name", "Combination", "Prev", "Plus", "Minus", "Total", ""},
       {"A1|Ravi Stores|Daily + Weekly|0|1|0|1|"}},
      {"combinations, flagged user", true, true, Qt::Key_F11, "",
       {"Code", "Agent Name", "Combination", "Prev", "Plus", "Minus", "Total", ""},
       {"A1|Ravi Stores|Daily + Weekly|0|1|0|1|", "A1|Ravi Stores|Daily + Monthly|0|1|0|1|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the key is sent, since the listing it starts depends on the user's flag.
    ctx().UserTypeFlag = c.flagged;
    l->ChReverse->setChecked(c.reverse);
    l->TxScheme->setText(c.combination);
    QTest::keyClick(l.get(), Qt::Key(c.key));
    QStringList headers;
    for (int col = 1; col <= 8; ++col) headers << s.text(1, col);
    EXPECT_EQ(headers, c.headers);
    EXPECT_EQ(shown(s, 8), c.rows);
  }
  // Show gives the canvassed rows whatever the box says.
  l->ChReverse->setChecked(true);
  l->TxAgentCode->clear();
  l->CmShow->click();
  // The header row and the two canvassed rows of the 11th; column 3 reads "Combination" in the
  // other views, so its header tells which view is shown.
  EXPECT_EQ(l->rowCounter(), 3);
  EXPECT_EQ(s.text(1, 3), "Subscriber");
  plat().clear();
  l->CmExport->click();
  // Stops the test before the first call is indexed if no save dialog was asked for.
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "AMD U01 - 11-Dec-2012");
}

TEST_F(CanvassedListTest, NewStartsAnEntry) {
  l = std::make_unique<frmPromoterAmendmentList>();
  QTest::keyClick(l.get(), Qt::Key_F2);
  // The cast gives null both when no such window is open and when it is of another type, so the
  // assertion must come before any use of it.
  auto* entry = qobject_cast<frmPromoterAmendments*>(WindowRegistry::open("frmPromoterAmendments"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->CmNew->text(), "Save - F5");
  // The fixture's saves used up PA000001 to PA000003.
  EXPECT_EQ(entry->LbAmendmentCode->text(), "PA000004");
  entry->close();
  delete entry;
}
