#include "copies/ui/frmAmendmentUpdate.h"

#include <QGridLayout>
#include <QKeyEvent>

#include "common/core/AgentsLookup.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CountingBar.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"
#include "common/ui/frmListView.h"
#include "copies/core/TallySlip.h"

namespace circ {

namespace {

constexpr int kColumns = 13;

// Runs an action; a database error ends it with its text shown.
void trapped(const std::function<void()>& action) {
  try {
    action();
  } catch (const DbError& e) {
    info(e.text());
  }
}

}  // namespace

frmAmendmentUpdate::frmAmendmentUpdate()
    : run_(new WorkerRun(this)), stop_(new RunStop(this, RunStop::Close::WhenStopped)) {
  setObjectName("frmAmendmentUpdate");
  setWindowTitle("Amendment Update");
  TxAgentCode = named(new QLineEdit, "TxAgentCode");
  TxAgentName = named(new QLineEdit, "TxAgentName");
  TxAgentName->setReadOnly(true);
  LbSerialNo = named(new QLabel, "LbSerialNo");
  DtFrom = named(new DateBox, "DtFrom");
  DtFrom->setDisplayFormat("dd-MMM-yyyy");
  DtFrom->setCalendarPopup(true);
  CmCheckScheme = named(new QPushButton("Check Scheme"), "CmCheckScheme");
  CmTally = named(new QPushButton("Tally Slip"), "CmTally");
  CmTest = named(new QPushButton("Show Copies"), "CmTest");
  CmClose = named(new QPushButton("Close"), "CmClose");
  FBAmend = named(new ReportSheetView(this), "FBAmend");
  PbCheck = named(new CountingBar, "PbCheck");
  PbCheck->setTextVisible(true);
  CmCancel = named(new QPushButton("Cancel"), "CmCancel");

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Agent"), 0, 0);
  grid->addWidget(TxAgentCode, 0, 1);
  grid->addWidget(TxAgentName, 0, 2);
  grid->addWidget(LbSerialNo, 0, 3);
  grid->addWidget(new QLabel("Date"), 1, 0);
  grid->addWidget(DtFrom, 1, 1);
  int r = 2;
  for (auto [caption, label, name] :
       {std::tuple{"Slip Copies", &LbSlip, "LbSlip"}, {"Pure Sale", &LbSale, "LbSale"},
        {"Subscriber Sales", &LbSubSales, "LbSubSales"}, {"Billable Free ", &LbBillFree, "LbBillFree"},
        {"Other Sale", &LbOthSale, "LbOthSale"}, {"Scheme", &LbScheme, "LbScheme"}, {"Free", &LbFree, "LbFree"},
        {"Total", &LbTotal, "LbTotal"}}) {
    *label = named(new QLabel, name);
    grid->addWidget(new QLabel(caption), r, 0);
    grid->addWidget(*label, r++, 1);
  }
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {CmCheckScheme, CmTally, CmTest, CmClose}) buttons->addWidget(b);
  buttons->addWidget(PbCheck);
  buttons->addWidget(CmCancel);
  PbCheck->hide();
  CmCancel->hide();
  stop_->watch(run_);
  stop_->cancelWith(CmCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addWidget(FBAmend, 1);
  resize(twips(12000), twips(9000));

  ReportSheet& s = FBAmend->sheet();
  s.setColumnCount(kColumns);
  const QStringList titles{"Sch Slno",   "Sub Code",   "Start Date",      "End Date",          "Active",
                           "Temp Start", "Temp End",   "Amend Start",     "Amend End",         "Amend Copy type",
                           "Actual Copy Type", "Copy", "Err"};
  for (int c = 1; c <= kColumns; ++c) {
    s.setColumnWidth(c, c == 6 ? 0 : 3500);
    s.setText(1, c, titles[c - 1]);
  }
  s.setFont(SheetRange::row(1, 1, kColumns), arial8(true));

  // The agent is the one the lookup chose: a code typed by hand names no agent.
  connect(TxAgentCode, &QLineEdit::textEdited, this, [this] {
    TxAgentName->clear();
    LbSerialNo->clear();
    shownLines_ = {};
  });
  connect(CmCheckScheme, &QPushButton::clicked, this, &frmAmendmentUpdate::CmCheckScheme_Click);
  connect(CmTally, &QPushButton::clicked, this, &frmAmendmentUpdate::CmTally_Click);
  connect(CmTest, &QPushButton::clicked, this, &frmAmendmentUpdate::CmTest_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* receiver) {
    if (stop_->key(e)) return true;  // Esc while the check reads stops it
    if (e->key() != Qt::Key_F1 || receiver != TxAgentCode) return false;
    trapped([this] { agentLookup(); });
    return true;
  });
  trapped([this] { DtFrom->setDate(NextOpenAmendmentDate(WorkingYear::current())); });
}

void frmAmendmentUpdate::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (centred_) return;
  centred_ = true;
  CentreForm(this);
}

void frmAmendmentUpdate::agentLookup() {
  frmListView::ShowForm(agentsLookup(WorkingYear::current(), TxAgentCode->text()).request());
  WorkingContext& c = ctx();
  TxAgentCode->setText(c.lookupResult(1));
  TxAgentName->setText(c.lookupResult(2));
  LbSerialNo->setText(c.lookupResult(3));
  c.clearLookupResults();
  // The agent's lines as they are when it is chosen: a rebuild writes over these only.
  shownLines_ =
      LbSerialNo->text().trimmed().isEmpty()
          ? ShownRecord{}
          : shownAgentLines(Db::shared(), WorkingYear::current(), TxAgentCode->text(), LbSerialNo->text().trimmed());
}

// Every enrolment of the unit with its first amendment is read on the worker, the working unit,
// product and year handed in; the sheet is cleared at once and filled once the reading has ended
// (a stop or a failure leaves it cleared).
void frmAmendmentUpdate::CmCheckScheme_Click() {
  if (run_->busy()) return;
  ReportSheet& s = FBAmend->sheet();
  s.clearRange({2, 1, std::max(s.rowCount(), 2), kColumns});
  auto rows = std::make_shared<QList<SchemeCheckRow>>();
  const bool started = run_->start(
      [rows, year = WorkingYear::current()](Db& db, BuildControl&) { *rows = checkSchemes(db, year); },
      [this](const BuildControl::Shown& shown) { PbCheck->setFormat(QString::number(shown.rows) + " rows"); },
      [this, rows](WorkerRun::Outcome outcome, const QString& error) {
        checking(false);
        if (!stop_->endedWell(outcome, error)) return;
        ReportSheet& s = FBAmend->sheet();
        int row = 1;
        for (const SchemeCheckRow& r : *rows) {
          ++row;
          const QStringList cells{r.number, r.subCode, r.start, r.end, r.status, {}, r.firstAmendment, r.error};
          for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty()) s.setText(row, c + 1, cells[c]);
          s.setFont(SheetRange::row(row, 1, kColumns), arial8(false));
        }
        // As when the rows were listed one by one: five rows beyond the last, the last in view.
        if (row > 1) s.setRowCount(row + 5);
        if (row >= 16) s.setTopRow(row - 15);
      });
  if (!started) return;
  stop_->started();
  checking(true);
  if (platform().awaitsWork()) waitForCheck();
}

bool frmAmendmentUpdate::isChecking() const { return run_->busy(); }

void frmAmendmentUpdate::waitForCheck() { run_->wait(); }

// While the check reads, the actions wait and the bar counts the rows read.
void frmAmendmentUpdate::checking(bool on) {
  for (QPushButton* b : {CmCheckScheme, CmTally, CmTest}) b->setEnabled(!on);
  PbCheck->setRange(0, 0);
  PbCheck->setFormat("0 rows");
  PbCheck->setVisible(on);
  CmCancel->setVisible(on);
  CmCancel->setEnabled(on);
}

void frmAmendmentUpdate::CmTally_Click() {
  if (TxAgentName->text().isEmpty() || LbSerialNo->text().trimmed().isEmpty()) {
    info("Please Select the agent.   ");
    TxAgentCode->setFocus();
    return;
  }
  trapped([this] {
    try {
      rebuildSchemeLines(Db::shared(), WorkingYear::current(), shownLines_, TxAgentCode->text(),
                         LbSerialNo->text().trimmed(), DtFrom->date());
    } catch (const ChangedElsewhere&) {
      // Another workstation changed the agent's lines since they were shown: nothing rebuilt.
      info(kChangedElsewhere);
      showAfresh();
      return;
    }
    info("Completed");
  });
}

void frmAmendmentUpdate::showAfresh() {
  shownLines_ =
      shownAgentLines(Db::shared(), WorkingYear::current(), TxAgentCode->text(), LbSerialNo->text().trimmed());
  // The refusal says the lines are shown as stored now: their figures are, whether or not Show
  // Copies had shown them before.
  showCopies();
}

void frmAmendmentUpdate::CmTest_Click() {
  trapped([this] {
    // The lines read before the figures: a change between the two is refused, never written over.
    if (!TxAgentName->text().isEmpty() && !LbSerialNo->text().trimmed().isEmpty())
      shownLines_ =
          shownAgentLines(Db::shared(), WorkingYear::current(), TxAgentCode->text(), LbSerialNo->text().trimmed());
    showCopies();
    info("Completed....");
  });
}

void frmAmendmentUpdate::showCopies() {
  const CopyFigures f = tallySlipFigures(Db::shared(), WorkingYear::current(), TxAgentCode->text(), DtFrom->date());
  LbSlip->setText(QString::number(f.slip));
  LbSale->setText(QString::number(f.ownSale));
  LbSubSales->setText(QString::number(f.subscriberSales));
  LbBillFree->setText(QString::number(f.billableFree));
  LbOthSale->setText(QString::number(f.otherSale));
  LbScheme->setText(QString::number(f.scheme));
  LbFree->setText(QString::number(f.free));
  LbTotal->setText(QString::number(f.total()));
}

CIRC_REGISTER_WINDOW(frmAmendmentUpdate);

}  // namespace circ
