#pragma once
// What the evening paper's two entry windows (My Brivo, QPN) share on top of the scheme entry
// window: no pause, restart, renewal, change of scheme, payments, status, repost or shakha;
// no canvasser edit button or address slip; a canvasser chosen by kind (its code box closed for "Others") with a lookup per kind and the
// canvasser's details beside it; the event lookup; the edit right and the canvasser lock.
#include <QLineEdit>

#include "schemes/ui/frmSchemeDetails.h"

namespace circ {

class BrivoEntryForm : public frmSchemeDetails {
  Q_OBJECT
 protected:
  // `qpn`: the QPN window's lookups; `kinds`: the canvasser kinds in their stored order.
  BrivoEntryForm(bool qpn, const QStringList& kinds);

  // The older-year right of New and Save, and the edit rights.
  struct Rights {
    QString olderYear;
    QStringList olderYearDefaults;
    QString edit;
    QStringList editDefaults;
    bool editOnlyInDefaultYear = false;
  };
  void setRights(const Rights& r) { rights_ = r; }
  bool yearAllows(Action action) override;
  void modeChanged(bool entry) override;
  bool loadRecord(const QString& key) override;
  // Hides a control with the label of its row.
  void hideRow(QWidget* w);
  bool qpn() const { return qpn_; }
  // The canvasser lookup of the kind at `kind`: fills code, name and details.
  virtual void pickCanvasser(int kind);

 private:
  bool qpn_;
  Rights rights_;
};

}  // namespace circ
