#pragma once
// What the evening paper's two entry windows (My Brivo, QPN) share on top of the scheme entry
// window: no pause, restart, renewal, change of scheme, payments, status, repost or shakha;
// no canvasser edit button or address slip; a canvasser chosen by kind (its code box closed for "Others") with a lookup per kind and the
// canvasser's details beside it; the event lookup; the edit right and the canvasser lock.
#include <QLineEdit>
#include <QSqlRecord>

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
  void afterNewStarted() override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;
  // The entry as stored with its scheme head, copy type, subscriber and agent (the subscriber
  // and agent of the working unit, the entry of any unit); an invalid record when not found.
  QSqlRecord storedEntry(const QString& serial) const;
  // The scheme entry window has shown a handed-over entry while it was built: shows it again
  // as this window reads it (nothing when its scheme head, copy type, subscriber or agent is
  // missing).
  void showHandedOver();
  // Fills the boxes the two windows share, in the order that keeps each code box's dependants.
  void showStoredEntry(const QSqlRecord& r);
  // Where Enter in the canvasser's name goes (nowhere in the QPN window).
  virtual QWidget* afterCanvasserName() { return nullptr; }
  // The scheme lookup's row (code, name, copy type, copies) written into the window.
  virtual void takeScheme(const QStringList& row);
  bool qpn() const { return qpn_; }
  // Edit opened an entry whose end is closed: its Save goes the way of a new entry's.
  bool closedEdit() const { return closedEdit_; }
  // The canvasser lookup of the kind at `kind`: fills code, name and details.
  virtual void pickCanvasser(int kind);
  void pickSubscriber();

 private:
  bool qpn_;
  bool closedEdit_ = false;
  Rights rights_;
};

}  // namespace circ
