/*
 * Saves enrolments into the test database and reads back what they left there: the enrolment row,
 * the amendments written at once, the staged ones, the agent's copy lines and the number series.
 * Entries are built by the fixture and passed to saveEnrolment with the working year and session,
 * so the working product in ctx() has to be set before the save. The rules are also tried without
 * a database, through checkEnrolment on facts filled in by hand. Refusals and failures are judged
 * by what must be absent afterwards, the taken serial included.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SchemeFixture.h"
#include "common/core/NumberSeries.h"

using namespace circ;
using namespace circ::test;

namespace {

// Adds two readings that the refusal tests lean on: how many rows a table holds, and where a
// number series stands.
class SchemeEnrolmentTest : public SchemeFixture {
 protected:
  // The table name goes into the statement as it is, so it must be a name written in the test.
  int count(const QString& table) { return db().scalar("SELECT COUNT(*) FROM " + table).toInt(); }
  // The series holds the next number to give, not the last one given: after SDU0100000001 and
  // SDU0100000002 it reads SDU0100000003.
  QString series(const QString& key) {
    return db().scalar("SELECT no_value FROM numbersetup WHERE no_id = ?", {key}).toString();
  }
};

// One start date with what it must leave behind. The three lists are the rows written to amendment
// at once, those waiting in temp_amendment, and the agent's lines in circ_ag_copy.
struct EnrolCase {
  const char* name;
  const char* scheme;
  QDate from;
  // True leaves circ_finalize empty, so there is no last closed day from which a first open day
  // could follow.
  bool nothingClosed;
  QStringList amendments;
  QStringList staged;
  QStringList lines;
};

// With days closed up to the 10th, a start on the 11th goes straight into amendment and makes the
// line, and just the end a month later is staged. A start on the 20th stages both and makes no
// line. With nothing closed, the 11th is treated like the later day.
TEST_F(SchemeEnrolmentTest, StartsByAmendmentOnlyOnTheFirstOpenDay) {
  const QList<EnrolCase> cases{
      {"first open day", "SCA", dec(11), false,
       {"ZAV|2012-12-11|0|1|0|1|CP00000100"},
       {"ZAV|2013-01-11|1|0|1|0|2|CP00000100"},
       {"ZAV|CP00000100|1"}},
      {"later day", "SCA", dec(20), false,
       {},
       {"ZAV|2012-12-20|0|1|0|1|2|CP00000100", "ZAV|2013-01-20|1|0|1|0|2|CP00000100"},
       {}},
      {"nothing closed", "SCA", dec(11), true,
       {},
       {"ZAV|2012-12-11|0|1|0|1|2|CP00000100", "ZAV|2013-01-11|1|0|1|0|2|CP00000100"},
       {}},
      {"two products", "SCC", dec(11), false,
       {"ZAV|2012-12-11|0|1|0|1|CP00000102", "ZEV|2012-12-11|0|1|0|1|CP00000102"},
       {"ZAV|2013-01-11|1|0|1|0|2|CP00000102", "ZEV|2013-01-11|1|0|1|0|2|CP00000102"},
       {"ZAV|CP00000102|1", "ZEV|CP00000102|1"}},
  };
  for (const EnrolCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The closed days of the round before must go, or the "nothing closed" case would still find
    // the 10th closed.
    db().exec("DELETE FROM circ_finalize");
    if (!c.nothingClosed) closeUpTo(dec(10));
    // Enrolments of earlier rounds stay in the tables; the checks below ask by this serial and so
    // do not see them.
    const QString serial = enrol(c.scheme, c.from);
    EXPECT_EQ(amendments(serial), c.amendments);
    EXPECT_EQ(staged(serial), c.staged);
    EXPECT_EQ(lines(serial), c.lines);
    // The row itself carries BRV, while the amendments and lines above carry the scheme's own
    // products, ZAV and ZEV.
    EXPECT_EQ(rows("SELECT CONCAT(sch_code, '|', sch_sub_code, '|', sch_pdt_code, '|', sch_status, '|',"
                   " sch_can_name) FROM circ_schemedet WHERE sch_slno = ?",
                   {serial}),
              QStringList{QString(c.scheme) + "|SUB1|BRV|0|CANVASSER"});
  }
}

// Two enrolments of one subscriber under one scheme share agent, copy type and sub code: each
// keeps its own line, and neither touches the subscriber's other lines.
TEST_F(SchemeEnrolmentTest, EachEnrolmentKeepsItsOwnLine) {
  // A line of the same agent, copy type and subscriber with no scheme code stands there
  // beforehand. Were lines matched on those fields alone, the two enrolments would add to its 3
  // copies.
  db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
            " agent_sub_code, agent_scheme_code, agent_current_copy) VALUES ('U01', 'S1', 'A1', 'ZAV', 'CP00000100',"
            " 'SUB1', '', 3)");
  const QString first = enrol("SCA", dec(11));
  const QString second = enrol("SCA", dec(11));
  EXPECT_NE(first, second);
  EXPECT_EQ(first, "SDU0100000001");
  EXPECT_EQ(second, "SDU0100000002");
  for (const QString& s : {first, second}) {
    EXPECT_EQ(lines(s), QStringList{"ZAV|CP00000100|1"});
    EXPECT_EQ(amendments(s), QStringList{"ZAV|2012-12-11|0|1|0|1|CP00000100"});
  }
  // The earlier line still has its 3 copies and is found under the empty code.
  EXPECT_EQ(lines(""), QStringList{"ZAV|CP00000100|3"});
  EXPECT_EQ(series("SD_U01"), "SDU0100000003");
}

// One way to spoil an otherwise acceptable enrolment. The change may act on the entry or on ctx(),
// and the message is the full text, trailing blanks included.
struct RefusalCase {
  const char* name;
  std::function<void(Enrolment&)> change;
  QString message;
};

TEST_F(SchemeEnrolmentTest, RefusedEnrolmentsStoreNothing) {
  const QList<RefusalCase> cases{
      {"start closed", [](Enrolment& e) { e.from = dec(10); }, startFinalizedMessage(dec(10))},
      {"blocked product", [](Enrolment&) { ctx().ProductCode = "ZAV"; }, kEnrolBlockedMessage},
      {"no phone", [](Enrolment& e) { e.subCode = "SUB2"; }, kPhoneMissingMessage},
      {"no canvasser", [](Enrolment& e) { e.canName = "  "; },
       "Please Enter the Name of the person who canvassed the scheme.   "},
      {"unknown scheme", [](Enrolment& e) { e.schemeCode = "SCX"; }, "Please Enter The Scheme.   "},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set back before each change, because the "blocked product" case leaves ZAV in the shared
    // context and the cases after it would be refused for that instead.
    ctx().ProductCode = "BRV";
    Enrolment e = enrolment("SCA", dec(11));
    c.change(e);
    const EnrolResult r = saveEnrolment(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, e);
    EXPECT_NE(r.kind, EnrolResult::Saved);
    EXPECT_EQ(plat().lastText(), c.message);
    for (const char* t : {"circ_schemedet", "amendment", "temp_amendment", "circ_ag_copy"}) EXPECT_EQ(count(t), 0) << t;
    // The series still stands at its first number: a refusal uses up no serial.
    EXPECT_EQ(series("SD_U01"), "SDU0100000001");
  }
}

// The second product's staging series is missing: the row, the first product's copies and the
// serial taken before all go back.
TEST_F(SchemeEnrolmentTest, AFailureInTheMiddleStoresNothing) {
  // SCC has the products ZAV and ZEV, so the save fails when it comes to number ZEV's staged
  // copies, after work for ZAV has been done.
  db().exec("DELETE FROM numbersetup WHERE no_id = 'T_ZEV_AMD_U01'");
  const EnrolResult r =
      saveEnrolment(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, enrolment("SCC", dec(11)));
  EXPECT_NE(r.kind, EnrolResult::Saved);
  for (const char* t : {"circ_schemedet", "amendment", "temp_amendment", "circ_ag_copy", "copy_span"})
    EXPECT_EQ(count(t), 0) << t;
  EXPECT_EQ(series("SD_U01"), "SDU0100000001");
  // The number taken for ZAV's amendment goes back along with the rows, so numbering and rows
  // stand or fall together.
  EXPECT_EQ(series("ZAV_AMD_U01"), "AM00000001");
}

TEST_F(SchemeEnrolmentTest, TwoWorkstationsEnrollingAtOnceGetDistinctSerials) {
  // Year, session and the default-year flag are read once before the workstations start, and the
  // same values are passed to every save.
  const WorkingYear year = WorkingYear::current();
  const WorkSession session = WorkSession::current();
  const bool defaultYear = ctx().FinDefault;
  // Four connections make three enrolments each, 12 in all. A save that does not succeed is thrown
  // as an error and surfaces in the returned list.
  const QStringList errors = onWorkstations(4, [&](Db& conn, int) {
    for (int i = 0; i < 3; ++i) {
      const EnrolResult r = saveEnrolment(conn, year, session, defaultYear, enrolment("SCA", dec(11)));
      if (r.kind != EnrolResult::Saved) throw DbError("not saved");
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join(';').toStdString();
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT sch_slno) FROM circ_schemedet").toInt(), 12);
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT amendment_code) FROM amendment").toInt(), 12);
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT amendment_code) FROM temp_amendment").toInt(), 12);
  // From 1, twelve serials lead to 13: no number was given twice and none was skipped.
  EXPECT_EQ(series("SD_U01"), "SDU0100000013");
}

TEST_F(SchemeEnrolmentTest, RenewalLinksBothEnrolments) {
  const QString old = enrol("SCA", dec(11));
  ctx().ProductCode = "ZAV";  // a renewal is not a new enrolment: the block does not apply
  Enrolment e = enrolment("SCB", dec(20));
  e.renews = old;
  // The old enrolment's entry as a window would have shown it; the save compares the stored row
  // with it before writing the link.
  e.shown = shownEntry(old);
  const EnrolResult r = saveEnrolment(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, e);
  ASSERT_EQ(r.kind, EnrolResult::Saved);
  // The old row names the new serial, and the query after this one checks the way back through
  // sch_old_scheme.
  EXPECT_EQ(rows("SELECT CONCAT(sch_renewal, '|', sch_renewed_by, '|', sch_renewed_date) FROM circ_schemedet"
                 " WHERE sch_slno = ?",
                 {old}),
            QStringList{r.serial + "|1|2012-12-10"});
  EXPECT_EQ(rows("SELECT sch_old_scheme FROM circ_schemedet WHERE sch_slno = ?", {r.serial}), QStringList{old});
  // The start on the 20th is not the first open day, so start and end are both staged.
  EXPECT_EQ(staged(r.serial).size(), 2);
}

// A renewal writes its link on the renewed enrolment only as the window showed it: one changed at
// another workstation since is not renewed (nothing enrolled, no link), in the program's words.
TEST_F(SchemeEnrolmentTest, ARenewalOfAnEnrolmentChangedElsewhereSinceItWasShownStoresNothing) {
  const QString old = enrol("SCA", dec(11));
  ctx().ProductCode = "ZAV";
  Enrolment e = enrolment("SCB", dec(20));
  e.renews = old;
  e.shown = shownEntry(old);
  {
    Db other("other_" + suffix);
    connectTo(other, circDb);
    // The remark is not a field the renewal writes, yet its change is enough to refuse: the entry
    // is compared beyond the link itself.
    other.exec("UPDATE circ_schemedet SET sch_remarks = 'THEIRS' WHERE sch_slno = ?", {old});
  }
  // The old enrolment is already stored, so the count before the save is the measure and not zero.
  const int enrolments = db().scalar("SELECT COUNT(*) FROM circ_schemedet").toInt();
  plat().clear();
  EXPECT_EQ(saveEnrolment(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, e).kind,
            EnrolResult::Refused);
  EXPECT_EQ(plat().texts(), QStringList{kChangedElsewhere});
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_schemedet").toInt(), enrolments);
  // CONCAT gives NULL as soon as one argument is NULL; IFNULL keeps an unset link readable as the
  // empty part before '|'.
  EXPECT_EQ(rows("SELECT CONCAT(IFNULL(sch_renewal, ''), '|', sch_remarks) FROM circ_schemedet WHERE sch_slno = ?", {old}),
            QStringList{"|THEIRS"});
}

TEST(SchemeEndDate, AddsYearsMonthsAndDaysFallingBackToTheMonthsEnd) {
  struct Case {
    QDate from;
    int y, m, d;
    QDate to;
  };
  // A full year from 1 May ends on 1 May, not the day before. 31 January plus a month falls back
  // to 28 February, as does 29 February plus a year. 11 December plus six months is 11 June, and
  // ten days more give the 21st.
  const Case cases[] = {{QDate(2012, 5, 1), 1, 0, 0, QDate(2013, 5, 1)},
                        {QDate(2013, 1, 31), 0, 1, 0, QDate(2013, 2, 28)},
                        {QDate(2012, 2, 29), 1, 0, 0, QDate(2013, 2, 28)},
                        {QDate(2012, 12, 11), 0, 6, 10, QDate(2013, 6, 21)}};
  for (const Case& c : cases) EXPECT_EQ(schemeEndDate(c.from, c.y, c.m, c.d), c.to) << c.from.toString().toStdString();
}

}  // namespace

// Cases with two faults at once fix the order: the message expected is that of the rule judged
// first. The others break or lift a single rule.
TEST(EnrolmentRulesTest, EachRuleRefusesInTheWindowsOrderWithItsMessageIconAndBox) {
  const QString scheme = "Please Enter The Scheme.   ";
  const QString subscriber = "Please Enter The Subscriber.   ";
  const struct {
    const char* what;
    std::function<void(Enrolment&, EnrolmentFacts&)> change;
    QString refusal;  // message@box, "!" before it: the critical icon; empty: taken
  } cases[] = {
      {"taken", [](Enrolment&, EnrolmentFacts&) {}, ""},
      {"no scheme, and nothing else either",
       [](Enrolment& e, EnrolmentFacts& f) {
         // Scheme, subscriber and product are all wrong here, and the scheme's message wins.
         f.schemeNamed = false;
         e.subCode.clear();
         f.product = "ZAV";
       },
       scheme + "@TxSchemeCode"},
      {"no subscriber, before the canvasser",
       [](Enrolment& e, EnrolmentFacts&) {
         e.subCode = " ";
         e.canName.clear();
       },
       subscriber + "@TxSchemeCode"},
      {"no canvasser's name, before a blocked product",
       [](Enrolment& e, EnrolmentFacts& f) {
         e.canName = " ";
         f.product = "ZAV";
       },
       "Please Enter the Name of the person who canvassed the scheme.   @CbCancassedBy"},
      {"a blocked product, before the subscriber found",
       [](Enrolment&, EnrolmentFacts& f) {
         // A blocked product is refused with the critical icon and names no box, hence the "!" in
         // front and nothing after the "@".
         f.product = "ZAV";
         f.subscriberFound = false;
       },
       "!" + kEnrolBlockedMessage + "@"},
      {"a renewal of a blocked product", [](Enrolment& e, EnrolmentFacts& f) {
         // The code of an enrolment to renew is enough to lift the block on the product.
         e.renews = "SDU0100000001";
         f.product = "ZAV";
       },
       ""},
      {"no subscriber found", [](Enrolment&, EnrolmentFacts& f) { f.subscriberFound = false; }, subscriber + "@"},
      {"no phone", [](Enrolment&, EnrolmentFacts& f) { f.subscriberPhone = "none"; },
       "!" + kPhoneMissingMessage + "@"},
      {"no phone where none is needed",
       [](Enrolment& e, EnrolmentFacts& f) {
         // With phoneNeeded off even an empty phone passes; with it on, the case above shows that
         // the word "none" counts as no phone.
         e.phoneNeeded = false;
         f.subscriberPhone.clear();
       },
       ""},
      {"a scheme without products", [](Enrolment&, EnrolmentFacts& f) { f.products.clear(); }, scheme + "@"},
      {"a scheme without a copy type", [](Enrolment&, EnrolmentFacts& f) { f.copyType.clear(); }, scheme + "@"},
      {"a scheme without products where none are needed",
       [](Enrolment& e, EnrolmentFacts& f) {
         e.productsNeeded = false;
         f.products.clear();
       },
       ""},
  };
  for (const auto& c : cases) {
    // Each case starts from an entry and facts that pass, so the refusal comes from its own
    // change.
    Enrolment e;
    e.schemeCode = "SCA";
    e.subCode = "SUB1";
    e.canName = "CANVASSER";
    EnrolmentFacts f;
    f.schemeNamed = true;
    f.subscriberFound = true;
    f.subscriberPhone = "9447000001";
    f.product = "BRV";
    f.copyType = "CP00000100";
    f.products = {"ZAV"};
    c.change(e, f);
    const FieldCheck r = checkEnrolment(e, f);
    // Builds the same notation as the table: an accepted entry gives the empty string, a critical
    // refusal without a box gives "!message@".
    EXPECT_EQ(r.ok() ? QString() : (r.criticalIcon ? "!" : "") + r.message + "@" + r.field, c.refusal) << c.what;
  }
}

// The save reads what its rules judge itself: the subscriber's phone cleared at another
// workstation after the window checked the entry refuses the save, nothing stored, no serial
// taken; an enrolment without subscriber code is refused in the window's words the same way.
TEST_F(SchemeEnrolmentTest, TheRulesReadAtTheSaveRefuseWithNothingStoredAndNoSerialTaken) {
  ctx().ProductCode = "BRV";
  const Enrolment e = enrolment("SCA", dec(11));
  // The entry must pass first; that ties the later refusal to facts read again at the save and not
  // to a bad entry.
  ASSERT_TRUE(checkEnrolment(e, readEnrolmentFacts(db(), WorkingYear::current(), e)).ok());
  {
    Db other("other_" + suffix);
    connectTo(other, circDb);
    other.exec("UPDATE circ_subscribermaster SET sub_phone = '' WHERE sub_code = 'SUB1'");
  }
  const struct {
    const char* what;
    Enrolment entry;
    QString message;
  } cases[] = {
      {"the phone cleared elsewhere", e, kPhoneMissingMessage},
      {"no subscriber code", [&] {
         // A copy is changed, so the first case keeps its subscriber code. The phone is still
         // cleared in this case, but the missing code is refused first.
         Enrolment n = e;
         n.subCode.clear();
         return n;
       }(),
       "Please Enter The Subscriber.   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat().clear();
    const EnrolResult r = saveEnrolment(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, c.entry);
    EXPECT_EQ(r.kind, EnrolResult::Refused);
    EXPECT_EQ(plat().texts(), QStringList{c.message});
    for (const char* t : {"circ_schemedet", "amendment", "temp_amendment", "circ_ag_copy"}) EXPECT_EQ(count(t), 0) << t;
    EXPECT_EQ(series("SD_U01"), "SDU0100000001");
  }
}
