#pragma once
// Complaints of scheme subscribers: the entry window (one complaint under the unit's complaint
// series; saved complaints are not edited) and the list of the unit's complaints, whose View
// shows the subscriber's agent in the agent master.
#include <QDateEdit>
#include <QLineEdit>

#include "common/ui/EntryForm.h"
#include "common/ui/SheetListForm.h"

namespace circ {

class frmSchemeComplaints : public EntryForm {
  Q_OBJECT
 public:
  frmSchemeComplaints();

  QLabel* LbSerialNo;
  QDateEdit* DtDate;
  QLineEdit *TxSubCode, *TxSubName, *TxAgentCode, *TxAgentName, *TxLocation, *TxComplaint;

  // What the subscriber lookup puts into the window once a row is chosen.
  void applySubscriber(const QString& code, const QString& name);

 protected:
  QString table() const override;
  ColumnValues insertValues(const QString& code) const override;
  Query codeInUse(const QString& code) const override;
  void afterNewStarted() override;
};

class frmSchemeComplaintList : public SheetListForm {
  Q_OBJECT
 public:
  frmSchemeComplaintList();

  QLineEdit *TxCode, *TxSearch, *TxLocation;

  void GridFill() { CmShow_Click(); }
  void openRow(int row) override;

 protected:
  RowsReader listReader() override;
  QString exportName() const override { return windowTitle(); }
  void newRecord() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
};

}  // namespace circ
