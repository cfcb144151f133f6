/*
 * Turns a SchemeReportSpec into a report window with the controls the spec asks for; the rest are
 * not created, so shared code tests their pointers before use. FormLoad fills the grid and the
 * unit boxes. ShowReport lays out the sheet and calls the window's ShowSchemeDetails, which can
 * use the checks and filters here and start the build through writeSheet. The build's last row is
 * kept in rowCount_ for the export. openFor passes a scheme list from one window to the next in
 * schemeFilter_.
 */
#include "schemes/ui/SchemeReportForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/core/SchemeDetailReports.h"

namespace circ {

namespace {

QLineEdit* box(const char* name, bool readOnly = false) {
  auto* b = named(new QLineEdit, name);
  b->setReadOnly(readOnly);
  return b;
}

const QString kNoSchemeText = QStringLiteral("Please Select Any of the Copy Types.   ");
const QString kDatesText = QStringLiteral("To date must be greater than From Date.   ");

}  // namespace

// The spec is copied into spec_ before the body runs, so buildControls can rely on it. Overrides
// of a derived window cannot be reached from a base constructor, which is why SetSheet waits for
// FormLoad.
SchemeReportForm::SchemeReportForm(const SchemeReportSpec& spec)
    : ReportForm(spec.caption, Buttons::exportCloseCaptions()), spec_(spec) {
  buildControls();
}

void SchemeReportForm::buildControls() {
  FBook = named(new ReportSheetView(this), "FBook");
  CbDateType = named(new QComboBox, "CbDateType");
  CbDateType->addItems(spec_.dateKinds);
  DtFrom = dayBox("DtFrom", this);
  DtTo = dayBox("DtTo", this);

  // Four columns: the date kind, the period, the code boxes, the renewal options.
  params->addWidget(new QLabel("Start Date"), 0, 0);
  params->addWidget(CbDateType, 0, 1);
  params->addWidget(new QLabel(spec_.fromLabel), 0, 2);
  params->addWidget(DtFrom, 0, 3);
  params->addWidget(new QLabel(spec_.toLabel), 1, 2);
  params->addWidget(DtTo, 1, 3);
  // Counts just the boxes that are made, so the rows close up: with unit and department alone, the
  // unit takes row 0 and the department row 1.
  int boxRow = 0;
  // Takes the two pointers by reference, so that the members themselves are set.
  const auto codeBox = [&](const QString& label, QLineEdit*& code, const char* codeName, QLineEdit*& name,
                           const char* nameName) {
    code = box(codeName);
    name = box(nameName);
    params->addWidget(new QLabel(label), boxRow, 4);
    params->addWidget(code, boxRow, 5);
    params->addWidget(name, boxRow, 6);
    ++boxRow;
  };
  if (spec_.schemeBox) {
    codeBox(spec_.schemeLabel, TxSchemeCode, "TxSchemeCode", TxSchemeName, "TxSchemeName");
    new QueryPicker(
        TxSchemeCode, TxSchemeName, [] { return std::optional<LookupRequest>(schemeLookup(WorkingYear::current())); },
        {}, false);
  }
  if (spec_.agentBox) {
    codeBox("Agent", TxAgentCode, "TxAgentCode", TxAgentName, "TxAgentName");
    AgentPicker::Options o;
    // Read when the picker needs it, not now: FormLoad or ShowReport fills an empty reportUnit_
    // after this picker is made.
    o.unit = [this] { return reportUnit_; };
    o.withLocation = true;
    o.match = AgentMatch::CodeNameOrLocationContains;
    o.serialHeader = "SlNo";
    new AgentPicker(TxAgentCode, TxAgentName, o);
    setEnterMove(TxAgentCode, CmShow);
  }
  if (spec_.unitBox) {
    codeBox("Unit", TxUnitCode, "TxUnitCode", TxUnitName, "TxUnitName");
    TxUnitCode->setReadOnly(spec_.unitLocked);
    unitPicker_ = new UnitPicker(TxUnitCode, TxUnitName);
    setEnterMove(TxUnitCode, CmShow);
  }
  if (spec_.department != SchemeReportSpec::Department::None) {
    codeBox(spec_.departmentLabel, TxDeptCode, "TxDeptCode", TxDeptName, "TxDeptName");
    if (spec_.department == SchemeReportSpec::Department::Lookup)
      new QueryPicker(TxDeptCode, TxDeptName, [] { return std::optional<LookupRequest>(departmentLookup()); }, {},
                      false, false);
    if (spec_.department == SchemeReportSpec::Department::LockedLookup) {
      // Bars typing, so the code has to come from the picker.
      TxDeptCode->setReadOnly(true);
      new QueryPicker(TxDeptCode, TxDeptName, [] { return std::optional<LookupRequest>(departmentLookup(false)); });
    }
  }
  if (spec_.renewal) {
    OptRenewed = named(new QRadioButton("Renewed"), "OptRenewed");
    OptnotRenewed = named(new QRadioButton("Not Renewed"), "OptnotRenewed");
    OptAll = named(new QRadioButton("All"), "OptAll");
    // Makes the three options exclude one another. None is checked here, and renewal() reads that
    // state as Any.
    auto* group = new QButtonGroup(this);
    int r = 0;
    // At the right edge: the columns before it are free for a window's own boxes.
    for (QRadioButton* o : {OptRenewed, OptnotRenewed, OptAll}) {
      group->addButton(o);
      params->addWidget(o, r++, 9);
    }
  }
  if (spec_.schemeNumber) {
    TxSchemeSlno = box("TxSchemeSlno");
    TxSchemeSlno->setMaximumWidth(twips(2500));
    insertButton(0, new QLabel("Scheme No"));
    insertButton(1, TxSchemeSlno);
  }

  // The sheet takes the spare room. Cell (0, 1) is kept for the scheme grid when it stands beside
  // the sheet, and the parameters run below both.
  auto* grid = new QGridLayout(this);
  grid->addWidget(FBook, 0, 0);
  grid->addWidget(FrParams, 1, 0, 1, 2);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(0, 1);
  if (spec_.grid) {
    Frame2 = named(new QFrame(this), "Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    TickGridOptions t;
    t.gridName = "GrCopyType";
    t.header = "Copy Types";
    t.images = 15;
    Schemes = new ProductTickGrid("0", "1", Frame2, t);
    QTableWidget* g = Schemes->GrProduct;
    g->setFont(spec_.gridInListFace ? selectionListFont() : QFont("Palatino Linotype"));
    g->setColumnWidth(1, twips(spec_.gridNameWidth));
    ToggleButton1 = named(new QPushButton, "ToggleButton1");
    ToggleButton1->setCheckable(true);
    ToggleButton1->setFixedSize(16, 16);
    Schemes->setHeadButton(ToggleButton1);
    auto* lay = new QVBoxLayout(Frame2);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(Schemes);
    Frame2->setMinimumWidth(twips(spec_.gridNameWidth) + 60);
    connect(ToggleButton1, &QPushButton::clicked, Schemes, &ProductTickGrid::invertEveryRow);
    // Connected after the grid's own toggling, so the list follows the new marks.
    if (spec_.copyTypeList)
      connect(Schemes->GrProduct, &QTableWidget::cellDoubleClicked, this, [this] {
        // The list is rebuilt from the whole grid at each double click, so a scheme whose mark has
        // changed drops out. QTableWidget returns null for a cell that was not set, hence the
        // tests on both items.
        schemeFilter_.clear();
        const QTableWidget* g = Schemes->GrProduct;
        for (int r = 0; r < g->rowCount(); ++r) {
          const QTableWidgetItem* code = g->item(r, 0);
          const QTableWidgetItem* mark = g->item(r, ProductTickGrid::kMark);
          if (code && !code->text().isEmpty() && mark && mark->text() == QLatin1String("0")) schemeFilter_ << code->text();
        }
      });
    if (spec_.gridOverSheet) layOver(Frame2, FBook, 0.3);
    else grid->addWidget(Frame2, 0, 1);
    if (spec_.showList) {
      CmShowList = named(new QPushButton("Show List"), "CmShowList");
      // The scheme number's label and box were inserted at 0 and 1 and push the buttons two places
      // on, so position 1 becomes 3.
      insertButton(spec_.schemeNumber ? 3 : 1, CmShowList);
      connect(CmShowList, &QPushButton::clicked, this, [this] { Frame2->setVisible(!Frame2->isVisible()); });
    }
  }

  // Enter runs from the date kind through From and To to Show; this first link is made if the spec
  // asks for it.
  if (spec_.dateKindEnterToFrom) setEnterMove(CbDateType, DtFrom);
  setEnterMove(DtFrom, DtTo);
  setEnterMove(DtTo, CmShow);
  if (TxSchemeSlno) {
    connect(TxSchemeSlno, &QLineEdit::returnPressed, this, [this] { completeSchemeNumber(); });
  }
}

// Replaces the typed number with its completed form. On a database error the message appears and
// the typed text stays, because setText is not reached.
void SchemeReportForm::completeSchemeNumber() {
  try {
    TxSchemeSlno->setText(completedEnrolmentNumber(Db::shared(), ctx().FinDb2, ctx().UnitCode, TxSchemeSlno->text()));
  } catch (const DbError& e) {
    info(e.text());
  }
}

// A unit already set in reportUnit_ is kept; the working unit is the fallback. A database error
// ends the grid's filling but not the method, so the unit boxes are still filled.
void SchemeReportForm::FormLoad() {
  if (reportUnit_.isEmpty()) reportUnit_ = ctx().UnitCode;
  try {
    SetSheet();
    if (Schemes) {
      // Works on a copy, so this window's scheme list does not get into spec_.
      SchemeGridQuery q = *spec_.grid;
      q.only = schemeFilter_;
      Schemes->fill(schemeGridRows(Db::shared(), WorkingYear::current(), q));
    }
  } catch (const DbError& e) {
    info(e.text());
  }
  if (TxUnitCode) {
    TxUnitCode->setText(ctx().UnitCode);
    TxUnitName->setText(UnitName(WorkingYear::current(), ctx().UnitCode));
  }
}

// A window without the grid gets an empty list, which checkedSchemes refuses; such a window can
// call checkedPeriod by itself.
QStringList SchemeReportForm::chosenSchemes() const { return Schemes ? Schemes->tickedProducts() : QStringList{}; }

SchemeSheetTitles SchemeReportForm::titles() const {
  return {ProductName(ctx().ProductCode), UnitName(WorkingYear::current(), reportUnit_)};
}

void SchemeReportForm::ShowReport() {
  if (reportUnit_.isEmpty()) reportUnit_ = ctx().UnitCode;
  // Goes back to 4, the last row drillAsked turns away, so a refused Show does not leave the
  // export with the previous report's row count.
  rowCount_ = 4;
  SetSheet();
  ShowSchemeDetails();
  if (isBuilding()) return;  // the build ends as the sheet below
  // Reached when no build is running, for instance after a failed check. A running build sets the
  // active cell in writeSheet's closing step.
  ReportSheet& s = FBook->sheet();
  s.setActiveCell(s.rowCount(), s.columnCount());
}

// `write` returns the last row it filled. It may run off the GUI thread, so it should use what it
// captured and not the boxes. `after` comes last, once rowCount_ and the active cell are set, and
// may be empty.
void SchemeReportForm::writeSheet(std::function<int(Db&, ReportSheet&)> write, std::function<void()> after) {
  buildSheet(FBook->sheet(), std::move(write), [this, after = std::move(after)](int lastRow) {
    rowCount_ = lastRow;
    ReportSheet& s = FBook->sheet();
    s.setActiveCell(s.rowCount(), s.columnCount());
    if (after) after();
  });
}

// The name joins title, unit and From date, as in "MIS Scheme -Summary", the unit code and the
// day. The unit comes from exportUnit(), which a window can override.
void SchemeReportForm::ExportReport() {
  SheetExport(FBook->sheet(), {windowTitle() + " " + exportUnit() + " " + shortDate(DtFrom->date()), 4, rowCount_, 4});
}

// No value means that a message has been shown and the caller should just return; a list that is
// returned has at least one scheme. The schemes are checked before the period, so one message
// appears at a time.
std::optional<QStringList> SchemeReportForm::checkedSchemes() {
  const QStringList chosen = chosenSchemes();
  if (chosen.isEmpty()) {
    critical(kNoSchemeText);
    return std::nullopt;
  }
  if (!checkedPeriod()) return std::nullopt;
  return chosen;
}

// Equal dates pass, so a one-day period is allowed: 5 May to 5 May is accepted, 6 May to 5 May is
// refused and the focus goes to the To date.
bool SchemeReportForm::checkedPeriod() {
  if (DtFrom->date() <= DtTo->date()) return true;
  info(kDatesText);
  DtTo->setFocus();
  return false;
}

// The pointer tests cover windows whose spec has no renewal options; they get Any.
RenewalChoice SchemeReportForm::renewal() const {
  if (OptRenewed && OptRenewed->isChecked()) return RenewalChoice::Renewed;
  if (OptnotRenewed && OptnotRenewed->isChecked()) return RenewalChoice::NotRenewed;
  return RenewalChoice::Any;
}

// Copies the boxes into plain values that a build can use without the widgets. Fields whose box
// does not exist keep their defaults. subscriberUnit is the report's unit and `unit` the one in
// the box, and the two can differ.
EnrolmentFilter SchemeReportForm::boxFilter() const {
  EnrolmentFilter f;
  f.year = WorkingYear::current();  // handed to the build
  f.dateKind = CbDateType->currentIndex();
  f.from = DtFrom->date();
  f.to = DtTo->date();
  f.subscriberUnit = reportUnit_;
  if (TxAgentCode) f.agent = TxAgentCode->text().trimmed();
  if (TxUnitCode) f.unit = TxUnitCode->text().trimmed();
  if (TxDeptCode) f.department = TxDeptCode->text();
  if (TxSchemeSlno) f.enrolment = TxSchemeSlno->text().trimmed();
  if (TxSchemeCode) f.scheme = TxSchemeCode->text().trimmed();
  f.renewal = renewal();
  return f;
}

// An open window of that name but of another class fails the cast, and a new one is created.
// Callers must expect null, which comes back when no scheme report window could be created.
SchemeReportForm* SchemeReportForm::openFor(const QString& name, const QStringList& schemes, bool newWindow) {
  if (!newWindow)
    if (auto* open = qobject_cast<SchemeReportForm*>(openWindowNamed(name))) {
      // An open window keeps its grid; the filter reaches a later drill-down only.
      open->schemeFilter_ = schemes;
      return open;
    }
  auto* w = qobject_cast<SchemeReportForm*>(WindowRegistry::create(name));
  if (!w) return nullptr;
  // Set before the window is shown, because FormLoad hands this list to the grid's query.
  w->schemeFilter_ = schemes;
  WindowRegistry::showChild(w);
  return w;
}

bool SchemeReportForm::eveningPaper() { return ctx().ProductCode == QLatin1String("BRV"); }

// The cell is checked before the question, so a click elsewhere stays silent. Row 4 is refused;
// row 5 leads to the question if its name column is the one clicked and holds a name other than
// "Total".
bool SchemeReportForm::drillAsked(const ReportSheet& s, int row, int column) {
  if (column != kCollectionNameColumn || row <= 4) return false;
  const QString name = s.text(row, kCollectionNameColumn);
  if (name.isEmpty() || name == QLatin1String("Total")) return false;
  return askYesNo("Are you sure you want to Drill Down For Details of " + name + " ?");
}

}  // namespace circ
