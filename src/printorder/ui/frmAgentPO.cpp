/*
 * Shows one agent's copies by kind for a day, reads the records behind a clicked figure, and
 * reports the agent's amendments between two dates. The figures and the amendment report are
 * queried directly on the window's thread, with run() turning a database error into a message.
 * Detail lists and the workbook export share the one worker act_, so neither starts while the
 * other is working. working() locks the controls for the length of such a run, and stop_ links
 * Cancel, Esc and a postponed close to it.
 */
#include "printorder/ui/frmAgentPO.h"

#include <QDateEdit>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "common/core/AgentsLookup.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/CountingBar.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"
#include "common/ui/frmListView.h"
#include "copies/core/AgentCopyFigures.h"
#include "printorder/core/AgentPrintOrder.h"
#include "printorder/core/AgentPrintOrderSheets.h"
#include "printorder/ui/PrintOrderRangeForm.h"

namespace circ {

namespace {

// The sunken panel and the minimum width keep an empty figure visible as a box before the first
// Show.
QLabel* figure(const char* name) {
  auto* l = named(new QLabel, name);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(twips(900));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

}  // namespace

// Builds and wires the controls without touching the database; dates and the sheet layout wait for
// the first show. Widgets created without a parent get one when they join a layout installed on
// their frame or window.
frmAgentPO::frmAgentPO() : act_(new WorkerRun(this)), stop_(new RunStop(this, RunStop::Close::WhenStopped)) {
  setObjectName("frmAgentPO");
  setWindowTitle(QStringLiteral("Agent Print Order"));
  Label9 = named(new QLabel("Agent Print Order"), "Label9");
  Frame1 = named(new QFrame, "Frame1");
  Frame1->setFrameShape(QFrame::StyledPanel);
  TxAgentCode = named(new QLineEdit, "TxAgentCode");
  TxAgentName = named(new QLineEdit, "TxAgentName");
  TxAgentName->setReadOnly(true);
  LbSerialNo = named(new QLabel, "LbSerialNo");
  CmTest = named(new QPushButton("Show"), "CmTest");
  DtFrom = printOrderDatePicker("DtFrom");
  LbSlip = figure("LbSlip");
  LbSale = figure("LbSale");
  LbScheme = figure("LbScheme");
  LbFree = figure("LbFree");
  LbBillFree = figure("LbBillFree");
  LbOthSale = figure("LbOthSale");
  LbSubSales = figure("LbSubSales");
  LbTotal = figure("LbTotal");

  auto* f1 = new QGridLayout(Frame1);
  f1->addWidget(named(new QLabel("Agent"), "Label12"), 0, 0);
  f1->addWidget(TxAgentCode, 0, 1);
  f1->addWidget(TxAgentName, 0, 2, 1, 3);
  f1->addWidget(LbSerialNo, 0, 5);
  f1->addWidget(DtFrom, 1, 1);
  f1->addWidget(CmTest, 1, 2);
  const std::pair<const char*, const char*> captions[] = {{"Label2", "Slip Copies"}, {"Label1", "Pure Sale"},
                                                          {"Label4", "Scheme"},      {"Label6", "Free"},
                                                          {"Label3", "Billable Free "}, {"Label5", "Other Sale"},
                                                          {"Label7", "Subscriber Sales"}, {"Label8", "Total"}};
  // The order must match captions above, since both arrays are read with the same index. Four
  // pairs fit on a row: i = 5 gives row 2 + 5 / 4 = 3, with the caption "Other Sale" in column 2
  // and LbOthSale in column 3.
  QLabel* figures[] = {LbSlip, LbSale, LbScheme, LbFree, LbBillFree, LbOthSale, LbSubSales, LbTotal};
  for (int i = 0; i < 8; ++i) {
    f1->addWidget(named(new QLabel(captions[i].second), captions[i].first), 2 + i / 4, (i % 4) * 2);
    f1->addWidget(figures[i], 2 + i / 4, (i % 4) * 2 + 1);
  }
  // Slip copies and the total have no list behind them, so they get neither the hand cursor nor
  // the filter. A label added here also needs its entry in the table in eventFilter(), or a click
  // on it does nothing.
  for (QLabel* l : {LbSale, LbScheme, LbFree, LbBillFree, LbOthSale, LbSubSales}) {
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
  }

  Frame2 = named(new QFrame, "Frame2");
  CmClose = named(new QPushButton("Close"), "CmClose");
  CmExcel = named(new QPushButton("Excel"), "CmExcel");
  PbBuild = named(new CountingBar, "PbBuild");
  CmCancel = named(new QPushButton("Cancel"), "CmCancel");
  auto* f2 = new QHBoxLayout(Frame2);
  f2->addWidget(CmExcel);
  f2->addWidget(CmClose);
  f2->addWidget(PbBuild);
  f2->addWidget(CmCancel);
  PbBuild->hide();
  CmCancel->hide();
  stop_->watch(act_);
  stop_->cancelWith(CmCancel);

  SSTab1 = named(new QTabWidget, "SSTab1");
  // FBAmend holds the detail lists on the first tab, while the amendment report goes to FbPO on
  // the second; the names suggest the reverse.
  FBAmend = named(new ReportSheetView(this), "FBAmend");
  SSTab1->addTab(FBAmend, "Agent Print Order");
  auto* amendTab = new QWidget;
  CmShow1 = named(new QPushButton("Show"), "CmShow1");
  DtAmendFrom = printOrderDatePicker("DtAmendFrom");
  DtAmendTo = printOrderDatePicker("DtAmendTo");
  FbPO = named(new ReportSheetView(this), "FbPO");
  auto* t1 = new QGridLayout(amendTab);
  t1->addWidget(named(new QLabel("From"), "Label10"), 0, 0);
  t1->addWidget(DtAmendFrom, 0, 1);
  t1->addWidget(named(new QLabel("To"), "Label11"), 0, 2);
  t1->addWidget(DtAmendTo, 0, 3);
  t1->addWidget(CmShow1, 0, 4);
  t1->addWidget(FbPO, 1, 0, 1, 6);
  t1->setColumnStretch(5, 1);
  SSTab1->addTab(amendTab, "Amendment Report");

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label9, 0, 0);
  grid->addWidget(Frame1, 1, 0);
  grid->addWidget(Frame2, 1, 1);
  grid->addWidget(SSTab1, 2, 0, 1, 2);
  grid->setRowStretch(2, 1);
  resize(twips(13000), twips(9000));

  // Both Show buttons go through run() because their queries throw on this thread. The export is
  // connected directly.
  connect(CmTest, &QPushButton::clicked, this, [this] { run([this] { CmTest_Click(); }); });
  connect(CmShow1, &QPushButton::clicked, this, [this] { run([this] { ShowAmendmentReport(); }); });
  connect(CmExcel, &QPushButton::clicked, this, &frmAgentPO::CmExcel_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  connect(FBAmend, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) { schemeEntry(row); });
  TxAgentCode->installEventFilter(this);
  // Esc closes the window, as in the program's other windows; in the agent box only F1 acts.
  new KeyPreview(this, [this](QKeyEvent* e, QWidget*) {
    if (stop_->key(e)) return true;  // Esc while the export writes stops it
    // The focus decides: a key the agent box leaves goes on to the boxes around it.
    if (e->key() != Qt::Key_Escape || TxAgentCode->hasFocus()) return false;
    close();
    return true;
  });
}

void frmAgentPO::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A window can be shown more than once, and a later show must not overwrite the dates the user
  // has chosen. The flag is set before FormLoad(), so a show event arriving during a message there
  // does not load again.
  if (loaded_) return;
  loaded_ = true;
  CentreForm(this);
  FormLoad();
}

void frmAgentPO::FormLoad() {
  DtAmendFrom->setDate(today());
  DtAmendTo->setDate(today());
  layOutAgentDetail(FBAmend->sheet());
  // This date comes from a query, hence run(): if it fails, the message appears, DtFrom keeps the
  // date it had, and the rest of the loading goes on.
  run([this] { DtFrom->setDate(NextOpenAmendmentDate(WorkingYear::current())); });
  SSTab1->setCurrentIndex(1);
}

// A failing query shows its text; the window stays as it was.
void frmAgentPO::run(const std::function<void()>& action) {
  // Only DbError is caught; other exceptions pass through. The catch sits here because Qt does not
  // support exceptions leaving an event handler. Errors of a worker run do not come this way but
  // reach its completion callback as an outcome and a text.
  try {
    action();
  } catch (const DbError& err) {
    info(err.text());
  }
}

bool frmAgentPO::eventFilter(QObject* watched, QEvent* e) {
  if (watched == TxAgentCode && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
    run([this] { pickAgent(); });
    return true;
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    const std::pair<QObject*, AgentDetailList> lists[] = {
        {LbScheme, AgentDetailList::Scheme},     {LbSale, AgentDetailList::PureSale},
        {LbBillFree, AgentDetailList::BillableFree}, {LbFree, AgentDetailList::Free},
        {LbSubSales, AgentDetailList::SubscriberSales}, {LbOthSale, AgentDetailList::OtherSale}};
    for (const auto& [label, list] : lists)
      if (watched == label) {
        // The list is copied under a new name because a structured binding cannot be captured
        // directly before C++20.
        run([this, l = list] { ShowDetail(l); });
        return true;
      }
  }
  return QWidget::eventFilter(watched, e);
}

void frmAgentPO::pickAgent() {
  WorkingContext& c = ctx();
  // The slots are shared with other lookups, so old results must go first. If they are still empty
  // after the list closes, code, name and serial number are all emptied below, not left at the
  // previous agent. The second clearing keeps this agent out of the next lookup's results.
  for (int i = 1; i <= 5; ++i) c.lookupResult(i).clear();
  frmListView::ShowForm(agentsLookup(WorkingYear::current(), TxAgentCode->text(), AgentsScope::PrintOrder).request());
  TxAgentCode->setText(c.LookupResult1);
  TxAgentName->setText(c.LookupResult1.isEmpty() ? QString() : c.LookupResult2 + ", " + c.LookupResult4);
  LbSerialNo->setText(c.LookupResult3);
  for (int i = 1; i <= 5; ++i) c.lookupResult(i).clear();
}

void frmAgentPO::CmTest_Click() {
  // All figures are fetched before any label changes, so a failing query leaves the previous set
  // whole and skips the completion message.
  const CopyFigures f =
      agentPrintOrderFigures(Db::shared(), WorkingYear::current(), TxAgentCode->text(), DtFrom->date());
  const std::pair<QLabel*, int> shown[] = {{LbSlip, f.slip},          {LbSale, f.ownSale},
                                           {LbScheme, f.scheme},      {LbFree, f.free},
                                           {LbBillFree, f.billableFree}, {LbOthSale, f.otherSale},
                                           {LbSubSales, f.subscriberSales}, {LbTotal, f.total()}};
  for (const auto& [label, value] : shown) label->setText(QString::number(value));
  info(QStringLiteral("Completed...."));
}

// The list is read on the window's worker, the unit, product and year handed in (a scheme list
// reads the unit's enrolments); the sheet is cleared at once and filled once the reading has ended
// (a stop or a failure leaves it cleared).
void frmAgentPO::ShowDetail(AgentDetailList list) {
  if (act_->busy()) return;
  // Billable free and subscriber sales fill the detail sheet without bringing its tab forward; the
  // other four lists switch to it.
  if (list != AgentDetailList::BillableFree && list != AgentDetailList::SubscriberSales) SSTab1->setCurrentIndex(0);
  clearAgentDetail(FBAmend->sheet());
  // schemeEntry() relies on this mark, because the same sheet also shows lists whose rows lead to
  // no scheme entry.
  detailMark_ = list == AgentDetailList::Scheme ? QStringLiteral("Scheme") : QString();
  // The worker fills the rows and the completion callback reads them after this method has usually
  // returned, so both closures share ownership of the vector.
  auto rows = std::make_shared<std::vector<AgentDetailRow>>();
  // Agent, day and year are captured by value at the click, so the worker never reads a widget and
  // later changes to the boxes cannot mix into the list.
  const bool started = act_->start(
      [rows, list, agent = TxAgentCode->text(), day = DtFrom->date(), year = WorkingYear::current()](
          Db& db, BuildControl&) { *rows = agentDetailList(db, list, agent, day, year); },
      [this](const BuildControl::Shown& s) { PbBuild->setFormat(QString::number(s.rows) + " rows"); },
      [this, rows](WorkerRun::Outcome outcome, const QString& error) {
        // The controls are released before the outcome is judged, so a stopped or failed reading
        // also leaves the window usable.
        working(false);
        if (!stop_->endedWell(outcome, error)) return;
        fillAgentDetail(FBAmend->sheet(), *rows);
      });
  if (!started) return;
  stop_->started();
  working(true);
  // A range of 0 to 0 makes the bar show activity without a percentage, as the number of rows is
  // not known beforehand; the format text carries the count instead.
  PbBuild->setRange(0, 0);
  PbBuild->setFormat("0 rows");
  // Where the platform asks for it, the method returns only after the reading has ended.
  if (platform().awaitsWork()) act_->wait();
}

bool frmAgentPO::isReading() const { return act_->busy(); }

void frmAgentPO::waitForReading() { act_->wait(); }

void frmAgentPO::schemeEntry(int row) {
  // A double-click acts only on a scheme list and from row 2 down; a row without a scheme code is
  // ignored just after.
  if (detailMark_ != QLatin1String("Scheme") || row < 2) return;
  const QString entry = FBAmend->sheet().text(row, AgentDetailCol::SchemeCode);
  if (entry.isEmpty()) return;
  // The scheme entry window shows the entry for viewing once it is part of the program.
  if (!WindowRegistry::has(QStringLiteral("frmSchemeDetails"))) return;
  // The code travels through the shared context, so it is set before the window opens.
  ctx().SelectedCode = entry;
  if (QWidget* w = WindowRegistry::open(QStringLiteral("frmSchemeDetails"))) {
    // The window is known here only as a QWidget, so its method is called by name through the
    // meta-object system. This needs it to stay a slot or invokable under exactly that name.
    QMetaObject::invokeMethod(w, "CmCancel_Click");
    w->setFocus();
  }
}

void frmAgentPO::ShowAmendmentReport() {
  const QDate from = DtAmendFrom->date(), to = DtAmendTo->date();
  // The report is computed completely before the sheet is touched, so a failing query leaves the
  // previous report in place. The serial number is the one pickAgent() put in its label.
  const AgentAmendmentReport report =
      agentAmendmentReport(Db::shared(), WorkingYear::current(), WorkSession::current(), TxAgentCode->text(),
                           LbSerialNo->text(), from, to);
  fillAmendmentReport(FbPO->sheet(), report, TxAgentCode->text(), TxAgentName->text(), from, to);
}

void frmAgentPO::CmExcel_Click() {
  if (act_->busy()) return;
  // The visible tab decides what is exported: index 0 is the detail list, otherwise the amendment
  // report. The reference stays good during the writing because working() disables the tabs and
  // everything else that fills the sheets.
  const ReportSheet& s = SSTab1->currentIndex() == 0 ? FBAmend->sheet() : FbPO->sheet();
  {
    // While this scope lives, the long work inside SheetExport is run by this window's runLong().
    // The block ends it before a postponed close is carried out.
    const LongWorkScope scope(this);
    SheetExport(s, {"AMD " + ctx().UnitCode + " - " + windowTitle(), 4, 0, -1});
  }
  // A close asked while the workbook was written waited for the stop.
  if (stop_->takeClose()) close();
}

// Makes a worker run look like an ordinary call: the local event loop keeps the window painting
// and Cancel reachable until the completion callback quits it. Returns false when the run was
// stopped.
bool frmAgentPO::runLong(const LongWorkFn& work) {
  QEventLoop loop;
  bool ended = false, stopped = false;
  const bool started = act_->startApart(
      work,
      [this](const BuildControl::Shown& s) {
        // The bar counts in int, so a larger total is cut to INT_MAX. Should the count run ahead,
        // say 105 of 100, the next line shows 100.
        PbBuild->setRange(0, int(qMin<qint64>(s.total, INT_MAX)));
        PbBuild->setValue(int(qMin(s.done, s.total)));
        // %v and %m are filled in by the progress bar with its value and maximum, for example "40
        // / 100".
        PbBuild->setFormat((s.caption.isEmpty() ? QString() : s.caption + " ") + "%v / %m");
      },
      [&](WorkerRun::Outcome outcome, const QString&) {
        ended = true;
        stopped = outcome == WorkerRun::Outcome::Stopped;
        loop.quit();
      });
  // Nothing has been locked or shown yet at this point, so there is nothing to undo before
  // throwing.
  if (!started) throw BuildCancelled{};
  stop_->started();
  exporting(true);
  // If the callback has already run, its quit() came before exec() and had no effect, and the loop
  // would then wait for an end that has passed.
  if (!ended) loop.exec();
  // The program's end leaves every loop: the work is stopped and waited for, never left.
  if (act_->busy()) {
    // The callback holds references to loop, ended and stopped, so this function must not return
    // while the run could still call it.
    act_->cancel();
    act_->wait();
  }
  exporting(false);
  return !stopped;
}

// While the workbook is written the sheets it reads stay as they are: nothing that fills them acts.
void frmAgentPO::exporting(bool on) {
  working(on);
  // Only an export shows the wait cursor; a detail reading calls working() directly and keeps the
  // normal one.
  if (on) setCursor(Qt::WaitCursor);
  else unsetCursor();
}

// While a run works nothing that fills the sheets acts; the bar and Cancel show.
void frmAgentPO::working(bool on) {
  // Disabling Frame1 also blocks clicks on the figures, and disabling SSTab1 covers the amendment
  // Show button and both sheets. CmClose stays enabled, so a close can still be asked for during a
  // run.
  for (QWidget* w : std::initializer_list<QWidget*>{Frame1, SSTab1, CmExcel}) w->setEnabled(!on);
  for (QWidget* w : std::initializer_list<QWidget*>{PbBuild, CmCancel}) w->setVisible(on);
  CmCancel->setEnabled(on);
  PbBuild->reset();  // the first count of rows comes with their number
}

CIRC_REGISTER_WINDOW(frmAgentPO);

}  // namespace circ
