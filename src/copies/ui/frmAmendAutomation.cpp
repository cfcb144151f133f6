/*
 * Generates copy changes for the lines ticked in a tree, lets the user edit them in a grid, and
 * posts, pauses or restarts them. The grid is the working store between the steps: PROCESS writes
 * rows into it, and Update and Pause read them back from its cells. Reading the tree, generating
 * and posting all go through `runOnWorker`, which allows one run at a time, holds the controls
 * meanwhile and calls a finishing function afterwards. The finishing functions switch buttons off
 * so that the same rows are not generated or posted twice, and CLEAR switches them on again.
 */
#include "copies/ui/frmAmendAutomation.h"

#include "copies/core/CopiesLookups.h"
#include "common/core/Counts.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>

#include "common/core/Audit.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/CountingBar.h"
#include "common/ui/DateBox.h"
#include "common/ui/FlagGrid.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyFilters.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"

#include <memory>
#include "common/ui/frmListView.h"
#include "copies/core/AgentCopyFigures.h"
#include "copies/ui/CopyTreeModel.h"
#include "copies/ui/WorkingCopiesScope.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {

constexpr int kEmptyRows = 20;
inline const QString kStaleLinesMessage =
    QStringLiteral("The copies of these lines have changed since they were processed; nothing was updated.   ");
inline const QString kMinusTooLarge = QStringLiteral("Minus Copies Cannot be More than the Copies.   ");

// Runs an action; a database error ends it with its text shown.
void trapped(const std::function<void()>& action) {
  // Meant for work done directly from a click or key. NumberSeriesMissing ends the action without
  // a text here, unlike a DbError.
  try {
    action();
  } catch (const DbError& e) {
    info(e.text());
  } catch (const NumberSeriesMissing&) {
  }
}

// An empty cell or one that is not a whole number counts as 0.
int number(const QString& cell) { return cell.trimmed().toInt(); }

}  // namespace

frmAmendAutomation::frmAmendAutomation()
    : run_(new WorkerRun(this)), stop_(new RunStop(this, RunStop::Close::WhenStopped)) {
  setObjectName("frmAmendAutomation");
  setWindowTitle("Amendment Automation");
  DtAmend = named(new DateBox, "DtAmend");
  DtAmend->setDisplayFormat("dd-MMM-yyyy");
  DtAmend->setEnabled(false);
  LbDate = named(new QLabel, "LbDate");
  TvAmend = named(new QTreeView, "TvAmend");
  tree = new CopyTreeModel(this);
  TvAmend->setModel(tree);
  TvAmend->setHeaderHidden(true);
  TvAmend->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The column order is shared with `writeRow`, which fills cells by position, and with the Col
  // constants that read them back; a column added or moved must change in all of them.
  GrAmend = new FlagGrid("GrAmend",
                         {{""},
                          {"Agent Code", 1000},
                          {"Subscriber Code", 1500},
                          {"Agent / Subscriber", 4000},
                          {"Copy Type", 1900},
                          {"Current Copy", 600, {}, true},
                          {"Plus", 600, {}, true},
                          {"Minus", 600, {}, true},
                          {"Total", 600, {}, true},
                          {"Agent Serialno"},
                          {"Copy Type Code"},
                          {"Agent/Sub Flag"},
                          {""},
                          {"Scheme Code", 5000}},
                         ColFlag, ColAgent, this);
  GrAmend->model()->setPadding(kEmptyRows, 10, 0);
  GrAmend->model()->setChosenFlag(0);  // "0" posts the row, "1" leaves it out
  TxMove = named(new QLineEdit(GrAmend->viewport()), "TxMove");
  TxMove->setAlignment(Qt::AlignRight);
  TxMove->hide();
  installKeyFilter(TxMove, NumericKeyFilter);
  // The editor floats over the grid and is no cell editor of the view, so Enter and the loss of
  // focus are handled in `eventFilter`.
  TxMove->installEventFilter(this);
  OpAddN = named(new QRadioButton("Add 'n' Copies"), "OpAddN");
  OpLessN = named(new QRadioButton("Less 'n' Copies"), "OpLessN");
  OpExactly = named(new QRadioButton("Make Exactly "), "OpExactly");
  OpCustom = named(new QRadioButton("Custom"), "OpCustom");
  TxCopies = named(new QLineEdit, "TxCopies");
  installKeyFilter(TxCopies, SignedKeyFilter);
  TxPause = named(new QLineEdit, "TxPause");
  TxRestart = named(new QLineEdit, "TxRestart");
  selectAllOnFocus(TxRestart);
  CmAdd = named(new QPushButton("PROCESS"), "CmAdd");
  CmClear = named(new QPushButton("CLEAR"), "CmClear");
  CmPause = named(new QPushButton("PAUSE"), "CmPause");
  CmRestart = named(new QPushButton("RESTART"), "CmRestart");
  CmUpdate = named(new QPushButton("Update Changes"), "CmUpdate");
  CmClose = named(new QPushButton("Close"), "CmClose");
  ToggleButton1 = named(new QPushButton, "ToggleButton1");
  ToggleButton1->setFixedWidth(20);
  PBar = named(new QProgressBar, "PBar");
  PBar->setValue(0);
  CmCancel = named(new QPushButton("Cancel"), "CmCancel");
  CmCancel->hide();
  stop_->watch(run_);
  stop_->cancelWith(CmCancel);
  LbCopyType = named(new QLabel, "LbCopyType");

  auto* options = new QGroupBox("Options");
  auto* ol = new QGridLayout(options);
  ol->addWidget(OpAddN, 0, 0);
  ol->addWidget(OpLessN, 1, 0);
  ol->addWidget(OpExactly, 2, 0);
  ol->addWidget(OpCustom, 3, 0);
  ol->addWidget(new QLabel("Copies"), 0, 1);
  ol->addWidget(TxCopies, 1, 1);
  auto* profiles = new QGroupBox("Pause / Restart");
  auto* pl = new QGridLayout(profiles);
  pl->addWidget(TxPause, 0, 0);
  pl->addWidget(CmPause, 0, 1);
  pl->addWidget(TxRestart, 1, 0);
  pl->addWidget(CmRestart, 1, 1);
  auto* legend = new QGroupBox;
  auto* ll = new QHBoxLayout(legend);
  // The legend draws its marks with the same function as the tree nodes, so the two cannot differ
  // in colour.
  for (auto [picture, caption] : {std::pair{1, "Sales Group"}, {2, "Schemes Group"}, {3, "Free Group"}}) {
    auto* mark = new QLabel;
    mark->setPixmap(treePicture(picture).pixmap(12, 12));
    ll->addWidget(mark);
    ll->addWidget(new QLabel(caption));
  }
  ll->addWidget(CmUpdate);
  ll->addWidget(CmClose);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Amendment Date"), 0, 0);
  layout->addWidget(DtAmend, 0, 1);
  layout->addWidget(LbDate, 0, 2);
  layout->addWidget(new QLabel("Selected Copy Type"), 0, 3);
  layout->addWidget(LbCopyType, 0, 4);
  layout->addWidget(TvAmend, 1, 0, 3, 3);
  layout->addWidget(options, 1, 3, 1, 2);
  layout->addWidget(profiles, 2, 3, 1, 2);
  auto* actions = new QHBoxLayout;
  actions->addWidget(CmAdd);
  actions->addWidget(CmClear);
  layout->addLayout(actions, 3, 3, 1, 2);
  auto* grid = new QHBoxLayout;
  auto* marks = new QVBoxLayout;
  marks->addWidget(ToggleButton1);
  marks->addStretch();
  grid->addLayout(marks);
  grid->addWidget(GrAmend, 1);
  layout->addLayout(grid, 4, 0, 1, 5);
  auto* progress = new QHBoxLayout;
  progress->addWidget(PBar, 1);
  progress->addWidget(CmCancel);
  layout->addLayout(progress, 5, 0, 1, 5);
  layout->addWidget(legend, 6, 0, 1, 5);
  layout->setRowStretch(4, 1);
  resize(twips(14500), twips(9500));

  connect(tree, &CopyTreeModel::ticked, this, [this](const QString&, const QString& label) { LbCopyType->setText(label); });
  connect(TvAmend, &QTreeView::doubleClicked, this, [this] { trapped([this] { ExpandCopyTree(kRootKey); }); });
  // Mouse events of an item view go to its viewport, so a filter on the view itself would not see
  // the double click that `eventFilter` waits for.
  TvAmend->viewport()->installEventFilter(this);
  connect(ToggleButton1, &QPushButton::clicked, this, [this] {
    // Flips each row's own mark instead of setting one value: rows held back become chosen and the
    // chosen ones held back.
    for (int r = 0; r < GrAmend->rows(); ++r) GrAmend->flip(r);
  });
  connect(GrAmend, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { openEditor(i.row(), i.column()); });
  // The three rules that work with a number leave the copies box on; Custom, whose changes are
  // typed into the grid, turns it off.
  for (QRadioButton* o : {OpAddN, OpLessN, OpExactly})
    connect(o, &QRadioButton::clicked, this, [this] { modeChanged(true); });
  connect(OpCustom, &QRadioButton::clicked, this, [this] { modeChanged(false); });
  connect(CmAdd, &QPushButton::clicked, this, &frmAmendAutomation::CmAdd_Click);
  connect(CmClear, &QPushButton::clicked, this, &frmAmendAutomation::CmClear_Click);
  connect(CmUpdate, &QPushButton::clicked, this, &frmAmendAutomation::CmUpdate_Click);
  connect(CmPause, &QPushButton::clicked, this, &frmAmendAutomation::CmPause_Click);
  connect(CmRestart, &QPushButton::clicked, this, &frmAmendAutomation::CmRestart_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* receiver) {
    // Asked before the F1 test, so that Esc reaches a working run whichever control has the
    // keyboard.
    if (stop_->key(e)) return true;  // Esc while a run works stops it
    if (e->key() != Qt::Key_F1 || (receiver != TxPause && receiver != TxRestart)) return false;
    trapped([&] {
      if (receiver == TxPause) profileLookup(TxPause, pauseTag);
      else profileLookup(TxRestart, restartTag);
    });
    return true;
  });

  // The date must be set before `TreeFill`, which takes it from the box when it starts its
  // reading.
  trapped([this] {
    DtAmend->setDate(NextOpenAmendmentDate(WorkingYear::current()));
    LbDate->setText(QLocale(QLocale::English).toString(DtAmend->date(), "dddd"));
  });
  TreeFill();
}

void frmAmendAutomation::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A window can be shown more than once; only the first time centres it, so a place the user has
  // moved it to is kept.
  if (centred_) return;
  centred_ = true;
  CentreForm(this);
}

// The tree holds a node for every line of the unit's product (for own sales an agent and his
// line each): it is read on the window's worker, the window's controls waiting meanwhile. A
// stopped reading leaves the tree empty and the bar saying so; a double click on the tree, which
// expands it once read, reads it again.
void frmAmendAutomation::TreeFill() {
  // True only for a reading begun before the window is on screen; `running` uses it to put the
  // keyboard right once that reading ends.
  openingRead_ = !isVisible() && !run_->busy();
  // Shared by the worker, which fills it, and the finishing function, which reads it; it outlives
  // this call because both hold it.
  auto nodes = std::make_shared<QList<CopyTreeNode>>();
  runOnWorker([nodes, date = DtAmend->date()](Db& db, const CopiesScope& scope,
                                              const PostedCount&) { *nodes = copyTreeNodes(db, date, scope); },
              [this, nodes] {
                // Cleared only once a reading has completed, so after a failed retry a double
                // click still starts another.
                treeStopped_ = false;
                tree->fill(*nodes);
                ExpandCopyTree(kRootKey);
              },
              [this] {
                treeStopped_ = true;
                showStopped(PBar);
              });
}

void frmAmendAutomation::ExpandCopyTree(const QString& key) {
  QStandardItem* node = nullptr;
  for (QStandardItem* i : tree->nodes())
    if (CopyTreeModel::key(i) == key) {
      node = i;
      break;
    }
  if (!node) return;
  // A node with nothing below it is given the visible units as children. Once they are there the
  // count is no longer 0, so expanding again does not add them twice.
  if (node->rowCount() == 0) {
    for (const CodeName& u : visibleUnits(Db::shared(), ctx().MasterDb)) tree->add(node, u.code, u.name, SalesGroup);
  }
  TvAmend->expand(node->index());
}

// The grid's rows were made under the option chosen before, so a change of option drops them, and
// the open editor with them.
void frmAmendAutomation::modeChanged(bool copies) {
  TxCopies->setEnabled(copies);
  TxMove->hide();
  GrAmend->model()->clear();
}

// `tag` is the caller's `pauseTag` or `restartTag`. It changes together with the box's text, so
// the name shown and the profile used stay a pair.
void frmAmendAutomation::profileLookup(QLineEdit* box, QString& tag) {
  const LookupRequest r = pauseProfileLookupRequest(WorkingYear::current());
  WorkingContext& c = ctx();
  // A lookup left without a choice keeps the profile shown.
  c.clearLookupResults();
  frmListView::ShowForm(r);
  if (!c.lookupResult(1).isEmpty()) {
    tag = c.lookupResult(1);
    box->setText(c.lookupResult(2));
  }
  // Emptied again after use, so that the next lookup in the shared context does not start with
  // this choice.
  c.clearLookupResults();
}

// Filled rows stand without gaps from row 0, and the first row without an agent code ends the
// count. Padding rows are thus left out, and a filled row below an empty one would be missed.
int frmAmendAutomation::filledRows() const {
  int n = 0;
  while (!GrAmend->model()->text(n, ColAgent).trimmed().isEmpty()) ++n;
  return n;
}

// Rebuilds the rows from the cells, so changes typed in the editor and flipped marks are included.
// Entry r is grid row r, which the write-back after a pause relies on.
QList<AutomationRow> frmAmendAutomation::gridRows() const {
  const GridModel* m = GrAmend->model();
  QList<AutomationRow> rows;
  for (int r = 0; r < filledRows(); ++r) {
    auto t = [&](int c) { return m->text(r, c).trimmed(); };
    AutomationRow row{{t(ColAgent), t(ColSerial), t(ColCopyCode), t(ColSub), t(ColScheme)}, t(ColText)};
    row.current = number(t(ColCurrent));
    row.plus = number(t(ColPlus));
    row.minus = number(t(ColMinus));
    row.total = number(t(ColTotal));
    row.flag = number(t(ColFlag));
    rows << row;
  }
  return rows;
}

void frmAmendAutomation::writeRow(int row, const AutomationRow& r, const QString& copyName) {
  const QStringList cells{{},
                          r.line.agentCode,
                          r.line.subCode,
                          r.text,
                          copyName,
                          QString::number(r.current),
                          QString::number(r.plus),
                          QString::number(r.minus),
                          QString::number(r.total),
                          r.line.agentSerialNo,
                          r.line.copyType,
                          "0",
                          QString::number(r.flag),
                          r.line.schemeCode};
  // Starts at 1 and leaves the first column untouched; the empty first entry only keeps the
  // positions in step.
  for (int c = 1; c < cells.size(); ++c) GrAmend->model()->setText(row, c, cells[c]);
}

void frmAmendAutomation::CmAdd_Click() {
  if (!yearOpenForChanges()) return;
  // A tree whose reading was stopped holds no line: generating from it would give nothing and
  // leave PROCESS off for the lines once read. The bar says it was stopped.
  if (treeStopped_) return;
  if (!askYesNo("Are you sure you want to Generate Amendment?")) return;
  AutomationRule rule;
  if (OpAddN->isChecked()) rule = AutomationRule::AddN;
  else if (OpLessN->isChecked()) rule = AutomationRule::LessN;
  else if (OpExactly->isChecked()) rule = AutomationRule::Exactly;
  else if (OpCustom->isChecked()) rule = AutomationRule::Custom;
  else {
    info("Please Select Any of the Options.  ");
    OpCustom->setFocus();
    return;
  }
  // n is a count of copies: a negative one would drive lines below zero, a huge one wrap round.
  const double typed = TxCopies->text().trimmed().toDouble();
  // Custom skips this and the next two checks, as its changes come from the grid and not from the
  // copies box.
  if (rule != AutomationRule::Custom && typed < 0) {
    info(QStringLiteral("Copies Cannot be Less than Zero.   "));
    TxCopies->setFocus();
    return;
  }
  // The text is read as a double so that a count too large for an int is still seen and refused:
  // for 9999999999 `toInt` would fail and give 0.
  if (rule != AutomationRule::Custom && !countFits(static_cast<std::int64_t>(typed))) {
    info(kCountTooLarge);
    TxCopies->setFocus();
    return;
  }
  // A fraction is cut off: 2.9 gives 2, and 0.5 gives 0 and so leads to the question below.
  const int n = int(typed);
  // An empty box also reads as 0, so for all three counted rules this question stands between a
  // forgotten number and the run.
  if (rule != AutomationRule::Custom && n == 0 &&
      !askYesNo("Are You Sure You want to make the copies Exactly to Zero ?...   ")) {
    TxCopies->setFocus();
    return;
  }
  // The ticked lines in tree order, each with its copy type's name.
  QList<AutomationRow> lines;
  QStringList names;
  for (QStandardItem* i : tree->nodes()) {
    if (i->checkState() != Qt::Checked || CopyTreeModel::picture(i) != LinePicture) continue;
    const CopyLine l = CopyTreeModel::line(i);
    if (l.agentCode.isEmpty()) continue;
    QStandardItem* type = i->parent();
    // Own-sale lines hang below an agent node and others directly below their type. For type,
    // agent, line the grandparent gives the name; for type, line the parent does.
    if (type && CopyTreeModel::picture(type) == AgentPicture) type = type->parent();
    lines << AutomationRow{l, i->text()};
    // One name is added for each line, empty if there is no parent, so that `names` and `lines`
    // keep the same indexes.
    names << (type ? type->text() : QString());
  }
  auto rows = std::make_shared<QList<AutomationRow>>();
  runOnWorker(
      [lines, rule, n, rows](Db& db, const CopiesScope& scope, const PostedCount&) {
        *rows = generateRows(db, lines, rule, n, scope);
      },
      [this, rows, names] {
        // New rows go below those already filled. `names[k]` is paired with row k, so
        // `generateRows` has to return one row per line in the order given.
        int next = filledRows();
        for (int k = 0; k < rows->size(); ++k) writeRow(next++, (*rows)[k], names[k]);
        // A second press would add the same lines again below the first; CLEAR turns the button
        // back on.
        CmAdd->setEnabled(false);
      });
}

void frmAmendAutomation::CmClear_Click() {
  if (!yearOpenForChanges()) return;
  if (!askYesNo("Are you sure you want to Clear Generated Amendments?")) return;
  TxMove->hide();
  // Empties only the grid. Rows already posted stay stored, and turning both buttons on below
  // starts a new round.
  GrAmend->model()->clear();
  CmAdd->setEnabled(true);
  CmUpdate->setEnabled(true);
  PBar->setValue(0);
}

// Turns an outcome into its message and tells whether the caller may show success. `rows` must be
// the very list that was posted, because `staleRows` holds indexes into it.
bool frmAmendAutomation::posted(const PostingOutcome& out, const QList<AutomationRow>& rows) {
  if (out.dateClosed) {
    critical(kDateFinalizedMessage);
    return false;
  }
  if (!out.staleRows.isEmpty()) {
    QStringList named{kStaleLinesMessage};
    for (int i : out.staleRows) named << rows[i].line.agentCode + " / " + rows[i].line.subCode + " / " + rows[i].text;
    info(named.join("\n"));
    return false;
  }
  return out.posted;
}

void frmAmendAutomation::CmUpdate_Click() {
  if (!yearOpenForChanges()) return;
  TxMove->hide();
  // Taken once: the run posts this list and the finishing function names stale lines from it, so
  // the indexes agree.
  const QList<AutomationRow> rows = gridRows();
  if (rows.isEmpty()) {
    critical("No Amendmends to Update");
    return;
  }
  int taken = 0;
  for (const AutomationRow& r : rows) taken += r.flag == 0 ? 1 : 0;
  // Only rows flagged 0 are counted: with flags 0, 1, 0 the bar ends at 2. The minimum of 1
  // matters because a QProgressBar whose range is 0 to 0 shows a busy animation instead of
  // progress.
  PBar->setMaximum(std::max(taken, 1));
  PBar->setValue(0);
  // All rows post in one transaction: a stop rolls every posting back, never leaving some.
  auto out = std::make_shared<PostingOutcome>();
  runOnWorker(
      [rows, out, date = DtAmend->date()](Db& db, const CopiesScope& scope, const PostedCount& count) {
        *out = postRows(db, rows, date, scope, count);
      },
      [this, rows, out] {
        if (!posted(*out, rows)) return;
        PBar->setValue(PBar->maximum());
        // The rows are posted: a second press would post them again.
        CmUpdate->setEnabled(false);
      });
}

// Does nothing while another run works. `work` gets a connection and the scope read at the start,
// and must leave the widgets alone; `done` runs only after a run that was neither stopped nor
// failed and had its number series. `stoppedThen` may be empty.
void frmAmendAutomation::runOnWorker(Work work, std::function<void()> done, std::function<void()> stoppedThen) {
  if (run_->busy()) return;
  // Set inside the run and read when it has ended, so it has to outlive this function.
  auto seriesMissing = std::make_shared<bool>(false);
  const bool started = run_->start(
      [seriesMissing, work = std::move(work), scope = workingCopiesScope()](Db& db, BuildControl& control) {
        try {
          work(db, scope, [&control](int posted, int total) { control.report(posted, total); });
        } catch (const NumberSeriesMissing&) {
          // The series read has said so (shown once the run has ended); nothing was posted.
          *seriesMissing = true;
        }
      },
      [this](const BuildControl::Shown& shown) {
        // A report without a total has nothing to scale by and would set the bar's range to 0.
        if (shown.total <= 0) return;
        PBar->setMaximum(int(shown.total));
        PBar->setValue(int(std::min(shown.done, shown.total)));
      },
      [this, seriesMissing, done = std::move(done), stoppedThen = std::move(stoppedThen)](WorkerRun::Outcome outcome,
                                                                                          const QString& error) {
        // Either sign is enough, the run's own outcome or a stop that was asked for; in both cases
        // `done` is passed over.
        const bool stopped = outcome == WorkerRun::Outcome::Stopped || stop_->stopAsked();
        // The controls are restored before `done` is called. The other way round, a button that
        // `done` switches off would be switched on again from the remembered states.
        running(false);
        // A close asked for during the run is carried out now; nothing after it touches the window
        // or shows a message.
        if (stop_->takeClose()) {
          close();
          return;
        }
        if (stopped) {
          PBar->setValue(0);
          if (stoppedThen) stoppedThen();
          return;
        }
        if (outcome == WorkerRun::Outcome::Failed) {
          info(error);
          return;
        }
        if (!*seriesMissing) done();
      });
  // A run that did not start has no finishing call to undo what follows, so the controls are held
  // only after this check.
  if (!started) return;
  stop_->started();
  running(true);
  // Where the platform asks for it, the run is waited for here, so the caller goes on only
  // afterwards.
  if (platform().awaitsWork()) waitForRun();
}

bool frmAmendAutomation::isRunning() const { return run_->busy(); }

void frmAmendAutomation::waitForRun() { run_->wait(); }

// While a run works the window's controls wait (the grid it posts stays as it was) and the
// pointer is the hourglass; afterwards each control is as it was.
void frmAmendAutomation::running(bool on) {
  if (on) {
    // The bar counts this run, whatever an earlier stop left on it.
    PBar->setFormat(QStringLiteral("%p%"));
    TxMove->hide();
    enabled_.clear();
    // CmClose is left out, so the window can still be asked to close during a run; that request is
    // taken up when the run has ended.
    for (QWidget* w : std::initializer_list<QWidget*>{CmAdd, CmClear, CmUpdate, CmPause, CmRestart, TvAmend, GrAmend,
                                                      ToggleButton1, OpAddN, OpLessN, OpExactly, OpCustom, TxCopies,
                                                      TxPause, TxRestart}) {
      // The state is remembered for each control: an Update button that was off before the run is
      // off after it, and is not turned on with the rest.
      enabled_ << std::pair{w, w->isEnabled()};
      w->setEnabled(false);
    }
    setCursor(Qt::WaitCursor);
  } else {
    for (const auto& [w, was] : enabled_) w->setEnabled(was);
    enabled_.clear();
    unsetCursor();
  }
  CmCancel->setVisible(on);
  CmCancel->setEnabled(on);
  // The window showed while its tree was read, its controls waiting: the keyboard went to one
  // left on, and goes now where it goes when the window opens ready.
  if (!on && openingRead_) {
    openingRead_ = false;
    if (isVisible()) {
      if (QWidget* f = focusWidget()) f->clearFocus();
      focusNextChild();
    }
  }
}

void frmAmendAutomation::CmPause_Click() {
  if (!yearOpenForChanges()) return;
  TxMove->hide();
  // The text alone is not enough: the tag comes from the F1 lookup, and a name typed by hand
  // leaves it empty or as it was.
  if (TxPause->text().trimmed().isEmpty() || pauseTag.isEmpty()) {
    info("Please Select the Profile.   ");
    TxPause->setFocus();
    return;
  }
  QList<AutomationRow> rows = gridRows();
  if (rows.isEmpty()) {
    info("Please Process the Amendments That You Want to Record.   ");
    CmAdd->setFocus();
    return;
  }
  trapped([&] {
    // Asked first to spare the user the question and the run; `pauseRows` reports the same state
    // again, for a profile paused in between.
    if (profilePaused(Db::shared(), pauseTag, workingCopiesScope())) {
      platform().message(kProfilePausedMessage, Icon::None, kAppTitle);
      return;
    }
    if (!askYesNo("Are You Sure You Want to Pause Amendments?")) return;
    int taken = 0;
    for (const AutomationRow& r : rows) taken += r.flag == 0 ? 1 : 0;
    PBar->setMaximum(std::max(taken, 1));
    PBar->setValue(0);
    // The staging and every posting in one transaction: a stop stores none of them.
    auto paused = std::make_shared<QList<AutomationRow>>(rows);
    auto out = std::make_shared<PauseOutcome>();
    runOnWorker(
        [paused, out, profile = pauseTag, date = DtAmend->date()](Db& db, const CopiesScope& scope,
                                                                  const PostedCount& count) {
          *out = pauseRows(db, *paused, profile, date, scope, count);
        },
        [this, paused, out, generated = rows] {
          if (out->alreadyPaused) {
            platform().message(kProfilePausedMessage, Icon::None, kAppTitle);
            return;
          }
          if (!posted(out->posting, generated)) return;
          // Entry r came from grid row r, and the grid was disabled during the run, so the figures
          // go back by index.
          for (int r = 0; r < paused->size(); ++r) {
            GrAmend->model()->setText(r, ColPlus, QString::number((*paused)[r].plus));
            GrAmend->model()->setText(r, ColMinus, QString::number((*paused)[r].minus));
            GrAmend->model()->setText(r, ColTotal, QString::number((*paused)[r].total));
          }
          // The pause has posted these rows, so Update must not post them once more.
          CmUpdate->setEnabled(false);
          info("Amendments Updated.  ");
        });
  });
}

void frmAmendAutomation::CmRestart_Click() {
  if (!yearOpenForChanges()) return;
  TxMove->hide();
  if (TxRestart->text().trimmed().isEmpty() || restartTag.isEmpty()) {
    info("Please Select The Profile You Want to Restore.   ");
    TxRestart->setFocus();
    return;
  }
  // Every posting and the profile's mark in one transaction: a stop stores none of them.
  auto out = std::make_shared<RestartOutcome>();
  PBar->setValue(0);
  runOnWorker(
      [out, profile = restartTag, date = DtAmend->date()](Db& db, const CopiesScope& scope, const PostedCount& count) {
        *out = restartProfile(db, profile, date, scope, count);
      },
      [this, out, name = TxRestart->text()] {
        // A closed date is let through even with nothing restored, so that `posted` gives that
        // reason and not the message about an empty profile.
        if (out->restored == 0 && !out->posting.dateClosed) {
          info("No Amendments to Restart.   ");
          return;
        }
        // Checked against `out->rows`, the restored lines, since the grid may hold quite different
        // rows at this point.
        if (!posted(out->posting, out->rows)) return;
        // The grid shows what was posted, and only that.
        GrAmend->model()->clear();
        // There is no tree node to take a name from here, so the copy type's code stands in the
        // name column as well.
        for (int r = 0; r < out->rows.size(); ++r) writeRow(r, out->rows[r], out->rows[r].line.copyType);
        // These rows are posted already; left on, the button would post them a second time from
        // the grid.
        CmUpdate->setEnabled(false);
        info("Profile " + name + " Restarted.   ");
      });
}

void frmAmendAutomation::openEditor(int row, int column) {
  // Editing is open only under Custom, only until the rows are posted (Update is then off), and
  // only in the Plus and Minus cells of filled rows.
  if (!OpCustom->isChecked() || !CmUpdate->isEnabled() || (column != ColPlus && column != ColMinus) ||
      row < 0 || row >= filledRows())
    return;
  const QModelIndex i = GrAmend->model()->index(row, column);
  GrAmend->setCurrentIndex(i);
  const QString t = GrAmend->model()->text(row, column).trimmed();
  TxMove->setText(t.isEmpty() ? QStringLiteral("0") : t);
  TxMove->setGeometry(GrAmend->visualRect(i));
  // The editor carries the cell it stands on, and `editorEnter` reads it back from these
  // properties.
  TxMove->setProperty("row", row);
  TxMove->setProperty("column", column);
  TxMove->show();
  TxMove->setFocus();
  TxMove->selectAll();
}

void frmAmendAutomation::editorEnter() {
  const int row = TxMove->property("row").toInt();
  const int column = TxMove->property("column").toInt();
  GridModel* m = GrAmend->model();
  const int value = number(TxMove->text());
  const int current = number(m->text(row, ColCurrent));
  // The typed value replaces only its own column, and the other one is taken from the grid, so the
  // check sees the row as it would stand.
  const int plus = column == ColPlus ? value : number(m->text(row, ColPlus));
  const int minus = column == ColMinus ? value : number(m->text(row, ColMinus));
  // With 10 current copies, plus 0 and minus 12 the total would be -2: nothing is stored and the
  // editor stays open. Minus 10 gives 0 and is accepted.
  if (current + plus - minus < 0) {
    info(kMinusTooLarge);
    TxMove->selectAll();
    return;
  }
  m->setText(row, column, QString::number(value));
  m->setText(row, ColTotal, QString::number(current + plus - minus));
  // A Plus above 0 goes on to the next row's Plus, passing over Minus; a Plus of 0 goes to Minus
  // in the same row. From Minus the way leads to the next row's Plus.
  const int nextRow = column == ColPlus && value <= 0 ? row : row + 1;
  const int nextColumn = column == ColPlus && value <= 0 ? ColMinus : ColPlus;
  // Past the last filled row the entry is over, and the keyboard goes to Update.
  if (nextRow >= filledRows()) {
    TxMove->hide();
    CmUpdate->setFocus();
    return;
  }
  openEditor(nextRow, nextColumn);
}

bool frmAmendAutomation::eventFilter(QObject* watched, QEvent* e) {
  // Only after a stopped reading; otherwise the double click passes on to the view, which expands
  // the tree. It is consumed here because the reading expands the tree itself when done.
  if (watched == TvAmend->viewport() && e->type() == QEvent::MouseButtonDblClick && treeStopped_ && !run_->busy()) {
    TreeFill();
    return true;
  }
  if (watched == TxMove) {
    // Leaving the editor drops what was typed; only Enter writes it to the grid.
    if (e->type() == QEvent::FocusOut) {
      TxMove->hide();
    } else if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        editorEnter();
        // Consumed, so that the line edit does not handle the same Enter after the editor has
        // moved to another cell or closed.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, e);
}

CIRC_REGISTER_WINDOW(frmAmendAutomation);

}  // namespace circ
