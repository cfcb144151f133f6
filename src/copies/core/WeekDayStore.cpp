/*
 * Keeps the standing week-day changes of one unit and product in auto_amendment: a copy change for
 * each day of the week per agent, serial and subscriber, in force from a start date. The list that
 * load returns comes back to save and remove as `listed`, and both compare it with the stored rows
 * inside their transaction before they write, so a row changed elsewhere in between makes them
 * return false. rowsFor turns the lines into the staged rows of one date, and the two free
 * functions at the end serve the printed list and its category choice.
 */
#include "copies/core/WeekDayStore.h"

#include <QSet>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/DateFormat.h"
#include "common/core/Names.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"
#include "common/core/CategoryLookups.h"
#include "copies/core/StagedLines.h"

namespace circ {

namespace {
// Sunday first. The same order runs through WeekDayLine::days, the SELECT lists and the INSERT
// below, and dayIndex must number the days likewise, or figures land on the wrong day.
const char* const kDayColumns[7] = {"amendment_sun", "amendment_mon", "amendment_tue", "amendment_wed",
                                    "amendment_thu", "amendment_fri", "amendment_sat"};
// The copy type given to every line inserted here. The update branch of save leaves the type of an
// existing row as it is, and weekDayListRows needs a copytypemaster row for it, since it joins
// that table inwardly.
const QString kOwnSale = QStringLiteral("CP00000001");
}  // namespace

WeekDayStore::WeekDayStore(CopiesScope scope) : s_(std::move(scope)) {}

// Cancelled lines are left out. The subscriber is joined with LEFT JOIN, so a line whose
// subscriber record is absent is still listed.
QVector<WeekDayLine> WeekDayStore::load(Db& db) const {
  BulkReader q(db,
               "SELECT a.amendment_agent_code, a.amendment_agent_slno, a.amendment_sub_code, " + lineNameSql("sm") +
                   ", a.amendment_sun, a.amendment_mon, a.amendment_tue, a.amendment_wed, a.amendment_thu,"
                   " a.amendment_fri, a.amendment_sat, a.amendment_from_date, a.amendment_code FROM " +
                   qualified(s_.schema, "auto_amendment") + " a LEFT JOIN " +
                   qualified(s_.schema, "circ_subscribermaster") +
                   " sm ON sm.sub_code = a.amendment_sub_code AND sm.unit_code = a.unit_code"
                   " WHERE a.unit_code = ? AND a.amendment_product_code = ? AND a.amendment_cancel_flag = 0",
               {s_.unit, s_.product});
  QVector<WeekDayLine> out;
  while (q.next()) {
    WeekDayLine l;
    l.agentCode = q.text(0);
    l.agentSerial = q.text(1);
    l.subCode = q.text(2);
    l.name = q.text(3);
    // The days fill columns 4 to 10: Wednesday, d = 3, is read from column 7.
    for (int d = 0; d < 7; ++d) l.days[d] = q.toInt(4 + d);
    l.from = q.date(11);
    l.lineNo = q.toInt(12);
    out << l;
  }
  // The query has no ORDER BY; the order is made here, and lines that compare equal stay in the
  // order they were fetched.
  std::stable_sort(out.begin(), out.end(), [](const WeekDayLine& a, const WeekDayLine& b) {
    return agentThenLineBefore(a.agentCode, a.subCode, b.agentCode, b.subCode);
  });
  return out;
}

namespace {

// Identity of a line for matching written lines with listed ones. The separator keeps neighbouring
// codes apart: "A1" with "2" and "A" with "12" would otherwise give the same key.
QString lineKey(const WeekDayLine& l) {
  return codeKey(storedText(l.agentCode)) + QChar(0x1f) + codeKey(storedText(l.agentSerial)) + QChar(0x1f) +
         codeKey(storedText(l.subCode));
}

// The stored rows of `lines`' keys, as the window listed them: a key not listed is shown as no row.
ShownRecord shownRows(const CopiesScope& s, const QVector<WeekDayLine>& lines, const QVector<WeekDayLine>& listed) {
  QStringList tuples;
  QVariantList params{s.unit, s.product};
  QSet<QString> keys;
  // A key given twice is asked for once, so tuples and bound values stay in step, three values to
  // a tuple.
  for (const WeekDayLine& l : lines) {
    if (keys.contains(lineKey(l))) continue;
    keys.insert(lineKey(l));
    tuples << QStringLiteral("(?, ?, ?)");
    params << storedText(l.agentCode) << storedText(l.agentSerial) << storedText(l.subCode);
  }
  // An empty IN () is not valid SQL, so with no lines there is nothing to query or compare.
  if (tuples.isEmpty()) return ShownRecord::of({}, {});
  QList<QVariantList> shown;
  for (const WeekDayLine& l : listed) {
    if (!keys.contains(lineKey(l))) continue;
    // Values must follow the column order of the SELECT below: three codes, seven days, then the
    // start date.
    QVariantList r{l.agentCode, l.agentSerial, l.subCode};
    for (int d : l.days) r << d;
    r << l.from;
    shown << r;
  }
  QStringList days;
  for (const char* d : kDayColumns) days << QString::fromLatin1(d);
  return ShownRecord::of(
      {ShownRecord::partOf({"SELECT amendment_agent_code, amendment_agent_slno, amendment_sub_code, " + days.join(", ") +
                                ", amendment_from_date FROM " + qualified(s.schema, "auto_amendment") +
                                " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_cancel_flag = 0"
                                " AND (amendment_agent_code, amendment_agent_slno, amendment_sub_code) IN (" +
                                tuples.join(", ") + ")",
                            params})},
      {shown});
}

}  // namespace

// Writes the lines not marked Stored, all or none. False means a row of theirs no longer matches
// `listed` and nothing was written; the caller then needs a fresh load.
bool WeekDayStore::save(Db& db, const QVector<WeekDayLine>& lines, const QVector<LineMark>& marks,
                        const QVector<WeekDayLine>& listed) const {
  const QString table = qualified(s_.schema, "auto_amendment");
  QVector<WeekDayLine> written;
  // Only lines to be written are compared, so a change elsewhere to an untouched line does not
  // stop the save. value(i) also copes with a `marks` shorter than `lines`.
  for (int i = 0; i < lines.size(); ++i)
    if (marks.value(i) != LineMark::Stored) written << lines[i];
  const ShownRecord shown = shownRows(s_, written, listed);
  bool saved = false;
  Transaction::run(db, [&](Transaction& t) {
    // The body can be run again after a deadlock, so the result of an earlier try is cleared
    // first.
    saved = false;
    if (!shown.stillAsShown(db)) return;
    const Stamp st = stamp(s_.session);
    for (int i = 0; i < lines.size(); ++i) {
      if (marks.value(i) == LineMark::Stored) continue;
      const WeekDayLine& l = lines[i];
      // Bound by position: seven values here, seven days, the start date and one stamp make the 18
      // of VALUES; the second stamp feeds the three modified_ columns. A new row thus gets only
      // its created_ stamp, while an existing row keeps that stamp and its amendment_code.
      QVariantList p{s_.unit, l.lineNo, s_.product, storedText(l.agentCode), kOwnSale, storedText(l.agentSerial),
                     storedText(l.subCode)};
      for (int d : l.days) p << d;
      p << l.from << st.by << st.date << st.time << st.by << st.date << st.time;
      db.exec("INSERT INTO " + table +
                  " (unit_code, amendment_code, amendment_product_code, amendment_agent_code, amendment_copy_type,"
                  " amendment_agent_slno, amendment_sub_code, amendment_sun, amendment_mon, amendment_tue,"
                  " amendment_wed, amendment_thu, amendment_fri, amendment_sat, amendment_from_date, created_by,"
                  " created_date, created_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                  " ON DUPLICATE KEY UPDATE amendment_sun = VALUES(amendment_sun), amendment_mon = VALUES(amendment_mon),"
                  " amendment_tue = VALUES(amendment_tue), amendment_wed = VALUES(amendment_wed),"
                  " amendment_thu = VALUES(amendment_thu), amendment_fri = VALUES(amendment_fri),"
                  " amendment_sat = VALUES(amendment_sat), amendment_from_date = VALUES(amendment_from_date),"
                  " modified_by = ?, modified_date = ?, modified_time = ?",
              p);
    }
    t.commit();
    // Set after the commit, so a commit that throws is never reported as saved.
    saved = true;
  });
  return saved;
}

// Deletes the row outright instead of setting its cancel flag. A line that was neither listed nor
// stored matches as no row, so the result is true although nothing is deleted.
bool WeekDayStore::remove(Db& db, const WeekDayLine& line, const QVector<WeekDayLine>& listed) const {
  const ShownRecord shown = shownRows(s_, {line}, listed);
  bool removed = false;
  Transaction::run(db, [&](Transaction& t) {
    removed = false;
    if (!shown.stillAsShown(db)) return;
    db.exec("DELETE FROM " + qualified(s_.schema, "auto_amendment") +
                " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_agent_code = ?"
                " AND amendment_agent_slno = ? AND amendment_sub_code = ?",
            {s_.unit, s_.product, storedText(line.agentCode), storedText(line.agentSerial), storedText(line.subCode)});
    t.commit();
    removed = true;
  });
  return removed;
}

// Reads the one column of the date's week day: for a Wednesday, a.amendment_wed. A line counts
// from its start date inclusive; a day holding 0 or NULL gives no row, while a negative figure
// passes the test.
QVector<ListedStagedRow> WeekDayStore::rowsFor(Db& db, const QDate& day) const {
  const QString value = QStringLiteral("a.") + kDayColumns[dayIndex(day)];
  return signedChangesOn(db, s_, "auto_amendment", value,
                         "a.amendment_cancel_flag = 0 AND a.amendment_from_date <= ? AND " + value + " <> 0", {day},
                         day);
}

}  // namespace circ

namespace circ {

// The inner joins drop a line whose agent, copy type or agent details for the product are missing;
// without a subscriber or promoter record it still appears.
QList<QVariantList> weekDayListRows(Db& db, const WeekDayListChoice& c, const WorkingYear& year) {
  const QString schema = year.finDb;
  QString sql = "SELECT a.amendment_agent_code, CONCAT(IFNULL(m.agent_name, ''), ', ', IFNULL(m.agent_location, '')), " +
                lineNameSql("sm") +
                ", a.amendment_sun, a.amendment_mon, a.amendment_tue, a.amendment_wed, a.amendment_thu,"
                " a.amendment_fri, a.amendment_sat, IFNULL(fp.promoter_name, ''), a.created_by, a.created_date,"
                " a.amendment_from_date FROM " +
                qualified(schema, "auto_amendment") + " a JOIN " + qualified(schema, "circ_agmaster") +
                " m ON m.agent_slno = a.amendment_agent_slno AND m.unit_code = ? JOIN " +
                qualified(schema, "copytypemaster") + " ct ON ct.copy_code = a.amendment_copy_type LEFT JOIN " +
                qualified(schema, "circ_subscribermaster") +
                " sm ON sm.sub_code = a.amendment_sub_code AND sm.unit_code = ? JOIN " +
                qualified(schema, "circ_agdetails") +
                " d ON d.agent_serialno = m.agent_slno AND d.unit_code = ? AND d.agent_product_code = ? LEFT JOIN " +
                qualified(schema, "fieldpromoter") +
                " fp ON fp.promoter_code = d.agent_promoter_code AND fp.unit_code = ? AND fp.promoter_product_code = ?"
                " WHERE a.amendment_product_code = ? AND a.unit_code = ? AND a.amendment_cancel_flag = 0";
  // In the order of the question marks; the last pair is product before unit, unlike the joins.
  // The optional filter comes after them, so its code is simply appended.
  QVariantList p{c.unit, c.unit, c.unit, year.product, c.unit, year.product, year.product, c.unit};
  // A blank code, or a category other than these two, lists every line.
  if (!c.code.trimmed().isEmpty() && (c.category == "Promoter" || c.category == "Edition")) {
    sql += c.category == "Promoter" ? " AND d.agent_promoter_code = ?" : " AND d.agent_edition_code = ?";
    p << c.code.trimmed();
  }
  sql += " ORDER BY a.amendment_code";
  BulkReader q(db, sql, p);
  QList<QVariantList> out;
  // Creator names by id, so each distinct creator is looked up once however many lines they made.
  QHash<QString, QString> users;
  while (q.next()) {
    const QString by = q.text(11);
    if (!users.contains(by)) users[by] = UserNameById(by, year.masterDb);
    QVariantList r{QString::number(out.size() + 1), q.text(0), q.text(1), q.text(2)};
    // Columns 3 to 9 hold the days. A 5 on Monday goes out as the number 5, on Friday as the text
    // "5", and a 0 on either day as an empty cell.
    for (int d = 0; d < 7; ++d) {
      const int v = q.toInt(3 + d);
      // Sunday to Wednesday are numbers, Thursday to Saturday text, as the sheet has always held them.
      r << (v == 0 ? QVariant() : d < 4 ? QVariant(v) : QVariant(QString::number(v)));
    }
    r << q.text(10) << users[by] << shortDate(q.date(12)) << shortDate(q.date(13));
    out << r;
  }
  return out;
}

// Any category other than "Promoter" gets the editions, those whose master edition is `unit` for
// the product of `year`.
LookupRequest weekDayCategoryLookup(const WorkingYear& year, const QString& category, const QString& unit) {
  if (category == "Promoter")
    return productPromoterLookup(year, unit);
  return {"SELECT edition_code, edition_name FROM " + qualified(year.finDb, "circ_edition") +
              " WHERE edition_master_edition = ? AND edition_product_code = ? ORDER BY edition_name",
          {unit, year.product}, 2, "Edition", 4000, {{0, "Edition Code"}, {4000, "Edition Name"}}};
}

}  // namespace circ
