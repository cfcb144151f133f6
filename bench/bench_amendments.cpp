// Times the amendment side's readings on a realistic unit: 5,000 agents with about three copy
// lines each and a year of amendments (about 200,000 rows), in schemas of its own that are
// dropped after. Prints the multi-day report's data over 31 and over 92 days, a day's amendment
// list and the own-sale deletion list; each checked against the amendments read plainly.
//
//   tests/support/test-server.sh setup /tmp/bench-server.ini
//   build/bench/bench_amendments --server-info /tmp/bench-server.ini [--agents 5000,20000] [--rows agents x 40]
//   tests/support/test-server.sh cleanup /tmp/bench-server.ini
#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "copies/core/AmendmentDeletion.h"
#include "copies/core/AmendmentList.h"
#include "copies/core/MultidayAmendments.h"

using namespace circ;

namespace {

using bench::argValue;

// Runs fn three times and prints the timing beside the number the last run returned. Callers
// assign their lists inside fn, so the last run's rows are left for the checks that follow without
// another read.
template <class F>
void timeIt(const char* what, F fn) {
  qint64 result = 0;
  const bench::Timing t = bench::timeRuns(3, [&] { result = fn(); });
  bench::printFigure(what, t, QString::number(result));
}

// The plus and minus copies of the amendments (use flag 0) dated within the range, read plainly.
struct Moves {
  qint64 plus = 0, minus = 0;
  bool operator==(const Moves&) const = default;
  QString text() const { return QString("plus %1, minus %2").arg(plus).arg(minus); }
};
// The report's minus is subtracted, so an agent shown with -5 adds 5 here and the total compares
// with the table's plain sum. Each new pair is built from the old m before it is assigned.
Moves movesOf(const QList<MultidayGroup>& groups) {
  Moves m;
  for (const MultidayGroup& g : groups)
    for (const MultidayAgent& a : g.agents) m = {m.plus + a.plus, m.minus - a.minus};
  return m;
}
// Both dates are included. With plusOnly the minus is given as 0, so a plus-only report must show
// no minus copies at all to pass.
Moves plainMoves(Db& db, const QDate& from, const QDate& to, bool plusOnly) {
  const QList<QVariantList> r =
      db.rows("SELECT SUM(amendment_plus), SUM(amendment_minus) FROM amendment WHERE amendment_product_code = 'ZAV'"
              " AND amendment_date BETWEEN ? AND ? AND amendment_use_flag = 0",
              {from, to});
  // A SUM without GROUP BY returns one row even when no amendment matches, so there is a first row
  // to read; its NULL sums then read as 0.
  return {r[0][0].toLongLong(), plusOnly ? 0 : r[0][1].toLongLong()};
}

// A list's rows, with their plus and minus copies summed.
struct ListedRows {
  qint64 rows = 0, plus = 0, minus = 0;
  bool operator==(const ListedRows&) const = default;
  QString text() const { return QString("%1 rows, plus %2, minus %3").arg(rows).arg(plus).arg(minus); }
};
// The column numbers count from 1 and a row's values from 0, hence the - 1: column 5 is r[4].
ListedRows listedOf(const QList<QVariantList>& rows, int plusColumn, int minusColumn) {
  ListedRows l{rows.size()};
  for (const QVariantList& r : rows) {
    l.plus += r[plusColumn - 1].toLongLong();
    l.minus += r[minusColumn - 1].toLongLong();
  }
  return l;
}
// The condition is put into the statement as it stands, and params must follow the order of its
// question marks. COALESCE turns the sums of a day without amendments into 0.
ListedRows plainListed(Db& db, const QString& where, const QVariantList& params) {
  const QList<QVariantList> r = db.rows(
      "SELECT COUNT(*), COALESCE(SUM(amendment_plus), 0), COALESCE(SUM(amendment_minus), 0) FROM amendment WHERE " + where,
      params);
  return {r[0][0].toLongLong(), r[0][1].toLongLong(), r[0][2].toLongLong()};
}

// An agent is counted once in each group that holds it.
qint64 agentsOf(const QList<MultidayGroup>& groups) {
  qint64 n = 0;
  for (const MultidayGroup& g : groups) n += g.agents.size();
  return n;
}

// The report's figures summed, to compare one build's with another's.
QString totalsOf(const QList<MultidayGroup>& groups) {
  // Signs are kept as the report gives them, so a minus may print negative here though movesOf
  // turns it round.
  qint64 base = 0, initial = 0, plus = 0, minus = 0;
  for (const MultidayGroup& g : groups)
    for (const MultidayAgent& a : g.agents) {
      base += a.base;
      initial += a.initial;
      plus += a.plus;
      minus += a.minus;
    }
  return QString("base %1, initial %2, plus %3, minus %4").arg(base).arg(initial).arg(plus).arg(minus);
}

// Rows are generated and read plainly through gen, while the program's own readings, the timed
// ones, go through db.
void run(const QStringList& args, int agents) {
  // A --rows value applies alike to every agent count; without it the rows grow with the agents,
  // 20,000 giving 800,000.
  const int rows = argValue(args, "--rows", agents * 40);
  {
    bench::GeneratedBench base(args, agents);
    Db& db = base.db();
    Db& gen = base.gen;
    bench::generate(gen, base.circDb, agents, rows);
    // The agents' masters: 40 promoters of two officers, 10 editions.
    gen.exec("INSERT INTO fieldinspector (unit_code, ins_code, ins_name) VALUES ('U01', 'I1', 'North'), ('U01', 'I2', 'South')");
    // Codes run P01 to P40, padded to two digits because the agents' details below build the same
    // form with LPAD. Odd promoters go to I1 and even ones to I2, 20 each.
    for (int p = 1; p <= 40; ++p)
      gen.exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_ins_code) VALUES ('U01', ?, ?, ?)",
               {QString("P%1").arg(p, 2, 10, QChar('0')), QString("Promoter %1").arg(p), p % 2 ? "I1" : "I2"});
    for (int e = 1; e <= 10; ++e)
      gen.exec("INSERT INTO circ_edition (edition_code, edition_name) VALUES (?, ?)",
               {QString("E%1").arg(e, 2, 10, QChar('0')), QString("Edition %1").arg(e)});
    // The copy table holds several lines per agent, so DISTINCT is what leaves one master row for
    // each. It must be filled before this and the next statement draw on it.
    gen.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location)"
             " SELECT DISTINCT 'U01', agent_serialno, CONCAT('Agent ', agent_code), 'Town' FROM circ_ag_copy");
    // The hash of the code gives an agent the same promoter and edition in every run. A hash
    // leaving 23 by 40 leaves 3 by 10, so it gives P24 and E04; as 10 divides 40, all agents of
    // one promoter share an edition.
    gen.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_promoter_code,"
             " agent_edition_code) SELECT DISTINCT 'U01', agent_serialno, agent_code, 'ZAV',"
             " CONCAT('P', LPAD(1 + CRC32(agent_code) % 40, 2, '0')), CONCAT('E', LPAD(1 + CRC32(agent_code) % 10, 2, '0'))"
             " FROM circ_ag_copy");
    std::printf("generated in %.1f s\n\n", base.generationSeconds());

    MultidayRequest r;
    r.unit = "U01";
    r.product = "ZAV";
    // The plain sums do not look at the copy type, so these three must cover every type that the
    // generated amendments in use have.
    r.copyTypes = {"CP00000001", "CP00000005", "CP00000021"};
    // Lies before the start of both ranges timed below.
    r.base = QDate(2012, 12, 15);
    r.schema = WorkingYear::current().finDb;
    // Both ends count: 1 January to 2 April 2013 is 31 + 28 + 31 + 2 = 92 days.
    for (const auto& [label, from, to] :
         {std::tuple{"multi-day report data, 31 days, by promoter (agents)", QDate(2013, 1, 1), QDate(2013, 1, 31)},
          std::tuple{"multi-day report data, 92 days, by promoter (agents)", QDate(2013, 1, 1), QDate(2013, 4, 2)}}) {
      r.start = from;
      r.end = to;
      QList<MultidayGroup> groups;
      // The assignment sits inside the call, so the groups are kept for the totals and the check
      // while only their agent count is returned.
      timeIt(label, [&] { return agentsOf(groups = multidayAmendments(db, r)); });
      std::printf("    %s\n", qPrintable(totalsOf(groups)));
      bench::check(QString("%1: plus and minus").arg(label), movesOf(groups), plainMoves(gen, from, to, false));
    }
    // The request is reused: unit, product, copy types, base date and schema stay as set above,
    // and only the range, the grouping and the kind change.
    r.start = QDate(2013, 1, 1);
    r.end = QDate(2013, 1, 31);
    r.byEdition = true;
    r.kind = MultidayRequest::Plus;
    QList<MultidayGroup> groups;
    timeIt("multi-day report data, 31 days, plus only, by edition", [&] { return agentsOf(groups = multidayAmendments(db, r)); });
    std::printf("    %s\n", qPrintable(totalsOf(groups)));
    bench::check("plus only, by edition: plus", movesOf(groups), plainMoves(gen, r.start, r.end, true));
    const QDate day(2013, 1, 15);
    QList<QVariantList> listed;
    // The request names a unit and a day but no product, so the check against ZAV holds only while
    // the working year and session are on that product.
    timeIt("amendment list of a day", [&] {
      return qint64((listed = amendmentListRows(db, {"U01", day}, WorkingYear::current(), WorkSession::current())).size());
    });
    // The rows are compared as well as the sums, so a line lost or doubled shows even if it moves
    // no copies.
    bench::check("amendment list of a day: rows, plus and minus",
                 listedOf(listed, AmendmentListCol::Plus, AmendmentListCol::Minus),
                 plainListed(gen, "unit_code = 'U01' AND amendment_product_code = 'ZAV' AND amendment_date = ?"
                                  " AND amendment_use_flag = 0", {day}));
    // This overwrites the day's list in listed, so the check of that list has to come before.
    timeIt("own-sale amendments of a day (deletion list)",
           [&] { return qint64((listed = dayOwnSaleAmendments(db, WorkingYear::current(), day, {})).size()); });
    // Own-sale amendments are picked here by copy type and a sub code starting with DEF. Unlike
    // the day's list, the use flag is not asked for, so flagged amendments count too.
    bench::check("deletion list: rows, plus and minus",
                 listedOf(listed, OwnSaleAmendmentCol::Plus, OwnSaleAmendmentCol::Minus),
                 plainListed(gen, "unit_code = 'U01' AND amendment_product_code = 'ZAV' AND amendment_date = ?"
                                  " AND amendment_copy_type = 'CP00000001' AND amendment_sub_code LIKE 'DEF%'", {day}));
    std::printf("\n(the report window adds the sheet it writes from these figures)\n");
  }
}

}  // namespace

// Each agent count gets a run of its own, with its own generated data.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
