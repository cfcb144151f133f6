/*
 * Lets the user collect week-day changes per agent on one tab and see them consolidated on
 * another, on top of the shared staged entry form. loadPending keeps the stored rows in listed_ as
 * they were last read, and both saving and Disable hand that copy to the store beside the new
 * data. Whatever reloads the list must therefore go through loadPending, or the store would be
 * given an outdated picture.
 */
#include "copies/ui/frmAutoAmendment.h"

#include "common/core/ShownRecord.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/core/AgentsLookup.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "copies/core/StagedLines.h"
#include "copies/ui/WorkingCopiesScope.h"

namespace circ {

namespace {
StagedEntryLayout weekDayLayout() {
  StagedEntryLayout l;
  l.caption = "Weekday Amendments";
  // The order of the headings is the order of the values: index 0 is Sunday and 6 is Saturday, as
  // in the days of a WeekDayLine.
  l.valueHeadings = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  l.dateHeading = "W.E.F";
  l.subCodeTwips = 1350;
  l.addFromLineWithoutSub = true;
  l.pendingFollowsMode = true;
  return l;
}
}  // namespace

frmAutoAmendment::frmAutoAmendment() : StagedEntryForm(weekDayLayout()) {
  setObjectName("frmAutoAmendment");
  SSTab1 = named(new QTabWidget(this), "SSTab1");
  auto* entryPage = new QWidget;
  (new QVBoxLayout(entryPage))->addWidget(GrSubscriber);
  auto* listPage = new QWidget;
  (new QVBoxLayout(listPage))->addWidget(GrUpdate);
  SSTab1->addTab(entryPage, "Amendment");
  SSTab1->addTab(listPage, "Consolidation");
  body()->addWidget(SSTab1);
  CmDisable = named(new QPushButton("Disable", this), "CmDisable");
  buttonRow()->insertWidget(2, CmDisable);
  connect(CmDisable, &QPushButton::clicked, this, &frmAutoAmendment::Disable);
  waitWhileSaving(CmDisable);
  // Shift+Delete drops the consolidation line from the list only; a stored row stays.
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) {
    // The modifiers must be exactly Shift; Ctrl+Shift+Delete, for instance, is passed on.
    if (r != GrUpdate || e->key() != Qt::Key_Delete || e->modifiers() != Qt::ShiftModifier) return false;
    removePendingLine(GrUpdate->currentRow());
    return true;
  });
  CentreForm(this);
  // The list is loaded here because a virtual call made in the base constructor would not reach
  // this class's loadPending, and store_ would not exist yet.
  LoadPendingList();
  setEntryMode(true);
}

LookupRequest frmAutoAmendment::agentLookup(const QString& typed) {
  return agentsLookup(WorkingYear::current(), typed).request();
}

QVector<QPair<QString, QString>> frmAutoAmendment::linesOf(const QString& agentCode) {
  return agentLines(Db::shared(), workingCopiesScope(), agentCode);
}

QVector<PendingLine> frmAutoAmendment::loadPending() {
  QVector<PendingLine> out;
  listed_ = store_.load(Db::shared());
  for (const WeekDayLine& l : listed_)
    out << PendingLine{l.agentCode, l.agentSerial, l.subCode, l.name, QVector<int>(l.days.begin(), l.days.end()), l.from};
  return out;
}

StagedEntryForm::PendingSave frmAutoAmendment::pendingSave(const QVector<PendingLine>& lines,
                                                           const QVector<int>& marks) const {
  QVector<WeekDayLine> rows;
  QVector<LineMark> ms;
  // lines and marks run in parallel, so marks needs an entry for each line. Line numbers count
  // from 1: the line at index 0 gets lineNo 1. A day missing from values is stored as 0.
  for (int i = 0; i < lines.size(); ++i) {
    WeekDayLine w;
    w.agentCode = lines[i].agentCode;
    w.agentSerial = lines[i].agentSerial;
    w.subCode = lines[i].subCode;
    for (int d = 0; d < 7; ++d) w.days[d] = lines[i].values.value(d);
    w.from = lines[i].date;
    w.lineNo = i + 1;
    rows << w;
    ms << static_cast<LineMark>(marks[i]);
  }
  // Everything is copied into the closure, so the save works on the lines as they were when it was
  // prepared and does not read the form.
  return [store = store_, rows, ms, listed = listed_](Db& db) { return store.save(db, rows, ms, listed); };
}

bool frmAutoAmendment::mayWrite() {
  if (ctx().FinDefault) return true;
  critical("You Are Not Allowed to Modify the Data of this Financial Year.   ");
  return false;
}

void frmAutoAmendment::Disable() {
  // Nothing is asked or deleted while a save is running or when the financial year may not be
  // modified.
  if (isSaving() || !mayWrite()) return;
  if (!askYesNo("Are you sure you want to Disable the selected Entry ..")) return;
  const int row = GrUpdate->currentRow();
  try {
    if (row >= 0 && row < pendingCount()) {
      const PendingLine l = pendingLine(row);
      WeekDayLine line;
      line.agentCode = l.agentCode;
      line.agentSerial = l.agentSerial;
      line.subCode = l.subCode;
      // Only the row as listed is deleted: one changed or gone elsewhere is shown as stored now.
      if (!store_.remove(Db::shared(), line, listed_)) {
        // The reload also renews listed_, so a second try compares with what is stored now.
        info(kChangedElsewhere);
        LoadPendingList();
        return;
      }
    }
  } catch (const DbError& e) {
    // A database error leaves the list and listed_ as they were.
    info(e.text());
    return;
  }
  info("Deleted");
  LoadPendingList();
}

CIRC_REGISTER_WINDOW(frmAutoAmendment);

}  // namespace circ
