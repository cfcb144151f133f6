#pragma once
// The lists of scheme enrolments: a filter panel over the enrolment query, the sheet with its
// headers in row 1, Search (F5), the export named after the window and the agent boxes, New
// and a double click handing over to the enrolment window. Each list declares which filter
// boxes it has, its columns and how a row fills them.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "common/ui/SheetListForm.h"
#include "schemes/core/SchemeLists.h"

namespace circ {

class SchemeSheetList : public SheetListForm {
  Q_OBJECT
 public:
  QLineEdit* TxUnit = nullptr;
  QLineEdit* TxSchemeSlno = nullptr;
  QLineEdit *TxAgentCode, *TxAgentName;
  QLineEdit *TxSubscriberCode, *TxSubscriberName;
  QLineEdit *TxSchemeCode, *TxSchemeName;
  QComboBox* CbCancassedBy = nullptr;
  QLineEdit *TxCanvasCode = nullptr, *TxCanvasName = nullptr;
  QLineEdit *TxEventCode = nullptr, *TxEventName = nullptr;
  QCheckBox* ChStart = nullptr;
  QDateEdit *DtFrom = nullptr, *DtTo = nullptr;
  QCheckBox* ChEnd;
  QDateEdit *DTEndFrom, *DTEndTo;
  QCheckBox *ChAvoidPaused, *ChPausedAlone;
  QPushButton* CmSearch;  // the base's Show

  // F1 in a code box: its lookup, the chosen values into the code and name boxes.
  void lookUp(QLineEdit* box);
  // A double click on a sheet row (row 2 on): its serial to the enrolment window, shown.
  void openRow(int row) override;

 public:
  struct Boxes {
    bool unit = true;       // a unit box (else the working unit), the serial box and the event box
    bool canvasser = false;
    bool startDates = true;
    bool newNeedsOpenYear = true;
    bool keysNewAndExport = false;  // F2 and F11 bound besides F5
    bool serialEmptiedOnEntry = false;
    bool endDatesWalk = true;  // Enter walks the end dates on to what follows them
  };
  static QString date(const QDate& d);
  // The column of the entry's serial, the record a double click opens.
  int serialColumn() const { return serialColumn_; }

 protected:
  SchemeSheetList(const QString& caption, const QString& heading, const Boxes& boxes);

  // How the query is narrowed besides the boxes (product of the scheme, slips, call centre).
  virtual void adjustFilter(SchemeListFilter& f) const { Q_UNUSED(f); }
  // The cells of one row, `number` counting the rows from 1.
  virtual QVariantList cells(const SchemeListRow& r, int number) const = 0;
  // Each list names the column of its serial.
  void setSerialColumn(int column) { serialColumn_ = column; }
  // Number columns (1-based) shown "0.00".
  void setMoneyColumns(const QList<int>& columns) { moneyColumns_ = columns; }
  // The scheme lookup offers every product's schemes.
  void setSchemesOfAnyProduct(bool on) { anyProductSchemes_ = on; }

  void ShowReport() override;
  QString exportName() const override;
  void newRecord() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  void FormLoad() override;

 private:
  QLineEdit* box(const QString& name, const QString& label, int row, int col, QLineEdit* shows = nullptr);
  QDateEdit* dateBox(const QString& name);
  // The listed rows' money columns, the fixed header and the last rows in sight; gives `last`.
  int listed(int last);
  Boxes boxes_;
  int serialColumn_ = 0;
  QList<int> moneyColumns_;
  bool anyProductSchemes_ = false;
};

}  // namespace circ
