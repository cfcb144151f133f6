#include "copies/ui/frmPromoterAmendments.h"

#include <QGridLayout>

#include "common/core/CategoryLookups.h"
#include "copies/core/CopiesLookups.h"
#include "common/core/AgentsLookup.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

namespace {
// The copies as a whole number; a text that is not one counts as none.
int wholeCopies(const QLineEdit* box) {
  bool ok = false;
  const int n = box->text().trimmed().toInt(&ok);
  return ok ? n : 0;
}
}  // namespace

frmPromoterAmendments::frmPromoterAmendments() {
  setObjectName("frmPromoterAmendments");
  setCaption("Promoter Canvassed Amendments", "Promoter Canvassed Amendments");
  LbAmendmentCode = addCodeLabel("Amendment Code", "LbAmendmentCode");
  setCodeSeries([this] { return store_.seriesKey(); });
  DtAmendment = named(new DateBox(today(), this), "DtAmendment");
  DtAmendment->setDisplayFormat("dd-MMM-yyyy");
  DtAmendment->setCalendarPopup(true);
  addRow("Amendment Date", {DtAmendment});
  TxAgentCode = addBox("TxAgentCode", "Agent Code");
  TxAgentName = addBox("TxAgentName", QString(), TxAgentCode);
  TxLocation = addBox("TxLocation", "Location");
  TxSerialNo = addBox("TxSerialNo", "Serial No");
  TxSubscriberCode = addBox("TxSubscriberCode", "Subscriber");
  TxSubscriberName = addBox("TxSubscriberName", QString(), TxSubscriberCode);
  TxSubAddress = addBox("TxSubAddress", "Address");
  TxCopyType = addBox("TxCopyType", "Copy Type");
  TxCopyTypeName = addBox("TxCopyTypeName", QString(), TxCopyType);
  TxCopies = addBox("TxCopies", "Amendment Copies");
  TxCopies->setAlignment(Qt::AlignRight);
  TxPromoterCode = addBox("TxPromoterCode", "Canvassed By");
  TxPromoterName = addBox("TxPromoterName", QString(), TxPromoterCode);
  // The copy type and the promoter are chosen through their lookups only.
  for (QLineEdit* b : {TxSerialNo, TxCopyType, TxPromoterCode}) lock(b);
  selectOnFocus({TxAgentCode, TxSubscriberCode, TxSubAddress, TxCopyType, TxCopies, TxPromoterCode});

  connect(TxAgentCode, &QLineEdit::textChanged, this, [this] {
    TxAgentName->clear();
    TxLocation->clear();
    TxSubscriberCode->clear();
    TxCopies->setText("0");
  });
  connect(TxSubscriberCode, &QLineEdit::textChanged, this, [this] {
    TxSubscriberName->clear();
    TxSubAddress->clear();
  });
  nameFollowsCode(TxCopyType, TxCopyTypeName);
  nameFollowsCode(TxPromoterCode, TxPromoterName);

  const QString fin = ctx().FinDb;
  onF1(TxAgentCode, [this] {
    // Other workstations may have taken codes since New.
    previewCode();
    frmListView::ShowForm(agentsLookup(WorkingYear::current(), TxAgentCode->text().trimmed()).request());
    WorkingContext& c = ctx();
    const QString code = c.LookupResult1, name = c.LookupResult2, serial = c.LookupResult3, place = c.LookupResult4;
    c.clearLookupResults();
    TxAgentCode->setText(code);
    TxAgentName->setText(name);
    TxSerialNo->setText(serial);
    TxLocation->setText(place);
  });
  onF1(TxSubscriberCode, [this, fin] {
    const QString typed = TxSubscriberCode->text().trimmed();
    frmListView::ShowForm(agentSubscriberLookupRequest(WorkingYear::current(), TxAgentCode->text().trimmed(), typed));
    WorkingContext& c = ctx();
    const QString code = c.LookupResult1, name = c.LookupResult2, address = c.LookupResult3;
    c.clearLookupResults();
    TxSubscriberCode->setText(code);
    TxSubscriberName->setText(name);
    TxSubAddress->setText(address);
  });
  onF1(TxCopyType, [this, fin] {
    lookupInto(amendCopyTypeLookupRequest(WorkingYear::current()), TxCopyType, TxCopyTypeName);
  });
  onF1(TxPromoterCode, [this, fin] {
    frmListView::ShowForm(productPromoterLookup(WorkingYear::current(), ctx().UnitCode));
    WorkingContext& c = ctx();
    TxPromoterCode->setText(c.LookupResult1);
    TxPromoterName->setText("  " + c.LookupResult2);
    c.clearLookupResults();
  });

  // Copies are a whole number other than 0: "5x" is refused here rather than failing the save.
  requireRules([this] {
    return checkCanvassedChange({TxAgentName->text(), wholeCopies(TxCopies), TxSubscriberName->text(),
                                 TxPromoterCode->text(), TxPromoterName->text(), TxCopyType->text()});
  });
  setEnterChain({TxAgentCode, TxSubscriberCode, TxCopyType, DtAmendment, TxCopies, TxPromoterCode});
  setEnterCondition(TxSubscriberCode, [this] { return !TxSubscriberCode->text().trimmed().isEmpty(); });
  setEnterCondition(TxCopyType, [this] { return !TxCopyType->text().trimmed().isEmpty(); });
  setEnterCondition(TxCopies, [this] { return wholeCopies(TxCopies) != 0; });
  setEnterCondition(TxPromoterCode, [this] { return !TxPromoterCode->text().trimmed().isEmpty(); });
  setChecksCritical(true);
  // Rows are only added here: no stored row is edited.
  CmEdit->hide();
  addGuard([] { return false; }, OnEdit);
  setKeysBound(false);
  setCancelClears(true);
  setNewFocus(TxAgentCode);
  openWindow();
}

void frmPromoterAmendments::ClearFields() {
  for (QLineEdit* b : {TxAgentCode, TxAgentName, TxSubscriberCode, TxSubscriberName, TxCopyType, TxPromoterCode})
    b->clear();
  DtAmendment->setDate(today());
  TxCopies->setText("0");
}

void frmPromoterAmendments::saveNew(Db& db) {
  const QString code = store_.save(db, {DtAmendment->date(), TxAgentCode->text(), TxSerialNo->text(),
                                        TxSubscriberCode->text(), TxCopyType->text(), wholeCopies(TxCopies),
                                        TxPromoterCode->text()});
  showCode(code);
}

CIRC_REGISTER_WINDOW(frmPromoterAmendments);

}  // namespace circ
