// The field promoters' scheme collections: the promoters offered, one promoter's collections of
// a period by their state, the cash and cheque totals, and the view's grid and marks.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "support/LookupAnswer.h"
#include "SchemeFixture.h"
#include "schemes/core/FieldStaffCollections.h"
#include "schemes/ui/frmTempCollection.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class CollectionTest : public SchemeFixture {
 protected:
  void SetUp() override {
    SchemeFixture::SetUp();
    db().exec("INSERT INTO " + masterDb + ".userdetails (user_id, user_name, user_emp_slno) VALUES"
              " (501, 'ONE', 'E1'), (502, 'TWO', 'E2'), (503, 'NO EMPLOYEE', 'E9')");
    db().exec("INSERT INTO " + hrDb + ".hr_employee (emp_slno, emp_name) VALUES ('E1', 'PROMOTER ONE'),"
              " ('E2', 'PROMOTER TWO')");
  }
  void collection(int user, const QString& unit, const QString& day, int payMode, const char* amount, int pending,
                  int cancelled = 0) {
    db().exec("INSERT INTO circ_fs_collection (unit_code, fs_rec_no, fs_scheme, fs_client, fs_amount, fs_pay_mode,"
              " fs_chq_date, fs_chq_no, fs_chq_bank, fs_scheme_count, fs_cancel_flag, created_by, created_date)"
              " VALUES (?, ?, 'MY BRIVO', 'CLIENT', ?, ?, IF(? = 1, '2012-12-01', NULL), IF(? = 1, '778', NULL),"
              " IF(? = 1, 'BANK', NULL), ?, ?, ?, ?)",
              {unit, QString("FR%1").arg(++receipts_), amount, payMode, payMode, payMode, payMode, pending, cancelled, user,
               day});
  }
  int receipts_ = 0;  // the test's own receipt numbers, from FR1
};

TEST_F(CollectionTest, APromotersCollectionsOfThePeriodByState) {
  collection(501, "U01", "2012-12-10 08:00:00", 1, "250.5", 1);
  collection(501, "U01", "2012-12-10 23:59:00", 0, "100", 0);
  collection(501, "U02", "2012-12-11 10:00:00", 2, "50.25", 1);  // another unit: listed all the same
  collection(501, "U01", "2012-12-10 09:00:00", 0, "999", 1, 1);  // cancelled
  collection(501, "U01", "2012-12-12 09:00:00", 0, "7", 1);       // after the period
  collection(502, "U01", "2012-12-10 09:00:00", 0, "5", 0);       // nothing pending: not offered
  collection(503, "U01", "2012-12-10 09:00:00", 0, "5", 1);       // no employee: not offered
  QStringList offered;
  const LookupRequest r = collectionPromoterLookup(WorkingYear::current(), dec(10), dec(11));
  QSqlQuery q = db().query(r.sql, r.params);
  while (q.next()) offered << q.value(0).toString() + "|" + q.value(1).toString();
  EXPECT_EQ(offered, QStringList{"501|PROMOTER ONE"});

  const struct {
    CollectionFilter filter;
    QStringList expected;  // receipt|pay type|cheque|bank
  } cases[]{
      {CollectionFilter::All,
       {"FR1|Cheque|01-Dec-2012 Chq No : 778|BANK", "FR2|Cash||", "FR3|Cash||"}},
      {CollectionFilter::Utilized, {"FR2|Cash||"}},
      {CollectionFilter::Pending, {"FR1|Cheque|01-Dec-2012 Chq No : 778|BANK", "FR3|Cash||"}},
  };
  for (const auto& c : cases) {
    QStringList got;
    for (const QStringList& row : collectionRows(db(), "501", dec(10), dec(11), c.filter))
      got << QStringList{row[1], row[8], row[9], row[10]}.join('|');
    got.sort();
    EXPECT_EQ(got, c.expected);
  }
  const CollectionTotals t = collectionTotals(collectionRows(db(), "501", dec(10), dec(11), CollectionFilter::All));
  EXPECT_EQ(t.cash.toString(), "150.25");
  EXPECT_EQ(t.cheque.toString(), "250.50");
  EXPECT_TRUE(collectionRows(db(), "501", dec(11), dec(10), CollectionFilter::All).isEmpty());
}

TEST_F(CollectionTest, TheViewListsTheChosenPromoterWithMarksAndTotals) {
  for (int i = 0; i < 17; ++i) collection(501, "U01", "2012-12-10 08:00:00", i % 2, "10", 1);
  frmTempCollection w;
  w.show();
  EXPECT_EQ(w.LbCash->text(), "0.00");
  w.DTFrom->setDate(dec(10));
  w.DTTo->setDate(dec(10));
  answerNextLookup("PROMOTER ONE");
  QTest::keyClick(w.TxPromoterCode, Qt::Key_F1);
  EXPECT_EQ(w.promoter(), "501");
  EXPECT_EQ(w.TxPromoterCode->text(), "PROMOTER ONE");
  EXPECT_EQ(w.GrReceipt->model()->rowCount(), 32);
  EXPECT_EQ(w.LbCash->text(), "90.00");
  EXPECT_EQ(w.LbChq->text(), "80.00");
  EXPECT_FALSE(w.ImgStatus[0]->pixmap().isNull());
  // Typing in the box empties the grid; the promoter and the totals stay.
  w.TxPromoterCode->setText("X");
  EXPECT_EQ(w.GrReceipt->model()->rowCount(), 20);
  EXPECT_TRUE(w.ImgStatus[0]->pixmap().isNull());
  EXPECT_EQ(w.LbCash->text(), "90.00");
  w.CmShow->click();
  EXPECT_EQ(w.GrReceipt->model()->rowCount(), 32);
}

TEST_F(CollectionTest, TheCollectionsAreReadInTheConnectionsOwnSchemaWhateverTheWorkingYear) {
  collection(501, "U01", "2012-12-10 08:00:00", 1, "250.5", 1);
  ctx().FinDb = accDb;  // another year's schema: the field-staff table is not looked for there
  const LookupRequest r = collectionPromoterLookup(WorkingYear::current(), dec(10), dec(10));
  QSqlQuery q = db().query(r.sql, r.params);
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "501");
  const QList<QStringList> rows = collectionRows(db(), "501", dec(10), dec(10), CollectionFilter::All);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][0], "1");
  EXPECT_EQ(rows[0][2], "10-12-2012");
  EXPECT_EQ(rows[0][7], "250.50");  // as stored
}

TEST_F(CollectionTest, KeysEnterAndAnEmptyLookup) {
  collection(501, "U01", "2012-12-10 08:00:00", 0, "10", 1);
  for (int i = 0; i < 16; ++i) collection(501, "U01", "2012-12-10 08:00:00", 1, "5", 1);
  {
    frmTempCollection w;
    w.resize(1200, 500);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.DTFrom);
    EXPECT_EQ(w.GrReceipt->model()->rowCount(), 0);
    // Enter walks the dates to the promoter box and on to Show.
    const auto enterIn = [](QWidget* from) {
      from->setFocus();
      QTest::keyClick(from, Qt::Key_Return);
      return QApplication::focusWidget();
    };
    EXPECT_EQ(enterIn(w.DTFrom), w.DTTo);
    EXPECT_EQ(enterIn(w.DTTo), w.TxPromoterCode);
    EXPECT_EQ(enterIn(w.TxPromoterCode), w.CmShow);

    w.DTFrom->setDate(dec(10));
    w.DTTo->setDate(dec(10));
    answerNextLookup("PROMOTER ONE");
    QTest::keyClick(w.TxPromoterCode, Qt::Key_F1);
    ASSERT_EQ(w.GrReceipt->model()->rowCount(), 32);
    // After scrolling down by 5 rows, mark 1 stands beside data row 6; rows below the list have none.
    QApplication::processEvents();
    ASSERT_GE(w.GrReceipt->verticalScrollBar()->maximum(), 5);
    w.GrReceipt->verticalScrollBar()->setValue(5);
    ASSERT_EQ(w.GrReceipt->rowAt(0), 5);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(w.ImgStatus[k]->pixmap().isNull(), 6 + k > 17) << "mark " << k + 1;
    EXPECT_EQ(w.LbCash->text(), "10.00");
    EXPECT_EQ(w.LbChq->text(), "80.00");

    // F5 lists again from any control; Delete empties the box and the grid but keeps the promoter.
    QTest::keyClick(w.TxPromoterCode, Qt::Key_Delete);
    EXPECT_EQ(w.TxPromoterCode->text(), "");
    EXPECT_EQ(w.GrReceipt->model()->rowCount(), 20);
    QTest::keyClick(w.GrReceipt, Qt::Key_F5);
    EXPECT_EQ(w.GrReceipt->model()->rowCount(), 32);
    // Enter walks to Show, and Enter on Show lists.
    retype(w.TxPromoterCode, "X");
    ASSERT_EQ(w.GrReceipt->model()->rowCount(), 20);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(enterIn(w.TxPromoterCode), w.CmShow);
    QTest::keyClick(w.CmShow, Qt::Key_Return);
    EXPECT_EQ(w.GrReceipt->model()->rowCount(), 32);
    // The option "Utilized" lists at once: none of these is utilized.
    w.OptUtil->click();
    EXPECT_EQ(w.GrReceipt->model()->rowCount(), 0);
    EXPECT_EQ(w.LbCash->text(), "0.00");

    // A lookup that finds nothing forgets the promoter: the heading row only.
    w.OptShowAll->click();
    w.DTFrom->setDate(dec(20));
    w.DTTo->setDate(dec(20));
    QTest::keyClick(w.TxPromoterCode, Qt::Key_F1);
    EXPECT_EQ(w.promoter(), "");
    EXPECT_EQ(w.TxPromoterCode->text(), "");
    EXPECT_EQ(w.GrReceipt->model()->rowCount(), 0);
    EXPECT_EQ(w.LbChq->text(), "0.00");
  }
  // F9 and Esc close the window from any control.
  for (const int key : {int(Qt::Key_F9), int(Qt::Key_Escape)}) {
    for (const char* control : {"DTFrom", "TxPromoterCode", "GrReceipt"}) {
      SCOPED_TRACE(control);
      frmTempCollection w;
      w.show();
      QTest::keyClick(w.findChild<QWidget*>(control), Qt::Key(key));
      EXPECT_FALSE(w.isVisible());
    }
  }
}

}  // namespace
