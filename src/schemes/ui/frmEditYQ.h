#pragma once
// Changes one stored distribution line of a deal: its copies (one amendment from the first open
// day against the line's running copies) and its distributing agent. "Edit" opens the two boxes,
// "Update" stores them after a question.
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace circ {

class frmEditYQ : public QWidget {
  Q_OBJECT
 public:
  frmEditYQ();

  // Opens the window on a line (the deal window's current row) and returns it.
  static frmEditYQ* SetForm(const QString& serial, const QString& agentCode, const QString& agentName,
                            const QString& agentSerialNo, const QString& subCode, const QString& subName,
                            double copies, const QString& distCode, const QString& distSerialNo,
                            const QString& distName);

  QLineEdit *TxYqSerialno, *TxAgentCode, *TxName, *TxAgentSerialNo, *TxSubcode, *TxSubName, *TxCopies,
      *TxDistAgentCode, *TxDistAgentName, *TxDistAgentSerialno;
  QLabel* LbDate;
  QPushButton *cmdUpdate, *CmClose;

  void cmdUpdate_Click();
  int rememberedCopies() const { return remembered_; }

 signals:
  // The line as stored: copies and distributing agent (code, name, serial).
  void lineStored(int copies, const QString& distCode, const QString& distName, const QString& distSerial);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void setEditing(bool on);
  int remembered_ = 0;
  QDate day_;
};

}  // namespace circ
