// One agent's copies on a day by kind, the running copies with the bonus copy, the plus and
// minus amendments of a period, and the next open amendment day.
#include <gtest/gtest.h>

#include "copies/core/AgentCopyFigures.h"
#include "copies/core/CopyPosting.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

struct Row {
  QDate date;
  int total;
  int useFlag = 0;
  int plus = 0, minus = 0, autoFlag = 0;
};
struct Line {
  QString type;
  QString sub;  // "DEF" for the agent's own line
  QList<Row> rows;
  int running = 0;
};

class AgentCopyFiguresTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The groups as the copy type master keeps them: billable free in the sale group, one
    // scheme type, one type of a group no figure counts.
    db().exec("UPDATE copytypemaster SET copy_type = 0 WHERE copy_code = 'CP00000003'");
    db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type) VALUES ('CP00000900', 'SCHEME X', 1), "
              "('CP00000901', 'ODD', 3)");
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', 'S1', 'Agent'), "
              "('U01', 'S2', 'Unused')");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_use_flag) "
              "VALUES ('U01', 'S1', 'A1', 'ZAV', 0), ('U01', 'S2', 'A2', 'ZAV', 1)");
  }
  void post(const QString& agent, const QString& serial, const QList<Line>& lines) {
    for (const Line& l : lines) {
      const QString sub = l.sub == "DEF" ? "DEF" + agent : l.sub;
      for (const Row& r : l.rows)
        db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code, "
                  "amendment_agent_serialno, amendment_sub_code, amendment_copy_type, amendment_date, amendment_total, "
                  "amendment_use_flag, amendment_plus, amendment_minus, amendment_auto_flag) "
                  "VALUES ('U01', ?, 'ZAV', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {QString("AM%1").arg(++code_, 6, 10, QChar('0')), agent, serial, sub, l.type, r.date, r.total,
                   r.useFlag, r.plus, r.minus, r.autoFlag});
      db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type, "
                "agent_sub_code, agent_current_copy) VALUES ('U01', ?, ?, 'ZAV', ?, ?, ?)",
                {serial, agent, l.type, sub, l.running});
    }
    // The rows are written directly, not posted: the copy spans the readings use are rebuilt.
    rebuildCopySpans(db(), circDb, "U01", "ZAV");
  }
  int code_ = 0;
};

}  // namespace

TEST_F(AgentCopyFiguresTest, FiguresByKindWithTheBonusCopy) {
  struct Case {
    const char* name;
    QList<Line> lines;
    int own, subs, bf, other, scheme, free, sale, total, slip;
  } cases[] = {
      {"own sale 24 alone", {{"CP00000001", "DEF", {{dec(1), 24}}, 24}}, 24, 0, 0, 0, 0, 0, 24, 24, 24},
      {"own sale 24 and a subscriber",
       {{"CP00000001", "DEF", {{dec(1), 24}}, 24}, {"CP00000001", "SUB1", {{dec(2), 1}}, 1}},
       24, 1, 0, 0, 0, 1, 25, 26, 26},
      {"every kind",
       {{"CP00000001", "DEF", {{dec(1), 20}}, 20},
        {"CP00000053", "DEF", {{dec(1), 3}}, 3},
        {"CP00000001", "SUB1", {{dec(1), 2}}, 2},
        {"CP00000003", "DEF", {{dec(1), 1}}, 1},
        {"CP00000900", "DEF", {{dec(1), 4}}, 4}},
       20, 2, 1, 3, 4, 1, 25, 31, 31},
      // The running copies: 24 own sale and 10 scheme copies; then 25 of the sale types, one of
      // them a type the master flags as other sale although no fixed list names it.
      {"slip without bonus", {{"CP00000001", "DEF", {}, 24}, {"CP00000900", "DEF", {}, 10}}, 0, 0, 0, 0, 0, 0, 0, 0,
       34},
      {"slip with bonus",
       {{"CP00000001", "DEF", {}, 20}, {"CP00000185", "DEF", {}, 5}, {"CP00000900", "DEF", {}, 10}},
       0, 0, 0, 0, 0, 0, 0, 0, 36},
      {"lines that do not count",
       {{"CP00000001", "DEF", {{dec(1), 5}, {dec(3), 0}}, 0},        // 0 on the day
        {"CP00000053", "DEF", {{dec(1), 7, 1}}, 7},                   // only flagged rows
        {"CP00000901", "DEF", {{dec(1), 9}}, 9},                      // a group no figure has
        {"CP00000005", "DEF", {{dec(1), 2}, {dec(12), 8}}, 8}},       // free; the later row not yet
       0, 0, 0, 0, 0, 2, 0, 2, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM amendment");
    db().exec("DELETE FROM circ_ag_copy");
    post("A1", "S1", c.lines);
    const CopyFigures f = agentCopyFigures(db(), WorkingYear::current(), " A1 ", dec(11), BonusRule{25});
    EXPECT_EQ((std::vector<int>{f.ownSale, f.subscriberSales, f.billableFree, f.otherSale, f.scheme, f.free,
                                f.sale(), f.total(), f.slip}),
              (std::vector<int>{c.own, c.subs, c.bf, c.other, c.scheme, c.free, c.sale, c.total, c.slip}));
  }
  // No agent: zeros.
  const CopyFigures none = agentCopyFigures(db(), WorkingYear::current(), "", dec(11), BonusRule{25});
  EXPECT_EQ(none.total() + none.slip, 0);
  // Every line of the agent code counts by its rows of use flag 0, whatever the account: an
  // account with use flag 1, and a line whose serial has no agent of the unit.
  db().exec("DELETE FROM amendment");
  db().exec("DELETE FROM circ_ag_copy");
  post("A2", "S2", {{"CP00000001", "DEF", {{dec(1), 30}}, 30}});
  const CopyFigures flagged = agentCopyFigures(db(), WorkingYear::current(), "A2", dec(11), BonusRule{25});
  EXPECT_EQ((std::vector<int>{flagged.ownSale, flagged.free, flagged.total(), flagged.slip}),
            (std::vector<int>{30, 1, 31, 31}));
  post("A1", "S9", {{"CP00000005", "DEF", {{dec(1), 4}}, 4}});
  EXPECT_EQ(agentCopyFigures(db(), WorkingYear::current(), "A1", dec(11), BonusRule{25}).free, 4);
}

TEST_F(AgentCopyFiguresTest, PlusAndMinusOfAPeriod) {
  post("A1", "S1",
       {{"CP00000001", "DEF",
         {{dec(1), 0, 0, 100, 0},      // before the period
          {dec(3), 0, 0, 5, 1},        // first day
          {dec(5), 0, 1, 2, 0},        // flagged rows count here
          {dec(7), 0, 0, 0, 4},        // last day
          {dec(6), 0, 0, 50, 50, 1},   // posted by a transfer
          {dec(8), 0, 0, 100, 100}}}}); // after
  const PlusMinus pm = amendmentPlusMinus(db(), WorkingYear::current(), "A1", "S1", dec(3), dec(7));
  EXPECT_EQ(pm.plus, 7);
  EXPECT_EQ(pm.minus, 5);
  const PlusMinus other = amendmentPlusMinus(db(), WorkingYear::current(), "A1", "S9", dec(3), dec(7));
  EXPECT_EQ(other.plus + other.minus, 0);
}

TEST_F(AgentCopyFiguresTest, NextOpenAmendmentDate) {
  // Today is Monday 10 December 2012.
  struct Case {
    QList<QDate> closed;
    QList<QDate> noPrint;
    QDate expected;
  } cases[] = {
      {{}, {}, dec(11)},                       // nothing closed: tomorrow
      {{}, {dec(11)}, dec(12)},                // moved past a no-print day
      {{dec(14), dec(13)}, {dec(15)}, dec(16)},  // Friday closed, Saturday not printed: Sunday
      {{dec(14)}, {dec(15), dec(16)}, dec(17)},
  };
  for (const Case& c : cases) {
    db().exec("DELETE FROM circ_finalize");
    db().exec("DELETE FROM holiday_master");
    for (const QDate& d : c.closed)
      db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES "
                "('U01', 'ZAV', 'AMEND', ?), ('U01', 'ZAV', 'RCPT', ?)",
                {d, d.addDays(10)});
    for (const QDate& d : c.noPrint)
      db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES "
                "('U01', 'ZAV', ?, 0)",
                {d});
    EXPECT_EQ(NextOpenAmendmentDate(WorkingYear::current()), c.expected) << c.expected.toString().toStdString();
  }
}
