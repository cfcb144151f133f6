#pragma once
// The holidays of one unit and product as the holiday window edits them: a working list kept in
// memory (and shown as the window's grid), which Save writes back whole, replacing every stored
// row of the unit and product in one transaction.
#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>

#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

struct Holiday {
  QDate date;       // invalid: an empty row
  QString desc;
  int affRec = 0;   // 0: not published that day; 1: the office alone is closed
  bool isEmpty() const { return !date.isValid(); }
  bool operator==(const Holiday&) const = default;
};

inline const QString kOfficeOnlyText = QStringLiteral("Applicable To Office Only");
inline const QString kNoHolidayDescription = QStringLiteral("Please enter the holiday description.   ");
inline const QString kRemoveHolidayQuestion = QStringLiteral("Do You want to remove this item");
inline const QString kHolidaySaveFailed = QStringLiteral("Updation not completed. Please Try Once again.   ");

// The day as the window's label shows it: "15-August-2012, Wednesday".
QString holidayDayLabel(const QDate& day);

// Which stored list: the schema of the year, the unit and the product.
struct HolidayScope {
  QString schema, unit, product;
  // The year's schema, unit and product.
  static HolidayScope of(const WorkingYear& year);
};

// The stored holidays of the scope, in date order; `shown`, when given, receives them as read,
// which a save of the list compares with.
QList<Holiday> loadHolidays(Db& db, const HolidayScope& scope, ShownRecord* shown = nullptr);
// Deletes every stored holiday of the scope and inserts `rows` (descriptions trimmed), stamped
// with the user and the clock, all in one transaction, while the scope's holidays are stored as
// `shown` (which then holds them as this save stored them): on a DbError, or ChangedElsewhere
// (a holiday stored, changed or removed elsewhere since the list was read), nothing has changed.
void replaceHolidays(Db& db, const HolidayScope& scope, const WorkSession& session, const QList<Holiday>& rows,
                     ShownRecord& shown);

// The working list: a header row of captions over rows that run without a gap from the first
// down; the first empty row ends the list. It starts with 24 empty rows and gains 10 whenever a
// day has to go into the last row or past it.
class HolidayList : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { ColNone = 0, ColDate = 1, ColDesc = 2, ColOffice = 3, ColKind = 4, ColumnCount = 5 };
  static constexpr int kStartRows = 24;
  static constexpr int kGrowRows = 10;

  explicit HolidayList(QObject* parent = nullptr);

  // The stored rows, in the order given, under 24 empty rows' worth of list.
  void fill(const QList<Holiday>& stored);

  enum class AddResult { Added, YearClosed, NoDescription, AlreadyListed };
  // Puts the day before the first later day (or into the first empty row), so a list in date
  // order stays so. Refusals of the year (`defaultYear` false) and of a missing description are shown; a day that
  // is already listed changes nothing, silently. A description of blanks alone is accepted.
  AddResult add(bool defaultYear, const QDate& day, const QString& typedDesc, bool officeOnly);

  // Asks before removing the row; the rows below move up. The list keeps one row at least.
  bool confirmRemove(int row);
  void removeHoliday(int row);

  // The filled rows, from the first down to the first empty one.
  QList<Holiday> listed() const;
  const Holiday& at(int row) const { return rows_.at(row); }
  // The row holding the day, or -1.
  int rowOf(const QDate& day) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  QString cellText(int row, int column) const;

 private:
  void appendEmptyRows(int n);
  QList<Holiday> rows_;
};

}  // namespace circ
