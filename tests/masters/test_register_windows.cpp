// The list and master windows of the registers: entries and their checks, rights and the year
// where each register tests it, the hand-over from the list, the write-back of an edit and the
// delete with its question and refusal.
#include <gtest/gtest.h>

#include <QDateEdit>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "masters/ui/RegisterForms.h"
#include "RegisterFixture.h"

using namespace circ;
using test::retype;

namespace {

// Runs the same checks over registers described by RegisterKind: the kind supplies window names,
// table, columns and messages, so a test can walk through allRegisters() with no code per
// register. Windows are opened through WindowRegistry and are not owned by the test.
class RegisterWindowTest : public test::RegisterTest {
 protected:
  void TearDown() override {
    // Asks for each name again until none is found, so a second window of that name and a master
    // opened by the list's hand-over go too. This runs before the base TearDown, while the fixture
    // the windows work on is still up.
    for (const RegisterKind* k : allRegisters())
      for (const QString& name : {k->masterForm, k->listForm})
        while (QWidget* w = openWindowNamed(name)) delete w;
    RegisterTest::TearDown();
  }
  RegisterMasterForm* master(const RegisterKind& k) {
    // The cast is unchecked: masterForm must be registered to a RegisterMasterForm. A null from
    // open passes through, so a caller that cannot be sure has to test for it.
    return static_cast<RegisterMasterForm*>(WindowRegistry::open(k.masterForm));
  }
  RegisterListForm* list(const RegisterKind& k) {
    return static_cast<RegisterListForm*>(WindowRegistry::open(k.listForm));
  }
  // Fills every box of an entry: the text (blanks count as content), lookups set directly.
  static void fill(RegisterMasterForm* w, const QString& text) {
    for (const RegisterField& f : w->kind().fields) {
      // Dates keep what the window put there; a text typed over them would be no date.
      if (f.kind == RegisterFieldKind::Date) continue;
      // setText also works on a read-only box, such as the shakha's union, where typed keys are
      // dropped.
      if (f.kind == RegisterFieldKind::Lookup) w->box(f.box)->setText("K1");
      else retype(w->box(f.box), text);
    }
  }
  // Looks the record up by its code alone, without the unit, so a test must not store the same
  // code for two units and then read it here.
  QString stored(const RegisterKind& k, const QString& code, const QString& column) {
    return db().scalar("SELECT " + ident(column) + " FROM " + ident(k.table) + " WHERE " + ident(k.codeColumn) +
                           " = ?",
                       {code})
        .toString();
  }
};

TEST_F(RegisterWindowTest, ANewEntryIsRefusedUntilEveryRequiredBoxHoldsSomethingThenStoredUnderTheSeriesCode) {
  for (const RegisterKind* k : allRegisters()) {
    SCOPED_TRACE(k->masterForm.toStdString());
    RegisterMasterForm* w = master(*k);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), k->masterCaption);
    QTest::keyClick(w->TxCode, Qt::Key_F2);
    ASSERT_EQ(w->state(), EntryForm::State::NewEntry);
    // Kept to compare with the code after Save: the one shown during entry is only a forecast and
    // is not reserved.
    const QString shown = w->TxCode->text();
    EXPECT_FALSE(shown.isEmpty());
    // Another workstation stores the code shown meanwhile.
    db().exec("INSERT INTO " + ident(k->table) + " (unit_code, " + ident(k->codeColumn) + ") VALUES ('U02', ?)",
              {shown});
    plat().clear();
    // The same call acts as New in Browse and as Save during an entry. Here the entry is open, so
    // it is a Save with empty boxes.
    w->newSave();
    // The check is expected to stop at the first required field in the order of the kind's fields,
    // so one message comes up however many boxes are empty.
    const RegisterField* first = nullptr;
    for (const RegisterField& f : k->fields)
      if (!f.required.isEmpty() && !first) first = &f;
    ASSERT_TRUE(first);
    EXPECT_EQ(plat().texts(), QStringList{first->required});
    EXPECT_EQ(w->state(), EntryForm::State::NewEntry);
    fill(w, " ");
    plat().clear();
    w->newSave();
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
    EXPECT_EQ(w->state(), EntryForm::State::Browse);
    const QString code = w->TxCode->text();
    EXPECT_NE(code, shown) << "the code taken at Save skips the stored one and is shown";
    EXPECT_EQ(stored(*k, code, "unit_code"), "U01");
    EXPECT_EQ(stored(*k, code, k->fields.first().column), "") << "blanks pass and are stored trimmed";
  }
}

TEST_F(RegisterWindowTest, EditNeedsTheRightTheYearWhereTheRegisterTestsItAndAStoredRecord) {
  // One press of F3 on a stored record: user and finDefault are set just before it, after and
  // messages are what it must lead to.
  struct Case {
    const RegisterKind* kind;
    QString user;
    bool finDefault;
    EntryForm::State after;
    QStringList messages;
  };
  const QString year = kYearClosedMessage;
  // A missing right refuses without a word, while a closed year gives its message. Well wishers
  // test the year first: user 42 in an older year gets the year message. User 215 may edit shakhas
  // but not unions or residence associations, and user 9 the reverse.
  const std::vector<Case> cases{
      {&residenceAssociations(), "9", true, EntryForm::State::EditEntry, {}},
      {&residenceAssociations(), "215", true, EntryForm::State::Browse, {}},
      {&residenceAssociations(), "9", false, EntryForm::State::EditEntry, {}},
      {&olderShakhas(), "9", false, EntryForm::State::EditEntry, {}},
      {&wellWishers(), "9", true, EntryForm::State::EditEntry, {}},
      {&wellWishers(), "9", false, EntryForm::State::Browse, {year}},
      {&wellWishers(), "42", false, EntryForm::State::Browse, {year}},
      {&events(), "9", false, EntryForm::State::EditEntry, {}},
      {&events(), "42", true, EntryForm::State::Browse, {}},
      {&unions(), "9", false, EntryForm::State::EditEntry, {}},
      {&unions(), "215", true, EntryForm::State::Browse, {}},
      {&shakhas(), "215", false, EntryForm::State::EditEntry, {}},
      {&shakhas(), "9", true, EntryForm::State::Browse, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind->masterForm + " user " + c.user + (c.finDefault ? " default year" : " older year"))
                     .toStdString());
    // The record is stored as user 1 in the default year, whatever the case before left in the
    // context, so that only the edit is under test.
    ctx().UserId = "1";
    ctx().FinDefault = true;
    RegisterMasterForm* w = master(*c.kind);
    w->newSave();
    fill(w, "Stored");
    w->newSave();
    ASSERT_EQ(w->state(), EntryForm::State::Browse);
    // Changed with the window already open: the expected results hold only if right and year are
    // read when the key is pressed, not when the window is built.
    ctx().UserId = c.user;
    ctx().FinDefault = c.finDefault;
    plat().clear();
    QTest::keyClick(w->TxCode, Qt::Key_F3);
    EXPECT_EQ(w->state(), c.after);
    EXPECT_EQ(plat().texts(), c.messages);
    if (w->state() == EntryForm::State::EditEntry) {
      // The Save of an edit meets the year test of New and Save where the register has one.
      plat().clear();
      w->newSave();
      // yearGuard is a set of flags, so a register may let an edit begin in an older year and
      // still refuse its Save. The refused Save stays in EditEntry.
      const bool refused = (c.kind->yearGuard & YearOnNewSave) && !c.finDefault;
      EXPECT_EQ(plat().texts(), refused ? QStringList{year} : QStringList{});
      EXPECT_EQ(w->state(), refused ? EntryForm::State::EditEntry : EntryForm::State::Browse);
    }
    // A refused Save leaves this window in the middle of an edit; the next case has to start from
    // Browse, where newSave means New.
    delete w;
  }
}

TEST_F(RegisterWindowTest, AnEditOfACodeThatWasNeverStoredIsRefused) {
  for (const RegisterKind* k : allRegisters()) {
    SCOPED_TRACE(k->masterForm.toStdString());
    RegisterMasterForm* w = master(*k);
    w->newSave();
    fill(w, "Never saved");
    w->cancel();
    plat().clear();
    w->edit();
    EXPECT_EQ(plat().texts(), QStringList{EntryForm::kNothingChanged});
    EXPECT_EQ(w->state(), EntryForm::State::Browse);
    // New and Save after that inserts a new record.
    w->newSave();
    fill(w, "Saved");
    w->newSave();
    // Exactly one row shows that the refused edit left nothing behind: had the later Save been
    // taken as an update, it would have found no row and the count would be 0.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + ident(k->table)).toInt(), 1);
    delete w;
  }
}

TEST_F(RegisterWindowTest, TheListHandsCodesOverAndTakesBackAnEditInTheRowOfItsCode) {
  const RegisterKind& k = unions();
  db().exec("INSERT INTO districtmaster (District_code, District_name) VALUES ('D1', 'Thrissur')");
  const QString rest = "'a1', 'a2', 'P', 'PM', 'S', 'SM'";
  // UN0002 goes in before UN0001 to make the sorting by code visible. District D9 has no row in
  // districtmaster, and UN0009 belongs to another unit, so row 2 of the list must stay empty.
  db().exec("INSERT INTO circ_union (unit_code, union_id, union_name, union_town, union_pin, union_district, "
            "union_add1, union_add2, union_president, union_president_mob, union_secretary, union_secretary_mob) "
            "VALUES ('U01', 'UN0002', 'Beta', 'Ollur', '680306', 'D1', " + rest + "), "
            "('U01', 'UN0001', 'Alpha', 'Town', '680001', 'D9', " + rest + "), "
            "('U02', 'UN0009', 'Elsewhere', '', '', '', " + rest + ")");
  RegisterListForm* l = list(k);
  GridModel* m = l->gridModel();
  EXPECT_EQ(m->text(0, 1), "") << "the list opens empty";
  QTest::keyClick(l->TxCode, Qt::Key_F5);
  EXPECT_EQ(test::gridRow(m, 0).mid(1, 4), (QStringList{"UN0001", "Alpha", "Town", "680001"}));
  EXPECT_EQ(test::gridRow(m, 1).mid(1, 4), (QStringList{"UN0002", "Beta", "Ollur", "680306"}));
  EXPECT_EQ(m->text(2, 1), "");
  // The search ignores case and moves the current row: "be" finds Beta in row 1, and F3 then hands
  // over that row's code.
  retype(l->TxSearch, "be");
  EXPECT_EQ(l->grid()->currentRow(), 1);
  QTest::keyClick(l->TxSearch, Qt::Key_F3);
  auto* w = static_cast<RegisterMasterForm*>(openWindowNamed(k.masterForm));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->TxCode->text(), "UN0002");
  EXPECT_EQ(w->box("TxDistName")->text(), "Thrissur");
  // SelectedCode carries the code from list to master. The master empties it once taken, or the
  // next reader would pick up an old code.
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());
  w->edit();
  retype(w->box("TxName"), " Beta Union ");
  retype(w->box("TxTown"), " Ollur ");
  // The user moves to another row of the list before saving.
  retype(l->TxSearch, "");
  // Emptying the search goes back to row 0, UN0001. The Save must therefore find its row by the
  // code UN0002; writing to the current row would overwrite Alpha.
  EXPECT_EQ(l->grid()->currentRow(), 0);
  w->newSave();
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
  // On an edit the name keeps its outer blanks, while the town is stored trimmed. The list row
  // takes both as typed.
  EXPECT_EQ(stored(k, "UN0002", "union_name"), " Beta Union ");
  EXPECT_EQ(stored(k, "UN0002", "union_town"), "Ollur");
  // The untouched row has columns 5 and 6 blank; the row written back has the unit and the
  // district name there.
  EXPECT_EQ(test::gridRow(m, 0).mid(1, 6), (QStringList{"UN0001", "Alpha", "Town", "680001", "", ""}));
  EXPECT_EQ(test::gridRow(m, 1).mid(1, 6),
            (QStringList{"UN0002", " Beta Union ", " Ollur ", "680306", "U01", "Thrissur"}));

  // A code that no row of the unit holds: the code in capitals, nothing of the record shown
  // before beside it.
  ctx().SelectedCode = "un0009";
  // Cancel reads SelectedCode again, so it also serves to load another record into an open master.
  w->CmCancel_Click();
  EXPECT_EQ(w->TxCode->text(), "UN0009");
  EXPECT_EQ(w->box("TxName")->text(), "");
  EXPECT_EQ(w->box("TxDistName")->text(), "");
}

TEST_F(RegisterWindowTest, DeleteAsksFirstAndRefusesARecordStillNamed) {
  // EV0002 ends before it begins and is listed just so: the period is not put in order.
  db().exec("INSERT INTO circ_event (unit_code, event_code, event_name, event_pdt_code, event_from, event_to) VALUES "
            "('U01', 'EV0001', 'Fair', 'ZAV', '2012-03-01', '2012-03-03'), "
            "('U01', 'EV0002', 'Mela', 'ZAV', '2012-12-31', '2012-12-01'), "
            "('U01', 'EV0003', 'Other product', 'BRV', '2012-01-01', '2012-01-01')");
  db().exec("INSERT INTO circ_schemedet (unit_code, sch_code, sch_event_code) VALUES ('U01', 'S1', 'EV0001')");
  RegisterListForm* l = list(events());
  QTest::keyClick(l->TxCode, Qt::Key_F5);
  GridModel* m = l->gridModel();
  EXPECT_EQ(test::gridRow(m, 0).mid(1, 4), (QStringList{"EV0001", "Fair", "", "01-Mar-2012 To 03-Mar-2012"}));
  EXPECT_EQ(test::gridRow(m, 1).mid(1, 4), (QStringList{"EV0002", "Mela", "", "31-Dec-2012 To 01-Dec-2012"}));
  EXPECT_EQ(m->text(2, 1), "") << "events of another product are not listed";

  struct Step {
    QString user;
    bool finDefault;
    int row;
    bool answer;
    QStringList messages;
    QStringList left;
  };
  const QString question1 = "Are you sure you want to delete the Event EV0001?";
  const QString question2 = "Are you sure you want to delete the Event EV0002?";
  // The steps share one database, so their order counts. The year is tested before the right (user
  // 9, older year), then the question is asked, and only after a yes is the record looked for in
  // enrolments. EV0002 survives the no and goes with the later yes; row 5 holds no record, so
  // nothing is asked.
  const std::vector<Step> steps{
      {"1", false, 0, true, {kYearClosedMessage}, {"EV0001", "EV0002", "EV0003"}},
      {"9", false, 0, true, {kYearClosedMessage}, {"EV0001", "EV0002", "EV0003"}},
      {"9", true, 0, true, {}, {"EV0001", "EV0002", "EV0003"}},
      {"1", true, 1, false, {question2}, {"EV0001", "EV0002", "EV0003"}},
      {"1", true, 0, true, {question1, "This Event is named by scheme enrolments and cannot be deleted.   "},
       {"EV0001", "EV0002", "EV0003"}},
      {"1", true, 1, true, {question2}, {"EV0001", "EV0003"}},
      {"1", true, 5, true, {}, {"EV0001", "EV0003"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE((s.user + " row " + QString::number(s.row)).toStdString());
    ctx().UserId = s.user;
    ctx().FinDefault = s.finDefault;
    l->grid()->setCurrentRow(s.row);
    plat().clear();
    plat().answer(s.answer);
    l->CmDelete->click();
    // Steps refused before the question leave their answer unused; it would otherwise be given to
    // the question of a later step.
    plat().answers.clear();
    EXPECT_EQ(plat().texts(), s.messages);
    EXPECT_EQ(test::storedValues(db(), "SELECT event_code FROM circ_event ORDER BY event_code"), s.left);
  }
  EXPECT_EQ(m->text(1, 1), "") << "the list was loaded again after the delete";
}

TEST_F(RegisterWindowTest, AnEventEntryTakesItsPeriodFromThePickers) {
  RegisterMasterForm* w = master(events());
  // Set to another day before New, so that the reset of both pickers to today can be seen.
  w->dateBox("DtFrom")->setDate(QDate(2011, 1, 1));
  w->newSave();
  EXPECT_EQ(w->dateBox("DtFrom")->date(), today());
  EXPECT_EQ(w->dateBox("DtTo")->date(), today());
  retype(w->box("TxName"), "Fair");
  retype(w->box("TxLocation"), "Ground");
  // From 5 March to 1 March: a period running backwards is accepted and stored as picked. The
  // product code is stored although no box was filled for it.
  w->dateBox("DtFrom")->setDate(QDate(2012, 3, 5));
  w->dateBox("DtTo")->setDate(QDate(2012, 3, 1));
  w->newSave();
  EXPECT_EQ(test::storedValues(db(), "SELECT event_from, event_to, event_pdt_code FROM circ_event"),
            (QStringList{"2012-03-05", "2012-03-01", "ZAV"}));
}

TEST_F(RegisterWindowTest, TheShakhaMastersUnionComesFromTheLookupOfTheUnitsUnions) {
  db().exec("INSERT INTO circ_union (unit_code, union_id, union_name) VALUES ('U01', 'UN1', 'Zeta'), "
            "('U01', 'UN2', 'Alpha'), ('U02', 'UN3', 'Elsewhere')");
  RegisterMasterForm* w = master(shakhas());
  w->newSave();
  // Set before F1, because the lookup has opened, been answered and closed by the time keyClick
  // returns.
  test::MastersTest::pickNext("Alpha");
  w->box("TxUnionCode")->setFocus();
  QTest::keyClick(w->box("TxUnionCode"), Qt::Key_F1);
  EXPECT_EQ(w->box("TxUnionCode")->text(), "UN2");
  EXPECT_EQ(w->box("TxUnionName")->text(), "Alpha");
  // As with SelectedCode, the result is emptied once taken, so the next lookup does not start with
  // it.
  EXPECT_TRUE(ctx().LookupResult1.isEmpty());
  QTest::keyClicks(w->box("TxUnionCode"), "x");
  EXPECT_EQ(w->box("TxUnionCode")->text(), "UN2") << "the union box is read-only";
}

}  // namespace

namespace {

TEST_F(RegisterWindowTest, EveryWindowIsBuiltUnderTheNameTheMenuAndHandOversUse) {
  // Pairs of window name and caption. Captions repeat, as "Shakha List" does for two windows, so
  // only the name tells windows apart.
  const std::vector<std::pair<QString, QString>> windows{
      {"frmSubcriberList", "Subscriber List"},     {"frmSubcriber", "Subscriber Master"},
      {"frmCreatedDetails", "Created Details"},    {"frmResAssociationList", "Residence Association List"},
      {"frmResAssociationMaster", "Residence Association"}, {"frmWellWisherList", "Well Wisher"},
      {"frmWellWisherMaster", "Well Wisher"},      {"frmEventList", "Event List"},
      {"frmEventMaster", "Event Master"},          {"frmUnionList", "Union List"},
      {"frmUnionMaster", "Union Master"},          {"frmShakhaListNew", "Shakha List"},
      {"frmShakhaMasterNew", "Shakha Master"},     {"frmShakhaList", "Shakha List"},
      {"frmShakhaMaster", "Shakha Master"},        {"frmrptUnion", "Union"},
      {"frmrptShakha", "Shakha"}};
  for (const auto& [name, caption] : windows) {
    // Unlike the windows from open, this one belongs to the test and is destroyed at the end of
    // each pass.
    std::unique_ptr<QWidget> w(WindowRegistry::create(name));
    ASSERT_NE(w, nullptr) << name.toStdString();
    EXPECT_EQ(w->objectName(), name);
    EXPECT_EQ(w->windowTitle(), caption);
  }
}

}  // namespace
