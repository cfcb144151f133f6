// Subscribers: the insert under the unit's series, the edit's name test, the list search and
// the created details.
#include <gtest/gtest.h>

#include <functional>

#include "common/core/Db.h"
#include "common/core/ShownRecord.h"
#include "masters/core/Subscribers.h"
#include "RegisterFixture.h"

using namespace circ;

namespace {

// Runs the subscriber store against the test database and reads the tables back to judge it. A
// test builds a complete entry, changes what it is about, and passes it to insertSubscriber, which
// returns the new code, or to the edit helper, which rewrites an existing code. The codes come
// from the series row SUB_U01 in numbersetup, so the order of the inserts decides which code a
// subscriber gets. Results are checked through raw column reads, the list search, the agent lookup
// and the created details.
class SubscriberStoreTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    addAgents();
  }
  // The values go by position, so they must stay in the order SubscriberEntry takes them: name,
  // three address lines, phone, mail, agent code, agent serial. The third address line is empty on
  // purpose, as the save rules ask for the first two only.
  SubscriberEntry entry(const QString& name, const QString& serial = "11", const QString& agent = "A011") {
    return {name, "House 1", "Street", "", "0487 222", "a@b.in", agent, serial};
  }
  // The edit in a transaction of its own, committed when saved.
  // As the subscriber window saves an edit: over the subscriber it showed.
  SubscriberEdit edit(const QString& code, const SubscriberEntry& e, const QString& kept) {
    // Read before the transaction opens, as the window reads its record long before the save. For
    // a code that is not stored, such as NEVER, this holds no row, and the check must still pass
    // so that rewriteSubscriber can answer NotStored.
    const ShownRecord shown = ShownRecord::read(
        db(), {ShownRecord::rowsOf(circDb, "circ_subscribermaster", {}, {{"unit_code", "U01"}, {"sub_code", code}})});
    Transaction tx(db());
    shown.check(db());
    const SubscriberEdit outcome =
        rewriteSubscriber(db(), code, e, kept, WorkingYear::current(), WorkSession::current());
    // NameTaken and NotStored leave without a commit, and so does a FieldRefused thrown by the
    // rewrite.
    if (outcome == SubscriberEdit::Saved) tx.commit();
    return outcome;
  }
  // Looks up by code alone, whatever the unit, so a test must not give two units the same code and
  // then read it here.
  QStringList row(const QString& code, const QString& columns) {
    return stored("SELECT " + columns + " FROM circ_subscribermaster WHERE sub_code = ?", {code});
  }
};

TEST_F(SubscriberStoreTest, ANewSubscriberTakesTheNextFreeCodeAndIsStoredTrimmed) {
  // Another unit already holds the code the series shows.
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name) VALUES ('U02', 'SUB000001', 'X')");
  // The apostrophe and the backslash can be special inside SQL text, and the Malayalam letters
  // need Unicode all the way. Only the outer blanks may go; those between the words stay.
  SubscriberEntry e = entry(QString::fromUtf8("  O'Brien \\ മലയാളം  "));
  e.add3 = "  Near Temple ";
  const QString code = insertSubscriber(db(), e, WorkingYear::current(), WorkSession::current());
  EXPECT_EQ(code, "SUB000002");
  // The series row holds the next code to try, not the last one given: SUB000001 was passed over,
  // SUB000002 was used, so SUB000003 stands here.
  EXPECT_EQ(stored("SELECT no_value FROM numbersetup WHERE no_id = 'SUB_U01'"), QStringList{"SUB000003"});
  EXPECT_EQ(row(code, "unit_code, sub_name, sub_pdt_code, sub_add3, sub_agent_code, sub_agent_serialno, "
                      "sub_current_copy, created_by, created_date, created_time"),
            (QStringList{"U01", QString::fromUtf8("O'Brien \\ മലയാളം"), "ZAV", "Near Temple", "A011", "11", "0",
                         "1", "2012-12-10", "10:30:00"}));
  const auto loaded = loadSubscriber(db(), code, WorkingYear::current());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->agentName, "Raman Agency");
  EXPECT_EQ(loaded->entry.name, QString::fromUtf8("O'Brien \\ മലയാളം"));
}

TEST_F(SubscriberStoreTest, AnEditPassesAnUnchangedNameAndRefusesAnotherSubscribersName) {
  const QString ravi = insertSubscriber(db(), entry("Ravi"), WorkingYear::current(), WorkSession::current());
  const QString sita = insertSubscriber(db(), entry("Sita"), WorkingYear::current(), WorkSession::current());
  // Another unit's subscriber named Gita does not count; two of this unit bear "Twin".
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name) VALUES ('U02', 'Z1', 'Gita'), "
            "('U01', 'Z2', 'Twin'), ('U01', 'Z3', 'Twin')");
  struct Case {
    QString code, kept, typed;
    SubscriberEdit outcome;
    QString storedName;
  };
  // The cases run in order on the same rows: the third renames Ravi to Gita, so the fourth must
  // give Gita as the kept name. Blanks around " Sita " do not get it past the name test, yet a
  // saved edit stores the name as typed, unlike an insert, which trims it. Z2 keeps "Twin"
  // although Z3 bears it too, because the name did not change.
  const std::vector<Case> cases{
      {ravi, "Ravi", "Sita", SubscriberEdit::NameTaken, "Ravi"},
      {ravi, "Ravi", " Sita ", SubscriberEdit::NameTaken, "Ravi"},
      {ravi, "Ravi", "Gita", SubscriberEdit::Saved, "Gita"},
      {ravi, "Gita", "  Gita  ", SubscriberEdit::Saved, "  Gita  "},
      {"Z2", "Twin", "Twin", SubscriberEdit::Saved, "Twin"},
      {sita, "Sita", "Twin", SubscriberEdit::NameTaken, "Sita"},
      {"NEVER", "", "Nobody", SubscriberEdit::NotStored, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.code + " " + c.typed).toStdString());
    // Agent and serial differ from the defaults, so the later check can tell that the edit wrote
    // them.
    SubscriberEntry e = entry(c.typed, "12", "A012");
    EXPECT_EQ(edit(c.code, e, c.kept), c.outcome);
    // A code that is not stored gives an empty list, whose value(0) is an empty string, as the
    // NEVER case expects.
    const QStringList now = row(c.code, "sub_name");
    EXPECT_EQ(now.value(0), c.storedName);
  }
  // The saved edit wrote the new agent and the modification stamps.
  EXPECT_EQ(row(ravi, "sub_agent_code, sub_agent_serialno, modified_by, modified_date"),
            (QStringList{"A012", "12", "1", "2012-12-10"}));
  // Sita's one edit was refused, so her modification stamp is still unset.
  EXPECT_EQ(row(sita, "modified_by"), QStringList{"NULL"});
}

TEST_F(SubscriberStoreTest, TheListShowsSubscribersWhoseAgentHasAnAccountOfTheProduct) {
  const QString a = insertSubscriber(db(), entry("Anil 50%_off"), WorkingYear::current(), WorkSession::current());
  const QString b =
      insertSubscriber(db(), entry("Bindu", "12", "A012"), WorkingYear::current(), WorkSession::current());
  const QString c =
      insertSubscriber(db(), entry("Chandran", "13", "A013"), WorkingYear::current(), WorkSession::current());
  const QString d = insertSubscriber(db(), entry("Anilkumar"), WorkingYear::current(), WorkSession::current());
  struct Case {
    QString search;
    QStringList codes;
  };
  // The codes rise in the order of the inserts, so d, c, a is highest first, and comparing the
  // lists checks the order too. Were "%" a wildcard, it would bring all three listed subscribers
  // instead of the one with "%" in the name.
  const std::vector<Case> cases{
      {"", {d, c, a}},          // highest codes first; Bindu's agent has no ZAV account
      {"anil", {d, a}},         // any case
      {"50%_", {a}},            // typed % and _ match literally
      {"%", {a}},
      {"A013", {c}},            // the agent code; a disabled agent's subscriber is listed
      {"Bindu", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.search.toStdString());
    QStringList codes;
    for (const QStringList& r : searchSubscribers(db(), k.search, WorkingYear::current())) codes << r.first();
    EXPECT_EQ(codes, k.codes);
  }
  const QList<QStringList> one = searchSubscribers(db(), "Chandran", WorkingYear::current());
  ASSERT_EQ(one.size(), 1);
  EXPECT_EQ(one.first(), (QStringList{c, "Chandran", "A013", "Closed Agency", "House 1", "Street", "", "0487 222",
                                      "a@b.in"}));
}

TEST_F(SubscriberStoreTest, TheAgentLookupOffersActiveAccountsOfTheProductAndUnit) {
  struct Case {
    QString typed;
    QStringList codes;
  };
  // "ollur" finds the agent by place in any case and "Main" by address, while "%" is literal and
  // finds nothing. A013, whose subscriber the list search shows, is not offered here.
  const std::vector<Case> cases{{"", {"A011"}}, {"ollur", {"A011"}}, {"Main", {"A011"}}, {"%", {}}, {"Evening", {}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed.toStdString());
    const LookupRequest r = subscriberAgentLookup(k.typed, WorkingYear::current());
    QStringList codes;
    QSqlQuery q = db().query(r.sql, r.params);
    while (q.next()) codes << q.value(0).toString();
    EXPECT_EQ(codes, k.codes);
  }
  const LookupRequest r = subscriberAgentLookup("", WorkingYear::current());
  EXPECT_EQ(stored(r.sql, r.params), (QStringList{"A011", "Raman Agency", "11", "Ollur", "Main Road,,"}));
}

TEST_F(SubscriberStoreTest, CreatedDetailsNameTheUsersAndStampsOfTheUnitsSubscriber) {
  const QString code = insertSubscriber(db(), entry("Ravi"), WorkingYear::current(), WorkSession::current());
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, created_by, created_date) VALUES "
            "('U01', 'Z1', 'Ghost', 77, '2012-05-01'), ('U02', 'Z2', 'Far', 1, '2012-05-02')");
  // The clock and the user change between the insert and the edit, so the created and modified
  // stamps cannot be mistaken for each other: user 1 shows as admin, user 9 as clerk.
  plat().setNow(QDateTime(QDate(2012, 12, 11), QTime(9, 5, 7)));
  ctx().UserId = "9";
  ASSERT_EQ(edit(code, entry("Ravi K"), "Ravi"), SubscriberEdit::Saved);
  struct Case {
    QString module, key;
    QStringList shown;
  };
  // A creator with no user record, 77, leaves the name blank but keeps the date. Another unit's
  // code, another module or an empty key gives six blanks.
  const std::vector<Case> cases{
      {"Subscriber", code, {"admin", "2012/12/10", "10:30:00", "clerk", "2012/12/11", "09:05:07"}},
      {"Subscriber", "Z1", {"", "2012/05/01", "", "", "", ""}},
      {"Subscriber", "Z2", {"", "", "", "", "", ""}},
      {"Agent", code, {"", "", "", "", "", ""}},
      {"Subscriber", "", {"", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.module + " " + c.key).toStdString());
    const CreatedDetails d = createdDetails(db(), c.module, c.key, WorkingYear::current());
    EXPECT_EQ((QStringList{d.createdBy, d.createdDate, d.createdTime, d.modifiedBy, d.modifiedDate, d.modifiedTime}),
              c.shown);
  }
}

}  // namespace

// The subscriber window's save rules met by the store itself, whoever saves: refused with the
// window's message and the field to mend, nothing stored and no code taken.
TEST_F(SubscriberStoreTest, TheStoreRefusesWhatTheSubscribersRulesRefuse) {
  const QString ravi = insertSubscriber(db(), entry("Ravi"), WorkingYear::current(), WorkSession::current());
  // One joined value per subscriber, taken once before the cases; a refused save must leave both
  // this list and the series as they were.
  const QStringList before = stored("SELECT CONCAT_WS('|', sub_code, sub_name, sub_agent_serialno) FROM circ_subscribermaster");
  const QStringList series = stored("SELECT no_value FROM numbersetup WHERE no_id = 'SUB_U01'");
  struct Case {
    const char* what;
    bool edited;
    std::function<void(SubscriberEntry&)> change;
    QString refusal;  // message@field
  };
  const QString noAgent = kSubscriberNoAgent + "@TxAgentCode";
  // Each change spoils an otherwise valid entry. With name and address both missing, the name is
  // reported, which fixes the order of the checks. A serial of two blanks counts as missing in an
  // edit.
  const Case cases[] = {
      {"no name", false, [](SubscriberEntry& e) { e.name.clear(); }, "Please enter the Name.   @TxName"},
      {"no name, no address: the name first", false, [](SubscriberEntry& e) { e.name = e.add1 = ""; },
       "Please enter the Name.   @TxName"},
      {"no first address line", false, [](SubscriberEntry& e) { e.add1.clear(); },
       "Please Enter the address.   @TxAddress1"},
      {"no second address line", false, [](SubscriberEntry& e) { e.add2.clear(); },
       "Please Enter the address.   @TxAddress2"},
      {"no agent code", false, [](SubscriberEntry& e) { e.agentCode.clear(); }, noAgent},
      {"no agent serial", false, [](SubscriberEntry& e) { e.agentSerial.clear(); }, noAgent},
      {"an edit whose agent was not confirmed", true, [](SubscriberEntry& e) { e.agentSerial = "  "; },
       "Please Confirm the agent code by Pressing 'F1' Key.   @TxAgentCode"},
  };
  for (const Case& c : cases) {
    SubscriberEntry e = entry("Sita");
    c.change(e);
    // The rule is asked directly first, then the store is made to refuse the same entry, so both
    // must give the same message and field.
    const FieldCheck rule = c.edited ? checkEditedSubscriber(e) : checkNewSubscriber(e);
    EXPECT_EQ(rule.message + "@" + rule.field, c.refusal) << c.what;
    try {
      if (c.edited) edit(ravi, e, "Ravi");
      else
        insertSubscriber(db(), e, WorkingYear::current(), WorkSession::current());
      ADD_FAILURE() << c.what << ": stored";
    } catch (const FieldRefused& r) {
      // Reached only when the store throws; a save that goes through runs into ADD_FAILURE
      // instead.
      EXPECT_EQ(r.check.message + "@" + r.check.field, c.refusal) << c.what;
    }
    EXPECT_EQ(stored("SELECT CONCAT_WS('|', sub_code, sub_name, sub_agent_serialno) FROM circ_subscribermaster"), before)
        << c.what;
    EXPECT_EQ(stored("SELECT no_value FROM numbersetup WHERE no_id = 'SUB_U01'"), series) << c.what;
  }
  // Blanks are content for the name and the address lines, and an edit checks only its agent.
  EXPECT_EQ(edit(ravi, entry(""), "Ravi"), SubscriberEdit::Saved);
  // Has to follow the loop, since it adds a row and takes a code, which the comparisons with the
  // earlier state would report.
  EXPECT_NO_THROW(insertSubscriber(db(), entry(" "), WorkingYear::current(), WorkSession::current()));
}
