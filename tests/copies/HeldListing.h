#pragma once
// An amendment transfer window lists its rows while a second workstation holds `table`: the
// buttons that act on the rows are disabled while it reads (a click changes nothing, Cancel on)
// and are as they were once the listing has ended, was stopped or failed; the grid takes no mark
// meanwhile and takes one again afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <memory>

#include "common/ui/WorkerRun.h"
#include "copies/ui/AmendTransferForm.h"
#include "support/RecordingPlatform.h"
#include "support/HeldTable.h"
#include "support/LongBuild.h"
#include "support/WidgetTest.h"

namespace circ::test {

enum class ListingEnd { Listed, Stopped, Failed };

// A double click on a row of the window's grid, as the clerk gives a mark.
inline void doubleClickRow(AmendTransferForm& w, int row) {
  const QPoint at = w.GrAmend->visualRect(w.GrAmend->model()->index(row, 1)).center();
  QTest::mouseClick(w.GrAmend->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(w.GrAmend->viewport(), Qt::LeftButton, {}, at);
}

// A click on the transfer date's text, as on the box.
inline void clickDate(AmendTransferForm& w) {
  QTest::mouseClick(w.DtAmend->findChild<QLineEdit*>(), Qt::LeftButton);
}

// Ends a listing the second workstation holds on `schema`.`table`: lets it come, stops it with
// Cancel, or fails it (its statement killed); then waits for the window, the rows let go.
inline void endHeldListing(RecordingPlatform& plat, AmendTransferForm& w, ListingEnd end, SecondWorkstation& other,
                           HeldTable& held, const QString& schema, const QString& table) {
  switch (end) {
    case ListingEnd::Listed:
      held.release();
      break;
    case ListingEnd::Stopped:
      w.CmCancel->click();
      break;
    case ListingEnd::Failed: {
      // This schema's statement only: other tests may wait on the same server meanwhile.
      const int listing = other.waitingStatement("%`" + schema + "`.`" + table + "`%");
      ASSERT_NE(listing, 0);
      other.holder.exec("KILL QUERY " + QString::number(listing));
      break;
    }
  }
  w.waitForTransfer();
  ASSERT_FALSE(w.busy());
  held.release();
  plat.awaitWork = true;
}

inline void expectButtonsHeldWhileListing(RecordingPlatform& plat, AmendTransferForm& w, const QString& schema,
                                          const QString& table, ListingEnd end) {
  SCOPED_TRACE(end == ListingEnd::Listed ? "listed" : end == ListingEnd::Stopped ? "stopped" : "failed");
  ASSERT_FALSE(w.busy());
  const QList<QPushButton*> buttons{w.CmSelectAll, w.DeSelectAll_, w.CmShow, w.CmUpdate};
  QList<bool> before;
  for (QPushButton* b : buttons) before << b->isEnabled();
  const int rows = w.GrAmend->rows();
  ASSERT_GT(rows, 0);
  const int mark = w.GrAmend->flag(0);
  // Transfer, disabled as the listing begins, has the keyboard back once it has ended.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  if (w.CmUpdate->isEnabled()) w.CmUpdate->setFocus();
  QWidget* const keyboard = QApplication::focusWidget();
  const QString tag = QString("listing_%1").arg(int(end));
  SecondWorkstation other(tag, schema);
  HeldTable held(schema, table, tag);
  plat.clear();
  plat.awaitWork = false;
  w.Show();
  ASSERT_TRUE(w.busy());
  EXPECT_TRUE(w.CmCancel->isEnabled());
  for (QPushButton* b : buttons) {
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  EXPECT_TRUE(w.busy());
  // The bar counts the rows read so far (none yet: the second workstation holds them).
  EXPECT_EQ(w.Pbar->text(), "0 rows");
  // The rows that come would overwrite a mark given now: the grid takes none.
  doubleClickRow(w, 0);
  EXPECT_EQ(w.GrAmend->flag(0), mark) << "a mark while listing";
  EXPECT_TRUE(plat.texts().isEmpty()) << plat.texts().join('|').toStdString();
  endHeldListing(plat, w, end, other, held, schema, table);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(plat.texts().size(), end == ListingEnd::Failed ? 1 : 0) << plat.texts().join('|').toStdString();
  EXPECT_EQ(w.GrAmend->rows(), rows);
  for (int i = 0; i < buttons.size(); ++i)
    EXPECT_EQ(buttons[i]->isEnabled(), before[i]) << buttons[i]->objectName().toStdString();
  EXPECT_FALSE(w.CmCancel->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), keyboard);
  EXPECT_EQ(w.GrAmend->flag(0), mark);
  doubleClickRow(w, 0);
  EXPECT_NE(w.GrAmend->flag(0), mark) << "a mark once listed";
  doubleClickRow(w, 0);
  EXPECT_EQ(w.GrAmend->flag(0), mark);
}

// A window whose first listing, as it opens, is stopped while a second workstation holds
// `table`: the grid is empty and the bar says the listing was stopped (no message), Transfer
// finds nothing to post, and a click on the transfer date lists its `rows` rows without the
// window being opened anew.
template <class Window>
void expectStoppedFirstListingSaysSoAndListsAgain(RecordingPlatform& plat, const QString& schema,
                                                   const QString& table, int rows) {
  plat.clear();
  plat.awaitWork = false;
  std::unique_ptr<Window> w;
  {
    HeldTable held(schema, table, "first_listing");
    w = std::make_unique<Window>();
    w->show();
    ASSERT_TRUE(w->busy());
    EXPECT_NE(w->Pbar->text(), kRunStopped.trimmed());
    w->CmCancel->click();
    w->waitForTransfer();
    ASSERT_FALSE(w->busy());
  }
  plat.awaitWork = true;
  EXPECT_TRUE(plat.texts().isEmpty()) << plat.texts().join('|').toStdString();
  EXPECT_EQ(w->GrAmend->rows(), 0);
  EXPECT_TRUE(w->Pbar->isVisible());
  EXPECT_EQ(w->Pbar->text(), kRunStopped.trimmed());
  const QDate date = w->DtAmend->date();
  w->CmUpdate->click();
  EXPECT_EQ(plat.texts(), QStringList{"No Amendmends to Update"});
  plat.clear();
  clickDate(*w);
  w->waitForTransfer();
  EXPECT_EQ(w->GrAmend->rows(), rows) << "listed again";
  EXPECT_EQ(w->DtAmend->date(), date);
  {
    // The rows a window opened afresh lists, cell for cell.
    Window fresh;
    fresh.waitForTransfer();
    ASSERT_EQ(fresh.GrAmend->rows(), rows);
    for (int r = 0; r < rows; ++r)
      EXPECT_EQ(gridRow(w->GrAmend->model(), r), gridRow(fresh.GrAmend->model(), r)) << "row " << r;
  }
  EXPECT_NE(w->Pbar->text(), kRunStopped.trimmed());
  EXPECT_TRUE(plat.texts().isEmpty()) << plat.texts().join('|').toStdString();
  // Once listed, a click on the date lists nothing over the marks given.
  doubleClickRow(*w, 0);
  const int mark = w->GrAmend->flag(0);
  clickDate(*w);
  w->waitForTransfer();
  EXPECT_EQ(w->GrAmend->flag(0), mark);
}

}  // namespace circ::test
