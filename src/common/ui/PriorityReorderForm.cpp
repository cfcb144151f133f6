/*
 * Lets the user reorder a list of names, renumber their priorities and store the result. FillList
 * reads the rows and keeps in shown_ what was read; the buttons then change only the cells of the
 * table. CmSave_Click gathers the rows, checks them and hands copies to a worker, which saves them
 * against that record. When the run ends, its last callback unlocks the buttons, reports the
 * outcome and carries out a close that was asked for meanwhile. The table itself holds the working
 * data, and the first row without a name ends the list.
 */
#include "common/ui/PriorityReorderForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WorkerRun.h"

namespace circ {

namespace {

// Empty rows under the header when the list is filled; loading adds two rows at a time.
constexpr int kEmptyRows = 22;

}  // namespace

// Builds the widgets, ties the save's run to its stop handling and connects the buttons. Only
// empty rows are laid out here; names arrive when FillList runs.
PriorityReorderForm::PriorityReorderForm(const QString& heading, const QString& resetCaption,
                                         const QStringList& columnHeaders, QWidget* parent)
    : QWidget(parent), save_(new WorkerRun(this)), saveStop_(new RunStop(this, RunStop::Close::WhenStopped)) {
  setWindowTitle(QString());
  noMinMaxButtons(this);
  LbHeading = headingLabel(heading, this);

  GrPriority = named(new QTableWidget(this), "GrPriority");
  GrPriority->setColumnCount(4);
  // value() gives an empty header where columnHeaders has fewer than two entries.
  QStringList headers{QString(), columnHeaders.value(0), columnHeaders.value(1), QString()};
  GrPriority->setHorizontalHeaderLabels(headers);
  GrPriority->horizontalHeaderItem(ColPriority)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  GrPriority->verticalHeader()->hide();
  GrPriority->setColumnHidden(0, true);
  // The code stays in the table unseen, so that it moves with its name and reaches the save
  // through listedRows.
  GrPriority->setColumnHidden(ColCode, true);
  GrPriority->setColumnWidth(ColName, twips(3700));
  GrPriority->setColumnWidth(ColPriority, twips(850));
  GrPriority->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrPriority->setSelectionBehavior(QAbstractItemView::SelectRows);
  GrPriority->setSelectionMode(QAbstractItemView::SingleSelection);

  TxPriority = named(new QLineEdit(this), "TxPriority");
  CmReset = named(new QPushButton(resetCaption, this), "CmReset");
  CmUp = named(new QPushButton("Up", this), "CmUp");
  CmDown = named(new QPushButton("Down", this), "CmDown");
  CmSave = named(new QPushButton("Save", this), "CmSave");
  CmClose = named(new QPushButton("Close", this), "CmClose");
  PBar = named(new QProgressBar(this), "PBar");
  PBar->setValue(0);
  CmCancel = named(new QPushButton("Cancel", this), "CmCancel");
  CmCancel->hide();
  saveStop_->watch(save_);
  saveStop_->cancelWith(CmCancel);
  // Key presses are offered to saveStop_ first, so a running save can be stopped from the
  // keyboard.
  new KeyPreview(this, [this](QKeyEvent* e, QWidget*) { return saveStop_->key(e); });

  top_ = new QVBoxLayout;
  auto* resetRow = new QHBoxLayout;
  resetRow->addWidget(TxPriority);
  resetRow->addWidget(CmReset);
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(GrPriority, 1);
  listRow->addLayout(centredPair(CmUp, CmDown));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CmSave);
  buttons->addWidget(CmCancel);
  buttons->addWidget(CmClose);
  auto* main = new QVBoxLayout;
  main->addLayout(top_);
  main->addLayout(resetRow);
  main->addLayout(listRow, 1);
  main->addWidget(PBar);
  main->addLayout(buttons);
  side_ = new QVBoxLayout;
  auto* body = new QHBoxLayout;
  body->addLayout(side_);
  body->addLayout(main, 1);
  auto* page = new QVBoxLayout(this);
  page->addWidget(LbHeading);
  page->addLayout(body, 1);
  resize(twips(7000), twips(8000));

  connect(CmUp, &QPushButton::clicked, this, &PriorityReorderForm::CmUp_Click);
  connect(CmDown, &QPushButton::clicked, this, &PriorityReorderForm::CmDown_Click);
  connect(CmReset, &QPushButton::clicked, this, &PriorityReorderForm::CmReset_Click);
  connect(CmSave, &QPushButton::clicked, this, &PriorityReorderForm::CmSave_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  resetRows();
}

void PriorityReorderForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Centred on the first show only; a window hidden and shown again keeps its place.
  if (!centred_) {
    centred_ = true;
    CentreForm(this);
  }
}

QString PriorityReorderForm::cell(int row, int column) const {
  const QTableWidgetItem* i = GrPriority->item(row, column);
  // A cell never written has no item and reads as empty, which is how the end of the list is
  // found.
  return i ? i->text() : QString();
}

void PriorityReorderForm::setCell(int row, int column, const QString& text) {
  auto* i = new QTableWidgetItem(text);
  // Alignment belongs to the item, and each call makes a new one, so it is set again here. The
  // table owns the item and deletes the one it replaces.
  if (column == ColPriority) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  GrPriority->setItem(row, column, i);
}

void PriorityReorderForm::resetRows() {
  GrPriority->clearContents();
  // Also shrinks a table that an earlier, longer list had made grow.
  GrPriority->setRowCount(kEmptyRows);
}

void PriorityReorderForm::FillList() {
  // The list a save works on stays until it has ended.
  if (isSaving()) return;
  resetRows();
  // Dropped before reading, so that a failed load does not leave the record of the previous list
  // beside an empty table.
  shown_ = {};
  try {
    const QList<PriorityRow> rows = PriorityStore::load(Db::shared(), target(), &shown_);
    for (int n = 0; n < rows.size(); ++n) {
      // Two more rows whenever the next name finds no row left.
      if (n >= GrPriority->rowCount()) GrPriority->setRowCount(GrPriority->rowCount() + 2);
      setCell(n, ColName, rows[n].name);
      setCell(n, ColPriority, rows[n].priority);
      setCell(n, ColCode, rows[n].code);
    }
  } catch (const DbError& e) {
    info(e.text());
  }
}

QList<PriorityRow> PriorityReorderForm::listedRows() const {
  QList<PriorityRow> rows;
  // A list that fills every row has no empty one after it, so the row count ends the loop too.
  for (int r = 0; r < GrPriority->rowCount() && !cell(r, ColName).isEmpty(); ++r)
    rows.append({cell(r, ColName), cell(r, ColPriority), cell(r, ColCode)});
  return rows;
}

// The names and codes change places; the priorities stay with their rows.
void PriorityReorderForm::exchange(int a, int b) {
  // With A at 1 above B at 2, the exchange gives B at 1 above A at 2. The order of the priorities
  // down the list is therefore kept.
  for (int column : {int(ColName), int(ColCode)}) {
    const QString t = cell(a, column);
    setCell(a, column, cell(b, column));
    setCell(b, column, t);
  }
  // The selection follows the moved name, so repeated clicks on Up or Down carry the same entry
  // further.
  GrPriority->setCurrentCell(b, ColName);
  GrPriority->selectRow(b);
}

void PriorityReorderForm::CmUp_Click() {
  const int r = GrPriority->currentRow();
  // Below 1 covers both the top row and no current row (-1).
  if (r < 1 || cell(r, ColName).isEmpty()) return;
  exchange(r, r - 1);
}

void PriorityReorderForm::CmDown_Click() {
  const int r = GrPriority->currentRow();
  // A name may not move onto an empty row: the gap left behind would end the list early in
  // listedRows.
  if (r < 0 || r + 1 >= GrPriority->rowCount() || cell(r, ColName).isEmpty() || cell(r + 1, ColName).isEmpty())
    return;
  exchange(r, r + 1);
}

void PriorityReorderForm::CmReset_Click() {
  for (int r = 0; r < GrPriority->rowCount() && !cell(r, ColName).isEmpty(); ++r) {
    // Each result is the input for the next row, so the first row gets the value after the typed
    // one, and the box ends with the last value given.
    const QString next = nextCodeOf(TxPriority->text());
    setCell(r, ColPriority, next);
    TxPriority->setText(next);
  }
}

void PriorityReorderForm::showRefusal(const PriorityStore::PriorityRefusal& r) {
  GrPriority->setCurrentCell(r.row, ColName);
  GrPriority->selectRow(r.row);
  info(r.message);
}

void PriorityReorderForm::CmSave_Click() {
  if (isSaving()) return;
  const QList<PriorityRow> rows = listedRows();
  if (rows.isEmpty()) return;
  const PriorityTarget t = target();
  // Checked before the worker starts, so a refusal can point at its row at once and no run is
  // begun.
  if (const PriorityStore::PriorityRefusal r = PriorityStore::checkPriorities(rows, t.number); !r.ok()) {
    showRefusal(r);
    return;
  }
  PBar->setMaximum(int(rows.size()));
  PBar->setValue(0);
  // These results are shared by the worker and the final callback and must outlive this method,
  // which can return while the save is still running.
  auto changed = std::make_shared<int>(0);
  auto shown = std::make_shared<ShownRecord>(shown_);
  auto refused = std::make_shared<bool>(false);
  auto ruled = std::make_shared<PriorityStore::PriorityRefusal>();
  // The worker gets copies and shared results but not the window, since widgets may be used only
  // on the window's thread.
  const bool started = save_->start(
      [t, rows, changed, shown, refused, ruled](Db& db, BuildControl& control) {
        // Both refusals are caught here and noted, so the callback meets them under Done and can
        // tell them apart from a failed run.
        try {
          *changed = PriorityStore::save(db, t, rows, *shown, [&](int done) { control.report(done, rows.size()); });
        } catch (const ChangedElsewhere&) {
          *refused = true;
        } catch (const PriorityStore::PrioritiesRefused& r) {
          *ruled = r.refusal;
        }
      },
      [this](const BuildControl::Shown& shown) { PBar->setValue(int(shown.done)); },
      [this, changed, shown, refused, ruled](WorkerRun::Outcome outcome, const QString& error) {
        saving(false);
        const bool closing = saveStop_->takeClose();
        // The worker had its own copy, so after a failed or stopped run shown_ is still what it
        // was before the save.
        if (outcome == WorkerRun::Outcome::Done) shown_ = *shown;
        // The two refusals are tested before the count of changes: they leave it at 0 and would
        // otherwise be reported as nothing to save.
        if (outcome == WorkerRun::Outcome::Done && !ruled->ok()) {
          // Refused by the save's own rule: nothing written, the list as typed.
          PBar->setValue(0);
          if (!closing) showRefusal(*ruled);
        } else if (outcome == WorkerRun::Outcome::Done && *refused) {
          // Priorities stored elsewhere since the list was read: nothing written, the list as stored.
          PBar->setValue(0);
          info(kChangedElsewhere);
          if (!closing) FillList();
        } else if (outcome == WorkerRun::Outcome::Failed) {
          PBar->setValue(0);
          info(error);
        } else if (outcome == WorkerRun::Outcome::Stopped) {
          PBar->setValue(0);  // nothing of it stored
        } else if (*changed == 0) {
          // Not shown as done: the list holds what is stored already.
          PBar->setValue(0);
          info("Nothing was saved: the priorities in the list are those already stored. Enter a start number and "
               "press \"" + CmReset->text() + "\" to number the list.   ");
        } else if (saveStop_->stopAsked()) {
          // Ended well just as it was asked to stop: it is stored, and said so.
          info(kRunStoppedAfterStoring);
        }
        // Closing comes last, after the outcome has been told.
        if (closing) close();
      });
  if (!started) return;
  saveStop_->started();
  saving(true);
  // Where the platform awaits work, the click waits here for the save instead of returning while
  // it runs.
  if (platform().awaitsWork()) waitForSave();
}

bool PriorityReorderForm::isSaving() const { return save_->busy(); }

void PriorityReorderForm::waitForSave() { save_->wait(); }

// While the save works the list and its buttons wait.
void PriorityReorderForm::saving(bool on) {
  // The keyboard comes back where it was: a disabled button hands it on.
  if (on) focusBefore_ = focusWidget();
  for (QPushButton* b : {CmSave, CmReset, CmUp, CmDown}) b->setEnabled(!on);
  CmCancel->setVisible(on);
  CmCancel->setEnabled(on);
  // Comes after the buttons are enabled again, because Qt does not give the focus to a disabled
  // widget.
  if (!on && focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
}

}  // namespace circ
