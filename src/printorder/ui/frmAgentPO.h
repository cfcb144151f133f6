#pragma once
// The agent print order: one agent's copies on a day by kind beside its slip, the records
// behind a kind (a click on its figure), and the agent's amendments over a range.
#include <QWidget>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace circ {

class ReportSheetView;
enum class AgentDetailList;

class frmAgentPO : public QWidget {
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
  bool loaded_ = false;
  QString detailMark_;
};

}  // namespace circ
