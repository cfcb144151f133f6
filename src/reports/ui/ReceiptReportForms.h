#pragma once
// The receipt report windows: the receipt list, the receipt summary, the group-wise summary and
// the collection summary. They share the From and To dates, the sheet, the row written last
// (Export's "No details found.   " below row 5), the choice checks and, where a window has one,
// the product tick list with its switch that crosses every row.
#include <algorithm>

#include "common/core/ReportSheet.h"
#include "common/ui/ReportForm.h"
#include "common/ui/ReportSheetView.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace circ {

class AgentPicker;
class ProductTickGrid;
class ReportSheetView;
class UnitPicker;

class ReceiptReportForm : public ReportForm {
  Q_OBJECT
 public:
  QDateEdit *DtFrom, *DtTo;
  ReportSheetView* FBook;
  ProductTickGrid* Products = nullptr;
  QRadioButton* OpSwitch = nullptr;

  // The last sheet row written; 4 while the sheet holds no report.
  int reportRow() const { return reportRow_; }

 protected:
  struct Options {
    bool products = true;
    // The switch beside the products that crosses every row.
    bool crossAllSwitch = true;
    bool functionKeys = true;
    // Dates before the year become today, after it the year's last day.
    bool yearDateRule = false;
    // The switch goes off again after a redraw that showed a picture beside every one of its
    // rows (a list longer than the pictures).
    bool switchOffAfterFullRedraw = false;
    // The products as the working year lists them (the receipt list reads that year's lines).
    bool productsOfYear = false;
    QString fromLabel = QStringLiteral("From"), toLabel = QStringLiteral("To");
  };
  ReceiptReportForm(const QString& caption, const Options& o);

  // The ticked products and the dates checked, with the message of the first fault (the focus
  // on To for the dates); false after a message.
  bool checkChoice(QStringList* products);
  void ExportReport() override;
  // The unit named in the proposed file name.
  virtual QString exportUnit() const;
  // The parameter row for the window's own controls below the dates.
  int nextRow() { return row_++; }
  // The unit boxes `TxUnitCode` (taking no typing unless `typed`) and `TxUnitName` in a row of
  // their own, showing the working unit, with their picker.
  UnitPicker* addUnitBoxes(QLineEdit** code, QLineEdit** name, bool typed = false);

  // Runs a build off the window's thread: `write` writes into a copy of the laid-out sheet and
  // takes what it reads handed in, giving its last row; once it has ended the copy replaces the
  // sheet, then `after` on a good end. After a database error the copy stands as far as it was
  // written and the last of its rows as the last row written (Print and Export take them).
  void buildRows(std::function<int(Db& db, ReportSheet& sheet)> write, std::function<void()> after = {});

  int reportRow_ = 4;

 private:
  int row_ = 1;
};

class frmrptReceipt : public ReceiptReportForm {
  Q_OBJECT
 public:
  frmrptReceipt();
  QLineEdit *TxUnitCode, *TxUnitName, *TxAgentCode, *TxAgentName, *TxGroup;
  QComboBox* CbMode;
  QCheckBox *ChSales, *ChSecurity, *ChkSponsor;
  UnitPicker* Unit;
  AgentPicker* Agent;

  // The drill-down on a sheet row: the receipt window with that row's receipt (or empty).
  void drillDown(int row);
  // The chosen agent group's code (the group box's tag).
  QString groupCode() const;

 protected:
  void ShowReport() override;
  void PrintReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  QString exportUnit() const override;
};

class frmrptReceiptSummary : public ReceiptReportForm {
  Q_OBJECT
 public:
  frmrptReceiptSummary();

 protected:
  void ShowReport() override;
  void PrintReport() override;
};

class frmrptGroupwiseReceiptSummary : public ReceiptReportForm {
  Q_OBJECT
 public:
  frmrptGroupwiseReceiptSummary();
  QLineEdit *TxUnitCode, *TxUnitName, *TxCategoryCode, *TxCategoryName;
  QComboBox* CbCategory;
  QCheckBox* ChStall;
  UnitPicker* Unit;

  // F1 in the category box: the unit's promoters of the working product, or the area groups.
  void pickCategory();
  // Refused by Show: a code left in the box from the other category.
  static const QString kCodeOfOtherCategoryText;

 protected:
  void ShowReport() override;
  void PrintReport() override;
  QString exportUnit() const override;

 private:
  int codeCategory_ = -1;  // the category the box's code was chosen under
};

class frmrptCollectionSummary : public ReceiptReportForm {
  Q_OBJECT
 public:
  frmrptCollectionSummary();

 protected:
  void ShowReport() override;
  void PrintReport() override;
};

}  // namespace circ
