/*
 * Keeps a From-To range and a hand-picked list of dates side by side and turns whichever mode is
 * ticked into the dates of a report. The list lives in the table itself, as date text in its
 * second column, packed from the top and ascending; every reader stops at the first empty row, so
 * adding and removing must leave no gap. Clicks and the Enter key feed the same methods.
 * reportDates checks the dates and tells the user why it refuses, while layoutDates gives the
 * dates for the empty sheets without a message.
 */
#include "printorder/ui/MultiDayDates.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "common/core/DateFormat.h"
#include "common/core/Platform.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "printorder/core/MultiDayRules.h"
#include "printorder/ui/PrintOrderRangeForm.h"

namespace circ {

MultiDayDates::MultiDayDates(QWidget* parent, const Options& options) : QWidget(parent), options_(options) {
  setObjectName("MultiDayDates");
  ChkFromDate = named(new QCheckBox("From Date", this), "ChkFromDate");
  // The pickers are made without a parent; adding them to the grid layout below makes them
  // children of this widget.
  DTFrom = printOrderDatePicker(qPrintable(options.fromName));
  DTTo = printOrderDatePicker(qPrintable(options.toName));
  ChPickDate = named(new QCheckBox("Pick Date", this), "ChPickDate");
  DtPick = printOrderDatePicker("DtPick");
  CmAdd = named(new QPushButton(">>>", this), "CmAdd");
  GrDate = named(new QTableWidget(kStartRows, 2, this), "GrDate");
  GrDate->horizontalHeader()->hide();
  GrDate->verticalHeader()->hide();
  // Column 0 stays hidden and unused here; the dates are written to and read from column 1.
  GrDate->setColumnHidden(0, true);
  GrDate->setColumnWidth(1, twips(1100));
  GrDate->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrDate->setSelectionMode(QAbstractItemView::SingleSelection);
  GrDate->verticalHeader()->setDefaultSectionSize(18);
  // Five rows of 18 pixels and 4 more make a height of 94, so the seven starting rows scroll.
  GrDate->setFixedSize(twips(1100) + 22, 18 * 5 + 4);

  auto* lay = new QGridLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(ChkFromDate, 0, 0);
  lay->addWidget(DTFrom, 0, 1);
  lay->addWidget(new QLabel("To Date", this), 0, 2);
  lay->addWidget(DTTo, 0, 3);
  lay->addWidget(ChPickDate, 1, 0);
  lay->addWidget(DtPick, 1, 1);
  lay->addWidget(CmAdd, 1, 2);
  lay->addWidget(GrDate, 0, 4, 3, 1);
  lay->setRowStretch(2, 1);

  connect(ChkFromDate, &QCheckBox::clicked, this, &MultiDayDates::fromClicked);
  connect(ChPickDate, &QCheckBox::clicked, this, &MultiDayDates::pickClicked);
  connect(CmAdd, &QPushButton::clicked, this, &MultiDayDates::addPickedDate);
  connect(GrDate, &QTableWidget::cellDoubleClicked, this, &MultiDayDates::askToRemove);
  // To never stands before From once To is changed; a later From is left as it is.
  connect(DTTo, &QDateEdit::dateChanged, this, [this](const QDate& to) {
    if (to < DTFrom->date()) DTTo->setDate(DTFrom->date());
  });
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });
  // Comes last because it touches each picker, both boxes and the list.
  reset();
}

void MultiDayDates::reset() {
  // From is set before To, because the To handler pulls To up to From. With an old From on the
  // 20th and today the 10th, setting To first would turn it into the 20th.
  DTFrom->setDate(today().addDays(-7));
  DTTo->setDate(today());
  DtPick->setDate(today());
  GrDate->clearContents();
  GrDate->setRowCount(kStartRows);
  ChkFromDate->setChecked(true);
  ChPickDate->setChecked(false);
  // setChecked does not emit clicked, so the two click handlers do not run here and the controls
  // are enabled by hand.
  setMode(true);
}

void MultiDayDates::setMode(bool range) {
  DTFrom->setEnabled(range);
  DTTo->setEnabled(range);
  DtPick->setEnabled(!range);
  CmAdd->setEnabled(!range);
  GrDate->setEnabled(!range);
}

// Unticking a box by hand does not tick the other: the enabled controls follow the last click.
void MultiDayDates::fromClicked() {
  if (ChkFromDate->isChecked()) ChPickDate->setChecked(false);
  setMode(ChkFromDate->isChecked());
}

void MultiDayDates::pickClicked() {
  if (ChPickDate->isChecked()) ChkFromDate->setChecked(false);
  setMode(!ChPickDate->isChecked());
}

// The pick box alone decides: with both boxes unticked the report takes the range.
bool MultiDayDates::pickMode() const { return ChPickDate->isChecked(); }

QList<QDate> MultiDayDates::listedDates() const {
  QList<QDate> out;
  for (int r = 0; r < GrDate->rowCount(); ++r) {
    const QTableWidgetItem* it = GrDate->item(r, 1);
    // The list is packed from the top, so the first empty row ends it. A cell never written has no
    // item, and one emptied by removeRow has an item with empty text.
    if (!it || it->text().isEmpty()) break;
    out << parseShortDate(it->text());
  }
  return out;
}

// Keeps the list ascending and without repeats. With the 3rd and the 10th listed, picking the 5th
// passes row 0, finds the 10th later in row 1, inserts a row there and so moves the 10th to row 2.
void MultiDayDates::addPickedDate() {
  const QDate d = DtPick->date();
  const QString text = shortDate(d);
  for (int r = 0; r < GrDate->rowCount(); ++r)
    if (const QTableWidgetItem* it = GrDate->item(r, 1); it && it->text() == text) return;
  // The first empty row takes it, or a row inserted before the first later date.
  int row = 0;
  for (; row < GrDate->rowCount(); ++row) {
    const QTableWidgetItem* it = GrDate->item(row, 1);
    if (!it || it->text().isEmpty()) break;
    if (parseShortDate(it->text()) > d) {
      GrDate->insertRow(row);
      break;
    }
  }
  // No empty row and no later date was found: the list is full, and the date goes into a new last
  // row.
  if (row == GrDate->rowCount()) GrDate->insertRow(row);
  GrDate->setItem(row, 1, new QTableWidgetItem(text));
}

void MultiDayDates::removeRow(int row) {
  // The current row is -1 when no cell is current.
  if (row < 0 || row >= GrDate->rowCount()) return;
  // Taking the whole row out moves the later dates up, which keeps the list packed.
  if (GrDate->rowCount() > 1) GrDate->removeRow(row);
  else GrDate->setItem(row, 1, new QTableWidgetItem(QString()));
}

void MultiDayDates::askToRemove() {
  if (!platform().ask(kRemoveDateText, Icon::Information, Buttons::OkCancel, kAppTitle)) return;
  removeRow(GrDate->currentRow());
}

// Tests the day limit first, then the rules of the mode in use. Each refusal shows its message
// before returning nothing, so a caller just stops.
std::optional<MultiDayDates::Choice> MultiDayDates::reportDates(const Checks& checks) const {
  Choice c;
  c.from = DTFrom->date();
  c.to = DTTo->date();
  c.pickMode = pickMode();
  // The limit stands on the pickers in either mode, as they stand.
  if (checks.dayLimit && exceedsDayLimit(c.from, c.to)) {
    info(kReportLimitText);
    return std::nullopt;
  }
  if (c.pickMode) {
    c.dates = pickedReportDates(listedDates());
    if (c.dates.isEmpty()) {
      info(kSelectDatesText);
      ChPickDate->setFocus();
      return std::nullopt;
    }
    c.lastDate = c.dates.back();
    return c;
  }
  // The To handler runs only when To changes, so a From moved afterwards can still stand later
  // than To.
  if (c.from > c.to) {
    info(kCheckDatesText);
    DTFrom->setFocus();
    return std::nullopt;
  }
  c.dates = rangeDates(c.from, c.to, checks.thursdaysOnly);
  // The last date is To itself, also when only the Thursdays of the range are asked for.
  c.lastDate = c.to;
  return c;
}

// Goes by the same limit and mode as reportDates but stays silent, as it also runs while the
// window is only being laid out.
QList<QDate> MultiDayDates::layoutDates(const Checks& checks) const {
  if (checks.dayLimit && exceedsDayLimit(DTFrom->date(), DTTo->date())) return {};
  if (pickMode()) return pickedReportDates(listedDates());
  return rangeDates(DTFrom->date(), DTTo->date(), checks.thursdaysOnly);
}

bool MultiDayDates::onKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  // The key may arrive at a child of the picker, such as its inner edit field, so the picker's
  // children count as the picker.
  auto in = [receiver](QWidget* w) { return receiver == w || w->isAncestorOf(receiver); };
  if (in(DtPick)) {
    addPickedDate();
    return true;
  }
  if (in(DTFrom) && options_.enterInFromMovesToTo) {
    DTTo->setFocus();
    return true;
  }
  // Until setNextAfterTo has named a widget, Enter in To is left unhandled.
  if (in(DTTo) && afterTo_) {
    afterTo_->setFocus();
    return true;
  }
  return false;
}

}  // namespace circ
