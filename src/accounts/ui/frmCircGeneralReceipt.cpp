#include "accounts/ui/frmCircGeneralReceipt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSqlQuery>

#include "accounts/core/AccountLookups.h"
#include "accounts/ui/GeneralReceiptParts.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/ReceiptSlip.h"
#include "accounts/core/RemitSplit.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/Registry.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

namespace {
const QString kChequeTypeMissing = QStringLiteral("Please Select the Cheque Type.  ");
}  // namespace

frmCircGeneralReceipt::frmCircGeneralReceipt() {
  setObjectName("frmCircGeneralReceipt");
  setCaption("General Receipt", "General Receipt Master");
  DtReceipt = dayBox("DtReceipt", this);
  addRow("Date", {DtReceipt});
  alwaysEnabled(DtReceipt);
  LbReceipt = addCodeLabel("Receipt No", "LbReceipt");
  setCodeSeries([] { return GeneralReceiptStore::seriesKey(); });
  TxSchemeCode = addBox("TxSchemeCode", "Scheme Head");
  TxSchemeName = addBox("TxSchemeName", QString(), TxSchemeCode);
  TxSubCode = addBox("TxSubCode", "Subscriber");
  TxAgentName = addBox("TxAgentName", QString(), TxSubCode);
  TxAddress1 = addBox("TxAddress1", "Address 1");
  LbSchemeSlno = named(new QLabel(this), "LbSchemeSlno");
  LbSchemeSlno->setFrameShape(QFrame::Panel);
  LbSchemeSlno->setFrameShadow(QFrame::Sunken);
  fieldLayout()->addWidget(LbSchemeSlno, fieldLayout()->rowCount() - 1, 2);
  TxAddress2 = addBox("TxAddress2", "Address 2");
  TxAddress3 = addBox("TxAddress3", "Address 3");
  CbPayType = addComboBox("CbPayType", "Pay Type", {});
  TxBankCode = addBox("TxBankCode", "Bank");
  TxBankName = addBox("TxBankName", QString(), TxBankCode);
  CbChequeType = addComboBox("CbChequeType", "Cheque Type", {"Local ", "Out Station", "Direct "});
  TxChqNo = addBox("TxChqNo", "Cheque No");
  DtChq = dayBox("DtChq", this);
  addRow("Chq Date", {DtChq});
  TxRemarks = addBox("TxRemarks", "Remarks");
  TxAmount = addBox("TxAmount", "Amount");
  TxAmount->setAlignment(Qt::AlignRight);
  TxRecCount = named(new QLineEdit(this), "TxRecCount");
  CmPrint = named(new QPushButton("Print- F7", this), "CmPrint");
  auto* printRow = new QHBoxLayout;
  printRow->addStretch();
  printRow->addWidget(new QLabel("Nos", this));
  printRow->addWidget(TxRecCount);
  printRow->addWidget(CmPrint);
  bodyLayout()->addLayout(printRow);
  connect(CmPrint, &QPushButton::clicked, this, &frmCircGeneralReceipt::CmPrint_Click);

  setCancelClears(false);
  setNewFocus(TxSchemeCode);
  selectOnFocus({TxSchemeCode, TxSchemeName, TxSubCode, TxAgentName, TxBankCode, TxBankName, TxChqNo, TxRemarks,
                 TxAmount});

  guardYear(OnNew | OnSave);
  const QString zero = "Receipt amount Cannot be Zero.   ";
  requireText(TxAgentName, "Please Enter the Subscriber Name.   ", TxAgentName);
  // Nothing of zero or below is money received.
  require([this] { return leadingMoney(TxAmount->text()) <= Money(); }, zero, TxAmount, true);
  const auto cheque = [this] { return CbPayType->currentText() == QLatin1String("Cheque"); };
  require([=, this] { return cheque() && CbChequeType->currentIndex() == -1; }, kChequeTypeMissing, CbChequeType,
          true);
  require([=, this] { return cheque() && TxChqNo->text().trimmed().isEmpty(); }, "Please Enter the Cheque No.   ",
          TxChqNo);

  nameFollowsCode(TxBankCode, TxBankName);
  nameFollowsCode(TxSchemeCode, TxSchemeName);
  connect(TxSchemeCode, &QLineEdit::textEdited, this, [this] {
    if (TxSchemeCode->isEnabled()) TxSubCode->setEnabled(!schemeLink_.isEmpty());
  });
  connect(CbPayType, &QComboBox::currentIndexChanged, this, &frmCircGeneralReceipt::payTypeRule);
  onF1(TxBankCode, [this] { bankLookup(); });
  onF1(TxSchemeCode, [this] { schemeLookup(); });
  onF1(TxSubCode, [this] { subscriberLookup(); });

  trap([this] {
    QSqlQuery q = Db::shared().query("SELECT payment_name FROM " + qualified(ctx().MasterDb, "paymenttype") +
                                     " ORDER BY payment_code");
    while (q.next()) CbPayType->addItem(q.value(0).toString());
  });
  CbPayType->setCurrentIndex(CbPayType->count() > 0 ? 0 : -1);
  TxRecCount->setText(Registry::get("Receipt", "RecCount"));
  boundToColumns(qualified(ctx().FinDb, "circ_genreceipt"), receiptBoxColumns(*this));
  openWindow();
}

// ---- states ----

void frmCircGeneralReceipt::SetForm(const QDate& date) {
  DtReceipt->setDate(date);
  CmNew_Click();
}

void frmCircGeneralReceipt::afterSaved(bool) {
  // The list receives the saved receipt, new or edited; it is opened first when it is not open.
  openListBehind(QStringLiteral("frmGeneralReceiptList"), this);
}

bool frmCircGeneralReceipt::mayChangeHead() const {
  return Config::permits("GenReceiptSchemeHeadEdit", {"9"}, ctx().UserId);
}

void frmCircGeneralReceipt::modeChanged(bool entry) {
  CmPrint->setEnabled(!entry);
  if (entry && EditMode()) {
    // An edit stores the scheme link and the subscriber (and the head for those who may
    // change it): nothing else is open.
    for (QWidget* w : findChildren<QWidget*>())
      if (w->isEnabled() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w)) &&
          w != TxSubCode && w != DtReceipt && !DtReceipt->isAncestorOf(w))
        w->setEnabled(false);
    const bool head = mayChangeHead();
    TxSchemeCode->setEnabled(head);
    TxSchemeName->setEnabled(head);
    TxSubCode->setEnabled(!schemeLink_.isEmpty());
    TxSubCode->setFocus();
    return;
  }
  payTypeRule();
}

void frmCircGeneralReceipt::payTypeRule() {
  const bool cash = CbPayType->currentIndex() == 0;
  if (cash) {
    TxBankCode->clear();
    TxChqNo->clear();
    DtChq->setDate(today());
  } else if (!CbPayType->isEnabled()) {
    return;
  }
  for (QWidget* w : {static_cast<QWidget*>(TxBankCode), static_cast<QWidget*>(TxBankName),
                     static_cast<QWidget*>(CbChequeType), static_cast<QWidget*>(TxChqNo), static_cast<QWidget*>(DtChq)})
    w->setEnabled(!cash && CbPayType->isEnabled());
}

void frmCircGeneralReceipt::ClearFields() {
  LbReceipt->clear();
  for (QLineEdit* b : {TxSchemeCode, TxSubCode, TxAgentName, TxAddress1, TxAddress2, TxAddress3, TxChqNo, TxRemarks,
                       TxBankCode})
    b->clear();
  LbSchemeSlno->clear();
  CbChequeType->setCurrentIndex(-1);
  DtChq->setDate(today());
  TxAmount->setText("0.00");
  // A new receipt never inherits the scheme of the one before.
  schemeLink_.clear();
}

void frmCircGeneralReceipt::afterNewStarted() {
  DtReceipt->setDate(nextReceiptDay());
  payTypeRule();
  TxSchemeCode->setFocus();
}

// ---- lookups ----

void frmCircGeneralReceipt::bankLookup() {
  frmListView::ShowForm(bankLookupRequest(QString()));
  WorkingContext& c = ctx();
  TxBankCode->setText(c.LookupResult1);
  TxBankName->setText(c.LookupResult2 + ", " + c.LookupResult3);
  c.clearLookupResults();
}

void frmCircGeneralReceipt::schemeLookup() {
  LookupRequest r;
  r.sql = "SELECT scheme_code, scheme_name, scheme_sch_code FROM " + qualified(ctx().FinDb, "circ_scheme") +
          " ORDER BY scheme_name";
  r.displayFields = 3;
  r.title = "Scheme";
  r.formWidth = 7200;
  r.columns = {{1200, "Scheme Code"}, {6000, "Scheme Name"}, {0, QString()}};
  frmListView::ShowForm(r);
  WorkingContext& c = ctx();
  TxSchemeCode->setText(c.LookupResult1);
  TxSchemeName->setText(c.LookupResult2);
  schemeLink_ = c.LookupResult3;
  c.clearLookupResults();
  TxSubCode->setEnabled(!schemeLink_.isEmpty());
}

void frmCircGeneralReceipt::subscriberLookup() {
  const QString f = ident(ctx().FinDb);
  LookupRequest r;
  r.sql = "SELECT d.sch_sub_code, s.sub_name, s.sub_add1, s.sub_add2, s.sub_add3, d.sch_slno FROM " + f +
          ".circ_schemedet d JOIN " + f + ".circ_subscribermaster s ON s.sub_code = d.sch_sub_code"
          " WHERE d.unit_code = ? AND d.sch_code = ?";
  r.params = {ctx().UnitCode, schemeLink_};
  if (!TxSubCode->text().isEmpty()) {
    r.sql += " AND s.sub_name LIKE ?";
    r.params << "%" + likeLiteral(TxSubCode->text()) + "%";
  }
  r.displayFields = 6;
  r.title = "Scheme";
  r.formWidth = 12000;
  r.columns = {{1500, "Scheme Code"}, {3500, "Scheme Name"}, {2000, "Address"},
               {2000, "Address2 "},   {2000, "Address3"},    {1500, "Scheme Slno"}};
  frmListView::ShowForm(r);
  WorkingContext& c = ctx();
  TxSubCode->setText(c.LookupResult1);
  TxAgentName->setText(c.LookupResult2);
  TxAddress1->setText(c.LookupResult3);
  TxAddress2->setText(c.LookupResult4);
  TxAddress3->setText(c.LookupResult5);
  LbSchemeSlno->setText(c.LookupResult6);
  c.clearLookupResults();
}

// ---- saving ----

GeneralReceipt frmCircGeneralReceipt::entry() const {
  GeneralReceipt r;
  readReceiptBoxes(*this, r);
  r.schemeLink = schemeLink_;
  r.schemeCode = TxSchemeCode->text();
  r.schemeName = TxSchemeName->text();
  return r;
}

EntryForm::DuplicateTest frmCircGeneralReceipt::insertDuplicate() const {
  return {"SELECT 1 FROM " + qualified(ctx().FinDb, "circ_genreceipt") +
              " WHERE grec_scheme_code = ? AND unit_code = ? AND grec_no = ? AND grec_date = ?",
          {TxSchemeCode->text(), ctx().UnitCode, LbReceipt->text().trimmed(), DtReceipt->date()},
          "The Same Receipt No Already Exists.   ", CmNew};
}

void frmCircGeneralReceipt::saveNew(Db& db) {
  const GeneralReceipt r = entry();
  QString no;
  ReceiptPosting::inTransaction(db, [&] { no = GeneralReceiptStore(db).insert(r); });
  showCode(no);
  TxAmount->setText(r.amount.toString());
}

int frmCircGeneralReceipt::saveEdit(Db& db) {
  return GeneralReceiptStore(db).update(LbReceipt->text(), entry(), mayChangeHead());
}

QStringList frmCircGeneralReceipt::listRow() const {
  return {LbReceipt->text().trimmed(), TxAgentName->text(), TxAddress1->text(), TxSchemeName->text(),
          CbPayType->currentIndex() == 0 ? "Cash" : "Cheque", leadingMoney(TxAmount->text()).toString(),
          TxRemarks->text()};
}

bool frmCircGeneralReceipt::loadRecord(const QString& key) {
  const auto r = GeneralReceiptStore(Db::shared()).load(key);
  if (!r) return true;
  DtReceipt->setDate(r->date);
  LbReceipt->setText(r->no);
  TxSchemeCode->setText(r->schemeCode);
  schemeLink_ = r->schemeLink;
  LbSchemeSlno->setText(r->schemeDetCode);
  TxSubCode->setText(r->subCode);
  TxSchemeName->setText(r->schemeName);
  TxAgentName->setText(r->partyName);
  TxAddress1->setText(r->add1);
  TxAddress2->setText(r->add2);
  TxAddress3->setText(r->add3);
  CbPayType->setCurrentIndex(r->payType);
  TxBankCode->setText(r->bankCode);
  TxBankName->setText(r->bankName);
  TxRemarks->setText(r->remarks);
  CbChequeType->setCurrentIndex(r->chequeType);
  TxChqNo->setText(r->chequeNo);
  DtChq->setDate(r->chequeDate.isValid() ? r->chequeDate : today());
  TxAmount->setText(r->amount.toString());
  return true;
}

// ---- the slip ----

void frmCircGeneralReceipt::CmPrint_Click() {
  ReceiptSlip::printGeneral(slipOfReceiptBoxes(*this, TxSchemeName->text()), TxRecCount->text());
}

// ---- keys ----

bool frmCircGeneralReceipt::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  const auto within = [receiver](QWidget* w) { return receiver == w || (receiver && w->isAncestorOf(receiver)); };
  QWidget* next = nullptr;
  if (receiver == TxAgentName) next = TxAddress1;
  else if (receiver == TxAddress1) next = TxAddress2;
  else if (receiver == TxAddress2) next = TxAddress3;
  else if (receiver == TxAddress3) next = CbPayType;
  else if (within(CbPayType)) next = CbPayType->currentText() == QLatin1String("Cash") ? TxRemarks : TxBankCode;
  else if (receiver == TxBankCode) next = CbChequeType;
  else if (within(CbChequeType)) {
    if (CbChequeType->currentIndex() == -1) {
      info("Please Select the Cheque Type.   ");
      return true;
    }
    next = TxChqNo;
  } else if (receiver == TxChqNo) next = DtChq;
  else if (within(DtChq)) next = TxRemarks;
  else if (receiver == TxRemarks) next = TxAmount;
  else if (receiver == TxAmount) {
    TxAmount->setText(leadingMoney(TxAmount->text()).toString());
    next = CmNew;
  } else if (receiver == TxSchemeCode) {
    TxSubCode->setEnabled(!schemeLink_.isEmpty());
    next = schemeLink_.isEmpty() ? TxAgentName : TxSubCode;
  } else if (receiver == TxSubCode) next = CbPayType;
  else return false;
  next->setFocus();
  return true;
}

CIRC_REGISTER_WINDOW(frmCircGeneralReceipt);

}  // namespace circ
