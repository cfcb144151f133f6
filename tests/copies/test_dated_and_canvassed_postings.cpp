// Dated changes and promoter-canvassed changes posted through the one transfer: on the line's
// running copies with the auto flag, a change below 0 skipped, each source row claimed once.
#include <gtest/gtest.h>

#include "StagedFixture.h"
#include "copies/core/StagedTransfer.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

// The signed change is split into the two figures a staged row carries: -7 gives plus 0 and minus
// 7, and 0 leaves both at 0. The copy type is fixed, and both source inserts below rely on that,
// since neither takes it from the row.
StagedRow row(const QString& agent, const QString& serial, const QString& sub, int change, const QDate& d,
              const QString& code = {}) {
  StagedRow r;
  r.line = {agent, serial, "CP00000001", sub, ""};
  r.plus = change > 0 ? change : 0;
  r.minus = change < 0 ? -change : 0;
  r.date = d;
  r.code = code;
  return r;
}

// The size of amendments is also the expected number of posted rows; check() expects the remaining
// rows to be skipped.
struct SourceCase {
  StagedSource source;
  QVector<StagedRow> rows;
  QStringList amendments;
  QStringList flags;  // source rows claimed afterwards
  int waiting = 0;    // skipped rows that a later transfer takes again
};

class StagedSourcesTest : public test::StagedFixture {
 protected:
  void SetUp() override {
    StagedFixture::SetUp();
    // Both of A1's lines start at 5 copies, while A2 has no copies yet. These two postings come
    // first, so the expected amendment codes start at AM000003.
    post({"A1", "S1", "CP00000001", "DEFA1", ""}, dec(1), 5, 0);
    post({"A1", "S1", "CP00000001", "SUB01", ""}, dec(1), 5, 0);
  }
  // This source keeps one signed figure, so check() passes plus less minus, which gives back the
  // change as typed.
  void dated(const StagedRow& r, int copies) {
    db().exec("INSERT INTO spec_amendment (unit_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_slno, amendment_sub_code, amendment_date, amendment_copies) VALUES"
              " ('U01', 'ZAV', ?, ?, ?, ?, ?)",
              {r.line.agentCode, r.line.agentSerialNo, r.line.subCode, r.date, copies});
  }
  void check(const SourceCase& c);
  void canvassed(const StagedRow& r) {
    db().exec("INSERT INTO promoter_amendment (unit_code, amendment_code, amendment_product_code, amendment_date,"
              " amendment_agent_code, amendment_agent_serialno, amendment_sub_code, amendment_copy_type,"
              " amendment_plus, amendment_minus) VALUES ('U01', ?, 'ZAV', ?, ?, ?, ?, 'CP00000001', ?, ?)",
              {r.code, r.date, r.line.agentCode, r.line.agentSerialNo, r.line.subCode, r.plus, r.minus});
  }
};

}  // namespace

void StagedSourcesTest::check(const SourceCase& c) {
  // The rows must be in their source table before the transfer, which marks its claims there.
  for (const StagedRow& r : c.rows)
    if (c.source == StagedSource::DatedChange) dated(r, r.plus - r.minus);
    else canvassed(r);
  // The transfer day is the 11th whatever day a row carries, so rows dated the 9th or 10th also
  // post on the 11th.
  const StagedTransferResult res = transferStaged(db(), c.source, dec(11), c.rows, workingCopiesScope());
  EXPECT_EQ(res.count(RowOutcome::Posted), c.amendments.size());
  EXPECT_EQ(res.count(RowOutcome::Skipped), c.rows.size() - c.amendments.size());
  EXPECT_EQ(amendments(dec(11)), c.amendments);
  // Both cases ask for 7 fewer copies on this line; 5 - 7 is below 0, so it must keep its 5.
  EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), 5);
  const QString flags = c.source == StagedSource::DatedChange
                            ? "SELECT CONCAT(amendment_agent_code, ' ', amendment_sub_code, ':', amendment_transfer_flag)"
                              " FROM spec_amendment ORDER BY 1"
                            : "SELECT CONCAT(amendment_code, ':', amendment_transfer_flag) FROM promoter_amendment"
                              " ORDER BY 1";
  EXPECT_EQ(test::storedValues(db(), flags), c.flags);
  // The same rows once more: every one taken already, nothing posted twice; a change that
  // waits is passed over again.
  const StagedTransferResult again = transferStaged(db(), c.source, dec(12), c.rows, workingCopiesScope());
  // This count and the next add up to all the rows, so the repeat on the 12th can have posted
  // none.
  EXPECT_EQ(again.count(RowOutcome::TakenElsewhere), c.rows.size() - c.waiting);
  EXPECT_EQ(again.count(RowOutcome::Skipped), c.waiting);
  EXPECT_EQ(amendments(dec(11)), c.amendments);
}

TEST_F(StagedSourcesTest, DatedChangesPostOnRunningCopies) {
  // SUB01 runs 5 + 3 = 8, and SUB09 starts from nothing: 0 + 4 = 4.
  check({StagedSource::DatedChange,
         {row("A1", "S1", "SUB01", 3, dec(11)), row("A1", "S1", "DEFA1", -7, dec(11)),
          row("A2", "S2", "SUB09", 4, dec(11))},
         {"AM000003|A1|SUB01||2012-12-11|5|3|0|8|1", "AM000004|A2|SUB09||2012-12-11|0|4|0|4|1"},
         {"A1 DEFA1:0", "A1 SUB01:1", "A2 SUB09:1"},  // passed over: it waits
         1});
}

// Two rows of one line post by their dates; a skipped row counts as transferred.
TEST_F(StagedSourcesTest, CanvassedChangesPostOnRunningCopies) {
  // P5 is handed over before P4 but dated a day later. By date SUB09 runs 0 + 2 = 2, then 2 - 1 =
  // 1; in the order given, P5 would fall below 0 and be skipped. P2 is skipped yet flagged, so
  // waiting stays 0 and the repeat finds all four taken.
  check({StagedSource::Promoter,
         {row("A1", "S1", "SUB01", 3, dec(9), "P1"), row("A1", "S1", "DEFA1", -7, dec(9), "P2"),
          row("A2", "S2", "SUB09", -1, dec(10), "P5"), row("A2", "S2", "SUB09", 2, dec(9), "P4")},
         {"AM000003|A1|SUB01||2012-12-11|5|3|0|8|1", "AM000004|A2|SUB09||2012-12-11|0|2|0|2|1",
          "AM000005|A2|SUB09||2012-12-11|2|0|1|1|1"},
         {"P1:1", "P2:1", "P4:1", "P5:1"}});
}
