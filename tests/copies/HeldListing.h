#pragma once
// An amendment transfer window lists its rows while a second workstation holds `table`: the
// buttons that act on the rows are disabled while it reads (a click changes nothing, Cancel on)
// and are as they were once the listing has ended, was stopped or failed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>

#include "copies/ui/AmendTransferForm.h"
#include "support/RecordingPlatform.h"
#include "support/HeldTable.h"
#include "support/LongBuild.h"

namespace circ::test {

enum class ListingEnd { Listed, Stopped, Failed };

inline void expectButtonsHeldWhileListing(RecordingPlatform& plat, AmendTransferForm& w, const QString& schema,
                                          const QString& table, ListingEnd end) {
  SCOPED_TRACE(end == ListingEnd::Listed ? "listed" : end == ListingEnd::Stopped ? "stopped" : "failed");
  ASSERT_FALSE(w.busy());
  const QList<QPushButton*> buttons{w.CmSelectAll, w.DeSelectAll_, w.CmShow, w.CmUpdate};
  QList<bool> before;
  for (QPushButton* b : buttons) before << b->isEnabled();
  const int rows = w.GrAmend->rows();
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
  EXPECT_TRUE(plat.texts().isEmpty()) << plat.texts().join('|').toStdString();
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
  EXPECT_EQ(plat.texts().size(), end == ListingEnd::Failed ? 1 : 0) << plat.texts().join('|').toStdString();
  EXPECT_EQ(w.GrAmend->rows(), rows);
  for (int i = 0; i < buttons.size(); ++i)
    EXPECT_EQ(buttons[i]->isEnabled(), before[i]) << buttons[i]->objectName().toStdString();
  EXPECT_FALSE(w.CmCancel->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), keyboard);
}

}  // namespace circ::test
