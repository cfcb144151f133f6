#pragma once
// Base of the multi-day print order windows: the parameter frame (unit, category and its code,
// agent group, character, the report dates, the copy types, the automatic amendments), the two
// sheets on tabs (despatch and summary), Show, Avoid Zero, the exports of the visible tab and
// those the main window's Export pop-up asks for. Each window is a configuration: its rules
// (MultiDayRules) and the boxes it has.
#include <QStringList>
#include <optional>

#include "common/ui/PopupOwner.h"
#include "common/ui/ReportForm.h"
#include "printorder/core/MultiDayPrintOrder.h"
#include "printorder/core/MultiDaySheets.h"
#include "printorder/ui/MultiDayDates.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace circ {

class ProductTickGrid;
class ReportSheetView;
class UnitPicker;

class MultiDayForm : public ReportForm, public ExportPopupOwner {
  Q_OBJECT
 public:
  QFrame* FrControls;
  QLineEdit* TxUnitCode;
  QLineEdit* TxUnitName;
  QComboBox* CbCategory;
  QLineEdit* TxCategoryCode;
  QLineEdit* TxCategoryName;
  QLineEdit* TxGroup = nullptr;  // none where the window has no agent group
  QComboBox* CbCharacter = nullptr;  // the character list, or
  QLineEdit* TxCharacter = nullptr;  // the character as free text
  MultiDayDates* Dates;
  // The copy-type boxes, or the grid of every copy type.
  QCheckBox *ChSale = nullptr, *ChYQ = nullptr, *ChScheme = nullptr, *ChFree = nullptr, *ChBF = nullptr,
            *ChSpons = nullptr;
  ProductTickGrid* CopyTypes = nullptr;
  QCheckBox* ChAuto = nullptr;
  QCheckBox* ChZero = nullptr;
  QCheckBox *ChAgent = nullptr, *ChStall = nullptr;
  QTabWidget* SSTab1 = nullptr;  // none where the sheets stand one above the other
  ReportSheetView* FBook;
  ReportSheetView* FBookSummary;

  const MultiDayRules& rules() const { return rules_; }
  // The agent group's code (the group box's tag).
  QString groupCode() const { return groupCode_; }
  // The row after the despatch sheet's Grand Total; 4 or less: the sheet holds no report.
  int despatchRow() const { return despatchRow_; }
  // The columns of the sheets last laid out (their dates, "Diff" and "LNH").
  const MultiDaySheetSpec& shownSpec() const { return shownSpec_; }
  MultiDayCategory category() const;

  void ExportDespatch() override;
  void ExportSummary() override;
  void ChZero_Click();

  struct Setup {
    QString caption = QStringLiteral("Multi Days Print Order ");
    MultiDayKind kind = MultiDayKind::Newer;
    bool copyTypeGrid = false;     // every copy type in a tick grid (else the six boxes)
    bool characterText = false;    // the character as free text (else the list)
    bool stallChoice = false;      // "Agent" and "Stall"
    QString groupCaption = QStringLiteral("Unit Help");
    QStringList groupHeaders{QStringLiteral("Unit Code"), QStringLiteral("Unit Name")};
    bool groupsWithMembersOnly = true;
    bool groupsOfWorkingUnit = false;  // the groups of the working unit, whatever the unit box holds
    // The promoters the category lookup lists: those of the evening paper for it, of the daily
    // for every other product; else those of the working product.
    bool promotersOfDailyOrEvening = false;
    QString despatchTab = QStringLiteral("MultipleDays Print Order");
    QString summaryTab = QStringLiteral("MultipleDays Print Order Summary");
    bool exportWorkingUnit = false;  // the exports' file names name the working unit (else the box's)
    bool copyTypeBoxes = true;       // the six copy-type boxes (where there is no grid)
    bool groupBox = true;            // the agent group
    bool tabs = true;                // the sheets on two tabs (else one above the other)
    QStringList characters{"LNH", "L", "N", "H", "B", "C"};
    QString fromName = QStringLiteral("DTFrom");
  };

 protected:
  explicit MultiDayForm(const Setup& setup);

  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  // A click in the summary sheet: shows the parameter frame again.
  virtual void summaryClicked();
  // What a window adds to the request beyond the common boxes.
  virtual void completeRequest(MultiDayRequest&) const {}

  // The last report shown (its sheet layout and rows), for Avoid Zero and the printout.
  MultiDaySheetSpec shownSpec_;
  MultiDayReport shownReport_;
  MultiDaySheets shownSheets_;

 private:
  MultiDayDates::Checks dateChecks() const;
  MultiDaySheetSpec specFor(const QList<QDate>& dates) const;
  void layOut(const QList<QDate>& dates);
  // The copy types counted (none: all) and whether the bonus copy applies; nothing after a
  // refusal.
  bool chooseCopyTypes(MultiDayRequest& q);
  void categoryLookup();
  void groupLookup();
  void exportSheet(bool summary, const QString& name);
  QString exportUnit() const;

  Setup setup_;
  MultiDayRules rules_;
  UnitPicker* unitPicker_;
  QString groupCode_;
  int despatchRow_ = 4;
};

}  // namespace circ
