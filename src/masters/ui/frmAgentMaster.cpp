#include "masters/ui/frmAgentMaster.h"

#include <QAbstractSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QSaveFile>
#include <QVBoxLayout>

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/TextColumns.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyFilters.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "masters/core/AgentRules.h"
#include "masters/core/AgentStore.h"

namespace circ {

namespace {

constexpr int kGridColumns = 31;
constexpr int kEmptyLines = 19;

// Commission and security contribution: digits, the point, the minus sign and Backspace.
int signedAmountKey(int key) { return key == 'm' ? 0 : SignedKeyFilter(key); }

// A number as the list shows it: no trailing zeros ("27", "2.7", "0.2").
QString plainNumber(Money m) {
  QString s = m.toString();
  while (s.endsWith('0')) s.chop(1);
  if (s.endsWith('.')) s.chop(1);
  return s;
}

QString flagText(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

QDate orToday(const QDate& d) { return d.isValid() ? d : today(); }

// The line as the 31 columns of the list hold it.
QStringList lineColumns(const AgentLine& l) {
  QStringList c(kGridColumns);
  c[1] = l.agentCode;
  c[2] = l.productName;
  c[3] = QString::number(l.currentCopies);
  c[4] = l.promoterName;
  c[5] = l.dropCode;
  c[6] = flagText(l.securityPercent);
  c[7] = plainNumber(l.securityContribution);
  c[8] = l.productCode;
  c[9] = l.promoterCode;
  c[10] = shortDate(orToday(l.doj));
  c[11] = flagText(l.commissionPercent);
  c[12] = plainNumber(l.commission);
  c[13] = l.editionCode;
  c[14] = flagText(l.salaryAgent);
  c[15] = QString::number(l.marginCopies);
  c[16] = flagText(l.billPrint);
  c[17] = flagText(l.disabled);
  c[18] = shortDate(orToday(l.statusDate));
  c[20] = l.editionName;
  c[21] = l.promoterName;
  c[22] = l.vehicleCode;
  c[23] = l.vehicleName;
  c[24] = l.dropCode;
  c[25] = l.dropName;
  c[26] = flagText(l.slipNotNeeded);
  c[27] = flagText(l.billBonusNotNeeded);
  c[28] = l.areaCode;
  c[29] = l.areaName;
  c[30] = QString::number(l.showTarget);
  return c;
}

QDateEdit* dateBox(QWidget* parent, const char* name) {
  auto* d = named(new DateBox(parent), name);
  d->setLocale(QLocale::c());
  d->setDisplayFormat("dd-MMM-yyyy");
  d->setCalendarPopup(true);
  d->setDate(today());
  return d;
}

}  // namespace

frmAgentMaster::frmAgentMaster() {
  setObjectName("frmAgentMaster");
  setWindowTitle("Agent Master");
  auto* outer = new QVBoxLayout(this);
  Label3 = named(headingLabel("Agent Master", this), "Label3");
  Label3->setAlignment(Qt::AlignCenter);
  outer->addWidget(Label3);

  SSTab = named(new QTabWidget(this), "SSTab");
  auto* agentPage = new QWidget;
  auto* memberPage = new QWidget;
  SSTab->addTab(agentPage, "Agent Details");
  SSTab->addTab(memberPage, "Membership Details");
  buildAgentDetails(agentPage);
  buildMembershipDetails(memberPage);
  outer->addWidget(SSTab);
  PicPhoto = named(new QLabel(this), "PicPhoto");
  PicPhoto->hide();

  auto* buttons = new QHBoxLayout;
  TxStatus = named(new QLabel("Disabled", this), "TxStatus");
  TxStatus->setStyleSheet("QLabel { color: red; font-weight: bold; }");
  TxStatus->hide();
  buttons->addWidget(TxStatus);
  buttons->addStretch();
  auto button = [&](const char* name, const char* caption) {
    auto* b = named(new QPushButton(caption, this), name);
    buttons->addWidget(b);
    return b;
  };
  cmSmS = button("cmSmS", "SMS");
  CmNew = button("CmNew", "New - F2");
  CmEdit = button("CmEdit", "Edit - F3");
  CmCancel = button("CmCancel", "Cancel - F8");
  CmClose = button("CmClose", "Close - F9");
  outer->addLayout(buttons);

  connect(CmNew, &QPushButton::clicked, this, &frmAgentMaster::CmNew_Click);
  connect(CmEdit, &QPushButton::clicked, this, &frmAgentMaster::CmEdit_Click);
  connect(CmCancel, &QPushButton::clicked, this, &frmAgentMaster::CmCancel_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  connect(cmSmS, &QPushButton::clicked, this, &frmAgentMaster::sendSms);
  connect(CmUploadImage, &QPushButton::clicked, this, &frmAgentMaster::uploadImage);
  connect(CmAppend, &QPushButton::clicked, this, [this] { trap([this] { appendLine(); }); });
  connect(GrAgent, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    if (i.isValid()) selectLine(i.row());
  });
  connect(GrAgent, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    if (i.isValid()) removeLine(i.row());
  });
  wireRules();
  centreOnFirstShow(this);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });

  // Opening: the working product's bill cycle, the list, the lists of types, view mode.
  trap([this] { billCycle_ = workingBillCycle(); });
  fillGrid();
  CbAgentType->addItems(kAgentTypeNames);
  CbAgentType->setCurrentIndex(0);
  CbSaleType->addItems(kSaleTypeNames);
  CbSaleType->setCurrentIndex(-1);
  TxMargin->setText("0");
  TxMargin->setEnabled(false);
  CmUploadImage->setEnabled(false);
  SetEntryMode(false);
  SSTab->setCurrentIndex(0);
  if (!ctx().SelectedCode.isEmpty()) {
    const QString serial = ctx().SelectedCode;
    trap([&] { ShowAgent(serial); });
    ctx().SelectedCode.clear();
  }
}

void frmAgentMaster::buildAgentDetails(QWidget* page) {
  auto* sides = new QHBoxLayout(page);
  auto* g = new QGridLayout;
  sides->addLayout(g, 1);
  auto edit = [&](const char* name) { return named(new QLineEdit(page), name); };
  auto row = [&](int r, const QString& label, QWidget* a, QWidget* b = nullptr) {
    g->addWidget(new QLabel(label, page), r, 0);
    g->addWidget(a, r, 1, 1, b ? 1 : 3);
    if (b) g->addWidget(b, r, 2, 1, 2);
  };
  LbSerialNo = named(new QLabel(page), "LbSerialNo");
  LbSerialNo->setFrameShape(QFrame::Panel);
  LbSerialNo->setFrameShadow(QFrame::Sunken);
  row(0, "Serial No", LbSerialNo);
  row(1, "Agent Name", TxAgentName = edit("TxAgentName"));
  row(2, "Location", TxLocation = edit("TxLocation"));
  row(3, "Address 1", Txaddress1 = edit("Txaddress1"));
  row(4, "Address 2", TxAddress2 = edit("TxAddress2"));
  row(5, "Address 3", TxAddress3 = edit("TxAddress3"));
  row(6, "Phone", TxPhone = edit("TxPhone"));
  row(7, "Date of Birth", DtDOB = dateBox(page, "DtDOB"));
  CbAgentType = named(new QComboBox(page), "CbAgentType");
  CbCharacter = named(new QComboBox(page), "CbCharacter");
  CbCharacter->setEditable(true);
  row(8, "Agent Type", CbAgentType);
  row(9, "Character", CbCharacter);
  row(10, "Region", TxRegionCode = edit("TxRegionCode"), TxRegionName = edit("TxRegionName"));
  ChExclusive = named(new QCheckBox("Exclusive Agent", page), "ChExclusive");
  ChMalayalam = named(new QCheckBox("Print Slip in Malayalam", page), "ChMalayalam");
  ChStall = named(new QCheckBox("Stall Agency", page), "ChStall");
  CbSaleType = named(new QComboBox(page), "CbSaleType");
  g->addWidget(ChExclusive, 11, 1);
  g->addWidget(ChStall, 11, 2);
  g->addWidget(ChMalayalam, 12, 1);
  g->addWidget(CbSaleType, 12, 2);

  auto* mal = new QGroupBox("Malayalam", page);
  auto* mg = new QGridLayout(mal);
  TxMalName = named(new QLineEdit(mal), "TxMalName");
  TxMalLocation = named(new QLineEdit(mal), "TxMalLocation");
  mg->addWidget(new QLabel("Name", mal), 0, 0);
  mg->addWidget(TxMalName, 0, 1);
  mg->addWidget(new QLabel("Location", mal), 1, 0);
  mg->addWidget(TxMalLocation, 1, 1);
  g->addWidget(mal, 13, 0, 1, 4);

  auto* photo = new QVBoxLayout;
  photo->addWidget(new QLabel("Agent Photo", page));
  Picture1 = named(new QLabel(page), "Picture1");
  Picture1->hide();
  Picture2 = named(new QLabel(page), "Picture2");
  Picture2->setFixedSize(twips(1800), twips(2100));
  Picture2->setFrameShape(QFrame::Box);
  photo->addWidget(Picture2);
  CmUploadImage = named(new QPushButton("Upload Image", page), "CmUploadImage");
  photo->addWidget(CmUploadImage);
  photo->addStretch();
  sides->addLayout(photo);
  g->setRowStretch(14, 1);
}

void frmAgentMaster::buildMembershipDetails(QWidget* page) {
  auto* g = new QGridLayout(page);
  auto edit = [&](const char* name) { return named(new QLineEdit(page), name); };
  auto check = [&](const char* name, const char* caption) { return named(new QCheckBox(caption, page), name); };
  auto row = [&](int r, const QString& label, QWidget* a, QWidget* b = nullptr) {
    g->addWidget(new QLabel(label, page), r, 0);
    g->addWidget(a, r, 1);
    if (b) g->addWidget(b, r, 2);
  };
  row(0, "Agent Code", TxAgentCode = edit("TxAgentCode"));
  LbProductName = named(new QLabel(page), "LbProductName");
  LbPromoterName = named(new QLabel(page), "LbPromoterName");
  row(1, "Product", TxProductCode = edit("TxProductCode"), LbProductName);
  row(2, "Promoter", TxPromoterCode = edit("TxPromoterCode"), LbPromoterName);
  row(3, "Edition", TxEditionCode = edit("TxEditionCode"), TxEditionName = edit("TxEditionName"));
  row(4, "Route", TxVehicleCode = edit("TxVehicleCode"), TxVehicleName = edit("TxVehicleName"));
  row(5, "Dropping Point", TxDroppingPoint = edit("TxDroppingPoint"), TxDropName = edit("TxDropName"));
  row(6, "Area", TxAreaCode = edit("TxAreaCode"), TxAreaName = edit("TxAreaName"));
  row(7, "Date of Joining", DtDOJ = dateBox(page, "DtDOJ"));
  row(8, "Commission", TxCommission = edit("TxCommission"), ChCommission = check("ChCommission", "Commission in %"));
  row(9, "Sec. Contr", TxSecurityDeposit = edit("TxSecurityDeposit"),
      ChSecPer = check("ChSecPer", "Sec Contr in %"));
  ChSalary = check("ChSalary", "Salary Agent");
  g->addWidget(ChSalary, 10, 0);
  row(11, "Margin", TxMargin = edit("TxMargin"));
  ChDisable = check("ChDisable", "Disable Agent From");
  g->addWidget(ChDisable, 12, 0);
  g->addWidget(DtDisabled = dateBox(page, "DtDisabled"), 12, 1);
  LbCurrentCopy = named(new QLabel(page), "LbCurrentCopy");
  row(13, "Current Copy", LbCurrentCopy);

  auto* settings = new QGroupBox("Settings", page);
  auto* sl = new QVBoxLayout(settings);
  sl->addWidget(ChkBill = named(new QCheckBox("Bill Print Needed", settings), "ChkBill"));
  sl->addWidget(ChkSlip = named(new QCheckBox("Slip Print Not Needed", settings), "ChkSlip"));
  sl->addWidget(ChBillBonus = named(new QCheckBox("Bill Bonus Not Needed", settings), "ChBillBonus"));
  g->addWidget(settings, 14, 0, 1, 3);
  g->addWidget(new QLabel("Bank", page), 15, 0);
  g->addWidget(TxBank = edit("TxBank"), 15, 1, 1, 2);
  row(16, "Account No", TxAccountNo = edit("TxAccountNo"));
  CmAppend = named(new QPushButton("Add To List ", page), "CmAppend");
  g->addWidget(CmAppend, 17, 1);

  auto* products = new QGroupBox("Products", page);
  auto* pl = new QVBoxLayout(products);
  GrAgent = named(new GridView(products), "GrAgent");
  model_ = new GridModel(kGridColumns, this);
  model_->setPadding(kEmptyLines, 1, 0);
  QStringList headers{"",        "Code",          "Product Name", "Copy",     "Promoter",    "Dropping Point",
                      "Sec. Deposit", "Sec. Amt", "Product Code", "Promoter Code", "DOJ",   "Comm %",
                      "Comm Amt.", "Route",      "Salary",        "Margin Copies", "Bill Required", "Status",
                      "Status Date", "Serial No"};
  while (headers.size() < kGridColumns) headers << QString();
  model_->setHeaders(headers);
  GrAgent->setModel(model_);
  for (int c = 0; c < kGridColumns; ++c) GrAgent->setColumnTwips(c, c == 1 ? 900 : c == 2 ? 3300 : c == 3 ? 600 : 0);
  GrAgent->setMinimumWidth(GrAgent->visibleWidth() + 40);
  pl->addWidget(GrAgent);
  g->addWidget(products, 0, 3, 18, 1);
  fitBoxesToColumns(ctx().FinDb, "circ_agmaster",
                    {{TxAgentName, "agent_name"}, {TxLocation, "agent_location"}, {Txaddress1, "agent_add1"},
                     {TxAddress2, "agent_add2"}, {TxAddress3, "agent_add3"}, {TxPhone, "agent_phone"},
                     {TxMalName, "agent_mal_name"}, {TxMalLocation, "agent_mal_loc"}, {TxAccountNo, "agent_ac_no"}});
}

// ---- field rules ----

void frmAgentMaster::wireRules() {
  // A changed code empties its name and what depends on it.
  auto empties = [this](QLineEdit* code, QList<QWidget*> dependents) {
    connect(code, &QLineEdit::textChanged, this, [dependents] {
      for (QWidget* w : dependents) {
        if (auto* box = qobject_cast<QLineEdit*>(w)) box->clear();
        else if (auto* label = qobject_cast<QLabel*>(w)) label->clear();
      }
    });
  };
  empties(TxRegionCode, {TxRegionName});
  empties(TxProductCode, {LbProductName, TxPromoterCode});
  empties(TxPromoterCode, {LbPromoterName});
  empties(TxEditionCode, {TxEditionName});
  empties(TxVehicleCode, {TxVehicleName, TxDroppingPoint});
  empties(TxAreaCode, {TxAreaName});
  empties(TxDroppingPoint, {TxDropName});

  connect(ChCommission, &QCheckBox::toggled, this, [this] { TxCommission->setText("0"); });
  connect(ChSecPer, &QCheckBox::toggled, this, [this] { TxSecurityDeposit->setText("0"); });
  connect(ChSalary, &QCheckBox::toggled, this, [this](bool ticked) {
    TxMargin->setEnabled(ticked);
    if (!ticked) TxMargin->setText("0");
  });
  connect(ChDisable, &QCheckBox::toggled, this, &frmAgentMaster::onDisableToggled);
  connect(TxAgentCode, &QLineEdit::editingFinished, this, [this] {
    const QString upper = agentCodeOnLeave(TxAgentCode->text());
    if (upper != TxAgentCode->text()) TxAgentCode->setText(upper);
  });

  installKeyFilter(TxSecurityDeposit, signedAmountKey);
  installKeyFilter(TxCommission, signedAmountKey);
  for (QLineEdit* b : {TxAgentName, TxLocation, Txaddress1, TxAddress2, TxAddress3, TxPhone, TxRegionCode, TxRegionName,
                       TxMalName, TxMalLocation, TxBank, TxAccountNo, TxAgentCode, TxProductCode, TxPromoterCode,
                       TxEditionCode, TxEditionName, TxVehicleCode, TxAreaCode, TxSecurityDeposit, TxCommission,
                       TxMargin})
    selectAllOnFocus(b);
}

void frmAgentMaster::onDisableToggled(bool ticked) {
  DtDisabled->setDate(today());
  if (ticked) {
    const FieldCheck refusal = disableRefusal(LbCurrentCopy->text());
    if (!refusal.ok()) {
      info(refusal.message);
      ChDisable->setChecked(false);  // runs this rule again, unticked
      return;
    }
    if (editState_) showStatusOf(true);
  } else {
    showStatusOf(false);
  }
  ChDisable->setText(disableCaption(ticked));
}

void frmAgentMaster::showStatusOf(bool ticked) {
  TxStatus->setText("Disabled");
  TxStatus->setVisible(ticked);
}

// ---- modes ----

void frmAgentMaster::SetEntryMode(bool on) {
  entry_ = on;
  for (QWidget* w : QList<QWidget*>{
           TxAgentCode,   TxAgentName,    Txaddress1,    TxAddress2,    TxAddress3,     TxLocation,   TxPhone,
           TxDropName,    TxRegionCode,   TxRegionName,  ChExclusive,   ChSalary,       CbCharacter,  TxVehicleCode,
           TxVehicleName, TxEditionCode,  TxEditionName, TxAreaCode,    TxAreaName,     TxDroppingPoint, ChMalayalam,
           TxMalName,     TxMalLocation,  TxProductCode, TxPromoterCode, TxSecurityDeposit, DtDOB,     DtDOJ,
           CbAgentType,   ChCommission,   TxCommission,  ChkBill,       CbSaleType,     ChStall,      ChBillBonus,
           ChkSlip,       ChSecPer,       TxAccountNo,   TxBank,        CmCancel,       CmAppend,     PicPhoto,
           ChDisable,     DtDisabled})
    w->setEnabled(on);
  CmEdit->setEnabled(!on);
  CmClose->setEnabled(!on);
  if (on && !mayEditSalaryAndBank(ctx().UserId))
    for (QWidget* w : QList<QWidget*>{ChSalary, TxBank, TxAccountNo}) w->setEnabled(false);
  CmNew->setText(on ? "Save - F5" : "New - F2");
}

void frmAgentMaster::ClearAgentFields() {
  // Every field starts empty: nothing of an agent shown before (its bank and account above
  // all) passes to the new one. A new agent prints its slip in Malayalam by default.
  emptyWindow();
  PicPhoto->clear();
  ChMalayalam->setChecked(true);
  ChDisable->setEnabled(true);
  CbAgentType->setCurrentIndex(0);
}

void frmAgentMaster::applyDefaults() {
  // Each tick before its value: the tick's rule resets the value.
  const AgentDefaults d = newAgentDefaults(ctx().ProductCode);
  if (d.securityPercent) ChSecPer->setChecked(*d.securityPercent);
  if (d.security) TxSecurityDeposit->setText(*d.security);
  if (d.billPrint) ChkBill->setChecked(*d.billPrint);
  if (d.commissionPercent) ChCommission->setChecked(*d.commissionPercent);
  if (d.commission) TxCommission->setText(*d.commission);
}

// ---- showing an agent ----

void frmAgentMaster::emptyWindow() {
  loadedImage_.clear();
  LbSerialNo->clear();
  for (QLineEdit* b : {TxAgentName, TxLocation, Txaddress1, TxAddress2, TxAddress3, TxPhone, TxRegionCode,
                       TxRegionName, TxMalName, TxMalLocation, TxBank, TxAccountNo, TxAgentCode, TxProductCode,
                       TxPromoterCode, TxEditionCode, TxEditionName, TxVehicleCode, TxVehicleName, TxDroppingPoint,
                       TxDropName, TxAreaCode, TxAreaName})
    b->clear();
  LbProductName->clear();
  LbPromoterName->clear();
  // Unticking resets the values to "0"; the window starts with them empty.
  for (QCheckBox* c : {ChExclusive, ChMalayalam, ChStall, ChCommission, ChSecPer, ChSalary, ChDisable, ChkBill, ChkSlip,
                       ChBillBonus})
    c->setChecked(false);
  TxSecurityDeposit->clear();
  TxCommission->clear();
  TxMargin->setText("0");
  CbAgentType->setCurrentIndex(-1);
  CbCharacter->setEditText(QString());
  CbSaleType->setCurrentIndex(-1);
  DtDOB->setDate(today());
  DtDOJ->setDate(today());
  DtDisabled->setDate(today());
  LbCurrentCopy->clear();
  TxStatus->hide();
  bankCode_.clear();
  lines_.clear();
  fillGrid();
  showPhoto({});
  photo_.clear();
  photoChanged_ = false;
  CmUploadImage->setEnabled(false);
}

void frmAgentMaster::ShowAgent(const QString& serial) {
  emptyWindow();
  const std::optional<AgentRecord> found = loadAgent(serial);
  if (!found) return;
  const AgentRecord& a = *found;
  loadedImage_ = a.loadedImage;
  LbSerialNo->setText(a.serial);
  TxAgentName->setText(a.name);
  TxLocation->setText(a.location);
  Txaddress1->setText(a.address1);
  TxAddress2->setText(a.address2);
  TxAddress3->setText(a.address3);
  TxPhone->setText(a.phone);
  CbAgentType->setCurrentIndex(a.agentType >= 0 && a.agentType < CbAgentType->count() ? a.agentType : -1);
  DtDOB->setDate(orToday(a.dob));
  ChMalayalam->setChecked(a.malayalamSlip);
  TxMalName->setText(a.malayalamName);
  TxMalLocation->setText(a.malayalamLocation);
  TxRegionCode->setText(a.regionCode);
  TxRegionName->setText(a.regionName);
  // "Disable Agent From" shows the first line's status.
  ChDisable->setChecked(a.lines.first().disabled);
  DtDisabled->setDate(orToday(a.lines.first().statusDate));
  TxAccountNo->setText(a.accountNo);
  bankCode_ = a.bankCode;
  TxBank->setText(a.bankText);
  ChExclusive->setChecked(a.exclusive);
  CbCharacter->setEditText(a.character);
  ChStall->setChecked(a.stall);
  CbSaleType->setCurrentIndex(a.saleType >= 0 && a.saleType < CbSaleType->count() ? a.saleType : -1);
  lines_ = a.lines;
  fillGrid();

  photo_ = a.photo;
  CmUploadImage->setEnabled(a.photo.isEmpty());
  if (!a.photo.isEmpty()) {
    // The photo is also left in the data folder, as "newimage.jpg".
    QSaveFile file(Config::dataFolder() + "/newimage.jpg");
    if (file.open(QIODevice::WriteOnly) && file.write(a.photo) == a.photo.size()) file.commit();
    showPhoto(a.photo);
  }
}

void frmAgentMaster::showPhoto(const QByteArray& bytes) {
  QPixmap picture;
  if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
    Picture1->clear();
    Picture2->clear();
    return;
  }
  Picture1->setPixmap(picture);
  Picture1->resize(picture.size());
  Picture2->setPixmap(picture.scaled(Picture2->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// ---- New, Save, Edit, Cancel ----

void frmAgentMaster::CmNew_Click() {
  if (!yearOpenForChanges() || hourglassShown()) return;
  Hourglass busy;
  trap([this] {
    if (!entry_) {
      ClearAgentFields();
      applyDefaults();
      LbSerialNo->setText(NumberSetupValue("AGENT_" + ctx().UnitCode));
      SetEntryMode(true);
      DtDisabled->setDate(today());
      // The photo of a new agent is stored with it.
      CmUploadImage->setEnabled(true);
      SSTab->setCurrentIndex(0);
      TxAgentName->setFocus();
      return;
    }
    if (editState_) storeEditedAgent();
    else storeNewAgent();
  });
}

AgentRecord frmAgentMaster::recordFromFields() const {
  AgentRecord a;
  a.serial = LbSerialNo->text();
  a.name = TxAgentName->text();
  a.location = TxLocation->text();
  a.address1 = Txaddress1->text();
  a.address2 = TxAddress2->text();
  a.address3 = TxAddress3->text();
  a.phone = TxPhone->text();
  a.dob = DtDOB->date();
  a.regionCode = TxRegionCode->text();
  a.malayalamSlip = ChMalayalam->isChecked();
  a.malayalamName = TxMalName->text();
  a.malayalamLocation = TxMalLocation->text();
  a.exclusive = ChExclusive->isChecked();
  a.agentType = CbAgentType->currentIndex();
  a.character = CbCharacter->currentText();
  a.stall = ChStall->isChecked();
  a.saleType = CbSaleType->currentIndex();
  a.bankCode = bankCode_;
  a.accountNo = TxAccountNo->text();
  a.lines = lines_;
  a.photo = photo_;
  a.photoChanged = photoChanged_;
  return a;
}

void frmAgentMaster::storeNewAgent() {
  const QString firstCode = lines_.isEmpty() ? QString() : lines_.first().agentCode;
  const FieldCheck check = checkNewAgent({.name = TxAgentName->text(),
                                          .agentTypeIndex = CbAgentType->currentIndex(),
                                          .address1 = Txaddress1->text(),
                                          .dob = DtDOB->date(),
                                          .doj = DtDOJ->date(),
                                          .malayalamSlip = ChMalayalam->isChecked(),
                                          .malayalamName = TxMalName->text(),
                                          .malayalamLocation = TxMalLocation->text(),
                                          .regionCode = TxRegionCode->text(),
                                          .firstLineCode = firstCode});
  if (!check.ok()) {
    info(check.message);
    focusControl(check.focus);
    return;
  }
  AgentRecord a = recordFromFields();
  const AgentSaveResult saved = saveNewAgent(a);
  if (!saved.ok) {
    focusControl(saved.focus);
    return;
  }
  // The serial is taken again inside the save; the one stored is shown.
  LbSerialNo->setText(a.serial);
  photoChanged_ = false;
  SetEntryMode(false);
}

void frmAgentMaster::storeEditedAgent() {
  const FieldCheck check = checkEditedAgent(lines_.isEmpty() ? QString() : lines_.first().agentCode);
  if (!check.ok()) {
    info(check.message);
    focusControl(check.focus);
    return;
  }
  AgentRecord a = recordFromFields();
  a.serial = serialUnderEdit_;
  a.loadedImage = loadedImage_;
  const AgentSaveResult saved = saveEditedAgent(a);
  if (saved.changedElsewhere) {
    editState_ = false;
    SetEntryMode(false);
    ShowAgent(serialUnderEdit_);
    return;
  }
  if (!saved.ok) {
    focusControl(saved.focus);
    return;
  }
  editState_ = false;
  SetEntryMode(false);
  // Shown again as stored: a line's area may have gone to all the agent's lines.
  ShowAgent(serialUnderEdit_);
}

void frmAgentMaster::CmEdit_Click() {
  if (!yearOpenForChanges()) return;
  editState_ = true;
  serialUnderEdit_ = LbSerialNo->text();
  SetEntryMode(true);
  if (!mayEditStallAndStatus(ctx().UserId))
    for (QWidget* w : QList<QWidget*>{ChStall, ChDisable, DtDisabled}) w->setEnabled(false);
}

void frmAgentMaster::CmCancel_Click() {
  trap([this] {
    if (!ctx().SelectedCode.isEmpty()) {
      const QString serial = ctx().SelectedCode;
      ShowAgent(serial);
      ctx().SelectedCode.clear();
    } else if (editState_) {
      // Nothing of the edit was stored: the agent is shown as it is stored.
      ShowAgent(serialUnderEdit_);
    }
  });
  SetEntryMode(false);
  editState_ = false;
  TxMargin->setEnabled(false);
}

// ---- the product lines ----

void frmAgentMaster::fillGrid() {
  QVector<QStringList> rows;
  for (const AgentLine& l : lines_) rows << lineColumns(l);
  model_->setRecords(rows);
}

void frmAgentMaster::appendLine() {
  const FieldCheck check = checkLineEntry({.agentCode = TxAgentCode->text(),
                                           .productCode = TxProductCode->text(),
                                           .productName = LbProductName->text(),
                                           .promoterCode = TxPromoterCode->text(),
                                           .promoterName = LbPromoterName->text(),
                                           .editionCode = TxEditionCode->text(),
                                           .securityText = TxSecurityDeposit->text(),
                                           .areaCode = TxAreaCode->text(),
                                           .dropCode = TxDroppingPoint->text(),
                                           .commissionText = TxCommission->text(),
                                           .commissionPercent = ChCommission->isChecked(),
                                           .marginText = TxMargin->text(),
                                           .salaryAgent = ChSalary->isChecked()});
  if (!check.ok()) {
    info(check.message);
    focusControl(check.focus);
    return;
  }
  AgentLine l;
  l.agentCode = TxAgentCode->text();
  l.productCode = TxProductCode->text();
  l.productName = LbProductName->text();
  l.promoterCode = TxPromoterCode->text();
  l.promoterName = LbPromoterName->text();
  l.editionCode = TxEditionCode->text();
  l.editionName = TxEditionName->text();
  l.vehicleCode = TxVehicleCode->text();
  l.vehicleName = TxVehicleName->text();
  l.dropCode = TxDroppingPoint->text();
  l.dropName = TxDropName->text();
  l.areaCode = TxAreaCode->text();
  l.areaName = TxAreaName->text();
  l.doj = DtDOJ->date();
  l.commission = leadingNumber(TxCommission->text());
  l.commissionPercent = ChCommission->isChecked();
  l.securityContribution = leadingNumber(TxSecurityDeposit->text());
  l.securityPercent = ChSecPer->isChecked();
  l.salaryAgent = ChSalary->isChecked();
  l.marginCopies = static_cast<int>(leadingNumber(TxMargin->text()).paise() / 100);
  l.disabled = ChDisable->isChecked();
  l.statusDate = DtDisabled->date();
  l.billPrint = ChkBill->isChecked();
  l.slipNotNeeded = ChkSlip->isChecked();
  l.billBonusNotNeeded = ChBillBonus->isChecked();
  l.currentCopies = static_cast<int>(leadingNumber(LbCurrentCopy->text()).paise() / 100);
  // Stored with the edited agent at Save; outside an edit only the list changes.
  l.changed = editState_;
  const int row = lineIndexForProduct(lines_, l.productCode);
  if (row >= 0) {
    l.showTarget = lines_[row].showTarget;
    lines_[row] = l;
  } else {
    lines_ << l;
  }
  fillGrid();

  // Ready for the next line; the rules of the fields run as they change.
  for (QLineEdit* b : {TxAgentCode, TxProductCode, TxPromoterCode, TxSecurityDeposit, TxDroppingPoint}) b->clear();
  ChCommission->setChecked(false);
  TxCommission->clear();
  TxEditionCode->clear();
  TxAreaCode->clear();
  ChSalary->setChecked(false);
  TxMargin->setText("0");
  ChkBill->setChecked(false);
  focusControl("TxAgentCode");
  ChDisable->setChecked(false);
  ChkSlip->setChecked(false);
  TxVehicleCode->clear();
  ChSecPer->setChecked(false);
  ChBillBonus->setChecked(false);
}

void frmAgentMaster::selectLine(int row) {
  if (row < 0 || row >= lines_.size()) return;
  const AgentLine l = lines_[row];
  // Each code before its name, the route before the dropping point, each tick before its value.
  TxAgentCode->setText(l.agentCode.toUpper());
  TxProductCode->setText(l.productCode);
  LbProductName->setText(l.productName);
  LbCurrentCopy->setText(QString::number(l.currentCopies));
  TxPromoterCode->setText(l.promoterCode);
  LbPromoterName->setText(l.promoterName);
  ChSecPer->setChecked(l.securityPercent);
  TxSecurityDeposit->setText(plainNumber(l.securityContribution));
  DtDOJ->setDate(orToday(l.doj));
  ChCommission->setChecked(l.commissionPercent);
  TxCommission->setText(plainNumber(l.commission));
  TxEditionCode->setText(l.editionCode);
  ChSalary->setChecked(l.salaryAgent);
  TxMargin->setText(QString::number(l.marginCopies));
  ChkBill->setChecked(l.billPrint);
  ChDisable->setChecked(l.disabled);
  DtDisabled->setDate(orToday(l.statusDate));
  TxEditionName->setText(l.editionName);
  TxVehicleCode->setText(l.vehicleCode);
  TxVehicleName->setText(l.vehicleName);
  TxDroppingPoint->setText(l.dropCode);
  TxDropName->setText(l.dropName);
  ChkSlip->setChecked(l.slipNotNeeded);
  ChBillBonus->setChecked(l.billBonusNotNeeded);
  TxAreaCode->setText(l.areaCode.trimmed());
  TxAreaName->setText(l.areaName.trimmed());
}

void frmAgentMaster::removeLine(int row) {
  if (row < 0 || row >= lines_.size()) return;
  if (!platform().ask("Do You want to remove this item", Icon::Information, Buttons::OkCancel, kAppTitle)) return;
  // Only the list changes: a stored line stays stored.
  lines_.removeAt(row);
  fillGrid();
}

// ---- lookups ----

QStringList frmAgentMaster::pick(const LookupQuery& q) {
  WorkingContext& c = ctx();
  c.clearLookupResults();
  frmListView::ShowForm(q.request());
  const QStringList chosen{c.LookupResult1, c.LookupResult2, c.LookupResult3};
  c.clearLookupResults();
  return chosen;
}

void frmAgentMaster::lookup(QWidget* box) {
  // Code first: its change empties the name, which is set after it.
  auto into = [this](const LookupQuery& q, QLineEdit* code, auto* name, bool blanks) {
    const QStringList r = pick(q);
    code->setText(r[0]);
    name->setText(blanks ? shownLookupName(r[1]) : r[1]);
  };
  const QString product = TxProductCode->text();
  if (box == TxRegionCode) into(regionLookup(), TxRegionCode, TxRegionName, true);
  else if (box == TxProductCode) into(productLookup(), TxProductCode, LbProductName, true);
  else if (box == TxEditionCode) into(editionLookup(product), TxEditionCode, TxEditionName, false);
  else if (box == TxVehicleCode) into(routeLookup(product), TxVehicleCode, TxVehicleName, true);
  else if (box == TxAreaCode) into(areaLookup(billCycle_), TxAreaCode, TxAreaName, false);
  else if (box == TxDroppingPoint) into(droppingPointLookup(TxVehicleCode->text()), TxDroppingPoint, TxDropName, true);
  else if (box == TxPromoterCode) {
    if (const std::optional<LookupQuery> q = promoterLookup(product)) into(*q, TxPromoterCode, LbPromoterName, true);
  } else if (box == TxBank) {
    const QStringList r = pick(bankLookup(TxBank->text()));
    bankCode_ = r[0];
    TxBank->setText(r[0].isEmpty() ? QString() : r[1] + ", " + r[2]);
  }
}

// ---- SMS and photo ----

void frmAgentMaster::sendSms() {
  if (!ctx().isSuperUser()) return;
  trap([this] {
    // The dues of the agent code in the box, as it stands (an empty box has none).
    const QString message = dueMessage(TxAgentName->text(), agentDueAmount(TxAgentCode->text()));
    QWidget* sms = WindowRegistry::open("frmSendSMS");
    if (!sms) return;
    QMetaObject::invokeMethod(sms, "SetValues", Q_ARG(QString, TxPhone->text()), Q_ARG(QString, message));
    sms->setFocus();
  });
}

void frmAgentMaster::uploadImage() {
  const QString path = platform().openFileName("Upload Image", QString(), "Image File (*.jpg)");
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    info("The picture " + path + " could not be read.   ");
    return;
  }
  const QByteArray bytes = file.readAll();
  Picture1->setProperty("tag", path);
  if (entry_) {
    // Stored with the agent at Save.
    photo_ = bytes;
    photoChanged_ = true;
  } else {
    bool stored = false;
    trap([&] { stored = storeAgentPhoto(LbSerialNo->text(), bytes); });
    if (!stored) return;
    photo_ = bytes;
  }
  showPhoto(bytes);
  CmUploadImage->setEnabled(false);
}

// ---- keys ----

void frmAgentMaster::trap(const std::function<void()>& action) {
  try {
    action();
  } catch (const DbError& e) {
    info(e.text());
  } catch (const NumberSeriesMissing&) {
    // The number-setup message has been shown.
  }
}

QWidget* frmAgentMaster::fieldOf(QWidget* receiver) const {
  // Keys typed into a date picker or the character box reach their inner edit box.
  QWidget* parent = receiver ? receiver->parentWidget() : nullptr;
  if (parent && (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent))) return parent;
  return receiver;
}

bool frmAgentMaster::onKey(QKeyEvent* e, QWidget* receiver) {
  QWidget* field = fieldOf(receiver);
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  if (field == ChDisable) showStatusOf(ChDisable->isChecked());
  switch (e->key()) {
    case Qt::Key_F2:
      if (!entry_) CmNew_Click();
      return true;
    case Qt::Key_F5:
      CmNew_Click();
      return true;
    case Qt::Key_F3:
      if (CmEdit->isEnabled()) CmEdit_Click();
      return true;
    case Qt::Key_F8:
      CmCancel_Click();
      return true;
    case Qt::Key_F9:
    case Qt::Key_Escape:
      close();
      return true;
    case Qt::Key_U:
      if (mods == Qt::AltModifier) {
        selectLine(GrAgent->currentRow());
        return true;
      }
      if (mods == Qt::ControlModifier) {
        trap([this] { appendLine(); });
        return true;
      }
      return false;
    case Qt::Key_F1:
      if (field->isEnabled() && qobject_cast<QLineEdit*>(field)) trap([&] { lookup(field); });
      return true;
    case Qt::Key_Delete:
      if (field == TxEditionCode) {
        TxEditionCode->clear();
        return true;
      }
      if (field == TxBank) {
        // The bank shown and the code kept with it go together.
        TxBank->clear();
        bankCode_.clear();
        return true;
      }
      if (field == TxAreaCode) TxAreaName->clear();
      return false;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      if (auto* button = qobject_cast<QPushButton*>(field)) {
        if (button->isEnabled()) button->click();
        return true;
      }
      const QString next = nextFieldOnEnter(field->objectName(), TxRegionCode->text(), ChSalary->isChecked());
      if (next.isEmpty()) return false;
      if (next != field->objectName()) focusControl(next);
      return true;
    }
    default:
      return false;
  }
}

void frmAgentMaster::focusControl(const QString& name) {
  if (name.isEmpty()) return;
  QWidget* w = findChild<QWidget*>(name);
  if (!w) return;
  for (int i = 0; i < SSTab->count(); ++i)
    if (SSTab->widget(i)->isAncestorOf(w)) SSTab->setCurrentIndex(i);
  w->setFocus();
}

CIRC_REGISTER_WINDOW(frmAgentMaster);

}  // namespace circ
