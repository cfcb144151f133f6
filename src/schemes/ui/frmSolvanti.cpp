#include "schemes/ui/frmSolvanti.h"

#include <QGridLayout>
#include <QMenu>
#include <QSqlQuery>

#include "common/core/Audit.h"
#include "common/core/ClosedDates.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "schemes/core/BrivoEntries.h"
#include "schemes/core/DealLookups.h"
#include "schemes/ui/frmEditYQ.h"

namespace circ {

namespace {

const QString kCellDate = QStringLiteral("dd-MMM-yyyy");

QList<DealGrid::Column> lineColumns() {
  return {{"", 0},
          {"Yq Ag.code", 950, true},
          {"Agent Name", 2500},
          {"Sub.Code", 1500, true},
          {"Subscriber", 2500},
          {"Start Date", 1300, true, true},
          {"Dist.Ag. code", 1000, true},
          {"Dist.Agent", 2500},
          {"Dist. Chg", 1000},
          {"Status", 1000, true},
          {"Status Date", 1000, true, true},
          {"", 0},
          {"", 0},
          {"Copies", 800, true, false, true, true},
          {"Status Code", 0},
          {"Flag", 0}};
}

QList<DealGrid::Column> groupColumns() {
  return {{"", 0}, {"Code", 1200, true}, {"Group Name", 2300}, {"Amount", 1300, true, false, true, true}, {"", 0}};
}


// The number a text begins with, 0 when it begins with none.
Money leading(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*\\d*\\.?\\d+"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? Money::parse(m.captured(0).trimmed()) : Money();
}

}  // namespace

frmSolvanti::frmSolvanti() {
  setObjectName("frmSolvanti");
  setCaption("Solvanti", "Solvanti");
  LbSerialNo = addCodeLabel("Serial No", "LbSerialNo");
  TxYqNo = addBox("TxYqNo", "", nullptr);
  TxYqNo->setAlignment(Qt::AlignRight);
  DTYQ = named(new QDateEdit(today()), "DTYQ");
  DTYQ->setDisplayFormat(kCellDate);
  DTYQ->setCalendarPopup(true);
  addRow("Date", {DTYQ});
  TxClientName = addBox("TxClientName", "Client Name");
  TxClientAddress = addBox("TxClientAddress", "Address");
  CbCancassedBy = addComboBox("CbCancassedBy", "Canvassed By", {"Agent", "Promoter", "Inspector", "Others", "Staff"});
  TxCanvasCode = addBox("TxCanvasCode", "", nullptr);
  TxCanvasName = addBox("TxCanvasName", "", TxCanvasCode);
  lock(TxCanvasName);
  TxProductCode = addBox("TxProductCode", "Product");
  TxProductName = addBox("TxProductName", "", TxProductCode);
  lock(TxProductCode);
  lock(TxProductName);
  TxDealAmt = named(new AmountEdit(this, 12, 2, false, 1), "TxDealAmt");
  TxRate = named(new AmountEdit(this, 12, 2, false, 1), "TxRate");
  addRow("Deal Amt", {TxDealAmt});
  addRow("Rate", {TxRate});
  TxCopies = addBox("TxCopies", "No of Copies");
  TxCopies->setAlignment(Qt::AlignRight);
  lock(TxCopies);
  TxIncentive = named(new AmountEdit(this, 12, 2, false, 1), "TxIncentive");
  addRow("Incentive", {TxIncentive});
  GrGroups = new DealGrid("GrGroups", groupColumns());
  fieldLayout()->addWidget(GrGroups, 0, 4, 8, 1);
  GrYq = new DealGrid("GrYq", lineColumns(), Flag);
  bodyLayout()->addWidget(GrYq);
  CmDelete = named(new QPushButton("Disable - F6"), "CmDelete");  // no action
  bodyLayout()->addWidget(CmDelete);
  GrGroups->reset(8);
  GrYq->reset(1);

  connect(TxDealAmt, &QLineEdit::textChanged, this, [this] { followAmounts(); });
  connect(TxRate, &QLineEdit::textChanged, this, [this] { followAmounts(); });
  connect(CbCancassedBy, qOverload<int>(&QComboBox::activated), this, [this](int kind) {
    TxCanvasCode->clear();
    TxCanvasName->clear();
    TxCanvasCode->setEnabled(kind != 3);
    TxCanvasName->setReadOnly(kind != 3);
  });
  connect(TxCanvasCode, &QLineEdit::textChanged, TxCanvasName, &QLineEdit::clear);
  connect(TxProductCode, &QLineEdit::textChanged, TxProductName, &QLineEdit::clear);
  onF1(TxCanvasCode, [this] { pickCanvasser(); });
  onF1(TxProductCode, [this] { lookupInto(dealProductLookup(), TxProductCode, TxProductName); });
  GrYq->onLookup = [this](int r, int c, const QString& t) { lineLookup(r, c, t); };
  GrYq->onChanged = [this](int r, int c) { lineChanged(r, c); };
  // A line is typed from its agent on; the row after the last line is the next to fill.
  GrYq->mayEdit = [this](int r, int c) { return c == AgentCode || !GrYq->text(r, AgentCode).isEmpty(); };
  GrGroups->onLookup = [this](int r, int c, const QString& t) {
    if (c == 1) groupLookup(r, t);
  };
  GrGroups->mayEdit = [this](int r, int c) { return c == 1 || !GrGroups->text(r, 1).isEmpty(); };
  connect(GrYq, &DealGrid::rightClicked, this, [this](int row) {
    if (row < 0 || GrYq->text(row, AgentCode).isEmpty()) return;
    QMenu menu;
    menu.addAction("Edit Solvanti", this, [this] { editCurrentLine(); });
    menu.exec(QCursor::pos());
  });

  setCodeSeries([] { return "YQ_" + ctx().UnitCode; });
  setKeysBound(false);
  setCancelClears(false);
  guardYear(OnNew | OnSave);
  // Only text that is not there at all counts as missing.
  require([this] { return TxClientName->text().isEmpty(); }, "Please Enter The Client Name.   ", TxClientName);
  require([this] { return TxClientAddress->text().isEmpty(); }, "Please Enter the Client Address.   ", TxClientAddress);
  require([this] { return TxCanvasName->text().isEmpty(); }, "Please Enter the Canvas Name.  ", TxCanvasName);
  require([this] { return GrGroups->text(0, 1).isEmpty(); }, "Please Enter the Group Details.   ", GrGroups);
  require(
      [this] {
        Money total;
        for (int r = 0; r < GrGroups->filledRows(1); ++r) total = total + leading(GrGroups->text(r, 3));
        return total != TxDealAmt->value();
      },
      " The Deal Amount Must be equal to the Deal amount Total.   ", GrGroups);
  require([this] { return GrYq->text(0, AgentCode).isEmpty(); }, "Please Enter the Solvanti School Details.   ", GrYq);
  setNewFocus(TxYqNo);
  openWindow();
}

void frmSolvanti::GetValues(const QString& serial, const QString& unit) {
  ctx().SelectedCode = serial;
  auto* w = qobject_cast<frmSolvanti*>(WindowRegistry::open("frmSolvanti"));
  if (!w) return;
  w->dealUnit_ = unit;
}

void frmSolvanti::ClearFields() {
  EntryForm::ClearFields();
  CbCancassedBy->setCurrentIndex(-1);
  TxDealAmt->setValue(Money());
  TxRate->setValue(Money::parse("5.75"));
  TxCopies->setText("0");
  TxIncentive->setValue(Money());
  DTYQ->setDate(today());
  GrYq->reset(1);
  GrGroups->reset(8);
  dealUnit_.clear();
}

void frmSolvanti::followAmounts() {
  const Money amount = TxDealAmt->value(), rate = TxRate->value();
  if (rate.toDouble() > 0 && amount.toDouble() > 0) TxCopies->setText(QString::number(dealCopies(amount, rate)));
}

void frmSolvanti::modeChanged(bool entry) {
  GrYq->setEntry(entry);
  GrGroups->setEntry(entry);
  GrGroups->setEnabled(entry);
  if (!entry) return;
  TxCanvasCode->setEnabled(CbCancassedBy->currentIndex() != 3);
  if (!EditMode()) return;
  // The lines stored so far stay as they are; only lines added now are stored by the update.
  for (int r = 0; r < GrYq->filledRows(AgentCode); ++r) GrYq->setText(r, Flag, "1");
  if (!Config::permits(DealRights::Change, DealRights::ChangeDefaults, ctx().UserId))
    for (QWidget* w : std::initializer_list<QWidget*>{CbCancassedBy, TxCanvasCode, TxCanvasName, TxDealAmt, TxIncentive})
      w->setEnabled(false);
}

void frmSolvanti::pickCanvasser() {
  const int kind = CbCancassedBy->currentIndex();
  LookupRequest r;
  switch (kind) {
    case 0: r = canvasserAgentLookup(TxCanvasCode->text()); break;
    case 1: r = canvasserPromoterLookup(); break;
    case 2: r = dealInspectorLookup(); break;
    case 4: r = canvasserStaffLookup(TxCanvasCode->text()); break;
    default: return;
  }
  const QStringList got = frmListView::pick(r);
  TxCanvasCode->setText(got[0]);
  TxCanvasName->setText(got[1]);
}

void frmSolvanti::lineLookup(int row, int column, const QString& typed) {
  QStringList got;
  if (column == AgentCode || column == DistCode) got = frmListView::pick(dealAgentLookup(typed));
  else if (column == SubCode) got = frmListView::pick(dealSchoolLookup(GrYq->text(row, AgentCode), typed));
  else return;
  if (got[0].isEmpty()) {
    info("Invalid Agent Code.   ");
    return;
  }
  if (column == AgentCode) {
    GrYq->setText(row, AgentCode, got[0]);
    GrYq->setText(row, AgentName, got[1]);
    GrYq->setText(row, AgentSerial, got[2]);
    if (row == GrYq->rows() - 1) GrYq->addRow();
  } else if (column == DistCode) {
    GrYq->setText(row, DistCode, got[0]);
    GrYq->setText(row, DistName, got[1]);
    GrYq->setText(row, DistSerial, got[2]);
  } else {
    GrYq->setText(row, SubCode, got[0]);
    GrYq->setText(row, SubName, got[1]);
  }
  GrYq->setFocus();
}

void frmSolvanti::lineChanged(int row, int column) {
  const QString t = GrYq->text(row, column);
  switch (column) {
    case AgentCode:
      // A typed code holds no agent until the lookup names it.
      GrYq->setText(row, AgentName, "");
      GrYq->setText(row, AgentSerial, "");
      break;
    case SubCode:
      GrYq->setText(row, SubCode, t.trimmed().isEmpty() ? kDealDefaultSub : t);
      GrYq->setText(row, SubName, t.trimmed().isEmpty() ? kDealDefaultSub : "");
      break;
    case DistCode:
      GrYq->setText(row, DistName, "");
      GrYq->setText(row, DistSerial, "");
      break;
    case Status:
      if (t.toUpper() == "L") {
        GrYq->setText(row, Status, "Live");
        GrYq->setText(row, StatusCode, "0");
      } else if (t.toUpper() == "D") {
        GrYq->setText(row, Status, "Disabled");
        GrYq->setText(row, StatusCode, "1");
      }
      break;
    case Start: {
      const QDate day = QDate::fromString(t, kCellDate);
      if (!ClosedDates(FinalizeType::Amend).isOpen(day)) {
        info("Amendments for " + t + " already finalized.");
        GrYq->setText(row, Start, "");
      }
      break;
    }
    case Copies:
      if (leading(t).isZero()) info("Copies must be greater than zero.   ");
      else GrYq->setText(row, Charge, leading(t).toDouble() > 10 ? "50" : "25");
      break;
    default:
      break;
  }
}

void frmSolvanti::groupLookup(int row, const QString& typed) {
  const QStringList got = frmListView::pick(dealGroupLookup(typed));
  if (got[0].isEmpty()) {
    critical("Invalid Group.   ");
    return;
  }
  for (int r = 0; r < GrGroups->rows(); ++r)
    if (GrGroups->text(r, 1) == got[0]) {
      info("Group Code already exists for the same deal.   ");
      return;
    }
  GrGroups->setText(row, 1, got[0]);
  GrGroups->setText(row, 2, got[1]);
  GrGroups->setFocus();
}

Deal frmSolvanti::entered() const {
  Deal d;
  d.serial = LbSerialNo->text();
  d.no = TxYqNo->text();
  d.clientName = TxClientName->text();
  d.address = TxClientAddress->text();
  d.canBy = CbCancassedBy->currentIndex();
  d.canCode = TxCanvasCode->text();
  d.canName = TxCanvasName->text();
  d.dealAmt = TxDealAmt->value();
  d.rate = TxRate->value();
  d.productCode = TxProductCode->text();
  d.totCopies = TxCopies->text().toInt();
  d.date = DTYQ->date();
  d.incentive = TxIncentive->value();
  for (int r = 0; r < GrGroups->filledRows(1); ++r) d.groups << DealGroup{GrGroups->text(r, 1), leading(GrGroups->text(r, 3))};
  for (int r = 0; r < GrYq->filledRows(AgentCode); ++r) {
    DealLine l;
    l.agentCode = GrYq->text(r, AgentCode);
    l.agentSerialNo = GrYq->text(r, AgentSerial);
    l.subCode = GrYq->text(r, SubCode);
    l.start = QDate::fromString(GrYq->text(r, Start), kCellDate);
    l.distAgentCode = GrYq->text(r, DistCode);
    l.distAgentSerialNo = GrYq->text(r, DistSerial);
    l.comm = leading(GrYq->text(r, Charge));
    l.status = GrYq->text(r, StatusCode).toInt();
    l.statusDate = QDate::fromString(GrYq->text(r, StatusDate), kCellDate);
    l.copies = static_cast<int>(leading(GrYq->text(r, Copies)).toDouble());
    l.stored = GrYq->text(r, Flag) == QLatin1String("1");
    d.lines << l;
  }
  return d;
}

void frmSolvanti::saveNew(Db& db) {
  const DealSaved r = saveNewDeal(db, entered());
  if (!r.ok) {
    if (r.refusedLine >= 0) GrYq->setCurrentIndex(GrYq->model()->index(r.refusedLine, Start));
    throw SaveRefused{};
  }
  LbSerialNo->setText(r.serial);
  for (int row = 0; row < GrYq->filledRows(AgentCode); ++row) GrYq->setText(row, Flag, "1");
}

int frmSolvanti::saveEdit(Db& db) {
  updateDealIn(db, entered());
  for (int row = 0; row < GrYq->filledRows(AgentCode); ++row) GrYq->setText(row, Flag, "1");
  return 1;
}

bool frmSolvanti::loadRecord(const QString& key) {
  const LoadedDeal l = loadDeal(Db::shared(), key, dealUnit_);
  if (!l.found) return true;
  const Deal& d = l.deal;
  LbSerialNo->setText(d.serial);
  TxYqNo->setText(d.no);
  TxClientName->setText(d.clientName);
  TxClientAddress->setText(d.address);
  CbCancassedBy->setCurrentIndex(d.canBy);
  TxCanvasCode->setText(d.canCode);
  TxCanvasName->setText(d.canName);
  TxDealAmt->setValue(d.dealAmt);
  TxProductCode->setText(d.productCode);
  TxProductName->setText(ProductName(d.productCode));
  TxRate->setValue(d.rate);
  TxIncentive->setValue(d.incentive);
  TxCopies->setText(QString::number(d.totCopies));
  DTYQ->setDate(d.date);
  GrGroups->reset(8);
  for (int r = 0; r < d.groups.size(); ++r) {
    GrGroups->setText(r, 1, d.groups[r].code);
    GrGroups->setText(r, 2, l.groupNames.value(r));
    GrGroups->setText(r, 3, d.groups[r].amount.toString());
  }
  GrYq->reset(1);
  for (int r = 0; r < l.lines.size(); ++r) {
    const LoadedDealLine& x = l.lines[r];
    const QStringList cells{"", x.line.agentCode, x.agentName, x.line.subCode, x.subName,
                            x.line.start.toString(kCellDate), x.line.distAgentCode, x.distAgentName,
                            x.line.comm.toString(), x.line.status == 0 ? "Live" : "Disabled",
                            (x.line.statusDate.isValid() ? x.line.statusDate : today()).toString(kCellDate),
                            x.line.agentSerialNo, x.line.distAgentSerialNo, QString::number(x.line.copies),
                            QString::number(x.line.status), "1"};
    for (int c = 1; c < cells.size(); ++c) GrYq->setText(r, c, cells[c]);
  }
  GrYq->addRow();
  return true;
}

void frmSolvanti::editCurrentLine() {
  const int row = GrYq->currentIndex().row();
  if (row < 0 || GrYq->text(row, AgentCode).isEmpty()) return;
  lineRow_ = row;
  frmEditYQ* w = frmEditYQ::SetForm(LbSerialNo->text(), GrYq->text(row, AgentCode), GrYq->text(row, AgentName),
                     GrYq->text(row, AgentSerial), GrYq->text(row, SubCode), GrYq->text(row, SubName),
                     GrYq->text(row, Copies).toDouble(), GrYq->text(row, DistCode), GrYq->text(row, DistSerial),
                     GrYq->text(row, DistName));
  if (w) connect(w, &frmEditYQ::lineStored, this, &frmSolvanti::lineEdited, Qt::UniqueConnection);
}

void frmSolvanti::lineEdited(int copies, const QString& distCode, const QString& distName, const QString& distSerial) {
  if (lineRow_ < 0 || lineRow_ >= GrYq->rows()) return;
  GrYq->setText(lineRow_, Copies, QString::number(copies));
  GrYq->setText(lineRow_, DistCode, distCode);
  GrYq->setText(lineRow_, DistName, distName);
  GrYq->setText(lineRow_, DistSerial, distSerial);
}

CIRC_REGISTER_WINDOW(frmSolvanti);

}  // namespace circ
