#include "billing/ui/frmGenerateBill.h"

#include <QHBoxLayout>
#include <QThread>

#include "billing/core/BillPostings.h"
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
             {"ChOs", "Generate Outstanding", true},
             {"ChTrialBalance", "Trial Balance", true},
             {"ChControl", "Control Account", true},
             {"ChMISArea", "Generate Areawise MIS Reports", false},
             {"ChMISUnit", "Generate Unitwise MIS Reports", false},
             {"ChAccTB", "Generate Accounting Trial Balance", true},
             {"ChUpdateRate", "Update Rate", true}};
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
      GenerateBill([this] { runPostings(0); });
      return;
    }
  }
  runPostings(0);
}

BillRequest frmGenerateBill::request() const {
  BillRequest req = BillRequest::fromContext();
  req.from = DTFrom->date();
  req.to = DTTo->date();
  req.periodText = TxPeriod->text();
  req.billCycle = billCycle();
  req.products = Products->tickedProducts();
  req.agentCode = TxAgentCode->text().trimmed();
  req.agentSerial = TxSerialNo->text().trimmed();
  req.interestOnSecurity = ChInterestOnSecurity->isChecked();
  return req;
}

void frmGenerateBill::runPostings(std::size_t from) {
  using Step = std::function<PostingOutcome(BillPostings&, const BillProgress&)>;
  // In the order Generate runs them.
  const std::vector<std::pair<QCheckBox*, Step>> steps = {
      {ChOs, [](BillPostings& p, const BillProgress& g) { return p.GenerateOutstanding(g); }},
      {ChTrialBalance, [](BillPostings& p, const BillProgress& g) { return p.GenerateTrialBalance(g); }},
      {ChControl, [](BillPostings& p, const BillProgress& g) { return p.GenerateControlAccount(g); }},
      {ChAccTB, [daily = ctx().ProductCode == kDaily](BillPostings& p, const BillProgress& g) {
         if (!daily) return p.GenerateAccountsTrialBalance(g);
         // The outside daily-bill database, open before anything changes.
         Db outside(QString("dailybill_%1").arg(quintptr(QThread::currentThread()), 0, 16));
         openDailyBillDb(outside);
         return p.GenerateAccountsTrialBalanceDaily(outside, g);
       }},
      {ChUpdateRate, [](BillPostings& p, const BillProgress& g) { return p.UpdateDailyRate(g); }},
  };
  std::size_t k = from;
  while (k < steps.size() && !(steps[k].first->isEnabled() && steps[k].first->isChecked())) ++k;
  if (k == steps.size()) {
    completed();
    return;
  }
  const BillRequest req = request();
  auto outcome = std::make_shared<PostingOutcome>();
  const Step step = steps[k].second;
  runInBackground(
      [req, outcome, step](Db& db, const Progress& progress, const std::atomic_bool*) {
        BillPostings postings(db, req);
        *outcome = step(postings, progress);
      },
      [this, outcome, k](const QString& error) {
        // A failing step has changed nothing; the steps after it do not run.
        if (!error.isEmpty()) {
          critical(error);
          return;
        }
        if (const BillRefusal& no = outcome->refusal) {
          if (outcome->plain) platform().message(no.text, Icon::None, kAppTitle);
          else no.information ? info(no.text) : critical(no.text);
          if (outcome->focusPeriod) TxPeriod->setFocus();
        } else if (!outcome->done.isEmpty()) {
          info(outcome->done);
        }
        runPostings(k + 1);
      });
}

void frmGenerateBill::completed() { info(QStringLiteral("Bill Generation Completed.  ")); }

void frmGenerateBill::GenerateBill(std::function<void()> then) {
  BillRequest req = request();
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
