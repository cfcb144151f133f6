#pragma once
// The base of the windows that generate a period's documents (bills, proformas): the period
// pickers with their day names and the period text kept by the bill cycle's rule, the product
// tick list, one agent or a scheme combination by lookup, the step boxes from one ordered list,
// and the progress bar. A run takes the window's values once at its start and works on a
// connection of its own on a worker thread (WorkerRun); while it works Generate does nothing,
// Cancel (or Esc) stops it with nothing of it written, and closing the window stops it first.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "common/ui/ProductTickGrid.h"
#include "common/ui/WorkerRun.h"

namespace circ {

class Db;
class KeyPreview;

struct GenerationStep {
  QString name;     // the box's objectName
  QString caption;
  bool built = true;  // a step not built yet keeps its box disabled
};

struct GenerationSetup {
  QString objectName, title;
  QString closingType;  // the closings whose last date proposes the next period
  std::vector<GenerationStep> steps;
  // A seven-day period whatever the working product's bill cycle.
  bool weekly = false;
  // The products listed; the working product's bill cycle's when empty.
  std::function<QList<CycleProduct>()> products;
  bool agentsOfAnyProduct = false;  // the agent lookup is not limited to the working product
  // A title label above the parameters (none when empty).
  QString titleLabel;
  // One parameter row per caption: Unit, Product, Scheme, Agent Code (code, serial, name), From
  // Date, To Date, Billing Period (its text centred). Else the dates share a row, the agent and
  // the scheme come after the period.
  bool oneRowPerCaption = false;
  // The step boxes in this many columns, filled column by column, below the parameters (one
  // column: beside the product grid).
  int stepColumns = 1;
  // The period text, the agent's name and serial and the scheme boxes are filled by the window
  // only (lookups and the pickers).
  bool readOnlyFilledBoxes = false;
  bool functionKeys = true;  // F5 generates, F9 closes
  // The working unit and product, the dates, period, agent, scheme and product grid shown; a
  // window that chooses its own parameters hides them and puts its own rows above the steps.
  bool workingParameters = true;
};

class GenerationForm : public QWidget {
  Q_OBJECT
 public:
  explicit GenerationForm(GenerationSetup setup);
  ~GenerationForm() override;

  QLabel *LbUnitCode, *LbUnitName, *LbProductCode, *LbProductName, *LbFrom, *LbTo, *LbPercentage;
  QDateEdit *DTFrom, *DTTo;
  QLineEdit *TxPeriod, *TxAgentCode, *TxAgentName, *TxSerialNo, *TxScheme, *TxSchemeName;
  QCheckBox* ChInterestOnSecurity;
  ProductTickGrid* Products;
  QTableWidget* GrProduct;
  QProgressBar* PBar;
  QPushButton *CmGenerate, *CmClose;
  QPushButton* CmCancel;  // enabled while a run works
  QWidget* buttonRow;

  // The step box of that name (nullptr when the window has none).
  QCheckBox* step(const QString& name) const;
  // product_bill_cycle of the working product, read on opening (0 weekly, 1 monthly).
  int billCycle() const { return cycle_; }
  bool isBusy() const { return busy_; }
  // The progress bar at `value`, the percentage label at its share of the maximum.
  void ShowProgress(int value);
  void FillProductGrid();

  // Work done on the worker thread over its own connection; it reports progress and may be asked
  // to stop. Its exceptions become the error text handed to `done` on the window's thread.
  using Progress = WorkerRun::Progress;
  using Job = WorkerRun::Job;
  void runInBackground(Job job, std::function<void(const QString& error)> done);
  // Cancel, Esc or a close asked the last run to stop (also when it had ended well before the
  // stop could take effect): a window that runs several steps runs no further one.
  bool stopAsked() const;
  // Waits, handling events, until no run works (tests).
  void waitForRun();

 protected:
  // Generate pressed (not while a run works).
  virtual void RunSteps() = 0;
  // After the period changed: `fromDate` when the From date moved, false on opening.
  virtual void periodChanged(bool /*fromDate*/) {}
  // The window's own caption again, in place of the progress text of the steps that ran.
  void restoreTitle();
  void closeEvent(QCloseEvent* e) override;

 private:
  void fromChanged();
  void toChanged();
  void showDayNames();
  void writePeriodText();
  void pickAgent();
  void pickScheme();
  bool onKey(class QKeyEvent* e, QWidget* receiver);

  GenerationSetup setup_;
  int cycle_ = -1;
  bool busy_ = false;
  std::vector<QCheckBox*> stepBoxes_;
  WorkerRun* run_;
  RunStop* stop_;
  std::unique_ptr<KeyPreview> keys_;
};

}  // namespace circ
