#pragma once
// The journal report windows: the journal entry report of a unit, and the debit/credit summary
// with its agent-wise twin, which the outstanding summaries drive through SetValues.
#include <QDate>
#include <QStringList>

#include "common/ui/ReportPickers.h"
#include "common/ui/ReportForm.h"
#include "reports/core/JournalReports.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace circ {

class AgentPicker;
class ProductTickGrid;
class ReportSheetView;
class UnitPicker;

// The journal head box: F1 lists the heads whose code begins with the typed text.
class HeadPicker : public BoxPicker {
  Q_OBJECT
 public:
  HeadPicker(QLineEdit* code, QWidget* name);
  void pick() override;
  LookupRequest request() const;
};

class frmrptJournalEntry : public ReportForm {
  Q_OBJECT
 public:
  frmrptJournalEntry();
  QLineEdit *TxUnitCode, *TxUnitName, *TxJournalCode, *TxJournalName, *TxAgentCode, *TxAgentName;
  QDateEdit *DTFrom, *DTTo;
  ReportSheetView* FBook;
  UnitPicker* Unit;
  HeadPicker* Head;
  AgentPicker* Agent;
  // The report's last row: the grand total's after a Show, else the header's.
  int rowCounter() const;

 protected:
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;

 private:
  void SetSheet();
  void drillDown(int row);
};

// The debit/credit summary: month columns over the range, one row per head or per agent.
class JournalSummaryForm : public ReportForm {
  Q_OBJECT
 public:
  QLineEdit *TxUnitCode, *TxUnitName;
  QDateEdit *DTFrom, *DTTo;
  QComboBox *CbType, *CbView;
  ProductTickGrid* Products;
  QRadioButton* OpSwitch;
  QWidget* FrProducts;  // the switch and the product list
  ReportSheetView* FBook;
  UnitPicker* Unit;
  // The statement's last row: the total's after a Show, else the header's.
  int rowCounter() const;
  // The products handed in by the last SetValues (quoted codes as the callers join them, or
  // plain codes); they take the place of the ticks until the window closes.
  const QStringList& handedInProducts() const { return handedIn_; }

 protected:
  JournalSummaryForm(const QString& objectName, int monthWidth, int totalWidth);
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  virtual QString exportName() const = 0;
  virtual QString title() const;
  // After the checks, before the query: the agent-wise summary widens the dates to whole months.
  virtual void beforeQuery() {}
  virtual QString agentFilter() const { return {}; }
  // The hand-over of SetValues, before the report runs.
  void takeValues(const QString& unit, const QDate& from, const QDate& to, const QStringList& products, double type);
  QString typeWord() const;
  void SetSheet();
  void fillProducts();

  QStringList handedIn_;
  bool settingDates_ = false;

 private:
  int monthWidth_, totalWidth_;
};

class frmrptJournalEntrySummary : public JournalSummaryForm {
  Q_OBJECT
 public:
  frmrptJournalEntrySummary();
  Q_INVOKABLE void SetValues(const QString& unit, const QDate& from, const QDate& to, const QStringList& products,
                             double type);

 protected:
  QString exportName() const override;
};

class frmrptAgentwiseJournalEntrySummary : public JournalSummaryForm {
  Q_OBJECT
 public:
  frmrptAgentwiseJournalEntrySummary();
  QLineEdit* TxAgentCode;
  QLabel* LbAgentName;
  QPushButton* CmHideProducts;
  AgentPicker* Agent;
  Q_INVOKABLE void SetValues(const QString& unit, const QDate& from, const QDate& to, const QStringList& products,
                             double type, const QString& agentCode, const QString& agentName);

 protected:
  QString exportName() const override;
  QString title() const override;
  void beforeQuery() override;
  QString agentFilter() const override;
};

}  // namespace circ
