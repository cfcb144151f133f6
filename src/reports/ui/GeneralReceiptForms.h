#pragma once
// The general receipt report windows: one frame (head box with its lookup, dates, the sheet, the
// printout and the drill-down) and four windows that name their kind of report, their extra
// boxes, their head lookup and the entry window a receipt opens in.
#include "reports/core/GeneralReceiptReport.h"
#include "reports/ui/ReceiptReportForms.h"

class QCheckBox;
class QLineEdit;

namespace circ {

class UnitPicker;
struct LookupRequest;

class GeneralReceiptForm : public ReceiptReportForm {
  Q_OBJECT
 public:
  QLineEdit *TxHead, *TxHeadName;
  QCheckBox* ChOnAccount = nullptr;
  QCheckBox* ChDishonoured = nullptr;
  QLineEdit *TxUnitCode = nullptr, *TxUnitName = nullptr;
  UnitPicker* Unit = nullptr;

  // F1 in the head box: the heads of the window's lookup; the boxes take the choice or empty.
  void pickHead();
  // The double click on a sheet row: the receipt of its first cell in the window's entry window.
  void drillDown(int row);

 protected:
  struct Setup {
    GeneralReceiptKind kind;
    bool unitBox = false;
    bool onAccountBox = false;
    bool dishonouredBox = false;
    QString entryWindow;       // empty: the double click opens nothing
    bool handsDate = false;    // the receipt's date goes along with its number
    bool toClipboard = false;  // the number is also put on the clipboard
    bool printSetsRow = false; // the print walks from the row counter and leaves it at 5
  };
  explicit GeneralReceiptForm(const QString& caption, const Setup& setup);

  virtual LookupRequest headLookup(const QString& typed) const = 0;

  // The window starts in its unit box, where it has one.
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override;
  QString exportUnit() const override;

 private:
  void setSheet();
  Setup setup_;
};

class frmrptOnAccGenReceipt : public GeneralReceiptForm {
  Q_OBJECT
 public:
  frmrptOnAccGenReceipt();

 protected:
  LookupRequest headLookup(const QString& typed) const override;
};

class frmrptGenReceipt : public GeneralReceiptForm {
  Q_OBJECT
 public:
  frmrptGenReceipt();

 protected:
  LookupRequest headLookup(const QString& typed) const override;
};

class frmrptPDGenReceipt : public GeneralReceiptForm {
  Q_OBJECT
 public:
  frmrptPDGenReceipt();

 protected:
  LookupRequest headLookup(const QString& typed) const override;
};

class frmrptGenReceiptNew : public GeneralReceiptForm {
  Q_OBJECT
 public:
  frmrptGenReceiptNew();

 protected:
  LookupRequest headLookup(const QString& typed) const override;
};

}  // namespace circ
