// The other-sales window: the older year's orders carried with their copy lines under the
// subscribers' agents, and the agents' copy positions (sale, subscriber free copies, and the
// default free lines no button starts) opened again at the cut-over, each once.
#include <gtest/gtest.h>

#include <QPushButton>

#include "YearTransferFixture.h"
#include "admin/core/YearTransferRun.h"
#include "common/core/DbBulk.h"
#include "admin/ui/YearRunForm.h"
#include "admin/ui/WorkingYearScope.h"
#include "common/ui/WindowRegistry.h"

using namespace circ;
using namespace circ::test;

namespace {

class OtherSalesTransferTest : public YearTransferFixture {
 protected:
  void SetUp() override {
    YearTransferFixture::SetUp();
    db().exec("INSERT INTO " + older + ".circ_jx (unit_code, jx_code, jx_reg_no, jx_pdt_code, jx_sub_code, jx_can_by,"
              " jx_wel_by, jx_can_code, jx_wel_code, jx_start_date, jx_end_flag, jx_end_date, jx_copies, jx_remarks,"
              " jx_cancel_flag, jx_status, jx_copy_type, jx_can_date, jx_can_name, created_by, created_date,"
              " created_time) VALUES"
              " ('U01', 'JX01', 'R1', 'ZAV', 'SUB1', 2, 1, 'C1', 'W1', '2012-06-15', 0, NULL, 3, 'Ma''am', 0, 1,"
              "  'CP00000053', '2012-06-01', 'O''Neil', 9, '2012-06-02', '11:00:00'),"
              " ('U01', 'JX02', '', 'ZAV', 'SUB2', 1, NULL, '', '', '2012-09-02', 1, '2013-01-31', 2, '', 0, 0,"
              "  'CP00000054', NULL, '', 9, '2012-08-02', '11:00:00'),"
              " ('U01', 'JX03', '', 'ZAV', 'SUBX', 1, NULL, '', '', '2012-06-01', 0, NULL, 1, '', 0, 0,"
              "  'CP00000053', NULL, '', 9, NULL, NULL),"
              " ('U01', 'JX04', '', 'ZAV', 'SUB1', 1, NULL, '', '', '2012-06-01', 0, NULL, 0, '', 0, 0,"
              "  'CP00000053', NULL, '', 9, NULL, NULL),"
              " ('U02', 'JX05', '', 'ZAV', 'SUB1', 1, NULL, '', '', '2012-06-01', 0, NULL, 1, '', 0, 0,"
              "  'CP00000053', NULL, '', 9, NULL, NULL),"
              " ('U01', 'JX06', '', 'BRV', 'SUB1', 1, NULL, '', '', '2012-06-01', 0, NULL, 1, '', 0, 0,"
              "  'CP00000053', NULL, '', 9, NULL, NULL),"
              " ('U01', 'JX07', '', 'ZAV', 'SUB2', 1, NULL, '', '', '2012-08-01', 1, '2012-08-15', 1, '', 1, 0,"
              "  'CP00000053', NULL, '', 9, NULL, NULL)");
    db().exec("INSERT INTO " + older + ".circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_copy_type, agent_sub_code, agent_scheme_code, agent_current_copy) VALUES"
              " ('U01', 'S1', 'A1', 'ZAV', 'CP00000001', 'DEFA1', '', 10),"
              " ('U01', 'S2', 'A2', 'ZAV', 'CP00000001', 'DEFA2', '', 5),"
              " ('U01', 'S1', 'A1', 'ZAV', 'CP00000001', 'SUB1', 'X1', 2),"
              " ('U01', 'S1', 'A1', 'ZAV', 'CP00000001', 'O''K', '', 1),"
              " ('U01', 'S3', 'A3', 'ZAV', 'CP00000001', 'DEFA3', '', 0),"
              " ('U01', 'S1', 'A1', 'ZAV', 'CP00000005', 'SUB1', '', 3),"
              " ('U01', 'S1', 'A1', 'ZAV', 'CP00000005', 'DEFA1', '', 4),"
              " ('U01', 'S1', 'A1', 'ZAV', 'CP00000005', 'SUB2', 'FR9', 1),"
              " ('U01', 'S1', 'A1', 'ZAV', 'CP00000005', '', '', 6),"
              " ('U01', 'S1', 'A1', 'BRV', 'CP00000001', 'DEFA1', '', 8),"
              " ('U02', 'S1', 'A1', 'ZAV', 'CP00000001', 'DEFA1', '', 9)");
    // This year holds one of the sale lines already.
    db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
              " agent_sub_code, agent_scheme_code, agent_current_copy) VALUES"
              " ('U01', 'S2', 'A2', 'ZAV', 'CP00000001', 'DEFA2', '', 7)");
    w = openWindow<YearRunForm>("frmTransferOtherSales");
  }
  void TearDown() override {
    w.reset();
    YearTransferFixture::TearDown();
  }
  void press(const QString& button) { YearTransferFixture::press(w.get(), button); }
  // The rows without their codes (the server hands the copy lines over in an order of its own).
  QStringList amendmentsByLine(const QString& where) {
    return rows("SELECT CONCAT_WS('|', amendment_agent_code, amendment_agent_serialno, amendment_copy_type,"
                " amendment_sub_code, amendment_scheme_code, amendment_date, amendment_previous_copies,"
                " amendment_plus, amendment_minus, amendment_total) FROM amendment WHERE " + where +
                " ORDER BY amendment_agent_code, amendment_sub_code, amendment_scheme_code");
  }
  std::unique_ptr<YearRunForm> w;
};

}  // namespace

TEST_F(OtherSalesTransferTest, OrdersAreCarriedUnderTheirSubscribersAgentsOnce) {
  plat().answer(false);
  press("CmTransfer");
  EXPECT_EQ(plat().texts(), QStringList{"Are you sure you want to Transfer the Other Sale Copies.?"});
  EXPECT_EQ(count("circ_jx"), 0);

  press("CmTransfer");
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Transfer the Other Sale Copies.?",
                                         "Not transferred:\nJX03: the subscriber SUBX has no row in this year"}));
  EXPECT_EQ(plat().messages[0].title, "Tarvessa (P) Ltd. ");
  const QString orderColumns =
      "CONCAT_WS('|', unit_code, jx_code, jx_reg_no, jx_pdt_code, jx_sub_code, jx_can_by, jx_wel_by, jx_can_code,"
      " jx_wel_code, jx_start_date, jx_end_flag, jx_end_date, jx_copies, jx_remarks, jx_cancel_flag, jx_status,"
      " jx_copy_type, jx_can_date, jx_can_name, created_by, created_date, created_time)";
  EXPECT_EQ(rows("SELECT " + orderColumns + " FROM circ_jx ORDER BY jx_code"),
            rows("SELECT " + orderColumns + " FROM " + older + ".circ_jx WHERE jx_code IN ('JX01', 'JX02', 'JX07')"
                 " ORDER BY jx_code"));
  EXPECT_EQ(amendments(), (QStringList{"ZAV|AM00000001|A1|S1|CP00000053|SUB1|JX01|2012-09-01|0|3|0|3",
                                       "ZAV|AM00000002|A2|S2|CP00000053|SUB2|JX07|2012-09-01|0|1|0|1"}));
  EXPECT_EQ(staged(), (QStringList{"ZAV|TA00000001|A2|S2|CP00000054|SUB2|JX02|2012-09-02|0|2|0|2|2|",
                                   "ZAV|TA00000002|A2|S2|CP00000054|SUB2|JX02|2013-01-31|2|0|2|0|2|",
                                   "ZAV|TA00000003|A2|S2|CP00000053|SUB2|JX07|2012-08-15|1|0|1|0|2|"}));
  EXPECT_EQ(lines("agent_scheme_code <> ''"),
            (QStringList{"ZAV|A1|S1|CP00000053|SUB1|JX01|3", "ZAV|A2|S2|CP00000053|SUB2|JX07|1"}));
  EXPECT_EQ(w->LbPercentage->text(), "100 %");

  const QStringList before = yearState();
  press("CmTransfer");
  EXPECT_EQ(plat().texts().value(1),
            "0 transferred, 3 already there\nNot transferred:\nJX03: the subscriber SUBX has no row in this year");
  EXPECT_EQ(yearState(), before);
}

TEST_F(OtherSalesTransferTest, CopyPositionsOpenAtTheCutOverAndOnlyWhereMissing) {
  press("CmTransferSale");
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Transfer the Pure Sale Copies.?",
                                         "3 transferred, 1 already there"}));
  EXPECT_EQ(amendmentsByLine("amendment_copy_type = 'CP00000001'"),
            (QStringList{"A1|S1|CP00000001|DEFA1||2012-09-01|0|10|0|10", "A1|S1|CP00000001|O'K||2012-09-01|0|1|0|1",
                         "A1|S1|CP00000001|SUB1|X1|2012-09-01|0|2|0|2"}));
  EXPECT_EQ(rows("SELECT amendment_code FROM amendment ORDER BY 1"),
            (QStringList{"AM00000001", "AM00000002", "AM00000003"}));
  EXPECT_EQ(seriesValue("ZAV_AMD_U01"), "AM00000004");
  // The line this year held keeps its own copies.
  EXPECT_EQ(lines("agent_copy_type = 'CP00000001'"),
            (QStringList{"ZAV|A1|S1|CP00000001|DEFA1||10", "ZAV|A1|S1|CP00000001|O'K||1",
                         "ZAV|A1|S1|CP00000001|SUB1|X1|2", "ZAV|A2|S2|CP00000001|DEFA2||7"}));

  press("CmSubFree");
  EXPECT_EQ(plat().texts(), QStringList{"Are you sure you want to Transfer the Pure Sale Copies.?"});
  EXPECT_EQ(amendmentsByLine("amendment_copy_type = 'CP00000005'"),
            QStringList{"A1|S1|CP00000005|SUB1||2012-09-01|0|3|0|3"});

  // The default free lines have a run of their own that no button starts.
  const TransferOutcome o = transferCopyPositions(db(), CopyPositions::DefaultFree, {},
                                                  workingYearScope());
  EXPECT_EQ(o.transferred, 1);
  EXPECT_EQ(amendmentsByLine("amendment_copy_type = 'CP00000005'"),
            (QStringList{"A1|S1|CP00000005|DEFA1||2012-09-01|0|4|0|4", "A1|S1|CP00000005|SUB1||2012-09-01|0|3|0|3"}));
  // Lines without copies, with a scheme code (free), without a sub code, of another product or
  // unit stay behind. The spans follow the rows.
  EXPECT_EQ(copiesOn(day(2012, 9, 1)), (QStringList{"A1|CP00000001|DEFA1||10", "A1|CP00000001|O'K||1",
                                                    "A1|CP00000001|SUB1|X1|2", "A1|CP00000005|DEFA1||4",
                                                    "A1|CP00000005|SUB1||3"}));
  EXPECT_EQ(copiesOn(day(2012, 8, 31)), QStringList{});
  EXPECT_EQ(count("amendment", "amendment_product_code <> 'ZAV'"), 0);

  // Every member run again writes nothing new.
  const QStringList before = yearState();
  press("CmTransferSale");
  EXPECT_EQ(plat().texts().value(1), "0 transferred, 4 already there");
  press("CmSubFree");
  EXPECT_EQ(plat().texts().value(1), "0 transferred, 1 already there");
  EXPECT_EQ(transferCopyPositions(db(), CopyPositions::DefaultFree, {},
                                  workingYearScope())
                .alreadyThere,
            1);
  EXPECT_EQ(yearState(), before);
}

// The keys a carry-over binds as one JSON text come back from the server's JSON_TABLE as given:
// quotes, backslashes, control characters, letters beyond ASCII, empty texts and whole numbers.
TEST_F(OtherSalesTransferTest, KeysBoundAsJsonComeBackAsGiven) {
  const QList<QVariantList> keys{{0, "A\"1", "SUB\\1", ""},
                                 {1, "tab\there", "line\nbreak", QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xb9")},
                                 {2, QString(QChar(0x01)) + "x" + QChar(0x1f), "O'Neil", "DEF A1 "},
                                 {3, "9999999999", "", "[]{},:"}};
  QStringList back;
  BulkReader q(db(),
               "SELECT j.i, j.a, j.b, j.c FROM " + jsonTable({"i INT", "a VARCHAR(100)", "b VARCHAR(100)", "c VARCHAR(100)"}) +
                   " j ORDER BY j.i",
               {jsonRows(keys)});
  while (q.next()) back << QString::number(q.toInt(0)) + '|' + q.text(1) + '|' + q.text(2) + '|' + q.text(3);
  QStringList given;
  for (const QVariantList& k : keys)
    given << k[0].toString() + '|' + k[1].toString() + '|' + k[2].toString() + '|' + k[3].toString();
  EXPECT_EQ(back, given);
}

// The copy positions find the lines this year holds: a line is there when unit, product, agent,
// copy type, sub code and scheme code are all one as the server tells codes apart (case and
// trailing blanks aside), and only then.
TEST_F(OtherSalesTransferTest, CopyPositionsFindTheLinesThereAsTheServerTellsThemApart) {
  struct Case {
    const char* what;
    const char* held;  // this year's line beside the older year's A1 | DEFA1 sale line of 10 copies
    bool there;
    int saleLines;  // this year's sale lines of U01 and ZAV after the run
  };
  const Case cases[] = {
      {"the same line", "('U01', 'S1', 'A1', 'ZAV', 'CP00000001', 'DEFA1', '', 7)", true, 4},
      {"in another case, with trailing blanks", "('U01', 'S1', 'a1 ', 'zav', 'cp00000001', 'defA1 ', '', 7)", true, 4},
      {"of another unit", "('U02', 'S1', 'A1', 'ZAV', 'CP00000001', 'DEFA1', '', 7)", false, 4},
      {"of another product", "('U01', 'S1', 'A1', 'BRV', 'CP00000001', 'DEFA1', '', 7)", false, 4},
      {"of another copy type", "('U01', 'S1', 'A1', 'ZAV', 'CP00000005', 'DEFA1', '', 7)", false, 4},
      {"of another agent", "('U01', 'S1', 'A11', 'ZAV', 'CP00000001', 'DEFA1', '', 7)", false, 5},
      {"with another sub code", "('U01', 'S1', 'A1', 'ZAV', 'CP00000001', 'DEFA', '', 7)", false, 5},
      {"with a scheme code", "('U01', 'S1', 'A1', 'ZAV', 'CP00000001', 'DEFA1', 'X1', 7)", false, 5},
      {"with the sub code's end for a scheme code", "('U01', 'S1', 'A1', 'ZAV', 'CP00000001', 'DEFA', '1', 7)", false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* table : {"circ_ag_copy", "amendment", "copy_span"}) db().exec(QString("DELETE FROM ") + table);
    db().exec(QString("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code,"
                      " agent_copy_type, agent_sub_code, agent_scheme_code, agent_current_copy) VALUES ") + c.held);
    const TransferOutcome o =
        transferCopyPositions(db(), CopyPositions::Sale, {}, workingYearScope());
    EXPECT_EQ(o.alreadyThere, c.there ? 1 : 0);
    EXPECT_EQ(o.transferred, c.there ? 3 : 4);
    EXPECT_EQ(count("amendment", "amendment_agent_code = 'A1' AND amendment_sub_code = 'DEFA1'"
                    " AND amendment_scheme_code = '' AND amendment_copy_type = 'CP00000001'"),
              c.there ? 0 : 1);
    // The held line keeps its own copies; a line opened has the older year's.
    EXPECT_EQ(rows("SELECT agent_current_copy FROM circ_ag_copy WHERE unit_code = 'U01' AND agent_product_code = 'ZAV'"
                   " AND agent_code = 'A1' AND agent_copy_type = 'CP00000001' AND agent_sub_code = 'DEFA1'"
                   " AND agent_scheme_code = ''"),
              QStringList{c.there ? "7" : "10"});
    EXPECT_EQ(count("circ_ag_copy", "agent_copy_type = 'CP00000001' AND unit_code = 'U01' AND agent_product_code = 'ZAV'"),
              c.saleLines);
  }
}

// Codes beyond plain ASCII, or with a control character inside, are told apart as the server's
// collation tells them (an accented letter weighs as its plain one, the Kelvin sign apart from K),
// for either member: a line the server holds already is not opened on top of it, and one the
// server holds apart is opened.
TEST_F(OtherSalesTransferTest, CopyPositionsFindTheLinesThereBeyondPlainAsciiAsTheServerDoes) {
  db().exec("INSERT INTO " + older + ".circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code,"
            " agent_copy_type, agent_sub_code, agent_scheme_code, agent_current_copy) VALUES"
            " ('U01', 'S7', 'K7', 'ZAV', 'CP00000001', 'DEFK7', '', 4),"
            " ('U01', 'S8', 'JOS\u00c9', 'ZAV', 'CP00000001', 'DEFJOS\u00c9', '', 2),"
            " ('U01', 'S6', 'B6', 'ZAV', 'CP00000001', CONCAT('D', CHAR(31), 'E'), 'F', 5)");
  struct Case {
    const char* what;
    CopyPositions member;
    const char* held;  // this year's line
    int heldOf;        // copies of the older year's line it is, when it is one
  };
  const Case cases[] = {
      {"an accented letter for a plain one", CopyPositions::Sale,
       "('U01', 'S1', '\u00c01', 'ZAV', 'CP00000001', 'DEFA1', '', 7)", 10},
      {"plain letters for accented ones", CopyPositions::Sale,
       "('U01', 'S8', 'JOSE', 'ZAV', 'CP00000001', 'defjose ', '', 7)", 2},
      {"the accented one itself in another case", CopyPositions::Sale,
       "('U01', 'S8', 'jos\u00e9', 'ZAV', 'CP00000001', 'DEFJOS\u00c9', '', 7)", 2},
      {"the Kelvin sign for K", CopyPositions::Sale,
       "('U01', 'S7', '\u212a7', 'ZAV', 'CP00000001', 'DEF\u212a7', '', 7)", 0},
      {"a sub code and scheme code split elsewhere by a control character", CopyPositions::Sale,
       "('U01', 'S6', 'B6', 'ZAV', 'CP00000001', 'D', CONCAT('E', CHAR(31), 'F'), 7)", 0},
      {"subscriber free, an accented letter for a plain one", CopyPositions::SubscriberFree,
       "('U01', 'S1', 'A1', 'ZAV', 'CP00000005', 'S\u00dcB1', '', 7)", 3},
      {"subscriber free, in another case", CopyPositions::SubscriberFree,
       "('U01', 'S1', 'a1', 'ZAV', 'CP00000005', 'sub1 ', '', 7)", 3},
      {"subscriber free, another sub code beyond ASCII", CopyPositions::SubscriberFree,
       "('U01', 'S1', 'A1', 'ZAV', 'CP00000005', 'S\u00dcB2', '', 7)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* table : {"circ_ag_copy", "amendment", "copy_span"}) db().exec(QString("DELETE FROM ") + table);
    db().exec(QString("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code,"
                      " agent_copy_type, agent_sub_code, agent_scheme_code, agent_current_copy) VALUES ") +
              QString::fromUtf8(c.held));
    const bool sale = c.member == CopyPositions::Sale;
    const QString type = sale ? "CP00000001" : "CP00000005";
    const int given = sale ? 7 : 1;         // the older year's lines of the member
    const int givenCopies = sale ? 29 : 3;  // and their copies
    const bool there = c.heldOf > 0;
    const TransferOutcome o =
        transferCopyPositions(db(), c.member, {}, workingYearScope());
    EXPECT_EQ(o.alreadyThere, there ? 1 : 0);
    EXPECT_EQ(o.transferred, there ? given - 1 : given);
    EXPECT_EQ(count("amendment", "amendment_copy_type = '" + type + "'"), there ? given - 1 : given);
    // The held line keeps its own copies, beside every line opened with the older year's.
    EXPECT_EQ(count("circ_ag_copy", "agent_copy_type = '" + type + "'"), there ? given : given + 1);
    EXPECT_EQ(count("circ_ag_copy", "agent_copy_type = '" + type + "' AND agent_current_copy = 7"), 1);
    EXPECT_EQ(rows("SELECT SUM(agent_current_copy) FROM circ_ag_copy WHERE agent_copy_type = '" + type + "'"),
              QStringList{QString::number(givenCopies + 7 - c.heldOf)});
  }
}

// Under a collation of the lines' codes that tells letter case apart, a line spelled in another
// case is another line, as the server holds it: it is opened beside the one held.
TEST_F(OtherSalesTransferTest, CopyPositionsUnderACaseSensitiveCollationOpenALineOfAnotherCase) {
  db().exec("ALTER TABLE circ_ag_copy MODIFY agent_sub_code VARCHAR(30) NOT NULL DEFAULT '' COLLATE utf8mb4_bin");
  db().exec("DELETE FROM circ_ag_copy");
  db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
            " agent_sub_code, agent_scheme_code, agent_current_copy) VALUES"
            " ('U01', 'S1', 'A1', 'ZAV', 'CP00000001', 'defa1', '', 7), ('U01', 'S2', 'a2', 'ZAV', 'CP00000001', 'DEFA2', '', 7)");
  const TransferOutcome o =
      transferCopyPositions(db(), CopyPositions::Sale, {}, workingYearScope());
  EXPECT_EQ(o.alreadyThere, 1);
  EXPECT_EQ(o.transferred, 3);
  EXPECT_EQ(rows("SELECT CONCAT(agent_sub_code, '|', agent_current_copy) FROM circ_ag_copy WHERE agent_sub_code LIKE"
                 " 'DEFA_' COLLATE utf8mb4_general_ci ORDER BY agent_sub_code COLLATE utf8mb4_bin"),
            (QStringList{"DEFA1|10", "DEFA2|7", "defa1|7"}));
}

// A line another workstation makes after the run has begun reading is not among those this year
// held: the run opens the older year's copies on it under the line's lock, building on the
// copies that workstation stored, and says so; nothing of that workstation's line is lost.
TEST_F(OtherSalesTransferTest, CopyPositionsOpenOnALineAnotherWorkstationMakesMeanwhile) {
  db().exec("DELETE FROM circ_ag_copy");
  bool made = false;
  const TransferOutcome o = transferCopyPositions(db(), CopyPositions::Sale, [&](int done, int) {
    if (done != 0 || made) return;
    made = true;
    admin().exec("INSERT INTO " + circDb + ".circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code,"
                 " agent_copy_type, agent_sub_code, agent_scheme_code, agent_current_copy) VALUES"
                 " ('U01', 'S1', 'a1', 'ZAV', 'CP00000001', 'DEFA1 ', '', 7)");
  }, workingYearScope());
  ASSERT_TRUE(made);
  EXPECT_EQ(o.alreadyThere, 0);
  EXPECT_EQ(o.transferred, 4);
  EXPECT_EQ(amendmentsByLine("amendment_sub_code = 'DEFA1'"), QStringList{"A1|S1|CP00000001|DEFA1||2012-09-01|7|10|0|17"});
  EXPECT_EQ(rows("SELECT CONCAT(agent_code, '|', agent_sub_code, '|', agent_current_copy) FROM circ_ag_copy"
                 " WHERE agent_sub_code = 'DEFA1'"),
            QStringList{"a1|DEFA1 |17"});
}
