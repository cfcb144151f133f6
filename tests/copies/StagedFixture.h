#pragma once
// Staged rows on top of the amendment fixture: scheduled rows of temp_amendment with their own
// series, and the finalize rows that close amendment days.
#include "AmendmentFixture.h"
#include "copies/core/StagedTransfer.h"

namespace circ::test {

// A row to transfer: `plus` copies on line `l` from day `d` (under `code` when given).
inline StagedRow staged(const CopyLine& l, const QDate& d, int plus, const QString& code = {}) {
  StagedRow r;
  r.line = l;
  r.date = d;
  r.plus = plus;
  r.code = code;
  return r;
}

class StagedFixture : public AmendmentFixture {
 protected:
  // The rows of agent `code` stored under another spelling of its code or of `serial` than the
  // master's, in the copies' tables: "table: code|serial".
  QStringList storedOtherwiseThan(const QString& code, const QString& serial) {
    QStringList out;
    const struct {
      const char *table, *code, *serial;
    } columns[] = {{"amendment", "amendment_agent_code", "amendment_agent_serialno"},
                   {"circ_ag_copy", "agent_code", "agent_serialno"},
                   {"copy_span", "agent_code", "agent_serialno"}};
    for (const auto& c : columns)
      out << storedValues(db(), QString("SELECT DISTINCT CONCAT('%1: ', %2, '|', %3) FROM %1 WHERE %2 = ?"
                                        " AND (BINARY %2 <> ? OR BINARY %3 <> ?)")
                                    .arg(c.table, c.code, c.serial),
                          {code, code, serial});
    return out;
  }
  // A pending scheduled row of unit U01 and product ZAV.
  void stageRow(const QString& code, const QString& agent, const QString& serial, const QString& sub,
                const QString& type, const QString& scheme, const QDate& d, int previous, int plus, int minus,
                int flag = 2) {
    db().exec("INSERT INTO temp_amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_sub_code, amendment_copy_type, amendment_scheme_code,"
              " amendment_date, amendment_previous_copies, amendment_plus, amendment_minus, amendment_total,"
              " amendment_transfer_flag) VALUES ('U01', ?, 'ZAV', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {code, agent, serial, sub, type, scheme, d, previous, plus, minus, previous + plus - minus, flag});
  }
  void closeAmendDay(const QDate& d, const QString& type = "AMEND") {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', 'ZAV', ?, ?)",
              {type, d});
  }
  // The amendment rows of ZAV dated from `from` on as
  // code|agent|sub|scheme|date|previous|plus|minus|total|auto flag, by code.
  QStringList amendments(const QDate& from = QDate(2000, 1, 1)) {
    return storedValues(db(),
                        "SELECT CONCAT_WS('|', amendment_code, amendment_agent_code, amendment_sub_code,"
                        " amendment_scheme_code, amendment_date, amendment_previous_copies, amendment_plus,"
                        " amendment_minus, amendment_total, amendment_auto_flag) FROM amendment"
                        " WHERE amendment_product_code = 'ZAV' AND amendment_date >= ? ORDER BY amendment_code",
                        {from});
  }
  int copiesOf(const QString& agent, const QString& sub, const QString& type, const QString& scheme = {}) {
    return db()
        .scalar("SELECT agent_current_copy FROM circ_ag_copy WHERE unit_code = 'U01' AND agent_product_code = 'ZAV'"
                " AND agent_code = ? AND agent_sub_code = ? AND agent_copy_type = ? AND agent_scheme_code = ?",
                {agent, sub, type, storedText(scheme)})
        .toInt();
  }
};

}  // namespace circ::test
