/*
 * Starts the copies of one approved order from the read-only order form. Showing an order sets the
 * button and the type box from its stored flags; the click then passes through the year check, the
 * type, the retain rule and a confirmation before startOrderCopies writes anything. The order as
 * shown goes along with its code, so a change made elsewhere comes back as an outcome. A
 * successful start leaves the window as it is, while the other outcomes load the order again.
 */
#include "othersales/ui/frmOSActivate.h"

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/core/OrderStart.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

using namespace othersales;

const QString frmOSActivate::kSelectStatus = QStringLiteral("Please Select the Status.");
const QString frmOSActivate::kNoRetain = QStringLiteral("You are not allowed to Set the type to Retained");
const QString frmOSActivate::kStartQuestion = QStringLiteral("Are you sure you want to Start Copy.?");
const QString frmOSActivate::kStarted = QStringLiteral("Copy Started");
const QString frmOSActivate::kNoLongerApproved = QStringLiteral(
    "This entry is no longer approved by the call centre. Its copies were not started; it is shown now as "
    "stored.   ");
const QString frmOSActivate::kStartedElsewhere = QStringLiteral(
    "The copies of this entry were started at another workstation meanwhile. Nothing was started here.   ");

frmOSActivate::frmOSActivate()
    : OtherSalesEntryView("frmOSActivate", "Other Sales Master - Activate", "Other Sales - Start Copy") {
  CmStart = named(new QPushButton("Start Copy"), "CmStart");
  addToBar({CmStart});
  // The order of the two entries carries meaning: index 0 is Fresh and index 1 is Retain, the same
  // numbers as the stored type that entryLoaded puts straight into setCurrentIndex.
  CbStatus->clear();
  CbStatus->addItems({"Fresh", "Retain"});
  CbStatus->setCurrentIndex(-1);
  connect(CmStart, &QPushButton::clicked, this, &frmOSActivate::CmStart_Click);
  openWindow();
}

void frmOSActivate::openingState() { CmStart->setEnabled(true); }

void frmOSActivate::entryLoaded(const OtherSalesEntry& e) {
  // Only an approved order is started: one rejected or reset since the list showed it is shown
  // without the button.
  CmStart->setEnabled(e.startFlag != 1 && e.crmFlag == int(CrmDecision::Approve));
  // A stored type is shown and kept; an order without one waits for the user's choice.
  const bool noType = e.type != 0 && e.type != 1;
  // A stored type 1 selects Retain and locks the box; a type of 5, say, gives index -1 and leaves
  // the box open, and CmStart_Click refuses to go on until something is chosen.
  CbStatus->setCurrentIndex(noType ? -1 : e.type);
  CbStatus->setEnabled(noType);
}

void frmOSActivate::CmStart_Click() {
  if (!entry()) return;
  // The start writes the working year's copies: a closed year is refused as every entry is.
  if (!yearOpenForChanges()) return;
  if (CbStatus->currentIndex() < 0) {
    info(kSelectStatus);
    CbStatus->setFocus();
    return;
  }
  const QString code = entryCode();
  const OrderType type = CbStatus->currentIndex() == 1 ? OrderType::Retained : OrderType::Fresh;
  trap([&] {
    // Without a valid creation date the order counts as created today, so the retain rule below
    // has a date to judge. That rule also applies to a stored Retain type, not just to one picked
    // here.
    QDate created = orderCreatedOn(Db::shared(), WorkingYear::current(), code);
    if (!created.isValid()) created = today();
    if (type == OrderType::Retained && !retainAllowed(entry()->saleType, created)) {
      critical(kNoRetain);
      return;
    }
    // The button is tested again after the answer: if it was disabled while the question stood
    // open, nothing is started.
    if (!askYesNo(kStartQuestion) || !CmStart->isEnabled()) return;
    // Disabled before the write, so a second click cannot begin the same start again.
    CmStart->setEnabled(false);
    try {
      const StartResult r =
          startOrderCopies(Db::shared(), WorkingYear::current(), WorkSession::current(), shownOrder(), code, type);
      switch (r.outcome) {
        case StartResult::Started:
          info(kStarted);
          CbStatus->setEnabled(false);
          return;
        case StartResult::AlreadyStarted:
          info(kStartedElsewhere);
          break;
        case StartResult::NotApproved:
          info(kNoLongerApproved);
          break;
        case StartResult::ChangedElsewhere:
          info(EntryForm::kChangedElsewhere);
          break;
        case StartResult::NotFound:
          info(EntryForm::kNothingChanged);
          break;
      }
      // Shown as stored now.
      LoadEntry(code);
    } catch (const NumberSeriesMissing&) {
      // A missing number series ends here and does not reach trap, unlike the exceptions rethrown
      // below. Both paths give the button back so that the start can be tried again.
      CmStart->setEnabled(true);
    } catch (...) {
      CmStart->setEnabled(true);
      throw;
    }
  });
}

CIRC_REGISTER_WINDOW(frmOSActivate);

}  // namespace circ
