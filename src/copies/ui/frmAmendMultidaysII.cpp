/*
 * Reports the copies of agents day by day over a period, grouped by promoter or edition, with a
 * base figure, initial and final copies, sub totals and a summary. ShowReport lays the headings
 * through ClearReport, collects the choices with request, has the rows read on a worker and passes
 * them to writeGroups. ClearReport must run first: it corrects the dates that request reads and
 * sets dayCount_, the number of day columns the headings and figures share. Changing the unit,
 * product, grouping or base date clears the sheet back to its headings, so old figures do not
 * stand under new choices.
 */
#include "copies/ui/frmAmendMultidaysII.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "copies/core/CopiesLookups.h"
#include "common/core/CategoryLookups.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FlagGrid.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "copies/core/MultidayAmendments.h"

namespace circ {

namespace {

QDateEdit* dateBox(const char* name) {
  auto* d = named(new DateBox, name);
  d->setDisplayFormat("dd-MMM-yyyy");
  d->setCalendarPopup(true);
  return d;
}

// The fixed English locale keeps month names the same whatever the system language: 5 March 2024
// gives 5-Mar-24.
QString headDate(const QDate& d) { return QLocale(QLocale::English).toString(d, "d-MMM-yy"); }

constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kDarkRed = 0x800000;
constexpr Rgb kGrandRed = 0xC00000;

SheetFont dayFont(double size, bool bold, Rgb colour = SheetColor::Black) {
  SheetFont f;
  f.size = size;
  f.bold = bold;
  f.colour = colour;
  return f;
}

}  // namespace

frmAmendMultidaysII::frmAmendMultidaysII() : ReportForm(QStringLiteral("Amendment - Multidays"), Buttons::displayExcelExit()) {
  setObjectName("frmAmendMultidaysII");
  // The inherited CmShow runs the report and is reached here as cmdDisplay. The name has to be
  // qualified, because this class has its own CmShow, the button that opens and closes the copy
  // type list.
  cmdDisplay = named(ReportForm::CmShow, "cmdDisplay");
  cmdExcel = named(CmExport, "cmdExcel");
  cmdExit = named(CmClose, "cmdExit");
  CmPrint->hide();
  TxUnitCode = named(new QLineEdit, "TxUnitCode");
  TxGroup = named(new QLineEdit, "TxGroup");
  TxGroup->setReadOnly(true);
  cmbProduct = named(new QComboBox, "cmbProduct");
  cmbProduct->addItems({"ZAV", "BRV"});
  cmbType = named(new QComboBox, "cmbType");
  cmbType->addItems({"Promoter", "Edition"});
  dtpBase = dateBox("dtpBase");
  dtpStart = dateBox("dtpStart");
  dtpEnd = dateBox("dtpEnd");
  OptBoth = named(new QRadioButton("All"), "OptBoth");
  OptMinus = named(new QRadioButton("Minus Amendments"), "OptMinus");
  OptPlus = named(new QRadioButton("Plus Amendments"), "OptPlus");
  OptBoth->setChecked(true);
  ChAuto = named(new QCheckBox("Include Auto Amendments"), "ChAuto");
  CmShow = named(new QPushButton("Show Products"), "CmShow");
  const QList<std::pair<QString, QList<QWidget*>>> rows = {
      {"Unit", {TxUnitCode}},          {"Custom Group", {TxGroup}},         {"Product", {cmbProduct}},
      {"Group by", {cmbType}},         {"Base Date", {dtpBase}},            {"From", {dtpStart}},
      {"To", {dtpEnd}},                {QString(), {OptBoth, OptMinus, OptPlus}}, {QString(), {ChAuto, CmShow}}};
  // Each entry takes one grid row: its label goes in column 0 and its widgets from column 1 on.
  for (int r = 0; r < rows.size(); ++r) {
    params->addWidget(new QLabel(rows[r].first), r, 0);
    for (int c = 0; c < rows[r].second.size(); ++c) params->addWidget(rows[r].second[c], r, c + 1);
  }
  FrProducts = named(new QWidget, "FrProducts");
  GrCopyType = new FlagGrid("GrCopyType", {{"", 0}, {"Copy Types", 2500}, {"", 0}}, 2, 1, FrProducts);
  GrCopyType->model()->setChosenFlag(0);  // "0" reports the copy type, "1" leaves it out
  ToggleButton1 = named(new QPushButton("Select / Deselect"), "ToggleButton1");
  auto* products = new QVBoxLayout(FrProducts);
  products->addWidget(GrCopyType);
  products->addWidget(ToggleButton1);
  FrProducts->hide();
  FBook = named(new ReportSheetView(this), "FBook");
  auto* layout = new QGridLayout(this);
  layout->addWidget(FrParams, 0, 0);
  layout->addWidget(FrProducts, 1, 0);
  layout->addWidget(FBook, 0, 1, 2, 1);
  layout->setColumnStretch(1, 1);
  resize(twips(15000), twips(9000));

  FBook->sheet().setShowRowHeadings(false);
  FBook->sheet().setShowColumnHeadings(false);
  // The period defaults to the current month so far, and the base date to the 15th of the month
  // before. On 10 March 2024 that gives 1 to 10 March; the day before the 1st is 29 February, so
  // the base is 15 February.
  const QDate t = today();
  dtpEnd->setDate(t);
  dtpStart->setDate(QDate(t.year(), t.month(), 1));
  const QDate prev = dtpStart->date().addDays(-1);
  dtpBase->setDate(QDate(prev.year(), prev.month(), 15));
  TxUnitCode->setText(ctx().UnitCode);
  selectAllOnFocus(TxUnitCode);
  selectAllOnFocus(TxGroup);

  connect(CmShow, &QPushButton::clicked, this, [this] {
    // The button's caption is the only record of whether the list is open, so caption and
    // visibility must change together.
    const bool show = CmShow->text() == QLatin1String("Show Products");
    FrProducts->setVisible(show);
    CmShow->setText(show ? "Hide Products" : "Show Products");
  });
  connect(ToggleButton1, &QPushButton::clicked, this, [this] {
    // Flips each row by itself, so a mixed selection is inverted rather than made uniform.
    for (int r = 0; r < GrCopyType->rows(); ++r) GrCopyType->flip(r);
  });
  connect(cmbProduct, &QComboBox::activated, this, &frmAmendMultidaysII::ClearReport);
  connect(cmbType, &QComboBox::activated, this, &frmAmendMultidaysII::ClearReport);
  connect(TxUnitCode, &QLineEdit::textChanged, this, &frmAmendMultidaysII::ClearReport);
  connect(dtpBase, &QDateEdit::dateChanged, this, &frmAmendMultidaysII::ClearReport);
  // A failed read leaves the window open without copy types; ShowReport then refuses to run, as
  // none is selected.
  try {
    FillCopyTypes();
  } catch (const DbError& e) {
    info(e.text());
  }
  ClearReport();
}

void frmAmendMultidaysII::FillCopyTypes() {
  QVector<QStringList> rows;
  // The third field is the flag, and "0" means reported, so every copy type starts out selected.
  for (const CodeName& t : copyTypesByPriority(Db::shared(), ctx().FinDb)) rows << QStringList{t.code, t.name, "0"};
  GrCopyType->model()->setPadding(9, 1, 0);
  GrCopyType->model()->setRecords(rows);
}

// Dates after today are pulled back to today, then To is raised to From if it lies earlier. Both
// stay within today, and the day loop below runs at least once. With today 10 March, From 12 March
// and To 8 March both end up as 10 March.
void frmAmendMultidaysII::ClearReport() {
  const QDate t = today();
  for (QDateEdit* d : {dtpBase, dtpStart, dtpEnd}) {
    // dateChanged of the base date is connected to this method, so correcting that date unblocked
    // would call it again from within.
    QSignalBlocker b(d);
    if (d->date() > t) d->setDate(t);
  }
  if (dtpEnd->date() < dtpStart->date()) dtpEnd->setDate(dtpStart->date());
  ReportSheet& s = FBook->sheet();
  using C = MultidayColumns;
  s.setFrozenRows(0);
  s.clearAll();
  s.setColumnCount(C::Base);
  s.setRowCount(3);
  const QString unit = TxUnitCode->text();
  const QString group = TxGroup->text().isEmpty() ? QString() : TxGroup->text() + " / ";
  const QString head = "Amendment Multidays / " + unit + " / " + group + cmbProduct->currentText();
  const QString type = cmbType->currentText();
  if (OptPlus->isChecked()) s.setText(1, 1, head + " / " + "/ " + type + " / PLUS AMENDMENTS");
  else if (OptMinus->isChecked()) s.setText(1, 1, head + " /  " + type + " / MINUS AMENDMENTS");
  else s.setText(1, 1, head + " / " + type);
  const std::pair<int, QString> first[] = {{C::SlNo, "SL.No"}, {C::Serial, "Serial"}, {C::Code, "Code"}, {C::Name, "Name"}};
  for (const auto& [c, text] : first) s.setText(3, c, text);
  s.setText(2, C::Base, "Base");
  s.setText(3, C::Base, headDate(dtpBase->date()));
  dayCount_ = 0;
  // Both ends count: 1 to 10 March gives ten day columns, numbered 0 to 9.
  for (QDate d = dtpStart->date(); d <= dtpEnd->date(); d = d.addDays(1)) {
    s.setText(3, C{0}.day(dayCount_), headDate(d));
    ++dayCount_;
  }
  // Taken only after the loop, when dayCount_ is complete, since the columns from Initial on come
  // after the day columns.
  const C c = columns();
  s.setText(2, C::FirstDay, "Amendments");
  s.setAlignment({2, C::FirstDay, 2, c[C::Initial] - 1}, HAlign::CentreAcross, VAlign::Centre);
  s.setText(2, c[C::Initial], "Initial");
  s.setText(3, c[C::Initial], headDate(dtpStart->date()));
  s.setText(3, c[C::Plus], "Plus");
  s.setText(3, c[C::Minus], "Minus");
  s.setText(2, c[C::Final], "Final");
  s.setText(3, c[C::Final], headDate(dtpEnd->date()));
  const std::pair<C::After, QString> tail[] = {{C::Edition, "Edition"},         {C::Promoter, "Promoter"},
                                               {C::Inspector, "Inspector"},     {C::EditionCode, "Edition Code"},
                                               {C::PromoterCode, "Promoter Code"}, {C::Reason, "Reason"}};
  for (const auto& [a, text] : tail) s.setText(3, c[a], text);
  const int last = c.count();
  s.setColumnCount(last);
  s.setFont({1, 1, 3, last}, dayFont(8, false));
  s.setFont(SheetRange::row(1, 1, last), dayFont(8, true));
  s.setTopRow(1);
  s.setLeftColumn(1);
  s.setActiveCell(1, last);
}

MultidayRequest frmAmendMultidaysII::request() const {
  MultidayRequest r;
  r.unit = TxUnitCode->text().trimmed();
  r.product = cmbProduct->currentText();
  r.byEdition = cmbType->currentText() == QLatin1String("Edition");
  // The code counts only while the box shows a group, so a code left over behind an empty box is
  // ignored.
  r.groupCode = TxGroup->text().isEmpty() ? QString() : groupCode;
  r.kind = OptPlus->isChecked() ? MultidayRequest::Plus : OptMinus->isChecked() ? MultidayRequest::Minus : MultidayRequest::All;
  r.includeAuto = ChAuto->isChecked();
  r.base = dtpBase->date();
  r.start = dtpStart->date();
  r.end = dtpEnd->date();
  for (int row = 0; row < GrCopyType->rows(); ++row)
    if (GrCopyType->flag(row) == 0) r.copyTypes << GrCopyType->model()->text(row, 0);
  return r;
}

void frmAmendMultidaysII::ShowReport() {
  // Shared because the callback that reports the time runs after this method may have returned.
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  // Comes before request(), which would otherwise read dates not yet limited to today.
  ClearReport();
  MultidayRequest req = request();
  if (req.copyTypes.isEmpty()) {
    critical("Please Select Any of the Copy Types.   ");
    return;
  }
  req.schema = ctx().FinDb;
  // Read on a worker; written here once read.
  buildAndLay([req](Db& db) { return multidayAmendments(db, req); },
              [this, req, clock](const QList<MultidayGroup>& groups) { writeGroups(req, groups, *clock); });
}

// Writes from row 4 down, below the three heading rows. A group is a name row, its agents and a
// sub total, with a spacer row before the next name. With two agents in the first group, the name
// is in row 4, the agents in 5 and 6, the sub total in 7, the spacer in 8 and the next name in 9.
void frmAmendMultidaysII::writeGroups(const MultidayRequest& req, const QList<MultidayGroup>& groups,
                                      const QElapsedTimer& clock) {
  ReportSheet& s = FBook->sheet();
  using C = MultidayColumns;
  const C col = columns();
  const int cBase = C::Base, cInitial = col[C::Initial], cPlus = col[C::Plus], cMinus = col[C::Minus],
            cFinal = col[C::Final], cEdition = col[C::Edition], cPromoter = col[C::Promoter],
            cPromoterCode = col[C::PromoterCode], cReason = col[C::Reason];
  // One total for each column from Base to Final, indexed by column minus cBase; putNumber must
  // not be given a column outside that range.
  const int totalColumns = cFinal - cBase + 1;
  QVector<double> sub(totalColumns), grand(totalColumns);
  int row = 3;
  int number = 0;
  QList<int> subRows;
  auto putNumber = [&](int r, int c, double v) {
    s.setNumber(r, c, v);
    sub[c - cBase] += v;
    grand[c - cBase] += v;
  };
  auto totalsRow = [&](const QString& word, const QVector<double>& values) {
    ++row;
    s.setText(row, C::SlNo, word);
    for (int i = 0; i < totalColumns; ++i) s.setNumber(row, cBase + i, values[i]);
  };
  for (int g = 0; g < groups.size(); ++g) {
    // A group's sub total is written when the next group begins, and the sums are then reset. The
    // last group has no successor, so its sub total follows the loop.
    if (g > 0) {
      totalsRow("Sub Total", sub);
      subRows << row;
      sub.fill(0);
      ++row;
      s.setNumber(row, cFinal, 0);
    }
    ++row;
    s.setText(row, C::SlNo, groups[g].name);
    if (row >= 5) s.setNumber(row, cFinal, 0);
    for (const MultidayAgent& a : groups[g].agents) {
      ++row;
      s.setNumber(row, C::SlNo, ++number);
      s.setText(row, C::Serial, a.serial);
      s.setText(row, C::Code, a.code);
      s.setText(row, C::Name, a.name);
      // Base and initial figures that are not above zero stay blank and add nothing to the totals.
      if (a.base > 0) putNumber(row, cBase, a.base);
      // The key is the day's zero-based position in the period, matching the numbering ClearReport
      // used for the date headings.
      for (auto it = a.days.begin(); it != a.days.end(); ++it) putNumber(row, col.day(it.key()), it.value());
      if (a.initial > 0) putNumber(row, cInitial, a.initial);
      // Agents without day entries keep Plus and Minus blank, while their final figure is still
      // written.
      if (!a.days.isEmpty()) {
        putNumber(row, cPlus, a.plus);
        putNumber(row, cMinus, a.minus);
      }
      putNumber(row, cFinal, a.final());
      // These columns are given zero width further down, but the summary reads the edition or
      // promoter back from them.
      const std::pair<C::After, QString> hidden[] = {{C::Edition, a.edition},
                                                     {C::Promoter, a.promoter},
                                                     {C::Inspector, a.inspector},
                                                     {C::EditionCode, a.editionCode},
                                                     {C::PromoterCode, a.promoterCode}};
      for (const auto& [h, text] : hidden) s.setText(row, col[h], text);
      if (!a.reasons.isEmpty()) s.setText(row, cReason, a.reasons);
    }
  }
  totalsRow("Sub Total", sub);
  subRows << row;
  totalsRow("Grand Total", grand);
  const int grandRow = row;

  // Order matters: the plain font covers the whole sheet first, then headings and sub totals
  // override it.
  s.setFont({1, C::SlNo, row, cReason}, dayFont(8, false));
  s.setFont({1, C::SlNo, 3, cPromoterCode}, dayFont(8, true));
  // Widths are fitted before some columns are set to zero, as fitting afterwards could open them
  // again. Reason lies outside the fitted range and gets a fixed width.
  s.fitColumnWidths(C::Serial, cPromoterCode, 3, row);
  for (int r : subRows) s.setFont({r, C::SlNo, r, cPromoterCode}, dayFont(8, false, kRed));
  s.setColumnWidth(C::Serial, 0);
  s.setColumnWidth(cReason, 1500 * 4);
  for (int c = cEdition; c <= cPromoterCode; ++c) s.setColumnWidth(c, 0);
  s.setFrozenRows(3);

  // The summary: the heading row, every sub total and the grand total again.
  row = grandRow + 2;
  s.setText(row, C::SlNo, "Summary");
  // Row 3 comes first so that the summary repeats the column headings above its figures.
  QList<int> sources{3};
  sources << subRows << grandRow;
  for (int src : sources) {
    ++row;
    const QString word = s.text(src, C::SlNo);
    // A sub total row carries no group name, so it is taken from the last agent, one row above.
    // This relies on nothing being written between a group's last agent and its sub total.
    if (word == QLatin1String("Sub Total"))
      s.setText(row, C::Name, s.text(src - 1, req.byEdition ? cEdition : cPromoter));
    else if (word == QLatin1String("Grand Total")) s.setText(row, C::Name, "Grand Total");
    // Numbers are copied as numbers and text as text, and empty cells stay empty.
    for (int c = cBase; c <= cPromoterCode; ++c) {
      if (s.isNumber(src, c)) s.setNumber(row, c, s.number(src, c));
      else if (!s.isEmpty(src, c)) s.setText(row, c, s.text(src, c));
    }
    const bool isGrand = src == grandRow;
    s.setFont({row, C::SlNo, row, cPromoterCode}, isGrand ? dayFont(10, true, kGrandRed) : dayFont(8, true, kDarkRed));
  }
  s.setRowCount(row + 2);
  s.setTopRow(1);
  s.setLeftColumn(1);
  s.setActiveCell(2, 1);
  // The time covers reading as well as writing, since the clock started in ShowReport; 3725
  // seconds show as 01:02:05.
  const int secs = int(clock.elapsed() / 1000);
  info(QString("Time taken to Finish Job - %1:%2:%3")
           .arg(secs / 3600, 2, 10, QChar('0'))
           .arg(secs / 60 % 60, 2, 10, QChar('0'))
           .arg(secs % 60, 2, 10, QChar('0')),
       windowTitle());
}

void frmAmendMultidaysII::ExportReport() {
  // The workbook has no column limit; a sheet of headings alone is written as it stands.
  SheetExport(FBook->sheet(), {"Amendment_Multidays", 4, 0, -1});
}

// Returns true for a key it has dealt with and false for the rest. Enter leads from Base Date
// through From and To to the display button.
bool frmAmendMultidaysII::onKey(QKeyEvent* e, QWidget* receiver) {
  const int key = e->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (enter && receiver == dtpBase) dtpStart->setFocus();
  else if (enter && receiver == dtpStart) dtpEnd->setFocus();
  else if (enter && receiver == dtpEnd) cmdDisplay->setFocus();
  else if (key == Qt::Key_F1 && receiver == TxUnitCode) unitLookup();
  else if (key == Qt::Key_F1 && receiver == TxGroup) groupLookup();
  else if (key == Qt::Key_Delete && receiver == TxUnitCode) TxUnitCode->clear();
  else if (key == Qt::Key_Delete && receiver == TxGroup) {
    // Name and code describe one choice and are cleared together.
    TxGroup->clear();
    groupCode.clear();
  } else if (key == Qt::Key_Delete && (receiver == OptPlus || receiver == OptMinus)) {
    // No option chosen counts as "All".
    auto* opt = static_cast<QRadioButton*>(receiver);
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted for the moment of clearing.
    opt->setAutoExclusive(false);
    opt->setChecked(false);
    opt->setAutoExclusive(true);
  } else {
    return false;
  }
  return true;
}

void frmAmendMultidaysII::unitLookup() {
  try {
    frmListView::ShowForm(unitsOfUserLookup(ctx().MasterDb, ctx().UserId));
  } catch (const DbError& e) {
    info(e.text());
  }
  // The choice comes back through the shared context. It is cleared once read, so that it cannot
  // pass for the result of a later lookup.
  WorkingContext& c = ctx();
  TxUnitCode->setText(c.LookupResult1);
  c.LookupResult1.clear();
  c.LookupResult2.clear();
}

void frmAmendMultidaysII::groupLookup() {
  // The lookup is made for the unit now in the box, so the unit has to be entered first.
  const LookupRequest r = agentGroupLookup(WorkingYear::current(), TxUnitCode->text().trimmed());
  try {
    frmListView::ShowForm(r);
  } catch (const DbError& e) {
    info(e.text());
  }
  WorkingContext& c = ctx();
  // The first result is the code that request() passes on; the second is the text shown in the box
  // and in the report heading.
  groupCode = c.LookupResult1;
  TxGroup->setText(c.LookupResult2);
  c.LookupResult1.clear();
  c.LookupResult2.clear();
}

CIRC_REGISTER_WINDOW(frmAmendMultidaysII);

}  // namespace circ
