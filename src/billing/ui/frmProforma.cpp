#include "billing/ui/frmProforma.h"

#include "billing/core/ProformaAnalyses.h"
#include "billing/core/ProformaPostings.h"
#include "common/core/BillCycleProducts.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

const QString kCompleted = QStringLiteral("Generating Proforma Analysis Completed");

// Kept while the program runs: each click of the switch button ticks or unticks everything.
bool switchFlag = false;

GenerationSetup proformaSetup() {
  GenerationSetup s;
  s.objectName = "frmProforma";
  s.title = "Generate Proforma Invoice";
  s.closingType = "PI";
  s.weekly = true;
  s.products = [] { return proformaProducts(); };
  s.agentsOfAnyProduct = true;
  s.titleLabel = "Generate Proforma Invoice";
  s.oneRowPerCaption = true;
  s.stepColumns = 3;
  s.readOnlyFilledBoxes = true;
  s.functionKeys = false;  // the button captions name keys that are not bound
  s.steps = {{"ChBill", "Generate Proforma Invoice", true},
             {"ChOs", "Generate Proforma Outstanding", true},
             {"ChTrialBalance", "Proforma Trial Balance", true},
             {"ChMISPromoter", "Generate Promoterwise MIS Reports", true},
             {"ChMISUnit", "Generate Unitwise MIS Reports", true},
             {"ChMISArea", "Generate Areawise MIS Reports", true}};
  return s;
}

}  // namespace

frmProforma::frmProforma() : BillGenerationForm(proformaSetup()) {
  ChBill = step("ChBill");
  ChOs = step("ChOs");
  ChTrialBalance = step("ChTrialBalance");
  ChMISPromoter = step("ChMISPromoter");
  ChMISUnit = step("ChMISUnit");
  ChMISArea = step("ChMISArea");
  ChInterestOnSecurity->hide();
  CmSwitch = new QPushButton(Products);
  CmSwitch->setObjectName("CmSwitch");
  CmSwitch->setGeometry(0, 0, 16, 16);
  connect(CmSwitch, &QPushButton::clicked, this, [this] { switchAll(); });
}

void frmProforma::switchAll() {
  switchFlag = !switchFlag;
  Products->tickAllProducts(switchFlag);
}

BillRequest frmProforma::request() const {
  BillRequest req = BillRequest::fromContext(ctx());
  req.from = DTFrom->date();
  req.to = DTTo->date();
  req.periodText = TxPeriod->text();
  req.billCycle = 0;
  req.products = Products->tickedProducts();
  req.agentCode = TxAgentCode->text().trimmed();
  req.agentSerial = TxSerialNo->text().trimmed();
  return req;
}

void frmProforma::RunSteps() {
  if (ChBill->isChecked() &&
      askYesNo(QStringLiteral("Are you sure you want to Generate the Proforma Invoice.?"))) {
    // A failed run ends the action: the later steps read what it writes.
    runBill(BillRules::proforma(), [this] { runPostings(); }, false);
    return;
  }
  runPostings();
}

void frmProforma::runPostings() {
  auto posting = [](PostingOutcome (ProformaPostings::*step)(const BillProgress&)) {
    return [step](Db& db, const BillRequest& req, const BillProgress& g) {
      ProformaPostings p(db, req);
      return (p.*step)(g);
    };
  };
  // The analysis steps of this run share what they read: the copies, amendments and outstanding
  // sums are read by the first and kept for the others (for this period and product only).
  auto readings = std::make_shared<MeasureReadings>();
  auto analysis = [readings](PostingOutcome (ProformaAnalyses::*step)(const BillProgress&)) {
    return [step, readings](Db& db, const BillRequest& req, const BillProgress& g) {
      ProformaAnalyses a(db, req, readings);
      return (a.*step)(g);
    };
  };
  // In the order Generate runs them; each analysis reads the outstanding written before it.
  auto steps = std::make_shared<const std::vector<PostingStep>>(std::vector<PostingStep>{
      {ChOs, posting(&ProformaPostings::GenerateProformaOutstanding)},
      {ChTrialBalance, posting(&ProformaPostings::GenerateProformaTrialBalance)},
      {ChMISArea, analysis(&ProformaAnalyses::areaSteps)},
      {ChMISUnit, analysis(&ProformaAnalyses::unitSteps)},
      {ChMISPromoter, analysis(&ProformaAnalyses::promoterSteps)},
  });
  runPostingSteps(steps, 0, [this] { setWindowTitle(kCompleted); });
}

CIRC_REGISTER_WINDOW(frmProforma);

}  // namespace circ
