// The registers of the "Sub Master" menu and the unions and shakhas: required fields, rights,
// codes under the series lock, edits, and deletes refused while other records name a row.
#include <gtest/gtest.h>

#include <functional>

#include <QMutex>
#include <QSet>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "masters/core/RegisterStore.h"
#include "masters/core/Subscribers.h"
#include "support/HeldRow.h"
#include "RegisterFixture.h"

using namespace circ;

namespace {

// One register and its required boxes in the order the check must report them. The messages are
// compared whole, so their trailing blanks matter.
struct Required {
  const RegisterKind* kind;
  QList<QPair<QString, QString>> order;  // box, message
};

// The expected boxes and messages are spelled out here instead of being read from the
// RegisterKind, so a change to a register's definition shows up as a failing case. A new required
// field needs its entry here at the right position.
std::vector<Required> requiredCases() {
  const QString code = "Please Enter The Code.   ", name = "Please Enter The Name.   ",
                location = "Please Enter the Location.   ", phone = "Please Enter The Phone Number.   ",
                address = "Please enter the Address.   ";
  // Unions and shakhas both end with these four boxes. They are appended last because the address,
  // town and district or union boxes are reported before them.
  const QList<QPair<QString, QString>> bearers{{"TxPresident", "Please enter the President Name.   "},
                                               {"TxPresidentMob", "Please enter the President Mobile No.   "},
                                               {"TxSec", "Please enter the Sectretary Name.   "},
                                               {"TxSecMob", "Please enter the Sectretary Mobile No.   "}};
  // The two address boxes share one message, so the box name is what tells them apart in the
  // assertions. Shakhas have no TxCode entry: their first required box is TxShakhaNo, which is
  // typed, while the id comes from the series.
  return {
      {&residenceAssociations(),
       {{"TxCode", code}, {"TxName", name}, {"TxContactPerson", "Please Enter The Contact Person.   "},
        {"TxLocation", location}, {"TxPhone", phone}}},
      {&olderShakhas(),
       {{"TxCode", code}, {"TxShakhaName", name}, {"TxContactPerson", "Please Enter The Contact Person.   "},
        {"TxLocation", location}, {"TxPhone", phone}}},
      {&wellWishers(), {{"TxCode", code}, {"TxName", name}, {"TxLocation", location}, {"TxPhone", phone}}},
      {&events(), {{"TxCode", code}, {"TxName", name}, {"TxLocation", location}}},
      {&unions(),
       QList<QPair<QString, QString>>{{"TxCode", code}, {"TxName", name}, {"TxAdd1", address}, {"TxAdd2", address},
                                      {"TxTown", "Please enter the Town.   "},
                                      {"TxPin", "Please enter the Pincode.   "},
                                      {"TxDistCode", "Please Select the District.   "}}
           << bearers},
      {&shakhas(),
       QList<QPair<QString, QString>>{{"TxShakhaNo", "Please enter the Shakha No.   "}, {"TxName", name},
                                      {"TxAdd1", address}, {"TxAdd2", address},
                                      {"TxTown", "Please enter the Town.   "},
                                      {"TxPin", "Please enter the Pincode.   "},
                                      {"TxUnionCode", "Please Select the Union.   "}}
           << bearers},
  };
}

// Every box of the register's master, code included, holding `text`.
QHash<QString, QString> allBoxes(const RegisterKind& k, const QString& text) {
  // The code box is put in by hand because the loop covers just the stored fields. A field that
  // uses the same box name simply overwrites the entry.
  QHash<QString, QString> t{{"TxCode", text}};
  for (const RegisterField& f : k.fields) t.insert(f.box, text);
  return t;
}

// The text a field gets from `text`: looked-up codes are short.
QString fieldText(const RegisterField& f, const QString& text) {
  // With the text "Changed" a lookup column gets "K-Chang", and a plain one gets the box name
  // added, such as "Changed TxName". The added name makes a value stored in the wrong column
  // visible.
  return f.kind == RegisterFieldKind::Lookup ? "K-" + text.left(5) : text + " " + f.box;
}

// Typed values for every stored column: texts padded with blanks, and two dates.
RegisterRecord typedValues(const RegisterKind& k, const QString& text) {
  // The record is keyed by column, unlike allBoxes, which is keyed by box. Columns ending in "to"
  // get 3 March and other dates 1 March, so an event runs from 2012-03-01 to 2012-03-03 and
  // swapped dates would be noticed.
  RegisterRecord r;
  for (const RegisterField& f : k.fields)
    r.insert(f.column, f.kind == RegisterFieldKind::Date ? QVariant(QDate(2012, 3, f.column.endsWith("to") ? 3 : 1))
                                                         : QVariant("  " + fieldText(f, text) + "  "));
  return r;
}

// Helpers that read the tables directly, past the store, so that a test compares what was really
// written and not what the store reports.
class RegisterStoreTest : public test::RegisterTest {
 protected:
  // Finds the row by code alone, without the unit, so the code must be unique in the table for the
  // answer to be meaningful. Table and column names cannot be bound as parameters and go through
  // ident(); the code is bound.
  QString value(const RegisterKind& k, const QString& code, const QString& column) {
    return db().scalar("SELECT " + ident(column) + " FROM " + ident(k.table) + " WHERE " + ident(k.codeColumn) +
                           " = ?",
                       {code})
        .toString();
  }
  // The stored value is the next code to hand out, not the last one used: after a first save as
  // RA0001 it reads RA0002.
  QString series(const QString& key) {
    return db().scalar("SELECT no_value FROM numbersetup WHERE no_id = ?", {key}).toString();
  }
  // The register's store in the working year, stamped with the working user.
  RegisterStore storeOf(const RegisterKind& k) {
    // Year and user are taken at the moment of the call. A test that changes the working unit or
    // product must ask for a new store afterwards.
    return RegisterStore(db(), k, WorkingYear::current(), WorkSession::current());
  }
};

// All required boxes are emptied first and then filled one by one from the front. At each step
// several boxes may still be empty, so the check has to name the earliest one and not just some
// empty box.
TEST_F(RegisterStoreTest, RequiredBoxesAreTestedInTheirOrderAndBlanksCountAsContent) {
  for (const Required& c : requiredCases()) {
    SCOPED_TRACE(c.kind->table.toStdString());
    QHash<QString, QString> texts = allBoxes(*c.kind, " ");
    EXPECT_FALSE(firstMissing(*c.kind, texts)) << "a box of blanks passes";
    // Boxes that are not required keep their single blank and play no part in the steps below.
    for (const auto& [box, message] : c.order) texts[box].clear();
    for (const auto& [box, message] : c.order) {
      const auto missing = firstMissing(*c.kind, texts);
      ASSERT_TRUE(missing);
      EXPECT_EQ(missing->box, box);
      EXPECT_EQ(missing->message, message);
      // Filling the reported box moves the check on to the next one. For events the answers are
      // TxCode, then TxName, then TxLocation, then nothing.
      texts[box] = "x";
    }
    EXPECT_FALSE(firstMissing(*c.kind, texts));
  }
}

// A record the window refuses for an empty required box is refused by the save itself, new or
// edited, with the window's message and box: nothing stored or changed, no code taken. Blanks
// count as content there too.
TEST_F(RegisterStoreTest, ARecordWithARequiredFieldEmptyIsRefusedByItsSaveWritingNothing) {
  for (const Required& c : requiredCases()) {
    SCOPED_TRACE(c.kind->table.toStdString());
    RegisterStore store = storeOf(*c.kind);
    // This row is the target of the refused edits below. Its texts start with "Kept" and the
    // refused ones with "Lost", so a write that slipped through can be recognised.
    const QString code = store.insert(typedValues(*c.kind, "Kept"));
    const QString key = c.kind->seriesKey(ctx().UnitCode);
    const QString count = "SELECT COUNT(*) FROM " + ident(c.kind->table);
    for (const auto& [box, message] : c.order) {
      if (box == "TxCode") continue;  // the series' number, taken by the save
      SCOPED_TRACE(box.toStdString());
      QString column;
      // The cases name boxes but a record is keyed by column, so the column is looked up through
      // the register's fields. The assertion after the loop stops the test if a box has no column,
      // as the empty string would otherwise be stored under a nameless key.
      for (const RegisterField& f : c.kind->fields)
        if (f.box == box) column = f.column;
      ASSERT_FALSE(column.isEmpty());
      RegisterRecord typed = typedValues(*c.kind, "Lost");
      // All other fields stay filled, so the refusal can come from this one alone. A single blank
      // must pass the check before the empty string is tried.
      typed[column] = QStringLiteral(" ");
      EXPECT_TRUE(checkRegisterFields(*c.kind, typed).ok());
      typed[column] = QStringLiteral("");
      // Series and row count are read just before the attempts. An unchanged series proves that
      // the refusal leaves no gap in the codes.
      const QString before = series(key);
      const int rows = db().scalar(count).toInt();
      // Turns a refusal into "message@box" so that one comparison covers both parts. An empty
      // result means the save went through, and any other kind of exception is left to fail the
      // test.
      const auto refusal = [](const std::function<void()>& save) {
        try {
          save();
        } catch (const FieldRefused& r) {
          return r.check.message + "@" + r.check.field;
        }
        return QString();
      };
      EXPECT_EQ(refusal([&] { store.insert(typed); }), message + "@" + box);
      EXPECT_EQ(series(key), before);
      EXPECT_EQ(db().scalar(count).toInt(), rows);
      // The edit runs against the existing row and must give the same refusal as the insert. The
      // first column is read back afterwards to show that no part of the edit was written.
      EXPECT_EQ(refusal([&] { store.update(code, typed, store.shown(code)); }), message + "@" + box);
      EXPECT_EQ(value(*c.kind, code, c.kind->fields.first().column), "Kept " + c.kind->fields.first().box);
    }
  }
}

// The defaults differ between registers: user 9 may edit residence associations but not shakhas,
// and user 215 the other way round. An empty user name gets neither right.
TEST_F(RegisterStoreTest, EditAndDeleteRightsComeFromSettingsWithTheUsualDefaults) {
  struct Case {
    const RegisterKind* kind;
    QString user;
    bool edit, remove;
  };
  const std::vector<Case> defaults{
      {&residenceAssociations(), "1", true, true}, {&residenceAssociations(), "9", true, false},
      {&residenceAssociations(), "215", false, false}, {&wellWishers(), "9", true, false},
      {&events(), "9", true, false},   {&unions(), "9", true, false},
      {&olderShakhas(), "9", true, false}, {&shakhas(), "9", false, false},
      {&shakhas(), "215", true, false}, {&shakhas(), "1", true, true},
      {&unions(), "", false, false}};
  for (const Case& c : defaults) {
    SCOPED_TRACE((c.kind->table + " user " + c.user).toStdString());
    EXPECT_EQ(c.kind->mayEdit(c.user), c.edit);
    EXPECT_EQ(c.kind->mayDelete(c.user), c.remove);
  }
  // A setting replaces the default list instead of adding to it, so user 9 loses the edit right
  // and user 1 the delete right on unions. Entries are matched despite blanks and leading zeros:
  // "042" admits user 42.
  Config::setValue("rights/union_edit", "1, 042");
  Config::setValue("rights/union_delete", "42");
  EXPECT_TRUE(unions().mayEdit("42"));
  EXPECT_FALSE(unions().mayEdit("9"));
  EXPECT_TRUE(unions().mayDelete("42"));
  EXPECT_FALSE(unions().mayDelete("1"));
  EXPECT_TRUE(wellWishers().mayEdit("9")) << "another register keeps its defaults";
}

// An insert trims all texts, but an edit keeps the outer blanks of the columns listed in
// keepBlanksOnEdit. For unions that is the name alone: it stays "  Changed TxName  " while the
// town becomes "Changed TxTown".
TEST_F(RegisterStoreTest, AnInsertStoresTrimmedTextsAndAnEditKeepsBlanksWhereTheRegisterDoes) {
  struct Case {
    const RegisterKind* kind;
    QString firstCode, nextSeries;
    QStringList keepBlanksOnEdit;
  };
  const std::vector<Case> cases{
      {&residenceAssociations(), "RA0001", "RA0002",
       {"ra_name", "ra_contact", "ra_location", "ra_phone", "ra_remarks"}},
      {&olderShakhas(), "SH0001", "SH0002",
       {"shk_name", "shk_contact", "shk_location", "shk_phone", "shk_remarks"}},
      {&wellWishers(), "WW0001", "WW0002", {"well_name", "well_location", "well_phone", "well_remarks"}},
      {&events(), "EV0001", "EV0002", {"event_name", "event_location", "event_remarks"}},
      {&unions(), "UN0001", "UN0002", {"union_name"}},
      {&shakhas(), "SK0001", "SK0002", {"shakha_name"}},
  };
  // The quote and the backslash would break or alter a statement built by pasting the text into
  // it, and the Malayalam letters would be lost in a wrong character set. Lookup columns get the
  // first five characters, "K-O'Nei", so the quote reaches them too.
  const QString odd = QString::fromUtf8("O'Neil \\ മലയാളം");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->table.toStdString());
    RegisterStore store = storeOf(*c.kind);
    const QString code = store.insert(typedValues(*c.kind, odd));
    EXPECT_EQ(code, c.firstCode);
    EXPECT_EQ(series(c.kind->seriesKey(ctx().UnitCode)), c.nextSeries);
    // Unit and user are not part of the typed record; the store adds them from the working year
    // and session it was built with.
    EXPECT_EQ(value(*c.kind, code, "unit_code"), "U01");
    EXPECT_EQ(value(*c.kind, code, "created_by"), "1");
    for (const RegisterField& f : c.kind->fields) {
      // Dates are not texts with blanks to trim; those of the event are compared after the loop.
      if (f.kind == RegisterFieldKind::Date) continue;
      EXPECT_EQ(value(*c.kind, code, f.column), fieldText(f, odd)) << f.column.toStdString();
    }
    // The edit must report success before its columns are compared, otherwise the checks below
    // would run against the inserted texts and fail misleadingly.
    ASSERT_TRUE(store.update(code, typedValues(*c.kind, "Changed"), store.shown(code)));
    EXPECT_EQ(value(*c.kind, code, "modified_by"), "1");
    for (const RegisterField& f : c.kind->fields) {
      if (f.kind == RegisterFieldKind::Date) continue;
      const QString typed = "  " + fieldText(f, "Changed") + "  ";
      EXPECT_EQ(value(*c.kind, code, f.column), c.keepBlanksOnEdit.contains(f.column) ? typed : typed.trimmed())
          << f.column.toStdString();
    }
    EXPECT_TRUE(store.isStored(code));
  }
  // The edit passed the same two dates again, so these values also show that an update keeps from
  // and to apart. The product code is not among the typed values and comes from the working
  // product.
  EXPECT_EQ(value(events(), "EV0001", "event_from"), "2012-03-01");
  EXPECT_EQ(value(events(), "EV0001", "event_to"), "2012-03-03");
  EXPECT_EQ(value(events(), "EV0001", "event_pdt_code"), "ZAV");
}

// A new record whose series another workstation holds waits for it in vain, starts again and
// is stored once under the series' next code.
TEST_F(RegisterStoreTest, ANewRecordThatWaitedInVainForItsSeriesIsRunAgainAndStoredOnce) {
  addAgents();
  struct Case {
    const char* name;
    QString seriesKey;
    std::function<QString()> save;  // the code the save hands back
    QString table, codeColumn, firstCode, nextSeries;
  };
  // Subscribers go through insertSubscriber and the registers through RegisterStore, yet both must
  // behave alike when the numbersetup row is locked. The saves are kept as functions because they
  // must run while the lock is held, not when the table is built.
  const std::vector<Case> cases{
      {"a subscriber", "SUB_U01",
       [this] {
         return insertSubscriber(db(), {"Ravi", "House 1", "Street", "", "", "", "A011", "11"}, WorkingYear::current(),
                                 WorkSession::current());
       },
       "circ_subscribermaster", "sub_code", "SUB000001", "SUB000002"},
      {"a residence association", "RA_U01",
       [this] { return storeOf(residenceAssociations()).insert(typedValues(residenceAssociations(), "Held")); },
       residenceAssociations().table, residenceAssociations().codeColumn, "RA0001", "RA0002"},
      {"a union", "UN_U01", [this] { return storeOf(unions()).insert(typedValues(unions(), "Held")); }, unions().table,
       unions().codeColumn, "UN0001", "UN0002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString code;
    // The statement with FOR UPDATE locks the series row under another name, and the save runs
    // against that lock. A result of at least 1 shows the save really was started again; with 0
    // the test would have proved nothing about waiting.
    EXPECT_GE(test::runsAgainPastHeldRow(db(), circDb, "series_holder_" + suffix,
                                         "SELECT no_value FROM numbersetup WHERE no_id = ? FOR UPDATE", {c.seriesKey},
                                         [&] { code = c.save(); }),
              1);
    // The abandoned attempt must leave nothing behind: the code is still the first one, the series
    // has moved by one step, and the whole table holds a single row.
    EXPECT_EQ(code, c.firstCode);
    EXPECT_EQ(series(c.seriesKey), c.nextSeries);
    EXPECT_EQ(stored("SELECT " + ident(c.codeColumn) + " FROM " + ident(c.table)), QStringList{c.firstCode});
  }
}

// An update of an unknown code must report false and must not create the row. The real row saved
// first would reveal an update that ignored its code and changed other records.
TEST_F(RegisterStoreTest, AnEditOfACodeNoRowHoldsWritesNothing) {
  for (const RegisterKind* k : allRegisters()) {
    SCOPED_TRACE(k->table.toStdString());
    RegisterStore store = storeOf(*k);
    const QString code = store.insert(typedValues(*k, "Kept"));
    EXPECT_FALSE(store.update("NEVER01", typedValues(*k, "Lost"), store.shown("NEVER01")));
    EXPECT_FALSE(store.isStored("NEVER01"));
    EXPECT_EQ(value(*k, code, k->fields.first().column), "Kept " + k->fields.first().box);
  }
}

TEST_F(RegisterStoreTest, EventsAreKeptPerProductAndUnit) {
  // The store of the working unit and product as they stand at each step.
  const auto store = [this] { return storeOf(events()); };
  const QString zav = store().insert(typedValues(events(), "Fair"));
  // The next call of store() works for this product, because the lambda builds a new store at each
  // use.
  ctx().ProductCode = "BRV";
  const QString brv = store().insert(typedValues(events(), "Mela"));
  // Both products draw on the same series, so the second event gets a different code even though
  // neither product sees the other's rows.
  EXPECT_NE(zav, brv) << "one series serves all products";
  EXPECT_FALSE(store().isStored(zav));
  EXPECT_FALSE(store().update(zav, typedValues(events(), "Other product"), store().shown(zav)));
  // The table now holds two events, but the list shows just the one of the working product. After
  // the change to unit U02 below it is empty, since both rows belong to U01.
  ASSERT_EQ(store().list().size(), 1);
  EXPECT_EQ(store().list().first().value("event_code").toString(), brv);
  ctx().UnitCode = "U02";
  EXPECT_TRUE(store().list().isEmpty());
}

TEST_F(RegisterStoreTest, ASeriesBehindItsTableSkipsToTheNextFreeCode) {
  // Another unit holds the code the series shows next, this unit the one after it.
  db().exec("INSERT INTO circ_resassociation (unit_code, ra_code, ra_name) VALUES ('U02', 'RA0001', 'Elsewhere'), "
            "('U01', 'RA0002', 'Here')");
  // The series would give RA0001, which is taken in another unit, then RA0002, taken here. Both
  // are passed over, so a code counts as used whichever unit holds it.
  RegisterStore store = storeOf(residenceAssociations());
  EXPECT_EQ(store.insert(typedValues(residenceAssociations(), "New")), "RA0003");
  // The series is moved past the code actually used, not just one step on from RA0001. The
  // following save therefore gets RA0004 at once.
  EXPECT_EQ(series("RA_U01"), "RA0004");
  EXPECT_EQ(store.insert(typedValues(residenceAssociations(), "Next")), "RA0004");
  EXPECT_EQ(series("RA_U01"), "RA0005");
}

TEST_F(RegisterStoreTest, WorkstationsSavingAtOnceGetDistinctCodes) {
  QStringList codes;
  QMutex lock;
  // Read once before the workstations start, so they all save into the same year. The database
  // connection, in contrast, is passed in separately by onWorkstations.
  const WorkingYear year = WorkingYear::current();
  const QStringList errors = onWorkstations(4, [&](Db& conn, int) {
    RegisterStore store(conn, unions(), year, WorkSession::current());
    for (int i = 0; i < 3; ++i) {
      const QString code = store.insert(typedValues(unions(), "Union"));
      // The list is shared between the workstations and appending to it is not thread-safe. The
      // lock is taken after the insert has returned, so it does not serialise the saves and hide a
      // clash between them.
      QMutexLocker l(&lock);
      codes << code;
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  // Four workstations with three saves each make 12 codes. The set drops duplicates, so a size of
  // 12 there means all are distinct.
  ASSERT_EQ(codes.size(), 12);
  EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 12);
  // No number may be skipped either: after 12 saves the series shows UN0013 and the highest code
  // is UN0012. MAX compares text, which works here because the numbers are padded to equal length.
  EXPECT_EQ(series("UN_U01"), "UN0013");
  EXPECT_EQ(db().scalar("SELECT MAX(union_id) FROM circ_union").toString(), "UN0012");
}

// A register's own row may go only when no other record names it. For each register the refusal is
// tried first, then the delete with just an unrelated row present.
TEST_F(RegisterStoreTest, ADeleteIsRefusedWhileAnotherRecordNamesTheRow) {
  struct Case {
    const RegisterKind* kind;
    QString naming;   // inserts the naming row; %1 is the code
    QString unnamed;  // a row that names the code under another register, which does not count
    QString message;
    // How the naming row may spell the code: orders are read with their codes trimmed.
    QStringList spellings = {"%1"};
  };
  // In circ_jx the column jx_wel_by tells which register the code belongs to: 0 for the older
  // shakhas, 1 for residence associations, 2 for well wishers. The same code under another value
  // must not block the delete. Some naming rows belong to unit U02, so references from other units
  // count as well.
  const std::vector<Case> cases{
      {&residenceAssociations(),
       "INSERT INTO circ_jx (unit_code, jx_code, jx_wel_by, jx_wel_code) VALUES ('U02', 'J1', 1, '%1')",
       "INSERT INTO circ_jx (unit_code, jx_code, jx_wel_by, jx_wel_code) VALUES ('U01', 'J9', 2, '%1')",
       "This Residence Association is named by other-sales orders and cannot be deleted.   ", {"%1", " %1", "%1  "}},
      {&wellWishers(),
       "INSERT INTO circ_jx (unit_code, jx_code, jx_wel_by, jx_wel_code) VALUES ('U01', 'J2', 2, '%1')",
       "INSERT INTO circ_jx (unit_code, jx_code, jx_wel_by, jx_wel_code) VALUES ('U01', 'J8', 0, '%1')",
       "This Well Wisher is named by other-sales orders and cannot be deleted.   ", {"%1", " %1"}},
      {&olderShakhas(),
       "INSERT INTO circ_jx (unit_code, jx_code, jx_wel_by, jx_wel_code) VALUES ('U01', 'J3', 0, '%1')",
       "INSERT INTO circ_jx (unit_code, jx_code, jx_wel_by, jx_wel_code) VALUES ('U01', 'J7', 1, '%1')",
       "This Shakha is named by other-sales orders and cannot be deleted.   ", {"%1", " %1", "%1  "}},
      {&events(), "INSERT INTO circ_schemedet (unit_code, sch_code, sch_event_code) VALUES ('U01', 'S1', '%1')",
       "INSERT INTO circ_schemedet (unit_code, sch_code, sch_shakha_code) VALUES ('U01', 'S1', '%1')",
       "This Event is named by scheme enrolments and cannot be deleted.   "},
      {&shakhas(), "INSERT INTO circ_schemedet (unit_code, sch_code, sch_shakha_code) VALUES ('U01', 'S1', '%1')",
       "INSERT INTO circ_schemedet (unit_code, sch_code, sch_event_code) VALUES ('U01', 'S1', '%1')",
       "This Shakha is credited with scheme enrolments and cannot be deleted.   "},
      {&unions(), "INSERT INTO circ_shakhamaster (unit_code, shakha_id, shakha_union) VALUES ('U02', 'X1', '%1')",
       "INSERT INTO circ_shakhamaster (unit_code, shakha_id, shakha_no) VALUES ('U01', 'X2', '%1')",
       "This Union still has shakhas and cannot be deleted.   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->table.toStdString());
    RegisterStore store = storeOf(*c.kind);
    const QString code = store.insert(typedValues(*c.kind, "Named"));
    // The naming rows use fixed keys such as J1 and S1, so they are removed between spellings.
    // From the shakha table only ids starting with X go, which spares shakhas coded by the series,
    // such as SK0001.
    const auto clear = [&] {
      db().exec("DELETE FROM circ_jx");
      db().exec("DELETE FROM circ_schemedet");
      db().exec("DELETE FROM circ_shakhamaster WHERE shakha_id LIKE 'X%'");
    };
    // The code is put into the spelling first and the result into the statement: " %1" with RA0001
    // stores ' RA0001' in jx_wel_code. The unrelated row is inserted as well, to show that it does
    // not disturb the refusal.
    for (const QString& spelling : c.spellings) {
      db().exec(c.unnamed.arg(code));
      db().exec(c.naming.arg(spelling.arg(code)));
      EXPECT_EQ(store.remove(code, store.shown(code)), c.message) << "'" << spelling.toStdString() << "'";
      EXPECT_TRUE(store.isStored(code));
      clear();
    }
    // Now the unrelated row stands alone and the delete must succeed. An empty text is the sign of
    // success; a refusal would return its message.
    db().exec(c.unnamed.arg(code));
    EXPECT_EQ(store.remove(code, store.shown(code)), QString());
    EXPECT_FALSE(store.isStored(code));
    db().exec("DELETE FROM circ_jx");
    db().exec("DELETE FROM circ_schemedet");
    db().exec("DELETE FROM circ_shakhamaster WHERE shakha_id LIKE 'X%'");
  }
}

TEST_F(RegisterStoreTest, ALoadedRecordCarriesTheNamesOfItsLookedUpCodes) {
  db().exec("INSERT INTO districtmaster (District_code, District_name) VALUES ('D01', 'Thrissur')");
  RegisterRecord u = typedValues(unions(), "U");
  // Replaces the made-up lookup code "K-U" with one that exists, so that the name can be found on
  // loading.
  u["union_district"] = "D01";
  const QString unionId = storeOf(unions()).insert(u);
  RegisterRecord s = typedValues(shakhas(), "S");
  s["shakha_union"] = unionId;
  const QString shakhaId = storeOf(shakhas()).insert(s);
  // A union code without a row is accepted on saving. Loading must still return the shakha, with
  // an empty union name, and not lose the record because the lookup finds nothing.
  RegisterRecord orphan = typedValues(shakhas(), "O");
  orphan["shakha_union"] = "UN9999";
  const QString orphanId = storeOf(shakhas()).insert(orphan);

  const auto un = storeOf(unions()).load(unionId);
  ASSERT_TRUE(un);
  EXPECT_EQ(un->value("district_name").toString(), "Thrissur");
  const auto sk = storeOf(shakhas()).load(shakhaId);
  ASSERT_TRUE(sk);
  // The name comes from the union saved above, trimmed by its insert, while the president is the
  // shakha's own column. The prefixes U and S tell the two apart.
  EXPECT_EQ(sk->value("union_name").toString(), "U TxName");
  EXPECT_EQ(sk->value("shakha_president").toString(), "S TxPresident");
  const auto none = storeOf(shakhas()).load(orphanId);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->value("union_name").toString(), "");
  // The shakha belongs to U01, so a store built after this change must not find it, although its
  // code is known.
  ctx().UnitCode = "U02";
  EXPECT_FALSE(storeOf(shakhas()).load(shakhaId)) << "another unit's shakha is not loaded";
}

TEST_F(RegisterStoreTest, TheEventListShowsThePeriodOfEachEvent) {
  struct Case {
    QDate from, to;
    QString text;
  };
  // The second period ends before it begins. It is stored and shown as entered, without being
  // refused or put in order.
  const std::vector<Case> cases{{{2012, 3, 1}, {2012, 3, 3}, "01-Mar-2012 To 03-Mar-2012"},
                                {{2012, 12, 31}, {2012, 12, 1}, "31-Dec-2012 To 01-Dec-2012"}};
  RegisterStore store = storeOf(events());
  for (const Case& c : cases) {
    RegisterRecord r = typedValues(events(), "E");
    // Both dates from typedValues are replaced, so the text depends on this case alone.
    r["event_from"] = c.from;
    r["event_to"] = c.to;
    const QString code = store.insert(r);
    const auto loaded = store.load(code);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(eventPeriod(*loaded), c.text);
    // The row written back after a save must show the same period in its fourth column as the list
    // does, or the entry would change its look once the list is read again.
    EXPECT_EQ(writeBackRow(events(), *loaded).value(3), c.text);
  }
  // The list computes the same text.
  QStringList listed;
  for (const RegisterRecord& r : store.list()) listed << r.value(events().columns[3].field).toString();
  // The comparison also fixes the order: the list must return EV0001 before EV0002, which is the
  // order they were saved in.
  EXPECT_EQ(listed, (QStringList{cases[0].text, cases[1].text}));
}

}  // namespace
