#pragma once
// The proforma invoices and Individual Ledger 2 on the one ledger builder. Each entry point reads
// set-based (a handful of queries a run, every value bound, table names qualified) and feeds the
// builder, whose rows the windows only show.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "ledgers/core/LedgerReader.h"

namespace circ {

class Db;

// Every agent of the unit taken into proforma invoices, from `request.fromAgent` on: the lines of
// the ticked products' proforma tables, one block per agent with lines.
LedgerOutcome BuildProformaInvoices(Db& db, LedgerRequest request, LedgerBuilder& builder);

// One agent's proforma invoice; without proforma lines in the period, the agent's statement from
// the books: the opening from the trial balance of the month before (`openingAmount`: agent,
// first and last day), the receipts and journals of the working product.
LedgerOutcome BuildIndividualProforma(
    Db& db, LedgerRequest request, LedgerBuilder& builder,
    const std::function<Money(const QString&, const QDate&, const QDate&)>& openingAmount);

// Bill periods a product's opening stands on before the first period is closed.
inline const std::pair<QDate, QDate> kFirstBillPeriod{QDate(2008, 7, 1), QDate(2008, 7, 31)};
inline const std::pair<QDate, QDate> kFirstBrvBillPeriod{QDate(2009, 1, 24), QDate(2009, 1, 30)};

struct Ledger2Request {
  QString schema, unit, product;
  QStringList products;  // taken, in the grid's order
  QDate from, to;
  QString agent;     // as typed
  QString nameText;  // as the name label shows it
  bool detailed = false, security = false;
};

struct Ledger2Outcome {
  bool noAgent = false;
  bool noProducts = false;
  // Per taken product: the first and last day of its last bill period closed on or before From.
  QHash<QString, std::pair<QDate, QDate>> periods;
  Money opening, securityOpening;
  // The product codes of the range's sale lines that the product master lacks (in code order):
  // nothing is read further, and no statement short of them is shown.
  QStringList missingProducts;
};

// One agent's statement over any dates: the opening balance from each product's last closed bill
// period (its opening line and its lines up to the day before From, and the receipts and
// journals after the product's last closed period that no bill holds yet), the sale, return,
// receipt and journal lines of the range, and with `security` the security deposit account.
Ledger2Outcome BuildIndividualLedger2(Db& db, const Ledger2Request& request, LedgerBuilder& builder);

}  // namespace circ
