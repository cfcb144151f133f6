#pragma once
// Base of the scheme report windows: a report sheet (`FBook`), the scheme tick panel (`Frame2`:
// `GrCopyType` with its pictures and `ToggleButton1`, "0" a chosen scheme), the date kind
// (`CbDateType`) with From and To, the code boxes the window asks for (unit, agent, department,
// scheme, enrolment number) with their F1 lookups, the renewal options and the buttons "Show - F5",
// "Print - F7", "Export- F11" and "Close- F9" (their keys are labels only).
//
// A window declares its differences in a SchemeReportSpec and gives its sheet layout (SetSheet)
// and its build (ShowSchemeDetails). Show lays the sheet out afresh and builds it under the busy
// guard (a Show during a build is refused); a failure shows its text. Export writes the sheet
// under the caption, the report unit and the From date. A hand-over (SetValues) sets the
// window's scheme filter before the window loads, so its grid lists only the schemes handed over.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "common/ui/ReportForm.h"
#include "schemes/core/SchemeDetailReports.h"
#include "schemes/core/SchemeEnrolments.h"
#include "schemes/core/SchemeReportLookups.h"

namespace circ {

class ProductTickGrid;
class ReportSheetView;
class UnitPicker;

// What SetValues hands to a scheme report window (each window reads the parts it has).
struct SchemeHandOver {
  int dateKind = 0;  // the position in the date kind list
  QString unit;      // the report unit (or the unit box)
  QDate from, to;
  QString schemeCode, schemeName;
  QString department, departmentName;
  QStringList schemes;  // the schemes the grid lists; empty: all
};

struct SchemeReportSpec {
  QString caption;
  QStringList dateKinds{QStringLiteral("Starting From"), QStringLiteral("Ending From"),
                        QStringLiteral("Entry Date From"), QStringLiteral("Canvassed From")};
  QString fromLabel = QStringLiteral("From"), toLabel = QStringLiteral("To");
  bool dateKindEnterToFrom = true;  // Enter in the date kind moves to From
  // The scheme tick panel and the schemes it lists; none: the window has no grid.
  std::optional<SchemeGridQuery> grid = SchemeGridQuery{};
  int gridNameWidth = 4500;  // twips
  bool gridInListFace = false;  // the grid in the selection lists' face, not the family alone
  bool gridOverSheet = true; // the panel lies over the sheet's right part (else beside it)
  bool showList = true;      // "Show List" hides and shows the panel
  // A double click in the grid makes the chosen schemes the window's scheme filter, the list its
  // drill-downs hand on.
  bool copyTypeList = false;
  // Boxes.
  bool unitBox = true;
  bool unitLocked = false;   // the unit comes from its lookup alone (Delete empties it)
  bool agentBox = true;
  // The department box: its lookup with the code shown, typed freely (Lookup); its lookup with the
  // code hidden, taking no typing (LockedLookup: Delete empties it); a plain box; none.
  enum class Department { None, Lookup, Plain, LockedLookup } department = Department::Lookup;
  QString departmentLabel = QStringLiteral("Department");
  bool schemeBox = false;    // `TxSchemeCode` with the "Scheme" lookup
  QString schemeLabel = QStringLiteral("Scheme");
  bool schemeNumber = true;  // `TxSchemeSlno` in the button row
  bool renewal = true;
};

class SchemeReportForm : public ReportForm {
  Q_OBJECT
 public:
  ReportSheetView* FBook;
  QFrame* Frame2 = nullptr;
  ProductTickGrid* Schemes = nullptr;  // its grid is `GrCopyType`
  QPushButton* ToggleButton1 = nullptr;
  QComboBox* CbDateType;
  QDateEdit *DtFrom, *DtTo;
  QLineEdit *TxUnitCode = nullptr, *TxUnitName = nullptr;
  QLineEdit *TxAgentCode = nullptr, *TxAgentName = nullptr;
  QLineEdit *TxDeptCode = nullptr, *TxDeptName = nullptr;
  QLineEdit *TxSchemeCode = nullptr, *TxSchemeName = nullptr;
  QLineEdit* TxSchemeSlno = nullptr;
  QRadioButton *OptRenewed = nullptr, *OptnotRenewed = nullptr, *OptAll = nullptr;
  QPushButton* CmShowList = nullptr;

  const QString& reportUnit() const { return reportUnit_; }
  const QStringList& schemeFilter() const { return schemeFilter_; }
  // The last sheet row written: 4 when the sheet holds no report.
  int rowCount() const { return rowCount_; }
  // The chosen schemes, in grid order up to the first row without a scheme.
  QStringList chosenSchemes() const;

 protected:
  explicit SchemeReportForm(const SchemeReportSpec& spec);

  // The sheet laid out afresh (titles, headers, widths); the row count back to 4.
  virtual void SetSheet() = 0;
  // The checks and the report; the row count left at the last row written.
  virtual void ShowSchemeDetails() = 0;
  // The report written into the sheet laid out by SetSheet, on the worker (ReportForm::buildSheet):
  // `write` takes what it reads handed in and gives the last row written; `after` follows once
  // the written sheet is the window's.
  void writeSheet(std::function<int(Db& db, ReportSheet& sheet)> write, std::function<void()> after = {});
  // The unit the export's file name carries.
  virtual QString exportUnit() const { return reportUnit_; }

  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;

  // Titles of the sheet: the working product's and the report unit's names.
  SchemeSheetTitles titles() const;
  // Shows the refusals of every build: no scheme chosen (critical), From after To (focus to To).
  // The chosen schemes when the build may go on.
  std::optional<QStringList> checkedSchemes();
  bool checkedPeriod();
  // The filter of the boxes as the detailed reports read them (trimmed codes, the department as
  // typed, the renewal option).
  EnrolmentFilter boxFilter() const;
  RenewalChoice renewal() const;

  // Opens a window of `name` for a hand-over: a new one when `newWindow` or none is open (its
  // filter set before it loads), else the open one; nullptr when no such window is built.
  static SchemeReportForm* openFor(const QString& name, const QStringList& schemes, bool newWindow);
  // A double click in the name column of a line of a sheet of collections asks for its
  // drill-down: true when the line has a name other than "Total" and the user answers Yes.
  static bool drillAsked(const ReportSheet& s, int row, int column);
  // The working product is the evening paper (its reports take the enrolments' net amount).
  static bool eveningPaper();

  SchemeReportSpec spec_;
  QString reportUnit_;
  QStringList schemeFilter_;
  int rowCount_ = 4;
  UnitPicker* unitPicker_ = nullptr;

 private:
  void buildControls();
  void completeSchemeNumber();
};

}  // namespace circ
