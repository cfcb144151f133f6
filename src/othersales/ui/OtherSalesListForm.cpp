/*
 * Builds the filter rows of a search window, keeps a code box and its name box in step, and lays
 * query results out on the list and summary sheets. A derived window feeds writeList and
 * writeSummary, either through buildListAndSummary or from its own FillList, which F5 runs through
 * onKey. The filter grid is shared state: addRange places a check box and its dates in fixed
 * columns, and rangesTitle later finds the dates by those positions. Both writers work downwards
 * from the layout's header row and leave the sheet scrolled to its last rows.
 */
#include "othersales/ui/OtherSalesListForm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/frmListView.h"
#include "othersales/core/OtherSalesList.h"
#include "common/ui/WorkingTitles.h"

namespace circ {

using namespace othersales;

namespace {

ReportForm::Buttons listButtons() {
  ReportForm::Buttons b;
  b.show = QStringLiteral("Search");
  b.functionKeys = false;  // the lists' own keys
  return b;
}

// The lookup's first two results into the code and name boxes, then emptied.
void pickInto(const LookupRequest& r, QLineEdit* code, QLineEdit* name) {
  WorkingContext& c = ctx();
  // Emptied before the lookup as well, so that results left by an earlier one cannot be taken for
  // this pick.
  c.clearLookupResults();
  frmListView::ShowForm(r);
  // The code goes in first because its textChanged empties the name box; in the other order the
  // picked name would be wiped at once. If the lookup leaves no results, both boxes end up empty.
  code->setText(c.LookupResult1);
  name->setText(c.LookupResult2);
  c.clearLookupResults();
}

}  // namespace

OtherSalesListForm::OtherSalesListForm(const QString& objectName, const QString& heading,
                                       const QList<ReportColumn>& listColumns, int keyColumn,
                                       const QString& detailWindow)
    : ReportForm("Other Sales", listButtons()),
      // Neither sheet keeps row markers: their last columns (the list's last field, the Count)
      // are shown and exported.
      list_(ReportLayout::Form::Standard, listColumns, ReportLayout::kNoMarkerColumn),
      summary_(ReportLayout::Form::Standard,
               namedColumns({{CanvassSummaryCol::SlNo, {"Sl No", 1500}},
                             {CanvassSummaryCol::CanvassedDate, {"Canvassed Date", 3500}},
                             {CanvassSummaryCol::CanvassedBy, {"Canvassed By ", 7500}},
                             {CanvassSummaryCol::Count, {"Count", 1500, true}}}),
               ReportLayout::kNoMarkerColumn),
      keyColumn_(keyColumn),
      detail_(detailWindow) {
  setObjectName(objectName);
  // PrintReport is an empty override for these lists, so the button is taken away.
  CmPrint->hide();
  CmShow->setObjectName("CmSearch");
  CmExport->setObjectName("CmExcel");
  LbHeading = headingLabel(heading, this);

  auto box = [](const char* name) { return named(new QLineEdit, name); };
  TxSchemeCode = box("TxSchemeCode");
  TxSchemeName = box("TxSchemeName");
  TxSubscriberCode = box("TxSubscriberCode");
  TxSubscriberName = box("TxSubscriberName");
  TxAgentCode = box("TxAgentCode");
  TxAgentName = box("TxAgentName");
  // The loop index is also the grid row, so the order here is the order on the window.
  const QList<std::tuple<QString, QLineEdit*, QLineEdit*>> boxes{{"Sale Type", TxSchemeCode, TxSchemeName},
                                                                 {"Subscriber", TxSubscriberCode, TxSubscriberName},
                                                                 {"Agent Code", TxAgentCode, TxAgentName}};
  for (int r = 0; r < boxes.size(); ++r) {
    const auto& [label, code, name] = boxes[r];
    params->addWidget(new QLabel(label), r, 0);
    params->addWidget(code, r, 1);
    params->addWidget(name, r, 2, 1, 2);
    // A code changed by hand no longer names what the name box shows.
    connect(code, &QLineEdit::textChanged, name, &QLineEdit::clear);
  }
  for (QLineEdit* b : {TxSchemeCode, TxSchemeName, TxSubscriberCode, TxSubscriberName}) selectAllOnFocus(b);
  // With three boxes on rows 0 to 2 the first range lands on row 3; a derived constructor that
  // calls addRange goes on from row 6.
  nextRangeRow_ = int(boxes.size());
  auto date = [this](const char* name) { return dayBox(name, this); };
  ChCanvassed = named(new QCheckBox("Canvassed"), "ChCanvassed");
  DTCan = date("DTCan");
  DTCanto = date("DTCanto");
  ChCreated = named(new QCheckBox("Created From"), "ChCreated");
  DTCreatedfrom = date("DTCreatedfrom");
  DtCreatedTo = date("DtCreatedTo");
  ChStart = named(new QCheckBox("Starting From"), "ChStart");
  DtFrom = date("DtFrom");
  DtTo = date("DtTo");
  addRange(ChCanvassed, DTCan, DTCanto);
  addRange(ChCreated, DTCreatedfrom, DtCreatedTo);
  addRange(ChStart, DtFrom, DtTo);

  FbScheme = named(new ReportSheetView, "FbScheme");
  FBSummary = named(new ReportSheetView, "FBSummary");
  SSTab1 = named(new QTabWidget, "SSTab1");
  // ExportReport takes tab index 1 for the summary, so the Report tab has to be added first.
  SSTab1->addTab(FbScheme, "Report");
  SSTab1->addTab(FBSummary, "Summary");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LbHeading);
  layout->addWidget(FrParams);
  layout->addWidget(SSTab1, 1);
  resize(twips(15000), twips(9000));

  ReportSheet& s = FbScheme->sheet();
  s.setRowCount(50);
  list_.apply(s, workingTitles("Other Sales List      " + ctx().UnitCode));
  s.setText(2, 1, "CORPORATE");
  SummaryHeader();
  connect(FbScheme, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) { openRow(row); });
  TxSchemeCode->setFocus();
}

void OtherSalesListForm::SummaryHeader() {
  ReportSheet& s = FBSummary->sheet();
  s.setRowCount(50);
  summary_.apply(s, workingTitles("Other Sales Summary      " + ctx().UnitCode));
  s.setText(2, 1, "CORPORATE");
}

void OtherSalesListForm::writeList(const QString& title, const QList<QStringList>& rows,
                                   const QList<std::optional<SheetFont>>& codeFonts) {
  const ReportLayout& l = listLayout();
  ReportSheet& s = FbScheme->sheet();
  l.setTitle(s, title);
  l.clearBody(s);
  // Room for the rows and five spare ones before writing: 100 rows under a header on row 5 need
  // 110.
  s.raiseRowCount(l.headerRow() + int(rows.size()) + 5);
  int r = l.headerRow();
  for (int i = 0; i < rows.size(); ++i) {
    ++r;
    namespace L = OtherSalesListCol;
    // The serial is the distance from the header row: with the header on row 5, sheet row 8 gets
    // 3.
    s.setText(r, L::SlNo, QString::number(r - l.headerRow()));
    for (int c = 0; c < rows[i].size(); ++c) s.setText(r, L::ListFirstText + c, rows[i][c]);
    const SheetRange line{r, L::SlNo, r, l.columnCount()};
    s.setFont(line, ReportFonts::body(RowKind::Detail));
    s.setAlignment(line, HAlign::Left, VAlign::Centre, false);
    // Set after the whole line's font, which would otherwise overwrite it. codeFonts may be
    // shorter than rows or hold empty entries; those codes keep the body font.
    if (i < codeFonts.size() && codeFonts[i]) s.setFont(SheetRange::cell(r, keyColumn_), *codeFonts[i]);
  }
  // With no rows r is still the header row, and that becomes the current row.
  setCurrentRow(r);
  s.setRowCount(r + 5);
  // Up to row 12 the sheet shows from its top; beyond that the view starts eight rows above the
  // last one, so a list ending on row 30 opens at row 22.
  s.setTopRow(r <= 12 ? 1 : r - 8);
}

// Groups of one date must arrive next to each other, since a day is closed as soon as the date
// changes; a date that came back later would get a second block and total. For counts 3 and 2 on
// one day and 4 on the next, with the header on row h: lines on h+1 and h+2, Total 5 on h+3, a
// blank row, a line on h+5, Total 4 on h+6 and Grand Total 9 on h+8.
void OtherSalesListForm::writeSummary(const QString& title, const QList<SummaryGroup>& groups) {
  const ReportLayout& l = summaryLayout();
  ReportSheet& s = FBSummary->sheet();
  l.setTitle(s, title);
  l.clearBody(s);
  // Three rows per group covers the case where each has a date of its own: its line, its total and
  // the blank row after it.
  s.raiseRowCount(l.headerRow() + 3 * int(groups.size()) + 10);
  const SheetFont totalFont = arial8(true, 0x0000C0);
  SheetFont grandFont = arial8(true, SheetColor::Maroon);
  grandFont.size = 10;
  namespace C = CanvassSummaryCol;
  auto total = [&](int row, const QString& caption, int sum, const SheetFont& font) {
    s.setText(row, C::CanvassedDate, caption);
    s.setNumber(row, C::Count, sum);
    s.setFont({row, C::SlNo, row, C::Count}, font);
    s.setAlignment({row, C::SlNo, row, C::CanvassedBy}, HAlign::Left, VAlign::Centre, false);
    s.setAlignment(SheetRange::cell(row, C::Count), HAlign::Right, VAlign::Centre, false);
  };
  int r = l.headerRow();
  int n = 0, daySum = 0, grand = 0;
  std::optional<QDate> previous;
  for (const SummaryGroup& g : groups) {
    // An undated group counts as today's, so next to a group dated today it joins the same block
    // and total.
    const QDate day = g.canvassedOn.isValid() ? g.canvassedOn : today();
    if (!previous || *previous != day) {
      previous = day;
      // The first group finds r still on the header row, so there is no earlier day to total.
      if (r != l.headerRow()) {
        total(++r, "Total", daySum, totalFont);
        daySum = 0;
        ++r;
      }
    }
    ++r;
    // The serial runs on across the dates, and the total rows take no number.
    s.setText(r, C::SlNo, QString::number(++n));
    s.setText(r, C::CanvassedDate, shortDate(day));
    s.setText(r, C::CanvassedBy, g.canvasser);
    s.setNumber(r, C::Count, g.count);
    s.setFont({r, C::SlNo, r, C::CanvassedBy}, arial8(false));
    s.setFont(SheetRange::cell(r, C::Count), arial8(true));
    s.setAlignment({r, C::SlNo, r, C::CanvassedBy}, HAlign::Left, VAlign::Centre, false);
    s.setAlignment(SheetRange::cell(r, C::Count), HAlign::Right, VAlign::Centre, false);
    daySum += g.count;
    grand += g.count;
  }
  // The loop totals a day when the next one begins, so the last day is closed here. With no groups
  // this gives a Total and a Grand Total of 0.
  total(++r, "Total", daySum, totalFont);
  r += 2;
  total(r, "Grand Total", grand, grandFont);
  setCurrentRow(r);
  s.setRowCount(r + 5);
  s.setTopRow(r <= 12 ? 1 : r - 8);
}

// rangesTitle relies on the dates standing in columns 1 and 3 of the check box's row.
void OtherSalesListForm::addRange(QCheckBox* check, QDateEdit* from, QDateEdit* to) {
  const int r = nextRangeRow_++;
  params->addWidget(check, r, 0);
  params->addWidget(from, r, 1);
  params->addWidget(new QLabel("To"), r, 2);
  params->addWidget(to, r, 3);
}

QString OtherSalesListForm::rangesTitle(const QString& lead, const QList<std::pair<QCheckBox*, QString>>& words) const {
  QString title = lead;
  // The words are added in the order given, not in grid order, and a clear check box adds nothing.
  for (const auto& [check, text] : words) {
    if (!check->isChecked()) continue;
    // The range's dates stand in the two boxes on the check box's row.
    const int idx = params->indexOf(check);
    int row = 0, col = 0, rs = 0, cs = 0;
    params->getItemPosition(idx, &row, &col, &rs, &cs);
    auto* from = qobject_cast<QDateEdit*>(params->itemAtPosition(row, 1)->widget());
    auto* to = qobject_cast<QDateEdit*>(params->itemAtPosition(row, 3)->widget());
    title += " / " + text + shortDate(from->date()) + " To " + shortDate(to->date());
  }
  return title;
}

std::optional<DayRange> OtherSalesListForm::rangeOf(QCheckBox* check, QDateEdit* from, QDateEdit* to) {
  if (!check->isChecked()) return std::nullopt;
  return DayRange{from->date(), to->date()};
}

void OtherSalesListForm::openRow(int row) {
  // The titles and the header carry no order, so a double click there does nothing.
  if (row < list_.firstBodyRow()) return;
  const QString code = FbScheme->sheet().text(row, keyColumn_).trimmed();
  if (code.isEmpty()) return;
  EntryForm::showRecord(detail_, code);
}

void OtherSalesListForm::ExportReport() {
  const bool summary = SSTab1->currentIndex() == 1;
  SheetExport((summary ? FBSummary : FbScheme)->sheet(),
              {summary ? "Other Sales Summary" : "Other Sales Report", 4, currentRow_, 1});
}

bool OtherSalesListForm::onKey(QKeyEvent* e, QWidget* receiver) {
  const int key = e->key();
  if (key == Qt::Key_F5) {
    // A database error during F5 is shown as a message, and the key still counts as handled.
    try {
      FillList();
    } catch (const DbError& err) {
      info(err.text());
    }
    return true;
  }
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // F1 depends on the box that received it: agent, sale type or subscriber. The subscriber lookup
  // is also handed the agent code typed so far. Elsewhere F1 is left unhandled.
  if (key == Qt::Key_F1) {
    if (receiver == TxAgentCode) pickInto(listAgentLookup(TxAgentCode->text(), WorkingYear::current()), TxAgentCode, TxAgentName);
    else if (receiver == TxSchemeCode) pickInto(saleTypeLookup(TxSchemeCode->text()), TxSchemeCode, TxSchemeName);
    else if (receiver == TxSubscriberCode)
      pickInto(listSubscriberLookup(WorkingYear::current(), TxSubscriberCode->text(), TxAgentCode->text(),
                                    subscriberNameHeader_),
               TxSubscriberCode, TxSubscriberName);
    else return false;
    return true;
  }
  if (!enter) return false;
  // Enter walks from sale type to subscriber, agent, DtFrom and DtTo and ends there; the name
  // boxes and the other two date ranges are outside the walk.
  if (receiver == TxSchemeCode) TxSubscriberCode->setFocus();
  else if (receiver == TxSubscriberCode) {
    completeSubscriberBox(TxSubscriberCode);
    TxAgentCode->setFocus();
  }
  else if (receiver == TxAgentCode) DtFrom->setFocus();
  else if (receiver == DtFrom) DtTo->setFocus();
  else return false;
  return true;
}

}  // namespace circ
