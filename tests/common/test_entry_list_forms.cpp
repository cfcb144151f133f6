// The entry window and the list window bases, driven through two small windows over the
// promoter table: a typed code, a name and a phone; the list hands codes over to the entry
// window and receives its saved rows.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/ui/EntryForm.h"
#include "common/ui/ListForm.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"
#include "common/ui/WorkingYearGuard.h"

using namespace circ;
using test::enterWhole;
using test::retype;

namespace {

class tstEntry : public EntryForm {
 public:
  tstEntry() {
    setObjectName("tstEntry");
    setCaption("Entry", "Entry");
    TxCode = addCodeBox("Code");
    TxName = addNameBox("Name");
    TxPhone = addBox("TxPhone", "Phone");
    guardYear(OnAll);
    guardUsers("test_editors", {"1"}, "", OnEdit);  // silent refusal
    requireFreeCode("Please enter the code.   ", "The code is taken.   ");
    requireText(TxName, "Please enter the name.   ", nullptr, true);
    requireOnEdit([this] { return TxPhone->text().isEmpty(); }, "Please enter the phone.   ", TxPhone);
    setEnterChain({TxCode, TxName, TxPhone});
    setCancelClears(false);
    setEscCloses(true);
    setCodeEditable(false);
    openWindow();
  }
  QLineEdit *TxCode, *TxName, *TxPhone;
  QStringList listRow() const override { return {TxCode->text(), TxName->text(), TxPhone->text()}; }

 protected:
  QString table() const override { return qualified(ctx().FinDb, "fieldpromoter"); }
  ColumnValues insertValues(const QString& code) const override {
    return {{"unit_code", ctx().UnitCode},
            {"promoter_code", code.trimmed()},
            {"promoter_name", trimmedName()},
            {"promoter_phone", TxPhone->text()},
            {"promoter_product_code", ctx().ProductCode}};
  }
  ColumnValues updateValues() const override {
    return {{"promoter_name", TxName->text()}, {"promoter_phone", TxPhone->text()}};
  }
  ColumnValues updateKey() const override {
    return {{"unit_code", ctx().UnitCode}, {"promoter_code", TxCode->text().trimmed()}};
  }
  DuplicateTest updateDuplicate() const override {
    return {"SELECT 1 FROM " + table() + " WHERE promoter_name = ? AND promoter_code <> ?",
            {trimmedName(), TxCode->text().trimmed()}, "The name is taken.   ", TxName};
  }
  Query codeInUse(const QString& code) const override {
    return {"SELECT 1 FROM " + table() + " WHERE promoter_code = ?", {code}};
  }
  bool loadRecord(const QString& key) override {
    QSqlQuery q = Db::shared().query(
        "SELECT promoter_code, promoter_name, promoter_phone FROM " + table() + " WHERE unit_code = ? AND promoter_code = ?",
        {ctx().UnitCode, key});
    if (q.next()) {
      TxCode->setText(q.value(0).toString());
      TxName->setText(q.value(1).toString());
      TxPhone->setText(q.value(2).toString());
    }
    return true;
  }
};

// A window whose save rule passes when Save is pressed and refuses when the save itself runs it,
// inside its transaction: as a rule over what another workstation changed meanwhile would.
class tstRuledEntry : public tstEntry {
 public:
  tstRuledEntry() {
    setObjectName("tstRuledEntry");
    requireRules(
        [this] {
          const bool insideTheSave = ++runs % 2 == 0;
          return insideTheSave ? FieldCheck{"Refused by the save.   ", "TxPhone"} : FieldCheck{};
        },
        true, true);
  }
  int runs = 0;
};

// A window after whose reading of a stored record's boxes another workstation commits a change,
// before the window has taken what its save compares with.
class tstRacedEntry : public tstEntry {
 public:
  tstRacedEntry() { setObjectName("tstRacedEntry"); }
  std::function<void()> afterRead;

 protected:
  bool loadRecord(const QString& key) override {
    const bool taken = tstEntry::loadRecord(key);
    if (const auto change = std::exchange(afterRead, nullptr)) change();
    return taken;
  }
};

class tstList : public ListForm {
 public:
  tstList() {
    setObjectName("tstList");
    setCaption("List", "List");
    setGrid("GrList", {{}, {"Code", 1200, "promoter_code"}, {"Name", 3000, "promoter_name"},
                       {"Phone", 0, "promoter_phone"}, {"", 0, "promoter_code"}});
    setDetail("tstEntry", 4);
    setDelete("CmDelete", [this] {
      deleted << currentCode();
      Db::shared().exec("DELETE FROM " + qualified(ctx().FinDb, "fieldpromoter") + " WHERE promoter_code = ?",
                        {currentCode()});
      FillGrid();
    });
    addNewGuard([] { return yearOpenForChanges(); });
  }
  QStringList deleted;

 protected:
  Query listQuery() const override {
    return {"SELECT promoter_code, promoter_name, promoter_phone FROM " + qualified(ctx().FinDb, "fieldpromoter") +
                " WHERE unit_code = ? AND promoter_product_code = ? ORDER BY promoter_code",
            {ctx().UnitCode, ctx().ProductCode}};
  }
};

CIRC_REGISTER_WINDOW(tstEntry);
CIRC_REGISTER_WINDOW(tstList);

class EntryListTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec(
        "INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_phone, promoter_product_code) "
        "VALUES ('U01', 'P02', 'Beena', '222', 'ZAV'), ('U01', 'P01', 'Anil', '111', 'ZAV'), "
        "('U01', 'Q01', 'Chacko', '', 'ZAV'), ('U02', 'P09', 'Other unit', '', 'ZAV'), "
        "('U01', 'P08', 'Other product', '', 'BRV')");
  }
  void TearDown() override {
    for (const char* name : {"tstEntry", "tstList"})
      while (QWidget* w = openWindowNamed(name)) delete w;
    DbTest::TearDown();
  }
  tstEntry* entry() { return static_cast<tstEntry*>(openWindowNamed("tstEntry")); }
  std::unique_ptr<tstList> list() {
    auto w = std::make_unique<tstList>();
    w->show();
    return w;
  }
  QStringList stored(const QString& code) {
    return test::storedValues(db(),
                              "SELECT promoter_name, promoter_phone, created_by, created_date, modified_by, modified_date "
                              "FROM fieldpromoter WHERE promoter_code = ?",
                              {code});
  }
};

struct Looks {
  EntryForm::State state;
  QString caption;
  bool edit, close, cancel, fields;
};
const Looks kView{EntryForm::State::Browse, "New - F2", true, true, false, false};
const Looks kNew{EntryForm::State::NewEntry, "Save - F5", false, false, true, true};
const Looks kEdit{EntryForm::State::EditEntry, "Save - F5", false, false, true, true};

void expectLooks(tstEntry& w, const Looks& l, const QString& where) {
  SCOPED_TRACE(where.toStdString());
  EXPECT_EQ(w.state(), l.state);
  EXPECT_EQ(w.CmNew->text(), l.caption);
  EXPECT_EQ(w.CmEdit->isEnabled(), l.edit);
  EXPECT_EQ(w.CmClose->isEnabled(), l.close);
  EXPECT_EQ(w.CmCancel->isEnabled(), l.cancel);
  for (QWidget* f : {static_cast<QWidget*>(w.TxCode), static_cast<QWidget*>(w.TxName), static_cast<QWidget*>(w.TxPhone)})
    EXPECT_EQ(f->isEnabled(), l.fields) << f->objectName().toStdString();
}

}  // namespace

// Keys act whatever the state of their buttons; guards refuse (silently where declared so).
TEST_F(EntryListTest, EntryStatesKeysAndGuards) {
  ctx().SelectedCode = "P01";
  tstEntry w;
  w.show();
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());  // taken at the opening
  EXPECT_EQ(w.TxName->text(), "Anil");
  struct Step {
    Qt::Key key;
    Looks looks;
    QString name;
  } steps[] = {
      {Qt::Key_F3, kEdit, "Anil"},  // Edit keeps the record shown
      {Qt::Key_F8, kView, "Anil"},  // Cancel keeps what the fields show (declared so)
      {Qt::Key_F2, kNew, ""},
      {Qt::Key_F8, kView, ""},
      {Qt::Key_F5, kNew, ""},
      {Qt::Key_F3, kEdit, ""},      // F3 while its button is disabled
      {Qt::Key_F8, kView, ""},
  };
  for (const Step& s : steps) {
    QTest::keyClick(w.TxCode, s.key);
    expectLooks(w, s.looks, QTest::toString(s.key));
    EXPECT_EQ(w.TxName->text(), s.name);
  }
  EXPECT_TRUE(plat().messages.empty());

  struct Guarded {
    bool finDefault;
    QString user;
    Qt::Key key;
    QStringList messages;
  } guarded[] = {
      {false, "1", Qt::Key_F2, {kYearClosedMessage}},
      {false, "1", Qt::Key_F3, {kYearClosedMessage}},
      {true, "7", Qt::Key_F3, {}},  // not an editor: nothing happens, nothing is said
      {true, "7", Qt::Key_F2, {}},  // New is not guarded by the edit right
  };
  for (const Guarded& g : guarded) {
    ctx().FinDefault = g.finDefault;
    ctx().UserId = g.user;
    plat().clear();
    w.cancel();
    QTest::keyClick(&w, g.key);
    EXPECT_EQ(plat().texts(), g.messages) << g.user.toStdString();
    if (!g.messages.isEmpty()) {
      EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
    }
    expectLooks(w, g.key == Qt::Key_F2 && g.messages.isEmpty() ? kNew : kView, "guarded");
  }
  // Esc closes the window in any state.
  QTest::keyClick(w.TxName, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

// Checks in their order, per kind of save; duplicates and database errors keep the entry and
// store nothing; a save announces itself.
TEST_F(EntryListTest, EntrySaveTrapAndAnnouncement) {
  tstEntry w;
  w.show();
  QList<std::pair<QString, bool>> notices;
  QObject::connect(&EntryForm::announcer(), &EntryAnnouncer::recordSaved, &w,
                   [&](EntryForm*, const QString& window, bool edited) { notices << std::pair{window, edited}; });
  QTest::keyClick(&w, Qt::Key_F2);
  EXPECT_EQ(w.focusWidget(), w.TxCode);
  test::expectRefusals(&w, plat(),
                       {{[&] {}, "Please enter the code.   ", w.TxCode},
                        {[&] { retype(w.TxCode, "  "); }, "Please enter the code.   ", w.TxCode},
                        {[&] { retype(w.TxCode, "P08"); }, "The code is taken.   ", w.TxCode},  // another product's
                        {[&] { retype(w.TxCode, "P03"); }, "Please enter the name.   ", w.TxName}});
  // The database's own refusal: its text, the entry kept, nothing stored.
  plat().clear();
  // The box takes no more than its column holds; lifting that limit lets the server refuse the row.
  EXPECT_LT(w.TxName->maxLength(), 150);
  w.TxName->setMaxLength(32767);
  retype(w.TxName, QString(150, 'x'));
  QTest::keyClick(&w, Qt::Key_F5);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().lastText().contains("promoter_name")) << plat().lastText().toStdString();
  expectLooks(w, kNew, "after the error");
  EXPECT_EQ(w.TxName->text(), QString(150, 'x'));
  EXPECT_TRUE(stored("P03").isEmpty());
  EXPECT_TRUE(notices.isEmpty());

  plat().clear();
  enterWhole(w.TxName, "  Devi's ");
  QTest::keyClick(w.TxName, Qt::Key_Return);
  EXPECT_EQ(w.focusWidget(), w.TxPhone);
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  expectLooks(w, kView, "saved");
  EXPECT_EQ(stored("P03"), (QStringList{"Devi's", "", "1", "2012-12-10", "NULL", "NULL"}));

  // An edit: its own checks (the phone only here), then the duplicate test, then the save.
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_TRUE(w.TxCode->isReadOnly());
  test::expectRefusals(&w, plat(),
                       {{[&] {}, "Please enter the phone.   ", w.TxPhone},
                        {[&] { retype(w.TxPhone, "333"); retype(w.TxName, "Anil"); }, "The name is taken.   ", w.TxName}});
  plat().clear();
  retype(w.TxName, "Devi");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(stored("P03"), (QStringList{"Devi", "333", "1", "2012-12-10", "1", "2012-12-10"}));
  EXPECT_EQ(notices, (QList<std::pair<QString, bool>>{{"tstEntry", false}, {"tstEntry", true}}));

  // An edit of a record another workstation deleted after it was shown says so and stays in
  // the edit: the record shown is no longer stored as shown.
  db().exec("DELETE FROM fieldpromoter WHERE promoter_code = 'P03'");
  QTest::keyClick(&w, Qt::Key_F3);
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
  expectLooks(w, kEdit, "record gone");
  EXPECT_EQ(notices.size(), 2);
}

// Another workstation commits a change of the record just after the window read its boxes, as
// the record is handed over and as it is shown afresh after a refusal: Edit and Save never write
// the boxes over that change. Each save is refused with the program's message, nothing written,
// the record shown as stored; saved from there, it stores.
TEST_F(EntryListTest, AChangeCommittedWhileTheRecordIsReadToBeShownIsNotWrittenOver) {
  tstRacedEntry w;
  w.show();
  const auto phoneSetElsewhere = [this](const QString& phone) {
    return [this, phone] {
      admin().exec("UPDATE " + qualified(ctx().FinDb, "fieldpromoter") +
                       " SET promoter_phone = ? WHERE promoter_code = 'P01'",
                   {phone});
    };
  };
  const auto saveName = [&](const QString& name) {
    plat().clear();
    QTest::keyClick(&w, Qt::Key_F3);
    ASSERT_EQ(w.state(), EntryForm::State::EditEntry);
    retype(w.TxName, name);
    QTest::keyClick(&w, Qt::Key_F5);
  };
  const auto stored = [this] {
    return test::storedValues(db(), "SELECT promoter_name, promoter_phone FROM fieldpromoter WHERE promoter_code = 'P01'");
  };
  // Handed over: the boxes read 111, then 222 is stored elsewhere.
  w.afterRead = phoneSetElsewhere("222");
  ctx().SelectedCode = "P01";
  w.CmCancel_Click();
  ASSERT_EQ(w.TxPhone->text(), "111");
  // Shown afresh after the refusal: the boxes read 222, then 333 is stored elsewhere.
  w.afterRead = phoneSetElsewhere("333");
  saveName("Anil K");
  EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere}) << "after the hand-over";
  EXPECT_EQ(stored(), (QStringList{"Anil", "333"}));
  EXPECT_EQ(w.TxPhone->text(), "222");
  saveName("Anil K");
  EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere}) << "after the record was shown afresh";
  EXPECT_EQ(stored(), (QStringList{"Anil", "333"}));
  EXPECT_EQ(w.TxPhone->text(), "333");
  saveName("Anil K");
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(stored(), (QStringList{"Anil K", "333"}));
}

// The connection lost while a record is read to be shown (the server restarted, the connection
// killed): the record is read again on a new connection and shown without a word of a save, and
// its save compares with what is shown.
TEST_F(EntryListTest, AConnectionLostWhileTheRecordIsReadToBeShownReadsItAgain) {
  tstRacedEntry w;
  w.show();
  const QString id = Db::shared().scalar("SELECT CONNECTION_ID()").toString();
  w.afterRead = [this, id] { admin().exec("KILL " + id); };
  ctx().SelectedCode = "P01";
  w.CmCancel_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(w.TxPhone->text(), "111");
  EXPECT_NE(Db::shared().scalar("SELECT CONNECTION_ID()").toString(), id);
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F3);
  ASSERT_EQ(w.state(), EntryForm::State::EditEntry);
  retype(w.TxName, "Anil K");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(test::storedValues(db(), "SELECT promoter_name, promoter_phone FROM fieldpromoter WHERE promoter_code = 'P01'"),
            (QStringList{"Anil K", "111"}));
}

// A rule the save runs again in its transaction refuses there: told once the transaction ended,
// the focus on the box it names, nothing stored, the entry kept; for a new record and an edit.
TEST_F(EntryListTest, SaveRulesRunAgainInsideTheSave) {
  tstRuledEntry w;
  w.show();
  QTest::keyClick(&w, Qt::Key_F2);
  retype(w.TxCode, "P05");
  retype(w.TxName, "Devi");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(w.runs, 2);
  EXPECT_EQ(plat().texts(), QStringList{"Refused by the save.   "});
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_EQ(w.focusWidget(), w.TxPhone);
  EXPECT_EQ(w.state(), EntryForm::State::NewEntry);
  EXPECT_TRUE(stored("P05").isEmpty());

  plat().clear();
  w.cancel();
  ctx().SelectedCode = "P01";
  w.CmCancel_Click();
  QTest::keyClick(&w, Qt::Key_F3);
  retype(w.TxName, "Anil Kumar");
  retype(w.TxPhone, "999");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(w.runs, 4);
  EXPECT_EQ(plat().texts(), QStringList{"Refused by the save.   "});
  EXPECT_EQ(w.focusWidget(), w.TxPhone);
  EXPECT_EQ(w.state(), EntryForm::State::EditEntry);
  EXPECT_EQ(stored("P01").mid(0, 2), (QStringList{"Anil", "111"}));
}

// The list: empty at opening, F5 fills it in 30 rows growing by 10; the search boxes select
// the first row whose column begins with the text.
TEST_F(EntryListTest, ListFillsOnF5AndFindsByPrefix) {
  auto w = list();
  GridModel* m = w->gridModel();
  EXPECT_EQ(m->recordCount(), 0);
  EXPECT_EQ(m->rowCount(), 29);
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_EQ(test::gridRow(m, 0), (QStringList{"", "P01", "Anil", "111", "P01"}));
  EXPECT_EQ(m->recordCount(), 3);  // the unit's and product's only
  for (int c : {0, 3, 4}) EXPECT_TRUE(w->grid()->isColumnHidden(c)) << c;

  struct Find {
    QLineEdit* box;
    QString text;
    int row;
    bool append = false;
  } finds[] = {
      {w->TxCode, "q", 2},      {w->TxCode, "P0", 0},  {w->TxCode, "P02", 1},
      {w->TxCode, "Z", 1, true},      // no match: the selection stays
      {w->TxCode, "", 0},             // emptied: back to the first row
      {w->TxSearch, "CHA", 2},
      {w->TxSearch, "ko", 2, true},   // "CHAko": no name begins so
      {w->TxSearch, "ko", 0},         // emptied on the way (row 1), then nothing begins with "ko"
  };
  for (const Find& f : finds) {
    if (f.append) QTest::keyClicks(f.box, f.text);
    else retype(f.box, f.text);
    EXPECT_EQ(w->grid()->currentRow(), f.row) << f.text.toStdString();
  }
  for (auto [records, rows] : {std::pair{29, 29}, {30, 39}, {40, 49}}) {
    db().exec("DELETE FROM fieldpromoter");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) "
              "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
              "SELECT 'U01', CONCAT('P', LPAD(n, 3, '0')), 'x', 'ZAV' FROM s",
              {records});
    QTest::keyClick(w->TxSearch, Qt::Key_F5);
    EXPECT_EQ(m->recordCount(), records);
    EXPECT_EQ(m->rowCount(), rows) << records;
  }
  QTest::keyClick(w->TxCode, Qt::Key_Return);
  EXPECT_EQ(w->focusWidget(), w->TxSearch);
  QTest::keyClick(w->TxSearch, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
}

// View and New hand over to the entry window; an open entry window takes a second View's
// code; an edit saved there is written into the list's current row, a new record is not.
TEST_F(EntryListTest, ListHandsOverAndReceivesTheSavedRow) {
  auto w = list();
  QTest::keyClick(w.get(), Qt::Key_F5);
  w->grid()->setCurrentRow(5);
  QTest::keyClick(w.get(), Qt::Key_F3);  // an empty row: nothing
  EXPECT_EQ(entry(), nullptr);
  w->grid()->setCurrentRow(1);
  QTest::keyClick(w.get(), Qt::Key_F3);
  ASSERT_NE(entry(), nullptr);
  EXPECT_EQ(entry()->TxName->text(), "Beena");
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());
  expectLooks(*entry(), kView, "viewed");

  // Double click on another row while the entry window is open and editing.
  QTest::keyClick(entry(), Qt::Key_F3);
  retype(entry()->TxName, "unsaved");
  w->grid()->setCurrentRow(0);
  emit w->grid()->doubleClicked(w->gridModel()->index(0, 1));
  expectLooks(*entry(), kView, "second view");
  EXPECT_EQ(entry()->TxName->text(), "Anil");

  // Edit and save: the list's current row takes the values.
  QTest::keyClick(entry(), Qt::Key_F3);
  retype(entry()->TxName, "Anil Kumar");
  retype(entry()->TxPhone, "999");
  QTest::keyClick(entry(), Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(test::gridRow(w->gridModel(), 0), (QStringList{"", "P01", "Anil Kumar", "999", "P01"}));

  // New: the guard first, then the entry window in new entry; the new record is not listed.
  ctx().FinDefault = false;
  QTest::keyClick(w.get(), Qt::Key_F2);
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  expectLooks(*entry(), kView, "new refused");
  ctx().FinDefault = true;
  plat().clear();
  QTest::keyClick(w.get(), Qt::Key_F2);
  expectLooks(*entry(), kNew, "new");
  retype(entry()->TxCode, "P05");
  retype(entry()->TxName, "Elsa");
  QTest::keyClick(w.get(), Qt::Key_F2);  // the list's New while the entry runs: its Save
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(stored("P05").value(0), "Elsa");
  EXPECT_EQ(w->gridModel()->recordCount(), 3);

  // Delete runs the window's own action on the current row.
  w->grid()->setCurrentRow(2);
  w->CmDelete->click();
  EXPECT_EQ(w->deleted, QStringList{"Q01"});
  EXPECT_EQ(w->gridModel()->recordCount(), 3);  // refilled: P01, P02, P05
  EXPECT_EQ(w->gridModel()->text(2, 1), "P05");
  // F6, the key its caption names, deletes as the button does.
  w->grid()->setCurrentRow(2);
  QTest::keyClick(w.get(), Qt::Key_F6);
  EXPECT_EQ(w->deleted, (QStringList{"Q01", "P05"}));
}
