// Many changes posted in one run write what posting them one by one writes: the same rows and
// codes, running copies and copy spans, also with codes already taken, skipped changes, staged
// figures and history on both sides of the day.
#include <gtest/gtest.h>

#include "AmendmentFixture.h"
#include "common/core/Db.h"
#include "copies/core/AmendmentCodes.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

class BulkPostingTest : public test::AmendmentFixture {
 protected:
  void SetUp() override {
    AmendmentFixture::SetUp();
    // History before and after the run's day, and codes of the series already stored.
    for (int i = 0; i < 6; ++i) post({"A1", "S1", "CP00000001", QString("SUB%1").arg(i), ""}, dec(2), 4, 0);
    post({"A1", "S1", "CP00000001", "SUB1", ""}, dec(20), 2, 0);
    storeRow("AM000010", "A2", "S2", "SUB09", "CP00000001", dec(1), 0, 1, 0, 0, 0, "");
    // One in other case: the same code to the server.
    storeRow("am000012", "A2", "S2", "SUB08", "CP00000001", dec(1), 0, 1, 0, 0, 0, "");
    rebuildCopySpans(db(), ctx().FinDb, "U01", "ZAV");
  }
  std::vector<CopyChange> run() {
    std::vector<CopyChange> out;
    for (int i = 0; i < 30; ++i) {
      CopyChange c;
      c.line = {i % 2 ? "A1" : "A2", i % 2 ? "S1" : "S2", "CP00000001", QString("SUB%1").arg(i % 9), ""};
      c.date = dec(11);
      c.plus = i % 3 == 0 ? 0 : i % 4 + 1;
      c.minus = i % 3 == 0 ? i % 7 : 0;
      c.autoFlag = true;
      c.skipBelowZero = true;
      if (i == 29) c.staged = StagedFigures{7, 0};
      out.push_back(c);
    }
    return out;
  }
  QStringList state() {
    QStringList out = test::storedValues(
        db(), "SELECT CONCAT_WS('|', amendment_code, amendment_agent_code, amendment_sub_code, amendment_date,"
              " amendment_previous_copies, amendment_plus, amendment_minus, amendment_total, amendment_auto_flag)"
              " FROM amendment ORDER BY amendment_code");
    out << test::storedValues(db(), "SELECT CONCAT_WS('|', agent_code, agent_serialno, agent_sub_code,"
                                    " agent_current_copy) FROM circ_ag_copy ORDER BY 1");
    out << test::storedValues(db(), "SELECT CONCAT_WS('|', all_rows, agent_code, sub_code, from_day, to_day,"
                                    " amendment_code, copies) FROM copy_span ORDER BY 1");
    out << test::storedValues(db(), "SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_AMD_U01'");
    return out;
  }
};

}  // namespace

TEST_F(BulkPostingTest, WritesWhatPostingOneByOneWrites) {
  QStringList oneByOne;
  std::vector<PostedChange> single;
  {
    Transaction t(db());
    for (const CopyChange& c : run()) single.push_back(postCopyChangeIn(db(), c, workingCopiesScope()));
    oneByOne = state();
  }  // rolled back
  std::vector<PostedChange> bulk;
  Transaction::run(db(), [&](Transaction& t) {
    bulk = postCopyChangesIn(db(), run(), workingCopiesScope());
    t.commit();
  });
  EXPECT_EQ(state(), oneByOne);
  ASSERT_EQ(bulk.size(), single.size());
  int skipped = 0;
  for (size_t i = 0; i < bulk.size(); ++i) {
    EXPECT_EQ(bulk[i].kind, single[i].kind) << i;
    EXPECT_EQ(bulk[i].code, single[i].code) << i;
    EXPECT_EQ(bulk[i].total, single[i].total) << i;
    skipped += bulk[i].kind == PostedChange::Skipped;
  }
  EXPECT_GT(skipped, 0);
  // The spans agree with the history they are kept from.
  const CopiesScope scope = workingCopiesScope();
  for (const QDate& d : {dec(10), dec(11), dec(19), dec(20), QDate(2013, 1, 5)}) {
    const auto spans = copiesOnDate(db(), scope, d), history = copiesOnDateFromHistory(db(), scope, d);
    ASSERT_EQ(spans.size(), history.size());
    for (size_t i = 0; i < spans.size(); ++i) EXPECT_EQ(spans[i].copies, history[i].copies) << i;
  }
}

// A short run takes all its lines' locks before the series: while another workstation holds one
// of its lines, the run waits there without holding the series that workstation posts with next
// (holding it, the two would deadlock).
TEST_F(BulkPostingTest, ShortRunWaitsForItsLinesBeforeTakingTheSeries) {
  std::vector<CopyChange> changes(2);
  changes[0].line = {"A2", "S2", "CP00000001", "SUB09", ""};
  changes[1].line = {"A1", "S1", "CP00000001", "SUB1", ""};
  for (CopyChange& c : changes) {
    c.date = dec(11);
    c.plus = 1;
  }
  EXPECT_TRUE(
      seriesFreeWhileLineHeld(changes[1].line, [&] { postCopyChangesIn(db(), changes, workingCopiesScope()); }));
}

// A block of the series passes over exactly the codes the server holds as the block's own: codes
// whose number grows a digit within the block, codes stored in another case or with trailing
// blanks; not codes outside the block that sort among its codes, nor one with a leading blank.
TEST_F(BulkPostingTest, ABlockOfCodesPassesOverTheCodesStoredAsItsOwn) {
  struct Case {
    const char* name;
    QString next;          // the series' value
    QStringList stored;    // codes already stored for U01 and ZAV
    QStringList expected;  // a block of 3 codes
  } cases[] = {
      {"the number grows a digit", "AM999998", {"AM999999", "AM1000001"}, {"AM999998", "AM1000000", "AM1000002"}},
      {"another case, trailing blanks", "am000005", {"AM000006 ", "Am000007"}, {"am000005", "am000008", "am000009"}},
      {"sorted among the block, not of it", "AM99998", {"AM5", "AM123456", " AM99999", "AM99999X", "AM1000000"},
       {"AM99998", "AM99999", "AM100000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM amendment");
    db().exec("UPDATE numbersetup SET no_value = ? WHERE no_id = 'ZAV_AMD_U01'", {c.next});
    for (const QString& code : c.stored) storeRow(code, "A2", "S2", "SUB09", "CP00000001", dec(1), 0, 1, 0, 0, 0, "");
    QStringList codes;
    Transaction::run(db(), [&](Transaction& t) {
      codes = takeAmendmentCodes(db(), qualified(circDb, "amendment"), "U01", "ZAV", ctx().FinDb2, "ZAV_AMD_U01", 3);
      t.commit();
    });
    EXPECT_EQ(codes, c.expected);
  }
}

// A run of many lines (its lines' spans worked out from their rows read before the write) writes
// what posting its changes one by one writes: plain openings (their copies added as the lines are
// locked), changes that may go below 0, and staged figures; lines given in another case or with
// trailing blanks than they are stored in, new lines, a line changed twice on one day, history
// before and after the run's days, and days at a month's and a year's end. The spans' codes are
// compared as the server tells them apart: a span the one-by-one posting kept keeps the case it
// was written in.
TEST_F(BulkPostingTest, ARunOfManyLinesWritesWhatPostingOneByOneWrites) {
  struct Case {
    const char* name;
    bool skipBelowZero;
    bool staged;
    bool nearRangeBottom;  // a line the run's sum would take out of the column's range
  } cases[] = {{"plain openings", false, false, false},
               {"changes that may go below 0", true, false, false},
               {"changes that may go below 0, a line near the range's bottom", true, false, true},
               {"staged figures", false, true, false}};
  auto runOf = [](const Case& k) {
    std::vector<CopyChange> out;
    const QDate days[] = {QDate(2012, 11, 30), QDate(2012, 12, 31), QDate(2013, 1, 1), dec(11)};
    for (int i = 0; i < 52; ++i) {
      const int line = i % 26;  // 26 lines, SUB0 to SUB5 of A1 stored before the run
      const bool a1 = line % 2 == 1;
      const int sub = line / 2;
      CopyChange c;
      // Each line keeps one spelling through the run, not always the stored one.
      const QString agent = a1 ? (sub % 3 == 0 ? "a1" : "A1 ") : "A2";
      const QString subCode = QString(sub % 2 ? "sub%1 " : "SUB%1").arg(sub);
      // SUB4 of A1 is stored under S1 and given under another serial number.
      c.line = {agent, a1 ? (sub == 4 ? "S7" : "S1") : "S2", "CP00000001", subCode, ""};
      c.date = days[(i / 26 + line) % 4];
      c.plus = i % 3 == 0 ? 0 : i % 5 + 1;
      c.minus = i % 3 == 0 ? i % 7 + 2 : 0;
      c.autoFlag = k.skipBelowZero;
      c.skipBelowZero = k.skipBelowZero;
      if (k.staged && i % 4 == 0) c.staged = StagedFigures{i % 6, i % 4 == 0 && i % 8 == 0 ? 0 : i % 9};
      out.push_back(c);
    }
    // A line changed twice on one day.
    out.push_back(out[3]);
    out.back().plus = 2;
    out.back().minus = 0;
    // A new line whose changes are all skipped, and a line near the bottom of the column's range
    // that two changes, each skipped, leave as it is (their sum would leave the range).
    for (int i = 0; i < 4 && k.skipBelowZero; ++i) {
      if (i >= 2 && !k.nearRangeBottom) break;
      CopyChange c = out[0];
      c.line = {"A2", "S2", "CP00000001", i < 2 ? "GONE" : "DEEP", ""};
      c.plus = 0;
      c.minus = 600;
      out.push_back(c);
    }
    return out;
  };
  db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
            " agent_sub_code, agent_scheme_code, agent_current_copy) VALUES ('U01', 'S2', 'A2', 'ZAV', 'CP00000001',"
            " 'DEEP', '', -2147483000)");
  auto folded = [&] {
    QStringList s = state();
    s << test::storedValues(db(), "SELECT CONCAT_WS('|', all_rows, LOWER(agent_code), LOWER(sub_code), from_day,"
                                  " to_day, agent_serialno, amendment_code, copies) FROM copy_span ORDER BY 1");
    // The plain span listing of state() holds the codes' case: left out for the folded one.
    s.erase(std::remove_if(s.begin(), s.end(), [](const QString& v) { return v.count('|') == 6; }), s.end());
    return s;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QStringList oneByOne;
    std::vector<PostedChange> single;
    {
      Transaction t(db());
      for (const CopyChange& c : runOf(k)) single.push_back(postCopyChangeIn(db(), c, workingCopiesScope()));
      oneByOne = folded();
    }  // rolled back
    std::vector<PostedChange> bulk;
    {
      Transaction t(db());
      bulk = postCopyChangesIn(db(), runOf(k), workingCopiesScope());
      EXPECT_EQ(folded(), oneByOne);
      ASSERT_EQ(bulk.size(), single.size());
      int skipped = 0;
      for (size_t i = 0; i < bulk.size(); ++i) {
        EXPECT_EQ(bulk[i].kind, single[i].kind) << i;
        EXPECT_EQ(bulk[i].code, single[i].code) << i;
        EXPECT_EQ(bulk[i].total, single[i].total) << i;
        skipped += bulk[i].kind == PostedChange::Skipped;
      }
      EXPECT_EQ(skipped > 0, k.skipBelowZero);
      // The spans agree with the history they are kept from, on each side of every day of the run.
      const CopiesScope scope = workingCopiesScope();
      for (const QDate& d : {QDate(2012, 11, 29), QDate(2012, 11, 30), QDate(2012, 12, 1), dec(10), dec(11), dec(20),
                             QDate(2012, 12, 31), QDate(2013, 1, 1), QDate(2013, 2, 1)}) {
        const auto spans = copiesOnDate(db(), scope, d), history = copiesOnDateFromHistory(db(), scope, d);
        ASSERT_EQ(spans.size(), history.size()) << d.toString(Qt::ISODate).toStdString();
        for (size_t i = 0; i < spans.size(); ++i) EXPECT_EQ(spans[i].copies, history[i].copies) << i;
      }
    }  // rolled back
  }
}

// A run of many lines on a server whose in-memory tables are small (a large unit's week-day transfer
// or carry-over holds tens of thousands of lines, past the default bound of such a table): the run's
// key tables are not bounded by it, and the run and its spans are stored whole.
TEST_F(BulkPostingTest, ARunPastTheServersInMemoryTableBoundIsStoredWhole) {
  struct SessionBound {
    Db& db;
    explicit SessionBound(Db& d) : db(d) { db.exec("SET SESSION max_heap_table_size = 16384"); }
    ~SessionBound() { db.exec("SET SESSION max_heap_table_size = DEFAULT"); }
  } bound(db());
  std::vector<CopyChange> changes;
  for (int i = 0; i < 400; ++i) {
    CopyChange c;
    c.line = {"A2", "S2", "CP00000001", QString("BIG%1").arg(i, 3, 10, QChar('0')), ""};
    c.date = dec(11);
    c.plus = 1 + i % 3;
    changes.push_back(c);
  }
  Transaction t(db());
  const std::vector<PostedChange> posted = postCopyChangesIn(db(), changes, workingCopiesScope());
  ASSERT_EQ(posted.size(), changes.size());
  for (const PostedChange& p : posted) EXPECT_EQ(p.kind, PostedChange::Inserted);
  EXPECT_EQ(test::storedValues(db(), "SELECT COUNT(*) FROM circ_ag_copy WHERE agent_sub_code LIKE 'BIG%'"),
            QStringList{"400"});
  EXPECT_EQ(test::storedValues(db(), "SELECT SUM(agent_current_copy) FROM circ_ag_copy WHERE agent_sub_code LIKE 'BIG%'"),
            QStringList{"799"});  // 1, 2, 3 over and over: 133 × 6 and a last 1
  const CopiesScope scope = workingCopiesScope();
  for (const QDate& d : {dec(10), dec(11), dec(31)}) {
    const auto spans = copiesOnDate(db(), scope, d), history = copiesOnDateFromHistory(db(), scope, d);
    ASSERT_EQ(spans.size(), history.size()) << d.toString(Qt::ISODate).toStdString();
    for (size_t i = 0; i < spans.size(); ++i) EXPECT_EQ(spans[i].copies, history[i].copies) << i;
  }
  // The spans rebuilt for the same lines in one go are bounded no more.
  QList<QPair<CopyLine, QDate>> lines;
  for (const CopyChange& c : changes) lines << qMakePair(c.line, c.date);
  rebuildLinesSpans(db(), scope, lines);
  EXPECT_EQ(test::storedValues(db(), "SELECT COUNT(*) FROM copy_span WHERE sub_code LIKE 'BIG%' AND all_rows = 1"),
            QStringList{"400"});
}
