/*
 * Lets the user pick a date range and a field user, then puts two questions and a closing message
 * around a transfer whose rows are loaded and written elsewhere. A lookup stores the chosen user's
 * id as a property of the promoter box and the name as its text. Any change of that text empties
 * the grid and calls listCleared(), so rows listed for one user don't stay under another name.
 */
#include "common/ui/FieldStaffTransferForm.h"

#include <QKeyEvent>
#include <QLabel>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/frmListView.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

FieldStaffTransferForm::FieldStaffTransferForm(const QString& caption, const QString& heading,
                                               const QList<GridColumn>& columns, int flagColumn, int pictureColumn,
                                               std::function<LookupRequest(const QDate&, const QDate&)> users,
                                               const QString& noun)
    : TransferForm(caption, heading, "GrReceipt", columns, flagColumn, pictureColumn, "Transfer - F6"),
      users_(std::move(users)),
      noun_(noun) {
  DTFrom = named(new DateBox(today(), this), "DTFrom");
  DTTo = named(new DateBox(today(), this), "DTTo");
  for (QDateEdit* d : {DTFrom, DTTo}) {
    d->setDisplayFormat("dd-MMM-yyyy");
    d->setCalendarPopup(true);
  }
  TxPromoterCode = named(new QLineEdit(this), "TxPromoterCode");
  choices()->addWidget(new QLabel("From", this), 0, 0);
  choices()->addWidget(DTFrom, 0, 1);
  choices()->addWidget(new QLabel("To", this), 0, 2);
  choices()->addWidget(DTTo, 0, 3);
  choices()->addWidget(new QLabel("Promoter", this), 1, 0);
  choices()->addWidget(TxPromoterCode, 1, 1, 1, 2);
  selectAllOnFocus(TxPromoterCode);
  // A new user, or a changed name, empties the list.
  connect(TxPromoterCode, &QLineEdit::textChanged, this, [this] {
    // The window's own rows go first, then the grid's, so both are emptied in the same change of
    // text.
    listCleared();
    grid->model()->clear();
  });
  // F1 and Delete are taken only in the promoter box; in any other control they are answered
  // false.
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (r == TxPromoterCode && e->key() == Qt::Key_F1) {
      userLookup();
      return true;
    }
    if (r == TxPromoterCode && e->key() == Qt::Key_Delete) {
      TxPromoterCode->clear();  // the chosen user stays until another lookup
      return true;
    }
    if (!enter) return false;
    // Enter walks DTFrom, DTTo, the promoter box, then CmShow; from any other control it is
    // answered false.
    if (r == DTFrom) DTTo->setFocus();
    else if (r == DTTo) TxPromoterCode->setFocus();
    else if (r == TxPromoterCode) CmShow->setFocus();
    else return false;
    return true;
  });
}

void FieldStaffTransferForm::userLookup() {
  try {
    frmListView::ShowForm(users_(DTFrom->date(), DTTo->date()));
  } catch (const DbError& e) {
    info(e.text());
  }
  // The id is set before the text because setText() emits textChanged at once: a listCleared()
  // that reads userId() then finds the new user. Both results are emptied afterwards so that a
  // later lookup doesn't pick them up.
  TxPromoterCode->setProperty("userId", ctx().LookupResult1);
  TxPromoterCode->setText(ctx().LookupResult2);
  ctx().LookupResult1.clear();
  ctx().LookupResult2.clear();
}

// A refusal answers Stop, while No to either question answers ShowAgain, so the caller can tell
// the two apart.
TransferForm::Confirm FieldStaffTransferForm::confirm(const QVector<int>& chosen) {
  // A view that cannot be transferred (summed rows) stops here.
  if (!CmTransfer->isEnabled()) return Confirm::Stop;
  // Rows are written into the year's tables: an older year refuses before anything is asked.
  if (!yearOpenForChanges()) return Confirm::Stop;
  if (!askYesNo("Are you sure you want to Transfer The Selected " + noun_ + "s of " + TxPromoterCode->text() + "?",
                kAppTitle))
    return Confirm::ShowAgain;
  if (chosen.isEmpty()) {
    info("Please Select a Receipt");
    return Confirm::Stop;
  }
  if (!platform().ask("You Have Selected " + QString::number(chosen.size()) + " " + noun_ +
                          "(s), Do you wish to Continue ?",
                      Icon::None, Buttons::YesNo, kAppTitle))
    return Confirm::ShowAgain;
  return Confirm::Go;
}

// With 5 rows chosen and 2 refused, the message counts 3 transferred and 2 not.
void FieldStaffTransferForm::sayTransferred(int transferred, int notTransferred) const {
  if (notTransferred == 0) {
    info(noun_ + " Transferred");
    return;
  }
  info(QStringLiteral("%1 %2s Transferred. %3 were refused or taken at another workstation and were not "
                      "transferred.   ")
           .arg(transferred)
           .arg(noun_)
           .arg(notTransferred));
}

}  // namespace circ
