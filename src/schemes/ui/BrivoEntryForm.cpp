#include "schemes/ui/BrivoEntryForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSqlQuery>

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/frmListView.h"
#include "schemes/core/BrivoEntries.h"

namespace circ {

BrivoEntryForm::BrivoEntryForm(bool qpn, const QStringList& kinds) : qpn_(qpn) {
  for (QWidget* w : std::initializer_list<QWidget*>{CmRenew, CmPause, CmRestart, CmChangeScheme, CmPayment, CmStatus,
                                                    CmRepost, CmUR})
    w->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{TxShakhacode, ChShakha, ChAddress, CmEditCan}) hideRow(w);
  CbCancassedBy->clear();
  CbCancassedBy->addItems(kinds);
  CbCancassedBy->setCurrentIndex(-1);
  TxCanvasCode->setEnabled(false);

  // A kind chosen anew empties the code; "Others" is typed by name alone.
  connect(CbCancassedBy, qOverload<int>(&QComboBox::activated), this, [this](int kind) {
    TxCanvasCode->clear();
    TxCanvasCode->setEnabled(kind != 2);
  });
  connect(TxCanvasCode, &QLineEdit::textChanged, this, [this] {
    TxCanvasName->clear();
    TxDept->clear();
  });
  connect(TxEventCode, &QLineEdit::textChanged, TxEventName, &QLineEdit::clear);
  onF1(TxCanvasCode, [this] { pickCanvasser(CbCancassedBy->currentIndex()); });
  onF1(TxEventCode, [this] { lookupInto(brivoEventLookup(qpn_), TxEventCode, TxEventName); });
  onF1(TxSubscriberCode, [this] {
    applySubscriber(frmListView::pick(brivoSubscriberLookup(TxSubscriberCode->text(), qpn_)).value(0));
  });
}

void BrivoEntryForm::hideRow(QWidget* w) {
  QGridLayout* g = fieldLayout();
  const int at = g->indexOf(w);
  if (at < 0) {
    w->hide();
    return;
  }
  int row, col, rs, cs;
  g->getItemPosition(at, &row, &col, &rs, &cs);
  for (int c = 0; c < g->columnCount(); ++c)
    if (QLayoutItem* item = g->itemAtPosition(row, c); item && item->widget()) item->widget()->hide();
}

void BrivoEntryForm::pickCanvasser(int kind) {
  if (kind == 0) {
    const QStringList r = frmListView::pick(canvasserAgentLookup(TxCanvasCode->text()));
    TxCanvasCode->setText(r[0]);
    TxCanvasName->setText(r[1]);
    TxDept->setText(r[3]);
  } else if (kind == 1 && qpn_) {
    const QStringList r = frmListView::pick(canvasserPromoterLookup());
    TxCanvasCode->setText(r[0]);
    TxCanvasName->setText(r[1]);
  } else if (kind == 1) {
    const QStringList r = frmListView::pick(canvasserStaffLookup(TxCanvasCode->text()));
    TxCanvasCode->setText(r[6]);
    TxCanvasName->setText(r[1]);
    if (!r[0].isEmpty()) TxDept->setText(r[3] + ", " + r[2] + ", " + r[5]);
  }
}

bool BrivoEntryForm::yearAllows(Action action) {
  const WorkingContext& c = ctx();
  if (action == OnEdit) {
    const bool mayEdit = Config::permits(rights_.edit, rights_.editDefaults, c.UserId);
    if (!c.FinDefault && (rights_.editOnlyInDefaultYear || !mayEdit)) {
      critical(kYearClosedMessage);
      return false;
    }
    if (!mayEdit) {
      critical(kEditNotPermittedMessage);
      return false;
    }
    return true;
  }
  if (c.FinDefault || Config::permits(rights_.olderYear, rights_.olderYearDefaults, c.UserId)) return true;
  critical(kYearClosedMessage);
  return false;
}

void BrivoEntryForm::modeChanged(bool entry) {
  // The evening paper's entries are edited within the scheme entries' limits; a QPN entry has
  // no dates to close and is limited only in its canvasser.
  if (!qpn_) {
    frmSchemeDetails::modeChanged(entry);
    return;
  }
  if (!entry) return;
  TxCanvasCode->setEnabled(CbCancassedBy->currentIndex() != 2);
  if (EditMode() && Config::permits(SchemeRights::EditKeepCanvasser, SchemeRights::EditKeepCanvasserDefaults, ctx().UserId))
    for (QWidget* w : std::initializer_list<QWidget*>{TxCanvasCode, TxCanvasName, CbCancassedBy}) w->setEnabled(false);
}

bool BrivoEntryForm::loadRecord(const QString& key) {
  frmSchemeDetails::loadRecord(key);
  // The entry's own canvasser and event, filled after the boxes whose changes empty them.
  QSqlQuery q = Db::shared().query("SELECT d.sch_can_code, d.sch_can_name, d.sch_event_code, e.event_name FROM " +
                                       qualified(ctx().FinDb, "circ_schemedet") + " d LEFT JOIN " +
                                       qualified(ctx().FinDb, "circ_event") +
                                       " e ON e.event_code = d.sch_event_code WHERE d.sch_slno = ? AND d.unit_code = ?",
                                   {key.trimmed(), ctx().UnitCode});
  if (!q.next()) return true;
  TxCanvasCode->setText(q.value(0).toString());
  TxCanvasName->setText(q.value(1).toString());
  TxEventCode->setText(q.value(2).toString());
  TxEventName->setText(q.value(3).toString());
  return true;
}

}  // namespace circ
