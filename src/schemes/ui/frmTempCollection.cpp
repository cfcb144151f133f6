/*
 * Lists a promoter's collections for a period and shows their totals and status marks.
 * ListCollections() reads the rows by promoter_, the dates and the chosen option, puts them into
 * the model and then calls GrReceipt_Scroll(), which works out totals and marks from the model's
 * text alone. The marks are sixteen separate labels beside the grid, so they must be redrawn
 * whenever the rows or the scroll position change. promoter_ is set by the lookup and not by
 * typing.
 */
#include "schemes/ui/frmTempCollection.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/TickImages.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "schemes/core/FieldStaffCollections.h"

namespace circ {

namespace {
// Sets both the number of mark labels and the padding given to the model, so the two stay in step.
constexpr int kMarks = 16;
}

frmTempCollection::frmTempCollection() {
  setObjectName("frmTempCollection");
  setWindowTitle("MyBrivo Collection");
  DTFrom = named(new DateBox(today()), "DTFrom");
  DTTo = named(new DateBox(today()), "DTTo");
  for (QDateEdit* d : {DTFrom, DTTo}) d->setDisplayFormat("dd-MMM-yyyy");
  TxPromoterCode = named(new QLineEdit, "TxPromoterCode");
  OptShowAll = named(new QRadioButton("Show All"), "OptShowAll");
  OptUtil = named(new QRadioButton(" Utilized "), "OptUtil");
  OptPending = named(new QRadioButton("Pending"), "OptPending");
  CmShow = named(new QPushButton("Show"), "CmShow");
  CmClose = named(new QPushButton("Close - F9"), "CmClose");
  LbCash = named(new QLabel("0.00"), "LbCash");
  LbChq = named(new QLabel("0.00"), "LbChq");
  model_ = new GridModel(12, this);
  model_->setHeaders({"", "Rec No", "Date", "Scheme", "Client Name", "Address", "Phone", "Amount", "Pay Type",
                      "Chq Date & Chq/DD No", "Bank", "Receipts"});
  model_->setRightAligned(7, true);
  model_->setPadding(0, kMarks, 0);
  GrReceipt = named(new GridView(this), "GrReceipt");
  GrReceipt->setModel(model_);
  // Column 0 carries the status and gets no width: it is not for reading on screen, but the marks
  // are drawn from it.
  const int widths[] = {0, 1800, 1200, 2000, 2000, 2000, 1200, 1250, 1250, 2800, 4500, 4500};
  for (int c = 0; c < 12; ++c) GrReceipt->setColumnTwips(c, widths[c]);

  auto* top = new QVBoxLayout(this);
  top->addWidget(headingLabel("MyBrivo Collection", this));
  auto* filters = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{new QLabel("From"), DTFrom, new QLabel("To"), DTTo,
                                                    new QLabel("Promoter"), TxPromoterCode})
    filters->addWidget(w);
  top->addLayout(filters);
  auto* body = new QHBoxLayout;
  auto* marks = new QVBoxLayout;
  for (int k = 0; k < kMarks; ++k) {
    // Names count from 1 and the list from 0: ImgStatus[0] is named ImgStatus1.
    auto* mark = named(new QLabel, QString("ImgStatus%1").arg(k + 1));
    mark->setFixedSize(16, 16);
    ImgStatus << mark;
    marks->addWidget(mark);
  }
  marks->addStretch();
  body->addLayout(marks);
  body->addWidget(GrReceipt, 1);
  top->addLayout(body);
  auto* totals = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{new QLabel("Cash :"), LbCash, new QLabel("Cheque :"), LbChq})
    totals->addWidget(w);
  top->addLayout(totals);
  auto* buttons = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{CmShow, OptShowAll, OptUtil, OptPending}) buttons->addWidget(w);
  buttons->addStretch();
  buttons->addWidget(CmClose);
  top->addLayout(buttons);

  connect(CmShow, &QPushButton::clicked, this, &frmTempCollection::ListCollections);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  for (QRadioButton* o : {OptShowAll, OptUtil, OptPending})
    connect(o, &QRadioButton::clicked, this, &frmTempCollection::ListCollections);
  connect(GrReceipt->verticalScrollBar(), &QScrollBar::valueChanged, this, &frmTempCollection::GrReceipt_Scroll);
  // Typing in the promoter box empties the grid; the promoter chosen and the totals stay.
  connect(TxPromoterCode, &QLineEdit::textChanged, this, [this] {
    // This padding is for the emptied grid only; ListCollections() sets it back before it puts
    // rows in.
    model_->setPadding(20, kMarks, 0);
    model_->clear();
    for (QLabel* m : ImgStatus) m->clear();
  });
  selectAllOnFocus(TxPromoterCode);
  // F5, F9 and Esc work from every control; Enter walks the dates to the promoter and Show.
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });
  centreOnFirstShow(this);
  OptShowAll->setChecked(true);
  // Checking a radio button in code emits no clicked signal, so the first list has to be asked for
  // here.
  ListCollections();
  DTFrom->setFocus();
}

void frmTempCollection::pickPromoter() {
  WorkingContext& c = ctx();
  // Emptied beforehand, so that a lookup which writes no result leaves promoter and box empty
  // instead of taking over an earlier lookup's values.
  c.clearLookupResults();
  frmListView::ShowForm(collectionPromoterLookup(WorkingYear::current(), DTFrom->date(), DTTo->date()));
  // The id goes into the filter and the second result is only displayed in the box.
  promoter_ = c.LookupResult1;
  TxPromoterCode->setText(c.LookupResult2);
  c.clearLookupResults();
  // Needed after setText, whose change handler has just emptied the grid.
  ListCollections();
}

void frmTempCollection::ListCollections() {
  // Anything other than Utilized or Pending counts as All, including no option checked.
  const CollectionFilter f = OptUtil->isChecked()      ? CollectionFilter::Utilized
                             : OptPending->isChecked() ? CollectionFilter::Pending
                                                       : CollectionFilter::All;
  QVector<QStringList> rows;
  for (const QStringList& r : collectionRows(Db::shared(), promoter_, DTFrom->date(), DTTo->date(), f)) rows << r;
  model_->setPadding(0, kMarks, 0);
  model_->setRecords(rows);
  // Called directly because the scroll bar signals only a changed value: a new list shown from the
  // top, with the bar still at 0, would otherwise keep old totals and marks.
  GrReceipt_Scroll();
}

// A window closed while shown hides its grid on the way out, which moves the scroll bar after
// the marks are gone: the scroll bar lets go of the window first.
frmTempCollection::~frmTempCollection() { GrReceipt->verticalScrollBar()->disconnect(this); }

// Runs for each scroll step as well as each new list. The totals do not depend on the position;
// the marks do.
void frmTempCollection::GrReceipt_Scroll() {
  QList<QStringList> rows;
  for (int r = 0; r < model_->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < 12; ++c) cells << model_->text(r, c);
    rows << cells;
  }
  const CollectionTotals t = collectionTotals(rows);
  LbCash->setText(t.cash.toString());
  LbChq->setText(t.cheque.toString());
  // rowAt gives -1 when no row lies at the top edge, and the marks then start from row 0. With row
  // 5 at the top, the first label belongs to row 5 and the sixteenth to row 20.
  const int first = std::max(GrReceipt->rowAt(0), 0);
  for (int k = 0; k < kMarks; ++k) {
    const int r = first + k;
    // Padding rows have no receipt number and get no mark. The row count is tested first, since
    // the last labels can reach past the end.
    const bool listed = r < model_->rowCount() && !model_->text(r, 1).isEmpty();
    // Status "1" is transferred (ticked), "2" left out.
    const int status = listed ? model_->text(r, 0).toInt() : 0;
    // A status other than 1 or 2 is passed on as the picture number itself. Text that is not a
    // number reads as 0.
    if (listed) ImgStatus[k]->setPixmap(tickImage(status == 1 ? kTickedPicture : status == 2 ? kUntickedPicture : status));
    else ImgStatus[k]->clear();
  }
}

// Returns true for a key used here and false to leave it to the control. The focused button is
// tried first, so Enter on Show clicks it and does not reach the walk below.
bool frmTempCollection::onKey(QKeyEvent* e, QWidget* receiver) {
  // Enter walks to Show, which Enter then clicks.
  if (clickFocusedButton(e, receiver)) return true;
  const int key = e->key();
  switch (key) {
    case Qt::Key_F5: ListCollections(); return true;
    case Qt::Key_F9:
      return pressOr(CmClose, [this] { close(); });
    case Qt::Key_Escape: close(); return true;
    default: break;
  }
  // Enter moves From, To, promoter, Show. F1 and Delete act only in the promoter box, where Delete
  // empties the whole text; the grid empties with it through the change handler, while promoter_
  // stays.
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (enter && receiver == DTFrom) DTTo->setFocus();
  else if (enter && receiver == DTTo) TxPromoterCode->setFocus();
  else if (enter && receiver == TxPromoterCode) CmShow->setFocus();
  else if (key == Qt::Key_F1 && receiver == TxPromoterCode) pickPromoter();
  else if (key == Qt::Key_Delete && receiver == TxPromoterCode) TxPromoterCode->clear();
  else return false;
  return true;
}

CIRC_REGISTER_WINDOW(frmTempCollection);

}  // namespace circ
