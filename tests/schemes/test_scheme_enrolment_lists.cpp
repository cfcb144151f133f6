// The lists of enrolments: which enrolments each filter keeps, what a row shows (the subscriber
// of the listed unit, of the serial's unit or of none), the call-centre columns, the hand-over
// to the enrolment window and the refusals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "EnrolmentListFixture.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "schemes/core/SchemeLists.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/ui/SchemeEnrolmentLists.h"
#include "schemes/ui/frmSchemeDetails.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;
namespace C = circ::EnrolmentListCol;

namespace {

class EnrolmentListsTest : public EnrolmentListFixture {
 protected:
  template <class W>
  W* open(const char* name) {
    auto* w = static_cast<W*>(WindowRegistry::open(name));
    EXPECT_NE(w, nullptr);
    return w;
  }
};

struct FilterCase {
  const char* what;
  std::function<void(SchemeSheetList&)> set;
  QStringList expected;
};

TEST_F(EnrolmentListsTest, DetailsListFilters) {
  const QDate d1(2012, 12, 5), d2(2012, 12, 10), end(2013, 6, 4);
  const std::vector<FilterCase> cases{
      {"none", [](SchemeSheetList&) {},
       {"SDU0100000001", "SDU0100000002", "SDU0100000004", "SDU0100000008", "SDU0200000003"}},
      // Subscriber filters never match a subscriber found only in the serial's unit.
      {"sub code", [](SchemeSheetList& l) { l.TxSubscriberCode->setText("SUB"); },
       {"SDU0100000001", "SDU0100000002", "SDU0100000008"}},
      {"sub code as typed", [](SchemeSheetList& l) { l.TxSubscriberCode->setText("SUB2 "); }, {}},
      {"sub name", [](SchemeSheetList& l) { l.TxSubscriberName->setText("SEC"); }, {"SDU0100000002"}},
      {"scheme trimmed", [](SchemeSheetList& l) { l.TxSchemeCode->setText(" SCB "); }, {"SDU0100000002"}},
      {"serial", [](SchemeSheetList& l) { l.TxSchemeSlno->setText("0200"); }, {"SDU0200000003"}},
      {"agent exact", [](SchemeSheetList& l) { l.TxAgentCode->setText(" A1 "); },
       {"SDU0100000001", "SDU0100000002", "SDU0100000008"}},
      {"agent not a part", [](SchemeSheetList& l) { l.TxAgentCode->setText("A"); }, {}},
      {"event", [](SchemeSheetList& l) { l.TxEventCode->setText("EV1"); }, {"SDU0100000001"}},
      {"canvasser", [](SchemeSheetList& l) { l.TxCanvasCode->setText("A1"); }, {"SDU0100000001"}},
      {"avoid paused", [](SchemeSheetList& l) { l.ChAvoidPaused->setChecked(true); },
       {"SDU0100000001", "SDU0100000004", "SDU0100000008", "SDU0200000003"}},
      {"paused alone", [](SchemeSheetList& l) { l.ChPausedAlone->setChecked(true); }, {"SDU0100000002"}},
      {"both pause boxes",
       [](SchemeSheetList& l) {
         l.ChPausedAlone->setChecked(true);
         l.ChAvoidPaused->setChecked(true);
       },
       {}},
      {"start range, both ends in",
       [&](SchemeSheetList& l) {
         l.ChStart->setChecked(true);
         l.DtFrom->setDate(d1);
         l.DtTo->setDate(d2);
       },
       {"SDU0100000002", "SDU0100000004", "SDU0200000003"}},
      {"one end day",
       [&](SchemeSheetList& l) {
         l.ChEnd->setChecked(true);
         l.DTEndFrom->setDate(end);
         l.DTEndTo->setDate(end);
       },
       {"SDU0100000002", "SDU0100000004", "SDU0100000008"}},
      {"other unit", [](SchemeSheetList& l) { l.TxUnit->setText("U02"); }, {"SDU0200000007"}},
  };
  for (const FilterCase& c : cases) {
    auto* l = open<frmSchemeDetailsList>("frmSchemeDetailsList");
    c.set(*l);
    l->CmSearch->click();
    EXPECT_EQ(serials(*l), c.expected) << c.what;
    EXPECT_EQ(l->rowCounter(), c.expected.size() + 1) << c.what;
    // The date ranges ask for the call centre's tables, which this installation lacks.
    const bool dated = l->ChStart->isChecked() || l->ChEnd->isChecked();
    EXPECT_EQ(plat().texts(), dated ? QStringList{kNoCallCentreText} : QStringList()) << c.what;
    plat().clear();
    delete l;
  }
}

TEST_F(EnrolmentListsTest, DetailsListRows) {
  auto* l = open<frmSchemeDetailsList>("frmSchemeDetailsList");
  EXPECT_EQ(cells(*l, 1, C::SlNo, C::Scheme), (QStringList{"Sl No", "Code", "Subscriber Name & Address", "Scheme"}));
  EXPECT_EQ(l->rowCounter(), 0);
  l->TxUnit->clear();
  l->CmSearch->click();
  EXPECT_EQ(l->TxUnit->text(), "U01");  // an empty unit box lists the working unit
  const ReportSheet& s = l->FBook->sheet();
  const int first = rowOf(*l, "SDU0100000001");
  EXPECT_EQ(cells(*l, first, C::SlNo, C::Renewal),
            (QStringList{"1", "SDU0100000001", "FIRST SUBSCRIBER WITH A LONGER NAME ,ROAD 1 ,TOWN ,PIN 1 ,9447001",
                         "YEARLY", "01-Dec-2012", "30-Nov-2013", "A1", "RAVI, PALA", "Live", "REM", "R1", "CANV",
                         "SUB1", s.text(first, C::Incentive), ""}));
  EXPECT_TRUE(s.isNumber(first, C::Incentive));
  EXPECT_EQ(s.number(first, C::Incentive), 250);
  EXPECT_EQ(s.style(first, C::Incentive).numberFormat, "0.00");
  EXPECT_EQ(cells(*l, first, C::EventCode, C::EventName), (QStringList{"EV1", "FAIR"}));
  // An empty address still carries its separators; an event without a name shows "0".
  const int paused = rowOf(*l, "SDU0100000002");
  EXPECT_EQ(cells(*l, paused, C::Subscriber, C::Subscriber), QStringList{"SECOND , , , ,"});
  EXPECT_EQ(cells(*l, paused, C::Status, C::Status), QStringList{"Paused"});
  EXPECT_EQ(cells(*l, paused, C::EventCode, C::EventName), (QStringList{"EV2", "0"}));
  // From the serial's unit: that unit's agent code for the product and the name alone.
  const int visitor = rowOf(*l, "SDU0200000003");
  EXPECT_EQ(cells(*l, visitor, C::Subscriber, C::Subscriber), QStringList{"VISITOR ,HILL , , ,04812"});
  EXPECT_EQ(cells(*l, visitor, C::AgentCode, C::AgentName), (QStringList{"B7", "OTHER AGENT"}));
  EXPECT_EQ(cells(*l, visitor, C::Renewal, C::Renewal), QStringList{"Renewed"});
  EXPECT_EQ(cells(*l, visitor, C::EventCode, C::EventName), (QStringList{"EVX", ""}));
  // Found nowhere: still listed, with empty subscriber and agent cells.
  EXPECT_EQ(cells(*l, rowOf(*l, "SDU0100000004"), C::Subscriber, C::AgentName),
            (QStringList{"", "YEARLY", "10-Dec-2012", "04-Jun-2013", "", ""}));
  // The agent missing from the unit: the subscriber's agent code and ", ".
  EXPECT_EQ(cells(*l, rowOf(*l, "SDU0100000008"), C::AgentCode, C::AgentName), (QStringList{"A1", ", "}));
  // Typing a serial empties the rows, not the count; entering the box empties it.
  l->TxSchemeSlno->setText("1");
  EXPECT_EQ(s.text(2, C::Serial), "");
  EXPECT_EQ(l->rowCounter(), 6);
  l->activateWindow();
  l->TxSchemeSlno->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(l->TxSchemeSlno->text(), "");
}

TEST_F(EnrolmentListsTest, CallCentreColumnsWithADateRange) {
  const QString crm = extraSchema("crm");
  Config::setValue("database/crm_schema", crm);
  Db& d = db();
  d.exec("INSERT INTO " + qualified(crm, "crm_status") +
         " VALUES ('S00000020', 'VERIFIED'), ('S00000021', 'CALLED'), ('S00000030', 'CLOSED'), ('S00000014', 'PENDING')");
  d.exec("INSERT INTO " + qualified(crm, "crm_response") + " VALUES ('R1', 'HAPPY'), ('R2', 'DONE')");
  d.exec("INSERT INTO " + qualified(crm, "crm_master") +
         " (token_no, crm_scheme_slno, crm_scheme_code, crm_init_entry_status, crm_init_res_code, crm_entry_status,"
         " crm_res_code, crm_level) VALUES"
         " ('T1', 'SDU0100000001', 'SCA', 'S00000020', 'R1', 'S00000030', 'R2', 2),"
         " ('T2', 'SDU0100000002', 'SCB', 'S00000014', 'R1', 'S00000014', NULL, 1),"
         " ('T3', 'SDU0100000004', 'SCA', 'S00000020', NULL, NULL, NULL, NULL),"
         " ('T4', 'SDU0100000004', 'SCA', 'S00000021', NULL, NULL, NULL, NULL),"
         " ('T5', 'SDU0100000008', 'SCA', 'S00000099', NULL, NULL, NULL, NULL),"
         " ('T6', 'SDU0100000008', 'SCB', 'S00000020', NULL, NULL, NULL, NULL)");
  // Transactions of another unit than the user's are not read, nor those of a status that
  // does not qualify.
  d.exec("INSERT INTO " + qualified(crm, "crm_trans") +
         " (trans_token_no, trans_level, trans_entry_status, unit_code) VALUES"
         " ('T1', 1, 'S00000021', 'U01'), ('T1', 1, 'S00000020', 'U02'), ('T1', 2, 'S00000020', 'U01'),"
         " ('T2', 1, 'S00000014', 'U01')");

  auto* l = open<frmSchemeDetailsList>("frmSchemeDetailsList");
  l->CmSearch->click();
  EXPECT_EQ(cells(*l, rowOf(*l, "SDU0100000001"), C::Crm, C::TokenNo), QStringList(6, QString()));  // no range, no call centre

  l->ChStart->setChecked(true);
  l->DtFrom->setDate(QDate(2012, 12, 1));
  l->DtTo->setDate(QDate(2012, 12, 31));
  l->CmSearch->click();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(serials(*l), (QStringList{"SDU0100000001", "SDU0100000002", "SDU0100000004", "SDU0100000004",
                                      "SDU0100000008", "SDU0200000003"}));
  EXPECT_EQ(cells(*l, 2, C::Crm, C::CommentedBy), (QStringList{"1", "CALLED", "CLOSED", "HAPPY", "DONE", "T1", "", ""}));
  // Still at level 1: no final status; a pending start joins no transaction.
  EXPECT_EQ(cells(*l, 3, C::Crm, C::TokenNo), (QStringList{"1", "", "", "HAPPY", "", "T2"}));
  QStringList tokens = cells(*l, 4, C::TokenNo, C::TokenNo) + cells(*l, 5, C::TokenNo, C::TokenNo);
  tokens.sort();
  EXPECT_EQ(tokens, (QStringList{"T3", "T4"}));
  // A record of another scheme code, or of a status that does not qualify, is not joined.
  EXPECT_EQ(cells(*l, 6, C::Crm, C::TokenNo), QStringList(6, QString()));
}

// A large unit is read in stretches of serials at once: every enrolment comes once, in the
// serials' order, the enrolments without a serial first, as one reading gives them.
TEST_F(EnrolmentListsTest, StretchesReadEveryEnrolmentOnceInOrder) {
  db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_status,"
            " sch_slip, sch_inc_paid) VALUES ('U01', '', 'SCA', 'SUB2', 'ZAV', 1, 1, 10),"
            " ('U01', 'SDU0100000010', 'SCB', 'SUB1', 'ZAV', 0, 1, 20), ('U01', 'SDU0100000011', 'SCA', 'SUB9', 'ZAV', 1, 0, 0),"
            " ('U01', 'SDU0100000012', 'SCA', 'SUB4', 'ZAV', 0, 1, 5)");
  // An agent serial in other case and with a trailing blank is the agent's, as the server matches it.
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
            " VALUES ('U01', 'SUB4', 'FOURTH', 'A1', 's1 ')");
  auto shown = [](const QList<SchemeListRow>& rows) {
    QStringList out;
    for (const SchemeListRow& r : rows)
      out << QStringList{r.serial, r.subName, r.agentCode, r.agentName, r.agentLocation, r.schemeName,
                         QString::number(int(r.found)), r.incPaid.toString(), r.eventName}
                 .join('|');
    return out;
  };
  struct Case {
    const char* what;
    std::function<void(SchemeListFilter&)> set;
  };
  const std::vector<Case> cases{{"every enrolment", [](SchemeListFilter&) {}},
                                {"paused alone", [](SchemeListFilter& f) { f.pausedAlone = true; }},
                                {"slips", [](SchemeListFilter& f) { f.slipsOnly = true; }},
                                {"any product", [](SchemeListFilter& f) { f.byProductOfScheme = false; }}};
  for (const Case& c : cases) {
    SchemeListFilter whole, stretched;
    whole.year = stretched.year = WorkingYear::current();
    c.set(whole);
    c.set(stretched);
    whole.rowsPerStretch = 1000000;
    stretched.rowsPerStretch = 1;
    const QStringList once = shown(schemeListRows(db(), whole));
    EXPECT_EQ(shown(schemeListRows(db(), stretched)), once) << c.what;
    EXPECT_FALSE(once.isEmpty()) << c.what;
    // The agent's name and place by the subscriber's agent serial, and none for a serial of no agent.
    const QStringList stretchedRows = shown(schemeListRows(db(), stretched));
    if (std::string(c.what) == "every enrolment") {
      EXPECT_EQ(stretchedRows.filter(QRegularExpression("^SDU0100000012\\|FOURTH\\|A1\\|RAVI\\|PALA\\|")).size(), 1)
          << qPrintable(stretchedRows.join('\n'));
      EXPECT_EQ(stretchedRows.filter(QRegularExpression("^SDU0100000008\\|THIRD\\|A1\\|\\|\\|")).size(), 1)
          << qPrintable(stretchedRows.join('\n'));
    }
  }
  SchemeListFilter all;
  all.year = WorkingYear::current();
  all.rowsPerStretch = 1;
  const QList<SchemeListRow> rows = schemeListRows(db(), all);
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows.first().serial, "");
  EXPECT_EQ(rows.last().serial, "SDU0200000003");
}

// However the unit is cut into stretches, the rows are those of one plain reading in the order of
// the serials (those without one first, as entered): serials in other case or with a trailing
// blank, stretches holding only cancelled enrolments, year-end dates, and the agent's name and
// place found by the subscriber's agent serial as the server matches it. The scheme's names and
// the event's name are found as the server's joins find them (codes in small letters, with a
// trailing blank or an accent the collation ignores; a scheme missing from the master, an event
// missing or without a name), and by the product of the scheme an enrolment is listed once for
// each of the product's rows of its scheme, not at all without one.
TEST_F(EnrolmentListsTest, StretchedRowsMatchAPlainReading) {
  db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, sch_tmp_name, unit_code, sch_pdt_code) VALUES"
            " ('SCÉ', 'ACUTE', 'ACUTE SLIP', 'U01', 'ZAV'), ('SCM', 'NO PRODUCT ROW', '', 'U01', 'ZAV'),"
            " ('SCW', 'TWICE', 'TWICE SLIP', 'U01', 'ZAV')");
  db().exec("INSERT INTO circ_schemedetails (unit_code, sdet_sch_code, sdet_pdt_code) VALUES ('U01', 'SCÉ', 'ZAV'),"
            " ('U01', 'SCD', 'ZAV'), ('U01', 'SCW', 'ZAV'), ('U01', 'scw ', 'zav'), ('U01', 'SCM', 'BRV')");
  db().exec("INSERT INTO circ_event (unit_code, event_code, event_name) VALUES ('U01', 'EVÉ', 'ACCENT')");
  // An agent serial with an accent the collation ignores is the agent's too.
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
            " ('U01', 'SE', 'ACCENTED AGENT', 'ÉDEN')");
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
            " VALUES ('U01', 'SUB6', 'SIXTH', 'A6', 'Sé ')");
  db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
            " sch_to_date, sch_event_code, sch_inc_paid) VALUES"
            " ('U01', 'SDU0100000040', 'sca', 'SUB1', 'ZAV', '2013-02-28', '2014-02-27', 'ev1', 6),"
            " ('U01', 'SDU0100000041', 'SCB ', 'SUB2', 'ZAV', '2012-04-01', '2013-03-31', 'EV2 ', 7),"
            " ('U01', 'SDU0100000042', 'sce', 'SUB1', 'ZAV', '2012-04-30', '2013-04-29', 'eve', 8),"
            " ('U01', 'SDU0100000043', 'SCD', 'SUB1', 'ZAV', '2012-05-31', '2013-05-30', 'EVX', 9),"
            " ('U01', 'SDU0100000044', 'SCM', 'SUB1', 'ZAV', '2012-06-30', '2013-06-29', '', 10),"
            " ('U01', 'SDU0100000045', 'scw', 'SUB2', 'ZAV', '2012-07-31', '2013-07-30', 'EV1', 11),"
            " ('U01', '', 'SCW ', 'SUB1', 'ZAV', '2012-08-31', '2013-08-30', 'EVÉ', 12),"
            " ('U01', 'SDU0100000046', 'SCA', 'SUB6', 'ZAV', '2012-09-30', '2013-09-29', '', 13)");
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
            " VALUES ('U01', 'SUB4', 'FOURTH', 'A1', 's1 '), ('U01', 'SUB5', 'FIFTH', 'A1', 'S1')");
  db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
            " sch_to_date, sch_cancel_flag, sch_inc_paid) VALUES"
            " ('U01', '', 'SCA', 'SUB5', 'ZAV', '2013-03-31', '2014-03-30', 0, 1),"
            " ('U01', 'sdu0100000013', 'SCB', 'SUB4', 'ZAV', '2012-12-31', '2013-12-30', 0, 2),"
            " ('U01', '', 'SCB', 'SUB2', 'ZAV', '2013-04-01', '2013-12-31', 0, 3),"
            " ('U01', 'SDU0100000014 ', 'SCA', 'SUB5', 'ZAV', '2013-01-01', '2013-03-31', 0, 4),"
            " ('U01', 'SDU0100000030', 'SCA', 'SUB1', 'ZAV', '2013-01-01', '2013-03-31', 1, 0),"
            " ('U01', 'SDU0100000031', 'SCA', 'SUB1', 'ZAV', '2013-01-01', '2013-03-31', 1, 0),"
            " ('U01', 'SDU0100000032', 'SCA', 'SUB1', 'ZAV', '2013-01-01', '2013-03-31', 1, 0),"
            " ('U01', 'SDU0100000033', 'SCX', 'SUB1', 'BRV', '2013-01-01', '2013-03-31', 0, 0),"
            " ('U01', 'SDU01000000339', 'SCA', 'SUB4', 'ZAV', '2013-12-31', '2014-12-30', 0, 5)");
  for (const bool byScheme : {true, false}) {
    // The plain reading: serials' order, those without one first in the order entered.
    QSqlQuery q = db().query(
        "SELECT d.sch_slno, d.sch_sub_code, m.sch_name, d.sch_from_date, d.sch_to_date, d.sch_inc_paid,"
        " s.sub_name IS NOT NULL, IFNULL(a.agent_name, ''), IFNULL(a.agent_location, ''), IFNULL(m.sch_tmp_name, ''),"
        " CASE WHEN d.sch_event_code = '' OR ev.event_code IS NULL THEN '' ELSE IFNULL(ev.event_name, '0') END"
        " FROM circ_schemedet d" +
        QString(byScheme ? " JOIN circ_schemedetails sd ON sd.sdet_sch_code = d.sch_code AND sd.sdet_pdt_code = 'ZAV'"
                         : "") +
        " LEFT JOIN circ_schememaster m ON m.sch_code = d.sch_code"
        " LEFT JOIN circ_event ev ON ev.event_code = d.sch_event_code"
        " LEFT JOIN circ_subscribermaster s ON s.unit_code = 'U01' AND s.sub_code = d.sch_sub_code"
        " LEFT JOIN circ_agmaster a ON a.unit_code = 'U01' AND a.agent_slno = s.sub_agent_serialno"
        " WHERE d.unit_code = 'U01' AND d.sch_cancel_flag = 0" +
        QString(byScheme ? "" : " AND d.sch_pdt_code = 'ZAV'") + " ORDER BY d.sch_slno <> '', d.sch_slno, d.sch_row_id");
    QStringList plain;
    while (q.next()) {
      const bool here = q.value(6).toInt() == 1;
      plain << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toDate().toString(Qt::ISODate), q.value(4).toDate().toString(Qt::ISODate),
                           QString::number(q.value(5).toDouble()), here ? q.value(7).toString() : "-",
                           here ? q.value(8).toString() : "-", q.value(9).toString(), q.value(10).toString()}
                   .join('|');
    }
    ASSERT_EQ(plain.size(), byScheme ? 19 : 18);
    // The bounds from every serial of the unit, or from those of a few rows spread over the table.
    for (const int sampled : {2000, 3, 5})
      for (const int perStretch : {1, 2, 3, 5, 1000000}) {
        SchemeListFilter f;
        f.year = WorkingYear::current();
        f.byProductOfScheme = byScheme;
        f.rowsPerStretch = perStretch;
        f.serialsSampled = sampled;
        QStringList listed;
        for (const SchemeListRow& r : schemeListRows(db(), f)) {
          const bool here = r.found == SchemeListRow::Found::Here;
          listed << QStringList{r.serial, r.subCode, r.schemeName, r.from.toString(Qt::ISODate),
                                r.to.toString(Qt::ISODate), QString::number(r.incPaid.toDouble()),
                                here ? r.agentName : "-", here ? r.agentLocation : "-", r.tmpName, r.eventName}
                        .join('|');
        }
        EXPECT_EQ(listed, plain) << "stretches of " << perStretch << " rows, bounds from " << sampled << " rows"
                                 << (byScheme ? "" : ", any product");
      }
  }
  // The awkward codes found their rows: the scheme in small letters, with a blank, with the
  // accent ignored, listed twice by its two product rows; the events and the agent likewise.
  SchemeListFilter f;
  f.year = WorkingYear::current();
  f.rowsPerStretch = 2;
  QStringList awkward;
  for (const SchemeListRow& r : schemeListRows(db(), f))
    if (r.serial.isEmpty() || r.serial.startsWith("SDU010000004"))
      awkward << r.serial + "|" + r.schemeName + "|" + r.eventName + "|" + r.agentName;
  // The enrolment without a serial entered first stands first.
  EXPECT_EQ(awkward, (QStringList{"|TWICE|ACCENT|RAVI", "|TWICE|ACCENT|RAVI", "|YEARLY||RAVI", "|HALF||RAVI",
                                  "SDU0100000040|YEARLY|FAIR|RAVI", "SDU0100000041|HALF|0|RAVI",
                                  "SDU0100000042|ACUTE|ACCENT|RAVI", "SDU0100000043|||RAVI",
                                  "SDU0100000045|TWICE|FAIR|RAVI", "SDU0100000045|TWICE|FAIR|RAVI",
                                  "SDU0100000046|YEARLY||ACCENTED AGENT"}));
}

// Enrolments without a serial stand first, in the order they were entered, however the unit is
// read: in stretches of any size, the first call on a freshly filled table included, or whole.
// Many of them among many serials (some in small letters or with a trailing blank, some of
// another product or cancelled) against a plain reading ordered by the serial and the row, the
// stretches' bounds taken from every serial or from a few rows'.
TEST_F(EnrolmentListsTest, EnrolmentsWithoutASerialKeepTheirEntryOrderInEveryStretching) {
  quint32 seed = 99;
  const auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % quint32(n));
  };
  const char* subs[] = {"SUB1", "SUB2", "SUBX"};
  const char* schemes[] = {"SCA", "SCB", "SCX"};
  for (int i = 0; i < 120; ++i) {
    const int kind = next(10);
    const QString number = QString("%1").arg(300 + i, 8, 10, QChar('0'));
    const QString serial = kind == 0   ? QString()
                           : kind == 1 ? "sdu01" + number
                           : kind == 2 ? "SDU01" + number + " "
                                       : QString("SDU0%1").arg(1 + next(2)) + number;
    const QDate from = QDate(2012, 6, 1).addDays(next(500));
    db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
              " sch_to_date, sch_cancel_flag, sch_inc_paid) VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?)",
              {serial.isNull() ? QString("") : serial, schemes[next(3)], subs[next(3)], next(6) == 0 ? "BRV" : "ZAV",
               from, from.addDays(next(400)), next(6) == 0 ? 1 : 0, next(7)});
  }
  QStringList plain;
  QSqlQuery q = db().query(
      "SELECT d.sch_slno, d.sch_sub_code, d.sch_code, d.sch_from_date FROM circ_schemedet d JOIN circ_schemedetails sd"
      " ON sd.sdet_sch_code = d.sch_code AND sd.sdet_pdt_code = 'ZAV' WHERE d.unit_code = 'U01' AND d.sch_cancel_flag = 0"
      " ORDER BY d.sch_slno <> '', d.sch_slno, d.sch_row_id");
  while (q.next())
    plain << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(3).toDate().toString(Qt::ISODate)}.join('|');
  ASSERT_GE(plain.filter(QRegularExpression("^\\|")).size(), 4) << "enough enrolments without a serial";
  for (const int sampled : {2000, 7, 25})
    for (const int perStretch : {1, 3, 7, 40, 1000000}) {
      SchemeListFilter f;
      f.year = WorkingYear::current();
      f.rowsPerStretch = perStretch;
      f.serialsSampled = sampled;
      QStringList listed;
      for (const SchemeListRow& r : schemeListRows(db(), f))
        listed << QStringList{r.serial, r.subCode, r.from.toString(Qt::ISODate)}.join('|');
      EXPECT_EQ(listed, plain) << "stretches of " << perStretch << " rows, bounds from " << sampled << " rows";
    }
}

// A long list is made into blocks a piece of rows each and shown end to end: every row once, in
// order, numbered on across the pieces' ends, each cell as one block makes it, whatever the pieces.
TEST_F(EnrolmentListsTest, ListPiecesShowEveryRowOnceInOrder) {
  db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_inc_paid)"
            " VALUES ('U01', 'SDU0100000010', 'SCB', 'SUB1', 'ZAV', 20), ('U01', 'SDU0100000011', 'SCA', 'SUB9', 'ZAV', 0)");
  const QList<SchemeListRow> rows = schemeListRows(db(), {.year = WorkingYear::current()});
  ASSERT_EQ(rows.size(), 7);
  auto cellsOf = [](const SchemeListRow& r, int n) {
    return QVariantList{QString::number(n), r.serial, r.found != SchemeListRow::Found::None ? r.nameAndAddress() : QString(),
                        r.incPaid, r.eventName};
  };
  auto shown = [&](const QList<SchemeListRow>& listed, int perPiece) {
    ReportSheet sheet;
    sheet.setColumnCount(5);
    sheet.setNumberFormat(SheetRange::cell(2, 4), "0.00");
    sheet.setRows(2, schemeListBlock(listed, 5, sheet, 2, cellsOf, perPiece));
    QStringList out;
    for (int r = 2; r <= sheet.rowCount(); ++r) {
      QStringList row;
      for (int c = 1; c <= 5; ++c)
        row << (sheet.isNumber(r, c) ? "#" + sheet.text(r, c) + "/" + sheet.style(r, c).numberFormat : sheet.text(r, c));
      out << row.join('|');
    }
    return out;
  };
  const QStringList whole = shown(rows, 1000000);
  ASSERT_EQ(whole.size(), 7);
  EXPECT_TRUE(whole.first().startsWith("1|")) << qPrintable(whole.first());
  EXPECT_TRUE(whole.last().startsWith("7|SDU0200000003")) << qPrintable(whole.last());
  EXPECT_TRUE(whole.filter("#20.00/0.00").size() == 1) << qPrintable(whole.join('\n'));
  // Pieces of one row (five pieces, the last of three), two and three rows, uneven at their ends.
  for (int perPiece : {1, 2, 3, 6}) EXPECT_EQ(shown(rows, perPiece), whole) << perPiece;
  ReportSheet sample;
  EXPECT_EQ(schemeListBlock({}, 5, sample, 2, cellsOf, 1)->rowCount(), 0);
}

TEST_F(EnrolmentListsTest, AddressListShowsTheMarkedEnrolments) {
  auto* l = open<frmSchemeAddressList>("frmSchemeAddressList");
  EXPECT_EQ(l->windowTitle(), "Scheme Address  List");
  l->CmSearch->click();
  EXPECT_EQ(serials(*l), (QStringList{"SDU0100000001", "SDU0200000003"}));
  const ReportSheet& s = l->FBook->sheet();
  EXPECT_EQ(cells(*l, 2, C::AgentCode, C::SubCode), (QStringList{"A1", "RAVI, PALA", "Live", "REM", "R1", "CANV", "SUB1"}));
  EXPECT_EQ(s.number(2, C::Incentive), 250);
  EXPECT_EQ(s.style(2, C::Incentive).numberFormat, "0.00");
  EXPECT_EQ(cells(*l, 2, C::Renewal, C::Renewal) + cells(*l, 3, C::Renewal, C::Renewal), (QStringList{"", "Renewed"}));
  EXPECT_EQ(s.columnCount(), C::Renewal);
}

TEST_F(EnrolmentListsTest, ExpiryListFiltersAndRows) {
  const QDate end(2013, 6, 4);
  const std::vector<FilterCase> cases{
      // The enrolment's own product decides, and the end date range holds both ends.
      {"end day", [](SchemeSheetList&) {}, {"SDU0100000002", "SDU0100000004", "SDU0100000008"}},
      {"no end range", [](SchemeSheetList& l) { l.ChEnd->setChecked(false); },
       {"SDU0100000001", "SDU0100000002", "SDU0100000004", "SDU0100000008", "SDU0200000003"}},
      {"from after to", [&](SchemeSheetList& l) { l.DTEndFrom->setDate(end.addDays(1)); }, {}},
      {"paused alone", [](SchemeSheetList& l) { l.ChPausedAlone->setChecked(true); }, {"SDU0100000002"}},
      {"avoid paused", [](SchemeSheetList& l) { l.ChAvoidPaused->setChecked(true); },
       {"SDU0100000004", "SDU0100000008"}},
      {"scheme part", [](SchemeSheetList& l) { l.TxSchemeCode->setText(" SC"); },
       {"SDU0100000002", "SDU0100000004", "SDU0100000008"}},
  };
  for (const FilterCase& c : cases) {
    auto* l = open<frmSchemeExpiryList>("frmSchemeExpiryList");
    EXPECT_TRUE(l->ChEnd->isChecked());
    l->DTEndFrom->setDate(end);
    l->DTEndTo->setDate(end);
    c.set(*l);
    l->CmSearch->click();
    EXPECT_EQ(serials(*l), c.expected) << c.what;
    delete l;
  }
  auto* l = open<frmSchemeExpiryList>("frmSchemeExpiryList");
  l->ChEnd->setChecked(false);
  l->CmSearch->click();
  // The slip's scheme name and the hidden name, address lines and phone.
  const int first = rowOf(*l, "SDU0100000001");
  EXPECT_EQ(cells(*l, first, ExpiryCol::Scheme, ExpiryCol::Scheme), QStringList{"YEARLY SLIP"});
  EXPECT_EQ(cells(*l, first, ExpiryCol::AgentName, ExpiryCol::AgentName), QStringList{"RAVI"});
  EXPECT_EQ(cells(*l, first, ExpiryCol::SlipName, ExpiryCol::SlipPhone),
            (QStringList{"FIRST SUBSCRIBER WITH A LONGER NAME", "ROAD 1", "TOWN", "PIN 1", "9447001"}));
  EXPECT_EQ(l->FBook->sheet().columnWidth(ExpiryCol::SlipName), 0);
  EXPECT_EQ(cells(*l, rowOf(*l, "SDU0200000003"), ExpiryCol::AgentCode, ExpiryCol::AgentName), (QStringList{"B7", "OTHER AGENT"}));
  EXPECT_EQ(cells(*l, rowOf(*l, "SDU0200000003"), ExpiryCol::SlipName, ExpiryCol::SlipPhone), (QStringList{"VISITOR", "HILL", "", "", "04812"}));
}

QList<QByteArray> linesOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = f.readAll();
  QList<QByteArray> out = all.split('\n');
  if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  return out;
}

TEST_F(EnrolmentListsTest, AddressSlipsMatchTheExpectedPrintout) {
  Config::setValue("print/spooler", "true");
  auto* l = open<frmSchemeExpiryList>("frmSchemeExpiryList");
  l->ChEnd->setChecked(false);
  l->TxSchemeCode->setText("SCA");
  l->CmSearch->click();
  ASSERT_EQ(serials(*l), (QStringList{"SDU0100000001", "SDU0100000004", "SDU0100000008", "SDU0200000003"}));
  l->CmPrint->click();
  waitForSpoolers();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("|").toStdString();
  const QList<QByteArray> got = linesOf(QDir(Config::dataFolder()).filePath("sch.prn"));
  const QList<QByteArray> expected = linesOf(QString(CIRC_TEST_SOURCE_DIR) + "/schemes/data/sch.prn");
  ASSERT_EQ(expected.size(), 4 * 72);
  ASSERT_EQ(got.size(), expected.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;

  // Nothing listed: an empty file still goes to the spooler; a failing spooler is reported.
  l->TxSchemeCode->setText("NONE");
  l->CmSearch->click();
  Config::setValue("print/spooler", "false");
  l->CmPrint->click();
  waitForSpoolers();
  EXPECT_TRUE(linesOf(QDir(Config::dataFolder()).filePath("sch.prn")).isEmpty());
  EXPECT_EQ(plat().lastText(), kPrintFailedText + "\n\nThe spooler \"false\" ended with exit code 1.");
}

TEST_F(EnrolmentListsTest, HandOverNewAndExport) {
  // The enrolment window shows an enrolment with its scheme's copy type.
  db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code) VALUES"
            " ('CP00000100', 'YEARLY', 1, 'SCA'), ('CP00000101', 'HALF', 1, 'SCB')");
  auto* l = open<frmSchemeDetailsList>("frmSchemeDetailsList");
  l->CmExport->click();
  EXPECT_EQ(plat().lastText(), kNoDetailsText);
  l->CmSearch->click();
  l->openRow(l->rowCounter() + 1);  // below the list: nothing opens
  EXPECT_EQ(openWindowNamed("frmSchemeDetails"), nullptr);
  l->openRow(rowOf(*l, "SDU0100000002"));
  auto* d = static_cast<frmSchemeDetails*>(openWindowNamed("frmSchemeDetails"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->LbSerialNo->text(), "SDU0100000002");
  EXPECT_EQ(d->CmNew->text(), "New - F2");
  delete d;
  // The expiry and address lists open the serial of the row too.
  for (const char* name : {"frmSchemeExpiryList", "frmSchemeAddressList"}) {
    auto* w = static_cast<SchemeSheetList*>(WindowRegistry::open(name));
    w->ChEnd->setChecked(false);
    w->CmSearch->click();
    w->openRow(rowOf(*w, "SDU0100000001"));
    auto* e = static_cast<frmSchemeDetails*>(openWindowNamed("frmSchemeDetails"));
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->LbSerialNo->text(), "SDU0100000001") << name;
    delete e;
  }

  // Outside the default year New is refused by the details and address lists while viewing
  // goes on; the expiry list leaves the refusal to the enrolment window.
  ctx().FinDefault = false;
  for (const char* name : {"frmSchemeDetailsList", "frmSchemeAddressList"}) {
    plat().clear();
    auto* w = static_cast<SchemeSheetList*>(WindowRegistry::open(name));
    w->CmNew_Click();
    EXPECT_EQ(plat().lastText(), kYearClosedMessage) << name;
    EXPECT_EQ(openWindowNamed("frmSchemeDetails"), nullptr) << name;
  }
  l->openRow(rowOf(*l, "SDU0100000001"));
  EXPECT_NE(openWindowNamed("frmSchemeDetails"), nullptr);
}

// Each list's keys and boxes as its own table gives them: where Enter moves (the address list
// leaves its end dates alone), Enter on the Search button searching, which boxes select their
// text on entry, and the event's name kept when its code changes.
TEST_F(EnrolmentListsTest, EachListsEnterMovesAndBoxRules) {
  const auto enterIn = [](QWidget* from) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    return QApplication::focusWidget();
  };
  struct ListCase {
    const char* name;
    std::function<QList<std::pair<QWidget*, QWidget*>>(SchemeSheetList&)> moves;
  };
  const ListCase lists[] = {
      {"frmSchemeDetailsList",
       [](SchemeSheetList& l) {
         return QList<std::pair<QWidget*, QWidget*>>{
             {l.TxSchemeCode, l.TxSubscriberCode}, {l.TxSubscriberCode, l.DtFrom}, {l.DtFrom, l.DtTo},
             {l.DTEndFrom, l.DTEndTo},             {l.DTEndTo, l.CmSearch},        {l.TxEventCode, l.CmNew}};
       }},
      {"frmSchemeExpiryList",
       [](SchemeSheetList& l) {
         return QList<std::pair<QWidget*, QWidget*>>{{l.TxSchemeCode, l.TxSubscriberCode},
                                                     {l.TxSubscriberCode, l.DTEndFrom},
                                                     {l.DTEndFrom, l.DTEndTo},
                                                     {l.DTEndTo, l.ChAvoidPaused},
                                                     {l.ChAvoidPaused, l.ChPausedAlone},
                                                     {l.ChPausedAlone, l.CmSearch}};
       }},
      {"frmSchemeAddressList",
       [](SchemeSheetList& l) {
         return QList<std::pair<QWidget*, QWidget*>>{{l.TxSchemeCode, l.TxSubscriberCode},
                                                     {l.TxSubscriberCode, l.DtFrom},
                                                     {l.DtFrom, l.DtTo},
                                                     {l.DTEndFrom, l.DTEndFrom},
                                                     {l.DTEndTo, l.DTEndTo},
                                                     {l.TxEventCode, l.CmNew}};
       }},
  };
  for (const ListCase& c : lists) {
    SCOPED_TRACE(c.name);
    auto* l = open<SchemeSheetList>(c.name);
    l->show();
    l->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(l));
    for (const auto& [from, to] : c.moves(*l)) EXPECT_EQ(enterIn(from), to) << from->objectName().toStdString();
    ASSERT_EQ(l->rowCounter(), 0);
    enterIn(l->CmSearch);
    EXPECT_GE(l->rowCounter(), 1);

    QList<QLineEdit*> selecting{l->TxSchemeCode, l->TxSchemeName, l->TxSubscriberCode, l->TxSubscriberName};
    QList<QLineEdit*> keeping{l->TxAgentCode, l->TxAgentName};
    if (l->TxUnit) selecting << l->TxUnit << l->TxEventCode;
    if (l->TxEventName) keeping << l->TxEventName;
    if (l->TxCanvasCode) {
      selecting << l->TxCanvasCode;
      keeping << l->TxCanvasName;
    }
    for (QLineEdit* b : selecting + keeping) {
      b->setText("TEXT");
      l->CmSearch->setFocus();
      b->setFocus();
      EXPECT_EQ(b->selectedText(), selecting.contains(b) ? "TEXT" : "") << b->objectName().toStdString();
    }
    if (l->TxEventCode) {
      l->TxEventName->setText("FAIR");
      retype(l->TxEventCode, "EV2");
      EXPECT_EQ(l->TxEventName->text(), "FAIR");
    }
    l->close();
  }
  // The details list's canvasser kind leads to the code, or to the name for "Others".
  auto* l = open<SchemeSheetList>("frmSchemeDetailsList");
  l->show();
  l->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(l));
  l->CbCancassedBy->setCurrentIndex(0);
  EXPECT_EQ(enterIn(l->CbCancassedBy), l->TxCanvasCode);
  l->CbCancassedBy->setCurrentIndex(2);
  EXPECT_EQ(enterIn(l->CbCancassedBy), l->TxCanvasName);
  EXPECT_FALSE(l->TxCanvasCode->isEnabled());
}

}  // namespace
