// Times the field-staff reports on a unit of N agents (5,000 and 20,000 unless told) started within
// a year: the agency status, the character update over four journals an agent, and the survey list
// of a survey an agent; the lists' rows are checked against plain counts.
#include "BenchSupport.h"
#include "common/core/ReportSheet.h"
#include "copies/core/CopyPosting.h"
#include "masters/core/AgencyStatus.h"
#include "masters/core/AgentCharacters.h"
#include "masters/core/SurveyStore.h"

using namespace circ;

namespace {

void run(const QStringList& args, int kAgents) {
  {
    bench::BenchDatabase base(bench::serverInfoPath(args));
    Db& db = base.db();
    runSqlFile(db, CIRC_TEST_SOURCE_DIR "/masters/neighbour_tables.sql", base.circDb);
    const QDate yearStart(2012, 4, 1);
    auto serial = [](int i) { return QString("AG%1").arg(i, 5, 10, QChar('0')); };
    auto code = [](int i) { return QString("C%1").arg(i, 5, 10, QChar('0')); };

    QElapsedTimer fill;
    fill.start();
    db.exec("INSERT INTO " + base.masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Bench Unit')");
    db.exec("INSERT INTO " + base.masterDb + ".unitaccess (user_id, unit_code) VALUES (1, 'U01')");
    db.exec("INSERT INTO " + base.masterDb + ".userdetails (user_id, user_name) VALUES (1, 'admin')");
    db.exec("INSERT INTO productmaster (product_code, product_name, product_priority) VALUES ('ZAV', 'Daily', 1)");
    db.exec("INSERT INTO surveytype (type_code, type_name) VALUES ('ST1', 'Visit')");
    bench::insertRows(db, "INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code)",
                      4, 50, [](int i) {
                        return QVariantList{"U01", QString("P%1").arg(i), QString("PROMOTER %1").arg(i), "ZAV"};
                      });
    bench::insertRows(db, "INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_char)",
                      5, kAgents, [&](int i) {
                        return QVariantList{"U01", serial(i), QString("AGENT %1").arg(i), QString("PLACE %1").arg(i % 300),
                                            i % 7 == 0 ? "LC" : (i % 5 == 0 ? "N" : "")};
                      });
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
                        const int a = i / 4;
                        return QVariantList{"U01", QString("AM%1").arg(i, 7, 10, QChar('0')), "ZAV", code(a), serial(a),
                                            (i % 2 ? "SUB" : "DEF") + code(a), "CP00000001",
                                            yearStart.addDays((a % 365) + (i % 4 < 2 ? 0 : 30)), 5 + i % 20, i % 7};
                      });
    rebuildCopySpans(db, base.circDb, "U01", "ZAV");
    // Outstanding rows: twelve periods per agent.
    bench::insertRows(db,
                      "INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_to_date, os_closing_bal,"
                      " os_sec_bal)",
                      6, kAgents * 12, [&](int i) {
                        const int a = i / 12;
                        return QVariantList{"U01", "ZAV", code(a), yearStart.addMonths(i % 12 + 1).addDays(-1),
                                            QString::number(100 + i % 900) + ".50", "25.00"};
                      });
    bench::insertRows(db,
                      "INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_serialno,"
                      " je_journal_code, je_bonus_per)",
                      7, kAgents * 4, [&](int i) {
                        const double bonus[] = {0, 2, 1.5, 1, 0};
                        return QVariantList{"U01", QString("J%1").arg(i), "ZAV", QDate(2012, 7, 1).addDays(i % 250),
                                            serial(i % kAgents), i % 9 == 0 ? "JE00011" : "JE00050", bonus[i % 5]};
                      });
    bench::insertRows(db,
                      "INSERT INTO circ_survey (unit_code, product_code, survey_slno, survey_date, survey_agent_code,"
                      " survey_agent_slno, survey_type, survey_qrx_comment, created_by)",
                      9, kAgents, [&](int i) {
                        return QVariantList{"U01", "ZAV", QString("SV%1").arg(i, 5, 10, QChar('0')),
                                            yearStart.addDays(i % 365), code(i), serial(i), "ST1",
                                            i % 3 ? "" : "Response", 1};
                      });
    bench::insertRows(db,
                      "INSERT INTO circ_survey_trans (unit_code, comment_slno, agent_comment, created_by)", 4, kAgents * 2,
                      [&](int i) {
                        return QVariantList{"U01", QString("SV%1").arg(i % kAgents, 5, 10, QChar('0')),
                                            QString("COMMENT %1").arg(i), 1};
                      });
    db.exec("ANALYZE TABLE circ_agmaster, circ_agdetails, amendment, circ_outstanding, circ_journalentry, circ_survey,"
            " circ_survey_trans");
    std::printf("generated %d agents, %d amendments, %d outstanding rows, %d journals, %d surveys in %.0f ms\n",
                kAgents, kAgents * 4, kAgents * 12, kAgents * 4, kAgents, fill.nsecsElapsed() / 1e6);

    const QDate yearEnd(2013, 3, 31);
    for (auto kind : {AgencyStatusKind::Started, AgencyStatusKind::Dropped}) {
      qsizetype rows = 0;
      const bench::Timing t = bench::timeRuns(5, [&] {
        ReportSheet sheet;
        layOutAgencyStatus(sheet, "Bench Unit", kind == AgencyStatusKind::Started);
        const auto list = agencyStatus(db, "U01", kind, yearStart, yearEnd);
        rows = list.size();
        fillAgencyStatus(sheet, kind, yearStart, yearEnd, list);
      });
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
    }
    QList<CharacterSection> sections;
    const bench::Timing chars = bench::timeRuns(5, [&] { sections = updateAgentCharacters(db, QDate(2013, 1, 15)); });
    bench::printFigure("character update over the agents and their journals", chars);
    // Each derived letter, stored and listed, against the agents with such a journal since the
    // letter's window began: dishonours over six months, bonuses over three.
    for (const auto& [letter, condition, from] :
         {std::tuple{'C', "je_journal_code = 'JE00011'", QDate(2012, 7, 1)},
          std::tuple{'B', "je_bonus_per > 0", QDate(2012, 10, 1)}, std::tuple{'X', "je_bonus_per = 2", QDate(2012, 10, 1)},
          std::tuple{'Y', "je_bonus_per = 1.5", QDate(2012, 10, 1)}, std::tuple{'Z', "je_bonus_per = 1", QDate(2012, 10, 1)}}) {
      const qint64 plain = db.scalar(QString("SELECT COUNT(DISTINCT j.je_agent_serialno) FROM circ_journalentry j"
                                             " JOIN circ_agmaster m ON m.agent_slno = j.je_agent_serialno"
                                             " WHERE j.je_product_code = 'ZAV' AND j.je_date >= ? AND j.%1")
                                         .arg(condition),
                                     {from})
                               .toLongLong();
      bench::check(QString("character update: agents stored with letter %1").arg(letter),
                   db.scalar("SELECT COUNT(*) FROM circ_agmaster WHERE INSTR(BINARY agent_char, ?) > 0",
                             {QString(letter)})
                       .toLongLong(),
                   plain);
      qint64 listed = -1;
      for (const CharacterSection& c : sections)
        if (c.letter == QChar(letter)) listed = c.serials.size();
      bench::check(QString("character update: agents listed under %1").arg(letter), listed, plain);
    }
    qsizetype surveys = 0;
    const bench::Timing list = bench::timeRuns(5, [&] {
      ReportSheet sheet;
      layOutSurveyList(sheet, "Daily", "Bench Unit");
      const auto rows = surveyList(db, "U01", yearStart, yearEnd);
      surveys = rows.size();
      fillSurveyList(sheet, rows);
    });
    bench::printFigure("survey list into the sheet", list, QString("%1 surveys").arg(surveys));
    bench::check("survey list: the surveys of the year", qint64(surveys),
                 db.scalar("SELECT COUNT(*) FROM circ_survey WHERE survey_date BETWEEN ? AND ?", {yearStart, yearEnd})
                     .toLongLong());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
