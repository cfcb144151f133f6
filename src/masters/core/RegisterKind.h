#pragma once
// What one small register of the "Sub Master" menu declares (residence associations,
// well-wishers, events, unions, shakhas, the older shakha register): its table, number series,
// fields with their required messages, list columns, rights, year guard and the records that
// still name one of its rows. The register store and the shared list and master windows do
// everything else.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

// One stored row, by column name; a lookup field's name travels under its `nameAlias`.
using RegisterRecord = QHash<QString, QVariant>;

enum class RegisterFieldKind { Text, Date, Lookup };

struct RegisterField {
  QString box;       // the control's objectName
  QString label;     // its label; empty: none
  QString column;    // the stored column
  QString required;  // the message when the box is empty; empty: the box may stay empty
  // An edit stores the text as typed, blanks included (an insert always trims).
  bool editKeepsBlanks = false;
  RegisterFieldKind kind = RegisterFieldKind::Text;
  // Lookup fields: the read-only code box is filled by F1; its name shows in `nameBox`.
  QString nameBox;
  QString nameAlias;   // the record key of the name
  QString nameTable;   // where the name is read; qualified by the store (empty schema: default)
  bool nameInYear = true;
  QString nameKey;     // the name table's code column
  QString nameColumn;  // its name column
  // The F1 list, in the year the window works in.
  std::function<LookupRequest(const WorkingYear&)> lookup;
};

// A column of the list grid (grid column 1 on; column 0 is the hidden one).
struct RegisterColumn {
  QString header;
  int twips = -1;       // -1: the grid's default width
  QString field;        // the list's field that fills it; empty: empty after a load
  QString expression;   // SQL over the table (alias t) that computes `field`; empty: a column
  std::function<QString(const RegisterRecord&)> writeBack;  // null: kept after an edit
};

// Records of other tables that name a row of the register: a delete is refused while one does.
struct RegisterReference {
  QString table;       // a table of the store's year
  QString column;      // the column holding the code
  QString kindColumn;  // with `kindValue`: only the rows of that kind
  int kindValue = 0;
  QString message;
  // The naming rows' readers match the code trimmed of blanks: so does the check.
  bool trimmed = false;
};

enum RegisterYearGuard { YearOnNewSave = 1, YearOnEdit = 2, YearOnDelete = 4 };

struct RegisterKind {
  QString key;  // names its rights settings: <key>_edit, <key>_delete
  QString table;
  QString codeColumn;
  QString codeRequired;  // the message for an empty code box; empty: no test
  QString seriesPrefix;  // followed by the unit code
  QString productColumn; // rows of the working product only; empty: all products
  QList<RegisterField> fields;  // in the order of the Enter key, the code box left out

  QString listForm, listCaption, listTitle, gridName;
  QString masterForm, masterCaption, masterTitle;
  QList<RegisterColumn> columns;  // grid columns 1 to 7

  QStringList editUsers;
  QStringList deleteUsers{QStringLiteral("1")};
  int yearGuard = 0;
  QList<RegisterReference> references;
  QString recordName;  // "Residence Association": the delete question and refusals name it
  // A code handed over that no row holds: the other boxes keep what they show (else emptied).
  bool keepBoxesForUnknownCode = false;

  // The number series of `unitCode`'s records.
  QString seriesKey(const QString& unitCode) const;
  bool mayEdit(const QString& userId) const;
  bool mayDelete(const QString& userId) const;
};

// The six registers.
const RegisterKind& residenceAssociations();
const RegisterKind& wellWishers();
const RegisterKind& events();
const RegisterKind& unions();
const RegisterKind& shakhas();
const RegisterKind& olderShakhas();
QList<const RegisterKind*> allRegisters();

// An event's period as its list shows it: "dd-MMM-yyyy To dd-MMM-yyyy".
QString eventPeriod(const RegisterRecord& r);
// The list columns' values of a record, from column 1 up to the last the write-back fills.
QStringList writeBackRow(const RegisterKind& kind, const RegisterRecord& r);

// The unions of a unit by name (code hidden) in `year`'s schema: the shakha master's and shakha
// report's F1.
LookupRequest unionLookup(const QString& unitCode, const WorkingYear& year);


}  // namespace circ
