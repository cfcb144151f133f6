/*
 * Seeds a small set of units, accounts and sale types for tests over the other-sales charts, then
 * lets each test add its own orders and minus amendments. The seed runs in SetUp, and the helpers
 * write through the same db(), so their codes should match seeded ones if the joins are to find
 * names. plainDrops reads the amendments back in one plain joined query, giving a test rows to
 * hold against a chart's drill list. The static row heads repeat seeded names and must change with
 * them.
 */
#pragma once
// Units U01 "Kottayam", U02 "Pala" (both the user's, by priority) and U03 of another user; the
// sub-editions E1, E2 of U01 and E9 of U02; promoters P1, P2 of U01; agents A1 (edition E1,
// promoter P1), A2 (E2, P2) in U01 and B1 in U02; sale types CP01 "Pure Sale", CP02 "Sponsor"
// and CP03 "Retained Sale".
#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "othersales/core/ChartDrill.h"
#include "othersales/core/OtherSalesCharts.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

namespace circ::test {

class ChartFixture : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    const QString um = qualified(masterDb, "unitmaster"), ua = qualified(masterDb, "unitaccess");
    // Access and unit rows already present are removed, so the three units below are the only ones
    // a test sees.
    db().exec("DELETE FROM " + ua);
    db().exec("DELETE FROM " + um);
    db().exec("INSERT INTO " + um +
              " (unit_code, unit_name, unit_priority, unit_app_circ) VALUES ('U01', 'Kottayam', 1, 0),"
              " ('U02', 'Pala', 2, 0), ('U03', 'Thodupuzha', 3, 0)");
    // U02 goes in before U01 although U01 has the lower priority number, so a list in insertion
    // order differs from one by priority.
    db().exec("INSERT INTO " + ua + " (user_id, unit_code) VALUES (1, 'U02'), (1, 'U01'), (2, 'U03')");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_priority,"
              " product_active, product_isvisible) VALUES ('ZAV', 'Daily', 1, 1, 0, 0)");
    // Code order gives E1, E2 while name order gives East (E2), West (E1), so the two sortings can
    // be told apart.
    db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
              " VALUES ('E2', 'East', 'U01', 'ZAV'), ('E1', 'West', 'U01', 'ZAV'), ('E9', 'Hills', 'U02', 'ZAV')");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES"
              " ('U01', 'P1', 'Joseph', 'ZAV'), ('U01', 'P2', 'Mary', 'ZAV')");
    // Serial S1 exists in both U01 and U02, so a join on the serial must also match the unit or
    // Ravi Stores and Hill Stall get mixed.
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location,"
              " agent_phone) VALUES ('U01', 'S1', 'Ravi Stores', 'Market', '111'),"
              " ('U01', 'S2', 'Mini Agency', 'Pala Road', '222'), ('U02', 'S1', 'Hill Stall', 'Top', '333')");
    // B1 has an empty promoter code, which matches no fieldpromoter row: its promoter name reads
    // as NULL in plainDrops.
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_edition_code, agent_promoter_code) VALUES ('U01', 'S1', 'A1', 'ZAV', 'E1', 'P1'),"
              " ('U01', 'S2', 'A2', 'ZAV', 'E2', 'P2'), ('U02', 'S1', 'B1', 'ZAV', 'E9', '')");
    db().exec("DELETE FROM copytypemaster");
    // CP02 is not flagged as other sale and CP04 is disabled, which leaves CP01 and CP03, the two
    // that saleTypes() returns.
    db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_other_sale, copy_show_in_amend,"
              " copy_disable, copy_priority) VALUES ('CP01', 'Pure Sale', 1, 0, 0, 1), ('CP02', 'Sponsor', 0, 1, 0, 2),"
              " ('CP03', 'Retained Sale', 1, 0, 0, 3), ('CP04', 'Old Sale', 1, 0, 1, 4)");
  }

  struct Order {
    QString code;
    QString unit = "U01";
    QString saleType = "CP01";
    QDate canvassed;
    QDate created;
    int crm = 1;
    int started = 1;
    QVariant copies = 0;
    int type = 0;
    QString region;
    QString promoter;
    int cancelled = 0;
    QString product = "ZAV";
  };
  // Values are bound in column order, not in the order of the struct's members. An order with no
  // valid created date takes the canvassed date for both columns. Null strings are turned into
  // empty ones because Qt would bind a null QString as SQL NULL.
  void addOrder(const Order& o) {
    db().exec("INSERT INTO circ_jx (unit_code, jx_code, jx_pdt_code, jx_copy_type, jx_cancel_flag, jx_crm_flag,"
              " jx_start_flag, jx_copies, jx_type, jx_can_date, created_date, jx_agent_region_code, jx_fs_code)"
              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {o.unit, o.code, o.product, o.saleType, o.cancelled, o.crm, o.started, o.copies, o.type, o.canvassed,
               o.created.isValid() ? o.created : o.canvassed, o.region.isNull() ? QString("") : o.region,
               o.promoter.isNull() ? QString("") : o.promoter});
  }

  // A minus amendment of product ZAV.
  void addDrop(const QString& code, const QString& unit, const QString& agent, const QString& type, const QDate& d,
               int minus, int autoFlag = 0, const QString& sub = QString("")) {
    // The minus is also stored as the previous copies with a total of 0, so a drop of 5 reads as 5
    // copies going down to none.
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_sub_code, amendment_copy_type, amendment_date, amendment_previous_copies, amendment_minus,"
              " amendment_total, amendment_auto_flag) VALUES (?, ?, 'ZAV', ?, ?, ?, ?, ?, ?, 0, ?)",
              {unit, code, agent, sub.isNull() ? QString("") : sub, type, d, minus, minus, autoFlag});
  }

  static QList<ChartRowHead> bothUnits() { return {{"U01", "Kottayam"}, {"U02", "Pala"}}; }
  static QList<ChartRowHead> saleTypes() { return {{"CP01", "Pure Sale"}, {"CP03", "Retained Sale"}}; }
  // The minus amendments of `f` read plainly, their accounts and names joined per amendment and
  // ordered by the server (`order`): the group (`group`, two columns), then the list's fourteen
  // fields; `row` limits them to a region or promoter.
  QSqlQuery plainDrops(const DrillFilter& f, const QString& group, const QString& order, const QString& row) {
    // Each list becomes a quoted IN list: U01 and U02 give 'U01', 'U02'.
    const QString units = "'" + f.units.join("', '") + "'", types = "'" + f.copyTypes.join("', '") + "'";
    // The unit and the sale type are inner joins, so an amendment lacking either is left out; the
    // left joins keep one whose agent, subscriber, edition or promoter is not found, with NULL
    // names. Both end dates count. `group`, `order` and `row` are SQL text using the aliases here,
    // and `row` has to begin with " AND" or be empty, as it is appended straight to the WHERE
    // clause.
    return db().query(
        "SELECT " + group + ", t.copy_name, a.amendment_agent_code, m.agent_name, m.agent_location, m.agent_phone,"
        " a.amendment_minus, a.amendment_sub_code, s.sub_name, s.sub_add1, s.sub_phone, a.unit_code, e.edition_name,"
        " f.promoter_name FROM amendment a JOIN " + qualified(masterDb, "unitmaster") + " u ON u.unit_code = a.unit_code"
        " JOIN copytypemaster t ON t.copy_code = a.amendment_copy_type"
        " LEFT JOIN circ_subscribermaster s ON s.unit_code = a.unit_code AND s.sub_code = a.amendment_sub_code"
        " LEFT JOIN circ_agdetails d ON d.unit_code = a.unit_code AND d.agent_code = a.amendment_agent_code"
        " AND d.agent_product_code = 'ZAV' LEFT JOIN fieldpromoter f ON f.unit_code = a.unit_code"
        " AND f.promoter_code = d.agent_promoter_code AND f.promoter_product_code = 'ZAV' LEFT JOIN circ_edition e"
        " ON e.edition_code = d.agent_edition_code AND e.edition_product_code = 'ZAV' AND e.edition_master_edition IN (" +
        units + ") LEFT JOIN circ_agmaster m ON m.unit_code = a.unit_code AND m.agent_slno = d.agent_serialno"
        " WHERE a.unit_code IN (" + units + ") AND a.amendment_product_code = 'ZAV' AND a.amendment_minus > 0"
        " AND a.amendment_date BETWEEN ? AND ? AND a.amendment_copy_type IN (" + types + ")" +
        (f.avoidAuto ? " AND a.amendment_auto_flag = 0" : "") + row + " ORDER BY " + order,
        {f.from, f.to});
  }
};

}  // namespace circ::test
