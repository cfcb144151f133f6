/*
 * Fills the sheets of the five T R book windows from the parameters chosen on the shared frame.
 * ClearReport draws the empty layout; ShowReport calls it first, then has the report built and its
 * rows written. Four of the windows hand copies of their parameters to a build step on the worker,
 * and a second step writes the result and reports the elapsed time. The product summary instead
 * builds in place, on the object that ClearReport has just made over the shared connection.
 */
#include "reports/ui/TrWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

// The C locale keeps the month names English whatever the user's settings: 5 April 2024 gives
// "05-Apr-24".
QString yy(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yy")); }

// A layout step run from a change handler: a database error shows its text.
template <class F>
void guarded(F step) {
  // Qt does not support exceptions that leave a slot, so the error has to end here.
  try {
    step();
  } catch (const DbError& e) {
    info(e.text());
  }
}

}  // namespace

// ---- book status

frmTRstatus::frmTRstatus()
    : TrReportForm({.caption = "T R Book Status Report", .exportName = "TR_Status"}) {
  setObjectName("frmTRstatus");
}

void frmTRstatus::ClearReport() { TrBookStatus::writeLayout(FBook->sheet(), period()); }

void frmTRstatus::ShowReport() {
  const QDateTime start = now();
  ClearReport();
  // Each report is made on the worker over its connection; the window only writes its rows.
  buildAndLay(
      [unit = unitCode(), product = ChosenProductCode(), p = period()](Db& db) {
        auto report = std::make_shared<TrBookStatus>(db, unit, product, p);
        // A build that returns false becomes a null pointer, and the next step then leaves the
        // empty layout with no elapsed-time message.
        return report->build() ? report : nullptr;
      },
      [this, start](const std::shared_ptr<TrBookStatus>& report) {
        if (!report) return;
        report->write(FBook->sheet());
        finished(start);
      });
}

// ---- daily summary

frmTRsummaryDaily::frmTRsummaryDaily()
    : TrReportForm({.caption = "T R Summary - Daily", .exportName = "TR_Zav_Sum"}) {
  setObjectName("frmTRsummaryDaily");
}

void frmTRsummaryDaily::ClearReport() {
  summary_ = std::make_unique<TrDailySummary>(Db::shared(), unitCode(), ChosenProductCode(), productName(), period());
  // The nesting matters: on a database error, loading's Restore enables the controls again while
  // the stack unwinds, and only then does guarded show the message.
  guarded([&] { loading([&] { summary_->loadPromoters(); }); });
  summary_->write(FBook->sheet());
}

QStringList frmTRsummaryDaily::PromoterCodeList() const {
  QStringList out;
  // Until the first ClearReport there is no summary, and the list is empty.
  if (summary_)
    for (const TrPromoter& p : summary_->promoters()) out << p.code;
  return out;
}

void frmTRsummaryDaily::ShowReport() {
  ClearReport();
  // ClearReport has just set summary_, so it is not null here. A refused period or an empty
  // promoter list leaves the cleared layout on the sheet.
  if (!period().valid() || summary_->promoters().isEmpty()) return;
  const QDateTime start = now();
  buildAndLay(
      [unit = unitCode(), product = ChosenProductCode(), name = productName(), p = period()](Db& db) {
        // summary_ is tied to the shared connection, so the worker makes its own summary and loads
        // the promoters again before it builds.
        auto report = std::make_shared<TrDailySummary>(db, unit, product, name, p);
        report->loadPromoters();
        report->build();
        return report;
      },
      [this, start](const std::shared_ptr<TrDailySummary>& report) {
        report->write(FBook->sheet());
        finished(start);
      });
}

// ---- product summary

frmTRsummaryProduct::frmTRsummaryProduct()
    : TrReportForm({.caption = "T R Summary - Product", .exportName = "TR_Pdt_Sum", .product = false}) {
  setObjectName("frmTRsummaryProduct");
  chkDaily = named(new QCheckBox("Daily Group", FrParams), "chkDaily");
  chkBrivo = named(new QCheckBox("Brivo", FrParams), "chkBrivo");
  chkScheme = named(new QCheckBox("Schemes", FrParams), "chkScheme");
  chkOtherIncome = named(new QCheckBox("Other Income", FrParams), "chkOtherIncome");
  chkDaily->setChecked(true);
  chkBrivo->setChecked(true);
  chkScheme->setChecked(true);
  int col = 0;
  for (QCheckBox* c : {chkDaily, chkBrivo, chkScheme, chkOtherIncome}) {
    params->addWidget(c, 1, col++);
    // clicked comes from the user's clicks and not from setChecked, so the ticks set above cannot
    // start a layout during construction.
    connect(c, &QCheckBox::clicked, this, [this] { ClearReport(); });
  }
}

void frmTRsummaryProduct::ClearReport() {
  TrProductSummary::Groups g;
  g.daily = chkDaily->isChecked();
  g.brivo = chkBrivo->isChecked();
  g.schemes = chkScheme->isChecked();
  g.otherIncome = chkOtherIncome->isChecked();
  summary_ = std::make_unique<TrProductSummary>(Db::shared(), unitCode(), period(), g);
  guarded([&] { loading([&] { summary_->loadLayout(); }); });
  summary_->write(FBook->sheet());
}

void frmTRsummaryProduct::ShowReport() {
  // A reversed period does nothing at all: the sheet stays as it is.
  if (!period().valid()) return;
  ClearReport();
  if (summary_->promoters().isEmpty()) return;
  const QDateTime start = now();
  // This works on the object ClearReport left in summary_, with its layout already loaded; a new
  // object here would need loadLayout first.
  loading([&] { return summary_->build(); });
  summary_->write(FBook->sheet());
  finished(start);
}

// ---- list

frmTRlist::frmTRlist()
    : TrReportForm({.caption = "T R List", .exportName = "TR_List", .promoter = true, .exitButton = false}) {
  setObjectName("frmTRlist");
}

QString frmTRlist::title() const {
  QString t = "T R List | " + yy(dtpStart->date()) + " to " + yy(dtpEnd->date());
  // A box with no pick or a blank text adds nothing, so 1 to 30 April 2024 with only a unit U1
  // picked gives "T R List | 01-Apr-24 to 30-Apr-24 | U1".
  for (const QComboBox* b : {cmbProduct, cmbUnit, cmbPromoter})
    if (b->currentIndex() >= 0 && !b->currentText().isEmpty()) t += " | " + b->currentText();
  return t;
}

void frmTRlist::ClearReport() {
  ReportSheet& s = FBook->sheet();
  TrList::writeLayout(s, title());
  TrList(Db::shared(), {}, period()).write(s);
}

void frmTRlist::ShowReport() {
  ClearReport();
  if (!period().valid()) return;
  const QDateTime start = now();
  // The captures are evaluated here, on the window's thread, because widgets must not be read from
  // the worker.
  buildAndLay(
      [codes = promoterCodes(), p = period()](Db& db) {
        auto report = std::make_shared<TrList>(db, codes, p);
        report->build();
        return report;
      },
      [this, start](const std::shared_ptr<TrList>& report) {
        report->write(FBook->sheet());
        finished(start);
      });
}

// ---- search

frmTRsearch::frmTRsearch()
    : TrReportForm({.caption = "T R Search",
                    .exportName = "TR_Search",
                    .unit = false,
                    .product = false,
                    .search = true,
                    .yearPeriod = true}) {
  setObjectName("frmTRsearch");
}

void frmTRsearch::ClearReport() {
  // With a period from 1 April 2024 to 31 March 2025 and the text 57, the title is "T R Details
  // 2024 - 2025 | No : 57".
  const QString title = "T R Details " + QString::number(dtpStart->date().year()) + " - " +
                        QString::number(dtpEnd->date().year()) + " | No : " + txtSearch->text();
  TrSearch::writeLayout(FBook->sheet(), title);
}

void frmTRsearch::ShowReport() {
  // A blank search returns before ClearReport, so the sheet is not touched.
  if (txtSearch->text().trimmed().isEmpty()) return;
  const QDateTime start = now();
  ClearReport();
  buildAndLay(
      [leaf = txtSearch->text(), p = period()](Db& db) {
        auto search = std::make_shared<TrSearch>(db, leaf, p);
        return search->build() ? search : nullptr;
      },
      [this, start](const std::shared_ptr<TrSearch>& search) {
        if (!search) {
          info("   TR_No does not exist !   ", windowTitle());
          return;
        }
        search->write(FBook->sheet());
        finished(start);
      });
}

CIRC_REGISTER_WINDOW(frmTRstatus);
CIRC_REGISTER_WINDOW(frmTRsummaryDaily);
CIRC_REGISTER_WINDOW(frmTRsummaryProduct);
CIRC_REGISTER_WINDOW(frmTRlist);
CIRC_REGISTER_WINDOW(frmTRsearch);

}  // namespace circ
