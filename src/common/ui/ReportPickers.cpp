/*
 * Turns key presses in a code box into lookups and writes the answers back into the window's
 * boxes. BoxPicker filters the keys and calls the virtual pick; the pickers here build a request,
 * run it through frmListView::pick and read the returned row by column position. The code is
 * written before the name, because a change of the code empties the name. A column missing from
 * the row reads as empty text, so a lookup that gives no row empties the boxes, except for the
 * billing period, which then stays as it was.
 */
#include "common/ui/ReportPickers.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/frmListView.h"

namespace circ {

// ---- the code box

BoxPicker::BoxPicker(QLineEdit* box, QWidget* name, bool deleteEmpties, bool selectOnEntry)
    : QObject(box), box_(box), name_(name), deleteEmpties_(deleteEmpties) {
  box->installEventFilter(this);
  if (selectOnEntry) selectAllOnFocus(box);
  // Fires for setText as well as for typing, but not when the text stays the same.
  if (name) connect(box, &QLineEdit::textChanged, this, [this] { showName(QString()); });
}

void BoxPicker::showName(const QString& text) {
  // With no name widget, or one already deleted (name_ is a QPointer), both casts give null and
  // nothing is written.
  if (auto* edit = qobject_cast<QLineEdit*>(name_)) edit->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(name_)) label->setText(text);
}

bool BoxPicker::eventFilter(QObject* watched, QEvent* e) {
  if (watched != box_ || e->type() != QEvent::KeyPress) return false;
  const auto* k = static_cast<QKeyEvent*>(e);
  const int key = k->key();
  if (key == Qt::Key_F1) {
    // Caught here because an exception must not leave a Qt event handler; F1 counts as handled
    // even after an error.
    try {
      pick();
    } catch (const DbError& err) {
      info(err.text());
    }
    return true;
  }
  if (key == Qt::Key_Delete && deleteEmpties_ && (!deleteNeedsControl_ || (k->modifiers() & Qt::ControlModifier))) {
    box_->clear();
    // Needed although clear() was called: an already empty box emits no textChanged, and its name
    // would stay.
    showName(QString());
    return true;
  }
  return false;
}

// ---- the unit

UnitPicker::UnitPicker(QLineEdit* code, QWidget* name, const Options& options)
    : BoxPicker(code, name, options.deleteEmpties), options_(options) {
  // Filled only here, so a unit granted while the window is open is refused by reportUnit until a
  // new picker is made.
  for (const QStringList& u : unitsOfUser(Db::shared(), ctx().MasterDb, ctx().UserId)) units_ << u.value(0);
}

void UnitPicker::showWorkingUnit() {
  box_->setText(ctx().UnitCode);
  showName(ctx().CurrentUnitName);
}

UnitChoice UnitPicker::choose(const LookupRequest& request) {
  const QStringList r = frmListView::pick(request);
  return {r.value(0), r.value(1)};
}

void UnitPicker::pick() {
  LookupRequest r = unitsOfUserLookup(ctx().MasterDb, ctx().UserId);
  r.title = options_.caption;
  r.columns[1].header = options_.nameHeader;
  const UnitChoice c = choose(r);
  box_->setText(c.code);
  showName(c.name);
  emit picked(c);
}

// Callers must tell a refusal (nullopt) from an empty text, which means all units. With "AB1"
// listed, a typed "ab1" gives "AB1", while the box keeps what was typed.
std::optional<QString> UnitPicker::reportUnit(bool emptyMeansAll, const QString& emptyMessage) const {
  const QString code = box_->text();
  if (code.isEmpty() && emptyMeansAll) return QString();
  // Codes compare as the server compares them; the unit is named as listed.
  for (const QString& unit : units_)
    if (!code.isEmpty() && unit.compare(code, Qt::CaseInsensitive) == 0) return unit;
  info(code.isEmpty() ? emptyMessage : kNotYourUnit);
  box_->setFocus();
  return std::nullopt;
}

// ---- the agent

AgentPicker::AgentPicker(QLineEdit* code, QWidget* name, Options options)
    : BoxPicker(code, name, false), options_(std::move(options)) {}

LookupRequest AgentPicker::request() const {
  std::optional<QString> unit;
  // An empty text from the window's function still counts as a given unit; only a missing function
  // leaves `unit` unset.
  if (options_.unit) unit = options_.unit();
  AgentsLookupOptions o = AgentsLookupOptions::report(unit, options_.withLocation, options_.match);
  if (!options_.serialHeader.isEmpty()) o.columns[2].header = options_.serialHeader;
  return agentsLookup(WorkingYear::current(), box_->text(), o).request();
}

AgentChoice AgentPicker::choose(const LookupRequest& request) {
  const QStringList r = frmListView::pick(request);
  // Index 2 is skipped: it is the serial number column, whose header request() may replace.
  return {r.value(0), r.value(1), r.value(3)};
}

void AgentPicker::pick() {
  const AgentChoice c = choose(request());
  box_->setText(c.code);
  showName(options_.nameText ? options_.nameText(c) : c.name);
  emit picked(c);
}

// ---- the billing period

BillingPeriodPicker::BillingPeriodPicker(QLineEdit* period, QDateEdit* from, QDateEdit* to, Options options)
    : BoxPicker(period, nullptr, false), from_(from), to_(to), options_(std::move(options)) {}

std::optional<ClosedPeriod> BillingPeriodPicker::choose(const ClosedDates& closings, const QString& title) {
  LookupRequest request = closings.periodsLookup();
  if (!title.isEmpty()) {
    request.title = title;
    request.columns[1].header = title;
  }
  const QStringList r = frmListView::pick(request);
  if (r.value(1).isEmpty()) return std::nullopt;
  return ClosedPeriod{parseShortDate(r.value(0)), r.value(1)};
}

// A null date box is skipped, and an invalid date leaves its box unchanged. closing_ is set
// between the dates and the text, so a slot on a date change still reads the previous closing
// date, while one on textChanged or chosen reads the new one.
void BillingPeriodPicker::apply(const ClosedPeriod& period) {
  const PeriodDates d = options_.rule.dates(period, today());
  if (from_ && d.from.isValid()) from_->setDate(d.from);
  if (to_ && d.to.isValid()) to_->setDate(d.to);
  closing_ = period.closing;
  box_->setText(period.text);
  emit chosen(period, d);
}

void BillingPeriodPicker::pick() {
  // The closings are fetched anew at each F1, so the list follows the window's present choices.
  const std::optional<ClosedPeriod> p = choose(
      options_.closings ? options_.closings() : ClosedDates(FinalizeType::Bill, WorkingYear::current()), options_.title);
  if (p) apply(*p);
  else emit notChosen();
}

// ---- a code box with a lookup of the window's choosing

QueryPicker::QueryPicker(QLineEdit* code, QWidget* name, std::function<std::optional<LookupRequest>()> request,
                         std::function<QString(const QString&)> nameText, bool deleteEmpties, bool selectOnEntry)
    : BoxPicker(code, name, deleteEmpties, selectOnEntry),
      request_(std::move(request)),
      nameText_(std::move(nameText)) {}

void QueryPicker::pick() {
  const std::optional<LookupRequest> r = request_();
  if (!r) return;
  const QStringList row = frmListView::pick(*r);
  box_->setText(row.value(0));
  // nameText_ is also called when no row was chosen, so it must accept an empty text.
  showName(nameText_ ? nameText_(row.value(1)) : row.value(1));
}

}  // namespace circ
