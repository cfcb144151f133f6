// The generic table transfer: a table of one database shown in the sheet and copied into a table
// of another, straight (rows whose key the target holds passed over, a keyless target refused a
// second copy of the same source) or from the edited sheet with typed values, all or nothing;
// names that are not plain identifiers never reach SQL.
#include <gtest/gtest.h>

#include <QApplication>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

#include "YearTransferFixture.h"
#include "admin/core/TableTransfer.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetModel.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"
#include "support/HeldTable.h"
#include "support/LongBuild.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class TableTransferTest : public YearTransferFixture {
 protected:
  void SetUp() override {
    YearTransferFixture::SetUp();
    Db& d = db();
    d.exec("CREATE TABLE " + older + ".t_src (unit_code VARCHAR(10) NOT NULL, code VARCHAR(10) NOT NULL,"
           " name VARCHAR(50) NULL, d DATE NULL, amt DECIMAL(10,2) NULL, extra INT NOT NULL DEFAULT 0,"
           " PRIMARY KEY (unit_code, code))");
    d.exec("INSERT INTO " + older + ".t_src VALUES ('U01', 'C1', 'O''Hara', '2012-09-01', 1.50, 1),"
           " ('U01', 'C2', NULL, NULL, NULL, 2), ('U02', 'C3', 'OTHER', '2012-01-01', 3, 3)");
    d.exec("CREATE TABLE t_keyed (unit_code VARCHAR(10) NOT NULL, code VARCHAR(10) NOT NULL, name VARCHAR(50) NULL,"
           " d DATE NULL, amt DECIMAL(10,2) NULL, PRIMARY KEY (unit_code, code))");
    d.exec("INSERT INTO t_keyed VALUES ('U01', 'C2', 'KEPT', NULL, NULL)");
    d.exec("CREATE TABLE t_plain (unit_code VARCHAR(10) NOT NULL, code VARCHAR(10) NOT NULL, name VARCHAR(50) NOT NULL"
           " DEFAULT '', d DATE NULL, amt DECIMAL(10,2) NULL)");
  }
  TableTransferRequest request(const QString& target, const QString& unit = {}) {
    return {older, "t_src", circDb, target, unit, masterDb, WorkSession::current()};
  }
  // A target keyed by a running number alone takes one copy of a source and refuses a second.
  void expectSecondCopyRefused(const TableTransferRequest& r) {
    try {
      transferTableDirectly(db(), r);
      ADD_FAILURE() << "a second copy into a table keyed by a running number alone";
    } catch (const DbError& e) {
      EXPECT_EQ(e.text(), kTargetWithoutKeyText);
    }
  }
  static void choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
  }
};

}  // namespace

TEST_F(TableTransferTest, DirectCopiesPassOverKeysTheTargetHolds) {
  TableTransferOutcome o = transferTableDirectly(db(), request("t_keyed", "U01"));
  EXPECT_EQ(o.transferred, 1);
  EXPECT_EQ(o.alreadyThere, 1);
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', unit_code, code, name, d, amt) FROM t_keyed ORDER BY code"),
            (QStringList{"U01|C1|O'Hara|2012-09-01|1.50", "U01|C2|KEPT"}));
  o = transferTableDirectly(db(), request("t_keyed", "U01"));
  EXPECT_EQ(o.transferred, 0);
  EXPECT_EQ(o.alreadyThere, 2);
  EXPECT_EQ(transferTableDirectly(db(), request("t_keyed")).transferred, 1);

  // Without a key, one copy of a source and no second.
  EXPECT_EQ(transferTableDirectly(db(), request("t_plain")).transferred, 3);
  try {
    transferTableDirectly(db(), request("t_plain"));
    ADD_FAILURE() << "a second copy into a table without a key";
  } catch (const DbError& e) {
    EXPECT_EQ(e.text(), kTargetWithoutKeyText);
  }
  EXPECT_EQ(count("t_plain"), 3);
  // A copy of one unit after the copy of all units would write its rows twice, and so would all
  // units after one; another unit of the source is another source; an emptied target takes the
  // rows again.
  auto refused = [&](const TableTransferRequest& r) {
    try {
      transferTableDirectly(db(), r);
      ADD_FAILURE() << "an overlapping copy into a table without a key: " << r.unit.toStdString();
    } catch (const DbError& e) {
      EXPECT_EQ(e.text(), kTargetWithoutKeyText);
    }
  };
  refused(request("t_plain", "U01"));
  EXPECT_EQ(count("t_plain"), 3);
  db().exec("DELETE FROM t_plain");
  EXPECT_EQ(transferTableDirectly(db(), request("t_plain", "U02")).transferred, 1);
  refused(request("t_plain", "U02"));
  db().exec("CREATE TABLE t_plain2 LIKE t_plain");
  EXPECT_EQ(transferTableDirectly(db(), request("t_plain2", "U01")).transferred, 2);
  EXPECT_EQ(transferTableDirectly(db(), request("t_plain2", "U02")).transferred, 1);
  refused(request("t_plain2"));
  refused(request("t_plain2", "U01"));
  EXPECT_EQ(count("t_plain2"), 3);

  // Names are checked before they reach a statement.
  for (const auto& r :
       {TableTransferRequest{older, "t_src", circDb, "t_plain; DROP TABLE t_keyed", "", masterDb,
                             WorkSession::current()},
        TableTransferRequest{"bad-name", "t_src", circDb, "t_plain", "", masterDb, WorkSession::current()}}) {
    try {
      transferTableDirectly(db(), r);
      ADD_FAILURE();
    } catch (const DbError& e) {
      EXPECT_TRUE(e.text().startsWith("The name \"")) << e.text().toStdString();
    }
  }
  EXPECT_THROW(tableRowsAsText(db(), "bad-name", "t_src", ""), DbError);
  EXPECT_EQ(count("t_keyed"), 3);
}

// A row whose key the target already holds stops the copy with the server's words, which name
// the row (the administrator's own data, not another workstation's save met at the same moment);
// nothing of the copy is stored, whichever way it copies.
TEST_F(TableTransferTest, AKeyTheTargetHoldsIsToldInTheServersWords) {
  // One row a unit: the source's two rows of U01 cannot both go in.
  db().exec("CREATE TABLE t_unique (unit_code VARCHAR(10) NOT NULL, code VARCHAR(10) NOT NULL, name VARCHAR(50) NULL,"
            " UNIQUE KEY by_unit (unit_code))");
  const QList<std::pair<const char*, std::function<void()>>> copies = {
      {"from the sheet",
       [&] {
         transferTableFromGrid(db(), request("t_keyed"), {"unit_code", "code", "name"},
                               {{"U01", "C9", "NEW"}, {"U01", "C2", "AGAIN"}});
       }},
      {"straight from the source", [&] { transferTableDirectly(db(), request("t_unique")); }},
  };
  for (const auto& [name, copy] : copies) {
    SCOPED_TRACE(name);
    QString thrown;
    try {
      copy();
    } catch (const DbError& e) {
      thrown = e.text();
    }
    EXPECT_TRUE(thrown.startsWith("Duplicate entry '")) << thrown.toStdString();
  }
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', unit_code, code, name) FROM t_keyed ORDER BY code"), QStringList{"U01|C2|KEPT"});
  EXPECT_EQ(count("t_unique"), 0);
}

TEST_F(TableTransferTest, TheWindowShowsEditsAndCopiesTheSheet) {
  std::unique_ptr<QWidget> w = openWindow("frmTransferData");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Transfer Data");
  auto* source = w->findChild<QComboBox*>("CbSource");
  auto* target = w->findChild<QComboBox*>("CbTarget");
  EXPECT_EQ(source->currentIndex(), -1);
  choose(source, older);
  choose(w->findChild<QComboBox*>("CbSourceTab"), "t_src");
  retype(w->findChild<QLineEdit*>("TxUnitCode"), "U01");
  choose(target, circDb);
  EXPECT_GT(w->findChild<QComboBox*>("CbTargetTab")->count(), 0);
  // Show reads on the window's worker: Close comes back once the rows are laid.
  press(w.get(), "CmShow");
  EXPECT_TRUE(plat().texts().isEmpty());
  // Show empties the target's table box.
  EXPECT_EQ(w->findChild<QComboBox*>("CbTargetTab")->count(), 0);
  ReportSheet& s = w->findChild<ReportSheetView*>("FBTransfer")->sheet();
  QStringList shown;
  for (int r = 1; r <= 3; ++r) {
    QStringList cells;
    for (int c = 1; c <= 6; ++c) cells << s.text(r, c);
    shown << cells.join('|');
  }
  EXPECT_EQ(shown, (QStringList{"unit_code|code|name|d|amt|extra", "U01|C1|O'Hara|01-Sep-2012|1.50|1",
                                "U01|C2||||2"}));
  EXPECT_EQ(s.columnCount(), 6);
  EXPECT_EQ(s.columnWidth(3), 3000);

  press(w.get(), "CmTransfer");
  EXPECT_EQ(plat().texts(), QStringList{"Please Select a Target Table.   "});
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  choose(target, circDb);
  choose(w->findChild<QComboBox*>("CbTargetTab"), "t_plain");
  // The target has no column "extra": refused whole.
  press(w.get(), "CmTransfer");
  EXPECT_EQ(plat().texts(), QStringList{"The target table t_plain has no column extra.   "});
  // A date it cannot read refuses the whole sheet.
  s.setText(1, 6, QString());
  s.setText(3, 4, "31-Foo-2012");
  press(w.get(), "CmTransfer");
  EXPECT_EQ(plat().texts(), QStringList{"Row 3, column d: \"31-Foo-2012\" is not a date (dd-MMM-yyyy).   "});
  EXPECT_EQ(count("t_plain"), 0);
  s.setText(3, 4, QString());
  s.setText(2, 3, "EDITED");
  press(w.get(), "CmTransfer");
  EXPECT_EQ(plat().texts(), QStringList{"Data Transfer Completed!   "});
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', unit_code, code, name, d, amt) FROM t_plain ORDER BY code"),
            (QStringList{"U01|C1|EDITED|2012-09-01|1.50", "U01|C2|"}));
  EXPECT_EQ(w->windowTitle(), "Transferring t_src From " + older + " To t_plain of " + circDb +
                                  "   [ 2 Records Transferred ]");

  // Straight from the source, the unit box still choosing the rows; the sheet keeps its header.
  choose(w->findChild<QComboBox*>("CbTargetTab"), "t_keyed");
  press(w.get(), "CmTransferDirectly");
  EXPECT_EQ(plat().texts(), QStringList{"Data Transfer Completed!   \n1 transferred, 1 already there"});
  EXPECT_EQ(s.text(1, 6), "extra");
  EXPECT_TRUE(s.text(2, 1).isEmpty());
  EXPECT_EQ(w->windowTitle(), "Transferring t_src From " + older + " To t_keyed of " + circDb +
                                  "   [ 1 Records Transferred ]");
}

// Running row numbers are each year's own: another year's rows 1 and 2 are not this year's rows 1
// and 2. They are matched by the table's other unique keys (an enrolment by its unit and serial;
// rows loaded without a serial by none) and take new numbers; a table with no other key is copied
// once and refused a second copy.
TEST_F(TableTransferTest, DirectCopiesLeaveRunningNumbersOutOfTheMatchAndTheInsert) {
  Db& d = db();
  for (const QString& schema : {older, circDb}) d.exec("DELETE FROM " + schema + ".circ_schemedet");
  d.exec("INSERT INTO " + older + ".circ_schemedet (sch_row_id, unit_code, sch_slno, sch_code) VALUES"
         " (1, 'U01', 'SD1', 'SCA'), (2, 'U01', '', 'SCA'), (3, 'U01', 'SD9', 'SCC')");
  d.exec("INSERT INTO circ_schemedet (sch_row_id, unit_code, sch_slno, sch_code) VALUES"
         " (1, 'U01', 'SD8', 'SCN'), (2, 'U01', 'SD9', 'SCN')");
  TableTransferOutcome o =
      transferTableDirectly(d, {older, "circ_schemedet", circDb, "circ_schemedet", {}, masterDb, WorkSession::current()});
  EXPECT_EQ(o.transferred, 2);
  EXPECT_EQ(o.alreadyThere, 1);
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', sch_row_id, sch_slno, sch_code) FROM circ_schemedet ORDER BY sch_row_id"),
            (QStringList{"1|SD8|SCN", "2|SD9|SCN", "3|SD1|SCA", "4||SCA"}));

  d.exec("CREATE TABLE " + older + ".t_numbered (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, name VARCHAR(20) NOT NULL)");
  d.exec("INSERT INTO " + older + ".t_numbered VALUES (1, 'OLD ONE'), (2, 'OLD TWO')");
  d.exec("CREATE TABLE t_numbered LIKE " + older + ".t_numbered");
  d.exec("INSERT INTO t_numbered VALUES (1, 'NEW ONE'), (2, 'NEW TWO')");
  const TableTransferRequest numbered{older, "t_numbered", circDb, "t_numbered", {}, masterDb, WorkSession::current()};
  o = transferTableDirectly(d, numbered);
  EXPECT_EQ(o.transferred, 2);
  EXPECT_EQ(o.alreadyThere, 0);
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', id, name) FROM t_numbered ORDER BY id"),
            (QStringList{"1|NEW ONE", "2|NEW TWO", "3|OLD ONE", "4|OLD TWO"}));
  expectSecondCopyRefused(numbered);
  EXPECT_EQ(count("t_numbered"), 4);
}

// A table keyed by an invisible running number (the bill lines) shows the sheet its own columns,
// and copies as a keyless table did: its rows once, new numbers in the target, a second copy refused.
TEST_F(TableTransferTest, TablesKeyedByAnInvisibleNumberShowAndCopyTheirOwnColumns) {
  Db& d = db();
  const QString line = " (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code, bill_copies) VALUES ";
  d.exec("INSERT INTO " + older + ".zav_billdetails" + line + "('U01', 'ZAV', '2012-05-31', 'A1', 'BILL', 3),"
         " ('U01', 'ZAV', '2012-05-31', 'A2', 'BILL', 4)");
  d.exec("INSERT INTO zav_billdetails" + line + "('U01', 'ZAV', '2013-05-31', 'A1', 'BILL', 5)");

  QStringList names;
  for (const TableColumn& c : tableColumns(d, older, "zav_billdetails")) names << c.name;
  QSqlQuery all = d.query("SELECT * FROM " + older + ".zav_billdetails LIMIT 0");
  QStringList selected;
  for (int i = 0; i < all.record().count(); ++i) selected << all.record().fieldName(i);
  EXPECT_EQ(names.join(", "), selected.join(", "));
  const QList<QStringList> shown = tableRowsAsText(d, older, "zav_billdetails", "U01");
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0].size(), selected.size());

  const TableTransferRequest lines{older, "zav_billdetails", circDb, "zav_billdetails", {},
                                   masterDb, WorkSession::current()};
  const TableTransferOutcome o = transferTableDirectly(d, lines);
  EXPECT_EQ(o.transferred, 2);
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', bill_date, bill_agent_code, bill_copies) FROM zav_billdetails"
                 " ORDER BY bill_date, bill_agent_code"),
            (QStringList{"2012-05-31|A1|3", "2012-05-31|A2|4", "2013-05-31|A1|5"}));
  expectSecondCopyRefused(lines);
  EXPECT_EQ(count("zav_billdetails"), 3);
}

// A row that none of the target's keys tells apart (an enrolment loaded without a serial) is
// copied by the first run; a second run would write it again, so it is refused while the target
// holds rows, and the target keeps what it had. Once every source row has a key value, a second
// run passes over them all.
TEST_F(TableTransferTest, ASecondDirectCopyOfRowsNoKeyTellsApartIsRefused) {
  Db& d = db();
  for (const QString& schema : {older, circDb}) d.exec("DELETE FROM " + schema + ".circ_schemedet");
  d.exec("INSERT INTO " + older + ".circ_schemedet (sch_row_id, unit_code, sch_slno, sch_code) VALUES"
         " (1, 'U01', 'SD1', 'SCA'), (2, 'U01', '', 'SCA')");
  const TableTransferRequest all{older, "circ_schemedet", circDb, "circ_schemedet", {},
                                 masterDb, WorkSession::current()};
  TableTransferOutcome o = transferTableDirectly(d, all);
  EXPECT_EQ(o.transferred, 2);
  try {
    transferTableDirectly(d, all);
    ADD_FAILURE() << "a second copy of a row without a serial";
  } catch (const DbError& e) {
    EXPECT_EQ(e.text(), kRowsWithoutKeyText);
  }
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', sch_slno, sch_code) FROM circ_schemedet ORDER BY sch_row_id"),
            (QStringList{"SD1|SCA", "|SCA"}));

  d.exec("UPDATE " + older + ".circ_schemedet SET sch_slno = 'SD2' WHERE sch_row_id = 2");
  d.exec("UPDATE circ_schemedet SET sch_slno = 'SD2' WHERE sch_slno = ''");
  o = transferTableDirectly(d, all);
  EXPECT_EQ(o.transferred, 0);
  EXPECT_EQ(o.alreadyThere, 2);
  EXPECT_EQ(count("circ_schemedet"), 2);
}

// Either transfer shows the shared progress: the source rows counted before the copy while it
// waits for a key another workstation is storing in the target (the window repainting, Close
// off, Cancel on), all of them once copied.
TEST_F(TableTransferTest, ATransferShowsItsRowsDoneWhileItWaitsAndOnceCopied) {
  struct Case {
    const char* name;
    const char* button;
    QString completed;
  };
  const Case cases[] = {{"from the grid", "CmTransfer", "Data Transfer Completed!   "},
                        {"directly", "CmTransferDirectly", "Data Transfer Completed!   \n1 transferred, 1 already there"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM t_keyed");
    // The grid's rows are U01's two; the direct copy finds C2 there already.
    if (QString(c.button) == "CmTransferDirectly") db().exec("INSERT INTO t_keyed VALUES ('U01', 'C2', 'KEPT', NULL, NULL)");
    std::unique_ptr<QWidget> w = openWindow("frmTransferData");
    ASSERT_NE(w, nullptr);
    auto* bar = w->findChild<QProgressBar*>("PBar");
    auto* percentage = w->findChild<QLabel*>("LbPercentage");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(percentage, nullptr);
    EXPECT_EQ(percentage->text(), "0%");
    choose(w->findChild<QComboBox*>("CbSource"), older);
    choose(w->findChild<QComboBox*>("CbSourceTab"), "t_src");
    retype(w->findChild<QLineEdit*>("TxUnitCode"), "U01");
    press(w.get(), "CmShow");
    // t_keyed has no column "extra".
    w->findChild<ReportSheetView*>("FBTransfer")->sheet().setText(1, 6, QString());
    choose(w->findChild<QComboBox*>("CbTarget"), circDb);
    choose(w->findChild<QComboBox*>("CbTargetTab"), "t_keyed");
    SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.exec("INSERT INTO t_keyed VALUES ('U01', 'C1', 'OTHER', NULL, NULL)");
    plat().clear();
    w->findChild<QPushButton*>(c.button)->click();
    ASSERT_NE(other.waitingStatement("INSERT%t_keyed%"), 0);
    other.letTimerFire();
    for (int i = 0; i < 200 && bar->maximum() != 2; ++i) QTest::qWait(10);
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(percentage->text(), "0 %");
    EXPECT_FALSE(w->findChild<QPushButton*>("CmClose")->isEnabled());
    EXPECT_TRUE(w->findChild<QPushButton*>("CmCancel")->isEnabled());
    other.holder.exec("ROLLBACK");
    auto* close = w->findChild<QPushButton*>("CmClose");
    for (int i = 0; i < 3000 && !close->isEnabled(); ++i) QTest::qWait(10);
    ASSERT_TRUE(close->isEnabled());
    EXPECT_EQ(plat().texts(), QStringList{c.completed});
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(percentage->text(), "100 %");
    EXPECT_EQ(count("t_keyed"), 2);
  }
}

// A unit's rows of a large table take long to read: Show reads them on the window's worker. While
// a second workstation holds the table the window stays live with its bar and Cancel; Cancel, Esc
// or closing the window stops the reading, the sheet keeping only its header, and the run says it
// was stopped as the window's transfers do. Let go, the same Show lays the rows.
TEST_F(TableTransferTest, ShowReadsTheRowsOnTheWorkerAndCancelEscOrClosingStopsIt) {
  db().exec("SET SESSION lock_wait_timeout = 5");
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    std::unique_ptr<QWidget> w = openWindow("frmTransferData");
    ASSERT_NE(w, nullptr);
    choose(w->findChild<QComboBox*>("CbSource"), older);
    choose(w->findChild<QComboBox*>("CbSourceTab"), "t_src");
    retype(w->findChild<QLineEdit*>("TxUnitCode"), "U01");
    auto* show = w->findChild<QPushButton*>("CmShow");
    auto* cancel = w->findChild<QPushButton*>("CmCancel");
    auto* close = w->findChild<QPushButton*>("CmClose");
    const ReportSheet& s = w->findChild<ReportSheetView*>("FBTransfer")->sheet();
    plat().clear();
    HeldTable held(older, "t_src", QString("transfer_show_%1").arg(int(stop)));
    show->click();
    EXPECT_FALSE(close->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_TRUE(HeldTable::liveWhile([&] { return !close->isEnabled(); }));
    EXPECT_EQ(s.text(1, 2), "code");
    stopBy(stop, cancel, w.get(), w.get());
    for (int i = 0; i < 50 && !close->isEnabled(); ++i) QTest::qWait(10);
    EXPECT_TRUE(close->isEnabled()) << "stopped within half a second";
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(w->isVisible(), stop != Stop::CloseWindow);
    EXPECT_EQ(plat().texts(), QStringList{kRunStopped});
    EXPECT_EQ(s.text(1, 2), "code");
    EXPECT_EQ(s.text(2, 2), "");
    held.release();
    if (stop == Stop::CloseWindow) continue;
    press(w.get(), "CmShow");
    EXPECT_TRUE(plat().texts().isEmpty());
    EXPECT_EQ(s.text(2, 2), "C1");
    EXPECT_EQ(s.text(3, 2), "C2");
    EXPECT_EQ(s.text(4, 2), "");
  }
}

// Show pressed keeps the keyboard on Show once the rows are laid, as when it read them at once; a
// second Show pressed from the keyboard then reads them again.
TEST_F(TableTransferTest, TheKeyboardStaysOnShowOnceTheRowsAreLaid) {
  std::unique_ptr<QWidget> w = openWindow("frmTransferData");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  choose(w->findChild<QComboBox*>("CbSource"), older);
  choose(w->findChild<QComboBox*>("CbSourceTab"), "t_src");
  retype(w->findChild<QLineEdit*>("TxUnitCode"), "U01");
  auto* close = w->findChild<QPushButton*>("CmClose");
  auto* show = w->findChild<QPushButton*>("CmShow");
  const ReportSheet& s = w->findChild<ReportSheetView*>("FBTransfer")->sheet();
  plat().clear();
  QTest::mouseClick(show, Qt::LeftButton);
  for (int i = 0; i < 6000 && !close->isEnabled(); ++i) QTest::qWait(10);
  ASSERT_TRUE(close->isEnabled());
  EXPECT_EQ(s.text(3, 2), "C2");
  ASSERT_EQ(QApplication::focusWidget(), show);
  retype(w->findChild<QLineEdit*>("TxUnitCode"), "NONE");
  show->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  for (int i = 0; i < 6000 && !close->isEnabled(); ++i) QTest::qWait(10);
  EXPECT_EQ(s.text(1, 2), "code");
  EXPECT_EQ(s.text(2, 2), "");
  EXPECT_EQ(QApplication::focusWidget(), show);
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
}

// While Show reads, what the clerk would type into the sheet or the source would be overwritten by
// the rows or would no longer be theirs: the source boxes are disabled, the unit box and the sheet
// take no typing. Once the reading has ended, was stopped or failed they are as before, and the
// keyboard is back on Show.
TEST_F(TableTransferTest, WhileShowReadsTheSheetAndTheSourceTakeNoTyping) {
  enum class End { Laid, Stopped, Failed };
  db().exec("SET SESSION lock_wait_timeout = 5");
  for (const End end : {End::Laid, End::Stopped, End::Failed}) {
    SCOPED_TRACE(int(end));
    std::unique_ptr<QWidget> w = openWindow("frmTransferData");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto* source = w->findChild<QComboBox*>("CbSource");
    auto* sourceTab = w->findChild<QComboBox*>("CbSourceTab");
    auto* unit = w->findChild<QLineEdit*>("TxUnitCode");
    choose(source, older);
    choose(sourceTab, "t_src");
    retype(unit, "U01");
    auto* show = w->findChild<QPushButton*>("CmShow");
    auto* close = w->findChild<QPushButton*>("CmClose");
    auto* view = w->findChild<ReportSheetView*>("FBTransfer");
    ReportSheet& s = view->sheet();
    // Types `text` into the sheet's cell and enters it, as the clerk would.
    auto typeInto = [&](int row, int column, const QString& text) {
      view->sync();
      QTableView* pane = view->paneAt(row, column);
      ASSERT_NE(pane, nullptr);
      auto* m = static_cast<ReportSheetModel*>(pane->model());
      pane->setFocus();
      pane->setCurrentIndex(m->index(m->modelRow(row), m->modelColumn(column)));
      // The first key opens the cell's editor, which takes the keys after it.
      for (const QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QTest::qWait(20);
    };
    plat().clear();
    SecondWorkstation other(QString("show_typing_%1").arg(int(end)), older);
    HeldTable held(older, "t_src", QString("show_typing_%1").arg(int(end)));
    QTest::mouseClick(show, Qt::LeftButton);
    ASSERT_FALSE(close->isEnabled());
    ASSERT_EQ(s.text(1, 2), "code");
    EXPECT_FALSE(source->isEnabled());
    EXPECT_FALSE(sourceTab->isEnabled());
    QTest::mouseClick(sourceTab, Qt::LeftButton);
    EXPECT_EQ(sourceTab->currentText(), "t_src");
    unit->setFocus();
    QTest::keyClick(unit, Qt::Key_End);
    QTest::keyClicks(unit, "9");
    QTest::keyClick(unit, Qt::Key_Delete);
    QTest::keyClick(unit, Qt::Key_Home);
    QTest::keyClick(unit, Qt::Key_Delete);
    EXPECT_EQ(unit->text(), "U01");
    typeInto(1, 2, "TYPED");
    EXPECT_EQ(s.text(1, 2), "code");
    ASSERT_FALSE(close->isEnabled());
    switch (end) {
      case End::Laid:
        held.release();
        break;
      case End::Stopped:
        w->findChild<QPushButton*>("CmCancel")->click();
        break;
      case End::Failed: {
        // This schema's statement only: other tests may wait on the same server meanwhile.
        const int reading = other.waitingStatement("%`" + older + "`.`t_src`%");
        ASSERT_NE(reading, 0);
        other.holder.exec("KILL QUERY " + QString::number(reading));
        break;
      }
    }
    for (int i = 0; i < 6000 && !close->isEnabled(); ++i) QTest::qWait(10);
    ASSERT_TRUE(close->isEnabled());
    held.release();
    EXPECT_EQ(plat().texts().size(), end == End::Laid ? 0 : 1) << plat().texts().join('|').toStdString();
    EXPECT_EQ(s.text(2, 2), end == End::Laid ? "C1" : "");
    EXPECT_EQ(QApplication::focusWidget(), show);
    EXPECT_TRUE(source->isEnabled());
    EXPECT_TRUE(sourceTab->isEnabled());
    EXPECT_FALSE(unit->isReadOnly());
    unit->setFocus();
    QTest::keyClick(unit, Qt::Key_End);
    QTest::keyClicks(unit, "9");
    EXPECT_EQ(unit->text(), "U019");
    typeInto(1, 2, "TYPED");
    EXPECT_EQ(s.text(1, 2), "TYPED");
  }
}
