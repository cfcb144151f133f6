/*
 * Lists one day's journals with their debit and credit sums, and serves two windows from one
 * class. The flag dishonours_, fixed at construction, selects the caption, the query, the holiday
 * test for the opening day and the window that New opens. Both the opening day and the day
 * proposed for a new journal start from the last closed journal date. Enter in the date box fills
 * the grid.
 */
#include "accounts/ui/frmJournalEntryList.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include "accounts/core/JournalStore.h"
#include "accounts/core/RemitSplit.h"
#include "accounts/ui/frmCircDisChq.h"
#include "accounts/ui/frmGeneralJournal.h"
#include "common/core/Calendar.h"
#include "common/core/ClosedDates.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

QDate frmJournalEntryList::listDay(bool dishonours) {
  // Journals closed up to today, or none closed: today; else the day after the last closing.
  const WorkingYear year = WorkingYear::current();
  const QDate last = ClosedDates(FinalizeType::Journal, year).last();
  QDate d = last.isValid() ? last : today();
  // With today the 15th, a last closing on the 10th gives the 11th, while one on the 15th, or
  // none, gives the 15th. The loop below then steps past holidays, so today itself can be passed
  // over.
  if (d != today()) d = d.addDays(1);
  while (dishonours ? IsHoliday(year, d) : IsHolidayAffRec(year, d)) d = d.addDays(1);
  return d;
}

// Leaves the stepping to ClosedDates::advance with a count of 1, and tests with IsHoliday for both
// kinds of list, where listDay uses IsHolidayAffRec for the journal list.
QDate frmJournalEntryList::newJournalDay() {
  const WorkingYear year = WorkingYear::current();
  const QDate last = ClosedDates(FinalizeType::Journal, year).last();
  return ClosedDates::advance(last.isValid() ? last : today(), 1, [&year](const QDate& d) { return IsHoliday(year, d); });
}

frmJournalEntryList::frmJournalEntryList() : frmJournalEntryList(false) {}

frmJournalEntryList::frmJournalEntryList(bool dishonours) : dishonours_(dishonours) {
  const QString caption = dishonours ? "Dishonour Entry List" : "Journal Entry List";
  setObjectName(dishonours ? "frmDishonourEntryList" : "frmJournalEntryList");
  setCaption(caption, caption);
  // afterFill reads the sums from positions 6 and 7 and the journal code from 1, so the column
  // order must stay in step with it.
  setGrid("GrJournal", {{},
                        {"Journal Code", 1500, "je_code"},
                        {"Agent Code", 1000, "je_agent_code"},
                        {"Agent Name", 2500, "agent_name"},
                        {"Journal Entry", 2750, "ac_name"},
                        {"V NO", 750, "je_voucher_no"},
                        {"Debit", 1500, "debit", true},
                        {"Credit", 1500, "credit", true}});
  setDetail("frmGeneralJournal", 1);
  setSearchColumns(1, 3);
  // The journal window writes its new journals into the journal list alone, and its edits
  // (which may move a journal to another day) into no list.
  setAppendNew(!dishonours);
  setEditsWrittenBack(false);
  setDelete("Command2", {});
  QDate day;
  // Takes the parameter's kind of list; a day left invalid makes the date box open on today.
  trap([&] { day = listDay(dishonours); });
  TxDate = addListDate("TxDate", "Select Date", day.isValid() ? day : today());
  TxDate->setDisplayFormat("dd-MMM-yyyy");
  TxDebit = named(new QLineEdit(this), "TxDebit");
  TxCredit = named(new QLineEdit(this), "TxCredit");
  auto* totals = new QHBoxLayout;
  totals->addStretch();
  totals->addWidget(new QLabel("Total", this));
  for (QLineEdit* b : {TxDebit, TxCredit}) {
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
    totals->addWidget(b);
  }
  static_cast<QBoxLayout*>(layout())->addLayout(totals);
  // A busy day holds a row per agent.
  setReadsOffThread();
}

ListForm::Query frmJournalEntryList::listQuery() const {
  // Ordinary users see the dishonours of every product of the unit.
  return journalListRows(WorkingYear::current(), TxDate->date(), dishonours_ && !ctx().UserTypeFlag, ctx().UserTypeFlag,
                         dishonours_);
}

void frmJournalEntryList::afterFill() {
  Money debit, credit;
  // A row without a journal code ends both sums, so blank rows below the entries are not read.
  for (int r = 0; r < gridModel()->recordCount() && !gridModel()->text(r, 1).isEmpty(); ++r) {
    debit += leadingMoney(gridModel()->text(r, 6));
    credit += leadingMoney(gridModel()->text(r, 7));
  }
  TxDebit->setText(debit.toString());
  TxCredit->setText(credit.toString());
}

// Puts the listed day, as short date text, into the shared working context.
void frmJournalEntryList::beforeView(int) { ctx().SelectedDate = shortDate(TxDate->date()); }

void frmJournalEntryList::newEntry() {
  QDate day;
  trap([&] { day = newJournalDay(); });
  // Without a valid day no window is opened, so none starts on an empty date.
  if (!day.isValid()) return;
  if (dishonours_) {
    if (auto* w = qobject_cast<frmCircDisChq*>(WindowRegistry::open("frmCircDisChq"))) w->SetForm(day);
    return;
  }
  if (auto* w = qobject_cast<frmGeneralJournal*>(WindowRegistry::open("frmGeneralJournal"))) w->SetForm(day);
}

bool frmJournalEntryList::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // The key may arrive at the editor inside the date box instead of the box itself, so its child
  // widgets count as well.
  if (enter && receiver && (receiver == TxDate || TxDate->isAncestorOf(receiver))) {
    FillGrid();
    return true;
  }
  return false;
}

void frmJournalEntryList::afterWriteBack(int row, const QStringList&, bool edited) {
  // A new journal low in the list is brought into sight; the totals wait for the next F5.
  if (!edited && row + 1 > 21) grid()->scrollRowToTop(row - 15);
}

CIRC_REGISTER_WINDOW(frmJournalEntryList);

// The kind is passed as an argument because the base constructor already needs it for the caption
// and first day, when an override in this class could not yet be reached.
frmDishonourEntryList::frmDishonourEntryList() : frmJournalEntryList(true) {}

CIRC_REGISTER_WINDOW(frmDishonourEntryList);

}  // namespace circ
