/*
 * Builds a sheet of copies per agent with one column for each day of a date range. BuildDayColumns
 * has to run first: it sets the headings and remembers the first day and the number of days, which
 * listCopies later uses to find the column of each figure. It runs at loading and whenever a date
 * changes to a valid range. ShowReport then reads the copies on a worker and leaves the writing to
 * listCopies. rowCounter_ links that result to the export, which derives its last data row from
 * it.
 */
#include "othersales/ui/frmOtherSalesListII.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "othersales/core/ChartSheet.h"
#include "othersales/core/OtherSalesCharts.h"
#include "othersales/core/OtherSalesList.h"

namespace circ {

namespace {
// A range may span this many days after its first (256 columns in all).
constexpr int kMaxDifference = 252;
namespace C = AgentCopiesCol;
constexpr int kFirstDay = C::FirstDay;
// The first day's column while no range is laid out.
constexpr int kNoDayWidth = 1500;

// The agent's columns, then one column for each of `days` days from `from`.
QList<ReportColumn> listColumns(const QDate& from, int days) {
  QList<ReportColumn> columns = namedColumns({
      {C::Serial, {"Sl No", 1500}},
      {C::Code, {"Code", 2500}},
      {C::NameAndAddress, {"Agent's Name & Address", 7500}},
  });
  // With `days` 0 the loop adds nothing and `from` is not used; the refused range relies on this
  // to get the agent's columns alone.
  for (int k = 0; k < days; ++k)
    columns << ReportColumn{.caption = from.addDays(k).toString("dd-MM-yy"), .width = 2000, .number = true};
  return columns;
}
}  // namespace

// The button settings come from a lambda called on the spot, because the base class needs them
// before the body of this constructor runs. Its function keys are off, and onKey answers F5 here.
frmOtherSalesListII::frmOtherSalesListII()
    : ReportForm("Other Sales", [] {
        Buttons b;
        b.show = QStringLiteral("Show -  F5");
        b.functionKeys = false;
        return b;
      }()) {
  CmPrint->hide();
  // A second name for the base form's export button, not another widget; hiding or disabling one
  // does the same to the other.
  CmExcel = CmExport;
  CmExcel->setObjectName("CmExcel");
  TxSchemeCode = named(new QLineEdit, "TxSchemeCode");
  TxSchemeName = named(new QLineEdit, "TxSchemeName");
  TxSchemeName->setReadOnly(true);
  CbType = named(new QComboBox, "CbType");
  CbType->addItems({"Start", "Created"});
  DTFrom = dayBox("DTFrom", this);
  DtTo = dayBox("DtTo", this);
  params->addWidget(new QLabel("Sale Type"), 0, 0);
  params->addWidget(TxSchemeCode, 0, 1);
  params->addWidget(TxSchemeName, 0, 2);
  params->addWidget(CbType, 0, 3);
  params->addWidget(DTFrom, 0, 4);
  params->addWidget(new QLabel("To"), 0, 5);
  params->addWidget(DtTo, 0, 6);
  FbScheme = named(new ReportSheetView(this), "FbScheme");
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(headingLabel("Other Sales List", this));
  lay->addWidget(FbScheme, 1);
  lay->addWidget(FrParams);
  selectAllOnFocus(TxSchemeCode);
  // The name belongs to the code last looked up, so any edit of the code clears it.
  connect(TxSchemeCode, &QLineEdit::textChanged, TxSchemeName, &QLineEdit::clear);
  auto rebuild = [this] {
    // While the first date lies after the second, as it can when the user moves both one by one,
    // the old columns stay until the range is in order again.
    if (DTFrom->date() <= DtTo->date()) BuildDayColumns();
  };
  connect(DTFrom, &QDateEdit::dateChanged, this, rebuild);
  connect(DtTo, &QDateEdit::dateChanged, this, rebuild);
}

void frmOtherSalesListII::FormLoad() {
  // Without the blockers each setDate could set off a rebuild of its own; the columns are laid out
  // once, below, with both dates in place.
  const QSignalBlocker a(DTFrom), b(DtTo);
  DTFrom->setDate(today());
  DtTo->setDate(today());
  BuildDayColumns();
}

bool frmOtherSalesListII::BuildDayColumns() {
  ReportSheet& s = FbScheme->sheet();
  // Cutting the sheet back to the first day column drops the days of the previous range before new
  // ones are added.
  s.setColumnCount(C::FirstDay);
  s.setRowCount(50);
  s.setRowHeight(1, 500);
  s.setShowHeadingsAndGrid(false);
  const QStringList titles{"ZQ - " + ProductName(ctx().ProductCode), "CORPORATE",
                           "Other Sales List      " + ctx().UnitCode};
  s.clearRange({4, C::Serial, 50, C::FirstDay});
  for (int r = 1; r <= 3; ++r) {
    s.setText(r, 1, titles[r - 1]);
    s.setFont(SheetRange::cell(r, 1), ReportFonts::title(r));
  }
  s.setFrozenRows(4);
  s.setFrozenColumns(C::NameAndAddress);
  rowCounter_ = 0;
  // The difference leaves out the first day, hence the + 1 further down. From the 1st to the 3rd
  // gives n = 2 and 3 days in columns 4 to 6. The largest allowed n of 252 gives 253 days and,
  // with the 3 agent columns, 256 in all.
  const qint64 n = DTFrom->date().daysTo(DtTo->date());
  if (n > kMaxDifference) {
    // A refused range leaves the agent's columns and an empty first day, without captions.
    const QList<ReportColumn> agent = listColumns({}, 0);
    // Sheet columns count from 1 and the list from 0, so column c takes entry c - 1.
    for (int c = C::Serial; c < kFirstDay; ++c) s.setColumnWidth(c, agent[c - 1].width);
    s.setColumnWidth(kFirstDay, kNoDayWidth);
    info(ChartSheet::kLimitText);
    return false;
  }
  days_ = int(n) + 1;
  columnsFrom_ = DTFrom->date();
  s.setColumnCount(kFirstDay + days_ - 1);
  writeColumnHeads(s, 4, listColumns(columnsFrom_, days_));
  const SheetRange header = SheetRange::row(4, C::Serial, s.columnCount());
  s.setFont(header, arial8(true));
  s.setCellBorders(header);
  s.setFill(header, SheetColor::LightGrey);
  return true;
}

void frmOtherSalesListII::ShowReport() {
  ReportSheet& s = FbScheme->sheet();
  // Index 1 is "Created"; any other index, even none selected, counts as the start date.
  const bool byStart = CbType->currentIndex() != 1;
  // The dates are taken from the pickers here and passed to the worker by value, since widgets may
  // be used on the window's thread alone. The heading and the query thus name the same range.
  const QDate from = DTFrom->date(), to = DtTo->date();
  s.setText(3, 1, TxSchemeName->text() + "    " + ctx().UnitCode + " / " +
                      (byStart ? "STARTING FROM " : "CREATED FROM ") + shortDate(from) + " To " + shortDate(to));
  // Rows 1 to 4 hold the titles and the column heads and stay; the data of the last Show goes.
  s.clearFromRow(5);
  // Read on a worker; written here once read.
  buildAndLay([from, to, byStart, saleType = TxSchemeCode->text(), year = WorkingYear::current()](Db& db) {
    return agentDayCopies(db, from, to, byStart, saleType, year);
  }, [this](const AgentCopiesList& list) { listCopies(list); });
}

void frmOtherSalesListII::listCopies(const AgentCopiesList& list) {
  ReportSheet& s = FbScheme->sheet();
  // The day columns stand as the last accepted range laid them out.
  const QDate columnsFrom = columnsFrom_;
  const int last = s.columnCount();
  // The columns the sheet keeps (only the first day's after a refused range).
  const ReportLayout layout(ReportLayout::Form::Standard, listColumns(columnsFrom, last - C::NameAndAddress),
                            ReportLayout::kNoMarkerColumn);
  // Row 4 holds the heads, and the counter is raised before each use, so the first record lands in
  // row 5.
  rowCounter_ = 4;
  int serial = 0;
  // Each record takes a row of its own and fills at most one day column; records of the same agent
  // are not merged here.
  for (const AgentDayCopies& r : list.rows) {
    const int row = ++rowCounter_;
    s.setText(row, C::Serial, QString::number(++serial));
    s.setText(row, C::Code, r.agentCode);
    s.setText(row, C::NameAndAddress, r.agentName + ", " + r.agentLocation);
    // With columns from 1 March, a record of 3 March goes to column 4 + 2 = 6. A day outside the
    // laid-out columns gets no figure, though its row is still listed.
    const qint64 col = kFirstDay + columnsFrom.daysTo(r.day);
    if (col >= kFirstDay && col < kFirstDay + days_) s.setNumber(row, int(col), double(r.copies));
  }
  layout.styleRows(s, 5, rowCounter_, arial8(false));
  // Leaves one blank row before the total: three records end in row 7 and the total stands in row
  // 9. With no records the counter goes from 4 to 6.
  rowCounter_ += 2;
  const int t = rowCounter_;
  s.setText(t, C::Code, "Total");
  for (int k = 0; k < days_; ++k) {
    // A negative index means that the figures hold nothing for this day, and the total then reads
    // 0 instead of staying empty.
    const int d = list.figures.dayIndex(columnsFrom.addDays(k));
    s.setNumber(t, kFirstDay + k, double(d < 0 ? 0 : list.figures.dayTotal(d)));
  }
  s.setFont(SheetRange::row(t, C::Serial, C::NameAndAddress), arial8(true));
  s.setAlignment(SheetRange::row(t, C::Serial, C::NameAndAddress), HAlign::Left, VAlign::Centre);
  if (last >= kFirstDay) {
    s.setFont({t, kFirstDay, t, last}, arial8(true, 0xC00000));
    s.setAlignment({t, kFirstDay, t, last}, HAlign::Right, VAlign::Centre);
  }
  // The total becomes the last row, which cuts off the spare rows set up with the headings or adds
  // rows when there are more records.
  s.setRowCount(t);
}

void frmOtherSalesListII::ExportReport() {
  // Rows below the header and above the total: data rows.
  const int dataRows = rowCounter_ > 4 ? rowCounter_ - 2 : 4;
  SheetExport(FbScheme->sheet(), {"Other Sales", 4, dataRows, 4});
}

bool frmOtherSalesListII::onKey(QKeyEvent* e, QWidget* receiver) {
  const int key = e->key();
  if (key == Qt::Key_F5) {
    // Goes through the button, so the key does nothing while the button is disabled.
    CmShow->click();
    return true;
  }
  if (key == Qt::Key_F1 && receiver == TxSchemeCode) {
    WorkingContext& c = ctx();
    // Cleared first, so that the result of an earlier lookup cannot be mistaken for this one.
    c.clearLookupResults();
    frmListView::ShowForm(othersales::saleTypeLookup(TxSchemeCode->text()));
    // The code has to be set before the name: changing the code clears the name box, which would
    // wipe a name written first.
    TxSchemeCode->setText(c.LookupResult1);
    TxSchemeName->setText(c.LookupResult2);
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter moves through the fields in the order code, type, from, to, Show. From any other
    // widget there is no next field, and false leaves the key unhandled here.
    QWidget* next = receiver == TxSchemeCode ? static_cast<QWidget*>(CbType)
                    : receiver == CbType     ? static_cast<QWidget*>(DTFrom)
                    : receiver == DTFrom     ? static_cast<QWidget*>(DtTo)
                    : receiver == DtTo       ? static_cast<QWidget*>(CmShow)
                                             : nullptr;
    if (!next) return false;
    next->setFocus();
    return true;
  }
  return false;
}

CIRC_REGISTER_WINDOW(frmOtherSalesListII);

}  // namespace circ
