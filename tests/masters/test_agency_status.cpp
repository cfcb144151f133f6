// The agency status report: agents started or dropped in a range, their balances of the
// report's unit, their own-sale copies; the sheet, its print and its export.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "copies/core/CopyPosting.h"
#include "masters/core/AgencyStatus.h"
#include "masters/ui/frmAgencyStatus.h"
#include "support/DbTest.h"
#include "support/WorkbookReadBack.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

class AgencyStatusTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
    db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Kottayam'), "
              "('U02', 'Kochi'), ('U03', 'Closed To Me')");
    db().exec("INSERT INTO " + masterDb + ".unitaccess (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02')");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_priority) VALUES ('ZAV', 'Daily', 1), "
              "('BRV', 'Evening', 2)");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES "
              "('U01', 'FP1', 'Promo', 'ZAV'), ('U01', 'FP2', 'Evening Promo', 'BRV')");
    agent("U01", "S1", "A1", "Ravi", "Pala", dec(1), 0, {}, "FP1", 0);
    agent("U01", "S2", "A2", "Raju", "Vaikom", dec(5), 1, dec(8), "FP2", 0);  // a promoter of another product
    agent("U01", "S3", "A3", "Early", "", QDate(2012, 11, 30), 0, {}, "", 0);
    agent("U01", "S4", "A4", "Beyond", "", dec(10), 0, {}, "", 1);  // not in use
    agent("U03", "S9", "A9", "Hidden", "", dec(2), 0, {}, "", 0);
    // A1's balances: its latest period end of U01 and the daily, the daily first by priority;
    // the same code in U02 has a later period that is no concern of U01's report.
    db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_to_date, os_closing_bal, "
              "os_sec_bal) VALUES ('U01', 'ZAV', 'A1', '2012-10-31', 100, 10), ('U01', 'ZAV', 'A1', '2012-11-30', "
              "250.45, 25.5), ('U01', 'BRV', 'A1', '2012-11-30', 999, 99), ('U02', 'ZAV', 'A1', '2012-12-31', 5000, 500)");
    // Own-sale lines. A1: 10 then 12 on its own line, 3 for a subscriber, a flagged row and
    // another copy type left out. A2: 8 until it stopped on the 8th. A4: copies, but not in use.
    post("A1", "S1", "DEFA1", "CP00000001", dec(1), 10, 0);
    post("A1", "S1", "DEFA1", "CP00000001", dec(9), 12, 10);
    post("A1", "S1", "DEFA1", "CP00000001", dec(10), 50, 12, 1);
    post("A1", "S1", "SUB1", "CP00000001", dec(3), 3, 0);
    post("A1", "S1", "DEFA1", "CP00000053", dec(3), 5, 0);
    post("A2", "S2", "DEFA2", "CP00000001", dec(5), 8, 0);
    post("A2", "S2", "DEFA2", "CP00000001", dec(8), 0, 8);
    post("A4", "S4", "DEFA4", "CP00000001", dec(10), 7, 0);
    rebuildCopySpans(db(), circDb, "U01", "ZAV");
  }
  void agent(const QString& unit, const QString& serial, const QString& code, const QString& name, const QString& place,
             const QDate& doj, int disabled, const QDate& statusDate, const QString& promoter, int useFlag) {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES (?, ?, ?, ?)",
              {unit, serial, name, place});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_doj, "
              "agent_disabled, agent_status_date, agent_promoter_code, agent_use_flag) VALUES (?, ?, ?, 'ZAV', ?, ?, ?, "
              "?, ?)",
              {unit, serial, code, doj, disabled, statusDate, promoter, useFlag});
  }
  void post(const QString& agent, const QString& serial, const QString& sub, const QString& type, const QDate& d,
            int total, int previous, int useFlag = 0) {
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code, "
              "amendment_agent_serialno, amendment_sub_code, amendment_copy_type, amendment_date, amendment_total, "
              "amendment_previous_copies, amendment_use_flag) VALUES ('U01', ?, 'ZAV', ?, ?, ?, ?, ?, ?, ?, ?)",
              {QString("AM%1").arg(++n_, 4, 10, QChar('0')), agent, serial, sub, type, d, total, previous, useFlag});
  }
  static QStringList rowText(const ReportSheet& s, int r) {
    QStringList out;
    for (int c = AgencyStatusCol::Serial; c <= AgencyStatusCol::Count; ++c) out << s.text(r, c);
    return out;
  }
  int n_ = 0;
};

QList<QByteArray> fileLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray all = f.readAll();
  all.chop(2);
  return all.split('\n');
}

}  // namespace

TEST_F(AgencyStatusTest, StartedAndDroppedAgents) {
  struct Case {
    QString unit;
    AgencyStatusKind kind;
    QDate from, to;
    QList<QStringList> rows;
  } cases[] = {
      {"U01", AgencyStatusKind::Started, dec(1), dec(10),
       {{"1", "A1", "Ravi", "Pala", "01-Dec-2012", "", "Promo", "250.45", "25.5", "15"},
        {"2", "A2", "Raju", "Vaikom", "05-Dec-2012", "", "", "", "", "0"},
        {"3", "A4", "Beyond", "", "10-Dec-2012", "", "", "", "", "0"}}},
      {"U01", AgencyStatusKind::Dropped, dec(1), dec(10),
       {{"1", "A2", "Raju", "Vaikom", "08-Dec-2012", "", "", "", "", "8"}}},
      // On the 5th A2 still had its 8 copies.
      {"U01", AgencyStatusKind::Started, dec(5), dec(5), {{"1", "A2", "Raju", "Vaikom", "05-Dec-2012", "", "", "", "", "8"}}},
      {"U01", AgencyStatusKind::Started, dec(6), dec(5), {}},  // from after to
      {"U03", AgencyStatusKind::Started, dec(1), dec(10), {}},  // not one of the user's units
  };
  for (const Case& c : cases) {
    ReportSheet s;
    layOutAgencyStatus(s, ctx().ProductCode, "Kottayam", c.kind == AgencyStatusKind::Started);
    const int last = fillAgencyStatus(s, c.kind, c.from, c.to,
                                      agencyStatus(db(), c.unit, c.kind, c.from, c.to, WorkingYear::current(), WorkSession::current()));
    QList<QStringList> rows;
    for (int r = 5; r <= last; ++r) rows << rowText(s, r);
    EXPECT_EQ(rows, c.rows) << c.unit.toStdString() << " " << c.from.toString().toStdString();
    EXPECT_TRUE(s.text(last + 1, AgencyStatusCol::Serial).isEmpty());
  }
  // On the 8th the own line still had 10, with the subscriber's 3.
  const auto early = agencyStatus(db(), "U01", AgencyStatusKind::Started, dec(1), dec(8), WorkingYear::current(), WorkSession::current());
  ASSERT_EQ(early.size(), 2);
  EXPECT_EQ(early[0].copies, 13);
}

TEST_F(AgencyStatusTest, WindowShowsPrintsAndExports) {
  frmAgencyStatus w;
  w.show();
  ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(4, AgencyStatusCol::Day), "Dropped Date");
  // No status chosen: nothing is read; export finds nothing.
  w.CmShow->click();
  EXPECT_EQ(w.lastRow(), 4);
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});

  w.TxUnitCode->setText("U01");
  w.TxUnitName->setText("Kottayam");
  w.CbStatus->setCurrentIndex(0);
  w.DtFrom->setDate(dec(1));
  w.DtTo->setDate(dec(10));
  QTest::keyClick(&w, Qt::Key_F5);  // the key Show's caption names
  ASSERT_EQ(w.lastRow(), 7);
  EXPECT_EQ(s.text(3, 1), "Agents Status Report [ Started ] from 01-12-12 to 10-12-12");
  EXPECT_EQ(s.text(4, AgencyStatusCol::Day), "Started Date");

  w.CmPrint->click();
  waitForSpoolers();
  const QList<QByteArray> lines = fileLines(QDir(Config::dataFolder()).filePath("rpt.prn"));
  ASSERT_EQ(lines.size(), 72);
  auto pad = [](const QString& t, int n) { return t.left(n).leftJustified(n, ' '); };
  auto detail = [&](const QStringList& c, int last) {
    return "\\C" + pad(c[0], 10) + pad(c[1], 10) + pad(c[2], 10) + pad(c[3], 25) + pad(c[4], 8) + QString(12, ' ') +
           pad(c[6], 20) + pad(c[7], 10) + pad(c[8], 10) + pad(c[9], last);
  };
  const QStringList expected{
      "\\E\\D" + pad("ZQ - Daily", 40) + "\\e\\d",
      "\\E\\C" + pad("Kottayam", 40) + "\\e\\c",
      "\\D\\C" + pad("Agents Status Report [ Started ] from 01-12-12 to 10-12-12", 136) + "\\d\\c",
      QString(80, '-'),
      "\\C\\D" + detail({"Sl No", "Agent Code", "Name", "Location", "Started Date", "", "Promoter", "Ledger Bal",
                         "Sec Bal", "Cur Copy"},
                        15).mid(2) +
          "\\d\\c",
      QString(80, '-'),
      detail({"1", "A1", "Ravi", "Pala", "01-Dec-2012", "", "Promo", "250.45", "25.5", "15"}, 12) + "\\c",
      detail({"2", "A2", "Raju", "Vaikom", "05-Dec-2012", "", "", "", "", "0"}, 12) + "\\c",
      detail({"3", "A4", "Beyond", "", "10-Dec-2012", "", "", "", "", "0"}, 12) + "\\c",
      QString(80, '-'),
      "",
      "",
      QString("Vedaravizur Edavedi   ").rightJustified(80, ' ')};
  for (int i = 0; i < expected.size(); ++i)
    EXPECT_EQ(QString::fromLatin1(lines[i]).chopped(1), expected[i]) << "line " << i + 1;
  for (int i = expected.size(); i < 72; ++i) EXPECT_TRUE(lines[i].trimmed().isEmpty()) << "line " << i + 1;

  // Export: the name carries the unit and the From day.
  plat().clear();
  plat().acceptSuggested = true;
  w.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Agency Status U01 01-Dec-2012");
  // The copies, the last column, are shown and go out shown; only the spare column is hidden.
  const test::ReadSheet back = test::readBackSaved(plat().saveCalls[0].folder, plat().saveCalls[0].suggested);
  EXPECT_EQ(back.values.value("J5").toDouble(), 15.0);
  EXPECT_FALSE(back.columnHidden(AgencyStatusCol::Copies));
  EXPECT_TRUE(back.columnHidden(AgencyStatusCol::Spare));
  EXPECT_FALSE(s.isMarkerColumn(AgencyStatusCol::Copies));
}

// The printout walks the rows the fill wrote by their kinds: a row whose serial is cleared still
// prints, and the body ends after the last row written.
TEST_F(AgencyStatusTest, ThePrintoutReadsTheRowsKinds) {
  ReportSheet s;
  layOutAgencyStatus(s, ctx().ProductCode, "Kottayam", true);
  QList<AgencyStatusRow> list;
  for (int i = 1; i <= 3; ++i) list << AgencyStatusRow{QString("A%1").arg(i), "N", "L", "", dec(1), {}, {}, i};
  const int last = fillAgencyStatus(s, AgencyStatusKind::Started, dec(1), dec(2), list);
  ASSERT_EQ(last, 7);
  for (int r = 5; r <= last; ++r) EXPECT_EQ(s.rowKind(r), RowKind::Detail) << r;
  EXPECT_EQ(s.rowKind(last + 1), std::nullopt);
  s.setText(6, AgencyStatusCol::Serial, "");
  s.setText(9, AgencyStatusCol::Serial, "note");  // a row no fill wrote
  printSheet(s, agencyStatusPrintout(s));
  waitForSpoolers();
  const QList<QByteArray> lines = fileLines(QDir(Config::dataFolder()).filePath("rpt.prn"));
  ASSERT_GT(lines.size(), 9);
  EXPECT_TRUE(lines[6].startsWith("\\C1 ")) << lines[6].toStdString();
  EXPECT_TRUE(lines[7].startsWith("\\C          A2")) << lines[7].toStdString();
  EXPECT_TRUE(lines[8].startsWith("\\C3 ")) << lines[8].toStdString();
  EXPECT_EQ(lines[9].left(10), QByteArray(10, '-'));
}

// 57 rows fill the first page; the 58th starts a second page with its own header.
TEST_F(AgencyStatusTest, PageBreakAfterFiftySevenRows) {
  for (auto [rows, lineCount] : {std::pair{57, 72}, {58, 144}}) {
    ReportSheet s;
    layOutAgencyStatus(s, ctx().ProductCode, "Kottayam", true);
    QList<AgencyStatusRow> list;
    for (int i = 0; i < rows; ++i) list << AgencyStatusRow{QString("A%1").arg(i), "N", "L", "", dec(1), {}, {}, 1};
    fillAgencyStatus(s, AgencyStatusKind::Started, dec(1), dec(2), list);
    printSheet(s, agencyStatusPrintout(s));
    waitForSpoolers();
    const QList<QByteArray> lines = fileLines(QDir(Config::dataFolder()).filePath("rpt.prn"));
    EXPECT_EQ(lines.size(), lineCount) << rows;
    if (rows == 58) {
      EXPECT_TRUE(lines[72].startsWith("\\E\\D")) << lines[72].toStdString();
      EXPECT_TRUE(lines[78].startsWith("\\C58")) << lines[78].toStdString();
    }
  }
}

// The balances and copies meet each agent by its code as the server compares codes: letters in
// either case and trailing blanks alike, the agent's code trimmed for its balances; a balance
// stored with a leading blank is another code; of one period end the product first by priority,
// then by code, and a later end of another product is no concern. Two agents of one day,
// neighbours in code.
TEST_F(AgencyStatusTest, BalancesAndCopiesMeetTheAgentsCodeAsTheServerComparesIt) {
  agent("U01", "S5", "a5", "Lower", "", dec(11), 0, {}, "", 0);
  agent("U01", "S6", "A6", "Led", "", dec(12), 0, {}, "", 0);
  agent("U01", "S7", " A7", "Blank", "", dec(13), 0, {}, "", 0);
  agent("U01", "S8", "a8", "Copies", "", dec(14), 0, {}, "", 0);
  agent("U01", "S80", "a80", "Next", "", dec(14), 0, {}, "", 0);
  db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_to_date, os_closing_bal, "
            "os_sec_bal) VALUES ('U01', 'ZAV', 'A5 ', '2012-11-30', 70, 7), ('U01', 'ZAV', ' A6', '2012-11-30', 80, 8), "
            "('U01', 'ZAV', 'A7', '2012-11-30', 90.25, 9), ('U01', 'ZAV', 'A80', '2012-11-30', 1, 0)");
  // A product as high in priority as the daily: the lower code comes first.
  db().exec("INSERT INTO productmaster (product_code, product_name, product_priority) VALUES ('AAA', 'Weekly', 1)");
  db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_to_date, os_closing_bal, "
            "os_sec_bal) VALUES ('U01', 'AAA', 'a7', '2012-11-30', 33, 3), ('U01', 'AAA', 'A80', '2012-12-31', 44, 4)");
  post("A8", "S8", "DEFA8", "CP00000001", dec(11), 6, 0);
  post("A8", "S8", "SUBA8", "CP00000001", dec(12), 2, 0);
  post("a80", "S80", "DEFA80", "CP00000001", dec(11), 4, 0);
  rebuildCopySpans(db(), circDb, "U01", "ZAV");

  struct Seen {
    QString code;
    std::optional<Money> ledger, security;
    int copies;
  };
  std::vector<Seen> seen;
  for (const AgencyStatusRow& r :
       agencyStatus(db(), "U01", AgencyStatusKind::Started, dec(11), dec(14), WorkingYear::current(), WorkSession::current()))
    seen.push_back({r.agentCode, r.ledger, r.security, r.copies});
  auto m = [](const char* amount) { return std::optional<Money>(Money::fromVariant(QString(amount))); };
  const std::vector<Seen> expected{
      {"a5", m("70"), m("7"), 0},
      {"A6", std::nullopt, std::nullopt, 0},
      {" A7", m("33"), m("3"), 0},
      {"a8", std::nullopt, std::nullopt, 8},
      {"a80", m("1"), m("0"), 4},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].code, expected[i].code) << i;
    EXPECT_EQ(seen[i].ledger.has_value(), expected[i].ledger.has_value()) << i;
    if (seen[i].ledger && expected[i].ledger) EXPECT_EQ(seen[i].ledger->paise(), expected[i].ledger->paise()) << i;
    EXPECT_EQ(seen[i].security.has_value(), expected[i].security.has_value()) << i;
    if (seen[i].security && expected[i].security)
      EXPECT_EQ(seen[i].security->paise(), expected[i].security->paise()) << i;
    EXPECT_EQ(seen[i].copies, expected[i].copies) << i;
  }
}
