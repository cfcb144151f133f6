#include "copies/ui/frmDeleteAmendment.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <memory>

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/ReportLayout.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CountingBar.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"
#include "copies/core/AgentCopyFigures.h"
#include "copies/core/AmendmentDeletion.h"
#include "copies/ui/WorkingCopiesScope.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {
constexpr int kColumns = OwnSaleAmendmentCol::Total;
}

frmDeleteAmendment::frmDeleteAmendment()
    : run_(new WorkerRun(this)), stop_(new RunStop(this, RunStop::Close::WhenStopped)) {
  setObjectName("frmDeleteAmendment");
  setWindowTitle("Delete Amendment");
  TxAgentCode = named(new QLineEdit, "TxAgentCode");
  DtDate = named(new DateBox, "DtDate");
  DtDate->setDisplayFormat("dd-MMM-yyyy");
  DtDate->setCalendarPopup(true);
  FBook = named(new ReportSheetView(this), "FBook");
  CmDelete = named(new QPushButton("Delete"), "CmDelete");
  CmClose = named(new QPushButton("Close"), "CmClose");
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Agent Code"));
  top->addWidget(TxAgentCode);
  top->addWidget(new QLabel("Date"));
  top->addWidget(DtDate);
  top->addStretch();
  top->addWidget(CmDelete);
  top->addWidget(CmClose);
  PbDelete = named(new CountingBar(this), "PbDelete");
  PbDelete->setRange(0, 0);
  CmCancel = named(new QPushButton("Cancel"), "CmCancel");
  auto* busy = new QHBoxLayout;
  busy->addWidget(PbDelete, 1);
  busy->addWidget(CmCancel);
  PbDelete->hide();
  CmCancel->hide();
  stop_->watch(run_);
  stop_->cancelWith(CmCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(FBook, 1);
  layout->addLayout(busy);
  resize(twips(12000), twips(7000));

  ReportSheet& s = FBook->sheet();
  s.setColumnCount(kColumns);
  namespace C = OwnSaleAmendmentCol;
  const QList<ReportColumn> columns = namedColumns({{C::Code, {"Sl No", 3000}},
                                                    {C::AgentCode, {"Agent Code", 2500}},
                                                    {C::AgentName, {"Name", 9000}},
                                                    {C::Previous, {"Prev", 2000}},
                                                    {C::Plus, {"Plus", 2000}},
                                                    {C::Minus, {"Min", 2000}},
                                                    {C::Total, {"Total", 2000}}});
  writeColumnHeads(s, 1, columns);
  s.setFont(SheetRange::row(1, 1, kColumns), arial8(true));

  connect(CmDelete, &QPushButton::clicked, this, &frmDeleteAmendment::CmDelete_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget*) {
    if (stop_->key(e)) return true;
    if (e->key() != Qt::Key_F5) return false;
    // The list is read again once the deletion has ended.
    if (!isDeleting()) ListDayAmendments();
    return true;
  });
  try {
    DtDate->setDate(NextOpenAmendmentDate(WorkingYear::current()));
    ListDayAmendments();
  } catch (const DbError& e) {
    info(e.text());
  }
}

void frmDeleteAmendment::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (centred_) return;
  centred_ = true;
  CentreForm(this);
}

void frmDeleteAmendment::ListDayAmendments() {
  ReportSheet& s = FBook->sheet();
  s.clearRange({2, 1, std::max(s.rowCount(), 2), kColumns});
  int row = 1;
  listed_.clear();
  listedDay_ = DtDate->date();
  try {
    for (const QVariantList& r :
         dayOwnSaleAmendments(Db::shared(), WorkingYear::current(), DtDate->date(), TxAgentCode->text())) {
      ++row;
      listed_ << r;
      namespace C = OwnSaleAmendmentCol;
      for (int c = C::Code; c <= C::AgentName; ++c) s.setText(row, c, r[c - 1].toString());
      for (int c = C::Previous; c <= C::Total; ++c) s.setNumber(row, c, r[c - 1].toInt());
      s.setFont(SheetRange::row(row, 1, kColumns), arial8(false));
    }
  } catch (const DbError& e) {
    info(e.text());
  }
  s.setTopRow(row < 20 ? 1 : row - 15);
}

void frmDeleteAmendment::CmDelete_Click() {
  if (isDeleting()) return;
  if (!yearOpenForChanges()) return;
  if (!Config::permits(kDeleteAmendmentRight, kDeleteAmendmentDefaults, ctx().UserId)) return;
  const ReportSheet& s = FBook->sheet();
  const int row = s.activeRow();
  const QString code = row >= 2 ? s.text(row, OwnSaleAmendmentCol::Code) : QString();
  if (code.trimmed().isEmpty()) return;
  // The row as it was listed (its day the list's): deleted only while it stands so.
  const QVariantList listedRow = row - 2 < listed_.size() ? listed_.at(row - 2) : QVariantList{};
  const CopiesScope scope = workingCopiesScope();
  const ShownRecord shown =
      listedRow.value(OwnSaleAmendmentCol::Code - 1).toString() == code ? listedOwnSaleAmendment(listedRow, listedDay_, scope)
                                                                         : ShownRecord{};
  auto outcome = std::make_shared<DeleteOutcome>(DeleteOutcome::NotFound);
  const bool started = run_->start(
      [outcome, code, day = listedDay_, scope, shown](Db& db, BuildControl&) {
        *outcome = deleteOwnSaleAmendment(db, code, day, shown, scope);
      },
      {},
      [this, outcome](WorkerRun::Outcome end, const QString& error) {
        deleting(false);
        const bool closing = stop_->takeClose();
        if (end == WorkerRun::Outcome::Failed) {
          info(error);
        } else if (end == WorkerRun::Outcome::Done) {
          if (*outcome == DeleteOutcome::NotFound) info(kAmendmentGoneMessage);
          else if (*outcome == DeleteOutcome::Changed) info(kChangedElsewhere);
          // Ended well just as it was asked to stop: it is deleted, and said so.
          else if (stop_->stopAsked()) info(kRunStoppedAfterStoring);
          if (!closing) ListDayAmendments();
        }
        if (closing) close();
      });
  if (!started) return;
  stop_->started();
  deleting(true);
  if (platform().awaitsWork()) waitForDelete();
}

bool frmDeleteAmendment::isDeleting() const { return run_->busy(); }

void frmDeleteAmendment::waitForDelete() { run_->wait(); }

// While the deletion works Delete waits and the bar moves.
void frmDeleteAmendment::deleting(bool on) {
  CmDelete->setEnabled(!on);
  PbDelete->setVisible(on);
  CmCancel->setVisible(on);
  CmCancel->setEnabled(on);
}

CIRC_REGISTER_WINDOW(frmDeleteAmendment);

}  // namespace circ
