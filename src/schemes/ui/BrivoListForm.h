#pragma once
// The evening paper's two entry lists (My Brivo, QPN): one design over the entries of a unit
// and the working product, narrowed by their filters; New and a double click hand over to the
// list's own entry window. Only F5 is bound.
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include "common/ui/SheetListForm.h"

namespace circ {

class BrivoListForm : public SheetListForm {
  Q_OBJECT
 public:
  QLineEdit *TxUnit, *TxSchemeCode, *TxSchemeName, *TxSubscriberCode, *TxSubscriberName, *TxAgentCode, *TxAgentName,
      *TxSchemeSlno, *TxEventCode, *TxEventName;
  QCheckBox *ChStart, *ChEnd, *ChPausedAlone, *ChAvoidPaused;
  QDateEdit *DtFrom, *DtTo, *DTEndFrom, *DTEndTo;
  QPushButton* CmSearch;

  void openRow(int row) override;
  // The export's file name: caption, agent code and agent name, joined by hyphens.
  QString exportName() const override;

 protected:
  BrivoListForm(const QString& caption, const QString& heading, const QString& entryWindow, bool qpn);

  RowsReader listReader() override;
  int writeRows(const QList<QVariantList>& rows) override;
  void newRecord() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  QString entryWindow_;
  bool qpn_;
};

}  // namespace circ
