/*
 * Gives derived tests a seeded unit and helpers that write rows by plain INSERT instead of posting
 * them. SetUp stores the agents and the return number series; a test then adds closed days, copy
 * totals and earlier returns as its case needs. Copy rows are followed by a span rebuild, since a
 * direct insert does not go through posting.
 */
#pragma once
// Two agents of unit "U01" in the daily product, the return series, closed billing and
// amendment dates, and copy lines written into the amendment history (spans rebuilt).
#include "common/core/Config.h"
#include "copies/core/CopyPosting.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

namespace circ::test {

class ReturnFixture : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
              " ('U01', 'S1', 'Ravi Stores', 'Kottayam'), ('U01', 'S2', 'Mini Agency', 'Pala'),"
              " ('U01', 'S3', 'Frozen Agency', 'Vaikom')");
    // The accounts differ on purpose: A1 is enabled with margin 2, A2 has the disabled flag set,
    // and A3 carries freeze 'F' with margin 0.
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_margin_copies, agent_disabled, agent_freeze) VALUES ('U01', 'S1', 'A1', 'ZAV', 2, 0, ''),"
              " ('U01', 'S2', 'A2', 'ZAV', 1, 1, ''), ('U01', 'S3', 'A3', 'ZAV', 0, 0, 'F')");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_RET_U01', 'RT000001')");
  }
  void closed(const QString& type, const QDate& d) {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', 'ZAV', ?, ?)",
              {type, d});
  }
  // A row of an agent's copy line in `schema` (the year's unless given).
  void copies(const QString& agent, const QString& sub, const QString& type, const QDate& d, int total,
              const QString& schema = {}) {
    const QString s = schema.isEmpty() ? circDb : schema;
    // The total is the line's whole count from that date, not a change: 10 and later 12 means 12
    // copies, not 22. The schema name is joined into the text because a placeholder can bind only
    // values.
    db().exec("INSERT INTO " + s + ".amendment (unit_code, amendment_code, amendment_product_code,"
              " amendment_agent_code, amendment_sub_code, amendment_copy_type, amendment_date, amendment_total)"
              " VALUES ('U01', ?, 'ZAV', ?, ?, ?, ?, ?)",
              {QString("AM%1").arg(++code_, 6, 10, QChar('0')), agent, sub, type, d, total});
    rebuildCopySpans(db(), s, "U01", "ZAV");
  }
  // The issue day goes into return_entry_date. The code is the caller's and the ZAV_RET_U01 series
  // does not advance. For an agent other than A1, pass its serial too, as the default is S1.
  void storedReturn(const QString& code, const QDate& date, const QDate& issue, const QString& agent, int copies,
                    int sale = 10, int margin = 2, int cancelled = 0, const QString& serial = "S1") {
    db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_entry_date, return_agent_serialno,"
              " return_agent_code, return_product_code, return_copies, return_margin, return_sale_copy,"
              " return_cancel_flag) VALUES ('U01', ?, ?, ?, ?, ?, 'ZAV', ?, ?, ?, ?)",
              {code, date, issue, serial, agent, copies, margin, sale, cancelled});
  }
  // Raised before use and shared by all schemas, so the first row is AM000001 and no code repeats
  // within a test.
  int code_ = 0;
};

}  // namespace circ::test
