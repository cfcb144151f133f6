#pragma once
// The circulation receipts of a date window summed in one grouped query: per agent (by code or
// serial), unit, field promoter, area group, product, pay type, month or day, in any combination,
// over a set of products, every value bound (lists as bound IN lists). Cancelled lines never count;
// which other lines count (security receipts, lines flagged for the second view, pay types, stall
// agents, an agent selection) the request says, as each report's rule gives it.
//
//   ReceiptSumsRequest r;
//   r.schema = year.finDb; r.units = {unit}; r.from = from; r.to = to; r.products = ticked;
//   r.by = {ReceiptKey::Promoter, ReceiptKey::PayType};
//   r.countFlaggedRows = session.userTypeFlag;
//   for (const ReceiptSum& s : AgentReceiptSums(db).read(r)) ...    // s.key[0] promoter, s.payType
//   const auto cc = cashAndCheque(rows, PayTypeSplit::ChequeIsPayType1);  // per promoter
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/core/AgentSelection.h"
#include "common/core/Money.h"

namespace circ {

class Db;

// What the rows are grouped by; the keys of a row come in the request's order.
enum class ReceiptKey {
  Unit,         // the receipt's unit_code
  Agent,        // the agent's code (the selection's code when it matches by serial)
  AgentSerial,  // rec_agent_serialno
  Promoter,     // agent_promoter_code of the agent's row for `agentProduct` ("" without one)
  AreaGroup,    // area_master_area of that row's area ("" without one)
  Product,      // rec_product_code
  PayType,      // rec_pay_type, also in ReceiptSum::payType
  Month,        // "yyyyMM" of rec_date
  Day,          // rec_date, "yyyy-MM-dd"
  Kind,         // rec_sales_security: "0" a sales receipt, "1" a security contribution
  AgentClass,   // the `cls` of the request's agentClasses row of the agent ("0" without one)
};

// Which lines count by their security mark (rec_sales_security).
enum class SecurityReceipts { SalesOnly, SecurityOnly, Both };

struct ReceiptSumsRequest {
  QString schema;         // the year's circulation schema (required)
  QStringList units;      // receipts of these units; empty: every unit
  QDate from, to;         // rec_date within, both included
  QStringList products;   // rec_product_code among them; empty: every product
  QList<ReceiptKey> by;   // empty: one row, the window's total
  SecurityReceipts security = SecurityReceipts::SalesOnly;
  bool countFlaggedRows = false;  // lines with rec_use_flag 1 count too (a user with UserTypeFlag)
  QList<int> payTypes;            // only these pay types; empty: every pay type
  QList<int> leaveOutPayTypes;    // never these pay types
  bool stallAgentsOnly = false;   // only agents whose circ_agmaster.agent_stall is 1
  // The product of the agent's row that gives promoter and area group; empty: the receipt's own.
  QString agentProduct;
  // Only agents whose row (of `agentProduct`, or the receipt's product) names an area the unit
  // lists in circ_area.
  bool agentsInListedAreasOnly = false;
  AgentSelection agents;          // only these agents; empty: every agent
  // Only lines whose day of the month lies within [dayOfMonthFrom, dayOfMonthTo] (the same
  // stretch of days in every month of the window); 0: every day.
  int dayOfMonthFrom = 0, dayOfMonthTo = 0;
  // Kinds of agents the lines are told apart by (ReceiptKey::AgentClass), as a derived table of
  // one row per unit_code and agent_code with a number `cls`; an agent it does not list is of
  // class 0. Every line counts, listed or not, unless `agentClassesOnly`: then only the lines of
  // the agents it lists, read agent by agent (a few agents of many).
  SqlPart agentClasses;
  bool agentClassesOnly = false;
};

struct ReceiptSum {
  QStringList key;   // one text per ReceiptKey of the request but PayType, in its order
  int payType = -1;  // the pay type when grouped by it, else -1
  Money amount;
};

// How pay types fall into the two columns of a summary.
enum class PayTypeSplit {
  ChequeIsPayType1,  // "Cheque" is pay type 1 only; cash, DD and card are "Cash"
  CashIsPayType0,    // "Cash" is pay type 0 only; every other pay type is "Cheque"
};
struct CashAndCheque {
  Money cash, cheque;
  bool anyCash = false, anyCheque = false;  // lines of the kind were summed (a column shown, not empty)
  Money total() const { return cash + cheque; }
};
// Sums rows grouped by pay type into the two columns, per their key (the key texts joined by
// '\x1f'; "" when the pay type was the only key).
QHash<QString, CashAndCheque> cashAndCheque(const std::vector<ReceiptSum>& rows, PayTypeSplit split);
// The texts of a key joined as the keyed results join them.
inline QString joinedKey(const QStringList& key) { return key.join(QChar(0x1f)); }

class AgentReceiptSums {
 public:
  explicit AgentReceiptSums(Db& db) : db_(db) {}
  // One grouped query; rows in no particular order (key them).
  std::vector<ReceiptSum> read(const ReceiptSumsRequest& r) const;
  // The same request's sums keyed by joinedKey (the pay type, when grouped by, as a last part).
  QHash<QString, Money> sums(const ReceiptSumsRequest& r) const;

 private:
  Db& db_;
};

}  // namespace circ
