#pragma once
// The agent print order: one agent's copies on a day by kind beside its slip, the records
// behind a kind (a click on its figure), and the agent's amendments over a range.
#include <QWidget>

#include "common/core/LongWork.h"

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace circ {

class ReportSheetView;
class RunStop;
class WorkerRun;
enum class AgentDetailList;

// The export's workbook is written on the window's worker (runLong), and a detail list read there:
// the window keeps repainting and counts the rows; Esc, Cancel or closing the window stop it,
// leaving no file and the detail sheet cleared.
class frmAgentPO : public QWidget, private LongWorkRunner {
  Q_OBJECT
 public:
  frmAgentPO();

  QLabel* Label9;
  QFrame* Frame1;
  QLineEdit* TxAgentCode;
  QLineEdit* TxAgentName;
  QLabel* LbSerialNo;
  QPushButton* CmTest;
  QDateEdit* DtFrom;
  QLabel* LbSlip;
  QLabel* LbSale;
  QLabel* LbScheme;
  QLabel* LbFree;
  QLabel* LbBillFree;
  QLabel* LbOthSale;
  QLabel* LbSubSales;
  QLabel* LbTotal;
  QFrame* Frame2;
  QPushButton* CmClose;
  QPushButton* CmExcel;
  QProgressBar* PbBuild;  // the rows the export has written, while it writes
  QPushButton* CmCancel;  // stops the export
  QTabWidget* SSTab1;
  ReportSheetView* FBAmend;
  QPushButton* CmShow1;
  QDateEdit* DtAmendFrom;
  QDateEdit* DtAmendTo;
  ReportSheetView* FbPO;

  // "Scheme" while the detail sheet holds the scheme list.
  const QString& detailMark() const { return detailMark_; }

  void CmTest_Click();
  void ShowDetail(AgentDetailList list);
  // The detail list is being read (off the window's thread); waits for the reading to end.
  bool isReading() const;
  void waitForReading();
  void ShowAmendmentReport();
  void CmExcel_Click();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FormLoad();
  void pickAgent();
  void schemeEntry(int row);
  void run(const std::function<void()>& action);
  bool runLong(const LongWorkFn& work) override;
  void exporting(bool on);
  void working(bool on);
  WorkerRun* act_;
  RunStop* stop_;
  bool loaded_ = false;
  QString detailMark_;
};

}  // namespace circ
