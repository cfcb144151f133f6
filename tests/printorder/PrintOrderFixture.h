#pragma once
// A small unit whose print order is worked out by hand in the tests: agents of the daily in
// three editions (two of them named alike) and none, routes, areas with and without an area
// group, promoters, hidden, frozen and stall agencies, and the evening paper's agents.
#include <QDate>

#include "common/core/SchemaLoader.h"
#include "copies/core/CopyPosting.h"
#include "printorder/core/PrintOrder.h"
#include "support/DbTest.h"

namespace circ::test {

inline const QDate kDay(2012, 12, 10);  // a Monday

class PrintOrderTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    runSqlFile(db(), CIRC_TEST_SOURCE_DIR "/printorder/neighbour_tables.sql", circDb);
    Db& d = db();
    d.exec(
        "INSERT INTO productmaster (product_code, product_name, product_bonus_copy) VALUES"
        " ('ZAV', 'ZAVORA DAILY', 10), ('BRV', 'BRIVO', 10)");
    d.exec(
        "INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code) VALUES"
        " ('E1', 'CITY', 'U01', 'ZAV'), ('E2', 'RURAL', 'U01', 'ZAV'), ('E3', 'CITY', 'U01', 'ZAV'),"
        " ('EB', 'EVENING', 'U01', 'BRV'), ('EX', 'AAA ELSEWHERE', 'U02', 'ZAV')");
    d.exec(
        "INSERT INTO circ_vehiclemaster (unit_code, vehicle_code, vehicle_name, vehicle_product_code) VALUES"
        " ('U01', 'V1', 'NORTH RUN', 'ZAV'), ('U01', 'V2', 'SOUTH RUN', 'ZAV'), ('U01', 'V3', 'WEEKLY RUN', 'WKLY')");
    d.exec(
        "INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area) VALUES"
        " ('AR1', 'TOWN', 'U01', 'ZAV', 'AG1'), ('AR1', 'TOWN WEEKLY', 'U01', 'WKLY', 'AG2'),"
        " ('AR2', 'VILLAGE', 'U01', 'ZAV', NULL), ('AR3', 'HILLS', 'U01', 'ZAV', 'AG2')");
    d.exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('AG1', 'TOWN GROUP'), ('AG2', 'HILL GROUP')");
    // A scheme's own copy type: A01's scheme line.
    d.exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code) VALUES"
           " ('CP00000077', 'SCHEME LINE', 1, 'SCHM1')");
    d.exec(
        "INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES"
        " ('U01', 'P1', 'SURESH', 'ZAV'), ('U01', 'P2', 'ANIL', 'ZAV'), ('U01', 'PB', 'BINU', 'BRV')");

    // code, serial, name, place, edition, route, area, promoter, stall, use flag, frozen
    agent("A01", "S01", "RAMAN", "KOCHI", "E1", "V1", "AR1", "P1");
    agent("A02", "S02", "GOPI", "ALUVA", "E2", "V1", "AR2", "P1");
    agent("A03", "S03", "MANI", "KALADY", "E3", "V2", "AR1", "P2");
    agent("A04", "S04", "NO EDITION", "ANGAMALY", "", "", "", "");
    agent("A05", "S05", "ALL ZERO", "PERUMBAVOOR", "E1", "V1", "AR1", "P1");
    agent("A06", "S06", "HIDDEN", "MUVATTUPUZHA", "E1", "V1", "AR1", "P1", 0, 1);
    agent("A07", "S07", "FROZEN STALL", "KOTHAMANGALAM", "E2", "V2", "AR3", "P2", 1, 0, "F");
    agent("A08", "S08", "STALL", "PIRAVOM", "E2", "V2", "AR3", "P2", 1);
    agent("A09", "S09", "FLAGGED ROW", "THRISSUR", "E2", "V2", "AR3", "P2");

    // code, agent, serial, copy type, sub code, scheme, date, total, use flag
    amend("AM0001", "A01", "S01", "CP00000001", "DEFA01", "", 1, 6);
    amend("AM0002", "A01", "S01", "CP00000001", "SUB01", "", 2, 5);
    amend("AM0003", "A01", "S01", "CP00000077", "DEFA01", "SCH1", 3, 3);
    amend("AM0004", "A01", "S01", "CP00000003", "DEFA01", "", 4, 2);
    amend("AM0005", "A01", "S01", "CP00000001", "SUB01", "", 11, 30);  // after the day
    amend("AM0006", "A02", "S02", "CP00000001", "DEFA02", "", 1, 10);
    amend("AM0007", "A02", "S02", "CP00000001", "SUB02", "", 1, 12);
    amend("AM0008", "A02", "S02", "CP00000005", "DEFA02", "", 1, 4);
    amend("AM0009", "A03", "S03", "CP00000001", "DEFA03", "", 1, 4);
    amend("AM0010", "A03", "S03", "CP00000021", "DEFA03", "", 1, 5);
    amend("AM0011", "A04", "S04", "CP00000001", "DEFA04", "", 1, 7);
    amend("AM0012", "A05", "S05", "CP00000001", "DEFA05", "", 1, 9);
    amend("AM0013", "A05", "S05", "CP00000001", "DEFA05", "", 5, 0);  // stopped before the day
    amend("AM0014", "A06", "S06", "CP00000001", "DEFA06", "", 1, 5);
    amend("AM0015", "A07", "S07", "CP00000001", "DEFA07", "", 1, 2);
    amend("AM0016", "A08", "S08", "CP00000001", "DEFA08", "", 1, 3);
    amend("AM0017", "A09", "S09", "CP00000001", "DEFA09", "", 1, 8);
    amend("AM0018", "A09", "S09", "CP00000001", "DEFA09", "", 2, 50, 1);  // counts only for flag holders
    amend("AM0019", "A01", "S01", "CP00000001", "DEFA01", "", 1, 40, 0, "U02");  // another unit

    // The evening paper: B1 in edition EB, B2 without an edition.
    agent("B1", "S01", "RAMAN", "KOCHI", "EB", "", "", "PB", 0, 0, "", "BRV");
    agent("B2", "S02", "GOPI", "ALUVA", "", "", "", "", 0, 0, "", "BRV");
    amend("AM0001", "B1", "S01", "CP00000001", "DEFB1", "", 1, 12, 0, "U01", "BRV");
    amend("AM0002", "B1", "S01", "CP00000001", "SUBB1", "", 1, 11, 0, "U01", "BRV");
    amend("AM0003", "B1", "S01", "CP00000021", "DEFB1", "SP1", 1, 5, 0, "U01", "BRV");
    amend("AM0004", "B2", "S02", "CP00000001", "DEFB2", "", 1, 6, 0, "U01", "BRV");
    amend("AM0005", "B2", "S02", "CP00000001", "SUBB2", "", 1, 5, 0, "U01", "BRV");
    amend("AM0006", "B2", "S02", "CP00000003", "DEFB2", "", 1, 1, 0, "U01", "BRV");
  }

  // An agent header (once per serial number) and its line for a product.
  void agent(const QString& code, const QString& serial, const QString& name, const QString& place,
             const QString& edition, const QString& route, const QString& area, const QString& promoter, int stall = 0,
             int useFlag = 0, const QString& freeze = "", const QString& product = "ZAV") {
    db().exec(
        "INSERT IGNORE INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_stall)"
        " VALUES ('U01', ?, ?, ?, ?)",
        {serial, name, place, stall});
    db().exec(
        "INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_edition_code,"
        " agent_vehicle_code, agent_area_code, agent_promoter_code, agent_use_flag, agent_freeze)"
        " VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {serial, code, product, edition, route, area, promoter, useFlag, freeze});
  }

  // An amendment row dated `day` of December 2012.
  void amend(const QString& code, const QString& agent, const QString& serial, const QString& copyType,
             const QString& sub, const QString& scheme, int day, int total, int useFlag = 0,
             const QString& unit = "U01", const QString& product = "ZAV") {
    db().exec(
        "INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
        " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_scheme_code, amendment_date,"
        " amendment_total, amendment_use_flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {unit, code, product, agent, serial, copyType, sub, scheme, QDate(2012, 12, day), total, useFlag});
    // Rows written past the posting keep the line's spans as every such writer must.
    rebuildLineSpans(db(), {circDb, unit, product, false, {}}, {agent, serial, copyType, sub, scheme});
  }

  // The print order of the day under a grouping, in the working year.
  static PrintOrderOptions on(PrintOrderGrouping g = PrintOrderGrouping::Edition) {
    PrintOrderOptions o;
    o.day = kDay;
    o.grouping = g;
    o.year = WorkingYear::current();
    o.session = WorkSession::current();
    return o;
  }

  void holiday(const QDate& day, int affRec = 0, const QString& product = "ZAV") {
    db().exec(
        "INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES ('U01', ?, ?, ?)",
        {product, day, affRec});
  }
};

}  // namespace circ::test
