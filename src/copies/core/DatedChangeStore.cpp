/*
 * Reads, saves and hands on the dated changes of one unit and product. A save first gathers the
 * marked changes and what the window had listed for their lines, then compares that with the
 * stored rows inside the transaction, and writes only if they agree. A saved row has its transfer
 * flag at 0 after an update, which is the state rowsFor selects.
 */
#include "copies/core/DatedChangeStore.h"

#include <QSet>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ShownRecord.h"
#include "copies/core/StagedLines.h"

namespace circ {

SpecificDateStore::SpecificDateStore(CopiesScope scope) : s_(std::move(scope)) {}

// The left join keeps a change whose sub code has no subscriber row. The order is made here and
// not in the SQL, with agentThenLineBefore as the one rule for it.
QVector<DatedChange> SpecificDateStore::load(Db& db) const {
  BulkReader q(db,
               "SELECT a.amendment_agent_code, a.amendment_agent_slno, a.amendment_sub_code, " + lineNameSql("sm") +
                   ", a.amendment_copies, a.amendment_date FROM " + qualified(s_.schema, "spec_amendment") +
                   " a LEFT JOIN " + qualified(s_.schema, "circ_subscribermaster") +
                   " sm ON sm.sub_code = a.amendment_sub_code AND sm.unit_code = a.unit_code"
                   " WHERE a.unit_code = ? AND a.amendment_product_code = ?",
               {s_.unit, s_.product});
  QVector<DatedChange> out;
  while (q.next()) out << DatedChange{q.text(0), q.text(1), q.text(2), q.text(3), q.toInt(4), q.date(5)};
  std::stable_sort(out.begin(), out.end(), [](const DatedChange& a, const DatedChange& b) {
    return agentThenLineBefore(a.agentCode, a.subCode, b.agentCode, b.subCode);
  });
  return out;
}

namespace {

// A line as the table keys it: its agent and sub code.
QString lineKey(const DatedChange& c) {
  // The separator keeps the two codes apart: agent "A1" with sub "2" would otherwise give the same
  // key as agent "A" with sub "12".
  return codeKey(storedText(c.agentCode)) + QChar(0x1f) + codeKey(storedText(c.subCode));
}

// The stored rows of the written lines' keys, as the window listed them.
ShownRecord shownRows(const CopiesScope& s, const QVector<DatedChange>& written, const QVector<DatedChange>& listed) {
  QStringList tuples;
  QVariantList params{s.unit, s.product};
  QSet<QString> keys;
  for (const DatedChange& c : written) {
    // A line marked twice adds one tuple, so the placeholders and the bound values stay in step.
    if (keys.contains(lineKey(c))) continue;
    keys.insert(lineKey(c));
    tuples << QStringLiteral("(?, ?)");
    params << storedText(c.agentCode) << storedText(c.subCode);
  }
  // With nothing to write, the query below would end in an empty IN list, which is not valid SQL.
  if (tuples.isEmpty()) return ShownRecord::of({}, {});
  QList<QVariantList> shown;
  // The values follow the column order of the SELECT below and must change with it. A new line
  // adds no row here although its key is queried, so a row stored for it meanwhile shows up as a
  // difference.
  for (const DatedChange& c : listed)
    if (keys.contains(lineKey(c))) shown << QVariantList{c.agentCode, c.agentSerial, c.subCode, c.copies, c.date};
  return ShownRecord::of(
      {ShownRecord::partOf({"SELECT amendment_agent_code, amendment_agent_slno, amendment_sub_code, amendment_copies,"
                            " amendment_date FROM " + qualified(s.schema, "spec_amendment") +
                                " WHERE unit_code = ? AND amendment_product_code = ?"
                                " AND (amendment_agent_code, amendment_sub_code) IN (" + tuples.join(", ") + ")",
                            params})},
      {shown});
}

}  // namespace

bool SpecificDateStore::save(Db& db, const QVector<DatedChange>& changes, const QVector<int>& marks,
                             const QVector<DatedChange>& listed) const {
  const QString table = qualified(s_.schema, "spec_amendment");
  QVector<DatedChange> written;
  // value(i) gives 0 past the end of marks, so a change without a mark is left out.
  for (int i = 0; i < changes.size(); ++i)
    if (marks.value(i) == 1 || marks.value(i) == 2) written << changes[i];
  const ShownRecord shown = shownRows(s_, written, listed);
  bool saved = false;
  Transaction::run(db, [&](Transaction& t) {
    // Reset on entry, so that a repeated run of this body cannot keep an earlier run's result.
    saved = false;
    if (!shown.stillAsShown(db)) return;
    const Stamp st = stamp(s_.session);
    for (int i = 0; i < changes.size(); ++i) {
      // The same test as the one that filled `written`, so the lines stored are exactly those just
      // compared.
      if (marks.value(i) != 1 && marks.value(i) != 2) continue;
      const DatedChange& c = changes[i];
      // The number is the position in the whole list: if the first of three changes is unmarked,
      // the others get 2 and 3. On a stored line the number, agent serial and created columns keep
      // their values.
      db.exec("INSERT INTO " + table +
                  " (unit_code, amendment_slno, amendment_product_code, amendment_copy_type, amendment_agent_code,"
                  " amendment_agent_slno, amendment_sub_code, amendment_date, amendment_copies, created_by,"
                  " created_date, created_time) VALUES (?, ?, ?, 'CP00000001', ?, ?, ?, ?, ?, ?, ?, ?)"
                  " ON DUPLICATE KEY UPDATE amendment_copies = VALUES(amendment_copies),"
                  " amendment_date = VALUES(amendment_date), amendment_transfer_flag = 0,"
                  " modified_by = ?, modified_date = ?, modified_time = ?",
              {s_.unit, i + 1, s_.product, storedText(c.agentCode), storedText(c.agentSerial), storedText(c.subCode),
               c.date, c.copies, st.by, st.date, st.time, st.by, st.date, st.time});
    }
    t.commit();
    // Set after the commit, so true is not reported for rows that were not committed.
    saved = true;
  });
  return saved;
}

// The day is passed twice, once for the placeholder in the condition and once as the call's own
// day argument.
QVector<ListedStagedRow> SpecificDateStore::rowsFor(Db& db, const QDate& day) const {
  return signedChangesOn(db, s_, "spec_amendment", "a.amendment_copies",
                         "a.amendment_date = ? AND a.amendment_transfer_flag = 0", {day}, day);
}

}  // namespace circ
