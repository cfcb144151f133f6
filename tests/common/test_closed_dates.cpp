/*
 * Checks how closed days are recorded in circ_finalize and how they limit later entries. A
 * ClosedDates object stands for one entry type in one unit and product: its last closed day
 * decides which days are open and where the next open day is sought, and close() adds the row that
 * moves it. Some tests write rows directly to set up a state, others go through close() and read
 * the stored row back. The last one covers the list of closed billing periods and the text form of
 * a period.
 */
#include <gtest/gtest.h>

#include "common/core/ClosedDates.h"
#include "common/core/Calendar.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

class ClosedDatesTest : public test::DbTest {
 protected:
  // Writes the row without close(), so that a test can use other units and products and put days
  // in any order. The type is the stored text, such as AMEND or RCPT.
  void closeRow(const QString& unit, const QString& product, const QString& type, const QDate& d) {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES (?, ?, ?, ?)",
              {unit, product, type, d});
  }
  // affRec 0 is a print holiday, 1 an office holiday on which papers are still printed, except for
  // the evening paper.
  void holiday(const QString& product, const QDate& d, int affRec) {
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES ('U01', ?, ?, ?)",
              {product, d, affRec});
  }
};

}  // namespace

TEST_F(ClosedDatesTest, DaysOnOrBeforeTheLastClosedDateAreRefused) {
  // Made before any row exists and used again after they are written: last() has to read the table
  // anew on each call, not keep its first answer.
  const ClosedDates amend(FinalizeType::Amend, WorkingYear::current());
  EXPECT_FALSE(amend.last().isValid());
  EXPECT_TRUE(amend.isOpen(dec(1)));

  // The greatest day counts, whatever order the rows were written in; other units, products
  // and types close nothing here.
  closeRow("U01", "ZAV", "AMEND", dec(5));
  closeRow("U01", "ZAV", "AMEND", dec(3));
  closeRow("U02", "ZAV", "AMEND", dec(20));
  closeRow("U01", "BRV", "AMEND", dec(20));
  closeRow("U01", "ZAV", "RCPT", dec(20));
  EXPECT_EQ(amend.last(), dec(5));

  // The last closed day is itself closed: with the 5th closed, the 5th is refused and the 6th is
  // the first open day.
  struct Case {
    QDate day;
    bool open;
  } cases[] = {{dec(1), false}, {dec(4), false}, {dec(5), false}, {dec(6), true}, {dec(31), true}};
  for (const Case& c : cases) EXPECT_EQ(amend.isOpen(c.day), c.open) << c.day.toString(Qt::ISODate).toStdString();
  // The RCPT row written above closes receipts up to the 20th, while journals have no row and stay
  // open from the 1st.
  EXPECT_FALSE(ClosedDates(FinalizeType::Receipt, WorkingYear::current()).isOpen(dec(20)));
  EXPECT_TRUE(ClosedDates(FinalizeType::Journal, WorkingYear::current()).isOpen(dec(1)));
}

TEST_F(ClosedDatesTest, NextOpenDayPassesOverNoPrintDays) {
  // Reads the current year on each call, so it follows the change of product further down.
  const auto noPrint = [](const QDate& d) { return IsHoliday(WorkingYear::current(), d); };
  const ClosedDates amend(FinalizeType::Amend, WorkingYear::current());
  // Nothing closed: from the day the caller names.
  EXPECT_EQ(amend.nextOpen(dec(10), 1, noPrint), dec(11));

  closeRow("U01", "ZAV", "AMEND", dec(12));
  holiday("ZAV", dec(13), 0);
  holiday("ZAV", dec(14), 0);
  holiday("ZAV", dec(15), 1);  // an office holiday only: papers are printed
  // Counted from the closed 12th, not from the 10th that the caller names: 12 + 1 is the 13th, and
  // the holidays on the 13th and 14th push it to the 15th.
  EXPECT_EQ(amend.nextOpen(dec(10), 1, noPrint), dec(15));
  // The step is in calendar days, holidays between included: 12 + 7 is the 19th, which is no
  // holiday and is kept.
  EXPECT_EQ(amend.nextOpen(dec(10), 7, noPrint), dec(19));
  // Without a test for days to pass over, the 13th is returned although it is a holiday.
  EXPECT_EQ(amend.nextOpen(dec(10)), dec(13));

  // The evening paper: any holiday row, and every Sunday (16 December 2012).
  ctx().ProductCode = "BRV";
  closeRow("U01", "BRV", "AMEND", dec(14));
  holiday("BRV", dec(15), 1);
  // A new object, made after the product has changed. From the closed 14th it passes the 15th,
  // which has a row, and Sunday the 16th.
  EXPECT_EQ(ClosedDates(FinalizeType::Amend, WorkingYear::current()).nextOpen(dec(10), 1, noPrint), dec(17));
}

TEST_F(ClosedDatesTest, ClosingADayWritesOneRow) {
  const ClosedDates amend(FinalizeType::Amend, WorkingYear::current());
  EXPECT_EQ(amend.close(ctx().userIdNumber(), dec(12)), ClosedDates::Close::Closed);
  // Closing the same day again is answered by a result, not an exception, and adds no row; the
  // count at the end of the test relies on it.
  EXPECT_EQ(amend.close(ctx().userIdNumber(), dec(12)), ClosedDates::Close::AlreadyClosed);
  EXPECT_TRUE(amend.hasClosing(dec(12)));
  // hasClosing asks for a row of that very day. The 11th has none, though it lies before the
  // closed 12th and so is not open.
  EXPECT_FALSE(amend.hasClosing(dec(11)));
  // CONCAT_WS leaves out nulls, so IFNULL makes a missing period visible as none.
  EXPECT_EQ(db().scalar("SELECT CONCAT_WS('|', unit_code, product_code, entry_type, entry_date, "
                        "IFNULL(entry_period, 'none'), created_by, created_date, created_time) FROM circ_finalize")
                .toString(),
            "U01|ZAV|AMEND|2012-12-12|none|1|2012-12-10|10:30:00");
  EXPECT_EQ(ClosedDates(FinalizeType::Bill, WorkingYear::current())
                .close(ctx().userIdNumber(), dec(31), "01-Dec-2012 To 31-Dec-2012"),
            ClosedDates::Close::Closed);
  EXPECT_EQ(db().scalar("SELECT entry_period FROM circ_finalize WHERE entry_type = 'BILL'").toString(),
            "01-Dec-2012 To 31-Dec-2012");
  // The runs stamp their rows with the period's last day, not the day they ran.
  EXPECT_EQ(ClosedDates(FinalizeType::Proforma, WorkingYear::current())
                .close(ctx().userIdNumber(), dec(7), "01-Dec-2012 To 07-Dec-2012", dec(7)),
            ClosedDates::Close::Closed);
  EXPECT_EQ(db().scalar("SELECT CONCAT_WS('|', entry_date, created_date, created_time) FROM circ_finalize"
                        " WHERE entry_type = 'PI'")
                .toString(),
            "2012-12-07|2012-12-07|10:30:00");
  // One row each for AMEND, BILL and PI.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_finalize").toInt(), 3);
}

// The period picker of the bill reports lists the unit's and product's closed bill periods.
TEST_F(ClosedDatesTest, BillingPeriodPickerListsTheClosedPeriods) {
  // November is written before October, so the order expected below cannot come from the order of
  // writing.
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
            " ('U01', 'ZAV', 'BILL', '2012-11-30', ?), ('U01', 'ZAV', 'BILL', '2012-10-31', ?),"
            " ('U01', 'ZAV', 'PI', '2012-11-24', ?), ('U02', 'ZAV', 'BILL', '2012-11-30', ?),"
            " ('U01', 'BRV', 'BILL', '2012-11-30', ?)",
            {entryPeriodText(QDate(2012, 11, 1), QDate(2012, 11, 30)), "01-Oct-2012 To 31-Oct-2012",
             "18-Nov-2012 To 24-Nov-2012", "other unit", "other product"});
  const LookupRequest r = ClosedDates(FinalizeType::Bill, WorkingYear::current()).periodsLookup();
  // The request carries its SQL and parameters, which are run here directly to see the rows
  // without opening a picker.
  EXPECT_EQ(r.title, "Billing Periods");
  QStringList rows;
  QSqlQuery q = db().query(r.sql, r.params);
  while (q.next()) rows << q.value(0).toString() + "|" + q.value(1).toString();
  // Oldest first by date: sorted as text, 30-Nov-2012 would stand before 31-Oct-2012.
  EXPECT_EQ(rows, (QStringList{"31-Oct-2012|01-Oct-2012 To 31-Oct-2012", "30-Nov-2012|01-Nov-2012 To 30-Nov-2012"}));

  const auto [from, to] = parseEntryPeriod("01-Nov-2012 To 30-Nov-2012");
  EXPECT_EQ(from, QDate(2012, 11, 1));
  EXPECT_EQ(to, QDate(2012, 11, 30));
  // Text that is not in the form of two dates gives an invalid date, which a caller can test for.
  EXPECT_FALSE(parseEntryPeriod("November 2012").first.isValid());
}
