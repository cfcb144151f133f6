// The holiday master: the working list, its save over the stored holidays, and the window.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QThread>

#include "app/FrameFixture.h"
#include "common/core/Calendar.h"
#include "masters/core/Holidays.h"
#include "masters/ui/frmHoliday.h"
#include "common/ui/WorkerRun.h"
#include "support/LimitedUser.h"
#include "support/LongBuild.h"
#include "common/core/ShownRecord.h"

namespace circ::test {
namespace {

QDate day(int m, int d, int y = 2012) { return QDate(y, m, d); }

// A listed or stored row as "yyyy-MM-dd|description|kind".
QString row(const QDate& d, const QString& desc, int kind) {
  return d.toString("yyyy-MM-dd") + "|" + desc + "|" + QString::number(kind);
}

// The filled rows of a grid as the user reads them: date, description, office text, kind.
QStringList shown(const QAbstractItemModel* m) {
  QStringList out;
  for (int r = 0; r < m->rowCount(); ++r) {
    const QString date = m->index(r, HolidayList::ColDate).data().toString();
    if (date.isEmpty()) break;
    QStringList cells{date};
    for (int c : {HolidayList::ColDesc, HolidayList::ColOffice, HolidayList::ColKind})
      cells << m->index(r, c).data().toString();
    out << cells.join("|");
  }
  return out;
}

QStringList listed(const HolidayList& l) {
  QStringList out;
  for (const Holiday& h : l.listed()) out << row(h.date, h.desc, h.affRec);
  return out;
}

class HolidayMaster : public FrameTest {
 protected:
  void stored(const QDate& d, const QString& desc, int kind, const QString& unit = "U01",
              const QString& product = "ZAV") {
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_desc, holiday_aff_rec, "
              "created_by, created_date, created_time) VALUES (?, ?, ?, ?, ?, 9, '2011-01-01', '08:00:00')",
              {unit, product, d, desc, kind});
  }
  // n days from 1 April on, one a day, of the working unit and product.
  void storedDays(int n) {
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_desc, holiday_aff_rec) "
              "SELECT 'U01', 'ZAV', '2012-04-01' + INTERVAL seq - 1 DAY, CONCAT('Day ', seq), 0 FROM seq_1_to_" +
              QString::number(n));
  }
  QStringList storedRows(const QString& unit = "U01", const QString& product = "ZAV") {
    QSqlQuery q = db().query("SELECT holiday_date, holiday_desc, holiday_aff_rec FROM holiday_master "
                             "WHERE unit_code = ? AND product_code = ? ORDER BY holiday_date",
                             {unit, product});
    QStringList out;
    while (q.next()) out << row(q.value(0).toDate(), q.value(1).toString(), q.value(2).toInt());
    return out;
  }

  static void add(frmHoliday& w, const QDate& d, const QString& desc, bool office = false) {
    w.DtHoliday->setDate(d);
    w.ChAffRec->setChecked(office);
    w.TxDescription->setText(desc);
    QTest::mouseClick(w.CmAdd, Qt::LeftButton);
  }
  static void doubleClickRow(frmHoliday& w, int r) {
    const QRect cell = w.GrHolidays->visualRect(w.GrHolidays->model()->index(r, HolidayList::ColDesc));
    doubleClick(w.GrHolidays->viewport(), cell.center());
  }
};

TEST_F(HolidayMaster, OpensFromTheMenuWithTheStoredDaysOfTheWorkingUnitAndProduct) {
  stored(day(8, 15), "Independence Day", 0);
  stored(day(1, 26, 2013), "Republic Day", 0);
  stored(day(10, 2), "Office closed", 1);
  stored(day(8, 16), "Other unit", 0, "U02");
  stored(day(8, 17), "Evening paper", 1, "U01", "BRV");
  frmMain* m = freshMain();
  m->action("mnuHolidayMaster")->trigger();
  auto* w = qobject_cast<frmHoliday*>(child("frmHoliday"));
  ASSERT_NE(w, nullptr);
  QAbstractItemModelTester tester(w->GrHolidays->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

  EXPECT_EQ(w->windowTitle(), "Holiday Master");
  EXPECT_EQ(w->LbHeading->text(), "Holiday  Master");
  EXPECT_EQ(w->ChAffRec->text(), "Office Holiday");
  EXPECT_EQ(w->CmAdd->text(), "Add Holiday");
  EXPECT_EQ(w->CmUpdate->text(), "Save Holidays");
  EXPECT_EQ(w->CmCancel->text(), "Cancel");
  EXPECT_EQ(w->findChild<QLabel*>("LbDescription")->text(), "Description");
  EXPECT_EQ(shown(w->GrHolidays->model()),
            (QStringList{"15-Aug-2012|Independence Day||0", "02-Oct-2012|Office closed|Applicable To Office Only|1",
                         "26-Jan-2013|Republic Day||0"}));
  EXPECT_EQ(w->GrHolidays->model()->rowCount(), 24);
  const QAbstractItemModel* model = w->GrHolidays->model();
  EXPECT_EQ(model->headerData(HolidayList::ColDate, Qt::Horizontal).toString(), "Date");
  EXPECT_EQ(model->headerData(HolidayList::ColDesc, Qt::Horizontal).toString(), "Description");
  EXPECT_TRUE(model->headerData(HolidayList::ColOffice, Qt::Horizontal).toString().isEmpty());
  EXPECT_TRUE(w->GrHolidays->isColumnHidden(HolidayList::ColNone));
  EXPECT_TRUE(w->GrHolidays->isColumnHidden(HolidayList::ColKind));
  EXPECT_EQ(w->GrHolidays->columnWidth(HolidayList::ColDate), 100);
  EXPECT_EQ(w->GrHolidays->columnWidth(HolidayList::ColDesc), 273);
  EXPECT_EQ(w->GrHolidays->columnWidth(HolidayList::ColOffice), 200);
  EXPECT_EQ(w->DtHoliday->date(), day(12, 10));
  EXPECT_EQ(w->LbDate->text(), "10-December-2012, Monday");
  EXPECT_TRUE(w->CmAdd->isEnabled());

  // Opening it again brings the same window to the front.
  m->action("mnuHolidayMaster")->trigger();
  EXPECT_EQ(m->childForms().size(), 1);
  // Esc leaves it open; Cancel closes it.
  QTest::keyClick(w->TxDescription, Qt::Key_Escape);
  settle();
  EXPECT_EQ(child("frmHoliday"), w);
  QTest::mouseClick(w->CmCancel, Qt::LeftButton);
  settle();
  EXPECT_EQ(child("frmHoliday"), nullptr);
  EXPECT_TRUE(plat().texts().isEmpty());
}

TEST_F(HolidayMaster, TheLabelNamesThePickedDayAndItsWeekday) {
  frmHoliday w;
  const struct {
    QDate day;
    const char* label;
  } cases[] = {
      {day(8, 15), "15-August-2012, Wednesday"},
      {day(2, 29), "29-February-2012, Wednesday"},
      {day(1, 6, 2013), "06-January-2013, Sunday"},
  };
  for (const auto& c : cases) {
    w.DtHoliday->setDate(c.day);
    EXPECT_EQ(w.LbDate->text(), c.label);
    EXPECT_EQ(holidayDayLabel(c.day), c.label);
  }
}

// Days added in any order go in before the first later day, so the list stays in date order.
TEST_F(HolidayMaster, AddedDaysKeepTheListInDateOrder) {
  stored(day(8, 15), "Independence Day", 0);
  frmHoliday w;
  QAbstractItemModelTester tester(w.GrHolidays->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  add(w, day(10, 2), "  Gandhi Jayanti ", true);
  EXPECT_TRUE(w.TxDescription->text().isEmpty());
  EXPECT_EQ(w.DtHoliday->date(), day(10, 2));  // the day and the check box keep their values
  EXPECT_TRUE(w.ChAffRec->isChecked());
  add(w, day(4, 14), "Vishu");
  add(w, day(12, 25), "Christmas");
  add(w, day(8, 20), "Onam", true);
  add(w, day(4, 1), "It's \"a\" back\\slash day");
  EXPECT_EQ(shown(w.GrHolidays->model()),
            (QStringList{"01-Apr-2012|It's \"a\" back\\slash day||0", "14-Apr-2012|Vishu||0",
                         "15-Aug-2012|Independence Day||0", "20-Aug-2012|Onam|Applicable To Office Only|1",
                         "02-Oct-2012|Gandhi Jayanti|Applicable To Office Only|1", "25-Dec-2012|Christmas||0"}));
  EXPECT_EQ(w.GrHolidays->model()->rowCount(), 24 + 3);  // three went in before a later day
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(storedRows(), QStringList{row(day(8, 15), "Independence Day", 0)});  // nothing saved yet
}

TEST_F(HolidayMaster, AddRefusesAMissingDescriptionAndIgnoresADayAlreadyListed) {
  stored(day(8, 15), "Independence Day", 0);
  frmMain* m = freshMain();
  m->action("mnuHolidayMaster")->trigger();
  auto* w = qobject_cast<frmHoliday*>(child("frmHoliday"));
  ASSERT_NE(w, nullptr);
  const QStringList before = shown(w->GrHolidays->model());

  w->CmAdd->setFocus();
  add(*w, day(8, 20), "");
  EXPECT_EQ(plat().texts(), QStringList{"Please enter the holiday description.   "});
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_EQ(QApplication::focusWidget(), w->TxDescription);
  EXPECT_EQ(shown(w->GrHolidays->model()), before);

  // The day is listed already: nothing changes, no message, the description stays to be used.
  plat().clear();
  add(*w, day(8, 15), "Another name", true);
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(shown(w->GrHolidays->model()), before);
  EXPECT_EQ(w->TxDescription->text(), "Another name");

  // Blanks alone are a description; it is kept empty.
  add(*w, day(8, 20), "   ");
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(shown(w->GrHolidays->model()), (QStringList{before[0], "20-Aug-2012|||0"}));
}

TEST_F(HolidayMaster, EnterInTheDescriptionLeadsToAddWithoutAdding) {
  frmMain* m = freshMain();
  m->action("mnuHolidayMaster")->trigger();
  auto* w = qobject_cast<frmHoliday*>(child("frmHoliday"));
  ASSERT_NE(w, nullptr);
  w->TxDescription->setText("Onam");
  w->TxDescription->setFocus();
  EXPECT_EQ(w->TxDescription->selectedText(), "Onam");  // entering the box selects its text
  QTest::keyClick(w->TxDescription, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w->CmAdd);
  EXPECT_TRUE(shown(w->GrHolidays->model()).isEmpty());
  EXPECT_EQ(w->TxDescription->text(), "Onam");
}

// The list starts with 24 rows and gains 10 whenever a day must go into its last row or past it.
TEST_F(HolidayMaster, TheListGrowsByTenRows) {
  HolidayList l;
  QAbstractItemModelTester tester(&l, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(l.rowCount(), 24);
  for (int i = 0; i < 23; ++i)
    ASSERT_EQ(l.add(ctx().FinDefault, day(4, 1).addDays(i), "d", false), HolidayList::AddResult::Added);
  EXPECT_EQ(l.rowCount(), 24);
  l.add(ctx().FinDefault, day(5, 1), "into the last row", false);
  EXPECT_EQ(l.rowCount(), 34);
  EXPECT_EQ(l.listed().size(), 24);
  EXPECT_EQ(l.at(23).desc, "into the last row");

  // Filling: the 25th stored day finds no row left and brings 10 more.
  const struct {
    int stored, rows;
  } fills[] = {{0, 24}, {24, 24}, {25, 34}, {34, 34}, {35, 44}};
  for (const auto& f : fills) {
    QList<Holiday> days;
    for (int i = 0; i < f.stored; ++i) days.append({day(4, 1).addDays(i), "d", 0});
    l.fill(days);
    EXPECT_EQ(l.rowCount(), f.rows) << f.stored;
    EXPECT_EQ(l.listed(), days);
  }

  // A full list: a later day goes past the last row and brings 10 more; an earlier day is
  // inserted in its place.
  QList<Holiday> full;
  for (int i = 0; i < 24; ++i) full.append({day(4, 2).addDays(i), "d", 0});
  l.fill(full);
  l.add(ctx().FinDefault, day(6, 1), "later", false);
  EXPECT_EQ(l.rowCount(), 34);
  EXPECT_EQ(l.at(24).desc, "later");
  l.fill(full);
  l.add(ctx().FinDefault, day(4, 1), "earlier", false);
  EXPECT_EQ(l.rowCount(), 25);
  EXPECT_EQ(l.at(0).desc, "earlier");
  EXPECT_EQ(l.listed().size(), 25);
}

TEST_F(HolidayMaster, DoubleClickRemovesARowAfterTheQuestion) {
  stored(day(4, 14), "Vishu", 0);
  stored(day(8, 15), "Independence Day", 0);
  stored(day(10, 2), "Gandhi Jayanti", 1);
  ctx().FinDefault = false;  // removal needs no open year: it reaches the table only by Save
  frmHoliday w;
  w.show();
  QAbstractItemModelTester tester(w.GrHolidays->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

  plat().answer(false);
  doubleClickRow(w, 1);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "Do You want to remove this item");
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_TRUE(plat().messages[0].question);
  EXPECT_EQ(shown(w.GrHolidays->model()).size(), 3);

  plat().answer(true);
  doubleClickRow(w, 1);
  EXPECT_EQ(shown(w.GrHolidays->model()),
            (QStringList{"14-Apr-2012|Vishu||0", "02-Oct-2012|Gandhi Jayanti|Applicable To Office Only|1"}));
  EXPECT_EQ(w.GrHolidays->model()->rowCount(), 23);
  // An empty row goes the same way.
  doubleClickRow(w, 5);
  EXPECT_EQ(w.GrHolidays->model()->rowCount(), 22);
  EXPECT_EQ(storedRows().size(), 3);

  // The last row of all is emptied rather than removed, so a day can still be added.
  HolidayList l;
  l.fill({{day(4, 14), "Vishu", 0}});
  for (int i = 0; i < 30; ++i) l.removeHoliday(0);
  EXPECT_EQ(l.rowCount(), 1);
  EXPECT_TRUE(l.listed().isEmpty());
  ctx().FinDefault = true;
  l.add(ctx().FinDefault, day(8, 15), "Independence Day", false);
  EXPECT_EQ(listed(l), QStringList{row(day(8, 15), "Independence Day", 0)});
  EXPECT_EQ(l.rowCount(), 11);
}

// Save replaces the stored days of the working unit and product by the list, every row stamped.
TEST_F(HolidayMaster, SaveReplacesTheUnitsAndProductsDaysByTheList) {
  stored(day(4, 14), "Vishu", 0);
  stored(day(8, 15), "Independence Day", 0);
  stored(day(8, 15), "Other unit", 0, "U02");
  stored(day(8, 15), "Evening paper", 1, "U01", "BRV");
  plat().setNow(QDateTime(day(12, 11), QTime(17, 5, 9)));
  ctx().UserId = "7";
  frmHoliday w;
  w.show();
  plat().answer(true);
  doubleClickRow(w, 0);
  add(w, day(10, 2), " Gandhi Jayanti  ", true);
  add(w, day(5, 1), "It's \"May\" day \\ ");
  QTest::mouseClick(w.CmUpdate, Qt::LeftButton);

  EXPECT_EQ(plat().texts(), QStringList{"Do You want to remove this item"});  // the save shows nothing
  EXPECT_EQ(storedRows(), (QStringList{row(day(5, 1), "It's \"May\" day \\", 0),
                                       row(day(8, 15), "Independence Day", 0),
                                       row(day(10, 2), "Gandhi Jayanti", 1)}));
  QSqlQuery q = db().query("SELECT DISTINCT created_by, created_date, created_time FROM holiday_master "
                           "WHERE unit_code = 'U01' AND product_code = 'ZAV'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 7);
  EXPECT_EQ(q.value(1).toDate(), day(12, 11));
  EXPECT_EQ(q.value(2).toTime(), QTime(17, 5, 9));
  EXPECT_FALSE(q.next());
  EXPECT_EQ(storedRows("U02"), QStringList{row(day(8, 15), "Other unit", 0)});
  EXPECT_EQ(storedRows("U01", "BRV"), QStringList{row(day(8, 15), "Evening paper", 1)});

  // Add stays off for the life of the window, F5 included; the list is not read again.
  EXPECT_FALSE(w.CmAdd->isEnabled());
  EXPECT_EQ(shown(w.GrHolidays->model()).size(), 3);
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_FALSE(w.CmAdd->isEnabled());
  EXPECT_TRUE(w.CmUpdate->isEnabled());

  // An empty list deletes every day of the unit and product.
  for (int i = 0; i < 3; ++i) w.list()->removeHoliday(0);
  QTest::mouseClick(w.CmUpdate, Qt::LeftButton);
  EXPECT_TRUE(storedRows().isEmpty());
  EXPECT_EQ(storedRows("U02").size(), 1);
  EXPECT_EQ(storedRows("U01", "BRV").size(), 1);
}

// A failing insert rolls the delete back: the stored days stay as they were.
TEST_F(HolidayMaster, AFailedSaveKeepsTheStoredDays) {
  stored(day(4, 14), "Vishu", 0);
  stored(day(8, 15), "Independence Day", 0);
  db().exec("ALTER TABLE holiday_master ADD CONSTRAINT no_bad_day CHECK (holiday_desc <> 'Bad day')");
  frmHoliday w;
  add(w, day(12, 25), "Christmas");
  add(w, day(12, 31), "Bad day");
  QTest::mouseClick(w.CmUpdate, Qt::LeftButton);
  EXPECT_EQ(plat().texts(), QStringList{"Updation not completed. Please Try Once again.   "});
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_EQ(storedRows(), (QStringList{row(day(4, 14), "Vishu", 0), row(day(8, 15), "Independence Day", 0)}));
  EXPECT_EQ(shown(w.GrHolidays->model()).size(), 4);  // the list keeps its rows
  EXPECT_FALSE(w.CmAdd->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The same list saves once the fault is gone.
  db().exec("ALTER TABLE holiday_master DROP CONSTRAINT no_bad_day");
  QTest::mouseClick(w.CmUpdate, Qt::LeftButton);
  EXPECT_EQ(storedRows().size(), 4);
  EXPECT_EQ(plat().messages.size(), 1u);

  // The rules alone: the error reaches the caller and nothing is changed.
  db().exec("ALTER TABLE holiday_master ADD CONSTRAINT no_worse_day CHECK (holiday_desc <> 'Worse day')");
  const QStringList before = storedRows();
  ShownRecord read;
  loadHolidays(db(), HolidayScope::of(WorkingYear::current()), &read);
  EXPECT_THROW(replaceHolidays(db(), HolidayScope::of(WorkingYear::current()), WorkSession::current(),
                               {{day(1, 1, 2013), "Worse day", 0}}, read),
               DbError);
  EXPECT_EQ(storedRows(), before);
}

// The save's own connection is refused by the server (the user may hold one connection, the
// workstation's): the window's words and the refusal under them, nothing stored; a save once the
// connection is allowed stores the list.
TEST_F(HolidayMaster, ASaveWhoseConnectionTheServerRefusesSaysSoAndStoresNothing) {
  stored(day(4, 14), "Vishu", 0);
  LimitedWorkstation limited(admin(), db(), suffix, circDb, 1);
  {
    frmHoliday w;
    add(w, day(12, 25), "Christmas");
    QTest::mouseClick(w.CmUpdate, Qt::LeftButton);
    limited.back();
    EXPECT_EQ(plat().texts(),
              QStringList{"Updation not completed. Please Try Once again.   \r\n\r\nA connection of its own to the server, "
                          "which this work needs, could not be opened, so nothing was done.   \r\n\r\nThe server "
                          "refused the connection: this user has as many connections open as the server allows it. "
                          "Ask the administrator to allow the user more connections.   "});
    EXPECT_EQ(storedRows(), QStringList{row(day(4, 14), "Vishu", 0)});
    QTest::mouseClick(w.CmUpdate, Qt::LeftButton);
    EXPECT_EQ(storedRows(), (QStringList{row(day(4, 14), "Vishu", 0), row(day(12, 25), "Christmas", 0)}));
    EXPECT_EQ(plat().messages.size(), 1u);
  }
}

// In a year other than the default one, neither Add nor Save does anything but refuse.
TEST_F(HolidayMaster, AClosedYearRefusesAddAndSave) {
  stored(day(8, 15), "Independence Day", 0);
  ctx().FinDefault = false;
  frmHoliday w;
  const QString refusal = "You Are Not Allowed to Modify the Data of this Financial Year.   ";
  add(w, day(10, 2), "Gandhi Jayanti");
  EXPECT_EQ(plat().texts(), QStringList{refusal});
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_EQ(shown(w.GrHolidays->model()), QStringList{"15-Aug-2012|Independence Day||0"});
  EXPECT_EQ(w.TxDescription->text(), "Gandhi Jayanti");

  w.list()->removeHoliday(0);
  QTest::mouseClick(w.CmUpdate, Qt::LeftButton);
  EXPECT_EQ(plat().texts(), (QStringList{refusal, refusal}));
  EXPECT_EQ(plat().messages[1].icon, Icon::Critical);
  EXPECT_EQ(storedRows(), QStringList{row(day(8, 15), "Independence Day", 0)});
  EXPECT_TRUE(w.CmAdd->isEnabled());  // a refused save is no save
}

// F5, wherever the focus is, drops the unsaved changes and returns to today.
TEST_F(HolidayMaster, F5FillsTheListAgainFromTheTable) {
  stored(day(4, 14), "Vishu", 0);
  stored(day(8, 15), "Independence Day", 1);
  frmHoliday w;
  w.show();
  const QStringList storedList = shown(w.GrHolidays->model());
  for (QWidget* focus : std::initializer_list<QWidget*>{w.GrHolidays, w.TxDescription, w.DtHoliday, &w}) {
    w.list()->removeHoliday(0);
    add(w, day(1, 1, 2013), "New Year");
    EXPECT_NE(shown(w.GrHolidays->model()), storedList);
    EXPECT_EQ(w.DtHoliday->date(), day(1, 1, 2013));
    QTest::keyClick(focus, Qt::Key_F5);
    EXPECT_EQ(shown(w.GrHolidays->model()), storedList) << focus->objectName().toStdString();
    EXPECT_EQ(w.GrHolidays->model()->rowCount(), 24);
    EXPECT_EQ(w.DtHoliday->date(), day(12, 10));
    EXPECT_EQ(w.LbDate->text(), "10-December-2012, Monday");
  }
  EXPECT_TRUE(plat().texts().isEmpty());
}

// Another workstation stores or removes a holiday after the list was read here, before the save
// or while the save waits for the list's rows: the save writes nothing, says so and shows the
// list as stored; saved again from that list it replaces the stored rows, as a second save
// replaces the rows of the first.
TEST_F(HolidayMaster, ASaveAfterHolidaysChangedElsewhereIsRefusedAndShowsTheListAfresh) {
  const struct {
    const char* what;
    QString change;  // at the other workstation, on its own connection
    bool whileSaveWaits;
    QStringList theirs;  // stored after the refused save
  } cases[] = {
      {"a day stored",
       "INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_desc, holiday_aff_rec)"
       " VALUES ('U01', 'ZAV', '2013-01-26', 'Republic Day', 0)",
       false, {row(day(4, 14), "Vishu", 0), row(day(8, 15), "Independence Day", 0), row(day(1, 26, 2013), "Republic Day", 0)}},
      {"a day stored while the save waits",
       "INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_desc, holiday_aff_rec)"
       " VALUES ('U01', 'ZAV', '2013-01-26', 'Republic Day', 0)",
       true, {row(day(4, 14), "Vishu", 0), row(day(8, 15), "Independence Day", 0), row(day(1, 26, 2013), "Republic Day", 0)}},
      {"a day removed while the save waits",
       "DELETE FROM holiday_master WHERE unit_code = 'U01' AND product_code = 'ZAV' AND holiday_date = '2012-04-14'",
       true, {row(day(8, 15), "Independence Day", 0)}},
      {"a description changed", "UPDATE holiday_master SET holiday_desc = 'Freedom Day' WHERE holiday_date = '2012-08-15'",
       false, {row(day(4, 14), "Vishu", 0), row(day(8, 15), "Freedom Day", 0)}},
  };
  plat().awaitWork = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db().exec("DELETE FROM holiday_master");
    stored(day(4, 14), "Vishu", 0);
    stored(day(8, 15), "Independence Day", 0);
    frmHoliday w;
    w.show();
    add(w, day(10, 2), "Gandhi Jayanti");
    SecondWorkstation other(suffix, circDb);
    plat().clear();
    EXPECT_TRUE(other.changeAroundSave(c.change, c.whileSaveWaits, "SELECT%holiday_master%FOR UPDATE",
                                       [&] { QTest::mouseClick(w.CmUpdate, Qt::LeftButton); }));
    w.waitForSave();
    EXPECT_EQ(plat().texts(), QStringList{kChangedElsewhere});
    EXPECT_EQ(storedRows(), c.theirs);
    QStringList theirsShown;
    for (const QString& r : c.theirs) {
      const QStringList f = r.split('|');
      theirsShown << QDate::fromString(f[0], "yyyy-MM-dd").toString("dd-MMM-yyyy") + "|" + f[1] + "||" + f[2];
    }
    EXPECT_EQ(shown(w.GrHolidays->model()), theirsShown);

    // The list as stored now is saved over the rows it showed: the first row removed goes.
    plat().clear();
    w.list()->removeHoliday(0);
    QTest::mouseClick(w.CmUpdate, Qt::LeftButton);
    w.waitForSave();
    EXPECT_EQ(plat().texts(), QStringList{});
    EXPECT_EQ(storedRows(), c.theirs.mid(1));
    // And again after its own save: only another workstation's change refuses a save.
    w.list()->removeHoliday(0);
    QTest::mouseClick(w.CmUpdate, Qt::LeftButton);
    w.waitForSave();
    EXPECT_EQ(plat().texts(), QStringList{});
    EXPECT_EQ(storedRows(), c.theirs.mid(2));
  }
}

// A list that could not be read is never saved over the stored days.
TEST_F(HolidayMaster, AListThatCouldNotBeReadIsNotSaved) {
  stored(day(8, 15), "Independence Day", 0);
  db().exec("RENAME TABLE holiday_master TO holiday_master_away");
  frmHoliday w;
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().lastText().contains("holiday_master")) << plat().lastText().toStdString();
  EXPECT_TRUE(shown(w.GrHolidays->model()).isEmpty());
  db().exec("RENAME TABLE holiday_master_away TO holiday_master");
  QTest::mouseClick(w.CmUpdate, Qt::LeftButton);
  EXPECT_EQ(plat().lastText(), "Updation not completed. Please Try Once again.   ");
  EXPECT_EQ(storedRows(), QStringList{row(day(8, 15), "Independence Day", 0)});

  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(shown(w.GrHolidays->model()), QStringList{"15-Aug-2012|Independence Day||0"});
  w.list()->removeHoliday(0);
  QTest::mouseClick(w.CmUpdate, Qt::LeftButton);
  EXPECT_TRUE(storedRows().isEmpty());
}

// The saved days are what the publication and office tests read; the evening paper also rests
// on Sundays, and an office holiday stops it too.
TEST_F(HolidayMaster, SavedDaysAreTheDaysOfTheHolidayTests) {
  const struct {
    QString product;
    QDate day;
    bool print, office;
  } cases[] = {
      {"ZAV", day(8, 15), true, false},   // a day without publication
      {"ZAV", day(10, 2), false, true},   // office only
      {"ZAV", day(12, 9), false, false},  // a Sunday without a row
      {"BRV", day(8, 15), true, false},
      {"BRV", day(10, 2), true, true},    // an office holiday also stops the evening paper
      {"BRV", day(12, 9), true, true},    // every Sunday
      {"BRV", day(12, 10), false, false},
  };
  for (const QString product : {"ZAV", "BRV"}) {
    ctx().ProductCode = product;
    HolidayList l;
    l.add(ctx().FinDefault, day(10, 2), "Gandhi Jayanti", true);
    l.add(ctx().FinDefault, day(8, 15), "Independence Day", false);
    ShownRecord read;
    loadHolidays(db(), HolidayScope::of(WorkingYear::current()), &read);
    replaceHolidays(db(), HolidayScope::of(WorkingYear::current()), WorkSession::current(), l.listed(), read);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE((c.product + " " + c.day.toString()).toStdString());
    ctx().ProductCode = c.product;
    EXPECT_EQ(IsHoliday(WorkingYear::current(), c.day), c.print);
    EXPECT_EQ(IsHolidayAffRec(WorkingYear::current(), c.day), c.office);
  }
}


// A save waits for the days another workstation is saving while the window repaints, its bar
// moving; Esc stops it with nothing stored, Cancel or closing the window stop it and close it
// once stopped; left alone it stores once the days are free.
TEST_F(HolidayMaster, ASaveWaitingForAnotherWorkstationKeepsTheWindowLiveAndAStopStoresNothing) {
  stored(day(4, 14), "Vishu", 0);
  plat().awaitWork = false;
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    QPointer<frmHoliday> w = new frmHoliday;
    w->show();
    add(*w, day(10, 2), "Gandhi Jayanti");
    SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT * FROM holiday_master WHERE unit_code = 'U01' AND product_code = 'ZAV' FOR UPDATE");
    plat().clear();
    QTest::mouseClick(w->CmUpdate, Qt::LeftButton);
    ASSERT_TRUE(w->isSaving());
    ASSERT_NE(other.waitingStatement("SELECT%holiday_master%FOR UPDATE"), 0);
    other.letTimerFire();
    ASSERT_TRUE(w->isSaving());
    EXPECT_TRUE(w->PbSave->isVisible());
    EXPECT_FALSE(w->CmUpdate->isEnabled());
    stopBy(stop, w->CmCancel, w->GrHolidays, w);
    w->waitForSave();
    other.holder.exec("ROLLBACK");
    EXPECT_FALSE(w->isSaving());
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    EXPECT_EQ(storedRows(), QStringList{row(day(4, 14), "Vishu", 0)});
    // The window's Cancel closes it, as it always did.
    EXPECT_EQ(w->isVisible(), stop == Stop::EscKey);
    if (stop == Stop::EscKey) EXPECT_TRUE(w->CmUpdate->isEnabled());
    delete w;
  }
  QPointer<frmHoliday> w = new frmHoliday;
  w->show();
  add(*w, day(10, 2), "Gandhi Jayanti");
  SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.rows("SELECT * FROM holiday_master WHERE unit_code = 'U01' AND product_code = 'ZAV' FOR UPDATE");
  QTest::mouseClick(w->CmUpdate, Qt::LeftButton);
  ASSERT_NE(other.waitingStatement("SELECT%holiday_master%FOR UPDATE"), 0);
  other.holder.exec("ROLLBACK");
  w->waitForSave();
  EXPECT_EQ(storedRows(), (QStringList{row(day(4, 14), "Vishu", 0), row(day(10, 2), "Gandhi Jayanti", 0)}));
  delete w;
}

}  // namespace
}  // namespace circ::test

namespace circ::test {
namespace {

// A save leaves the keyboard on "Save Holidays", as the save on the window's thread did: the
// button that waited while the save worked takes it back.
TEST_F(HolidayMaster, TheKeyboardStaysOnSaveOnceTheSaveHasEnded) {
  frmHoliday w;
  w.show();
  add(w, day(10, 2), "Gandhi Jayanti");
  w.CmUpdate->setFocus();
  ASSERT_EQ(w.focusWidget(), w.CmUpdate);
  QTest::keyClick(w.CmUpdate, Qt::Key_Space);
  EXPECT_FALSE(w.isSaving());
  EXPECT_EQ(storedRows(), QStringList{row(day(10, 2), "Gandhi Jayanti", 0)});
  EXPECT_TRUE(w.CmUpdate->isEnabled());
  EXPECT_EQ(w.focusWidget(), w.CmUpdate);
}

// A stop that comes once the save has stored (Cancel or Esc before its end reaches the window)
// says the days stay stored; the window shows the list it stored and Save is there again.
TEST_F(HolidayMaster, AStopOnceTheSaveHasStoredSaysItStaysStored) {
  for (const Stop stop : {Stop::CancelButton, Stop::EscKey}) {
    SCOPED_TRACE(name(stop));
    db().exec("DELETE FROM holiday_master");
    frmHoliday w;
    w.show();
    add(w, day(10, 2), "Gandhi Jayanti");
    plat().awaitWork = false;
    plat().clear();
    QTest::mouseClick(w.CmUpdate, Qt::LeftButton);
    ASSERT_TRUE(w.isSaving());
    // The save's end waits for the window's events, which are not handled here.
    for (int i = 0; i < 1000 && storedRows().isEmpty(); ++i) QThread::msleep(10);
    ASSERT_EQ(storedRows(), QStringList{row(day(10, 2), "Gandhi Jayanti", 0)});
    ASSERT_TRUE(w.isSaving());
    if (stop == Stop::EscKey) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(w.GrHolidays, &esc);
    } else {
      w.CmCancel->click();  // the window's Cancel closes it once the save has ended
    }
    w.waitForSave();
    plat().awaitWork = true;
    EXPECT_EQ(plat().texts(), QStringList{kRunStoppedAfterStoring});
    EXPECT_EQ(storedRows(), QStringList{row(day(10, 2), "Gandhi Jayanti", 0)});
    EXPECT_EQ(w.isVisible(), stop == Stop::EscKey);
    if (stop == Stop::EscKey) {
      EXPECT_EQ(shown(w.GrHolidays->model()), QStringList{"02-Oct-2012|Gandhi Jayanti||0"});
      EXPECT_TRUE(w.CmUpdate->isEnabled());
    }
  }
}

// The list a save works on stays as it took it: a double click on a day while the save waits for
// another workstation asks nothing and removes nothing (the window would show a list that is not
// the one stored); once the save has stopped it asks and removes as before.
TEST_F(HolidayMaster, ADayIsNotRemovedFromTheListWhileASaveWorks) {
  stored(day(4, 14), "Vishu", 0);
  frmHoliday w;
  w.show();
  add(w, day(10, 2), "Gandhi Jayanti");
  const QStringList before = shown(w.GrHolidays->model());
  ASSERT_EQ(before.size(), 2);
  plat().awaitWork = false;
  SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.rows("SELECT * FROM holiday_master WHERE unit_code = 'U01' AND product_code = 'ZAV' FOR UPDATE");
  plat().clear();
  QTest::mouseClick(w.CmUpdate, Qt::LeftButton);
  ASSERT_TRUE(w.isSaving());
  ASSERT_NE(other.waitingStatement("SELECT%holiday_master%FOR UPDATE"), 0);
  plat().answer(true);
  doubleClickRow(w, 0);
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(shown(w.GrHolidays->model()), before);
  QTest::keyClick(w.GrHolidays, Qt::Key_Escape);
  w.waitForSave();
  other.holder.exec("ROLLBACK");
  plat().awaitWork = true;
  EXPECT_EQ(storedRows(), QStringList{row(day(4, 14), "Vishu", 0)});
  plat().clear();
  plat().answers.clear();
  plat().answer(true);
  doubleClickRow(w, 0);
  EXPECT_EQ(plat().texts(), QStringList{"Do You want to remove this item"});
  EXPECT_EQ(shown(w.GrHolidays->model()).size(), 1);
}

}  // namespace
}  // namespace circ::test
