// Every path that posts copies stores the agent's code and serial number as the agent master
// holds them ("A1", "S1"), whatever case or trailing blank the entry gave them in: the amendment
// rows, the line's running copies and its spans, so no reading meets a case variant.
#include <gtest/gtest.h>

#include <functional>

#include "StagedFixture.h"
#include "copies/core/AmendmentEntry.h"
#include "copies/core/StagedTransfer.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;
using circ::test::staged;

namespace {

// Runs six ways of posting copies for A1 one after another against the same database, each as a
// closure in one table and each on a day of its own from 2 to 7 December. After each path the loop
// checks that A1's amendment rows have grown and that nothing is stored in another spelling.
// Nothing is cleared between paths, so the copies checked at the end are sums over several of
// them, and a changed amount, line or added path changes those sums.
QDate dec(int d) { return QDate(2012, 12, d); }

class PostingMasterCodes : public test::StagedFixture {
 protected:
  // What is stored for A1 otherwise than the master holds it: "table: code|serial".
  QStringList storedOtherwise() { return storedOtherwiseThan("A1", "S1"); }
  // Counted before and after each path: a path that posted nothing would otherwise pass the
  // spelling check with nothing to find.
  int rowsOfA1() { return db().scalar("SELECT COUNT(*) FROM amendment WHERE amendment_agent_code = 'A1'").toInt(); }
};

}  // namespace

TEST_F(PostingMasterCodes, EveryEntryPathStoresTheAgentAsTheMasterHoldsIt) {
  // A1's lines given in small letters, with a trailing blank, or both.
  const CopyLine own{"a1", "s1 ", "CP00000001", "DEFA1", ""};
  const CopyLine subscriber{"A1 ", "s1", "CP00000001", "SUB01", ""};
  // A copy type of its own keeps the entry's 2 copies apart from the DEFA1 line that the other
  // paths add to.
  const CopyLine free{"a1 ", "S1 ", "CP00000005", "DEFA1", ""};
  struct Path {
    const char* name;
    // Returns void because the ASSERT macros inside need it; a failed one leaves only the closure,
    // and the loop's checks still run.
    std::function<void()> post;
  };
  const std::vector<Path> paths{
      {"one posting", [&] { postCopyChange(db(), test::copyChange(own, dec(2), 4), workingCopiesScope()); }},
      {"the amendment entry's save",
       [&] {
         EntrySave s;
         s.line = free;
         s.date = dec(3);
         s.plus = 2;
         s.reasonId = "R01";
         // Looked up inside the closure, so the save gets the figures as they stand when this path
         // runs, not when the table was built.
         s.seen = lookupLineFigures(db(), WorkSession::current(), workingCopiesScope(), free, dec(3));
         const EntrySaveResult r = saveAmendment(db(), WorkSession::current(), s, workingCopiesScope());
         ASSERT_EQ(r.kind, EntrySaveResult::Saved) << r.refusal.message.toStdString();
       }},
      {"a run of a few changes",
       [&] {
         Transaction::run(db(), [&](Transaction& t) {
           postCopyChangesIn(db(), {test::copyChange(own, dec(4), 1), test::copyChange(subscriber, dec(4), 2)},
                             workingCopiesScope());
           t.commit();
         });
       }},
      {"a run of many changes, each a line of its own",
       [&] {
         std::vector<CopyChange> many;
         // Even i gives "A1 ", odd i "a1", and the padded number gives SB00 to SB24, so no two
         // changes share a line.
         for (int i = 0; i < 25; ++i)
           many.push_back(test::copyChange({i % 2 ? "a1" : "A1 ", "s1 ", "CP00000001", QString("SB%1").arg(i, 2, 10, QChar('0')), ""},
                                 dec(5), 1));
         Transaction::run(db(), [&](Transaction& t) {
           postCopyChangesIn(db(), many, workingCopiesScope());
           t.commit();
         });
       }},
      {"the canvassed amendments' transfer",
       [&] {
         // The source row and the staged row handed over below agree in spelling, day, copies and
         // code PA01.
         db().exec("INSERT INTO promoter_amendment (unit_code, amendment_code, amendment_product_code, amendment_date,"
                   " amendment_agent_code, amendment_agent_serialno, amendment_sub_code, amendment_copy_type,"
                   " amendment_plus, amendment_minus) VALUES ('U01', 'PA01', 'ZAV', ?, 'a1', 's1 ', 'SUB01', 'CP00000001', 3, 0)",
                   {dec(6)});
         const StagedTransferResult r = transferStaged(
             db(), StagedSource::Promoter, dec(6),
             {staged({"a1", "s1 ", "CP00000001", "SUB01", ""}, dec(6), 3, "PA01")}, workingCopiesScope());
         ASSERT_EQ(r.count(RowOutcome::Posted), 1);
       }},
      {"the dated changes' transfer",
       [&] {
         // This table's row names no copy type; the staged row below supplies CP00000001.
         db().exec("INSERT INTO spec_amendment (unit_code, amendment_product_code, amendment_agent_code,"
                   " amendment_agent_slno, amendment_sub_code, amendment_date, amendment_copies) VALUES"
                   " ('U01', 'ZAV', 'A1 ', 's1', 'DEFA1', ?, 2)",
                   {dec(7)});
         const StagedTransferResult r =
             transferStaged(db(), StagedSource::DatedChange, dec(7),
                            {staged({"A1 ", "s1", "CP00000001", "DEFA1", ""}, dec(7), 2)}, workingCopiesScope());
         ASSERT_EQ(r.count(RowOutcome::Posted), 1);
       }},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    const int before = rowsOfA1();
    p.post();
    EXPECT_GT(rowsOfA1(), before);
    EXPECT_EQ(storedOtherwise(), QStringList{});
  }
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  // The lines stay one each, their copies those posted.
  EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), 4 + 1 + 2);
  // The run of a few changes gave 2 and the canvassed transfer 3; the 7 above are 4 from the
  // single posting, 1 from that run and 2 from the dated changes.
  EXPECT_EQ(copiesOf("A1", "SUB01", "CP00000001"), 2 + 3);
  EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000005"), 2);
}
