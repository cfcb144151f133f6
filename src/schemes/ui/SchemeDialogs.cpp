/*
 * Shows an enrolment's payments in one window, where they can be changed, and its standing in
 * another, where they cannot. The static SetSlno and SetForm open the windows through the registry
 * and load them by serial number. The payments window keeps the values it last read in shown_, and
 * Apply sends them along with the new ones, so that a change stored in between is noticed and not
 * overwritten. Database errors while loading or applying are caught and shown as a message, and
 * the window stays open.
 */
#include "schemes/ui/SchemeDialogs.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/core/SchemeFollowUp.h"

namespace circ {

namespace {

const QString kNoSuchSubscription =
    QStringLiteral("This subscription is not stored. Nothing was applied.   ");
const QString kPaymentsChangedElsewhere = QStringLiteral(
    "The payments of this subscription were changed at another workstation after they were shown. Nothing was "
    "applied; they are shown now as stored.   ");

// The headers decide the number of columns. The width list may be shorter: columns past its end
// keep the default width, as both columns of GrSlip do with an empty list.
QTableWidget* grid(const char* name, const QStringList& headers, const QList<int>& twipWidths) {
  auto* g = named(new QTableWidget(0, int(headers.size())), name);
  g->setHorizontalHeaderLabels(headers);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int i = 0; i < twipWidths.size(); ++i) g->setColumnWidth(i, twips(twipWidths[i]));
  return g;
}

// Setting the row count first drops surplus rows of an earlier fill and makes room for new ones.
// Each new item then belongs to the table, which deletes the item it replaces.
void fill(QTableWidget* g, const QList<QStringList>& rows) {
  g->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) g->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

}  // namespace

frmPayments::frmPayments() {
  setObjectName("frmPayments");
  setWindowTitle("Payments");
  LbSerialNo = named(new QLabel, "LbSerialNo");
  LbSubNo = named(new QLabel, "LbSubNo");
  TxCashPaid = named(new AmountEdit(this, 12, 2, false, 1), "TxCashPaid");
  TxChqPaid = named(new AmountEdit(this, 12, 2, false, 1), "TxChqPaid");
  TxPayRemarks = named(new QLineEdit, "TxPayRemarks");
  fitBoxesToColumns(qualified(ctx().FinDb, "circ_schemedet"), {{TxPayRemarks, "sch_pay_remarks"}});
  CmApply = named(new QPushButton("Apply"), "CmApply");
  CmClose = named(new QPushButton("Close"), "CmClose");
  auto* g = new QGridLayout(this);
  const QList<std::pair<QString, QWidget*>> rows{{"Serial No", LbSerialNo}, {"Sub No", LbSubNo}, {"Cash", TxCashPaid},
                                                 {"Cheque", TxChqPaid},      {"Pay Remarks", TxPayRemarks}};
  for (int i = 0; i < rows.size(); ++i) {
    g->addWidget(new QLabel(rows[i].first), i, 0);
    g->addWidget(rows[i].second, i, 1, 1, 2);
  }
  // Five rows of labels and boxes take grid rows 0 to 4, so rows.size() puts the buttons in row 5,
  // one under each of the two columns the boxes span.
  g->addWidget(CmApply, int(rows.size()), 1);
  g->addWidget(CmClose, int(rows.size()), 2);
  connect(CmApply, &QPushButton::clicked, this, &frmPayments::CmApply_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  for (QLineEdit* b : {static_cast<QLineEdit*>(TxCashPaid), static_cast<QLineEdit*>(TxChqPaid), TxPayRemarks})
    selectAllOnFocus(b);
  // Enter moves from cash to cheque, to the remark and to Apply, and clicks a focused button.
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) {
    if (clickFocusedButton(e, r)) return true;
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    QWidget* next = r == TxCashPaid ? static_cast<QWidget*>(TxChqPaid)
                    : r == TxChqPaid ? static_cast<QWidget*>(TxPayRemarks)
                    : r == TxPayRemarks ? static_cast<QWidget*>(CmApply)
                                        : nullptr;
    if (!next) return false;
    next->setFocus();
    return true;
  });
}

frmPayments* frmPayments::SetSlno(const QString& xSlno, const QString& xSubNo) {
  auto* w = qobject_cast<frmPayments*>(WindowRegistry::open("frmPayments"));
  if (!w) return nullptr;
  w->LbSerialNo->setText(xSlno);
  w->LbSubNo->setText(xSubNo);
  // Nothing of the subscription shown before stays beside this one.
  w->TxCashPaid->setValue(Money());
  w->TxChqPaid->setValue(Money());
  w->TxPayRemarks->clear();
  w->shown_ = SchemePayment{};
  try {
    // If this read throws, the boxes stay at zero and shown_ stays empty from the lines above, so
    // nothing of another subscription can pass for this one's payments.
    const SchemePayment p = readSchemePayment(Db::shared(), WorkingYear::current(), xSlno);
    // Kept even when nothing was found, so that Apply compares with exactly what this read
    // returned.
    w->shown_ = p;
    if (p.found) {
      w->TxCashPaid->setValue(p.cash);
      w->TxChqPaid->setValue(p.cheque);
      w->TxPayRemarks->setText(p.remarks);
    }
  } catch (const DbError& e) {
    info(e.text());
  }
  return w;
}

void frmPayments::CmApply_Click() {
  SchemePayment p;
  p.cash = TxCashPaid->value();
  p.cheque = TxChqPaid->value();
  p.remarks = TxPayRemarks->text();
  try {
    // The comparison and the write are one call, with shown_ as the expected state. Say the window
    // showed cash 100, another workstation stored 150, and the user applies 120: nothing is
    // written, and after the message the box shows 150.
    switch (applySchemePayment(Db::shared(), WorkingYear::current(), LbSerialNo->text(), LbSubNo->text(), p, shown_)) {
      case PaymentApplied::Applied:
        // Its own change is not another workstation's: the next Apply compares with it.
        shown_ = readSchemePayment(Db::shared(), WorkingYear::current(), LbSerialNo->text());
        return;
      case PaymentApplied::NotStored:
        info(kNoSuchSubscription);
        return;
      case PaymentApplied::ChangedElsewhere:
        info(kPaymentsChangedElsewhere);
        // Reloading replaces the user's typed amounts with the stored ones and renews shown_, so
        // the next Apply is compared with the fresh values.
        SetSlno(LbSerialNo->text(), LbSubNo->text());
        return;
    }
  } catch (const DbError& e) {
    info(e.text());
  }
}

frmSchemeStatus::frmSchemeStatus() {
  setObjectName("frmSchemeStatus");
  setWindowTitle("SchemeStatus");
  LbSerialNo = named(new QLabel, "LbSerialNo");
  TxAgentCode = named(new QLineEdit, "TxAgentCode");
  TxAgentCode->setReadOnly(true);
  const QStringList headers{"Date", "Copy Type", "Sub Code", "Scheme Code", "Prev", "Plus", "Minus", "Total", "Status"};
  // Widths match the headers by position, nine of each, and both amendment grids use the same pair
  // of lists. A column added to one list needs its width in the other.
  const QList<int> widths{1200, 1200, 1500, 1500, 1000, 1000, 1000, 1000, 1700};
  GrSlip = grid("GrSlip", {QString(), QString()}, {});
  GrScheme = grid("GrScheme", headers, widths);
  GrTemp = grid("GrTemp", headers, widths);
  CmClose = named(new QPushButton("Close"), "CmClose");
  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel("Serial No"), 0, 0);
  g->addWidget(LbSerialNo, 0, 1);
  g->addWidget(TxAgentCode, 0, 2);
  g->addWidget(new QLabel("Slip Copies"), 0, 3);
  g->addWidget(GrSlip, 1, 3);
  g->addWidget(new QLabel("Amendment"), 1, 0);
  g->addWidget(GrScheme, 2, 0, 1, 4);
  g->addWidget(new QLabel("Temporary Amendment"), 3, 0);
  g->addWidget(GrTemp, 4, 0, 1, 4);
  g->addWidget(CmClose, 5, 3);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
}

frmSchemeStatus* frmSchemeStatus::SetForm(const QString& xSchemeCode, const QString& xAgentCode) {
  // This has to be asked before the window is opened, since afterwards it would be found in either
  // case. Only a window that was not open yet is loaded.
  const bool open = openWindowNamed("frmSchemeStatus") != nullptr;
  auto* w = qobject_cast<frmSchemeStatus*>(WindowRegistry::open("frmSchemeStatus"));
  // The argument named xSchemeCode is used as the serial number: load shows it in LbSerialNo and
  // reads the standing by it.
  if (w && !open) w->load(xSchemeCode, xAgentCode);
  return w;
}

void frmSchemeStatus::load(const QString& serial, const QString& agent) {
  LbSerialNo->setText(serial);
  TxAgentCode->setText(agent);
  try {
    // One read supplies all three grids, and they are filled only after it succeeds. On an error
    // the labels already name the enrolment while the grids stay empty.
    const SchemeStanding s = readSchemeStanding(Db::shared(), WorkingYear::current(), serial, agent);
    fill(GrScheme, s.amendments);
    fill(GrTemp, s.staged);
    fill(GrSlip, s.lines);
  } catch (const DbError& e) {
    info(e.text());
  }
}

CIRC_REGISTER_WINDOW(frmPayments);
CIRC_REGISTER_WINDOW(frmSchemeStatus);

}  // namespace circ
