#pragma once
// Reads what a ledger statement needs for a whole unit and period in two set-based queries: the
// agents, and the bill lines of the ticked products merged into one stream ordered by agent and
// then in statement order. The lines are handed to the builder agent by agent as they are read.
#include <QDate>
#include <QStringList>
#include <functional>

#include "ledgers/core/LedgerBuilder.h"

namespace circ {

class Db;

struct LedgerRequest {
  QString schema;  // the year schema of the agents, bill lines and products
  QString unit, product;
  QStringList products;  // ticked products, in the grid's order
  QDate from, to;
  QString fromAgent;       // statements from this agent code on (trimmed); empty: all
  QString agent;           // the one agent of an individual ledger, as typed
  QString securityTable;   // individual ledger: the checked table of its security opening lines
  bool allAgents = false;  // also unbilled, disabled and second-view agents
  // The proforma invoices: the lines of the products' proforma tables (the invoice number in the
  // "Bill No" row), the agents taken into proforma invoices, and one agent found by its code in
  // the unit whatever its product.
  bool proforma = false;
  // The periodicals bills: the agent list starts at `fromAgent` (then billable unless
  // `allAgents`); otherwise ordinary users' agents are those with a dropping point of the unit,
  // of `route` when given (its code), in delivery order. Whole bills go to the builder, and only
  // agents with a sale, receipt, return, journal or other payment get one.
  bool periodicals = false;
  QString route;
  // The agent code box holds text, blanks alone included: the list runs by code from
  // `fromAgent` and the route plays no part.
  bool agentBoxFilled = false;
  // The route box holds text: only the agents of `route`, also when no route was chosen (its
  // code then empty).
  bool routeBoxFilled = false;
  // The older periodicals ledger: the code limits the lines (agents strictly after it), not the
  // agent list.
  bool linesAfterAgent = false;
  // The daily group's bills: whole bills as the periodicals; `agentText` as the box holds it (not
  // empty: the one agent of its trimmed code, billable unless `allAgents`), otherwise the agents
  // of `route` or all, as the periodicals; only agents with a sale line in a ticked product get a
  // bill, and each carries its contribution of the period from the daily's "SC" lines.
  bool dailyGroup = false;
  QString agentText;
  // Called after each agent's block (or, at most, every few hundred agents without lines), so
  // the window can repaint.
  std::function<void(const QString& agentCode)> progress;
  // Whole bills: called on the building thread after each block of agents is built, in order,
  // while later blocks are read: the bills so far can be taken (LedgerBuilder::takeRows) and laid
  // out in the meantime. The rows of the last block stay in the builder.
  std::function<void(LedgerBuilder& builder)> billsBuilt;
};

struct LedgerOutcome {
  bool noAgents = false;
  bool noProducts = false;
  QString lastAgent;                // code of the last agent read
  QString lastAgentName;            // and its name (whole bills only)
  bool stopped = false;             // the row guard stopped before `stopAgent`'s line
  bool unbilled = false;            // the individual ledger of a period without bill lines
  LedgerAgent stopAgent;
  // The product codes of bill lines left out because the product master lacks them (in code
  // order): the bills read are not whole, and are not to be shown as if they were.
  QStringList missingProducts;
};

// The refusal of bills whose lines of `codes` name no product of the product master.
QString missingProductsText(const QStringList& codes);

// Feeds the agents' lines to `builder`; stops at the row guard. Throws DbError on a failing query.
LedgerOutcome readLedger(Db& db, const LedgerRequest& request, LedgerBuilder& builder);

// The bill-line tables (or, with "_proforma", the proforma tables) of the ticked products that
// the year lacks, as the bill run words it ("The bill table of product ... does not exist.   ");
// empty when all are there.
QString missingBillTable(Db& db, const QString& schema, const QStringList& products,
                         const QString& suffix = QStringLiteral("_billdetails"));

// One agent's ledger: its bill lines of the period, or, when its bill is not generated yet, the
// opening balance from the trial balance of the period before, the valid receipts and journals
// of the working product entered so far and the security deposit of the month before. The
// trial-balance amount comes through `openingAmount` (agent, first and last day).
LedgerOutcome readIndividualLedger(Db& db, const LedgerRequest& request, LedgerBuilder& builder,
                                   const std::function<Money(const QString&, const QDate&, const QDate&)>& openingAmount);

}  // namespace circ
