// The master-window behaviour, driven through the account-heads window (a series code, the
// year and permission guards, two required fields, duplicate tests by name and by code).
#include <gtest/gtest.h>

#include <QRadioButton>

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/NumberSeries.h"
#include "masters/ui/frmAccountHeadsMaster.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"
#include "common/ui/CodeColumns.h"

using namespace circ;
using test::retype;

namespace {

class MasterFormTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO numbersetup VALUES ('JE_CODE', 'JE00011')");
    db().exec(
        "INSERT INTO accountheads (unit_code, ac_code, ac_name, ac_dr_cr, ac_new_name) VALUES "
        "('U01', 'JE00001', 'Bank Charges', 0, 'Bank Charges'), ('U02', 'JE00002', 'Discount', 1, 'Discount')");
  }
  std::unique_ptr<frmAccountHeadsMaster> open() {
    auto w = std::make_unique<frmAccountHeadsMaster>();
    w->show();
    return w;
  }
  QStringList row(const QString& code) {
    QSqlQuery q = db().query(
        "SELECT unit_code, ac_name, ac_dr_cr, ac_new_name, created_by, created_date, created_time, modified_by, "
        "modified_date, modified_time FROM accountheads WHERE ac_code = ?",
        {code});
    QStringList out;
    if (q.next())
      for (int i = 0; i < 10; ++i) out << test::dbText(q.value(i));
    return out;
  }
  int count() { return db().scalar("SELECT COUNT(*) FROM accountheads").toInt(); }
};

struct Looks {
  MasterForm::State state;
  QString caption;
  bool edit, close, cancel, fields;
};

void expectLooks(frmAccountHeadsMaster& w, const Looks& l, const char* where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(w.state(), l.state);
  EXPECT_EQ(w.CmNew->text(), l.caption);
  EXPECT_TRUE(w.CmNew->isEnabled());
  EXPECT_EQ(w.CmEdit->isEnabled(), l.edit);
  EXPECT_EQ(w.CmClose->isEnabled(), l.close);
  EXPECT_EQ(w.CmCancel->isEnabled(), l.cancel);
  for (QWidget* f : std::initializer_list<QWidget*>{w.TxCode, w.TxName, w.OpDebit, w.OpCredit})
    EXPECT_EQ(f->isEnabled(), l.fields) << f->objectName().toStdString();
}

const Looks kBrowse{MasterForm::State::Browse, "New - F2", true, true, false, false};
const Looks kNew{MasterForm::State::NewEntry, "Save - F5", false, false, true, true};
const Looks kEdit{MasterForm::State::EditEntry, "Save - F5", false, false, true, true};

}  // namespace

// Every key runs its action whatever the state of its button; the state table holds throughout.
TEST_F(MasterFormTest, KeysStatesAndCaptions) {
  auto w = open();
  EXPECT_EQ(w->CmEdit->text(), "Edit - F3");
  EXPECT_EQ(w->CmCancel->text(), "Cancel - F8");
  EXPECT_EQ(w->CmClose->text(), "Close - F9");
  struct Step {
    Qt::Key key;
    Looks looks;
    QString code, name;
  } steps[] = {
      {Qt::Key_F2, kNew, "JE00011", ""},             // New previews the series code
      {Qt::Key_F8, kBrowse, "", ""},                 // Cancel empties the fields
      {Qt::Key_F3, kEdit, "JE00001", "Bank Charges"}, // Edit loads the current row (row 1)
      {Qt::Key_F8, kBrowse, "", ""},
      {Qt::Key_F5, kNew, "JE00011", ""},             // F5 is New/Save as well
      {Qt::Key_F3, kEdit, "JE00001", "Bank Charges"}, // F3 while Edit is disabled: edits the current row
      {Qt::Key_F8, kBrowse, "", ""},
      {Qt::Key_F8, kBrowse, "", ""},                 // Cancel while disabled: nothing to undo
  };
  for (const Step& s : steps) {
    QTest::keyClick(w.get(), s.key);
    expectLooks(*w, s.looks, QTest::toString(s.key));
    EXPECT_EQ(w->TxCode->text(), s.code);
    EXPECT_EQ(w->TxName->text(), s.name);
  }
  // The series code is shown, never typed; the code of an edited record cannot change.
  QTest::keyClick(w.get(), Qt::Key_F2);
  EXPECT_TRUE(w->TxCode->isReadOnly());
  EXPECT_EQ(w->focusWidget(), w->TxName);
  EXPECT_TRUE(plat().messages.empty());
  // F9 closes even during an entry (its button is disabled), without a question.
  QTest::keyClick(w->TxName, Qt::Key_F9);
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(count(), 2);
}

TEST_F(MasterFormTest, RequiredFieldsDuplicatesAndSave) {
  auto w = open();
  QTest::keyClick(w.get(), Qt::Key_F2);
  struct Case {
    QString name;
    bool debit;
    QString message;
    QWidget* focus;
  } cases[] = {
      {"", false, "Please Enter the Account Head Name.   ", w->TxName},
      {"   ", false, "Please Enter the Account Head Name.   ", w->TxName},  // blanks alone are no name
      {"Freight", false, "Please Select Whether the account is debit or credit.  ", w->OpDebit},
      {"  bank charges ", true, "The Same Journal Entry Head Already Exists.   ", w->TxName},
      {"Discount", true, "The Same Journal Entry Head Already Exists.   ", w->TxName},  // any unit's head
  };
  for (const Case& c : cases) {
    plat().clear();
    retype(w->TxName, c.name);
    if (c.debit) w->OpDebit->setChecked(true);
    QTest::keyClick(w.get(), Qt::Key_F5);
    ASSERT_EQ(plat().texts(), QStringList{c.message}) << c.name.toStdString();
    EXPECT_EQ(plat().messages[0].icon, Icon::Information);
    EXPECT_EQ(w->focusWidget(), c.focus) << c.name.toStdString();
    expectLooks(*w, kNew, "refused");
    EXPECT_EQ(w->TxName->text(), c.name);  // the entry stays as typed
    EXPECT_EQ(count(), 2);
  }

  // Stored: trimmed, with its audit columns, the series advanced in the same save.
  plat().clear();
  retype(w->TxName, "  Freight's \\ ചരക്ക് കൂലി  ");
  w->OpCredit->setChecked(true);
  QTest::keyClick(w->TxName, Qt::Key_Return);
  EXPECT_EQ(w->focusWidget(), w->CmNew);
  QTest::keyClick(w->CmNew, Qt::Key_Return);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  expectLooks(*w, kBrowse, "stored");
  EXPECT_EQ(w->TxName->text(), "  Freight's \\ ചരക്ക് കൂലി  ");  // shown as saved, disabled
  EXPECT_EQ(row("JE00011"), (QStringList{"U01", "Freight's \\ ചരക്ക് കൂലി", "1", "Freight's \\ ചരക്ക് കൂലി", "1",
                                         "2012-12-10", "10:30:00", "NULL", "NULL", "NULL"}));
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "JE_CODE"), "JE00012");
  // The grid is filled again, in name order.
  EXPECT_EQ(w->gridModel()->recordCount(), 3);
  EXPECT_EQ(w->gridModel()->text(2, 2), "Freight's \\ ചരക്ക് കൂലി");

  // Edit: its own name is no duplicate; another head's name is.
  plat().setNow(QDateTime(QDate(2012, 12, 11), QTime(9, 5, 7)));
  w->grid()->setCurrentRow(2);
  QTest::keyClick(w.get(), Qt::Key_F3);
  expectLooks(*w, kEdit, "edit");
  EXPECT_TRUE(w->OpCredit->isChecked());
  EXPECT_EQ(w->OldName(), "Freight's \\ ചരക്ക് കൂലി");
  retype(w->TxName, "discount");
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Journal Entry Head Already Exists.   "});
  expectLooks(*w, kEdit, "duplicate edit");
  EXPECT_EQ(w->TxName->text(), "discount");
  plat().clear();
  retype(w->TxName, "Freight Inward");
  w->OpDebit->setChecked(true);
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  expectLooks(*w, kBrowse, "edited");
  EXPECT_EQ(row("JE00011"), (QStringList{"U01", "Freight Inward", "0", "Freight's \\ ചരക്ക് കൂലി", "1", "2012-12-10",
                                         "10:30:00", "1", "2012-12-11", "09:05:07"}));
  // The row that held the old name is rewritten in place (no new read).
  EXPECT_EQ(test::gridRow(w->gridModel(), 2), (QStringList{"", "JE00011", "Freight Inward", "", "", "0"}));
}

TEST_F(MasterFormTest, GuardsRefuseWithTheCriticalIcon) {
  struct Case {
    bool finDefault;
    QString user;
    QString message;
  } cases[] = {
      {false, "1", kYearClosedMessage},
      {false, "2", kYearClosedMessage},  // the year is tested first
      {true, "2", "You are not allowed to do this task.   "},
  };
  for (const Case& c : cases) {
    ctx().FinDefault = c.finDefault;
    ctx().UserId = c.user;
    auto w = open();
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F3}) {
      plat().clear();
      QTest::keyClick(w.get(), k);
      ASSERT_EQ(plat().texts(), QStringList{c.message});
      EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
      expectLooks(*w, kBrowse, "guarded");
    }
    EXPECT_EQ(w->gridModel()->recordCount(), 2);  // the list can still be read
  }
  // The permitted users come from the installation's settings; ids count as numbers.
  Config::setValue("rights/account_head_maintainers", "1, 02");
  plat().clear();
  auto w = open();
  QTest::keyClick(w.get(), Qt::Key_F2);
  EXPECT_TRUE(plat().messages.empty());
  expectLooks(*w, kNew, "permitted");
}

// A database error rolls the save back (series included), shows the error text and keeps the entry.
TEST_F(MasterFormTest, DatabaseErrorRollsBackAndKeepsTheEntry) {
  auto w = open();
  QTest::keyClick(w.get(), Qt::Key_F2);
  const QString tooLong(400, QChar(0x0D2E));
  // The box takes no more than its column holds; lifting that limit lets the server refuse the row.
  w->TxName->setMaxLength(32767);
  retype(w->TxName, tooLong);
  w->OpDebit->setChecked(true);
  QTest::keyClick(w.get(), Qt::Key_F5);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().messages[0].text.contains("ac_name")) << plat().lastText().toStdString();
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  expectLooks(*w, kNew, "after the error");
  EXPECT_EQ(w->TxName->text(), tooLong);
  EXPECT_EQ(w->TxCode->text(), "JE00011");
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "JE_CODE"), "JE00011");
  // Corrected, the same entry saves.
  plat().clear();
  retype(w->TxName, "Postage");
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(row("JE00011").value(1), "Postage");
}

// Another workstation stores the code shown at New: the save takes the next free code and shows it.
TEST_F(MasterFormTest, SeriesClashStoresTheNextFreeCode) {
  auto w = open();
  QTest::keyClick(w.get(), Qt::Key_F2);
  ASSERT_EQ(w->TxCode->text(), "JE00011");
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    Transaction t(other);
    const QString code = takeNextCode(other, ctx().FinDb2, "JE_CODE");
    other.exec("INSERT INTO accountheads (unit_code, ac_code, ac_name) VALUES ('U02', ?, 'Other desk')", {code});
    // and a code stored behind the series' back is skipped too
    other.exec("INSERT INTO accountheads (unit_code, ac_code, ac_name) VALUES ('U02', 'JE00012', 'Typed')");
    t.commit();
  }
  retype(w->TxName, "Insurance");
  w->OpDebit->setChecked(true);
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w->TxCode->text(), "JE00013");
  EXPECT_EQ(row("JE00013").value(1), "Insurance");
  EXPECT_EQ(row("JE00011").value(1), "Other desk");
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "JE_CODE"), "JE00014");
}

TEST_F(MasterFormTest, MissingSeriesRowLeavesTheCodeEmptyAndRefusesTheSave) {
  db().exec("DELETE FROM numbersetup");
  auto w = open();
  QTest::keyClick(w.get(), Qt::Key_F2);
  EXPECT_EQ(plat().texts(), QStringList{"Error in Number Setup!!!.   \r\nContact System Administrator.   "});
  expectLooks(*w, kNew, "no series");
  EXPECT_EQ(w->TxCode->text(), "");
  retype(w->TxName, "Postage");
  w->OpDebit->setChecked(true);
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_EQ(plat().messages.size(), 2u);
  expectLooks(*w, kNew, "refused");
  EXPECT_EQ(count(), 2);
}

// During an edit a click on another row makes it the record edited; elsewhere a click loads nothing.
TEST_F(MasterFormTest, GridClicksAndEditOfAnEmptyRow) {
  db().exec("UPDATE accountheads SET unit_code = 'U01'");
  auto w = open();
  w->gridClick(1);
  EXPECT_EQ(w->TxName->text(), "");
  QTest::keyClick(w.get(), Qt::Key_F2);
  w->gridClick(1);
  EXPECT_EQ(w->TxName->text(), "");
  QTest::keyClick(w.get(), Qt::Key_F3);  // row 1 is current
  EXPECT_EQ(w->TxCode->text(), "JE00001");
  w->grid()->setCurrentRow(1);
  w->gridClick(1);
  EXPECT_EQ(w->TxCode->text(), "JE00002");
  EXPECT_TRUE(w->OpCredit->isChecked());
  EXPECT_EQ(w->OldName(), "Discount");
  w->gridClick(5);  // an empty row loads nothing
  EXPECT_EQ(w->TxCode->text(), "JE00002");
  retype(w->TxName, "Discount Allowed");
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(row("JE00002").value(1), "Discount Allowed");
  EXPECT_EQ(row("JE00001").value(1), "Bank Charges");

  // Edit on an empty row keeps the fields; with nothing to address, nothing is changed and the
  // user is told so instead of seeing a save that stored nothing.
  QTest::keyClick(w.get(), Qt::Key_F8);
  w->grid()->setCurrentRow(7);
  QTest::keyClick(w.get(), Qt::Key_F3);
  expectLooks(*w, kEdit, "edit of an empty row");
  retype(w->TxName, "Ghost");
  w->OpDebit->setChecked(true);
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{MasterForm::kNothingChanged});
  expectLooks(*w, kEdit, "nothing changed");
}

// The grid: 29 empty rows at first, 10 more whenever the records reach its end; widths in twips.
TEST_F(MasterFormTest, GridRowsAndColumns) {
  db().exec("DELETE FROM accountheads");
  auto w = open();
  GridModel* m = w->gridModel();
  EXPECT_EQ(m->rowCount(), 29);
  EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Journal Entry Heads");
  // 1,200 twips, or wider where the codes need it.
  EXPECT_EQ(w->grid()->columnWidth(1), std::max(80, codeColumnWidth(w->grid())));
  EXPECT_EQ(w->grid()->columnWidth(2), 470);
  for (int c : {0, 3, 4, 5}) EXPECT_TRUE(w->grid()->isColumnHidden(c)) << c;
  for (auto [records, rows] : {std::pair{29, 29}, {30, 39}, {39, 39}, {40, 49}}) {
    db().exec("DELETE FROM accountheads");
    db().exec("INSERT INTO accountheads (ac_code, ac_name) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
              "FROM s WHERE n < ?) SELECT CONCAT('JE', LPAD(n, 5, '0')), CONCAT('Head ', LPAD(n, 3, '0')) FROM s",
              {records});
    w->FillGrid();
    EXPECT_EQ(m->recordCount(), records);
    EXPECT_EQ(m->rowCount(), rows) << records;
  }
}
