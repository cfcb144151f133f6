/*
 * Generates a unit's copies and bill inputs, then has the bill run itself write the lines, so that
 * readings are tested on rows in their real shape. Generating comes before billing, since the run
 * is given nothing but the request and the database.
 */
#include "ledgers/BilledUnit.h"

#include <gtest/gtest.h>

#include "../bench/CopiesGenerator.h"
#include "billing/core/BillRules.h"
#include "billing/core/BillRun.h"
#include "common/core/ClosedDates.h"
#include "common/core/WorkingContext.h"

namespace circ::test {

namespace {
BillRequest billRequest(const QString& agent, const QDate& from, const QDate& to) {
  // Set before the request is made, because the request is filled from this same context.
  ctx().ProductCode = "ZAV";
  BillRequest req = BillRequest::fromContext(ctx());
  req.from = from;
  req.to = to;
  req.periodText = entryPeriodText(from, to);
  req.products = {"ZAV"};
  req.workingProduct = "ZAV";
  req.agentCode = agent;
  return req;
}

void bill(Db& db, const QString& agent, const QDate& from, const QDate& to) {
  BillRun run(db, billRequest(agent, from, to), BillRules::forWorkingProduct("ZAV"));
  const BillRefusal no = run.check();
  // The assertion leaves this helper alone: a refused check skips the two calls below, while the
  // caller carries on.
  ASSERT_FALSE(no) << no.text.toStdString();
  run.finalizeSources();
  run.run();
}
}  // namespace

void billGeneratedUnit(Db& db, const QString& schema, int agents, const QDate& from, const QDate& to) {
  bench::generate(db, schema, agents, agents * 30);
  bench::generateBillInputs(db, schema, agents, from, to);
  bill(db, {}, from, to);
}

void billAgentAgain(Db& db, const QString& agent, const QDate& from, const QDate& to) {
  BillDeletion(db, billRequest(agent, from, to), BillRules::forWorkingProduct("ZAV")).run();
  bill(db, agent, from, to);
}

}  // namespace circ::test
