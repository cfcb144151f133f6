// Master windows saved from several workstations at once and edited while another workstation
// changes the same record.
#include <gtest/gtest.h>

#include <QMutex>

#include "common/core/Db.h"
#include "masters/ui/frmAmendReason.h"
#include "masters/ui/frmProductMaster.h"
#include "MastersFixture.h"

using namespace circ;
using test::retype;

namespace {

// The window with its save reachable from a workstation's thread.
template <class Window>
struct Saving : Window {
  using Window::storeNew;
};

class MasterConcurrency : public test::MastersTest {};

constexpr int kWorkstations = 8;

}  // namespace

// Eight workstations save a new record of the same name at the same moment (a code from a
// series; codes typed, each its own): one is stored, every other save is refused as a
// duplicate, none fails otherwise.
TEST_F(MasterConcurrency, OneNameSavedAtOnceFromEightWorkstationsIsStoredOnce) {
  db().exec("INSERT INTO numbersetup VALUES ('AMDR_DOZ', 'AR0001')");
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QWidget>(int n)> open;
    std::function<QString(QWidget*, Db&)> save;
    QString storedRows;
  };
  const QList<Case> cases = {
      {"amendment reason",
       [](int) {
         auto w = std::make_unique<Saving<frmAmendReason>>();
         w->TxName->setText("Shifted");
         return std::unique_ptr<QWidget>(std::move(w));
       },
       [](QWidget* w, Db& conn) { return static_cast<Saving<frmAmendReason>*>(w)->storeNew(conn); },
       "SELECT COUNT(*) FROM circ_amd_reason WHERE reason_name = 'Shifted'"},
      {"product",
       [](int n) {
         auto w = std::make_unique<Saving<frmProductMaster>>();
         w->TxCode->setText(QString("P%1").arg(n));
         w->TxName->setText("Weekly Digest");
         w->CbCycle->setCurrentIndex(0);
         return std::unique_ptr<QWidget>(std::move(w));
       },
       [](QWidget* w, Db& conn) { return static_cast<Saving<frmProductMaster>*>(w)->storeNew(conn); },
       "SELECT COUNT(*) FROM productmaster WHERE product_name = 'Weekly Digest'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<QWidget>> windows;
    for (int n = 1; n <= kWorkstations; ++n) windows.push_back(c.open(n));
    QMutex lock;
    int stored = 0, refused = 0;
    const QStringList errors = onWorkstations(kWorkstations, [&](Db& conn, int n) {
      try {
        c.save(windows[n - 1].get(), conn);
        QMutexLocker l(&lock);
        ++stored;
      } catch (const DuplicateFound&) {
        QMutexLocker l(&lock);
        ++refused;
      } catch (const DbError& e) {
        if (!e.isDuplicateKey()) throw;
        QMutexLocker l(&lock);
        ++refused;
      }
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(refused, kWorkstations - 1);
    EXPECT_EQ(db().scalar(c.storedRows).toInt(), 1);
  }
}

// An edit saves only while the record is as it was loaded. Changed or deleted at another
// workstation meanwhile, the save writes nothing, says so, and shows the record as stored;
// saved again from there, the edit goes in.
TEST_F(MasterConcurrency, AnEditOfARecordChangedElsewhereIsRefusedAndShownAfresh) {
  struct Case {
    const char* name;
    QString elsewhere;
    QString shownAfter;  // the name box once shown afresh
    int rowsAfter;
  };
  const QList<Case> cases = {
      {"renamed elsewhere", "UPDATE circ_amd_reason SET reason_name = 'Closed down' WHERE reason_id = 'AR0001'",
       "Closed down", 1},
      {"touched elsewhere, same name", "UPDATE circ_amd_reason SET modified_by = 9 WHERE reason_id = 'AR0001'",
       "Closed", 1},
      {"deleted elsewhere", "DELETE FROM circ_amd_reason WHERE reason_id = 'AR0001'", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_amd_reason");
    db().exec("INSERT INTO circ_amd_reason (unit_code, reason_id, reason_name) VALUES ('U01', 'AR0001', 'Closed')");
    plat().clear();
    frmAmendReason w;
    w.show();
    w.grid()->setCurrentRow(0);
    QTest::keyClick(&w, Qt::Key_F3);
    ASSERT_EQ(w.TxName->text(), "Closed");
    admin().exec(QString(c.elsewhere).replace("circ_amd_reason", qualified(circDb, "circ_amd_reason")));
    retype(w.TxName, "Closed for good");
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
    EXPECT_EQ(w.state(), MasterForm::State::EditEntry);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_amd_reason WHERE reason_name = 'Closed for good'").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_amd_reason").toInt(), c.rowsAfter);
    if (c.rowsAfter == 0) continue;
    EXPECT_EQ(w.TxName->text(), c.shownAfter);
    plat().clear();
    retype(w.TxName, "Closed for good");
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("/").toStdString();
    EXPECT_EQ(db().scalar("SELECT reason_name FROM circ_amd_reason WHERE reason_id = 'AR0001'").toString(),
              "Closed for good");
  }
}

// A grid master shows its rows when it fills the grid: a row renamed at another workstation
// after that and before Edit loads the row's old values into the boxes, and the save that would
// write them over the other workstation's name is refused; the grid and boxes then show the
// row as stored. A change to what the grid does not show, made before Edit, does not stop it.
TEST_F(MasterConcurrency, AGridRowChangedElsewhereBeforeEditIsNotWrittenOver) {
  struct Case {
    const char* name;
    QString elsewhere;
    bool refused;
    QString storedAfter;
  };
  const QList<Case> cases = {
      {"renamed", "UPDATE circ_amd_reason SET reason_name = 'Closed down' WHERE reason_id = 'AR0001'", true,
       "Closed down"},
      {"touched, same name", "UPDATE circ_amd_reason SET modified_by = 9 WHERE reason_id = 'AR0001'", false,
       "Closed for good"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_amd_reason");
    db().exec("INSERT INTO circ_amd_reason (unit_code, reason_id, reason_name) VALUES ('U01', 'AR0001', 'Closed'),"
              " ('U01', 'AR0002', 'Shifted')");
    plat().clear();
    frmAmendReason w;
    w.show();
    admin().exec(QString(c.elsewhere).replace("circ_amd_reason", qualified(circDb, "circ_amd_reason")));
    const int row = w.gridModel()->findRow(1, "AR0001");
    ASSERT_GE(row, 0);
    w.grid()->setCurrentRow(row);
    QTest::keyClick(&w, Qt::Key_F3);
    ASSERT_EQ(w.TxName->text(), "Closed");
    retype(w.TxName, "Closed for good");
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(plat().texts(), c.refused ? QStringList{EntryForm::kChangedElsewhere} : QStringList{});
    EXPECT_EQ(db().scalar("SELECT reason_name FROM circ_amd_reason WHERE reason_id = 'AR0001'").toString(),
              c.storedAfter);
    if (c.refused) EXPECT_EQ(w.TxName->text(), "Closed down");
  }
}
