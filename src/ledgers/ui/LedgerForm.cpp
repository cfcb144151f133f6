#include "ledgers/ui/LedgerForm.h"

#include <memory>

#include "common/core/BuildStop.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "ledgers/core/LedgerLookups.h"
#include "common/core/AccountHeads.h"
#include "common/core/BillCycleProducts.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "ledgers/core/BillPagePrint.h"
#include "ledgers/core/LedgerBillPrint.h"
#include "ledgers/core/LedgerReader.h"
#include "ledgers/core/LedgerSheet.h"
#include "ledgers/core/ProformaLedgers.h"

namespace circ {

namespace {
const QString kBrv = QStringLiteral("BRV");
}  // namespace

ReportForm::Buttons ledgerButtons() {
  ReportForm::Buttons b;
  b.exportText = QStringLiteral("Export- F11");
  b.close = QStringLiteral("Close- F9");
  return b;
}

namespace {
QString captionOf(LedgerVariant v) {
  switch (v) {
    case LedgerVariant::Individual:
    case LedgerVariant::ProformaIndividual: return QStringLiteral("Individual Ledger");
    case LedgerVariant::IndividualBrv: return QStringLiteral("Individual Ledger BRV");
    case LedgerVariant::ProformaBulk: return QStringLiteral("Proforma Invoice");
    case LedgerVariant::Ledger2: return QStringLiteral("Individual Ledger 2");
    default: return QStringLiteral("Ledger");
  }
}

TickGridOptions gridOptions(LedgerVariant v) {
  TickGridOptions o;
  // The individual ledgers' grids, the proforma ones, Individual Ledger 2's, the periodicals' and
  // the daily group's keep sixteen product rows.
  if (v == LedgerVariant::Individual || v == LedgerVariant::IndividualBrv || v == LedgerVariant::ProformaBulk ||
      v == LedgerVariant::ProformaIndividual || v == LedgerVariant::Ledger2 || v == LedgerVariant::Periodicals ||
      v == LedgerVariant::PeriodicalsOlder || v == LedgerVariant::DailyGroup) {
    o.minBodyRows = 16;
    o.images = 16;
  }
  return o;
}
}  // namespace

LedgerForm::LedgerForm(LedgerVariant variant) : ReportForm(captionOf(variant), ledgerButtons()), variant_(variant) {
  TxPeriod = named(new QLineEdit(this), "TxPeriod");
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  LbAgentName = named(new QLabel(this), "LbAgentName");
  DTFrom = named(new DateBox(today(), this), "DTFrom");
  DTTo = named(new DateBox(today(), this), "DTTo");
  for (QDateEdit* d : {DTFrom, DTTo}) d->setDisplayFormat("dd-MMM-yyyy");
  ChDetailed = named(new QCheckBox("Detailed", this), "ChDetailed");
  ChSecurity = named(new QCheckBox("Security", this), "ChSecurity");
  Products = new ProductTickGrid("0", "1", this, gridOptions(variant));
  FBook = named(new ReportSheetView(this), "FBook");

  auto* periodLabel = new QLabel("Billing Period", this);
  params->addWidget(periodLabel, 0, 0);
  params->addWidget(TxPeriod, 0, 1);
  params->addWidget(new QLabel("From", this), 0, 2);
  params->addWidget(DTFrom, 0, 3);
  params->addWidget(new QLabel("To", this), 0, 4);
  params->addWidget(DTTo, 0, 5);
  params->addWidget(ChDetailed, 0, 6);
  params->addWidget(ChSecurity, 1, 6);
  params->addWidget(new QLabel(individual() || ledger2() ? "Code" : "Bill From Agent Code", this), 0, 7);
  params->addWidget(TxAgentCode, 0, 8);
  params->addWidget(LbAgentName, 1, 7, 1, 2);
  if (variant_ == LedgerVariant::Periodicals || variant_ == LedgerVariant::DailyGroup) {
    TxRoute = named(new QLineEdit(this), "TxRoute");
    selectAllOnFocus(TxRoute);
    params->addWidget(new QLabel("Route", this), 1, 0);
    params->addWidget(TxRoute, 1, 1);
  }
  // Individual Ledger 2 runs over any dates; the bulk proforma has no security deposit.
  periodLabel->setVisible(!ledger2());
  TxPeriod->setVisible(!ledger2());
  ChSecurity->setVisible(variant_ != LedgerVariant::ProformaBulk);

  auto* top = new QHBoxLayout;
  top->addWidget(FBook, 1);
  if (individual()) {
    // Beside the product list the description gives up some room on screen, so that every
    // column up to the balance shows whole in the window maximized on a laptop's screen; the
    // printout and the export keep the ledger's own width.
    FBook->setShownWidth(2, 10600);
    if (variant_ != LedgerVariant::Individual) CmSwitch = named(new QRadioButton(this), "OpSwitch");
    else CmSwitch = named(new QPushButton(this), "CmSwitch");
    CmSwitch->setFixedSize(19, 17);
    auto* column = new QVBoxLayout;
    column->addWidget(CmSwitch);
    column->addStretch();
    top->addLayout(column);
    connect(CmSwitch, &QAbstractButton::clicked, this, [this] {
      // The evening paper's switch inverts each row; the daily one ticks or crosses all in turn;
      // the proforma one inverts the product rows.
      if (variant_ == LedgerVariant::ProformaIndividual) {
        Products->invert();
        return;
      }
      if (variant_ == LedgerVariant::IndividualBrv) {
        Products->invertEveryRow();
        return;
      }
      switch_ = !switch_;
      Products->markAll(switch_ ? "0" : "1");
    });
  }
  top->addWidget(Products);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top, 1);
  outer->addWidget(FrParams);
  // The label reads three blanks and the chosen agent's name; without a choice nothing, or in the
  // individual ledgers, the proforma windows, Individual Ledger 2 and the periodicals windows the
  // three blanks alone. The daily group's bills put the blanks after the name (alone without a
  // choice).
  const bool blanksAlways = individual() || proforma() || ledger2() || periodicals();
  Agent = new AgentPicker(TxAgentCode, LbAgentName,
                          {.nameText = [blanksAlways, blanksAfter = variant_ == LedgerVariant::DailyGroup](
                                           const AgentChoice& a) {
                            if (blanksAfter) return a.name + "   ";
                            return a.code.isEmpty() && !blanksAlways ? QString() : "   " + a.name;
                          }});
  BillingPeriodPicker::Options periodOptions{.rule = PeriodRule::forProduct(ctx().ProductCode)};
  if (proforma()) {
    periodOptions.closings = [] { return ClosedDates(FinalizeType::Proforma, WorkingYear::current()); };
    periodOptions.rule = PeriodRule(PeriodRule::Step::PeriodStart);
    periodOptions.title =
        variant_ == LedgerVariant::ProformaBulk ? QStringLiteral("Billing Periods") : QStringLiteral("Proforma Periods");
  }
  Period = new BillingPeriodPicker(TxPeriod, DTFrom, DTTo, periodOptions);
  // A closed period's dates stand in the sheet's title.
  connect(Period, &BillingPeriodPicker::chosen, this, [this](const ClosedPeriod&, const PeriodDates& d) {
    if (d.closed) SetSheet();
  });
  connect(DTFrom, &QDateEdit::dateChanged, this, &LedgerForm::fromChanged);
  if (ledger2()) {
    // Whatever shapes the statement clears the sheet; the Security tick is read at Show.
    connect(DTTo, &QDateEdit::dateChanged, this, [this] { SetSheet(); });
    connect(TxAgentCode, &QLineEdit::textChanged, this, [this] { SetSheet(); });
    connect(ChDetailed, &QCheckBox::clicked, this, [this] { SetSheet(); });
    // A double click on a row without a product changes nothing.
    connect(Products->GrProduct, &QTableWidget::cellDoubleClicked, this, [this](int row) {
      const QTableWidgetItem* mark = Products->GrProduct->item(row, ProductTickGrid::kMark);
      if (mark && !mark->text().isEmpty()) SetSheet();
    });
    // The lookup clears the sheet also when it gives back the agent already in the box.
    connect(Agent, &AgentPicker::picked, this, [this] { SetSheet(); });
    const QDate d = today();
    DTFrom->setDate(QDate(d.year(), d.month(), 1));
  }
  resize(1000, 600);

  SetSheet();
  // Individual Ledger 2 and the individual ledgers list the products of the year they read; the
  // evening paper's takes the bill cycle there too.
  const QString year = ctx().FinDb;
  const QString product = ctx().ProductCode;
  Products->fill(
      periodicals() ? periodicalsOfWorkingBillCycle(product, variant_ == LedgerVariant::Periodicals ? year : QString())
      : variant_ == LedgerVariant::DailyGroup    ? dailyGroupOfWorkingBillCycle(WorkingYear::current())
      : proforma()                               ? proformaProducts()
      : variant_ == LedgerVariant::IndividualBrv ? productsOfWorkingBillCycleIn(product, year, ProductOrder::Code, year)
      : ledger2() || variant_ == LedgerVariant::Individual ? productsOfWorkingBillCycleIn(product, year)
                                                           : productsOfWorkingBillCycle(product));
  ChSecurity->setChecked(!proforma() && ctx().ProductCode != kBrv);
}

void LedgerForm::fromChanged() {
  if (ledger2()) {
    SetSheet();
    return;
  }
  if (settingDates_) return;
  const QDate d = DTFrom->date();
  DTTo->setDate(QDate(d.year(), d.month(), d.daysInMonth()));
}

void LedgerForm::SetSheet() {
  const bool bulk = variant_ == LedgerVariant::ProformaBulk;
  const QString title = bulk                                   ? QStringLiteral("Proforma Invoice From ")
                        : !individual() && !ledger2()          ? QStringLiteral("Tarvessa Ledger From ")
                        : ctx().ProductCode == kBrv            ? QStringLiteral("Tarvessa Brivo Bill From ")
                                                               : QStringLiteral("Tarvessa Bill From ");
  ReportSheet& sheet = FBook->sheet();
  circ::SetSheet(sheet, bulk ? QStringLiteral("PERIODICALS") : ProductName(ctx().ProductCode), ctx().CurrentUnitName,
                 title, DTFrom->date(), DTTo->date(),
                 ledger2() ? LedgerColumns::WideDescription : LedgerColumns::WithCopies);
  rowCounter_ = 4;
}

void LedgerForm::ShowReport() {
  if (ledger2()) {
    showLedger2();
    return;
  }
  SetSheet();
  if (DTFrom->date() > DTTo->date()) {
    info(QStringLiteral("Please check the dates.   "));
    DTFrom->setFocus();
    return;
  }
  const WorkingContext& c = ctx();
  LedgerOptions o;
  o.variant = variant_;
  o.detailed = ChDetailed->isChecked();
  o.security = ChSecurity->isChecked() && variant_ != LedgerVariant::ProformaBulk;
  o.userTypeFlag = c.UserTypeFlag;
  o.productCode = c.ProductCode;
  o.from = DTFrom->date();
  o.accountHeadName = [names = QHash<QString, QString>(), secondView = c.UserTypeFlag](const QString& code) mutable {
    auto it = names.find(code);
    if (it == names.end()) it = names.insert(code, AccountHeadName(code, secondView));
    return *it;
  };
  if (variant_ == LedgerVariant::DailyGroup) o.periodText = TxPeriod->text();
  if (variant_ == LedgerVariant::Periodicals) {
    o.periodText = TxPeriod->text();
    // One read a run; without a setting row the Sunday rows' rate stays blank (and reads 0), a
    // row without a value rates them at 0.
    o.sundayRate = sundayDailyRate(Db::shared());
  }
  LedgerBuilder builder(o);
  if (individual() && TxAgentCode->text().isEmpty()) {
    info(QStringLiteral("Please Select the agent code.   "));
    TxAgentCode->setFocus();
    return;
  }
  LedgerRequest r;
  fillScope(r);
  // A ticked product whose bill lines (proforma lines) the year lacks: named, and nothing is read.
  if (variant_ == LedgerVariant::DailyGroup || proforma()) {
    const QString missing = missingBillTable(Db::shared(), r.schema, r.products,
                                             proforma() ? QStringLiteral("_proforma") : QStringLiteral("_billdetails"));
    if (!missing.isEmpty()) {
      info(missing);
      return;
    }
  }
  if (individual()) {
    r.agent = TxAgentCode->text();
    // The security deposit of a period not billed yet: the daily paper's lines in the default
    // schema, in the evening paper's window the lines of the grid's first product.
    const QTableWidgetItem* first = Products->GrProduct->item(0, 0);
    r.securityTable = variant_ == LedgerVariant::Individual ? QStringLiteral("zav_billdetails")
                      : first                               ? qualified(c.FinDb, first->text().toLower() + "_billdetails")
                                                            : QString();
  } else {
    r.fromAgent = TxAgentCode->text().trimmed();
    r.allAgents = variant_ == LedgerVariant::Audit || c.UserTypeFlag;
    if (variant_ == LedgerVariant::ProformaBulk) r.allAgents = c.UserTypeFlag;
    r.periodicals = variant_ == LedgerVariant::Periodicals;
    if (r.periodicals) {
      // The boxes count by their text: blanks in the code box still list by code, and a route
      // typed without choosing one selects by the code the box holds.
      r.agentBoxFilled = !TxAgentCode->text().isEmpty();
      r.routeBoxFilled = !TxRoute->text().isEmpty();
      r.route = r.routeBoxFilled ? routeCode_ : QString();
    }
    r.linesAfterAgent = variant_ == LedgerVariant::PeriodicalsOlder;
    if (variant_ == LedgerVariant::DailyGroup) {
      r.dailyGroup = true;
      r.agentText = TxAgentCode->text();
      r.fromAgent.clear();
      r.allAgents = c.UserTypeFlag;
      r.routeBoxFilled = !TxRoute->text().isEmpty();
      r.route = r.routeBoxFilled ? routeCode_ : QString();
    }
    // A run over the unit's agents works off the window's thread: the agent it reads is shown as
    // its step, and what was built goes on the sheet also when a query fails.
    r.progress = [](const QString& code) { reportProgress(Db::shared(), 0, 0, code); };
    auto built = std::make_shared<LedgerBuilder>(std::move(builder));
    // A unit's whole bills are laid out on the worker block by block while the next are read;
    // the window then only puts them on the sheet.
    std::shared_ptr<LedgerRowsWriter> laid;
    if (r.periodicals || r.dailyGroup) {
      laid = std::make_shared<LedgerRowsWriter>();
      r.billsBuilt = [laid](LedgerBuilder& b) { laid->add(b.takeRows()); };
    }
    buildAndLay(
        [r, built, bulk = variant_ == LedgerVariant::ProformaBulk](Db& db) {
          return bulk ? BuildProformaInvoices(db, r, *built) : readLedger(db, r, *built);
        },
        [this, built, laid](const LedgerOutcome& out) {
          showRows(*built, laid.get());
          ledgerShown(out);
        },
        [this, built, laid] { showRows(*built, laid.get()); });
    return;
  }
  LedgerOutcome out;
  {
    // What was built goes on the sheet, also when a query fails (the base then shows its error).
    const auto shown = qScopeGuard([&] { showRows(builder); });
    const QString product = c.ProductCode;
    auto opening = [product, year = WorkingYear::current(), proformaRun = proforma()](
                       const QString& agent, const QDate& first, const QDate& last) {
      // The proforma statement's opening is the working product's trial-balance row.
      return proformaRun ? AgentTBAmount(year, agent, first, last, product) : AgentTBAmount(year, agent, first, last);
    };
    if (variant_ == LedgerVariant::ProformaIndividual) out = BuildIndividualProforma(Db::shared(), r, builder, opening);
    else out = readIndividualLedger(Db::shared(), r, builder, opening);
  }
  ledgerShown(out);
}

void LedgerForm::ledgerShown(const LedgerOutcome& out) {
  ReportSheet& sheet = FBook->sheet();
  // Bills without the lines of a product the master lacks would be short of them: none is shown.
  if (!out.missingProducts.isEmpty()) {
    SetSheet();
    info(missingProductsText(out.missingProducts));
    return;
  }
  // The proforma and periodicals runs without a ticked product end before their first agent:
  // the caption stays.
  const bool endedBeforeAgents = (variant_ == LedgerVariant::ProformaBulk || periodicals()) && out.noProducts;
  if (variant_ == LedgerVariant::DailyGroup) {
    if (!out.lastAgent.isEmpty() && !out.noProducts) setWindowTitle(out.lastAgent + "," + out.lastAgentName);
  } else if (!individual() && !out.lastAgent.isEmpty() && !endedBeforeAgents) {
    setWindowTitle(out.lastAgent);
  }
  if (out.noAgents || out.noProducts) return;
  if (out.stopped) {
    info(out.stopAgent.code + "," + out.stopAgent.name);
    TxAgentCode->setText(out.stopAgent.code);
    LbAgentName->setText(out.stopAgent.name);
    return;
  }
  if (rowCounter_ > 15) sheet.setTopRow(rowCounter_ - 14);
  // Bills shown are bills read, not generated: only a Show that found none says so (the
  // individual ledger ends without a message).
  if (!individual() && rowCounter_ == 4) info(QStringLiteral("No Records Found.   "));
}

template <class Request>
void LedgerForm::fillScope(Request& r) const {
  const WorkingContext& c = ctx();
  r.schema = c.FinDb;
  r.unit = c.UnitCode;
  r.product = c.ProductCode;
  r.products = Products->tickedProducts();
  r.from = DTFrom->date();
  r.to = DTTo->date();
}

void LedgerForm::showRows(LedgerBuilder& builder, LedgerRowsWriter* laid) {
  if (laid) {
    laid->add(builder.takeRows());
    laid->lay(FBook->sheet());
  } else {
    writeLedgerRows(FBook->sheet(), builder.rows());
  }
  rowCounter_ = builder.rowCounter();
}

void LedgerForm::showLedger2() {
  // Dates the wrong way round: nothing, without a message.
  if (DTFrom->date() > DTTo->date()) return;
  QElapsedTimer clock;
  clock.start();
  SetSheet();
  Ledger2Request r;
  fillScope(r);
  r.agent = TxAgentCode->text();
  r.nameText = LbAgentName->text();
  r.detailed = ChDetailed->isChecked();
  r.security = ChSecurity->isChecked();
  LedgerOptions o;
  o.variant = variant_;
  o.from = r.from;
  LedgerBuilder builder(o);
  ReportSheet& sheet = FBook->sheet();
  Ledger2Outcome out;
  {
    const auto shown = qScopeGuard([&] { showRows(builder); });
    out = BuildIndividualLedger2(Db::shared(), r, builder);
  }
  if (out.noAgent) {
    info(QStringLiteral("Please Select the agent code.   "));
    TxAgentCode->setFocus();
    return;
  }
  if (out.noProducts) {
    info(QStringLiteral("Please Select Any of the products.   "));
    return;
  }
  // A statement without the sale lines of a product the master lacks would be short of them.
  if (!out.missingProducts.isEmpty()) {
    SetSheet();
    info(missingProductsText(out.missingProducts));
    return;
  }
  // The taken products' closed periods stand beside them in the grid's hidden columns.
  for (int row = 1; row <= Products->GrProduct->rowCount(); ++row) {
    const QTableWidgetItem* code = Products->GrProduct->item(row - 1, 0);
    if (!code || !out.periods.contains(code->text())) continue;
    if (Products->GrProduct->columnCount() < 5) Products->GrProduct->setColumnCount(5);
    const auto& [start, end] = out.periods.value(code->text());
    Products->GrProduct->setItem(row - 1, 3, new QTableWidgetItem(sqlDate(start)));
    Products->GrProduct->setItem(row - 1, 4, new QTableWidgetItem(sqlDate(end)));
    Products->GrProduct->setColumnHidden(3, true);
    Products->GrProduct->setColumnHidden(4, true);
  }
  sheet.setTopRow(1);
  info("Time taken to Finish Job - " + QTime(0, 0).addMSecs(int(clock.elapsed())).toString(QStringLiteral("HH:mm:ss")),
       windowTitle());
}

void LedgerForm::PrintReport() {
  if (variant_ == LedgerVariant::Periodicals || variant_ == LedgerVariant::DailyGroup) {
    BillPagePrint(FBook->sheet());
    return;
  }
  const bool toMarker =
      variant_ == LedgerVariant::IndividualBrv || proforma() || ledger2() || variant_ == LedgerVariant::PeriodicalsOlder;
  LedgerBillPrint(FBook->sheet(), toMarker ? LedgerWalk::ToEmptyMarker : LedgerWalk::ToExtent);
}

void LedgerForm::ExportReport() {
  SheetExport(FBook->sheet(), {windowTitle() + " [" + TxAgentCode->text().trimmed() + "-" +
                                   LbAgentName->text().trimmed() + "] Dated " + shortDate(DTFrom->date()),
                               4, rowCounter_});
}

void LedgerForm::SetForm(const QString& agentCode, const QDate& from, const QDate& to) {
  TxAgentCode->setText(agentCode);
  const QString name = agentNameOfCode(WorkingYear::current(), agentCode);
  LbAgentName->setText(variant_ == LedgerVariant::DailyGroup ? name + "   " : "   " + name);
  settingDates_ = true;
  DTFrom->setDate(from);
  DTTo->setDate(to);
  settingDates_ = false;
  TxAgentCode->setEnabled(false);
  DTFrom->setEnabled(false);
  DTTo->setEnabled(false);
  CmShow_Click();
}

void LedgerForm::pickRoute() {
  WorkingContext& c = ctx();
  c.LookupResult1.clear();
  c.LookupResult2.clear();
  frmListView::ShowForm(ledgerRouteLookup(WorkingYear::current()));
  routeCode_ = c.LookupResult1;
  TxRoute->setText(c.LookupResult2);
  c.LookupResult1.clear();
  c.LookupResult2.clear();
}

bool LedgerForm::onKey(QKeyEvent* e, QWidget* receiver) {
  if (TxRoute && receiver == TxRoute) {
    if (e->key() == Qt::Key_F1) {
      pickRoute();
      return true;
    }
    if (e->key() == Qt::Key_Delete) {
      TxRoute->clear();
      routeCode_.clear();
      return true;
    }
  }
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (!enter) return false;
  if (receiver == TxPeriod) (individual() ? static_cast<QWidget*>(CmShow) : TxAgentCode)->setFocus();
  else if (receiver == TxAgentCode) (individual() ? static_cast<QWidget*>(TxPeriod) : DTFrom)->setFocus();
  else if (receiver == DTFrom) DTTo->setFocus();
  else if (receiver == DTTo) CmShow->setFocus();
  else return false;
  return true;
}

frmIndividualLedger* frmIndividualLedger::drillDown(const QString& agentCode, const QString& agentName,
                                                    const QDate& from, const QDate& to) {
  // One more ledger window beside those open, each keeping its own ledger.
  auto* w = new frmIndividualLedger;
  w->TxAgentCode->setText(agentCode);
  w->LbAgentName->setText(agentName);
  w->DTFrom->setDate(from);
  w->DTTo->setDate(to);
  WindowRegistry::showChild(w);
  w->CmShow_Click();
  return w;
}

CIRC_REGISTER_WINDOW(frmLedgerII);
CIRC_REGISTER_WINDOW(frmLedgerIIIAud);
CIRC_REGISTER_WINDOW(frmIndividualLedger);
CIRC_REGISTER_WINDOW(frmIndividualLedgerBRV);
CIRC_REGISTER_WINDOW(frmrptProformaInvoice);
CIRC_REGISTER_WINDOW(frmProformaInvoice);
CIRC_REGISTER_WINDOW(frmIndividualLedger2);
CIRC_REGISTER_WINDOW(frmLedgerIINewPeriodicals);
CIRC_REGISTER_WINDOW(frmLedgerIINew);
CIRC_REGISTER_WINDOW(frmPeriodicalsLedger);

}  // namespace circ
