// The evening paper's enrolment save and its QPN records: the copies each product's line gets,
// what is posted at once and what is staged, the rights of an older year, and a failed save
// that leaves nothing behind.
#include <gtest/gtest.h>

#include <functional>

#include "BrivoFixture.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class BrivoEntriesTest : public BrivoFixture {
 protected:
  // A QPN entry every rule of a new one takes.
  static QpnEntry takenQpnEntry() {
    QpnEntry e;
    e.schemeCode = "SCTVM00000120";
    e.subCode = "SUB1";
    e.from = dec(5);
    e.canFlag = 1;
    e.canCode = "P1";
    e.canName = "PROMOTER";
    e.regNo = "R9";
    e.amount = Money::parse("10");
    return e;
  }
};

struct EnrolCase {
  const char* name;
  QString scheme;
  QDate from;
  int copies;
  QString sub;
  QStringList amendments, staged, lines;
};

TEST_F(BrivoEntriesTest, EnrolmentsPostOrStageTheSchemesCopies) {
  const std::vector<EnrolCase> cases{
      {"first open day: posted at once, stop staged", "SCA", dec(11), 2, "SUB1",
       {"ZAV|2012-12-11|0|2|0|2|CP00000100"},
       {"ZAV|2013-01-11|2|0|2|0|2|CP00000100"},
       {"ZAV|CP00000100|2"}},
      {"later start: start and stop staged", "SCA", dec(14), 2, "SUB1",
       {},
       {"ZAV|2012-12-14|0|2|0|2|2|CP00000100", "ZAV|2013-01-14|2|0|2|0|2|CP00000100"},
       {}},
      {"two products, each on its own line", "SCC", dec(11), 1, "SUB1",
       {"ZAV|2012-12-11|0|1|0|1|CP00000102", "ZEV|2012-12-11|0|1|0|1|CP00000102"},
       {"ZAV|2013-01-11|1|0|1|0|2|CP00000102", "ZEV|2013-01-11|1|0|1|0|2|CP00000102"},
       {"ZAV|CP00000102|1", "ZEV|CP00000102|1"}},
      // The evening paper asks no phone number of its subscribers.
      {"subscriber without a phone", "SCB", dec(14), 1, "SUB2",
       {},
       {"ZAV|2012-12-14|0|1|0|1|2|CP00000101", "ZAV|2013-01-14|1|0|1|0|2|CP00000101"},
       {}},
  };
  int n = 0;
  for (const EnrolCase& c : cases) {
    SCOPED_TRACE(c.name);
    plat().clear();
    const EnrolResult r = saveBrivoEntry(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                         brivo(c.scheme, c.from, c.copies, c.sub));
    ASSERT_EQ(r.kind, EnrolResult::Saved) << plat().lastText().toStdString();
    EXPECT_EQ(r.serial, QString("ZWU01%1").arg(++n, 8, 10, QChar('0')));
    EXPECT_EQ(amendments(r.serial), c.amendments);
    EXPECT_EQ(staged(r.serial), c.staged);
    if (c.sub == "SUB1") {
      EXPECT_EQ(lines(r.serial), c.lines);
    }
    EXPECT_EQ(rows("SELECT CONCAT(sch_copies, '|', sch_pdt_code, '|', sch_status, '|', sch_cancel_flag) FROM"
                   " circ_schemedet WHERE sch_slno = ?",
                   {r.serial}),
              QStringList{QString("%1|BRV|0|0").arg(c.copies)});
  }
  // Each product's staging series moved on by the codes used, the serials by one per entry.
  EXPECT_EQ(series("ZW_U01"), "ZWU0100000005");
  EXPECT_EQ(series("T_ZEV_AMD_U01"), "TE00000002");
}

TEST_F(BrivoEntriesTest, ARefusedOrFailedSaveLeavesNothing) {
  // A scheme whose second product has no staging series fails half-way.
  db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code) VALUES ('SCX', 'BROKEN', 'U01', 'BRV')");
  db().exec("INSERT INTO circ_schemedetails (unit_code, sdet_sch_code, sdet_pdt_code) VALUES ('U01', 'SCX', 'ZAV'), ('U01', 'SCX', 'ZZZ')");
  db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code) VALUES ('CP00000109', 'BROKEN', 1, 'SCX')");
  const struct {
    const char* name;
    QString scheme;
    QDate from;
    EnrolResult::Kind kind;
    QString message;
  } cases[]{
      {"start on the closed day", "SCA", dec(10), EnrolResult::StartClosed, "Amendments For 10-Dec-2012 Already Finalized.   "},
      {"series missing for one product", "SCX", dec(11), EnrolResult::Refused, "Contact System Administrator.   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat().clear();
    EXPECT_EQ(saveBrivoEntry(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                             brivo(c.scheme, c.from, 1))
                  .kind,
              c.kind);
    EXPECT_TRUE(plat().texts().join("\n").contains(c.message)) << plat().texts().join("|").toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_schemedet").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM amendment").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM temp_amendment").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_ag_copy").toInt(), 0);
    EXPECT_EQ(series("ZW_U01"), "ZWU0100000001");
    EXPECT_EQ(series("ZAV_AMD_U01"), "AM00000001");
  }
}

TEST_F(BrivoEntriesTest, OlderYearEntriesFollowTheEveningPapersList) {
  ctx().FinDefault = false;
  const struct {
    QString user;
    bool saved;
  } cases[]{{"1", true}, {"215", true}, {"9", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user.toStdString());
    ctx().UserId = c.user;
    plat().clear();
    EXPECT_EQ(
        saveBrivoEntry(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, brivo("SCA", dec(14), 2))
                .kind == EnrolResult::Saved,
        c.saved);
    if (!c.saved) {
      EXPECT_EQ(plat().lastText(), kYearClosedMessage);
    }
  }
  // The installation's own list replaces the default one.
  Config::setValue("rights/" + BrivoRights::OlderYearEntry, QStringList{"9"});
  ctx().UserId = "9";
  EXPECT_EQ(
      saveBrivoEntry(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, brivo("SCA", dec(14), 2))
          .kind,
      EnrolResult::Saved);
}

TEST_F(BrivoEntriesTest, QpnEntriesAreRecordsWithoutCopies) {
  QpnEntry e = takenQpnEntry();
  e.schemeCode = " SCTVM00000120 ";
  e.canName = " PROMOTER ";
  e.canDate = dec(4);
  e.amount = Money::parse("1250.50");
  e.incAmt = Money::parse("10");
  e.remarks = "NOT STORED AT NEW";
  const QString serial = saveQpnEntry(db(), WorkingYear::current(), WorkSession::current(), e);
  ASSERT_EQ(serial, "BSDU0100000001");
  const QString row = "SELECT CONCAT_WS('|', sch_code, sch_pdt_code, sch_from_date, sch_to_date, sch_can_flag,"
                      " sch_can_name, sch_net_amt, sch_inc_amt, sch_remarks) FROM circ_schemedet WHERE sch_slno = ?";
  EXPECT_EQ(rows(row, {serial}),
            QStringList{"SCTVM00000120|BRV|2012-12-05|2012-12-05|1|PROMOTER|1250.50|0.00|"});
  EXPECT_EQ(count("amendment", serial) + count("temp_amendment", serial) + count("circ_ag_copy", serial), 0);
  EXPECT_EQ(series("BSD_U01"), "BSDU0100000002");
  // An edit rewrites the dates and the details, never the amount.
  e.from = dec(7);
  e.amount = Money::parse("1");
  e.remarks = "LATE";
  ASSERT_TRUE(saveQpnEdit(db(), WorkingYear::current(), shownEntry(serial), serial, e));
  EXPECT_EQ(rows(row, {serial}),
            QStringList{"SCTVM00000120|BRV|2012-12-07|2012-12-07|1| PROMOTER |1250.50|10.00|LATE"});
  EXPECT_FALSE(saveQpnEdit(db(), WorkingYear::current(), shownEntry("BSDU0199999999"), "BSDU0199999999", e));
}

TEST_F(BrivoEntriesTest, LookupsOfferEachWindowItsOwnRows) {
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_pdt_code) VALUES ('U01', 'SUB3', 'MAIN PAPER', 'ZAV')");
  const auto codes = [&](const LookupRequest& r) {
    QStringList out;
    QSqlQuery q = db().query(r.sql, r.params);
    while (q.next()) out << q.value(0).toString() + (r.displayFields == 4 && q.record().count() > 3 ? "|" + q.value(3).toString() : "");
    return out;
  };
  const struct {
    const char* name;
    LookupRequest request;
    QStringList expected;
  } cases[]{
      {"My Brivo schemes with their copies",
       brivoSchemeLookup(WorkingYear::current(), "", false),
       {"SCB|1", "SCC|1", "SCA|2"}},
      {"My Brivo scheme by name", brivoSchemeLookup(WorkingYear::current(), " half ", false), {"SCB|1"}},
      {"QPN scheme only", brivoSchemeLookup(WorkingYear::current(), "", true), {"SCTVM00000120"}},
      {"My Brivo subscribers of any product",
       brivoSubscriberLookup(WorkingYear::current(), "", false),
       {"SUB1", "SUB2", "SUB3"}},
      {"QPN subscribers of the evening paper", brivoSubscriberLookup(WorkingYear::current(), "SUB", true), {"SUB1"}},
      {"the subscriber's text as typed, blanks too", brivoSubscriberLookup(WorkingYear::current(), "SUB2 ", false), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codes(c.request), c.expected);
  }
  db().exec("UPDATE circ_schememaster SET sch_disabled = 1 WHERE sch_code = 'SCTVM00000120'");
  EXPECT_EQ(codes(brivoSchemeLookup(WorkingYear::current(), "", true)), QStringList{});
  // At most 16,000 subscribers, the first by code.
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_pdt_code)"
            " SELECT 'U01', CONCAT('MANY', LPAD(seq, 5, '0')), 'MANY', 'BRV' FROM seq_1_to_16001");
  for (bool qpn : {false, true}) {
    const QStringList many = codes(brivoSubscriberLookup(WorkingYear::current(), "MANY", qpn));
    EXPECT_EQ(many.size(), 16000) << qpn;
    EXPECT_EQ(many.value(0), "MANY00001") << qpn;
    EXPECT_EQ(many.value(15999), "MANY16000") << qpn;
  }
}

}  // namespace

// The QPN window's rules of a new entry, in its order, and the save refusing the same: nothing
// stored, no serial taken.
TEST_F(BrivoEntriesTest, AQpnEntryTheWindowRefusesIsRefusedByTheSaveTakingNoSerial) {
  const struct {
    const char* what;
    std::function<void(QpnEntry&)> change;
    QString refusal;  // message@box; empty: taken
  } cases[] = {
      {"no scheme, and nothing else either",
       [](QpnEntry& e) {
         e.schemeCode = " ";
         e.subCode.clear();
         e.amount = Money();
       },
       "Please Enter The Scheme.   @TxSchemeCode"},
      {"no subscriber, before the canvasser",
       [](QpnEntry& e) {
         e.subCode = " ";
         e.canName.clear();
       },
       "Please Enter The Subscriber.   @TxSchemeCode"},
      {"no canvasser's name, before the amount",
       [](QpnEntry& e) {
         e.canName = " ";
         e.amount = Money();
       },
       "Please Enter the Name of the person who canvassed the scheme.   @CbCancassedBy"},
      {"no amount", [](QpnEntry& e) { e.amount = Money(); }, kAmountMissingMessage + "@TxAmount"},
      {"taken", [](QpnEntry&) {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QpnEntry e;
    e.schemeCode = "SCTVM00000120";
    e.subCode = "SUB1";
    e.from = dec(5);
    e.canName = "PROMOTER";
    e.amount = Money::parse("10");
    c.change(e);
    const FieldCheck check = checkQpnEntry(e, !e.schemeCode.trimmed().isEmpty());
    EXPECT_EQ(check.ok() ? QString() : check.message + "@" + check.field, c.refusal);
    const QString before = series("BSD_U01");
    const int stored = db().scalar("SELECT COUNT(*) FROM circ_schemedet").toInt();
    QString refusal;
    try {
      saveQpnEntry(db(), WorkingYear::current(), WorkSession::current(), e);
    } catch (const FieldRefused& r) {
      refusal = r.check.message + "@" + r.check.field;
    }
    EXPECT_EQ(refusal, c.refusal);
    if (!c.refusal.isEmpty()) {
      EXPECT_EQ(series("BSD_U01"), before);
      EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_schemedet").toInt(), stored);
    }
  }
  EXPECT_EQ(series("BSD_U01"), "BSDU0100000002");  // the one taken
}

// An edit of a QPN entry meets none of a new entry's rules: what the QPN window lets an edit save
// (no canvasser's name, no amount, the scheme and subscriber boxes emptied, which an edit does
// not store) its save stores, over the entry as shown.
TEST_F(BrivoEntriesTest, AQpnEditMeetsNoneOfTheNewEntrysRules) {
  QpnEntry e = takenQpnEntry();
  const QString serial = saveQpnEntry(db(), WorkingYear::current(), WorkSession::current(), e);
  ASSERT_EQ(serial, "BSDU0100000001");
  e.schemeCode.clear();
  e.subCode.clear();
  e.canName = QStringLiteral("");  // an emptied box
  e.amount = Money();
  e.remarks = "EDITED";
  ASSERT_FALSE(checkQpnEntry(e, false).ok());
  ASSERT_TRUE(saveQpnEdit(db(), WorkingYear::current(), shownEntry(serial), serial, e));
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', sch_code, sch_sub_code, sch_can_name, sch_net_amt, sch_remarks)"
                 " FROM circ_schemedet WHERE sch_slno = ?",
                 {serial}),
            QStringList{"SCTVM00000120|SUB1||10.00|EDITED"});
  EXPECT_EQ(series("BSD_U01"), "BSDU0100000002");
}
