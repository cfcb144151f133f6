/*
 * Runs a searchable list window: a query fills the grid, two boxes jump to a row by its beginning,
 * and View and New open the detail window named by setDetail. FillGrid reads either directly or,
 * after setReadsOffThread, on a worker whose result is laid into the model when it ends. Beside
 * the rows it keeps the records they showed, by code, so that a later write can compare with them.
 * Saves announced by detail windows come back through writeBack, which updates the row and reads
 * its record again. setGrid must come before a fill or a search, since it creates the model they
 * use.
 */
#include "common/ui/ListForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/CountingBar.h"
#include "common/ui/DateBox.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WorkerRun.h"

namespace circ {

ListForm::ListForm(QWidget* parent) : QWidget(parent) {
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  auto* outer = new QVBoxLayout(this);
  // The window takes the size its layout asks for and follows it when controls are shown or
  // hidden.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  LbHeading = headingLabel(QString(), this);
  outer->addWidget(LbHeading);

  auto* top = new QHBoxLayout;
  auto* searchFrame = new QGroupBox(this);
  search_ = new QGridLayout(searchFrame);
  TxCode = named(new QLineEdit(searchFrame), "TxCode");
  TxSearch = named(new QLineEdit(searchFrame), "TxSearch");
  search_->addWidget(new QLabel("Code", searchFrame), 0, 0);
  search_->addWidget(TxCode, 0, 1);
  search_->addWidget(new QLabel("Name", searchFrame), 0, 2);
  search_->addWidget(TxSearch, 0, 3);
  top->addWidget(searchFrame, 1);

  auto* buttonFrame = new QGroupBox(this);
  auto* buttons = new QHBoxLayout(buttonFrame);
  CmNew = named(new QPushButton("New - F2", buttonFrame), "CmNew");
  CmView = named(new QPushButton("View - F3", buttonFrame), "CmView");
  CmClose = named(new QPushButton("Close - F9", buttonFrame), "CmClose");
  for (QPushButton* b : {CmNew, CmView, CmClose}) buttons->addWidget(b);
  top->addWidget(buttonFrame);
  outer->addLayout(top);

  grid_ = new GridView(this);
  outer->addWidget(grid_);

  connect(CmNew, &QPushButton::clicked, this, &ListForm::CmNew_Click);
  connect(CmView, &QPushButton::clicked, this, &ListForm::CmView_Click);
  connect(CmClose, &QPushButton::clicked, this, &ListForm::closeForm);
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { CmView_Click(); });
  connect(TxCode, &QLineEdit::textChanged, this, [this] { FindInGrid(1); });
  connect(TxSearch, &QLineEdit::textChanged, this, [this] { FindInGrid(2); });
  selectAllOnFocus(TxCode);
  selectAllOnFocus(TxSearch);
  // The announcer is shared, so each list hears of saves from other detail windows too; writeBack
  // sorts out the ones that concern it.
  connect(&EntryForm::announcer(), &EntryAnnouncer::recordSaved, this, &ListForm::writeBack);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });
}

ListForm::~ListForm() = default;

void ListForm::setCaption(const QString& caption, const QString& heading) {
  setWindowTitle(caption);
  LbHeading->setText(heading);
}

void ListForm::setGrid(const QString& objectName, const QList<GridColumn>& columns) {
  columns_ = columns;
  grid_->setObjectName(objectName);
  model_ = setUpGrid(grid_, columns);
  grid_->setMinimumHeight(twips(4800));
}

// With no window name, View does nothing and New stops after its guards. The key column is the
// grid column whose text opens the record, which need not be the code in column 1.
void ListForm::setDetail(const QString& windowName, int keyColumn) {
  detail_ = windowName;
  keyColumn_ = keyColumn;
}

void ListForm::setDelete(const QString& objectName, std::function<void()> remove, const QString& caption) {
  CmDelete = named(new QPushButton(caption, CmNew->parentWidget()), objectName);
  // The frame's layout is the QHBoxLayout made in the constructor; index 0 puts the button to the
  // left of New.
  static_cast<QHBoxLayout*>(CmNew->parentWidget()->layout())->insertWidget(0, CmDelete);
  remove_ = std::move(remove);
  connect(CmDelete, &QPushButton::clicked, this, &ListForm::CmDelete_Click);
}

QDateEdit* ListForm::addListDate(const QString& objectName, const QString& label, const QDate& date) {
  auto* frame = TxCode->parentWidget();
  listDate_ = named(new DateBox(date, frame), objectName);
  listDate_->setDisplayFormat("dd/MM/yyyy");
  listDate_->setCalendarPopup(true);
  // The first free row of the search grid: the constructor fills row 0, so the first date goes
  // into row 1.
  const int row = search_->rowCount();
  search_->addWidget(new QLabel(label, frame), row, 0);
  search_->addWidget(listDate_, row, 1);
  return listDate_;
}

void ListForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Centred at the first showing only, so a window hidden and shown again stays where the user
  // moved it.
  if (!centred_) {
    centred_ = true;
    CentreForm(this);
  }
}

// Only a DbError ends here, as a message; the rest of the action is skipped and other exceptions
// pass on.
void ListForm::trap(const std::function<void()>& action) {
  try {
    action();
  } catch (const DbError& e) {
    info(e.text());
  }
}

// ---- the grid ----

void ListForm::loadRecords() {
  const Query q = listQuery();
  QSqlQuery r = Db::shared().query(q.sql, q.params);
  loadByColumns(model_, r, columns_);
}

// The direct way blocks until the rows are in. The snapshot's block closes before the selection
// and afterFill, so these run outside the transaction.
void ListForm::FillGrid() {
  if (reader_) return fillOffThread();
  trap([this] {
    const ShownRecords images = shownRecords();
    QHash<QString, ShownRecord> shown;
    {
      // The rows and the records they show read in one snapshot: none read newer than its row.
      std::optional<Transaction> snapshot;
      if (images.isSet()) snapshot.emplace(Db::shared());
      loadRecords();
      if (images.isSet()) shown = images.read(Db::shared());
    }
    shownRecords_ = images;
    shown_ = std::move(shown);
    grid_->setCurrentRow(0);
    grid_->scrollRowToTop(0);
    afterFill();
  });
}

// Call at most once, after which FillGrid takes the worker's way. showFilling comes last because
// it uses the bar and button made just above it.
void ListForm::setReadsOffThread() {
  reader_ = new WorkerRun(this);
  readStop_ = new RunStop(this, RunStop::Close::WhenStopped);
  auto* bar = new QHBoxLayout;
  const CountingBarPair pair = addCountingBar(this, bar, "PbFill", "CmCancelFill");
  PbFill = pair.bar;
  CmCancelFill = pair.cancel;
  PbFill->setTextVisible(true);
  static_cast<QBoxLayout*>(layout())->addLayout(bar);
  readStop_->watch(reader_);
  readStop_->cancelWith(CmCancelFill);
  showFilling(false);
}

bool ListForm::isFilling() const { return reader_ && reader_->busy(); }

void ListForm::waitForFill() {
  if (reader_) reader_->wait();
}

void ListForm::showFilling(bool on) {
  // A range of 0 to 0 makes Qt draw a busy bar, as the number of rows is not known beforehand.
  PbFill->setRange(0, 0);
  PbFill->setFormat("0 rows");
  PbFill->setVisible(on);
  CmCancelFill->setVisible(on);
  CmCancelFill->setEnabled(on);
  // The rows that come are the day's in the box: it waits for them.
  if (listDate_) listDate_->setEnabled(!on);
}

// The query, the record parts and the field names are prepared here and copied into the worker's
// function, which therefore touches neither the window nor its model. A call while a read is
// running is ignored.
void ListForm::fillOffThread() {
  if (reader_->busy()) return;
  Query q;
  try {
    q = listQuery();
  } catch (const DbError& e) {
    info(e.text());
    return;
  }
  ShownRecords images;
  try {
    images = shownRecords();
  } catch (const DbError& e) {
    info(e.text());
    return;
  }
  QStringList fields;
  for (const GridColumn& c : columns_) fields << c.field;
  // Shared between the worker's function and the closing one, so the rows outlive whichever ends
  // first.
  auto rows = std::make_shared<QVector<QStringList>>();
  auto shown = std::make_shared<QHash<QString, ShownRecord>>();
  const bool started = reader_->start(
      [q, fields, rows, images, shown](Db& db, BuildControl& control) {
        // The rows and the records they show read in one snapshot: none read newer than its row.
        std::optional<Transaction> snapshot;
        if (images.isSet()) snapshot.emplace(db);
        QSqlQuery r = db.query(q.sql, q.params);
        const QSqlRecord rec = r.record();
        QVector<int> fieldOf;
        // Positions are looked up once, not for each row. A column without a field, or with one
        // the query does not return, gets -1 and shows empty cells.
        for (const QString& f : fields) fieldOf << (f.isEmpty() ? -1 : rec.indexOf(f));
        while (r.next()) {
          QStringList row;
          row.reserve(fieldOf.size());
          for (const int f : fieldOf) row << (f >= 0 ? cellText(r.value(f)) : QString());
          *rows << std::move(row);
          // Asked at row 500, 1000 and so on, so a stop takes effect within 500 rows at little
          // cost.
          if (rows->size() % 500 == 0) control.stopIfAsked();
        }
        // Lets go of the finished result before the same connection reads the records.
        r = QSqlQuery();
        if (images.isSet()) *shown = images.read(db);
      },
      [this](const BuildControl::Shown& shown) { PbFill->setFormat(QString::number(shown.rows) + " rows"); },
      [this, rows, images, shown](WorkerRun::Outcome outcome, const QString& error) {
        // The bar goes away whatever the outcome. After a stop or an error the model and shown_
        // are left alone, so the previous rows stay together with their own records.
        showFilling(false);
        if (!readStop_->endedWell(outcome, error)) return;
        trap([this, rows, images, shown] {
          model_->setRecords(std::move(*rows));
          shownRecords_ = images;
          shown_ = std::move(*shown);
          for (int c = 0; c < columns_.size(); ++c) model_->setRightAligned(c, columns_[c].rightAligned);
          grid_->setCurrentRow(0);
          grid_->scrollRowToTop(0);
          afterFill();
        });
      });
  if (!started) return;
  readStop_->started();
  showFilling(true);
  // Where the platform awaits work, the fill is over by the time this call returns.
  if (platform().awaitsWork()) reader_->wait();
}

// Typing "ab" goes to the first row whose column starts with "AB", in either case. An empty box
// goes to the top, and no match leaves the current row as it is. The search ends at the first row
// without a code.
void ListForm::FindInGrid(int which) {
  const QString text = (which == 1 ? TxCode : TxSearch)->text().toUpper();
  const int column = which == 1 ? codeColumn_ : nameColumn_;
  int target = -1;
  if (text.isEmpty()) {
    target = 0;
  } else {
    for (int r = 0; r < model_->recordCount() && !model_->text(r, 1).isEmpty(); ++r)
      if (model_->text(r, column).left(text.size()).toUpper() == text) {
        target = r;
        break;
      }
  }
  if (target < 0) return;
  grid_->scrollRowToTop(target);
  grid_->setCurrentRow(target);
}

// A row out of range, or a code with no record kept, gives an empty ShownRecord rather than
// another row's.
ShownRecord ListForm::shownOf(int row) const {
  if (row < 0 || row >= model_->recordCount()) return {};
  return shown_.value(ShownRecords::keyOf(model_->text(row, 1)));
}

QString ListForm::currentCode() const {
  const int row = grid_->currentRow();
  return row < 0 ? QString() : model_->text(row, 1);
}

// ---- hand-over to the detail window ----

void ListForm::CmView_Click() {
  const int row = grid_->currentRow();
  if (row < 0 || model_->text(row, 1).isEmpty() || detail_.isEmpty()) return;
  beforeView(row);
  // Remembered before the window opens: if the clerk changes the code there, writeBack can still
  // find the row by the old one.
  viewed_ = model_->text(row, 1);
  if (QWidget* w = EntryForm::showRecord(detail_, model_->text(row, keyColumn_))) afterView(w);
}

void ListForm::CmNew_Click() {
  // Guards are asked in order and the first refusal ends the action, so later ones are not asked.
  for (const auto& allowed : newGuards_)
    if (!allowed()) return;
  if (!detail_.isEmpty()) newEntry();
}

void ListForm::newEntry() { EntryForm::startNew(detail_); }

void ListForm::CmDelete_Click() {
  // A delete refills the grid, which a reading under way would overwrite with rows read before it.
  if (isFilling()) return;
  if (remove_) trap(remove_);
}

// An edit goes to the row with the same key or to the current row, depending on writeBackByKey_; a
// new record goes in only with appendNew_. Saves from windows other than the detail window count
// when writeBackFrom_ names them.
void ListForm::writeBack(EntryForm* form, const QString& window, bool edited) {
  const bool ours = !detail_.isEmpty() && window.compare(detail_, Qt::CaseInsensitive) == 0;
  if (!ours && !writeBackFrom_.contains(window, Qt::CaseInsensitive)) return;
  const QStringList values = form->listRow();
  if (edited && !editsWrittenBack_) {
    // The row keeps what it showed, but the record it showed holds the clerk's own change now.
    const QString code = values.value(0);
    // Looks for the saved code first. When the row still shows the code from before the change,
    // that search fails and viewed_ finds it.
    retakeShown(model_->findRow(1, !code.isEmpty() && model_->findRow(1, code) >= 0 ? code : viewed_));
    return;
  }
  int row = -1;
  if (edited && writeBackByKey_) {
    // The values start at grid column 1, so key column 3 is values[2]. A missing value gives an
    // empty key, which matches no row.
    const QString key = values.value(keyColumn_ - 1);
    for (int r = 0; r < model_->recordCount() && row < 0; ++r)
      if (!key.isEmpty() && model_->text(r, keyColumn_) == key) row = r;
  } else if (edited) {
    row = grid_->currentRow();
  } else if (appendNew_) {
    // The row already holding the new record's code, else the first empty row.
    row = values.isEmpty() ? -1 : model_->findRow(1, values[0]);
    // One past the last record: with 12 records, rows 0 to 11, the new one goes to row 12.
    if (row < 0) row = model_->recordCount();
  }
  if (row < 0) return;
  for (int i = 0; i < values.size(); ++i) model_->setText(row, i + 1, values[i]);
  retakeShown(row);
  afterWriteBack(row, values, edited);
}

QList<ShownRecord::Part> ListForm::shownPartsOf(int row) const { return shownRecords_.of(model_->text(row, 1)); }

void ListForm::retakeShown(int row) {
  // The row shows the clerk's own save: a later write from the list compares with it as stored
  // once that save ended (not read: the row compares with nothing and refuses).
  if (!shownRecords_.isSet() || row < 0 || row >= model_->recordCount()) return;
  const QString code = model_->text(row, 1);
  if (code.isEmpty()) return;
  const QString key = ShownRecords::keyOf(code);
  // Removed before the read, so a failed read cannot leave the record from before the save in
  // place.
  shown_.remove(key);
  trap([&] { shown_.insert(key, ShownRecord::read(Db::shared(), shownPartsOf(row))); });
}

bool ListForm::onKey(QKeyEvent* e, QWidget* receiver) {
  // Comes before the switch, where Esc would close the window instead of just stopping the read.
  if (readStop_ && readStop_->key(e)) return true;  // Esc while a fill reads stops it
  switch (e->key()) {
    case Qt::Key_F5:
      FillGrid();
      return true;
    // A list that hides New or View leaves their key to a button of its own that names it.
    case Qt::Key_F2:
      // isVisibleTo asks whether the list itself hid the button, whether or not the window is on
      // screen.
      if (!CmNew->isVisibleTo(this)) return onOtherKey(e, receiver);
      return pressOr(CmNew, [this] { CmNew_Click(); });
    case Qt::Key_F3:
      if (!CmView->isVisibleTo(this)) return onOtherKey(e, receiver);
      return pressOr(CmView, [this] { CmView_Click(); });
    case Qt::Key_F9:
      return pressOr(CmClose, [this] { closeForm(); });
    case Qt::Key_Escape:
      closeForm();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter in the code box moves on to the name box; from any other control it is offered to
      // onOtherKey.
      if (receiver == TxCode) {
        TxSearch->setFocus();
        return true;
      }
      return onOtherKey(e, receiver);
    default:
      return onOtherKey(e, receiver);
  }
}

}  // namespace circ
