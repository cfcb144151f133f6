#pragma once
// Number series (`numbersetup` of the series schema handed in, the default year's): no_value is
// the next code to issue. Codes are taken and the series advanced under a row lock inside the save's
// transaction, so two workstations saving at once never store the same code.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace circ {

class Db;

// The next code to issue (shown only, nothing reserved); the empty text after the
// "Error in Number Setup!!!." message when the series has no row.
QString NumberSetupValue(Db& db, const QString& seriesSchema, const QString& key);

// A subscriber code typed in part, made whole from its unit's series value (the next code, at the
// series' full width): the value's head with its number zeroed, the typed characters after the
// unit code (the first three) laid over its end. "DOZ45" with "SDOZ000000124" gives
// "SDOZ000000045". Text of three characters or fewer, as long as the value or longer, or an empty
// value leave the typed text as it is.
QString completeSubscriberCode(const QString& typed, const QString& seriesValue);
// The same with the value of the series "SUB_" and the first three characters typed (read, never
// advanced); a missing series shows its message and the typed text stays.
QString completeTypedSubscriberCode(Db& db, const QString& seriesSchema, const QString& typed);

// The code that follows `code`: the numeric tail plus one, width kept (grows when it must).
// The caller's variable is trimmed, as the windows expect.
QString NextCode(QString& code);
inline QString nextCodeOf(QString code) { return NextCode(code); }

// Thrown inside a save when the series row is missing (the message has been shown).
struct NumberSeriesMissing {};

// Inside an open transaction: locks the series row, takes its code (skipping codes that
// `taken` reports as already stored), advances the series past it, and returns it.
// Without a row: shows the number-setup message and throws NumberSeriesMissing.
QString takeNextCode(Db& db, const QString& seriesSchema, const QString& key,
                     const std::function<bool(const QString&)>& taken = {});

// Inside an open transaction: locks the series row without taking a code, so a save that may
// take one later holds its locks in the order every other save of the series takes them. Returns
// the series' value (the next code) as the locked row holds it; none when there is no row.
std::optional<QString> lockSeries(Db& db, const QString& seriesSchema, const QString& key);

// The next code of every series of the list in the year's series (one per series, product and
// unit the installation has): as wide as any code the program's own series write, since a series
// keeps the width of its codes.
QStringList listedSeriesCodes(Db& db, const QString& seriesSchema);

// The table of the number series, for a statement that locks a series row among the rows of a
// save (in the order its saves take them); the key it names goes through noteSeriesKey.
QString numberSeriesTable(const QString& seriesSchema);

// takeNextCode for a series this transaction has locked with lockSeries and not changed since:
// `value` is what lockSeries returned, so the row is not read again.
QString takeLockedCode(Db& db, const QString& seriesSchema, const QString& key, const std::optional<QString>& value,
                       const std::function<bool(const QString&)>& taken = {});

// A code for a record a save on a cluster connection writes before it takes its series' code
// (takeCodeLast): one no other save holds on any node (the nodes certify every key a transaction
// wrote, this one too), and that sorts after every code of a series, as the code taken will.
QString provisionalCode();

// What takeCodeLast needs to know of the record that went in under a provisional code.
struct ProvisionalRecord {
  // A condition true when the code `k.code` is stored already (the series passes over it), with
  // its parameters.
  QString stored;
  QVariantList storedParams;
  // The record's tables, joined after the series row `n` (from `STRAIGHT_JOIN` on), with the
  // parameters of their join conditions; the columns that hold its code; and the condition that
  // picks its rows under the provisional code, with its parameters.
  QString tables;
  QVariantList tableParams;
  QStringList codeColumns;
  QString where;
  QVariantList whereParams;
};

// Inside an open transaction on a cluster connection, as a save's last step: the series' code
// given to the record that went in under a provisional code, and returned. A save collides with
// every other node's save of the series that commits while it holds the series' row, so the
// series is read plainly (with whether its code is stored), then one statement advances it from
// that value and gives its code to the record: its row is locked only from there to the commit.
// When another save moved it on meanwhile, or its code is stored (found so by that statement too,
// when a program stored it after the plain read without moving the series), the code is taken
// under the series' lock as takeNextCode takes it, passing over every code found stored. Without a
// series row: as takeLockedCode.
QString takeCodeLast(Db& db, const QString& seriesSchema, const QString& key, const ProvisionalRecord& record);

// Inside an open transaction: locks the series row and takes `count` consecutive codes at once
// (a run that numbers many records), advancing the series past the last. Shows no message:
// without a row it throws NumberSeriesMissing, the caller reports it.
QStringList takeCodeBlock(Db& db, const QString& seriesSchema, const QString& key, int count);

// The keys among `keys` that have no series row, in the order given (a run that takes codes of
// many series checks them all before it writes anything). Shows no message.
QStringList missingSeries(Db& db, const QString& seriesSchema, const QStringList& keys);

}  // namespace circ
