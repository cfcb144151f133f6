// An agent's copies entered under its code or serial in another case or with a trailing blank
// ("g05", "S05 ") through every entry path are stored as the agent master holds them ("G05",
// "S05"), and every reading of the day counts them alike: the print order, the register, the
// agent's print order, the bill run's copies and the ledger of those bills.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "StagedFixture.h"
#include "common/core/ClosedDates.h"
#include "common/core/SchemaLoader.h"
#include "common/core/ShownRecord.h"
#include "billing/core/BillRun.h"
#include "copies/core/AmendmentAutomation.h"
#include "copies/core/AmendmentEntry.h"
#include "copies/core/StagedTransfer.h"
#include "copies/core/TallySlip.h"
#include "copies/core/WeekDayStore.h"
#include "ledgers/core/LedgerBuilder.h"
#include "ledgers/core/LedgerReader.h"
#include "printorder/core/AgentPrintOrder.h"
#include "printorder/core/PrintOrder.h"
#include "printorder/core/PrintOrderRange.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;
using circ::test::staged;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }
const QDate kMonday = dec(10);

// Agent G05 (serial S05) of the daily ZAV in edition CITY, billed at 5 less 25 % commission, and
// what a bill run and its ledger need; a scheme copy type with a live subscription of G05's
// subscriber SUB07, whose record spells the agent "g05 " / "s05 ".
class CodeVariantsTest : public test::StagedFixture {
 protected:
  void SetUp() override {
    StagedFixture::SetUp();
    runSqlFile(db(), CIRC_TEST_SOURCE_DIR "/printorder/neighbour_tables.sql", circDb);
    db().exec("UPDATE productmaster SET product_rate = 5 WHERE product_code = 'ZAV'");
    // The product the bill's Sunday lines are of.
    db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('SUN', 'SUNDAY')");
    db().exec("INSERT INTO settings (set_key, set_val) VALUES ('SUNDAYDAILY', '6')");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('BL_U01', 'BL00001'), ('BL_ZAV_U01', 'ZS00001'),"
              " ('ZAV_JOUR_U01', 'JR00001')");
    db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
              " VALUES ('E1', 'CITY', 'U01', 'ZAV')");
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_stall) VALUES"
              " ('U01', 'S05', 'Lakshmi Stores', 'Ettumanoor', 1)");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_edition_code, agent_comm, agent_comm_per, agent_bill) VALUES"
              " ('U01', 'S05', 'G05', 'ZAV', 'E1', 25, 1, 1)");
    db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code) VALUES"
              " ('CP00000501', 'SCHEME A', 1, 'SCH1')");
    db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
              " VALUES ('U01', 'SUB07', 'Annamma', 'g05 ', 's05 ')");
    db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
              " sch_to_date, sch_status, sch_cancel_flag) VALUES ('U01', 7, 'SCH1', 'SUB07', 'ZAV', ?, ?, 0, 0)",
              {dec(1), dec(31)});
  }

  // What is stored for G05 otherwise than the master holds it: "table: code|serial".
  QStringList storedOtherwise() { return storedOtherwiseThan("G05", "S05"); }
  int rowsOfG05() { return db().scalar("SELECT COUNT(*) FROM amendment WHERE amendment_agent_code = 'G05'").toInt(); }

  // G05 in the day's print order: "sale scheme free bonus = total", and the edition's total.
  QString inPrintOrder() {
    PrintOrderOptions o;
    o.day = kMonday;
    o.grouping = PrintOrderGrouping::Edition;
    o.year = WorkingYear::current();
    const PrintOrder p = computePrintOrder(db(), o);
    QStringList out;
    for (const PrintOrderGroup& g : p.groups)
      for (const PrintOrderAgent& a : g.agents)
        out << QString("%1 %2: %3 %4 %5 %6 = %7 of %8")
                   .arg(g.name, a.code)
                   .arg(a.copies.sale)
                   .arg(a.copies.scheme)
                   .arg(a.copies.free)
                   .arg(a.copies.bonus)
                   .arg(a.copies.total())
                   .arg(g.sums.total());
    return out.join("; ");
  }
  QString inRegister() {
    const DayFigures t = computePrintOrderRegister(db(), kMonday, kMonday, WorkingYear::current(), WorkSession::current()).total;
    return QString("%1 %2 %3 %4 = %5").arg(t.sale).arg(t.scheme).arg(t.free).arg(t.bonus).arg(t.total());
  }
  QString inAgentsPrintOrder() {
    const CopyFigures f = agentPrintOrderFigures(db(), WorkingYear::current(), "G05", kMonday);
    return QString("%1 %2 %3 = %4").arg(f.sale()).arg(f.scheme).arg(f.free).arg(f.total());
  }
  // The bill run of 1-10 December: G05's copies of each day, as the lines store its code.
  QStringList billedCopies() {
    BillRequest r = BillRequest::fromContext(ctx());
    r.from = dec(1);
    r.to = kMonday;
    r.periodText = entryPeriodText(r.from, r.to);
    r.products = {"ZAV"};
    BillRun run(db(), r, BillRules::daily());
    if (const BillRefusal no = run.check()) return {no.text};
    run.finalizeSources();
    run.run({}, nullptr);
    return test::storedValues(db(), "SELECT CONCAT(BINARY bill_agent_code, ' ', DAY(bill_date), ': ', bill_copies)"
                                    " FROM zav_billdetails WHERE bill_ac_code = 'BILL' ORDER BY bill_date");
  }
  // The detailed ledger of those bills: the date and copies of each sale row of G05's statement.
  QStringList ledgerCopies() {
    LedgerRequest r;
    r.schema = circDb;
    r.unit = "U01";
    r.product = "ZAV";
    r.products = {"ZAV"};
    r.from = dec(1);
    r.to = kMonday;
    LedgerOptions o;
    o.productCode = "ZAV";
    o.from = dec(1);
    o.detailed = true;
    o.accountHeadName = [](const QString& code) { return code; };
    LedgerBuilder b(o);
    readLedger(db(), r, b);
    QStringList out;
    for (const LedgerRow& row : b.rows())
      if (row.marker == "det" && row.cells.size() > 2 && (row.cells[1].text.startsWith("Daily") || row.cells[1].text.startsWith("SUNDAY")))
        out << row.cells[0].text + ": " + row.cells[2].text;
    return out;
  }
};

}  // namespace

TEST_F(CodeVariantsTest, EveryEntryPathAndEveryReadingCountTheAgentsCopiesAlike) {
  const CopyLine own{"G05", "S05", "CP00000001", "DEFG05", ""};
  post(own, dec(1), 10, 0);  // the line as the master holds it: 10 from the 1st
  struct Path {
    const char* name;
    std::function<void()> post;
    bool addsRows = true;  // the tally slip keeps running copies only
  };
  const std::vector<Path> paths{
      // 3rd: subscriber line SUB05, 4.
      {"one posting",
       [&] {
         postCopyChange(db(), test::copyChange({"g05", "S05", "CP00000001", "SUB05", ""}, dec(3), 4),
                        workingCopiesScope());
       }},
      // 4th: the own line, 10 - 2 = 8 (the daily's sale copies are amended only downwards, by a
      // user with the right, and for a reason).
      {"the amendment entry's save",
       [&] {
         const CopyLine l{"G05 ", "s05", "CP00000001", "DEFG05", ""};
         EntrySave s;
         s.line = l;
         s.date = dec(4);
         s.minus = 2;
         s.reasonId = "R01";
         s.seen = lookupLineFigures(db(), WorkSession::current(), workingCopiesScope(), l, dec(4));
         const EntrySaveResult r = saveAmendment(db(), WorkSession::current(), s, workingCopiesScope());
         ASSERT_EQ(r.kind, EntrySaveResult::Saved) << r.refusal.message.toStdString();
       }},
      // 5th: SUB05, 4 + 3 = 7.
      {"the dated changes' transfer",
       [&] {
         db().exec("INSERT INTO spec_amendment (unit_code, amendment_product_code, amendment_agent_code,"
                   " amendment_agent_slno, amendment_sub_code, amendment_date, amendment_copies) VALUES"
                   " ('U01', 'ZAV', 'g05', 'S05 ', 'SUB05', ?, 3)",
                   {dec(5)});
         const StagedTransferResult r =
             transferStaged(db(), StagedSource::DatedChange, dec(5),
                            {staged({"g05", "S05 ", "CP00000001", "SUB05", ""}, dec(5), 3)}, workingCopiesScope());
         ASSERT_EQ(r.count(RowOutcome::Posted), 1);
       }},
      // 6th: subscriber line SUB06, 1.
      {"the canvassed amendments' transfer",
       [&] {
         db().exec("INSERT INTO promoter_amendment (unit_code, amendment_code, amendment_product_code, amendment_date,"
                   " amendment_agent_code, amendment_agent_serialno, amendment_sub_code, amendment_copy_type,"
                   " amendment_plus, amendment_minus) VALUES ('U01', 'PA01', 'ZAV', ?, 'G05 ', 's05', 'SUB06',"
                   " 'CP00000001', 1, 0)",
                   {dec(6)});
         const StagedTransferResult r = transferStaged(
             db(), StagedSource::Promoter, dec(6),
             {staged({"G05 ", "s05", "CP00000001", "SUB06", ""}, dec(6), 1, "PA01")}, workingCopiesScope());
         ASSERT_EQ(r.count(RowOutcome::Posted), 1);
       }},
      // 7th: the tally slip's scheme line of SUB07 (subscription 7): 1 running copy, no row.
      {"the tally slip",
       [&] {
         ShownRecord shown = shownAgentLines(db(), WorkingYear::current(), "g05", "s05 ");
         rebuildSchemeLines(db(), WorkingYear::current(), shown, "g05", "s05 ", dec(7));
       },
       false},
      // 8th: the automation adds 2 to the scheme line's running 1: 3 scheme copies.
      {"the automation",
       [&] {
         AutomationRow line;
         line.line = {"g05", "s05 ", "CP00000501", "SUB07", "7"};
         const QList<AutomationRow> rows = generateRows(db(), {line}, AutomationRule::AddN, 2, workingCopiesScope());
         ASSERT_EQ(rows.size(), 1);
         EXPECT_EQ(rows[0].current, 1);
         ASSERT_TRUE(postRows(db(), rows, dec(8), workingCopiesScope()).posted);
       }},
      // 9th (a Sunday): two workstations add 1 each to the own line at once, 12 + 2 = 14.
      {"two workstations at once",
       [&] {
         const QString schema = circDb, tag = suffix;
         std::atomic_bool otherDone = false;
         std::promise<void> started;
         Transaction t(db());
         postCopyChangesIn(db(), {test::copyChange({"G05 ", "s05", "CP00000001", "DEFG05", ""}, dec(9), 1)},
                           workingCopiesScope());
         std::thread other([&] {
           Db d("variant_poster_" + tag);
           test::connectTo(d, schema);
           started.set_value();
           postCopyChange(d, test::copyChange({"g05", "S05 ", "CP00000001", "DEFG05", ""}, dec(9), 1),
                          workingCopiesScope());
           otherDone = true;
         });
         started.get_future().wait();
         // The other workstation waits for the line this one holds.
         std::this_thread::sleep_for(std::chrono::milliseconds(500));
         EXPECT_FALSE(otherDone.load());
         t.commit();
         other.join();
         EXPECT_TRUE(otherDone.load());
       }},
      // 10th (a Monday): the standing week-day change adds 1 to the own line: 15.
      {"the week-day transfer",
       [&] {
         WeekDayLine w;
         w.agentCode = "g05 ";
         w.agentSerial = "S05";
         w.subCode = "DEFG05";
         w.days[WeekDayStore::dayIndex(kMonday)] = 1;
         w.from = dec(1);
         ASSERT_TRUE(WeekDayStore(workingCopiesScope())
                         .save(db(), {w}, {LineMark::New}, WeekDayStore(workingCopiesScope()).load(db())));
         QVector<StagedRow> rows;
         for (const ListedStagedRow& l : WeekDayStore(workingCopiesScope()).rowsFor(db(), kMonday)) rows << l.row;
         const StagedTransferResult r =
             transferStaged(db(), StagedSource::WeekDay, kMonday, rows, workingCopiesScope());
         ASSERT_EQ(r.count(RowOutcome::Posted), 1);
       }},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    const int before = rowsOfG05();
    p.post();
    if (p.addsRows) EXPECT_GT(rowsOfG05(), before);
    EXPECT_EQ(storedOtherwise(), QStringList{});
  }
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  // The lines stay one each, with the copies posted.
  EXPECT_EQ(copiesOf("G05", "DEFG05", "CP00000001"), 10 - 2 + 1 + 1 + 1);
  EXPECT_EQ(copiesOf("G05", "SUB05", "CP00000001"), 4 + 3);
  EXPECT_EQ(copiesOf("G05", "SUB06", "CP00000001"), 1);
  EXPECT_EQ(copiesOf("G05", "SUB07", "CP00000501", "7"), 1 + 2);

  // On the 10th: sale 11 + 7 + 1 = 19, scheme 3, no free copy, no bonus (the product has no
  // threshold, and no sale line reaches the register's 25): 22, the whole edition and unit.
  EXPECT_EQ(inPrintOrder(), "CITY G05: 19 3 0 0 = 22 of 22");
  EXPECT_EQ(inRegister(), "19 3 0 0 = 22");
  EXPECT_EQ(inAgentsPrintOrder(), "19 3 0 = 22");
  // The bill's sale copies by day (the scheme line is not billed): 10 on the 1st and 2nd, 14 on
  // the 3rd, 12 on the 4th, 15 on the 5th, 16 from the 6th to the 8th, 18 on the 9th, 19 on the
  // 10th; the ledger's sale rows the same, the daily's days first, then its Sundays'.
  const QStringList billed = billedCopies();
  EXPECT_EQ(billed, (QStringList{"G05 1: 10", "G05 2: 10", "G05 3: 14", "G05 4: 12", "G05 5: 15", "G05 6: 16",
                                 "G05 7: 16", "G05 8: 16", "G05 9: 18", "G05 10: 19"}));
  EXPECT_EQ(ledgerCopies(), (QStringList{"01-Dec-12: 10", "03-Dec-12: 14", "04-Dec-12: 12", "05-Dec-12: 15",
                                         "06-Dec-12: 16", "07-Dec-12: 16", "08-Dec-12: 16", "10-Dec-12: 19",
                                         "02-Dec-12: 10", "09-Dec-12: 18"}));
}
