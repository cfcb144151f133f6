/*
 * Loads the holidays of a unit and product, lets them be edited in a table model and writes them
 * back. loadHolidays makes one read serve both as the list and as the record that replaceHolidays
 * later compares with storage, so the same ShownRecord has to travel from load to save. In
 * between, HolidayList takes the rows through fill, changes them through add and removeHoliday,
 * and gives them back through listed. Filled rows must stand without a gap, because listed and
 * replaceHolidays stop at the first empty one.
 */
#include "masters/core/Holidays.h"

#include <QLocale>

#include "common/core/Audit.h"
#include "common/core/BulkInsert.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"

namespace circ {

QString holidayDayLabel(const QDate& day) {
  if (!day.isValid()) return {};
  // The C locale keeps month and day names English whatever the workstation's language is.
  const QLocale c = QLocale::c();
  return c.toString(day, QStringLiteral("dd-MMMM-yyyy")) + ", " + c.toString(day, QStringLiteral("dddd"));
}

HolidayScope HolidayScope::of(const WorkingYear& year) { return {year.finDb, year.unit, year.product}; }

namespace {
// Every stored holiday of the scope, as the list shows it.
ShownRecord::Part holidaysPart(const HolidayScope& scope) {
  // loadHolidays takes these columns by position. The date order matters too: HolidayList::add
  // finds the place of a new day by looking for the first later one.
  return {"holiday_master",
          {"SELECT holiday_date, holiday_desc, holiday_aff_rec FROM " + qualified(scope.schema, "holiday_master") +
               " WHERE product_code = ? AND unit_code = ? ORDER BY holiday_date",
           {scope.product, scope.unit}}};
}
}  // namespace

QList<Holiday> loadHolidays(Db& db, const HolidayScope& scope, ShownRecord* shown) {
  const ShownRecord read = ShownRecord::read(db, {holidaysPart(scope)});
  QList<Holiday> out;
  for (const QVariantList& r : read.rows()) {
    const QDate d = r.at(0).toDate();
    // A zero date cannot be listed: it would end the list before the rows after it.
    if (!d.isValid()) continue;
    out.append({d, r.at(1).toString(), r.at(2).toInt()});
  }
  // The record keeps the rows skipped above as well, so a later comparison covers everything
  // stored in the scope.
  if (shown) *shown = read;
  return out;
}

void replaceHolidays(Db& db, const HolidayScope& scope, const WorkSession& session, const QList<Holiday>& rows,
                     ShownRecord& shown) {
  const QString table = qualified(scope.schema, "holiday_master");
  // Taken once before the transaction, so all rows carry the same user, date and time, even when
  // the transaction is run again.
  const Stamp s = stamp(session);
  QList<QVariantList> values;
  for (const Holiday& h : rows) {
    if (h.isEmpty()) break;
    values.append({scope.unit, scope.product, sqlDate(h.date), h.desc.trimmed(), h.affRec, s.by, s.date, s.time});
  }
  // The list is written whole: a try that met a deadlock or waited in vain is run again.
  ShownRecord after = shown;
  Transaction::run(db, [&](Transaction& t) {
    // A holiday another workstation stored or removed since the list was read is not lost.
    shown.check(db);
    db.exec("DELETE FROM " + table + " WHERE unit_code = ? AND product_code = ?", {scope.unit, scope.product});
    insertRows(db, table,
               {"unit_code", "product_code", "holiday_date", "holiday_desc", "holiday_aff_rec", "created_by",
                "created_date", "created_time"},
               values);
    // Read before the commit, so the record holds the rows this save wrote and not a later change
    // from another workstation.
    after.retake(db);
    t.commit();
  });
  // Assigned only after the run has ended; an exception on the way leaves `shown` as the caller
  // had it.
  shown = after;
}

HolidayList::HolidayList(QObject* parent) : QAbstractTableModel(parent), rows_(kStartRows) {}

void HolidayList::fill(const QList<Holiday>& stored) {
  beginResetModel();
  // Starts again from 24 empty rows and grows by ten when they run out: 30 stored holidays make a
  // list of 34 rows.
  rows_ = QList<Holiday>(kStartRows);
  for (qsizetype n = 0; n < stored.size(); ++n) {
    if (n >= rows_.size()) rows_.append(QList<Holiday>(kGrowRows));
    rows_[n] = stored[n];
  }
  endResetModel();
}

HolidayList::AddResult HolidayList::add(bool defaultYear, const QDate& day, const QString& typedDesc, bool officeOnly) {
  if (!yearOpenForChanges(defaultYear)) return AddResult::YearClosed;
  if (typedDesc.isEmpty()) {
    info(kNoHolidayDescription);
    return AddResult::NoDescription;
  }
  // The validity test must come first: an invalid day equals the date of an empty row, so rowOf
  // would find one.
  if (!day.isValid() || rowOf(day) >= 0) return AddResult::AlreadyListed;

  // The first empty row, or the place of the first later day (which moves down by one).
  int place = int(rows_.size());
  bool insert = false;
  // With 1 May and 10 May listed, 5 May stops at row 1 and needs a row inserted there; 20 May
  // stops at row 2, which is empty and is filled as it stands.
  for (int r = 0; r < rows_.size(); ++r) {
    if (rows_[r].isEmpty() || rows_[r].date > day) {
      place = r;
      insert = !rows_[r].isEmpty();
      break;
    }
  }
  if (insert) {
    beginInsertRows({}, place, place);
    rows_.insert(place, Holiday{});
    endInsertRows();
  }
  // Must run before the row is written, since the place may lie past the end: with 24 filled rows
  // and a day later than all of them the place is 24, and growing to 34 rows creates it. A day
  // going into the last row also grows the list, which leaves empty rows below it.
  if (place >= rows_.size() - 1) appendEmptyRows(kGrowRows);
  rows_[place] = {day, typedDesc.trimmed(), officeOnly ? 1 : 0};
  emit dataChanged(index(place, 0), index(place, ColumnCount - 1));
  return AddResult::Added;
}

bool HolidayList::confirmRemove(int row) {
  // Checked before asking, so no question appears for a row that does not exist.
  if (row < 0 || row >= rows_.size()) return false;
  if (!platform().ask(kRemoveHolidayQuestion, Icon::Information, Buttons::OkCancel, kAppTitle)) return false;
  removeHoliday(row);
  return true;
}

void HolidayList::removeHoliday(int row) {
  if (row < 0 || row >= rows_.size()) return;
  if (rows_.size() == 1) {
    // The list keeps a row to add into: the last one is emptied instead.
    rows_[0] = Holiday{};
    emit dataChanged(index(0, 0), index(0, ColumnCount - 1));
    return;
  }
  beginRemoveRows({}, row, row);
  // Taking the row out, instead of emptying it, keeps the filled rows without a gap.
  rows_.removeAt(row);
  endRemoveRows();
}

QList<Holiday> HolidayList::listed() const {
  QList<Holiday> out;
  for (const Holiday& h : rows_) {
    if (h.isEmpty()) break;
    out.append(h);
  }
  return out;
}

int HolidayList::rowOf(const QDate& day) const {
  for (int r = 0; r < rows_.size(); ++r)
    if (rows_[r].date == day) return r;
  return -1;
}

void HolidayList::appendEmptyRows(int n) {
  const int first = int(rows_.size());
  // The last index is inclusive: ten rows added to 24 are announced as 24 to 33.
  beginInsertRows({}, first, first + n - 1);
  rows_.append(QList<Holiday>(n));
  endInsertRows();
}

// A valid parent is a cell, and cells of a table have no children, hence 0 here and in
// columnCount.
int HolidayList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int HolidayList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString HolidayList::cellText(int row, int column) const {
  if (row < 0 || row >= rows_.size()) return {};
  const Holiday& h = rows_[row];
  if (h.isEmpty()) return {};
  switch (column) {
    case ColDate: return shortDate(h.date);
    case ColDesc: return h.desc;
    // Only the value 1 is put into words; ColKind gives the number itself.
    case ColOffice: return h.affRec == 1 ? kOfficeOnlyText : QString();
    case ColKind: return QString::number(h.affRec);
    default: return {};
  }
}

QVariant HolidayList::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole && index.column() == ColDate) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant HolidayList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (section == ColDate) return QStringLiteral("Date");
  if (section == ColDesc) return QStringLiteral("Description");
  // The other columns get an empty caption, where the base class would show the column number.
  return QString();
}

}  // namespace circ
