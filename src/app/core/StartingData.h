#pragma once
// The rows a new installation starts with, so that every window can save its first record:
// the two area groups every installation has and demo regions in the year schema; a number
// series of every kind for each product and unit; the chart of accounts that receipts, the
// postings and the bill run write to; the journal heads that the program books itself; one
// demo bank. Each writer adds only the rows that are missing and keeps those already there.
#include <QList>
#include <QString>

namespace circ {

class Db;

// Area groups and demo regions of `unitCode` in the year schema `circSchema`.
void writeStartingData(Db& db, const QString& circSchema, const QString& unitCode);

// A row of every series of the series list for each product of `circSchema`.productmaster and
// each unit of `masterSchema`.unitmaster, at the series' first code.
void writeNumberSeries(Db& db, const QString& circSchema, const QString& masterSchema);

// A journal head that the program books or reads by its code.
struct JournalHead {
  QString code;
  QString name;
  int drCr;  // 0 debits the agent, 1 credits
};
// Every journal head the program names in its code, in code order.
const QList<JournalHead>& journalHeads();
// Those heads in `circSchema`.accountheads, created in `unitCode`.
void writeJournalHeads(Db& db, const QString& circSchema, const QString& unitCode);

// The chart of accounts heads of the circulation module, for each company.
inline const QString kCashHeadZQ = QStringLiteral("311300000000001");
inline const QString kCashHeadWX = QStringLiteral("321000000000001");
inline const QString kSchemeGroup = QStringLiteral("410000000000000");
// The roles of a product's heads: sales, the agents' ledger, security, interest on security.
inline const QStringList kProductHeadTags{QStringLiteral("BILL"), QStringLiteral("LED"), QStringLiteral("SEC"),
                                          QStringLiteral("INSEC")};
// In the accounts schema `accSchema`: the groups, the cash heads of both companies, the scheme
// group, and for each product of `circSchema`.productmaster and each company a head of every
// role (module "CIRC").
void writeAccountHeads(Db& db, const QString& accSchema, const QString& circSchema);

// One demo bank in `masterSchema`.bankmaster.
void writeDemoBank(Db& db, const QString& masterSchema);

// The settings the bill runs read, in `circSchema`.settings: the daily product's Sunday rate
// ("SUNDAYDAILY"), at the daily product's own rate, and the Sunday product. A setting already
// there keeps its value.
inline const QString kSundayRateKey = QStringLiteral("SUNDAYDAILY");
void writeBillSettings(Db& db, const QString& circSchema);

// The product "SUN" named "SUNDAY", under which the bill runs write the daily product's Sunday
// lines and by which every bill and ledger names them: in the daily's bill cycle and group, at
// the Sunday rate (the daily's own when the setting is not a number), neither active nor offered
// (it is billed in the daily's table, never on its own). Written once the daily is there, unless
// a product already holds the code or the name. The same row as db/circulation's upgrade writes.
void writeSundayProduct(Db& db, const QString& circSchema);

// The amounts a returned copy of product `code` in `circSchema` is credited at from now on:
// `product_ret_amt` and `product_sal_ret_amt` (amounts of up to two decimals, not below 0). The
// refusal when an amount is no such number or the product is not there (nothing written then);
// `written` gets the amounts as stored ("4.50 and 4.50").
QString writeReturnAmounts(Db& db, const QString& circSchema, const QString& code, const QString& amount,
                           const QString& saleAmount, QString* written = nullptr);

// A working unit besides the head office, with what a unit needs to save its first record:
// its row in `masterSchema`.unitmaster (after the units there), the super user's access to it,
// its number series and demo regions in `circSchema`. Returns the refusal when the code or name
// cannot be a unit's (nothing written then); a unit already there keeps its name.
QString addWorkingUnit(Db& db, const QString& masterSchema, const QString& circSchema, const QString& code,
                       const QString& name);

}  // namespace circ
