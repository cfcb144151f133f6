#include "billing/ui/frmGenerateBill.h"

#include <QHBoxLayout>
#include <QThread>

#include "billing/core/BillAnalyses.h"
#include "billing/core/BillPostings.h"
#include "billing/core/BillRun.h"
#include "common/core/BuildStop.h"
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
  // In the order Generate runs them.
  s.steps = {{"ChBill", "Generate Bill", true},
             {"ChOs", "Generate Outstanding", true},
             {"ChTrialBalance", "Trial Balance", true},
             {"ChControl", "Control Account", true},
             {"ChMISArea", "Generate Areawise MIS Reports", true},
             {"ChMISUnit", "Generate Unitwise MIS Reports", true},
             {"ChAccTB", "Generate Accounting Trial Balance", true},
             {"ChUpdateRate", "Update Rate", true}};
  return s;
}
}  // namespace

frmGenerateBill::frmGenerateBill() : BillGenerationForm(billSetup()) {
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
  static_cast<QHBoxLayout*>(buttonRow->layout())->insertWidget(2, CmDelete);

  const WorkingContext& c = ctx();
  ChUpdateRate->setVisible(Config::permits("update_rate", {"1", "125"}, c.UserId));
  CmDelete->setEnabled(BillDeletion::permitted(c.UserId));
  connect(CmDelete, &QPushButton::clicked, this, &frmGenerateBill::DeleteBill);
  // Each run bills every ticked product under the working product's rules (the evening paper's
  // have no Sundays and value returns at its own rates): the working product alone starts ticked.
  Products->untickAllBut(c.ProductCode);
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
      runBill(BillRules::forWorkingProduct(ctx().ProductCode), [this] { runPostings(); }, true);
      return;
    }
  }
  runPostings();
}

BillRequest frmGenerateBill::request() const {
  BillRequest req = BillRequest::fromContext(ctx());
  req.from = DTFrom->date();
  req.to = DTTo->date();
  req.periodText = TxPeriod->text();
  req.billCycle = billCycle();
  req.products = Products->tickedProducts();
  req.agentCode = TxAgentCode->text().trimmed();
  req.agentBoxBlank = !TxAgentCode->text().isEmpty() && req.agentCode.isEmpty();
  req.agentSerial = TxSerialNo->text().trimmed();
  req.interestOnSecurity = ChInterestOnSecurity->isChecked();
  return req;
}

void frmGenerateBill::runPostings() {
  auto posting = [](PostingOutcome (BillPostings::*step)(const BillProgress&)) {
    return [step](Db& db, const BillRequest& req, const BillProgress& g) {
      BillPostings p(db, req);
      return (p.*step)(g);
    };
  };
  auto kept = std::make_shared<MeasureReadings>();
  const bool unitFollows = ChMISUnit->isEnabled() && ChMISUnit->isChecked();
  // In the order Generate runs them.
  auto steps = std::make_shared<const std::vector<PostingStep>>(std::vector<PostingStep>{
      {ChOs, posting(&BillPostings::GenerateOutstanding)},
      {ChTrialBalance, posting(&BillPostings::GenerateTrialBalance)},
      {ChControl, posting(&BillPostings::GenerateControlAccount)},
      // The two analyses of one Generate share their readings: with both ticked the area step
      // reads the unit step's at once with its own.
      {ChMISArea,
       [kept, unitFollows](Db& db, const BillRequest& req, const BillProgress& g) {
         return BillAnalyses(db, req, kept).areaSteps(g, unitFollows);
       }},
      {ChMISUnit,
       [kept](Db& db, const BillRequest& req, const BillProgress& g) { return BillAnalyses(db, req, kept).unitSteps(g); }},
      {ChAccTB, [daily = ctx().ProductCode == kDaily](Db& db, const BillRequest& req, const BillProgress& g) {
         BillPostings p(db, req);
         if (!daily) return p.GenerateAccountsTrialBalance(g);
         // The outside daily-bill database, open before anything changes; a stop interrupts
         // what that server runs for the step too.
         Db outside(QString("dailybill_%1").arg(quintptr(QThread::currentThread()), 0, 16));
         openDailyBillDb(outside);
         const ApartAttachment attached(db.control(), outside);
         return p.GenerateAccountsTrialBalanceDaily(outside, g);
       }},
      {ChUpdateRate, posting(&BillPostings::UpdateDailyRate)},
  });
  runPostingSteps(steps, 0, [this] { completed(); });
}

// Said only when every step that ran did its work; otherwise which did and which did not.
void frmGenerateBill::completed() { info(chainOutcome(QStringLiteral("Bill Generation Completed.  "))); }

void frmGenerateBill::DeleteBill() {
  if (isBusy() || !BillDeletion::permitted(ctx().UserId)) return;
  const BillRequest req = request();
  const BillRules rules = BillRules::forWorkingProduct(ctx().ProductCode);
  try {
    if (const BillRefusal no = BillDeletion(Db::shared(), req, rules).check()) {
      critical(no.text);
      return;
    }
  } catch (const DbError& e) {
    critical(e.text());
    return;
  }
  runInBackground(
      [req, rules](Db& db, const Progress& progress, const std::atomic_bool*) {
        BillDeletion(db, req, rules).run(progress);
      },
      [this](const QString& error) {
        restoreTitle();
        if (!error.isEmpty()) critical(error);
      });
}

CIRC_REGISTER_WINDOW(frmGenerateBill);

}  // namespace circ
