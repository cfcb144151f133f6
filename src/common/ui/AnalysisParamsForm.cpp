#include "common/ui/AnalysisParamsForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/CategoryLookups.h"
#include "common/core/BillCycleProducts.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

namespace {

QLineEdit* readOnlyBox(QWidget* parent, const char* name) {
  auto* box = named(new QLineEdit(parent), name);
  box->setReadOnly(true);
  // Every box, the name boxes too, selects its whole text on entry (a picker's own code box
  // selects it again, which changes nothing).
  selectAllOnFocus(box);
  return box;
}

ReportForm::Buttons paramButtons() {
  ReportForm::Buttons b;
  b.show = QStringLiteral("Show");
  b.close = QStringLiteral("Cancel");
  b.functionKeys = false;
  return b;
}

}  // namespace

AnalysisParamsForm::AnalysisParamsForm(const Setup& setup) : ReportForm(setup.caption, paramButtons()), setup_(setup) {
  CmPrint->hide();
  CmExport->hide();
  // The build's own stop button keeps out of the way of the window's Cancel (its Close).
  ReportForm::CmCancel->setObjectName(QStringLiteral("CmStopBuild"));
  CmCancel = CmClose;
  CmCancel->setObjectName(QStringLiteral("CmCancel"));
  LbTitle = named(new QLabel(setup.caption, this), "LbTitle");
  TxUnitCode = readOnlyBox(FrParams, "TxUnitCode");
  TxUnitName = readOnlyBox(FrParams, "TxUnitName");
  CbCategory = named(new QComboBox(FrParams), "CbCategory");
  TxPeriod = readOnlyBox(FrParams, "TxPeriod");

  UnitPicker::Options uo;
  uo.caption = QStringLiteral("Units");
  uo.nameHeader = QStringLiteral("Unit");
  uo.deleteEmpties = setup.unitDeleteEmpties;
  unitPicker_ = new UnitPicker(TxUnitCode, TxUnitName, uo);

  int row = 0;
  const auto unitRow = [&] {
    params->addWidget(new QLabel(QStringLiteral("Unit")), row, 0);
    params->addWidget(TxUnitCode, row, 1);
    params->addWidget(TxUnitName, row++, 2);
  };
  const auto categoryRow = [&] {
    params->addWidget(new QLabel(QStringLiteral("Category")), row, 0);
    params->addWidget(CbCategory, row, 1);
    if (setup.promoterCategory >= 0) {
      TxSubCategoryCode = readOnlyBox(FrParams, "TxSubCategoryCode");
      TxSubCategoryName = readOnlyBox(FrParams, "TxSubCategoryName");
      params->addWidget(TxSubCategoryCode, row, 2);
      params->addWidget(TxSubCategoryName, row, 3);
    }
    ++row;
  };
  if (setup.unitFirst) {
    unitRow();
    categoryRow();
  } else {
    categoryRow();
    unitRow();
  }
  params->addWidget(new QLabel(setup.lastPeriod ? QStringLiteral("Billing Period From") : QStringLiteral("Billing Period")), row, 0);
  params->addWidget(TxPeriod, row++, 1, 1, 3);
  if (setup.lastPeriod) {
    TxBillPeriod2 = readOnlyBox(FrParams, "TxBillPeriod2");
    params->addWidget(new QLabel(QStringLiteral("Billing Period To")), row, 0);
    params->addWidget(TxBillPeriod2, row++, 1, 1, 3);
  }

  // The closed periods of the unit in the box (or of every unit), of the working product.
  const auto closings = [this] {
    const WorkingContext& c = ctx();
    ClosedDates d(setup_.closingType, TxUnitCode->text(), c.ProductCode, c.FinDb);
    return setup_.periodsOfAllUnits ? d.ofAllUnits() : d;
  };
  auto* first = new BillingPeriodPicker(TxPeriod, nullptr, nullptr, {closings, setup.firstRule, setup.periodTitle});
  connect(first, &BillingPeriodPicker::chosen, this, [this](const ClosedPeriod&, const PeriodDates& d) {
    DTFrom = d.from;
    DTTo = d.to;
  });
  if (TxBillPeriod2) {
    auto* last = new BillingPeriodPicker(TxBillPeriod2, nullptr, nullptr, {closings, setup.lastRule, setup.periodTitle});
    connect(last, &BillingPeriodPicker::chosen, this, [this](const ClosedPeriod&, const PeriodDates& d) { DtFrom2 = d.from; });
    // The last period's box takes the lookup's answer in every case: nothing chosen empties it.
    connect(last, &BillingPeriodPicker::notChosen, TxBillPeriod2, &QLineEdit::clear);
  }
  if (TxSubCategoryCode) {
    new QueryPicker(
        TxSubCategoryCode, TxSubCategoryName,
        [this]() -> std::optional<LookupRequest> {
          const int category = CbCategory->currentIndex();
          const WorkingYear year = WorkingYear::current();
          if (category == setup_.promoterCategory)
            return setup_.promotersOfFlaggedAccounts ? targetPromoterLookup(year, TxUnitCode->text())
                                                     : productPromoterLookup(year, TxUnitCode->text());
          if (category == setup_.areaCategory) {
            LookupRequest r = areaGroupLookup(year, AreaOrder::Stored);
            r.title = QStringLiteral("Area Master");
            r.columns = {{0, QStringLiteral("Area Code")}, {4000, QStringLiteral("Area Name")}};
            return r;
          }
          return std::nullopt;
        },
        {}, false);
  }

  // Clearing rules: whatever changed the value.
  connect(TxUnitCode, &QLineEdit::textChanged, this, [this] {
    TxUnitName->clear();
    if (!setup_.unitChangeClearsAll) return;
    if (TxSubCategoryCode) TxSubCategoryCode->clear();
    TxPeriod->clear();
    if (TxBillPeriod2) TxBillPeriod2->clear();
  });
  if (TxSubCategoryCode) connect(TxSubCategoryCode, &QLineEdit::textChanged, TxSubCategoryName, &QLineEdit::clear);
  CbCategory->addItems(setup.categories);
  CbCategory->setCurrentIndex(-1);
  connect(CbCategory, &QComboBox::currentIndexChanged, this, &AnalysisParamsForm::categoryChosen);

  if (setup.unitFirst) order_ = {TxUnitCode, CbCategory};
  else order_ = {CbCategory, TxUnitCode};
  if (TxSubCategoryCode) order_.insert(order_.indexOf(CbCategory) + 1, TxSubCategoryCode);
  order_ << TxPeriod;
  if (TxBillPeriod2) order_ << TxBillPeriod2;

  auto* top = new QVBoxLayout(this);
  top->addWidget(LbTitle);
  if (setup.products != ProductList::None) {
    TickGridOptions grid;
    grid.minBodyRows = 16;
    // The bill-cycle list marks a ticked product "1", the proforma list "0".
    const bool proforma = setup.products == ProductList::Proforma;
    Products = named(new ProductTickGrid(proforma ? QStringLiteral("0") : QStringLiteral("1"),
                                         proforma ? QStringLiteral("1") : QStringLiteral("0"), this, grid),
                     "Products");
    if (proforma) {
      CmSwitch = named(new QPushButton(this), "CmSwitch");
      Products->setHeadButton(CmSwitch);
      // Every row, spare rows too, takes the switch's new state.
      connect(CmSwitch, &QPushButton::clicked, this, [this] {
        switchedOn_ = !switchedOn_;
        Products->markAll(switchedOn_ ? QStringLiteral("0") : QStringLiteral("1"));
      });
    }
    auto* side = new QHBoxLayout;
    side->addWidget(FrParams, 1);
    side->addWidget(Products);
    top->addLayout(side);
  } else {
    top->addWidget(FrParams);
  }

  // Tab walks the boxes as they stand (each code box before its name), then Show and Cancel,
  // then the product list.
  QList<QWidget*> tabs;
  const QList<QWidget*> unitBoxes{TxUnitCode, TxUnitName};
  QList<QWidget*> categoryBoxes{CbCategory};
  if (TxSubCategoryCode) categoryBoxes << TxSubCategoryCode << TxSubCategoryName;
  tabs << (setup.unitFirst ? unitBoxes + categoryBoxes : categoryBoxes + unitBoxes) << TxPeriod;
  if (TxBillPeriod2) tabs << TxBillPeriod2;
  tabs << CmShow << CmCancel;
  if (Products) tabs << Products->GrProduct;
  setTabChain(tabs);
}

void AnalysisParamsForm::FormLoad() {
  // The window opens in its first box (the unit or the category), not on a button.
  order_.first()->setFocus();
  if (setup_.startWithWorkingUnit) {
    // The name as the unit master has it now; a unit missing there is reported and left unnamed.
    TxUnitCode->setText(ctx().UnitCode);
    TxUnitName->setText(UnitName(WorkingYear::current(), ctx().UnitCode));
  }
  if (Products) {
    const bool proforma = setup_.products == ProductList::Proforma;
    Products->fill(proforma ? proformaProducts() : productsOfWorkingBillCycle(ctx().ProductCode));
    Products->tickAllProducts(proforma || setup_.productsChosenAtLoad);
  }
}

void AnalysisParamsForm::categoryChosen(int index) {
  if (TxSubCategoryCode) TxSubCategoryCode->clear();
  if (setup_.categoryClearsUnitAndPeriod) {
    TxUnitCode->clear();
    TxUnitName->clear();
    TxPeriod->clear();
  }
  if (setup_.unitlessCategory >= 0) {
    const bool unitless = index == setup_.unitlessCategory;
    TxUnitCode->setEnabled(!unitless);
    TxUnitName->setEnabled(!unitless);
  }
}

bool AnalysisParamsForm::onKey(QKeyEvent* e, QWidget* receiver) {
  const int key = e->key();
  if (key == Qt::Key_Delete) {
    if (receiver == CbCategory) {
      // The clearing rules run also when no category was chosen: a unit and a period chosen
      // before any category go as well.
      if (CbCategory->currentIndex() < 0) categoryChosen(-1);
      else CbCategory->setCurrentIndex(-1);
      return true;
    }
    if (receiver == TxBillPeriod2 && TxBillPeriod2) {
      TxBillPeriod2->clear();
      return true;
    }
    return false;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    const int at = order_.indexOf(receiver);
    if (at < 0) return false;
    for (int i = at + 1; i < order_.size(); ++i)
      if (order_[i]->isEnabled()) {
        order_[i]->setFocus();
        return true;
      }
    CmShow->setFocus();
    return true;
  }
  return false;
}

std::optional<QStringList> AnalysisParamsForm::chosenProducts() {
  const QStringList codes = Products ? Products->tickedProducts() : QStringList();
  if (codes.isEmpty()) {
    critical(kNoProducts);
    return std::nullopt;
  }
  return codes;
}

bool AnalysisParamsForm::refuse(const QString& text, QWidget* box) {
  info(text);
  box->setFocus();
  return false;
}

}  // namespace circ
