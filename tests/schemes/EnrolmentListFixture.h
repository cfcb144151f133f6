#pragma once
// Enrolments of unit U01 for the lists: a subscriber of the unit with a full address, one
// without, one whose agent is missing, one found only in the serial's unit U02, one found
// nowhere; a paused one, a cancelled one, one of an evening-paper scheme, one of another unit.
#include <QSqlQuery>
#include <QSqlRecord>

#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "schemes/ui/SchemeSheetList.h"
#include "support/DbTest.h"

namespace circ::test {

class EnrolmentListFixture : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Db& d = db();
    d.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
           " ('U01', 'S1', 'RAVI', 'PALA'), ('U02', 'T1', 'OTHER AGENT', 'KOTTAYAM')");
    d.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
           " ('U01', 'S1', 'A1', 'ZAV'), ('U02', 'T1', 'B7', 'ZAV')");
    d.exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_add2, sub_add3, sub_phone,"
           " sub_agent_code, sub_agent_serialno) VALUES"
           " ('U01', 'SUB1', 'FIRST SUBSCRIBER WITH A LONGER NAME', 'ROAD 1', 'TOWN', 'PIN 1', '9447001', 'A1', 'S1'),"
           " ('U01', 'SUB2', 'SECOND', '', '', '', '', 'A1', 'S1'),"
           " ('U01', 'SUB3', 'THIRD', 'LANE', '', '', '', 'A1', 'S404'),"
           " ('U02', 'SUB9', 'VISITOR', 'HILL', '', '', '04812', 'B7', 'T1')");
    d.exec("INSERT INTO circ_schememaster (sch_code, sch_name, sch_tmp_name, unit_code, sch_pdt_code) VALUES"
           " ('SCA', 'YEARLY', 'YEARLY SLIP', 'U01', 'ZAV'), ('SCB', 'HALF', '', 'U01', 'ZAV'),"
           " ('SCX', 'EVENING', 'EVENING', 'U01', 'BRV')");
    d.exec("INSERT INTO circ_schemedetails (unit_code, sdet_sch_code, sdet_pdt_code) VALUES"
           " ('U01', 'SCA', 'ZAV'), ('U01', 'SCB', 'ZAV'), ('U01', 'SCX', 'BRV')");
    d.exec("INSERT INTO circ_event (unit_code, event_code, event_name) VALUES ('U01', 'EV1', 'FAIR'), ('U01', 'EV2', NULL)");
    // serial, scheme, subscriber, product, from, to, status, cancelled, slip, event, canvasser, incentive, renewal
    d.exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
           " sch_to_date, sch_status, sch_cancel_flag, sch_slip, sch_event_code, sch_can_code, sch_can_name,"
           " sch_inc_paid, sch_renewal, sch_reg_no, sch_remarks) VALUES"
           " ('U01', 'SDU0100000001', 'SCA', 'SUB1', 'ZAV', '2012-12-01', '2013-11-30', 0, 0, 1, 'EV1', 'A1', 'CANV',"
           "  250, '', 'R1', 'REM'),"
           " ('U01', 'SDU0100000002', 'SCB', 'SUB2', 'ZAV', '2012-12-05', '2013-06-04', 1, 0, 0, 'EV2', '', '', 0, '', '', ''),"
           " ('U01', 'SDU0200000003', 'SCA', 'SUB9', 'ZAV', '2012-12-10', '2013-12-09', 0, 0, 1, 'EVX', '', '', 0,"
           "  'SDU0100000009', 'R3', ''),"
           " ('U01', 'SDU0100000004', 'SCA', 'SUB8', 'ZAV', '2012-12-10', '2013-06-04', 0, 0, 0, '', '', '', 0, '', '', ''),"
           " ('U01', 'SDU0100000005', 'SCA', 'SUB1', 'ZAV', '2012-12-10', '2013-06-04', 0, 1, 1, '', '', '', 0, '', '', ''),"
           " ('U01', 'SDU0100000006', 'SCX', 'SUB1', 'BRV', '2012-12-10', '2013-06-04', 0, 0, 1, '', '', '', 0, '', '', ''),"
           " ('U02', 'SDU0200000007', 'SCA', 'SUB9', 'ZAV', '2012-12-10', '2013-06-04', 0, 0, 1, '', '', '', 0, '', '', ''),"
           " ('U01', 'SDU0100000008', 'SCA', 'SUB3', 'ZAV', '2012-12-11', '2013-06-04', 0, 0, 0, '', '', '', 0, '', '', '')");
  }

  void TearDown() override {
    for (const char* n : {"frmSchemeDetailsList", "frmSchemeExpiryList", "frmSchemeAddressList", "frmSchemeDetails"})
      while (QWidget* w = openWindowNamed(n)) delete w;
    DbTest::TearDown();
  }

  static QStringList serials(SchemeSheetList& l) {
    QStringList out;
    for (int r = 2; r <= l.rowCounter(); ++r) out << l.FBook->sheet().text(r, l.serialColumn());
    return out;
  }
  static int rowOf(SchemeSheetList& l, const QString& serial) {
    for (int r = 2; r <= l.rowCounter(); ++r)
      if (l.FBook->sheet().text(r, l.serialColumn()) == serial) return r;
    return 0;
  }
  static QStringList cells(SchemeSheetList& l, int row, int from, int to) {
    QStringList out;
    for (int c = from; c <= to; ++c) out << l.FBook->sheet().text(row, c);
    return out;
  }
};

}  // namespace circ::test
