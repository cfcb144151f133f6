#pragma once
// The lists of what the bill run credited in a billing period: the bonus agents and the
// interest on security. One window base: the period box with its lookup of billed periods, the
// dates, the date checks, the list with its grand total and row markers, the printout
// ("rpt.prn") and the export; each window gives its columns, its lines and its printed fields.
#include <QList>
#include <QString>

#include "common/core/ReportLayout.h"
#include "common/ui/ReportForm.h"
#include "pay/core/CreditedAgents.h"

class QDateEdit;
class QLineEdit;

namespace circ {

// The lists' columns, in sheet order: the bonus list's, the interest list's amount in place of the
// bonus %, and the hidden marker column the workbook keeps the rows' markers in.
namespace CreditedCol {
enum : int {
  Serial = 1, UnitCode, AgentCode, AgentName, Percent, Amount, Promoter, Edition, Empty1, Empty2, Marker,
  Interest = Percent
};
}  // namespace CreditedCol

class Db;
class PrnReport;
class ReportSheetView;

class CreditedListForm : public ReportForm {
  Q_OBJECT
 public:
  QLineEdit* TxPeriod;
  QDateEdit* DTFrom;
  QDateEdit* DTTo;
  ReportSheetView* FBook;
  // The list's last row: the grand total's after a Show that found lines, else the header's.
  int rowCounter() const;

 protected:
  struct Kind {
    QString caption;       // window caption, also the export's file name
    QString title;         // row 3 before "on" / "from"
    QList<ReportColumn> columns;  // up to the hidden marker column
    int amountColumn = CreditedCol::Percent;
    int printGap = 0;          // blanks between two printed fields
    int lastCaptionWider = 0;  // the printed header's last caption past its field
  };
  CreditedListForm(const QString& name, Kind kind);

  // The unit the list and its periods are of.
  virtual QString listUnit() const = 0;
  virtual QString periodUnit() const = 0;
  // How the lines are read: called on a worker, so it reads only what it is handed.
  using LinesReader = QList<CreditedLine> (*)(Db& db, const CreditedRequest& r);
  virtual LinesReader lines() const = 0;
  // The figures of a line; the serial and the agent's cells stand written already.
  virtual void writeLine(int row, const CreditedLine& x) = 0;
  // Show may also stop before the checks (the bonus list without a unit).
  virtual bool ready() const { return true; }

  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;
  void FormatSheet();
  void layLines(const QList<CreditedLine>& found);
  QString secondTitle;  // row 2 of the sheet

  Kind kind_;
  ReportLayout layout_;
};

class frmrptBonusAgents : public CreditedListForm {
  Q_OBJECT
 public:
  frmrptBonusAgents();
  QLineEdit* TxUnitCode;
  QLineEdit* TxUnitName;

 protected:
  void FormLoad() override;
  QString listUnit() const override;
  QString periodUnit() const override;
  LinesReader lines() const override;
  void writeLine(int row, const CreditedLine& x) override;
  bool ready() const override;
};

class frmrptINSECAgents : public CreditedListForm {
  Q_OBJECT
 public:
  frmrptINSECAgents();

 protected:
  QString listUnit() const override;
  QString periodUnit() const override;
  LinesReader lines() const override;
  void writeLine(int row, const CreditedLine& x) override;
};

}  // namespace circ
