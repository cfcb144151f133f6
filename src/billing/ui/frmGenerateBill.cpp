#include "billing/ui/frmGenerateBill.h"

#include <QHBoxLayout>

#include "billing/core/BillRun.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
const QString kDaily = QStringLiteral("ZAV");
const QString kEveningPaper = QStringLiteral("BRV");

GenerationSetup billSetup() {
  GenerationSetup s;
  s.objectName = "frmGenerateBill";
  s.title = "Generate Bill";
  s.closingType = "BILL";
  // In the order Generate runs them; the postings, analyses and the rate correction come with
  // their own subsystems.
  s.steps = {{"ChBill", "Generate Bill", true},
             {"ChOs", "Generate Outstanding", false},
             {"ChTrialBalance", "Trial Balance", false},
             {"ChControl", "Control Account", false},
             {"ChMISArea", "Generate Areawise MIS Reports", false},
             {"ChMISUnit", "Generate Unitwise MIS Reports", false},
             {"ChAccTB", "Generate Accounting Trial Balance", false},
             {"ChUpdateRate", "Update Rate", false}};
  return s;
}
}  // namespace

frmGenerateBill::frmGenerateBill() : GenerationForm(billSetup()) {
  ChBill = step("ChBill");
  ChOs = step("ChOs");
  ChTrialBalance = step("ChTrialBalance");
  ChControl = step("ChControl");
  ChMISArea = step("ChMISArea");
  ChMISUnit = step("ChMISUnit");
  ChAccTB = step("ChAccTB");
  ChUpdateRate = step("ChUpdateRate");
  CmDelete = new QPushButton("Delete Bill", buttonRow);
  CmDelete->setObjectName("CmDelete");
  // Delete Bill comes with the evening paper's run and bill deletion.
  CmDelete->setEnabled(false);
  static_cast<QHBoxLayout*>(buttonRow->layout())->insertWidget(2, CmDelete);

  const WorkingContext& c = ctx();
  ChUpdateRate->setVisible(Config::permits("update_rate", {"1", "125"}, c.UserId));
  // The evening paper's own run is not part of this window yet.
  if (c.ProductCode == kEveningPaper) ChBill->setEnabled(false);
  periodChanged(false);
}

void frmGenerateBill::applyInterestRule() {
  // Interest on security is worked out in the bills of June and of December.
  const int a = DTFrom->date().month(), b = DTTo->date().month();
  const bool due = a == b && (a == 6 || a == 12);
  ChInterestOnSecurity->setChecked(due);
  ChInterestOnSecurity->setEnabled(due);
}

void frmGenerateBill::periodChanged(bool fromDate) {
  const QString& product = ctx().ProductCode;
  if (product == kDaily) {
    applyInterestRule();
  } else if (!fromDate && product == kEveningPaper) {
    ChInterestOnSecurity->setChecked(false);
    ChInterestOnSecurity->setEnabled(false);
  }
}

void frmGenerateBill::RunSteps() {
  if (ChBill->isEnabled() && ChBill->isChecked()) {
    if (askYesNo(QStringLiteral("Are you sure you want to Generate the bill.?"))) {
      GenerateBill([this] { completed(); });
      return;
    }
  }
  completed();
}

void frmGenerateBill::completed() { info(QStringLiteral("Bill Generation Completed.  ")); }

void frmGenerateBill::GenerateBill(std::function<void()> then) {
  BillRequest req = BillRequest::fromContext();
  req.from = DTFrom->date();
  req.to = DTTo->date();
  req.periodText = TxPeriod->text();
  req.billCycle = billCycle();
  req.products = Products->tickedProducts();
  req.agentCode = TxAgentCode->text().trimmed();
  req.agentSerial = TxSerialNo->text().trimmed();
  req.interestOnSecurity = ChInterestOnSecurity->isChecked();
  try {
    BillRun run(Db::shared(), req);
    if (const BillRefusal no = run.check()) {
      no.information ? info(no.text) : critical(no.text);
      then();
      return;
    }
    // Entries dated in the billed period are closed before the run reads them.
    run.finalizeSources();
    req = run.request();
  } catch (const DbError& e) {
    critical(e.text());
    then();
    return;
  }
  runInBackground(
      [req](Db& db, const Progress& progress, const std::atomic_bool* stop) {
        BillRun(db, req).run(progress, stop);
      },
      [this, then](const QString& error) {
        if (!error.isEmpty()) critical(error);
        then();
      });
}

CIRC_REGISTER_WINDOW(frmGenerateBill);

}  // namespace circ
