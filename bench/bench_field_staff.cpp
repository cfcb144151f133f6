// Times the field-staff reports on a unit of N agents (5,000 and 20,000 unless told) started within
// a year: the agency status, the character update over four journals an agent, and the survey list
// of a survey an agent; the lists' rows are checked against plain counts and plain readings row by row.
#include "BenchSupport.h"
#include "common/core/ReportSheet.h"
#include "copies/core/CopyPosting.h"
#include "masters/core/AgencyStatus.h"
#include "masters/core/AgentCharacters.h"
#include "masters/core/SurveyStore.h"

using namespace circ;

namespace {

// Fills a fresh set of tables, then takes the three reports in turn: timed runs first, then checks
// against SQL that does not go through the report's own code. Each generated value follows from
// the row number, with no randomness, so a failing row can be worked out by hand. The checks lean
// on that arithmetic and on the dates below, so a change to the fill can shift what the reports
// should show.
void run(const QStringList& args, int kAgents) {
  {
    bench::BenchDatabase base(bench::serverInfoPath(args));
    Db& db = base.db();
    runSqlFile(db, CIRC_TEST_SOURCE_DIR "/masters/neighbour_tables.sql", base.circDb);
    const QDate yearStart(2012, 4, 1);
    // An agent has two keys, and the tables do not share one: the serial (AG00007) ties the
    // master, details, journals and surveys together, while the code (C00007) is what amendments
    // and outstanding rows carry. The zero padding makes text order equal number order up to
    // 99,999; beyond that the keys grow a digit and sort differently.
    auto serial = [](int i) { return QString("AG%1").arg(i, 5, 10, QChar('0')); };
    auto code = [](int i) { return QString("C%1").arg(i, 5, 10, QChar('0')); };

    QElapsedTimer fill;
    fill.start();
    db.exec("INSERT INTO " + base.masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Bench Unit')");
    // User 1 is named as the creator of the surveys and comments below. The plain survey reading
    // joins that user with an inner join, so without the userdetails row it would return no
    // surveys at all.
    db.exec("INSERT INTO " + base.masterDb + ".unitaccess (user_id, unit_code) VALUES (1, 'U01')");
    db.exec("INSERT INTO " + base.masterDb + ".userdetails (user_id, user_name) VALUES (1, 'admin')");
    db.exec("INSERT INTO productmaster (product_code, product_name, product_priority) VALUES ('ZAV', 'Daily', 1)");
    db.exec("INSERT INTO surveytype (type_code, type_name) VALUES ('ST1', 'Visit')");
    // Promoters P0 to P49, matching the i % 50 that assigns them to agents below.
    bench::insertRows(db, "INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code)",
                      4, 50, [](int i) {
                        return QVariantList{"U01", QString("P%1").arg(i), QString("PROMOTER %1").arg(i), "ZAV"};
                      });
    // The starting letters matter to the character update. The test for seven comes first, so
    // agent 35 gets "LC", not "N". Some agents thus start with a C that no journal of theirs
    // supports: with 5,000 agents, agent 7 has "LC" but none of its four journals is a JE00011.
    // The later count of stored C letters matches only if such a C is taken away.
    bench::insertRows(db, "INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_char)",
                      5, kAgents, [&](int i) {
                        return QVariantList{"U01", serial(i), QString("AGENT %1").arg(i), QString("PLACE %1").arg(i % 300),
                                            i % 7 == 0 ? "LC" : (i % 5 == 0 ? "N" : "")};
                      });
    // Both dates stay inside the year, as the largest offset, 364 days, is 31 March 2013. So all
    // agents count as started and each fourth one as dropped, 1,250 of 5,000. Agent 100 joins on
    // 10 July 2012 and has its status date 700 % 365 = 335 days in, on 2 March 2013.
    bench::insertRows(db,
                      "INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
                      " agent_promoter_code, agent_doj, agent_disabled, agent_status_date)",
                      8, kAgents, [&](int i) {
                        return QVariantList{"U01", serial(i), code(i), "ZAV", QString("P%1").arg(i % 50),
                                            yearStart.addDays(i % 365), i % 4 == 0 ? 1 : 0,
                                            yearStart.addDays((i * 7) % 365)};
                      });
    // Two own-sale lines per agent with two rows each.
    bench::insertRows(db,
                      "INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
                      " amendment_agent_serialno, amendment_sub_code, amendment_copy_type, amendment_date,"
                      " amendment_total, amendment_previous_copies)",
                      10, kAgents * 4, [&](int i) {
                        // Four rows make one agent: the remainder by two picks the line (DEF or
                        // SUB), and the second pair is dated 30 days after the first. Agent 4 has
                        // rows 16 to 19 with totals 21 to 24. Its later rows, 18 and 19, give 23 +
                        // 24 = 47 copies when listed as started, and 4 + 5 = 9 previous copies
                        // when listed as dropped. Where a % 365 is 335 or more, the second pair
                        // falls after the year's end, so the first pair is still in force.
                        const int a = i / 4;
                        return QVariantList{"U01", QString("AM%1").arg(i, 7, 10, QChar('0')), "ZAV", code(a), serial(a),
                                            (i % 2 ? "SUB" : "DEF") + code(a), "CP00000001",
                                            yearStart.addDays((a % 365) + (i % 4 < 2 ? 0 : 30)), 5 + i % 20, i % 7};
                      });
    // The amendments above went in by plain bulk inserts, so this has to come after them and
    // before any report is timed.
    rebuildCopySpans(db, base.circDb, "U01", "ZAV");
    // Outstanding rows: twelve periods per agent.
    bench::insertRows(db,
                      "INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_to_date, os_closing_bal,"
                      " os_sec_bal)",
                      6, kAgents * 12, [&](int i) {
                        const int a = i / 12;
                        // Adding the months first and then stepping back a day gives true month
                        // ends, from 30 April 2012 to 31 March 2013. Agent 1 owns rows 12 to 23,
                        // so its latest balance is 100 + 23 with 50 paise, 123.50. The amounts are
                        // passed as text, which keeps them exact decimals.
                        return QVariantList{"U01", "ZAV", code(a), yearStart.addMonths(i % 12 + 1).addDays(-1),
                                            QString::number(100 + i % 900) + ".50", "25.00"};
                      });
    bench::insertRows(db,
                      "INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_serialno,"
                      " je_journal_code, je_bonus_per)",
                      7, kAgents * 4, [&](int i) {
                        // Journal i belongs to agent i % kAgents, so an agent's four journals lie
                        // kAgents rows apart. At 5,000 agents that distance divides by both 250
                        // and 5, so the four share one date and one bonus and differ only in their
                        // code: agent 1 has a bonus of 2 on 2 July 2012 in each.
                        const double bonus[] = {0, 2, 1.5, 1, 0};
                        return QVariantList{"U01", QString("J%1").arg(i), "ZAV", QDate(2012, 7, 1).addDays(i % 250),
                                            serial(i % kAgents), i % 9 == 0 ? "JE00011" : "JE00050", bonus[i % 5]};
                      });
    // One survey an agent, dated within the year, so the count check expects as many surveys as
    // agents. Each third survey carries a response text; the others have an empty one, which the
    // plain reading must turn into an empty field.
    bench::insertRows(db,
                      "INSERT INTO circ_survey (unit_code, product_code, survey_slno, survey_date, survey_agent_code,"
                      " survey_agent_slno, survey_type, survey_qrx_comment, created_by)",
                      9, kAgents, [&](int i) {
                        return QVariantList{"U01", "ZAV", QString("SV%1").arg(i, 5, 10, QChar('0')),
                                            yearStart.addDays(i % 365), code(i), serial(i), "ST1",
                                            i % 3 ? "" : "Response", 1};
                      });
    // Two comments a survey, kAgents rows apart, so that picking the latest one is put to the
    // test: at 5,000 agents survey SV00007 gets COMMENT 7 and COMMENT 5007.
    bench::insertRows(db,
                      "INSERT INTO circ_survey_trans (unit_code, comment_slno, agent_comment, created_by)", 4, kAgents * 2,
                      [&](int i) {
                        return QVariantList{"U01", QString("SV%1").arg(i % kAgents, 5, 10, QChar('0')),
                                            QString("COMMENT %1").arg(i), 1};
                      });
    // Refreshes the table statistics after the bulk load, so that the server plans the timed
    // queries for the filled tables and not for empty ones.
    db.exec("ANALYZE TABLE circ_agmaster, circ_agdetails, amendment, circ_outstanding, circ_journalentry, circ_survey,"
            " circ_survey_trans");
    // The time printed also covers the copy spans and the ANALYZE, not the inserts alone.
    std::printf("generated %d agents, %d amendments, %d outstanding rows, %d journals, %d surveys in %.0f ms\n",
                kAgents, kAgents * 4, kAgents * 12, kAgents * 4, kAgents, fill.nsecsElapsed() / 1e6);

    const QDate yearEnd(2013, 3, 31);
    // A listed agent as one line of text, its balances in paise ("-" for none).
    auto statusLine = [](const QString& code, const QString& name, const QString& location, const QDate& day,
                         const QString& promoter, const std::optional<Money>& ledger,
                         const std::optional<Money>& security, int copies) {
      // An absent balance becomes "-", which keeps it apart from a balance of zero, "0". Agent 1
      // as started reads C00001|AGENT 1|PLACE 1|2012-04-02|PROMOTER 1|12350|2500|23.
      auto paise = [](const std::optional<Money>& m) { return m ? QString::number(m->paise()) : QString("-"); };
      return QStringList{code, name, location, day.toString(Qt::ISODate), promoter, paise(ledger), paise(security),
                         QString::number(copies)}
          .join('|');
    };
    for (auto kind : {AgencyStatusKind::Started, AgencyStatusKind::Dropped}) {
      qsizetype rows = 0;
      // The sheet is made anew inside each run, so no run writes over the rows of the one before,
      // and building the sheet is part of the time. Only the row count is carried out.
      const bench::Timing t = bench::timeRuns(5, [&] {
        ReportSheet sheet;
        layOutAgencyStatus(sheet, ctx().ProductCode, "Bench Unit", kind == AgencyStatusKind::Started);
        const auto list = agencyStatus(db, "U01", kind, yearStart, yearEnd, WorkingYear::current(), WorkSession::current());
        rows = list.size();
        fillAgencyStatus(sheet, kind, yearStart, yearEnd, list);
      });
      QStringList listed;
      // Read once more for the check, so that what the figure holds afterwards is the report's alone.
      for (const AgencyStatusRow& r : agencyStatus(db, "U01", kind, yearStart, yearEnd, WorkingYear::current(), WorkSession::current()))
        listed << statusLine(r.agentCode, r.name, r.location, r.day, r.promoter, r.ledger, r.security, r.copies);
      const bool started = kind == AgencyStatusKind::Started;
      bench::printFigure(started ? "agency status, started, into the sheet" : "agency status, dropped, into the sheet", t,
                         QString("%1 rows").arg(rows));
      // Started: the agents who joined within the year; dropped: those disabled within it.
      bench::check(started ? "agency status: agents started" : "agency status: agents dropped", qint64(rows),
                   db.scalar(started ? "SELECT COUNT(*) FROM circ_agdetails WHERE agent_doj BETWEEN ? AND ?"
                                     : "SELECT COUNT(*) FROM circ_agdetails WHERE agent_disabled = 1"
                                       " AND agent_status_date BETWEEN ? AND ?",
                             {yearStart, yearEnd})
                       .toLongLong());
      // Every row against a plain reading agent by agent: the balances of the agent's rows at its
      // latest period end of the product, the product first by priority; the copies of the
      // own-sale amendment each line had in force on the last day (its previous copies when dropped).
      const QString day = started ? "d.agent_doj" : "d.agent_status_date";
      // A row is in force when no later row of the same line exists up to the last day. The
      // comparison is strict, so two rows of a line on one date would both be summed; the fill
      // keeps them 30 days apart. Both date limits are needed: without the inner one, an amendment
      // after the year's end would hide the one in force.
      const QString inForce =
          "FROM amendment a WHERE a.unit_code = d.unit_code AND a.amendment_product_code = 'ZAV'"
          " AND a.amendment_agent_code = d.agent_code AND a.amendment_copy_type = 'CP00000001'"
          " AND a.amendment_date <= :to AND NOT EXISTS (SELECT 1 FROM amendment n WHERE n.unit_code = a.unit_code"
          " AND n.amendment_product_code = a.amendment_product_code AND n.amendment_agent_code = a.amendment_agent_code"
          " AND n.amendment_sub_code = a.amendment_sub_code AND n.amendment_copy_type = a.amendment_copy_type"
          " AND n.amendment_date <= :to AND n.amendment_date > a.amendment_date)";
      // A template for one balance column, filled in twice below through its %1. The period end is
      // looked up for ZAV alone, while the row taken at that date may be of another product if it
      // comes first by priority.
      const QString latest = "(SELECT o.%1 FROM circ_outstanding o JOIN productmaster pm ON pm.product_code ="
                             " o.product_code WHERE o.unit_code = 'U01' AND o.os_agent_code = d.agent_code AND"
                             " o.os_to_date = (SELECT MAX(x.os_to_date) FROM circ_outstanding x WHERE x.unit_code ="
                             " 'U01' AND x.product_code = 'ZAV' AND x.os_agent_code = d.agent_code)"
                             " ORDER BY pm.product_priority, o.product_code LIMIT 1)";
      // The order by day and then agent code is part of the check, since rows are compared
      // position by position: a report listing the same agents in another order would fail.
      QString plainSql = "SELECT d.agent_code, m.agent_name, m.agent_location, " + day + ", p.promoter_name, " +
                         latest.arg("os_closing_bal") + ", " + latest.arg("os_sec_bal") + ", COALESCE((SELECT SUM(" +
                         (started ? "a.amendment_total" : "a.amendment_previous_copies") + ") " + inForce +
                         "), 0) FROM circ_agdetails d JOIN circ_agmaster m ON m.unit_code = d.unit_code AND"
                         " m.agent_slno = d.agent_serialno LEFT JOIN fieldpromoter p ON p.unit_code = d.unit_code AND"
                         " p.promoter_code = d.agent_promoter_code WHERE d.unit_code = 'U01' AND " + day +
                         " BETWEEN :from AND :to" + (started ? "" : " AND d.agent_disabled = 1") + " ORDER BY " + day +
                         ", d.agent_code";
      // The dates are put in as text because :to stands in several places; replace changes each of
      // them, including those that came in with the in-force part.
      plainSql.replace(":from", "'" + yearStart.toString(Qt::ISODate) + "'")
          .replace(":to", "'" + yearEnd.toString(Qt::ISODate) + "'");
      QStringList plain;
      QSqlQuery q = db.query(plainSql);
      // An agent without a balance row shows neither balance.
      auto balance = [&q](int i) {
        // Reads whichever row the query stands on, so it is of use only inside the loop below. It
        // gives nothing only when both columns are null; with one null, both still go through
        // Money.
        return q.value(5).isNull() && q.value(6).isNull() ? std::nullopt
                                                            : std::optional<Money>(Money::fromVariant(q.value(i)));
      };
      while (q.next())
        plain << statusLine(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDate(),
                            q.value(4).toString(), balance(5), balance(6), q.value(7).toInt());
      // Counts the leading rows that agree. Both lists must also end there: with three rows listed
      // against four plain ones, all three agreeing, it stops at 3 and the check fails, naming row
      // 4 with an empty text for the missing side.
      qsizetype at = 0;
      while (at < listed.size() && at < plain.size() && listed[at] == plain[at]) ++at;
      const bool same = at == listed.size() && at == plain.size();
      bench::Figures::run().checked(
          QString("agency status, %1: every row against a plain reading").arg(started ? "started" : "dropped"), same,
          same ? QString("%1 rows").arg(at)
               : QString("row %1: %2 against %3").arg(at + 1).arg(listed.value(at), plain.value(at)));
    }
    QList<CharacterSection> sections;
    // The update changes stored letters, so only the first of the runs meets the letters of the
    // fill; the later ones start from what the run before left. The sections kept are those of the
    // last run.
    const bench::Timing chars =
        bench::timeRuns(5, [&] { sections = updateAgentCharacters(db, QDate(2013, 1, 15), WorkingYear::current()); });
    bench::printFigure("character update over the agents and their journals", chars);
    // Each derived letter, stored and listed, against the agents with such a journal since the
    // letter's window began: dishonours over six months, bonuses over three.
    for (const auto& [letter, condition, from] :
         {std::tuple{'C', "je_journal_code = 'JE00011'", QDate(2012, 7, 1)},
          std::tuple{'B', "je_bonus_per > 0", QDate(2012, 10, 1)}, std::tuple{'X', "je_bonus_per = 2", QDate(2012, 10, 1)},
          std::tuple{'Y', "je_bonus_per = 1.5", QDate(2012, 10, 1)}, std::tuple{'Z', "je_bonus_per = 1", QDate(2012, 10, 1)}}) {
      // DISTINCT counts an agent once however many journals match. The letters overlap: B takes in
      // the agents of X, Y and Z. At 5,000 agents the bonuses since 1 October give 620 for X, 640
      // for Y and 640 for Z, together the 1,900 of B. The window dates belong to the 15 January
      // 2013 passed to the update and must move with it.
      const qint64 plain = db.scalar(QString("SELECT COUNT(DISTINCT j.je_agent_serialno) FROM circ_journalentry j"
                                             " JOIN circ_agmaster m ON m.agent_slno = j.je_agent_serialno"
                                             " WHERE j.je_product_code = 'ZAV' AND j.je_date >= ? AND j.%1")
                                         .arg(condition),
                                     {from})
                               .toLongLong();
      // An agent can hold several letters in one text, so the letter is searched for within it;
      // BINARY makes the search tell capitals from small letters.
      bench::check(QString("character update: agents stored with letter %1").arg(letter),
                   db.scalar("SELECT COUNT(*) FROM circ_agmaster WHERE INSTR(BINARY agent_char, ?) > 0",
                             {QString(letter)})
                       .toLongLong(),
                   plain);
      // Starts at -1 so that a letter without a section fails the check even when the plain count
      // is zero.
      qint64 listed = -1;
      for (const CharacterSection& c : sections)
        if (c.letter == QChar(letter)) listed = c.serials.size();
      bench::check(QString("character update: agents listed under %1").arg(letter), listed, plain);
    }
    qsizetype surveys = 0;
    auto surveyLine = [](const QStringList& fields) { return fields.join('|'); };
    const bench::Timing list = bench::timeRuns(5, [&] {
      ReportSheet sheet;
      layOutSurveyList(sheet, "Daily", "Bench Unit");
      const auto rows = surveyList(db, "U01", yearStart, yearEnd, WorkingYear::current());
      surveys = rows.size();
      fillSurveyList(sheet, rows);
    });
    // Read once more for the check, so that what the figure holds afterwards is the report's alone.
    QStringList surveyed;
    // The twelve fields must stand in the same order as the columns of the plain SELECT below, and
    // the date and the satisfied mark are written the way that reading gives them, as the two are
    // compared as text.
    for (const SurveyListRow& r : surveyList(db, "U01", yearStart, yearEnd, WorkingYear::current()))
      surveyed << surveyLine({r.number, r.agentCode, r.agentName, r.location, r.promoter, r.date.toString(Qt::ISODate),
                              r.createdBy, r.typeName, QString::number(r.sale), r.satisfied ? "1" : "0", r.qrx,
                              r.lastComment});
    bench::printFigure("survey list into the sheet", list, QString("%1 surveys").arg(surveys));
    bench::check("survey list: the surveys of the year", qint64(surveys),
                 db.scalar("SELECT COUNT(*) FROM circ_survey WHERE survey_date BETWEEN ? AND ?", {yearStart, yearEnd})
                     .toLongLong());
    // Every survey against a plain reading: its agent, promoter and users looked up one by one, and
    // its latest comment by a known user.
    {
      // A response is shown behind its user's name and cut to 255 characters; an unknown user
      // leaves the name empty but keeps the text. For comments the user is joined strictly, so one
      // by an unknown user is passed over for the next latest. With 5,000 agents survey SV00007
      // should end in "admin > COMMENT 5007", given that comment_id rises with insertion.
      QSqlQuery q = db.query(
          "SELECT s.survey_slno, s.survey_agent_code, m.agent_name, m.agent_location, p.promoter_name, s.survey_date,"
          " cu.user_name, t.type_name, s.survey_sale_copies + s.survey_oth_sale_copies + s.survey_sub_sale_copies,"
          " s.survey_satisfied, IF(s.survey_qrx_comment = '', '', LEFT(CONCAT(COALESCE(qu.user_name, ''), ' > ',"
          " s.survey_qrx_comment), 255)), COALESCE((SELECT CONCAT(COALESCE(lu.user_name, ''), ' > ', c.agent_comment)"
          " FROM circ_survey_trans c JOIN " + base.masterDb + ".userdetails lu ON lu.user_id = c.created_by"
          " WHERE c.unit_code = 'U01' AND c.comment_slno = s.survey_slno ORDER BY c.comment_id DESC LIMIT 1), '')"
          " FROM circ_survey s JOIN circ_agmaster m ON m.unit_code = 'U01' AND m.agent_slno = s.survey_agent_slno"
          " JOIN circ_agdetails d ON d.unit_code = 'U01' AND d.agent_serialno = s.survey_agent_slno"
          " LEFT JOIN fieldpromoter p ON p.unit_code = 'U01' AND p.promoter_code = d.agent_promoter_code"
          " JOIN surveytype t ON t.type_code = s.survey_type JOIN " + base.masterDb + ".userdetails cu ON"
          " cu.user_id = s.created_by LEFT JOIN " + base.masterDb + ".userdetails qu ON qu.user_id ="
          " s.survey_qrx_created_by WHERE s.survey_date BETWEEN ? AND ? ORDER BY s.survey_slno",
          {yearStart, yearEnd});
      QStringList plain;
      while (q.next()) {
        QStringList fields;
        // Twelve is the number of selected columns, and column 5 is the survey date, formatted
        // explicitly so that it does not depend on how the driver writes a date. A null promoter
        // becomes an empty text.
        for (int i = 0; i < 12; ++i)
          fields << (i == 5 ? q.value(i).toDate().toString(Qt::ISODate) : q.value(i).toString());
        plain << surveyLine(fields);
      }
      qsizetype at = 0;
      while (at < surveyed.size() && at < plain.size() && surveyed[at] == plain[at]) ++at;
      const bool same = at == surveyed.size() && at == plain.size();
      // The two row texts go in through one arg call, so a percent sign inside the first is not
      // taken for the place of the second.
      bench::Figures::run().checked(
          "survey list: every survey against a plain reading", same,
          same ? QString("%1 surveys").arg(at)
               : QString("row %1: %2 against %3").arg(at + 1).arg(surveyed.value(at), plain.value(at)));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Has to exist before a database is opened, since Qt loads its SQL drivers as plugins through
  // the application's library paths.
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
