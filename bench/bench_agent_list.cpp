// Times the agent list over a unit of N agents (5,000 and 20,000 unless told) with four product
// lines each; the rows listed are checked against plain counts of the agents.
#include "BenchSupport.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkbookWriter.h"
#include "masters/core/AgentList.h"

#include <QTemporaryDir>

using namespace circ;

namespace {

// Fills a database of its own with generated agents, times the list under four filters, checks the
// row counts and copies by plain SQL, and last times the list through to a workbook on disk. Every
// value written is worked out from the row's index, so two runs with the same kAgents fill the
// same rows.
void run(const QStringList& args, int kAgents) {
  {
    // db below is a reference handed out by base, so nothing may use it past this block.
    bench::BenchDatabase base(bench::serverInfoPath(args));
    Db& db = base.db();
    runSqlFile(db, CIRC_TEST_SOURCE_DIR "/masters/neighbour_tables.sql", base.circDb);

    // Each agent gets one line per entry here, so exactly one of its lines is for ZAV, and the
    // plain count of ZAV lines equals kAgents.
    const QStringList products{"ZAV", "BRV", "WKLY", "QDLY"};
    QElapsedTimer fill;
    fill.start();
    // The 4 is the number of columns and 50 the number of rows; the statement's column list and
    // the values returned must both keep to that width. Rows count from 0, which gives P0 to P49.
    bench::insertRows(db, "INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code)",
                      4, 50, [](int i) {
                        return QVariantList{"U01", QString("P%1").arg(i), QString("PROMOTER %1").arg(i), "ZAV"};
                      });
    bench::insertRows(db, "INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code)", 4, 40,
                      [](int i) {
                        return QVariantList{QString("AR%1").arg(i), QString("AREA %1").arg(i), "U01", "ZAV"};
                      });
    // Serial numbers are padded to five digits but names are not: agent 42 is AG00042 and "AGENT
    // 42 NEWS". The name and code filters below match differently because of it.
    bench::insertRows(db,
                      "INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_add1,"
                      " agent_phone, agent_stall, agent_sale_type)",
                      8, kAgents, [](int i) {
                        return QVariantList{"U01",
                                            QString("AG%1").arg(i, 5, 10, QChar('0')),
                                            QString("AGENT %1 NEWS").arg(i),
                                            QString("PLACE %1").arg(i % 300),
                                            "MAIN ROAD",
                                            "0484 000000",
                                            i % 3 == 0 ? 1 : 0,
                                            i % 3};
                      });
    const int lines = kAgents * int(products.size());
    bench::insertRows(db,
                      "INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
                      " agent_promoter_code, agent_area_code, agent_comm, agent_comm_per, agent_sec_contr,"
                      " agent_sec_contr_per, agent_disabled)",
                      11, lines, [&](int i) {
                        const int agent = i / int(products.size());
                        return QVariantList{"U01",
                                            QString("AG%1").arg(agent, 5, 10, QChar('0')),
                                            QString("C%1").arg(agent, 5, 10, QChar('0')),
                                            products[i % products.size()],
                                            QString("P%1").arg(agent % 50),
                                            QString("AR%1").arg(agent % 40),
                                            "27.00",
                                            1,
                                            "5.00",
                                            1,
                                            agent % 10 == 0 ? 1 : 0};
                      });
    // Three copy lines per product line.
    bench::insertRows(db,
                      "INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code,"
                      " agent_copy_type, agent_current_copy)",
                      6, lines * 3, [&](int i) {
                        const int line = i / 3, agent = line / int(products.size());
                        return QVariantList{"U01",
                                            QString("AG%1").arg(agent, 5, 10, QChar('0')),
                                            QString("C%1").arg(agent, 5, 10, QChar('0')),
                                            products[line % products.size()],
                                            QString("CP0000000%1").arg(1 + i % 3),
                                            1 + i % 40};
                      });
    // Refreshes the optimizer's statistics after the bulk inserts, so that the timed queries are
    // not planned on figures from before the fill. The fill time printed next includes it.
    db.exec("ANALYZE TABLE circ_agmaster, circ_agdetails, circ_ag_copy, fieldpromoter, circ_area");
    std::printf("generated %d agents, %d product lines, %d copy lines in %.0f ms\n", kAgents, lines, lines * 3,
                fill.nsecsElapsed() / 1e6);

    // The year the list's window hands in.
    const WorkingYear year = WorkingYear::current();
    // No filter names a product, while the plain counts below ask for ZAV: the checks agree only
    // while the year and session handed in work on ZAV.
    const WorkSession session = WorkSession::current();
    // Each filter but the first sets a single field, so a check that fails points at one
    // condition.
    AgentListFilter all, active, byName, byCode;
    active.active = true;
    // Of 5,000 agents this takes in 12, 120 to 129 and 1200 to 1299, 111 in all; 20,000 agents add
    // 12000 to 12999.
    byName.name = "AGENT 12";
    // Matches inside the padded code: with 5,000 agents C00042 and C00420 to C00429, 11 rows.
    byCode.code = "0042";
    struct Run {
      const char* what;
      AgentListFilter filter;
    } runs[] = {
        {"all agents of the product", all},
        {"active only", active},
        {"name starting with \"AGENT 12\"", byName},
        {"code containing \"0042\"", byCode},
    };
    for (const Run& r : runs) {
      qsizetype rows = 0;
      // The row count is carried out of the lambda by reference, so the figure printed shows the
      // size of the last run's list.
      const bench::Timing t = bench::timeRuns(7, [&] { rows = agentList(db, r.filter, year, session).size(); });
      bench::printFigure(QString("agent list, ") + r.what, t, QString("%1 rows").arg(rows));
    }
    // Every agent of the working product, and those not disabled.
    bench::check("agent list: all agents", qint64(agentList(db, all, year, session).size()),
                 db.scalar("SELECT COUNT(*) FROM circ_agdetails WHERE agent_product_code = 'ZAV'").toLongLong());
    // The lists are read again for the checks, outside the timed runs.
    bench::check("agent list: active agents", qint64(agentList(db, active, year, session).size()),
                 db.scalar("SELECT COUNT(*) FROM circ_agdetails WHERE agent_product_code = 'ZAV' AND agent_disabled = 0")
                     .toLongLong());
    // The name and code filters, and the copies listed, against the same read plainly.
    const QString joined = "SELECT %1 FROM circ_agdetails d JOIN circ_agmaster m ON m.unit_code = d.unit_code"
                           " AND m.agent_slno = d.agent_serialno WHERE d.agent_product_code = 'ZAV'";
    // The pattern is appended after arg has filled in %1, so its percent signs are never taken for
    // place markers.
    bench::check("agent list: names starting with \"AGENT 12\"", qint64(agentList(db, byName, year, session).size()),
                 db.scalar(joined.arg("COUNT(*)") + " AND m.agent_name LIKE 'AGENT 12%'").toLongLong());
    // The code filter is held to match the serial number as well as the code. In this data both
    // carry the same digits, so the second condition adds no rows.
    bench::check("agent list: codes containing \"0042\"", qint64(agentList(db, byCode, year, session).size()),
                 db.scalar(joined.arg("COUNT(*)") + " AND (d.agent_code LIKE '%0042%' OR m.agent_slno LIKE '%0042%')")
                     .toLongLong());
    // Each listed agent must carry the sum of its three copy lines. The plain sum reads the copy
    // table without a join, so copies dropped or doubled by the list's own joining would show
    // here.
    qint64 copies = 0;
    for (const AgentListRow& r : agentList(db, all, year, session)) copies += r.copies;
    bench::check("agent list: the copies of all agents", copies,
                 db.scalar("SELECT SUM(agent_current_copy) FROM circ_ag_copy WHERE agent_product_code = 'ZAV'").toLongLong());
    // What the window does for all agents: the query, the sheet, the workbook on disk.
    QTemporaryDir dir;
    // Declared outside the lambda so that the message is still there after the timing; empty means
    // the workbook was written.
    QString exportError;
    // A new sheet is built in every run, so layout, query, filling and writing are all timed each
    // time and no rows pile up from the run before. The runs write to the same path, in a
    // directory that is removed when dir goes out of scope.
    const bench::Timing whole = bench::timeRuns(5, [&] {
      ReportSheet sheet;
      layOutAgentListSheet(sheet);
      fillAgentListSheet(sheet, agentList(db, all, year, session));
      exportError = writeXlsx(sheet, dir.filePath("agents.xlsx"));
    });
    bench::printFigure("agent list, all agents listed into the sheet and exported", whole);
    // An export that failed wrote nothing to time.
    if (!exportError.isEmpty()) bench::Figures::run().failed("the agent list's export: " + exportError);
  }
}

}  // namespace

// The arguments are read through app, so it has to be constructed first. What eachSize returns
// becomes the exit status.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
