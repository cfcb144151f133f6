#include "common/core/AccountHeads.h"

#include "common/core/Audit.h"

namespace circ {

QString CreateAccountHead(Db& db, const WorkingYear& year, const WorkSession& session, const QString& groupCode,
                          QString& name, int systemMade, const QString& subNo) {
  name = name.trimmed().toUpper();
  const QString table = qualified(year.accDb, "acc_accountheads");
  const QString prefix = groupCode.left(10);

  // The group's own rows (of either company) are locked first: a second workstation creating a
  // head under the same group waits here until this transaction ends. Only those rows are
  // locked, so heads of other groups are created at the same time.
  const bool groupExists =
      db.query("SELECT ac_code FROM " + table + " WHERE ac_code = ? FOR UPDATE", {groupCode}).next();
  // Locking reads see what other workstations have committed, whatever the caller's
  // transaction has read before.
  if (db.query("SELECT 1 FROM " + table + " WHERE ac_name = ? LIMIT 1 LOCK IN SHARE MODE", {name}).next())
    throw AccountHeadError(kAccountNameDuplicate);
  if (!groupExists) throw AccountHeadError(kAccountGroupNotFound);

  QSqlQuery top = db.query("SELECT ac_code FROM " + table +
                               " WHERE ac_comp_code = 'ZQ' AND ac_code LIKE ? AND LEFT(ac_code, 10) = ?"
                               " ORDER BY ac_code DESC LIMIT 1 FOR UPDATE",
                           {likeLiteral(prefix) + "%", prefix});
  // Without any "ZQ" code under the group's first ten digits there is nothing to number from.
  if (!top.next()) throw AccountHeadError(kAccountGroupNotFound);
  const QString highest = top.value(0).toString();
  bool ok = false;
  const int last = highest.right(5).toInt(&ok);
  if (!ok || highest.size() < 5) throw DbError("Account code " + highest + " does not end in five digits.   ");
  if (last >= 99999) throw AccountHeadError(kAccountGroupFull);
  const QString code = prefix + QString("%1").arg(last + 1, 5, 10, QChar('0'));

  const Stamp s = stamp(session);
  db.exec("INSERT INTO " + table +
              " (ac_comp_code, ac_code, ac_name, ac_system_made, ac_sub_no, created_by, created_date, created_time)"
              " VALUES ('ZQ', ?, ?, ?, ?, ?, ?, ?)",
          {code, name, systemMade, subNo, s.by, s.date, s.time});
  return code;
}

}  // namespace circ
