// Saves of a subscription while another workstation holds the rows they lock: a save that waited
// for them in vain is started again and stored once, with what the program says of a stored save.
#include <gtest/gtest.h>

#include <functional>

#include "SchemeFixture.h"
#include "schemes/core/SchemeFollowUp.h"
#include "support/HeldRow.h"

using namespace circ;
using namespace circ::test;

namespace {

class SchemeHeldRowTest : public SchemeFixture {};

struct HeldRowCase {
  const char* name;
  // What the other workstation holds; a value asked for is the subscription saved on.
  QString held;
  std::function<bool(Db&, const QString& serial)> save;  // true: the program's word of a stored save
  QStringList messages;                                   // all the save says
  QString storedSql;                                      // what the save stored, likewise
  QStringList stored;
};

namespace {
// The enrolment as a window shows it now, read on `db`.
ShownRecord shownIn(Db& db, const QString& serial) {
  return ShownRecord::read(db, {ShownRecord::partOf(enrolmentImage(WorkingYear::current(), serial))});
}
}  // namespace

TEST_F(SchemeHeldRowTest, ASaveThatWaitedInVainForItsRowsIsRunAgainAndStoredOnce) {
  const QString ofSerial = "SELECT sch_status FROM circ_schemedet WHERE sch_slno = ? AND unit_code = 'U01' FOR UPDATE";
  const QList<HeldRowCase> cases{
      {"a new enrolment behind the series",
       "SELECT no_value FROM numbersetup WHERE no_id = 'SD_U01' FOR UPDATE",
       [this](Db& db, const QString&) {
         const EnrolResult r = saveEnrolment(db, WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                             enrolment("SCB", dec(12)));
         return r.kind == EnrolResult::Saved && !r.serial.isEmpty();
       },
       {},
       "SELECT CONCAT_WS('|', COUNT(*), MAX(sch_slno)) FROM circ_schemedet WHERE sch_code = 'SCB'",
       {"1|SDU0100000002"}},
      {"a pause",
       ofSerial,
       [](Db& db, const QString& serial) {
         return pauseSubscription(db, WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                  shownIn(db, serial), serial, "AWAY");
       },
       {kSchemePausedMessage},
       "SELECT CONCAT_WS('|', sch_status, sch_remarks) FROM circ_schemedet WHERE sch_slno = ?",
       {"1|AWAY"}},
      {"the canvasser",
       ofSerial,
       [](Db& db, const QString& serial) {
         return setSubscriptionCanvasser(db, WorkingYear::current(), shownIn(db, serial), serial, 1, " C9 ",
                                         " NEW NAME ");
       },
       {},
       "SELECT CONCAT_WS('|', sch_can_flag, sch_can_code, sch_can_name) FROM circ_schemedet WHERE sch_slno = ?",
       {"1|C9|NEW NAME"}},
      {"a payment",
       ofSerial,
       [](Db& db, const QString& serial) {
         SchemePayment p;
         p.cash = Money::parse("150");
         p.remarks = "RU0100007";
         return applySchemePayment(db, WorkingYear::current(), serial, "SUB1", p,
                                   readSchemePayment(db, WorkingYear::current(), serial)) == PaymentApplied::Applied;
       },
       {},
       "SELECT CONCAT_WS('|', sch_paid_amt, sch_chq_paid_amt, sch_pay_remarks) FROM circ_schemedet WHERE sch_slno = ?",
       {"150.00|0.00|RU0100007"}},
  };
  for (const HeldRowCase& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_schemedet");
    db().exec("DELETE FROM amendment");
    db().exec("DELETE FROM temp_amendment");
    db().exec("DELETE FROM circ_ag_copy");
    db().exec("UPDATE numbersetup SET no_value = 'SDU0100000001' WHERE no_id = 'SD_U01'");
    const QString serial = enrol("SCA", dec(11));
    ASSERT_EQ(serial, "SDU0100000001");
    plat().clear();
    const auto ofThe = [&](const QString& sql) { return sql.contains('?') ? QVariantList{serial} : QVariantList{}; };
    bool saved = false;
    EXPECT_GE(runsAgainPastHeldRow(db(), circDb, "subscription_holder_" + suffix, c.held, ofThe(c.held),
                                   [&] { saved = c.save(db(), serial); }),
              1);
    EXPECT_TRUE(saved);
    EXPECT_EQ(plat().texts(), c.messages);
    EXPECT_EQ(rows(c.storedSql, ofThe(c.storedSql)), c.stored);
  }
}

}  // namespace
