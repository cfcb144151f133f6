#pragma once
// What the agent payment windows (the circulation receipt and the post-dated cheque) share
// through their like-named boxes: the remit grid read into a RemitSplit and written back, its
// editor's keys, the agent's balances shown, and the agent, bank and promoter lookups with the
// promoter's free leaves and the dishonoured-cheque warning.
#include <QComboBox>
#include <QKeyEvent>

#include "accounts/core/AccountLookups.h"
#include "accounts/core/AgentBalance.h"
#include "accounts/core/RemitSplit.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CellEditorGrid.h"
#include "common/ui/frmListView.h"

namespace circ {

enum RemitCol { ColNo = 0, ColProduct = 1, ColCode = 2, ColOutstanding = 3, ColTarget = 4, ColPayment = 5, ColBalance = 6 };

// Shows the warning of the agent's latest dishonoured cheque when there is one; the entry goes on.
void warnOfDishonour(const QString& agentCode, const QString& agentSerial);

template <class Window>
RemitSplit remitSplitOf(const Window& w, const CellEditorGrid* grid) {
  RemitSplit s;
  for (int r = 0; r < grid->rowCount(); ++r)
    s.rows << RemitRow{grid->text(r, ColNo),          grid->text(r, ColProduct), grid->text(r, ColCode),
                       grid->text(r, ColOutstanding), grid->text(r, ColTarget),  grid->text(r, ColPayment),
                       grid->text(r, ColBalance)};
  s.amount = w.TxAmount->value();
  s.security = w.ChSecurity->isChecked();
  return s;
}

template <class Window>
void storeRemitSplit(Window& w, CellEditorGrid* grid, const RemitSplit& s) {
  for (int r = 0; r < s.rows.size(); ++r) {
    grid->setText(r, ColPayment, s.rows[r].payment);
    grid->setText(r, ColBalance, s.rows[r].balance);
  }
  w.TxAdjustAmt->setText(s.remitTotal().toString());
  w.TxOnAccount->setText(s.onAccount().toString());
}

// A new amount: the spread starts afresh.
template <class Window>
void remitAmountChanged(Window& w, CellEditorGrid* grid) {
  RemitSplit s = remitSplitOf(w, grid);
  s.setAmount(w.TxAmount->value());
  storeRemitSplit(w, grid, s);
}

// A click on a product row, outside the product's name, opens the editor on its payment.
inline void remitGridClicked(CellEditorGrid* grid, int row, int column) {
  if (grid->text(row, ColProduct).isEmpty() || column == ColProduct) return;
  grid->placeEditor(row, ColPayment);
}

// Enter, Down or Up in the payment editor: the remit committed by the split's rules. A refused
// remit above the outstanding leaves the row's remit, or with `showOutstanding` the outstanding,
// in the editor.
template <class Window>
void remitEditorKey(Window& w, CellEditorGrid* grid, int row, int key, const QString& text,
                    const RemitSplit::Rules& rules, bool showOutstanding) {
  RemitSplit s = remitSplitOf(w, grid);
  s.rules = rules;
  const RemitSplit::Move move = key == Qt::Key_Up     ? RemitSplit::Move::Up
                                : key == Qt::Key_Down ? RemitSplit::Move::Down
                                                      : RemitSplit::Move::Enter;
  int next = row;
  const RemitSplit::Result result = s.commit(row, text, move, &next);
  storeRemitSplit(w, grid, s);
  switch (result) {
    case RemitSplit::Result::LeaveGrid:
      grid->hideEditor();
      w.CmNew->setFocus();
      return;
    case RemitSplit::Result::OverBalance:
      info(RemitSplit::kOverBalance);
      break;
    case RemitSplit::Result::OverAmount:
      info(RemitSplit::kOverAmount);
      break;
    case RemitSplit::Result::Accepted:
      break;
  }
  grid->placeEditor(next, ColPayment);
  if (result == RemitSplit::Result::OverBalance && showOutstanding) {
    grid->editor()->setText(leadingMoney(grid->text(row, ColOutstanding)).toString());
    grid->editor()->selectAll();
  }
}

template <class Window>
void showAgentBalances(Window& w, CellEditorGrid* grid, const AgentBalances& b, bool withTarget) {
  for (int i = 0; i < b.rows.size(); ++i) {
    if (i >= grid->rowCount()) grid->addRow();
    const BalanceRow& r = b.rows[i];
    grid->setText(i, ColNo, r.receiptNo);
    grid->setText(i, ColProduct, r.productName);
    grid->setText(i, ColCode, r.productCode);
    grid->setText(i, ColOutstanding, r.outstanding.toString());
    if (withTarget && r.target) grid->setText(i, ColTarget, r.target->toString());
  }
  if (withTarget) w.TxLedgerBal->setText(b.ledgerBalance.toString());
}

// F1 in the agent box: code, name, serial and place of the agent chosen from `request`.
template <class Window>
void lookupAgent(Window& w, const LookupRequest& request) {
  frmListView::ShowForm(request);
  w.TxAgentCode->setText(ctx().lookupResult(1));
  w.TxAgentName->setText(ctx().lookupResult(2));
  w.LbSerialNo->setText(ctx().lookupResult(3));
  w.TxLocation->setText(ctx().lookupResult(4));
  ctx().clearLookupResults();
}

// F1 in the bank box: the bank's code, and its name and place; `request` is the bank lookup of
// the typed text, as the window words it.
template <class Window>
void lookupBank(Window& w, const LookupRequest& request) {
  frmListView::ShowForm(request);
  w.TxBankCode->setText(ctx().lookupResult(1));
  if (!ctx().lookupResult(1).isEmpty()) w.TxBankName->setText(ctx().lookupResult(2) + ", " + ctx().lookupResult(3));
  ctx().clearLookupResults();
}

template <class Window>
void lookupBank(Window& w) {
  lookupBank(w, bankLookupRequest(WorkingYear::current(), w.TxBankCode->text()));
}

template <class Window>
void lookupPromoter(Window& w) {
  frmListView::ShowForm(promoterLookupRequest(WorkingYear::current(), w.TxPromoterCode->text()));
  w.TxPromoterCode->setText(ctx().lookupResult(1));
  if (!ctx().lookupResult(1).isEmpty()) w.TxPromoterName->setText("  " + ctx().lookupResult(2));
  ctx().clearLookupResults();
}

template <class Window>
void loadPromoterLeaves(Window& w) {
  const QString code = w.TxPromoterCode->text().trimmed();
  if (code.isEmpty()) return;
  const QStringList leaves = freeLeaves(Db::shared(), WorkingYear::current(), code);
  w.CbTmpRec->clear();
  w.CbTmpRec->addItems(leaves);
  w.CbTmpRec->setCurrentIndex(-1);
}

}  // namespace circ
