/*
 * Runs the entry window of a sponsor deal on top of EntryForm, which calls the overridden hooks
 * for clearing, loading, saving and changes of mode. The day lines live in the days_ model,
 * written both by CmAdd_Click() and by the grid's two cell editors, and dayLines() is the reading
 * that typedDeal() and the checks build on. The agent's serial label doubles as the sign that the
 * agent code has been resolved. shownDeal_ holds the image of the stored deal that an incentive
 * update is compared with, so it has to be renewed whenever another deal is shown.
 */
#include "othersales/ui/frmSponsor.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "common/core/Audit.h"
#include "common/core/ClosedDates.h"
#include "common/core/Counts.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyFilters.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "othersales/core/OtherSalesList.h"
#include "othersales/core/OtherSalesOrders.h"
#include "othersales/core/SponsorDeals.h"
#include "othersales/ui/SubscriberPick.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

using namespace othersales;

const QString frmSponsor::kClosedDay = QStringLiteral("This Date is already Finalized.   ");
const QString frmSponsor::kDaysKept =
    QStringLiteral("The day lines of a stored deal cannot be changed: the deal is shown as stored.   ");
const QString frmSponsor::kNegativeCopies = circ::kNegativeCopies;
const QString frmSponsor::kInvalidAgent = kInvalidDealAgent;

namespace {

// The model has four columns, of which 0 and 3 are hidden, so these two are the ones the user
// sees.
constexpr int kDateColumn = 1, kCopiesColumn = 2;

// The day grid's editors write by their own rules (the date at each change, the copies at
// Enter): one that loses the focus closes without writing.
class DayEditorDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The stock delegate commits an editor that loses the focus. This filter takes that event over
  // and closes without a commit, while other events still go to the base.
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* editor = qobject_cast<QWidget*>(watched);
    if (!editor || e->type() != QEvent::FocusOut) return QStyledItemDelegate::eventFilter(watched, e);
    // The focus still inside the editor (its calendar) keeps it open.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
      if (w == editor) return false;
    emit closeEditor(editor, NoHint);
    return false;
  }
};

// The date cell's editor: a date box whose choice the cell keeps as "dd-MMM-yyyy", written at
// every change (the date the editor opens with is written only when changed or entered).
class DayDateDelegate : public DayEditorDelegate {
 public:
  using DayEditorDelegate::DayEditorDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    QDateEdit* box = dayBox("DtMove", parent);
    // createEditor() is const but the commitData signal is not, hence the const_cast. The commit
    // at each change is what saves a picked date, as losing the focus writes nothing.
    connect(box, &QDateEdit::dateChanged, this, [this, box] { emit const_cast<DayDateDelegate*>(this)->commitData(box); });
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // An empty or unreadable cell opens on today's date. Without the signal blocker this setDate()
    // could itself fire dateChanged and write that date into a cell the user merely opened.
    const QDate d = parseShortDate(index.data().toString());
    const QSignalBlocker quiet(editor);
    static_cast<QDateEdit*>(editor)->setDate(d.isValid() ? d : today());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, shortDate(static_cast<QDateEdit*>(editor)->date()));
  }
};

// The copies cell's editor: a box of whole numbers; emptied, it ends the day lines at its row.
class DayCopiesDelegate : public DayEditorDelegate {
 public:
  using DayEditorDelegate::DayEditorDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = named(new QLineEdit(parent), "TxGroup");
    // Minus figures can be typed here; saveNew() has an outcome of its own for negative copies.
    box->setValidator(new QIntValidator(-99999, 99999, box));
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    QStyledItemDelegate::setEditorData(editor, index);
    static_cast<QLineEdit*>(editor)->selectAll();
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
    model->setData(index, text);
    // The date has to go too, because dayLines() stops at the first row without one. Emptying the
    // copies of the second of three lines therefore leaves one line in the deal, although the
    // third row still shows its text.
    if (text.isEmpty()) model->setData(index.siblingAtColumn(kDateColumn), QString());
  }
};

// Reads through double because the copies box can hold "0.00", which a plain integer parse would
// reject. The fraction is cut, not rounded ("12.7" gives 12), and empty or unreadable text counts
// as 0.
int number(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok ? int(v) : 0;
}

}  // namespace

// The boxes and the grid are built first, then the signals, lookups, Enter order and save rules
// are attached to them. A new widget has to exist before the lists further down that name it.
frmSponsor::frmSponsor() {
  setObjectName("frmSponsor");
  setCaption("Sponsor", "Sponsor");
  LbSerialNo = addCodeLabel("Serial No", "LbSerialNo");
  TxClientName = addBox("TxClientName", "Client Name");
  TXClientAdress = addBox("TXClientAdress", "Address");
  TxSubscriberCode = addBox("TxSubscriberCode", "Subscriber Code");
  TxSubscriberName = addBox("TxSubscriberName", "", TxSubscriberCode);
  CbCancassedBy = addComboBox("CbCancassedBy", "Canvassed By", {"Agent", "Promoter", "Inspector", "Others"});
  TxCanvasCode = named(new QLineEdit, "TxCanvasCode");
  TxCanvasName = named(new QLineEdit, "TxCanvasName");
  addRow("", {TxCanvasCode, TxCanvasName});
  TxAgentCode = addBox("TxAgentCode", "Agent Code");
  TxAgentName = addBox("TxAgentName", "", TxAgentCode);
  TxLocation = addBox("TxLocation", "", TxAgentCode);
  LbAgentSerialNo = shownLabel("LbAgentSerialNo", this);
  addRow("", {LbAgentSerialNo});
  TxProductCode = addBox("TxProductCode", "Product");
  TxProductName = addBox("TxProductName", "", TxProductCode);
  TxIncAmt = named(new AmountEdit(this, 12, 2, false, 1), "TxIncAmt");
  TxIncPaid = named(new AmountEdit(this, 12, 2, false, 1), "TxIncPaid");
  addRow("Incentive Amount", {TxIncAmt, new QLabel("Incentive Paid"), TxIncPaid});
  TxDealAmt = named(new AmountEdit(this, 12, 2, false, 1), "TxDealAmt");
  TxRate = named(new AmountEdit(this, 12, 2, false, 1), "TxRate");
  addRow("Deal Amt", {TxDealAmt, new QLabel("Rate"), TxRate});
  TxCopies = addBox("TxCopies", "No of Copies");
  DtDate = dayBox("DtDate", this);
  TxPerDayCopy = named(new QLineEdit, "TxPerDayCopy");
  CmAdd = named(new QPushButton(">>>"), "CmAdd");
  addRow("Date", {DtDate, new QLabel("Copies"), TxPerDayCopy, CmAdd});
  flowFieldsBeside(TxProductCode);
  alwaysEnabled(CmAdd);
  for (QLineEdit* b : {TxSubscriberName, TxAgentName, TxLocation, TxProductName, TxCanvasName}) lock(b);

  days_ = new QStandardItemModel(0, 4, this);
  days_->setHorizontalHeaderLabels({"", "Date", "Copies", ""});
  GrSponsor = named(new GridView(this), "GrSponsor");
  GrSponsor->setModel(days_);
  GrSponsor->setColumnHidden(0, true);
  GrSponsor->setColumnHidden(3, true);
  GrSponsor->setColumnWidth(kDateColumn, twips(2550));
  GrSponsor->setColumnWidth(kCopiesColumn, twips(1000));
  GrSponsor->setItemDelegateForColumn(kDateColumn, new DayDateDelegate(GrSponsor));
  GrSponsor->setItemDelegateForColumn(kCopiesColumn, new DayCopiesDelegate(GrSponsor));
  // The editors open by a click (dayCellClicked) and walk on by Enter (onOtherKey).
  GrSponsor->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(GrSponsor, &QAbstractItemView::clicked, this, &frmSponsor::dayCellClicked);
  bodyLayout()->addWidget(GrSponsor);
  CmIncentive = named(new QPushButton("Incentive"), "CmIncentive");
  CmDelete = named(new QPushButton("Delete - F6"), "CmDelete");
  if (QBoxLayout* bar = layoutHolding(this, CmCancel)) {
    bar->insertWidget(0, CmIncentive);
    // Cancel's position is looked up after the Incentive button has gone in, since that insertion
    // moves Cancel along by one.
    bar->insertWidget(bar->indexOf(CmCancel), CmDelete);
  }

  emptiedWithCode(this, subscriberBoxes());
  nameFollowsCode(TxAgentCode, TxAgentName);
  // A code typed by hand names no looked-up agent: its serial number is found again at Enter or Save.
  connect(TxAgentCode, &QLineEdit::textEdited, this, [this] {
    // textEdited fires for the user's typing but not for setText(), so a serial number put in by a
    // lookup, a subscriber or loadRecord() is not wiped here.
    LbAgentSerialNo->clear();
    TxLocation->clear();
  });
  nameFollowsCode(TxCanvasCode, TxCanvasName);
  nameFollowsCode(TxProductCode, TxProductName);
  connect(CbCancassedBy, &QComboBox::currentIndexChanged, this, [this](int kind) {
    TxCanvasCode->clear();
    // Kind 3 is "Others", which has no code to look up, so its code box is closed. While browsing,
    // the box is left as it is.
    if (state() != State::Browse) TxCanvasCode->setEnabled(kind != 3);
  });
  // The deal's copies follow its amount and rate.
  auto copiesFollow = [this] {
    // An amount of 500 at a rate of 200 gives 2.5, rounded to 3 copies. With a rate of zero the
    // division is skipped and the box keeps its former figure.
    if (TxRate->value() > Money()) TxCopies->setText(QString::number(qRound64(TxDealAmt->value().toDouble() / TxRate->value().toDouble())));
  };
  connect(TxDealAmt, &QLineEdit::textChanged, this, copiesFollow);
  connect(TxRate, &QLineEdit::textChanged, this, copiesFollow);
  connect(CmAdd, &QPushButton::clicked, this, &frmSponsor::CmAdd_Click);
  // A closed day picked from the calendar is refused at once; it stays picked, and ">>>" refuses
  // it again. Queued: the box takes the day and the calendar closes first.
  for (auto picked : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
    connect(DtDate->calendarWidget(), picked, this, &frmSponsor::dayPicked, Qt::QueuedConnection);
  connect(CmIncentive, &QPushButton::clicked, this, &frmSponsor::CmIncentive_Click);

  auto pick = [this](const LookupRequest& r, QList<QWidget*> into) {
    WorkingContext& c = ctx();
    // Cleared before the list opens, so that values left by an earlier lookup cannot land in these
    // boxes. Results count from 1 and the target widgets from 0, hence i + 1.
    c.clearLookupResults();
    frmListView::ShowForm(r);
    for (int i = 0; i < into.size(); ++i) {
      if (auto* box = qobject_cast<QLineEdit*>(into[i])) box->setText(c.lookupResult(i + 1));
      else if (auto* label = qobject_cast<QLabel*>(into[i])) label->setText(c.lookupResult(i + 1));
    }
    c.clearLookupResults();
  };
  onF1(TxSubscriberCode, [this] {
    applySubscriber(
        frmListView::pick(sponsorSubscriberLookup(WorkingYear::current(), TxSubscriberCode->text())).value(0));
  });
  // The agents not disabled, whether or not the bill run bills them.
  onF1(TxAgentCode, [this, pick] {
    pick(canvasserLookup(WorkingYear::current(), 0, TxAgentCode->text(), true),
         {TxAgentCode, TxAgentName, LbAgentSerialNo});
  });
  onF1(TxCanvasCode, [this, pick] {
    const int kind = CbCancassedBy->currentIndex();
    // The combo's index is passed on as the kind of canvasser. "Others" (3) and no choice (-1)
    // have no list to open.
    if (kind >= 0 && kind <= 2)
      pick(canvasserLookup(WorkingYear::current(), kind, TxCanvasCode->text(), true), {TxCanvasCode, TxCanvasName});
  });
  onF1(TxProductCode, [this, pick] { pick(sponsorProductLookup(ctx().FinDb), {TxProductCode, TxProductName}); });
  selectOnFocus({TxClientName, TXClientAdress, TxSubscriberCode, TxCanvasCode, TxCanvasName, TxAgentCode,
                 TxProductCode, TxIncAmt, TxIncPaid, TxDealAmt, TxRate, TxCopies, TxPerDayCopy});
  acceptSignedWholeNumbers(TxPerDayCopy);
  // Enter walks the boxes; the kind of canvasser and the day copies choose their next stop
  // themselves (onOtherKey), so a second Enter never saves a deal without its day line.
  setEnterChain({TxAgentCode, TxProductCode, TxIncAmt});
  setEnterChain({TxClientName, TXClientAdress, TxSubscriberCode, CbCancassedBy, TxCanvasCode, TxCanvasName, TxIncAmt,
                 TxIncPaid, TxDealAmt, TxRate, DtDate, TxPerDayCopy});
  dropFromEnterChain({CbCancassedBy, TxPerDayCopy});
  setEnterCondition(TxCanvasCode, [this] { return !TxCanvasCode->text().isEmpty(); });
  setEnterCondition(TxAgentCode, [this] {
    // Enter moves on only from an agent that was found. If the search throws inside trap(), known
    // stays false and the focus is held as for an unknown code.
    if (TxAgentCode->text().isEmpty()) return false;
    bool known = false;
    trap([this, &known] {
      known = takeTypedAgent();
      if (!known) info(kInvalidAgent);
    });
    return known;
  });

  setCodeSeries([] { return sponsorSeriesKey(ctx().UnitCode); });
  setCancelClears(false);
  setKeysBound(false);
  // The evening paper takes no sponsor deal.
  addGuard([] { return ctx().ProductCode != QLatin1String("BRV"); }, OnNew | OnSave);
  guardYear(OnAll);
  // Only a deal loaded or saved here is opened for an edit: New and Cancel leave a previewed
  // number, which may be another workstation's deal by now.
  guardShownRecord(OnEdit);
  // No day line: the first line's date editor is opened for one.
  requireRules([this] { return checkSponsorDeal(typedDeal(), takeTypedAgent()); },
               [this](const QString& field) {
                 // False leaves any other failing field to the base form's own handling; just the
                 // missing day line needs a grid editor opened.
                 if (field != kDealDaysField) return false;
                 openDayCell(0, kDateColumn);
                 return true;
               });
  boundToColumns(qualified(ctx().FinDb, "circ_sponsor"), {{TxClientName, "spons_client_name"},
                                                          {TXClientAdress, "spons_client_address"},
                                                          {TxCanvasCode, "spons_can_code"},
                                                          {TxCanvasName, "spons_can_name"}});
  // Must come after the creation of the widgets and of days_, as it writes to nearly all of them.
  // Called from the constructor, it runs this class's version.
  ClearFields();
  openWindow();
}

// An invalid date stands for "no day closed yet", so each caller tests isValid() before comparing
// or adding days.
QDate frmSponsor::lastClosed() const { return ClosedDates(FinalizeType::Amend, WorkingYear::current()).last(); }

void frmSponsor::resetDays() {
  // Going down to no rows first is what empties the grid; setting five rows alone would keep the
  // text of the rows already there.
  days_->setRowCount(0);
  days_->setRowCount(5);
}

// The first row without a date ends the list, whatever stands below it: dates in rows 0, 1 and 3
// give two lines. Copies that cannot be read count as 0.
QList<frmSponsor::DayLine> frmSponsor::dayLines() const {
  QList<DayLine> out;
  for (int r = 0; r < days_->rowCount(); ++r) {
    const QString date = days_->index(r, kDateColumn).data().toString();
    if (date.trimmed().isEmpty()) break;
    out << DayLine{parseShortDate(date), number(days_->index(r, kCopiesColumn).data().toString())};
  }
  return out;
}

void frmSponsor::ClearFields() {
  EntryForm::ClearFields();
  LbAgentSerialNo->clear();
  CbCancassedBy->setCurrentIndex(-1);
  for (AmountEdit* a : {TxIncAmt, TxIncPaid, TxDealAmt, TxRate}) a->setValue(Money());
  TxCopies->setText("0.00");
  const QDate closed = lastClosed();
  // Entry starts on the first open day: with the 14th as the last closed day the box shows the
  // 15th.
  DtDate->setDate(closed.isValid() ? closed.addDays(1) : today());
  TxPerDayCopy->clear();
  resetDays();
}

void frmSponsor::afterNewStarted() {
  // Dropped so that the image of the deal shown before New cannot be taken for that of the new
  // one.
  shownDeal_ = {};
  TxProductCode->setText(ctx().ProductCode);
  TxProductName->setText(ProductName(ctx().ProductCode));
}

// One list serves both the emptying set up in the constructor and applySubscriber(), so the boxes
// filled from a subscriber are the same ones that are cleared with its code.
othersales::SubscriberBoxes frmSponsor::subscriberBoxes() const {
  return {TxSubscriberCode, TxSubscriberName, TxAgentCode, LbAgentSerialNo, TxAgentName, TxLocation};
}

void frmSponsor::applySubscriber(const QString& code) { showSubscriber(subscriberBoxes(), code); }

bool frmSponsor::takeTypedAgent() {
  // A filled serial label means the agent is already known, so the repeated call during a save
  // costs no second query. When no agent is found the boxes are left untouched.
  if (!LbAgentSerialNo->text().isEmpty()) return true;
  const std::optional<DealAgent> a = dealAgentByCode(Db::shared(), WorkingYear::current(), TxAgentCode->text());
  if (!a) return false;
  TxAgentName->setText(a->name);
  TxLocation->setText(a->location);
  LbAgentSerialNo->setText(a->serial);
  return true;
}

// Puts one day's copies into the grid, provided the day is open and the deal's total still has
// room. A day that already has a line gets its copies replaced, and lines stay in date order.
void frmSponsor::CmAdd_Click() {
  const int copies = number(TxPerDayCopy->text());
  if (copies == 0) return;
  if (copies < 0) {
    critical(kNegativeCopies);
    TxPerDayCopy->setFocus();
    return;
  }
  const QDate day = DtDate->date();
  const QDate closed = lastClosed();
  if (closed.isValid() && day <= closed) {
    critical(kClosedDay);
    DtDate->setFocus();
    return;
  }
  int sum = 0;
  for (const DayLine& d : dayLines()) sum += d.copies;
  // The day's row: its own, an empty one, or a new one before the first later day.
  int target = -1;
  bool insert = false;
  // With lines for the 1st and the 5th, the 3rd stops at row 1 and is inserted before the 5th,
  // while the 7th passes both and takes the empty row 2. If no row matches, target stays -1 and a
  // row is appended.
  for (int r = 0; r < days_->rowCount() && target < 0; ++r) {
    const QString text = days_->index(r, kDateColumn).data().toString();
    if (text.isEmpty() || text == shortDate(day)) target = r;
    else if (parseShortDate(text) > day) target = r, insert = true;
  }
  if (target < 0) target = days_->rowCount(), insert = true;
  const int total = number(TxCopies->text());
  // For a new day in a deal of 30 copies with 20 already placed, 15 more are refused (30 < 35) and
  // the message names 10 as the limit. Without a total, which reads as 0, every addition is
  // refused.
  if (total < sum + copies) {
    critical("You Cannot Add More Than " + QString::number(total - sum) + " Copies To This Deal.  ");
  } else {
    if (insert) days_->insertRow(target);
    days_->setData(days_->index(target, kDateColumn), shortDate(day));
    days_->setData(days_->index(target, kCopiesColumn), QString::number(copies));
  }
  // Reset after a refusal as well as after a success; at 0 a second press of the button returns at
  // the top and adds nothing.
  TxPerDayCopy->setText("0");
  DtDate->setFocus();
}

void frmSponsor::dayPicked(const QDate& day) {
  trap([&] {
    const QDate closed = lastClosed();
    if (!closed.isValid() || day > closed) return;
    critical(kClosedDay);
    DtDate->setFocus();
  });
}

bool frmSponsor::loadRecord(const QString& key) {
  // The image before the values: a change stored between the two readings refuses the update.
  shownDeal_ = shownDeal(Db::shared(), WorkingYear::current(), key);
  const std::optional<SponsorDeal> d = loadDeal(Db::shared(), WorkingYear::current(), key);
  if (!d) return true;
  showCode(d->code);
  TxClientName->setText(d->clientName);
  TXClientAdress->setText(d->clientAddress);
  TxSubscriberCode->setText(d->subCode);
  TxSubscriberName->setText(d->subName);
  // The kind goes in before the code, because a change of kind clears TxCanvasCode. A stored kind
  // beyond the combo's entries is shown as no choice.
  CbCancassedBy->setCurrentIndex(d->canvassedBy < CbCancassedBy->count() ? d->canvassedBy : -1);
  TxCanvasCode->setText(d->canvasCode);
  TxCanvasName->setText(d->canvasName);
  TxIncAmt->setValue(d->incentive);
  TxIncPaid->setValue(d->incentivePaid);
  TxDealAmt->setValue(d->dealAmount);
  TxRate->setValue(d->rate);
  // Written after the amount and the rate, whose changes recompute this box; the stored figure has
  // to win over the computed one.
  TxCopies->setText(QString::number(d->copies));
  TxAgentCode->setText(d->agentCode);
  TxAgentName->setText(d->agentName);
  LbAgentSerialNo->setText(d->agentSerial);
  TxLocation->setText(d->agentLocation);
  TxProductCode->setText(d->productCode);
  TxProductName->setText(ProductName(d->productCode));
  resetDays();
  // Two stored lines give the usual 5 rows and seven give 8. The spare empty row keeps an end mark
  // for dayLines() and room for a further line.
  days_->setRowCount(std::max(5, int(d->days.size()) + 1));
  for (int r = 0; r < d->days.size(); ++r) {
    days_->setData(days_->index(r, kDateColumn), shortDate(d->days[r].date));
    days_->setData(days_->index(r, kCopiesColumn), QString::number(d->days[r].copies));
  }
  return true;
}

// The deal's own code is not filled in here; saveNew() shows the code that the deal carries once
// it has been stored.
SponsorDeal frmSponsor::typedDeal() const {
  SponsorDeal d;
  d.subCode = TxSubscriberCode->text();
  d.subName = TxSubscriberName->text();
  d.clientName = TxClientName->text();
  d.clientAddress = TXClientAdress->text();
  d.canvassedBy = CbCancassedBy->currentIndex();
  d.canvasCode = TxCanvasCode->text();
  d.canvasName = TxCanvasName->text();
  d.agentCode = TxAgentCode->text();
  d.agentSerial = LbAgentSerialNo->text();
  d.incentive = TxIncAmt->value();
  d.incentivePaid = TxIncPaid->value();
  d.dealAmount = TxDealAmt->value();
  d.rate = TxRate->value();
  d.productCode = TxProductCode->text();
  d.copies = number(TxCopies->text());
  for (const DayLine& l : dayLines()) d.days << SponsorDay{l.date, l.copies};
  return d;
}

void frmSponsor::saveNew(Db& db) {
  // The boxes are read afresh here, since takeTypedAgent() may have filled in the agent's serial
  // number while the rules were checked.
  SponsorDeal d = typedDeal();
  switch (saveNewDeal(db, WorkingYear::current(), WorkSession::current(), d)) {
    case DealSave::Saved:
      showCode(d.code);
      return;
    case DealSave::ClosedDay:
      info(kClosedDay);
      break;
    case DealSave::NegativeCopies:
      info(kNegativeCopies);
      break;
  }
  // Both refusals have shown their message and end here, so a normal return from this method means
  // the deal was stored.
  throw SaveRefused{};
}

// A stored deal keeps its day lines and copy changes: an edit stores nothing, and says so when
// day lines were typed.
int frmSponsor::saveEdit(Db& db) {
  const std::optional<SponsorDeal> stored = loadDeal(db, WorkingYear::current(), shownCode().trimmed());
  const QList<DayLine> shown = dayLines();
  // A deal that can no longer be found counts as changed. Comparing the sizes first also keeps
  // stored->days[i] within range in the loop.
  bool changed = !stored || stored->days.size() != shown.size();
  for (int i = 0; !changed && i < shown.size(); ++i)
    changed = stored->days[i].date != shown[i].date || stored->days[i].copies != shown[i].copies;
  if (changed) info(kDaysKept);
  return 1;
}

// Either way shownDeal_ ends up as the stored deal: loadRecord() takes it together with the
// values, and a new deal gets it here, so an incentive update can follow at once.
void frmSponsor::afterSaved(bool edited) {
  // The deal as stored: day lines typed during an edit are not kept.
  if (edited) loadRecord(shownCode().trimmed());
  else shownDeal_ = shownDeal(Db::shared(), WorkingYear::current(), shownCode());
}

void frmSponsor::modeChanged(bool entry) {
  const QDate closed = lastClosed();
  DtDate->setDate(closed.isValid() ? closed.addDays(1) : today());
  // The lines below are for an edit alone, which opens just the date and its copies. The incentive
  // boxes have their own button and stay out of it.
  if (!entry || !EditMode()) return;
  openOnly({DtDate, TxPerDayCopy});
  // Edit mode keeps the buttons of view mode.
  CmEdit->setEnabled(true);
  CmCancel->setEnabled(false);
  CmClose->setEnabled(true);
}

void frmSponsor::CmIncentive_Click() {
  if (!yearOpenForChanges()) return;
  // The button's caption is the state: "Incentive" means the next click opens the two figures,
  // "Update" that it stores them. Changing either text means changing this test and
  // closeIncentive() with it.
  const bool opening = CmIncentive->text() == QLatin1String("Incentive");
  // The number New previewed and Cancel left may be another workstation's deal by now.
  if (opening && !shownFromStorage()) return;
  if (!opening) {
    bool updated = false;
    // This starting value is no proof of success, as it also stands when the update throws; the
    // updated flag tells the two apart.
    IncentiveSave outcome = IncentiveSave::Saved;
    trap([&] {
      outcome = updateIncentive(Db::shared(), WorkingYear::current(), shownDeal_, shownCode(), TxIncAmt->value(),
                                TxIncPaid->value());
      updated = true;
    });
    // A failed update has shown its error and keeps the figures open to try again.
    if (!updated) return;
    if (outcome == IncentiveSave::ChangedElsewhere) {
      closeIncentive();
      refuseChangedElsewhere();
      return;
    }
    info("Incentive Updated");
  }
  CmIncentive->setText(opening ? "Update" : "Incentive");
  TxIncAmt->setEnabled(opening);
  TxIncPaid->setEnabled(opening);
  // New, Edit and Delete are held back while the figures are open, so that no other action starts
  // in the middle of an update.
  for (QPushButton* b : {CmNew, CmEdit, CmDelete}) b->setEnabled(!opening);
}

// Leaves the buttons and boxes just as a successful update does, but without its message.
void frmSponsor::closeIncentive() {
  CmIncentive->setText("Incentive");
  TxIncAmt->setEnabled(false);
  TxIncPaid->setEnabled(false);
  for (QPushButton* b : {CmNew, CmEdit, CmDelete}) b->setEnabled(true);
}

// A row outside the grid gives an invalid index and so an empty text, which lets callers ask
// without checking the range.
QString frmSponsor::dayCell(int row, int column) const { return days_->index(row, column).data().toString().trimmed(); }

void frmSponsor::openDayCell(int row, int column) {
  const QModelIndex at = days_->index(row, column);
  // dayEditorEnter() finds its cell through the current index, so that has to be set along with
  // the editor. The explicit edit() call works although the grid's edit triggers are off.
  GrSponsor->setCurrentIndex(at);
  GrSponsor->edit(at);
}

// With three lines filled, a click on the fifth row moves to row 3, the first without copies. A
// click in a filled line stays there and opens the clicked cell.
void frmSponsor::dayCellClicked(const QModelIndex& clicked) {
  int row = clicked.row(), column = std::max(clicked.column(), kDateColumn);
  // Only day lines are corrected here: a click below them goes to the first line without copies.
  if (dayCell(0, kDateColumn).isEmpty()) {
    row = 0;
    column = kDateColumn;
  } else if (dayCell(row, kDateColumn).isEmpty()) {
    for (int r = 0; r < days_->rowCount(); ++r)
      if (dayCell(r, kCopiesColumn).isEmpty()) {
        row = r;
        break;
      }
    column = kDateColumn;
  }
  column = std::min(column, kCopiesColumn);
  GrSponsor->setCurrentIndex(days_->index(row, column));
  // A row without a date is selected but gets no editor, since the date editor would offer today's
  // date for a line that does not exist.
  if (column == kDateColumn && dayCell(row, kDateColumn).isEmpty()) return;
  openDayCell(row, column);
}

bool frmSponsor::dayEditorEnter(QWidget* editor) {
  if (!GrSponsor->isAncestorOf(editor)) return false;
  const QModelIndex at = GrSponsor->currentIndex();
  QAbstractItemDelegate* d = GrSponsor->itemDelegateForColumn(at.column());
  // Enter is taken here before the delegate could act on it, so the commit is made by hand. It has
  // to precede the close, which discards the editor and its text.
  emit d->commitData(editor);
  emit d->closeEditor(editor);
  if (at.column() == kDateColumn) {
    // On to the same line's copies, which the editor shows as they stand: a second Enter keeps
    // the line rather than emptying it.
    openDayCell(at.row(), kCopiesColumn);
  } else if (!dayCell(at.row(), kCopiesColumn).isEmpty()) {
    // Past the last row this index is invalid, which leaves no current cell, and no further editor
    // is opened.
    GrSponsor->setCurrentIndex(days_->index(at.row() + 1, kDateColumn));
    if (at.row() + 1 < days_->rowCount()) openDayCell(at.row() + 1, kDateColumn);
  } else {
    // An emptied line ends the day lines (its date went with it).
    CmNew->setFocus();
  }
  return true;
}

bool frmSponsor::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  // The grid's editors are asked first, as their boxes are none of the widgets compared below.
  // Returning true tells the caller that Enter has been dealt with.
  if (dayEditorEnter(receiver)) return true;
  if (receiver == CbCancassedBy) {
    canvasserKindNext(CbCancassedBy, 3, TxCanvasCode, TxCanvasName)->setFocus();
    return true;
  }
  if (receiver == TxPerDayCopy) {
    // With no copies typed the focus stays put, yet Enter still counts as handled and goes no
    // further.
    if (number(TxPerDayCopy->text()) != 0) CmAdd->setFocus();
    return true;
  }
  if (receiver == CmAdd) {
    CmAdd_Click();
    return true;
  }
  return false;
}

CIRC_REGISTER_WINDOW(frmSponsor);

}  // namespace circ
