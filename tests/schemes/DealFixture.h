#pragma once
// Home-delivery deals in the evening paper of the scheme fixture (AMEND closed up to 10 Dec
// 2012): agents A1 and A2 with their serials, school SCH1 of A1, and two groups.
#include "SchemeFixture.h"
#include "schemes/core/HomeDeliveryDeals.h"

namespace circ::test {

class DealFixture : public SchemeFixture {
 protected:
  void SetUp() override {
    SchemeFixture::SetUp();
    Db& d = db();
    d.exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('YQ_U01', 'YQU0100000001'),"
           " ('BRV_AMD_U01', 'BA00000001'), ('T_BRV_AMD_U01', 'TB00000001')");
    d.exec("INSERT INTO circ_agmaster (agent_slno, unit_code, agent_name, agent_location) VALUES"
           " ('S2', 'U01', 'SECOND AGENT', 'VILLAGE')");
    d.exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
           " VALUES ('U01', 'SCH1', 'HIGH SCHOOL', 'A1', 'S1')");
    d.exec("INSERT INTO circ_yqgroup (group_code, group_name) VALUES ('G1', 'GROUP ONE'), ('G2', 'GROUP TWO')");
  }

  static DealLine line(const QString& agent, const QString& serial, const QString& sub, const QDate& start, int copies,
                       const QString& dist = "A2", const QString& distSerial = "S2") {
    DealLine l;
    l.agentCode = agent;
    l.agentSerialNo = serial;
    l.subCode = sub;
    l.start = start;
    l.copies = copies;
    l.distAgentCode = dist;
    l.distAgentSerialNo = distSerial;
    l.comm = Money::parse(copies > 10 ? "50" : "25");
    return l;
  }

  static Deal deal(const QList<DealLine>& lines) {
    Deal d;
    d.no = "R1";
    d.clientName = "CLIENT";
    d.address = "ROAD";
    d.canBy = 3;
    d.canName = "CANVASSER";
    d.dealAmt = Money::parse("1000");
    d.rate = Money::parse("5.75");
    d.productCode = "BRV";
    d.totCopies = 174;
    d.date = dec(9);
    d.groups = {{"G1", Money::parse("600")}, {"G2", Money::parse("400")}};
    d.lines = lines;
    return d;
  }

  // product|date|previous|plus|minus|total|agent|sub, in code order
  QStringList dealAmendments(const QString& serial) {
    return rows("SELECT CONCAT_WS('|', amendment_product_code, amendment_date, amendment_previous_copies,"
                " amendment_plus, amendment_minus, amendment_total, amendment_agent_code, amendment_sub_code)"
                " FROM amendment WHERE amendment_scheme_code = ? AND amendment_copy_type = 'CP00000002'"
                " ORDER BY amendment_code",
                {serial});
  }
  // code|date|previous|plus|minus|total|flag|sub
  QStringList dealStaged(const QString& serial) {
    return rows("SELECT CONCAT_WS('|', amendment_code, amendment_date, amendment_previous_copies, amendment_plus,"
                " amendment_minus, amendment_total, amendment_transfer_flag, amendment_sub_code) FROM temp_amendment"
                " WHERE amendment_scheme_code = ? AND amendment_copy_type = 'CP00000002' ORDER BY amendment_code",
                {serial});
  }
  // agent|sub|copies
  QStringList dealLines(const QString& serial) {
    return rows("SELECT CONCAT_WS('|', agent_code, agent_sub_code, agent_current_copy) FROM circ_ag_copy"
                " WHERE agent_scheme_code = ? AND agent_copy_type = 'CP00000002' ORDER BY agent_code, agent_sub_code",
                {serial});
  }
  QString seriesValue(const QString& key) {
    return db().scalar("SELECT no_value FROM numbersetup WHERE no_id = ?", {key}).toString();
  }
};

}  // namespace circ::test
