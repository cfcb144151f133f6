#pragma once
// Helpers the window bases build their controls with.
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class QBoxLayout;
class QLineEdit;
class QComboBox;
class QDateEdit;
class QLabel;
class QWidget;

namespace circ {

// Gives a control the object name tests and hand-overs find it by.
template <class W>
W* named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// Tab walks `order` one control after the other (nullptr entries are passed over).
void setTabChain(const QList<QWidget*>& order);
// The same for the children of `form` named in `names`; names the form does not hold are passed over.
void setTabChain(QWidget* form, const QStringList& names);

// The window's title label at the top ("LbHeading").
QLabel* headingLabel(const QString& text, QWidget* parent);

// Each box takes no more characters than its text column of `schema`.`table` holds, so a long
// entry stops at the box instead of failing the save.
void fitBoxesToColumns(const QString& schema, const QString& table, const QList<std::pair<QLineEdit*, QString>>& boxes);
// The same for a table named as `schema`.`table` (qualified()); any other name leaves the boxes.
void fitBoxesToColumns(const QString& qualifiedTable, const QList<std::pair<QLineEdit*, QString>>& boxes);
// A date box showing "dd-MMM-yyyy" with a calendar, set to today.
QDateEdit* dayBox(const QString& name, QWidget* parent);
// The working-year rule of a date box: a date before the working financial year's first day
// becomes today's (which is not tested again), one after its last day that last day.
void keepInWorkingYear(QDateEdit* box);
// A sunken label that shows a value no one types (an agent's code, name, serial).
QLabel* shownLabel(const QString& name, QWidget* parent = nullptr);
// The row or column layout of `form` that holds `w` (to put controls beside it), or nullptr.
QBoxLayout* layoutHolding(QWidget* form, QWidget* w);
// A column holding `a` above `b`, centred vertically (Up/Down, Add/Remove).
QBoxLayout* centredPair(QWidget* a, QWidget* b);
// Where Enter in a kind of canvasser leads: for the kind at `others` ("Others", whose name is
// typed) the code box is disabled and the name is next; for any other kind (or none) the code.
QWidget* canvasserKindNext(const QComboBox* kind, int others, QWidget* code, QWidget* name);

}  // namespace circ
